/*
 * Shows a text, an icon and a toggle segmented control together in an X11 window and checks pixels
 * of a saved picture of it. The controls are filled and given their current item before the window
 * is shown, and the picture is taken only once their slide animations have stopped. Sample points
 * come from the live geometry of the widgets, mapped into window coordinates, so they follow the
 * layout. The theme is application-wide state, so cleanup puts it back to light after a row.
 */
#include "x11_shot.h"
#include "window_fixture.h"

#include "toolkit/base/color.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/animation.h"
#include "toolkit/components/navigation/segmented_widget.h"

#include <QVBoxLayout>
#include <QtTest>

using lumetta::SorvelIcon;
using lumetta::Theme;
using windowfixture::closeTo;

namespace {

void addIcons(SegmentedToolWidget *w)
{
    w->addItem(QStringLiteral("grid"), SorvelIcon::ALBUM);
    w->addItem(QStringLiteral("list"), SorvelIcon::MENU);
    w->addItem(QStringLiteral("cut"), SorvelIcon::CUT);
}

} // namespace

// The three segmented controls in a real X window, their second segment current.
class tst_X11SegmentedWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { lumetta::setTheme(Theme::LIGHT); }
    void screenshot_data() { shot::themeRows(); }
    void screenshot();
};

void tst_X11SegmentedWidget::screenshot()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QWidget window;
    window.setObjectName(QStringLiteral("page"));
    QVERIFY(shot::preparePage(&window, dark, QStringLiteral("#page")));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);

    auto *text = new SegmentedWidget(&window);
    text->addItem(QStringLiteral("songs"), QStringLiteral("Songs"));
    text->addItem(QStringLiteral("albums"), QStringLiteral("Albums"));
    text->addItem(QStringLiteral("artists"), QStringLiteral("Artists"));
    auto *tools = new SegmentedToolWidget(&window);
    addIcons(tools);
    auto *toggles = new SegmentedToggleToolWidget(&window);
    addIcons(toggles);
    text->setCurrentItem(QStringLiteral("albums"));
    tools->setCurrentItem(QStringLiteral("list"));
    toggles->setCurrentItem(QStringLiteral("list"));
    for (QWidget *w : {static_cast<QWidget *>(text), static_cast<QWidget *>(tools), static_cast<QWidget *>(toggles)})
        layout->addWidget(w, 0, Qt::AlignLeft);
    layout->addStretch(1);
    window.resize(320, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A picture taken during a slide could catch the bar between two segments, so the wait comes
    // before the grab.
    for (Pivot *p : {static_cast<Pivot *>(text), static_cast<Pivot *>(tools), static_cast<Pivot *>(toggles)})
        QTRY_VERIFY(p->slideAni->state() == QAbstractAnimation::Stopped);

    const QImage image = shot::grabSaved(&window, QStringLiteral("segmented_widget"), dark);
    QVERIFY(!image.isNull());

    const QColor accent = lumetta::themeColor();
    // The tool control's bar starts 11 px into the current segment.
    QWidget *list = tools->widget(QStringLiteral("list"));
    // 19 is 8 px past the bar's start at 11, and height - 2 is the last row but one of the
    // control.
    const QPoint bar = tools->mapTo(&window, QPoint(list->x() + 19, tools->height() - 2));
    QVERIFY2(closeTo(image.pixelColor(bar), accent, 10), qPrintable(image.pixelColor(bar).name()));
    // The toggle control fills its current segment, corners rounded.
    QWidget *toggled = toggles->widget(QStringLiteral("list"));
    const QPoint fill = toggles->mapTo(&window, toggled->pos() + QPoint(6, 6));
    QVERIFY2(closeTo(image.pixelColor(fill), accent, 10), qPrintable(image.pixelColor(fill).name()));
    // The corner pixel itself must not be accent: the rounding leaves it out, while (6, 6) above
    // lies well inside the fill.
    QVERIFY(!closeTo(image.pixelColor(toggles->mapTo(&window, toggled->pos())), accent, 10));
}

// The class has Q_OBJECT in a source file, so its moc output is included below the main function.
QTEST_MAIN(tst_X11SegmentedWidget)
#include "tst_x11_segmented_widget.moc"
