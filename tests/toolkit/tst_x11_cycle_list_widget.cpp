/*
 * Checks two picker columns on a real X display and saves their picture for both looks. The test
 * fills an hour column and an AM/PM column, drives the first by code, pointer and key, then the
 * second by a click. The picture is taken between the two, once scrolling has stopped, so it shows
 * 10 as the chosen hour.
 */
#include "x11_shot.h"

#include "toolkit/components/widgets/cycle_list_widget.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScreen>
#include <QtTest>

using namespace lumetta;

// Two picker columns in a real X window, with the pointer over one so that its
// arrow buttons show; saved for a look.
class tst_X11CycleListWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setTheme(Theme::LIGHT); }
    void screenshot_data();
    void screenshot();
};

void tst_X11CycleListWidget::screenshot_data()
{
    shot::themeRows();
}

void tst_X11CycleListWidget::screenshot()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QWidget window;
    window.setObjectName("panel");
    QVERIFY(shot::preparePage(&window, dark, "QWidget#panel"));
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QStringList hours;
    // Padded to two digits, 9 gives "09", the text that the selection below asks for.
    for (int h = 0; h < 24; ++h)
        hours << QString::number(h).rightJustified(2, QLatin1Char('0'));
    auto *hourColumn = new CycleListWidget(hours, QSize(80, 37), Qt::AlignCenter, &window);
    auto *ampm = new CycleListWidget({"AM", "PM"}, QSize(80, 37), Qt::AlignCenter, &window);
    for (CycleListWidget *list : {hourColumn, ampm}) {
        SorvelStyleSheet::TIME_PICKER.apply(list);
        layout->addWidget(list);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    hourColumn->setSelectedItem(QStringLiteral("09"));
    QCOMPARE(hourColumn->currentItem()->text(), QStringLiteral("09"));
    QTest::mouseMove(hourColumn, QPoint(40, 160));
    QTRY_VERIFY(hourColumn->upButton->isVisible());
    QTest::keyClick(hourColumn, Qt::Key_Down);
    QCOMPARE(hourColumn->currentItem()->text(), QStringLiteral("10"));
    // The current item changes at once while the scroll is still running, so the text alone
    // doesn't tell that the column is at rest for the picture.
    QTRY_VERIFY(hourColumn->vScrollBar->ani->state() == QAbstractAnimation::Stopped);

    QVERIFY(!shot::grabSaved(&window, "cycle_list_widget", dark).isNull());

    // A real click on a row of the padded column glides it to the middle.
    QSignalSpy spy(ampm, &CycleListWidget::currentItemChanged);
    // Two texts alone would give no row 5; it exists through the padding and must read PM. The
    // rectangle is in viewport coordinates, hence the click on the viewport.
    const QRect pm = ampm->visualItemRect(ampm->item(5));
    QTest::mouseClick(ampm->viewport(), Qt::LeftButton, Qt::NoModifier, pm.center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(ampm->currentItem()->text(), QStringLiteral("PM"));
}

QTEST_MAIN(tst_X11CycleListWidget)
#include "tst_x11_cycle_list_widget.moc"
