/*
 * Exercises a navigation host and the panel it owns: the width the host takes as the panel expands
 * in place or floats, the height it hands down, the minimum height set by insertions, and the
 * calls that end up in the panel. Tests about layout use HostWindow, which is shown before its
 * geometry is read; where the panel is toggled, finish() lets the animation end before the final
 * widths are compared. The others work on a bare NavigationInterface and read the panel's fields
 * directly.
 */
#include "button_probe.h"
#include "navigation_probe.h"

#include "toolkit/components/navigation/navigation_interface.h"
#include "toolkit/components/navigation/navigation_widget.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QSignalSpy>

using lumetta::NavigationDisplayMode;
using lumetta::NavigationItemPosition;
using lumetta::RouteKeyError;
using lumetta::SorvelIcon;

namespace {

// A panel-style window: the navigation host at the left, a page beside it.
struct HostWindow
{
    // Held by value, so its destructor also deletes the navigation and the page, which are its Qt
    // children. The raw pointers below own nothing, and a test may delete the navigation earlier.
    probe::Host window;
    NavigationInterface *navigation;
    QWidget *page;

    explicit HostWindow(int width, bool collapsible = true)
    {
        auto *layout = new QHBoxLayout(&window);
        // With no margins and no spacing, page->x() is exactly the width of the navigation host.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        navigation = new NavigationInterface(&window, true, false, collapsible);
        page = new QWidget(&window);
        layout->addWidget(navigation);
        // The stretch of 1 gives the page all the width the navigation leaves, so a wider host
        // shows up as a shifted page.
        layout->addWidget(page, 1);
        window.resize(width, 600);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Runs the event loop until the panel's animation has stopped, for at most 5 seconds. It
    // returns at once when the animation is not running.
    void finish()
    {
        QTRY_COMPARE_WITH_TIMEOUT(navigation->panel->expandAni->state(), QAbstractAnimation::Stopped, 5000);
    }
};

} // namespace

class tst_NavigationInterface : public QObject
{
    Q_OBJECT

private slots:
    // The navigation classes keep state outside the widgets, so it is reset on both sides of each
    // test function, even after one that stopped halfway.
    void init() { navprobe::resetNavigationState(); }
    void cleanup() { navprobe::resetNavigationState(); }

    void defaults();
    void notCollapsible();
    void widthFollowsPanel_data();
    void widthFollowsPanel();
    void heightReachesPanel();
    void minimumHeight();
    void passThrough();
    void deletedWhileFloating();
};

void tst_NavigationInterface::defaults()
{
    NavigationInterface navigation;
    QVERIFY(navigation.panel);
    // At rest the panel is a child of the host. It moves to the window only while it floats.
    QCOMPARE(navigation.panel->parentWidget(), &navigation);
    QVERIFY(!navigation.panel->menuButton->isHidden());
    QVERIFY(navigation.panel->returnButton->isHidden());
    QVERIFY(navigation.panel->_isCollapsible);
    QCOMPARE(navigation.panel->displayMode, NavigationDisplayMode::COMPACT);
    QCOMPARE(navigation.width(), 48);
    QCOMPARE(navigation.minimumWidth(), 48);
    QVERIFY(navigation.testAttribute(Qt::WA_TranslucentBackground));

    // The third argument asks for the return button, which is hidden by default.
    NavigationInterface withReturn(nullptr, true, true);
    QVERIFY(!withReturn.panel->returnButton->isHidden());
    // A later change of collapsibility leaves the menu button alone.
    withReturn.setCollapsible(false);
    QVERIFY(!withReturn.panel->menuButton->isHidden());
}

void tst_NavigationInterface::notCollapsible()
{
    HostWindow w(800, false);
    // The checks before show() hold for the bare constructor: a host that can't collapse starts
    // expanded and has no menu button.
    QVERIFY(w.navigation->panel->menuButton->isHidden());
    QCOMPARE(w.navigation->panel->displayMode, NavigationDisplayMode::EXPAND);
    // The panel widened before the filter was there: the first show catches up.
    QVERIFY(w.show());
    QCOMPARE(w.navigation->width(), 322);
    QCOMPARE(w.page->x(), 322);
}

void tst_NavigationInterface::widthFollowsPanel_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("expandedWidth");
    // The window width picks the way of expanding. At 1100 the host grows to 322 with its panel;
    // at 800 the panel floats at 322 over the page and the host keeps its 48.
    QTest::newRow("in place") << 1100 << 322;
    QTest::newRow("floating") << 800 << 48;
}

void tst_NavigationInterface::widthFollowsPanel()
{
    QFETCH(int, windowWidth);
    QFETCH(int, expandedWidth);
    HostWindow w(windowWidth);
    w.navigation->addItem("home", SorvelIcon::HOME, "Home");
    QVERIFY(w.show());
    QCOMPARE(w.navigation->width(), 48);

    QSignalSpy modes(w.navigation, &NavigationInterface::displayModeChanged);
    w.navigation->toggle();
    // Counted before finish(): the mode signal comes within toggle() itself and does not wait for
    // the animation.
    QCOMPARE(modes.count(), 1);
    w.finish();
    QCOMPARE(w.navigation->panel->width(), 322);
    QCOMPARE(w.navigation->width(), expandedWidth);
    // The minimum moves along with the width, which keeps the layout from squeezing the host.
    QCOMPARE(w.navigation->minimumWidth(), expandedWidth);

    w.navigation->toggle();
    w.finish();
    QCOMPARE(modes.count(), 2);
    // Entry 1 is the second emission, the one from collapsing, and argument 0 is its new mode.
    QCOMPARE(modes.at(1).at(0).value<NavigationDisplayMode>(), NavigationDisplayMode::COMPACT);
    QCOMPARE(w.navigation->width(), 48);
    // After collapsing, the panel is back inside the host in both rows, also in the one where it
    // had floated.
    QCOMPARE(w.navigation->panel->parentWidget(), w.navigation);

    // A height change of the panel alone leaves the host's width as it is.
    w.navigation->panel->setFixedHeight(300);
    QCOMPARE(w.navigation->width(), 48);
}

void tst_NavigationInterface::heightReachesPanel()
{
    HostWindow w(900);
    QVERIFY(w.show());
    QCOMPARE(w.navigation->panel->height(), w.navigation->height());
    w.window.resize(900, 450);
    // The layout passes a window resize on through the event loop, hence the retry. The panel
    // needs none: it has the new height as soon as the host has it.
    QTRY_COMPARE(w.navigation->height(), 450);
    QCOMPARE(w.navigation->panel->height(), 450);
}

void tst_NavigationInterface::minimumHeight()
{
    NavigationInterface navigation;
    NavigationPanel *panel = navigation.panel;
    navigation.addItem("home", SorvelIcon::HOME, "Home");
    // Repeated after each of the six ways to insert, because each one has to copy the panel's new
    // minimum to the host.
    QCOMPARE(navigation.minimumHeight(), panel->layoutMinHeight());
    navigation.insertItem(0, "first", SorvelIcon::ADD, "First");
    QCOMPARE(navigation.minimumHeight(), panel->layoutMinHeight());
    navigation.addWidget("plain", new NavigationPushButton(SorvelIcon::FOLDER, "Plain", true), {},
                         NavigationItemPosition::BOTTOM);
    QCOMPARE(navigation.minimumHeight(), panel->layoutMinHeight());
    navigation.insertWidget(0, "second", new NavigationPushButton(SorvelIcon::TAG, "Second", true), {},
                            NavigationItemPosition::BOTTOM);
    QCOMPARE(navigation.minimumHeight(), panel->layoutMinHeight());
    navigation.addSeparator();
    QCOMPARE(navigation.minimumHeight(), panel->layoutMinHeight());
    navigation.insertSeparator(1, NavigationItemPosition::BOTTOM);
    // Kept as a number, since the removal below lowers the panel's own value while the host stays
    // at this one.
    const int afterInserts = panel->layoutMinHeight();
    QCOMPARE(navigation.minimumHeight(), afterInserts);

    // A refused insertion still sets it; a removal leaves it.
    QVERIFY(!navigation.addItem("home", SorvelIcon::HOME, "Again"));
    QCOMPARE(navigation.minimumHeight(), afterInserts);
    navigation.removeWidget("plain");
    // The removed widget must be gone before the layout is measured, or it could still count.
    navprobe::flushDeletes();
    QVERIFY(panel->layoutMinHeight() < afterInserts);
    QCOMPARE(navigation.minimumHeight(), afterInserts);
}

void tst_NavigationInterface::passThrough()
{
    NavigationInterface navigation;
    NavigationTreeWidget *home = navigation.addItem("home", SorvelIcon::HOME, "Home");
    // The host and the panel answer from the same set of items, so both return the very node that
    // addItem() gave back.
    QCOMPARE(navigation.widget("home"), home);
    QCOMPARE(navigation.panel->widget("home"), home);
    navigation.setCurrentItem("home");
    QVERIFY(home->isSelected);
    // An unknown key throws; callers get no null pointer to test for.
    QVERIFY_THROWS_EXCEPTION(RouteKeyError, navigation.widget("missing"));

    navigation.setExpandWidth(400);
    QCOMPARE(navigation.panel->expandWidth, 400);
    navigation.setMinimumExpandWidth(900);
    QCOMPARE(navigation.panel->minimumExpandWidth, 900);
    navigation.setReturnButtonVisible(true);
    QVERIFY(!navigation.panel->returnButton->isHidden());
    navigation.setMenuButtonVisible(false);
    QVERIFY(navigation.panel->menuButton->isHidden());
    navigation.setAcrylicEnabled(true);
    QVERIFY(navigation.isAcrylicEnabled());
    navigation.removeWidget("home");
    QVERIFY(!navigation.panel->items.contains("home"));
}

void tst_NavigationInterface::deletedWhileFloating()
{
    // Created on the heap so that the test decides the order: first the navigation, then the
    // window around it.
    auto *w = new HostWindow(800);
    w->navigation->addItem("home", SorvelIcon::HOME, "Home");
    QVERIFY(w->show());
    w->navigation->expand();
    QCOMPARE(w->navigation->panel->displayMode, NavigationDisplayMode::MENU);
    // A QPointer turns null when its object is destroyed, which makes the deletion visible below.
    QPointer<NavigationPanel> panel = w->navigation->panel.data();
    // While floating, the panel is a child of the window, so Qt's parent rule would not delete it
    // with the host. The host has to do that itself, and at once, as no event loop runs before the
    // next check.
    QCOMPARE(panel->parentWidget(), &w->window);

    delete w->navigation;
    QVERIFY(!panel);
    // The window goes on without it.
    w->window.resize(700, 600);
    // The resize and this release, at x = 600 and so beyond a panel 322 wide, are window events
    // the panel could react to while floating. They must no longer reach the deleted object.
    QTest::mouseRelease(&w->window, Qt::LeftButton, Qt::NoModifier, QPoint(600, 100));
    delete w;
}

QTEST_MAIN(tst_NavigationInterface)
#include "tst_navigation_interface.moc"
