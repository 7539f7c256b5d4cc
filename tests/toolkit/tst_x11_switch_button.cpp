/*
 * Lays out five switches in one xcb window, once per theme row, and waits until the checked knobs
 * have come to rest. The window is then saved as an image and one pixel of a checked track
 * compared with the theme colour. The click comes last, so the image still shows the first switch
 * off.
 */
#include "x11_shot.h"

#include "toolkit/components/widgets/switch_button.h"

#include <QApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumetta;

// Switches in a real X window, in every state the user meets, saved for a look.
class tst_X11SwitchButton : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each row even when a failed check has returned early, so a dark row cannot leave
    // its theme to the next test.
    void cleanup() { setTheme(Theme::LIGHT); }
    void screenshot_data();
    void screenshot();
};

void tst_X11SwitchButton::screenshot_data()
{
    shot::themeRows();
}

void tst_X11SwitchButton::screenshot()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QWidget window;
    QVERIFY(shot::preparePage(&window, dark));
    auto *layout = new QVBoxLayout(&window);
    auto *off = new SwitchButton(&window);
    auto *on = new SwitchButton(QStringLiteral("Record"), &window);
    on->setChecked(true);
    auto *right = new SwitchButton(QStringLiteral("Keep segments"), &window, IndicatorPosition::RIGHT);
    auto *disabledOn = new SwitchButton(QStringLiteral("Disabled"), &window);
    disabledOn->setChecked(true);
    disabledOn->setEnabled(false);
    auto *disabledOff = new SwitchButton(QStringLiteral("Disabled"), &window);
    disabledOff->setEnabled(false);
    for (SwitchButton *s : {off, on, right, disabledOn, disabledOff})
        layout->addWidget(s);
    window.resize(260, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(on->indicator->getSliderX(), kIndicatorOnX);
    QTRY_COMPARE(disabledOn->indicator->getSliderX(), kIndicatorOnX);

    const QImage image = shot::grabSaved(&window, "switch_button", dark);
    QVERIFY(!image.isNull());

    // The checked knob sits on the right in the accent track.
    const QPoint inTrack = on->indicator->mapTo(&window, QPoint(12, 11));
    // The window coordinate serves directly as an image pixel, which holds only while the image
    // starts at the window's corner with one pixel per unit.
    const QColor track = image.pixelColor(inTrack);
    const QColor accent = themeColor();
    QVERIFY2(qAbs(track.red() - accent.red()) < 4 && qAbs(track.green() - accent.green()) < 4
                 && qAbs(track.blue() - accent.blue()) < 4,
             qPrintable(track.name()));

    // A real click on the label toggles the switch once.
    QSignalSpy spy(off, &SwitchButton::checkedChanged);
    QTest::mouseClick(off->label, Qt::LeftButton, Qt::NoModifier, off->label->rect().center());
    // Two toggles from one click would end in the off state again, so the signals are counted as
    // well as the state checked.
    QCOMPARE(spy.count(), 1);
    QVERIFY(off->isChecked());
}

QTEST_MAIN(tst_X11SwitchButton)
#include "tst_x11_switch_button.moc"
