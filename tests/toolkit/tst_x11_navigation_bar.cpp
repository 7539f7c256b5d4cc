#include "x11_shot.h"

#include "toolkit/base/color.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/navigation/navigation_bar.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QtTest>

#include <utility>

using lumetta::NavigationItemPosition;
using lumetta::SorvelIcon;

namespace {

NavigationBar *applicationBar(QWidget *parent)
{
    auto *bar = new NavigationBar(parent);
    bar->addItem("packageInterface", SorvelIcon::HOME, "Home", {}, true, SorvelIcon::HOME_FILL);
    bar->addItem("Task", SorvelIcon::DOWNLOAD, "Task", {}, true, SorvelIcon::CLOUD_DOWNLOAD);
    bar->addItem("sponsor", SorvelIcon::HEART, "Sponsor", {}, false, {}, NavigationItemPosition::BOTTOM);
    bar->addItem("settingInterface", SorvelIcon::SETTING, "Settings", {}, true, {}, NavigationItemPosition::BOTTOM);
    return bar;
}

// Two of the application's bars side by side in `window`, on the page colour
// `window` was prepared with.
std::pair<NavigationBar *, NavigationBar *> placeTwoBars(QWidget &window)
{
    window.setObjectName("page");
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    NavigationBar *first = applicationBar(&window);
    NavigationBar *second = applicationBar(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch(1);
    window.resize(240, 420);
    return {first, second};
}

} // namespace

// The store-style bar in a real X window, as the main window shows it: one bar
// with captions under every tile, one whose selected tile drops its caption;
// and the ring on the tiles that Tab reached.
class tst_X11NavigationBar : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void screenshot_data();
    void screenshot();
    void keyboard_data();
    void keyboard();
};

void tst_X11NavigationBar::screenshot_data()
{
    shot::themeRows();
}

void tst_X11NavigationBar::screenshot()
{
    QFETCH(bool, dark);
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QWidget window;
    QVERIFY(shot::preparePage(&window, dark, "QWidget#page"));
    const auto [captions, sliding] = placeTwoBars(window);
    sliding->setSelectedTextVisible(false);
    captions->setCurrentItem("packageInterface");
    sliding->setCurrentItem("Task");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The pointer over the settings tile of the first bar.
    auto *hovered = static_cast<NavigationBarPushButton *>(captions->widget("settingInterface"));
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), hovered->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(hovered, &enter);
    auto *task = static_cast<NavigationBarPushButton *>(sliding->widget("Task"));
    QTRY_COMPARE(task->iconAni->getOffset(), 6.0);

    const QImage image = shot::grabSaved(&window, "navigation_bar", dark);
    QVERIFY(!image.isNull());

    const NavigationWidget *home = captions->widget("packageInterface");
    const QColor pill = image.pixelColor(home->mapTo(&window, QPoint(1, 28)));
    QVERIFY2(qAbs(pill.red() - lumetta::themeColor().red()) < 4 && qAbs(pill.green() - lumetta::themeColor().green()) < 4,
             qPrintable(pill.name()));
    const QColor page = dark ? QColor(32, 32, 32) : QColor(243, 243, 243);
    const QColor plate = image.pixelColor(home->mapTo(&window, QPoint(32, 3)));
    QVERIFY2(dark ? plate.red() > page.red() + 20 : plate == QColor(255, 255, 255), qPrintable(plate.name()));
    // Nothing is painted outside the tiles.
    QCOMPARE(image.pixelColor(captions->mapTo(&window, QPoint(1, 200))), page);
}

void tst_X11NavigationBar::keyboard_data()
{
    shot::themeRows();
}

void tst_X11NavigationBar::keyboard()
{
    QFETCH(bool, dark);
    QWidget window;
    QVERIFY(shot::preparePage(&window, dark, "QWidget#page"));
    const auto [selected, other] = placeTwoBars(window);
    selected->setCurrentItem("Task");
    other->setCurrentItem("packageInterface");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // No window manager hands out the focus under Xvfb.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The ring on a selected tile, and on one that is not: the accent runs
    // round the tile, in the room the bar leaves about it.
    const auto ringShown = [](QWidget *tile) {
        return shot::accentOnScreen(tile, QPoint(tile->width() / 2, 1 - int(lumetta::kNavigationBarRingOutset)));
    };
    QWidget *task = selected->widget("Task");
    QWidget *settings = other->widget("settingInterface");
    QVERIFY(!ringShown(task));
    task->setFocus(Qt::TabFocusReason);
    QVERIFY(lumetta::FocusMark::of(task)->isShown());
    QTRY_VERIFY(ringShown(task));
    QVERIFY(!shot::grabSaved(&window, "navigation_bar_keyboard_selected", dark).isNull());

    settings->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(ringShown(settings));
    QVERIFY(!ringShown(task));
    QVERIFY(!shot::grabSaved(&window, "navigation_bar_keyboard", dark).isNull());

    // A click on another tile of that bar takes the keyboard there, unmarked:
    // no ring is left on the tile that had it.
    QWidget *home = other->widget("packageInterface");
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, home->mapTo(&window, home->rect().center()));
    QTRY_COMPARE(QApplication::focusWidget(), home);
    QTRY_VERIFY(!ringShown(settings));
    QVERIFY(!ringShown(home));
    QVERIFY(!shot::grabSaved(&window, "navigation_bar_clicked", dark).isNull());
}

QTEST_MAIN(tst_X11NavigationBar)
#include "tst_x11_navigation_bar.moc"
