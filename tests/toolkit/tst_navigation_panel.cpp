/*
 * Drives a NavigationPanel through its registration, layout, display modes, selection, clicks and
 * focus, and checks the state it exposes after each step. Tests that depend on geometry or window
 * events build a PanelWindow, whose width decides whether the panel expands in place or floats;
 * the others use a bare panel. The route history and the item expand width are shared between
 * panels, so the fixture resets the navigation state around each test row. Width changes run on an
 * animation: a test that reads the settled state first waits with finish() or a retrying compare,
 * while one that reads the state right after a call is checking what happens synchronously.
 */
#include "button_probe.h"
#include "navigation_probe.h"

#include "toolkit/base/config.h"
#include "toolkit/components/material/acrylic_flyout.h"
#include "toolkit/components/navigation/navigation_panel.h"
#include "toolkit/components/navigation/navigation_widget.h"
#include "toolkit/components/widgets/flyout.h"

#include "support/focus_probe.h"

#include "toolkit/common/keyboard_focus.h"

#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QSignalSpy>

using lumetta::NavigationDisplayMode;
using lumetta::NavigationItemPosition;
using lumetta::RouteKeyError;
using lumetta::SorvelIcon;

namespace {

// The colour handed to the host window; acrylicGrab() looks for it in the image taken from behind
// the pane, so it has to differ clearly from the pane's own light colours.
const QColor kPage(20, 120, 200);

// A window holding the host that the panel lives in, as a panel-style window
// holds its navigation beside the pages.
struct PanelWindow
{
    // The window is a value member and the root of the object tree: container, host and panel are
    // raw pointers owned through their Qt parents. The panel may move from the host to the window
    // while it floats, but it stays inside this tree and dies with it either way.
    probe::Host window{kPage};
    QWidget *container;
    QWidget *host;
    NavigationPanel *panel;

    // The two offsets nest: the host's place in the window is containerPos plus hostPos, so (10,
    // 20) and (5, 7) put it at (15, 27). Tests pass non-zero offsets to tell a position mapped to
    // the window from one taken relative to the direct parent.
    explicit PanelWindow(int width, bool minimal = false, QPoint containerPos = {}, QPoint hostPos = {})
    {
        window.resize(width, 600);
        container = new QWidget(&window);
        container->setGeometry(QRect(containerPos, QSize(400, 600)));
        host = new QWidget(container);
        host->setGeometry(QRect(hostPos, QSize(48, 500)));
        panel = new NavigationPanel(host, minimal);
        // 48 is the compact strip width that later checks compare with, both when the mode signal
        // fires and after a collapse.
        panel->resize(48, 500);
    }

    // Returns whether the window got exposed, so callers wrap it in QVERIFY; the resize, paint and
    // visibility checks need a window that is really shown.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Runs the event loop until the width animation stops, for at most five seconds. The macro
    // returns from finish() alone on a timeout: the test is marked failed, but the caller's next
    // statements still run.
    void finish() { QTRY_COMPARE_WITH_TIMEOUT(panel->expandAni->state(), QAbstractAnimation::Stopped, 5000); }
};

// Counts the events of one type that reach an object.
class EventCounter : public QObject
{
public:
    // Takes effect at once, so events sent before construction are not counted. Create it just
    // before the phase to be measured.
    EventCounter(QObject *target, QEvent::Type type) : m_type(type) { target->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == m_type)
            ++count;
        // Returning false passes the event on, so counting does not change how the target behaves.
        return false;
    }
    int count = 0;

private:
    QEvent::Type m_type;
};

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. init() and cleanup() are special names that run around each row, not once per
// function.
class tst_NavigationPanel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
        // Resetting before as well as after means a row does not depend on what ran earlier in the
        // process, even when an earlier test returned early on a failed check.
        navprobe::resetNavigationState();
    }
    void cleanup() { navprobe::resetNavigationState(); }

    void construction();
    void insertIndex_data();
    void insertIndex();
    void registration();
    void parentKey_data();
    void parentKey();
    void removeTree();
    void expandWidth_data();
    void expandWidth();
    void collapsible();
    void acrylicProperty();
    void separatorLayout();
    void returnButtonFollowsHistory();
    void expansion_data();
    void expansion();
    void collapseReturnsToHost();
    void windowEvents();
    void layoutMinHeight();
    void selection();
    void clicks_data();
    void clicks();
    void acrylicGrab();
    void toolTips();
    void clickMovesTheKeyboardsPlace_data();
    void clickMovesTheKeyboardsPlace();
};

void tst_NavigationPanel::construction()
{
    PanelWindow w(900);
    NavigationPanel *panel = w.panel;
    QCOMPARE(panel->width(), 48);
    QCOMPARE(panel->displayMode, NavigationDisplayMode::COMPACT);
    // isCollapsed() holds for the compact mode. The minimal panel at the end of this test reports
    // false although it is not expanded, so the method cannot stand in for "not expanded".
    QVERIFY(panel->isCollapsed());
    QVERIFY(!panel->menuButton->isHidden());
    QVERIFY(panel->returnButton->isHidden());
    QVERIFY(!panel->returnButton->isEnabled());
    QCOMPARE(panel->menuButton->toolTip(), QStringLiteral("Open Navigation"));
    QCOMPARE(panel->returnButton->toolTip(), QStringLiteral("Back"));
    QCOMPARE(panel->property("menu"), QVariant(false));
    QCOMPARE(panel->expandWidth, 322);
    QCOMPARE(panel->minimumExpandWidth, 1008);
    QCOMPARE(panel->expandAni->duration(), 150);
    QCOMPARE(panel->scrollWidget->objectName(), QStringLiteral("scrollWidget"));
    // These two buttons occupy the first two slots of the top layout even while the return button
    // is hidden, which is why insertIndex() expects the first added item at index 2.
    QCOMPARE(panel->topLayout->indexOf(panel->returnButton), 0);
    QCOMPARE(panel->topLayout->indexOf(panel->menuButton), 1);
    QVERIFY(panel->items.isEmpty());
    QCOMPARE(panel->_parent.data(), w.host);

    NavigationPanel minimal(nullptr, true);
    QCOMPARE(minimal.displayMode, NavigationDisplayMode::MINIMAL);
    QVERIFY(!minimal.isCollapsed());
}

void tst_NavigationPanel::insertIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<NavigationItemPosition>("position");
    QTest::addColumn<int>("layoutIndex");
    // Indices for the top count the panel's own buttons: return is 0, menu is 1 and "first" is 2.
    // Inserting at 2 therefore pushes "first" down, and appending gives 3.
    QTest::newRow("top 0: above the return button") << 0 << NavigationItemPosition::TOP << 0;
    QTest::newRow("top 2: right below the menu button") << 2 << NavigationItemPosition::TOP << 2;
    QTest::newRow("top, append") << -1 << NavigationItemPosition::TOP << 3;
    // An index beyond the end is clamped to an append: 9 lands at 3, the same slot as -1.
    QTest::newRow("top, past the end appends") << 9 << NavigationItemPosition::TOP << 3;
    QTest::newRow("scroll 0") << 0 << NavigationItemPosition::SCROLL << 0;
    QTest::newRow("bottom, append") << -1 << NavigationItemPosition::BOTTOM << 1;
    // A value outside the enumeration is treated as the bottom, where "bottom" already holds index
    // 0 and the new item gets 1.
    QTest::newRow("position 7 goes to the bottom") << -1 << NavigationItemPosition(7) << 1;
}

void tst_NavigationPanel::insertIndex()
{
    QFETCH(int, index);
    QFETCH(NavigationItemPosition, position);
    QFETCH(int, layoutIndex);
    // One item per area is added first, so that an insert at the front and an append give
    // different indices in the bottom and scroll layouts.
    PanelWindow w(900);
    w.panel->addItem("first", SorvelIcon::HOME, "Home");
    w.panel->addItem("scroll", SorvelIcon::FOLDER, "Folder", {}, true, NavigationItemPosition::SCROLL);
    w.panel->addItem("bottom", SorvelIcon::SETTING, "Settings", {}, true, NavigationItemPosition::BOTTOM);

    NavigationTreeWidget *item = w.panel->insertItem(index, "new", SorvelIcon::ADD, "New", {}, true, position);
    QVERIFY(item);
    NavigationItemLayout *layout = position == NavigationItemPosition::TOP      ? w.panel->topLayout
                                 : position == NavigationItemPosition::SCROLL ? w.panel->scrollLayout
                                                                                : w.panel->bottomLayout;
    QCOMPARE(layout->indexOf(item), layoutIndex);
    // Scroll items must be children of the scrolled widget, not of the panel, or they would not
    // move with it.
    QCOMPARE(item->parentWidget(), position == NavigationItemPosition::SCROLL ? w.panel->scrollWidget
                                                                              : static_cast<QWidget *>(w.panel));
    // The window is never shown here, so isVisible() would be false; isVisibleTo() asks whether
    // the item would appear once the panel does.
    QVERIFY(item->isVisibleTo(w.panel));
}

void tst_NavigationPanel::registration()
{
    // At 1100 the window is above the 1008 threshold, so the expand(false) further down opens the
    // panel in place rather than floating.
    PanelWindow w(1100);
    QStringList log;
    NavigationTreeWidget *home = w.panel->addItem("home", SorvelIcon::HOME, "Home", [&] {
        // Logs the selection as seen from inside the owner's callback. A 1 in the log proves that
        // the panel had selected the item before the callback ran.
        log << QStringLiteral("home selected %1").arg(w.panel->widget("home")->isSelected);
    });
    QVERIFY(home);
    QCOMPARE(home->property("routeKey").toString(), QStringLiteral("home"));
    QVERIFY(!home->property("parentRouteKey").isValid());
    QVERIFY(home->isCompacted);
    QVERIFY(!home->findChild<lumetta::NavigationToolTipFilter *>());

    // A held key: null, and nothing made.
    const int trees = w.panel->findChildren<NavigationTreeWidget *>().size();
    QVERIFY(!w.panel->addItem("home", SorvelIcon::ADD, "Again"));
    // Counting the tree widgets catches one that was created and then dropped but left as a child,
    // which the null result alone would not show.
    QCOMPARE(w.panel->findChildren<NavigationTreeWidget *>().size(), trees);
    QCOMPARE(w.panel->widget("home"), home);

    // The panel's handler runs before the owner's.
    home->click();
    QCOMPARE(log, QStringList{"home selected 1"});

    // Items added while expanded come expanded.
    QVERIFY(w.show());
    // Without animation the panel is expanded when the call returns, so the next addItem() already
    // sees the wide state and no finish() is needed.
    w.panel->expand(false);
    NavigationTreeWidget *later = w.panel->addItem("later", SorvelIcon::ADD, "Later", {}, true,
                                                  NavigationItemPosition::TOP, "Tip");
    QVERIFY(!later->isCompacted);
    QCOMPARE(later->width(), NavigationWidget::EXPAND_WIDTH);
    QCOMPARE(later->toolTip(), QStringLiteral("Tip"));
    auto *filter = later->findChild<lumetta::NavigationToolTipFilter *>();
    QVERIFY(filter);
    QCOMPARE(filter->toolTipDelay(), 1000);
    // A separator added while expanded keeps its strip size until the next expansion.
    w.panel->addSeparator();
    auto *separator = w.panel->findChildren<NavigationSeparator *>().last();
    QCOMPARE(separator->size(), QSize(48, 3));
}

void tst_NavigationPanel::parentKey_data()
{
    QTest::addColumn<QString>("parentKey");
    QTest::addColumn<QString>("error"); // empty: no error
    QTest::newRow("tree item") << "root" << QString();
    QTest::newRow("empty key: top level") << "" << QString();
    QTest::newRow("unregistered key") << "missing" << "RouteKeyError";
    QTest::newRow("plain item") << "plain" << "invalid_argument";
}

// The failing rows matter most: the panel registers the child before it looks up the parent, so a
// throw leaves an entry that is reachable by key but sits in no layout and no tree. The caller
// that catches the exception still has to remove it.
void tst_NavigationPanel::parentKey()
{
    QFETCH(QString, parentKey);
    QFETCH(QString, error);
    PanelWindow w(900);
    NavigationTreeWidget *root = w.panel->addItem("root", SorvelIcon::FOLDER, "Root");
    // A push button registered directly is a valid key but no tree item, so it cannot take
    // children. That gives invalid_argument, as opposed to the RouteKeyError for a key that does
    // not exist.
    w.panel->addWidget("plain", new NavigationPushButton(SorvelIcon::HOME, "Plain", true));

    QString thrown;
    try {
        // The child asks for the bottom while its parent sits at the top. With a valid parent the
        // position is ignored and the item goes into the parent's tree, hence the -1 expected from
        // the bottom layout.
        w.panel->addItem("child", SorvelIcon::DOCUMENT, "Child", {}, true, NavigationItemPosition::BOTTOM, QString(),
                         parentKey);
    } catch (const RouteKeyError &e) {
        thrown = "RouteKeyError";
        QCOMPARE(QString::fromUtf8(e.what()), "`" + parentKey + "` is illegal.");
    } catch (const std::invalid_argument &) {
        thrown = "invalid_argument";
    }
    QCOMPARE(thrown, error);
    // Registered in every case, placed only when the parent was found.
    NavigationWidget *child = w.panel->widget("child");
    QCOMPARE(w.panel->items.value("child").parentRouteKey, parentKey.isEmpty() ? QString() : parentKey);
    if (parentKey == "root") {
        QCOMPARE(child->property("parentRouteKey").toString(), QStringLiteral("root"));
        QCOMPARE(child->treeParent, root);
        QVERIFY(root->childItems().contains(child));
        QCOMPARE(w.panel->bottomLayout->indexOf(child), -1);
    } else if (parentKey.isEmpty()) {
        QVERIFY(!child->property("parentRouteKey").isValid());
        QVERIFY(!child->treeParent);
        QCOMPARE(w.panel->bottomLayout->indexOf(child), 0);
    } else {
        QVERIFY(!child->treeParent);
        QCOMPARE(w.panel->bottomLayout->indexOf(child), -1);
    }
    // Removal never throws, whatever the parent.
    w.panel->removeWidget("child");
    QVERIFY(!w.panel->items.contains("child"));
    // The removed widget is deleted later, as removeTree() shows; here the pointer is only
    // compared, not followed.
    QVERIFY(!root->childItems().contains(child));
}

// Removing an item must clear four places: the key table, the parent's child list, the route
// history and, after the deferred delete has run, the widget itself. For a parent this applies to
// its whole subtree, here root, child and grandchild, while the unrelated "other" survives.
void tst_NavigationPanel::removeTree()
{
    PanelWindow w(900);
    QWidget stack;
    NavigationTreeWidget *root = w.panel->addItem("root", SorvelIcon::FOLDER, "Root");
    w.panel->addItem("child", SorvelIcon::FOLDER, "Child", {}, true, NavigationItemPosition::TOP, {}, "root");
    w.panel->addItem("grandchild", SorvelIcon::DOCUMENT, "Grandchild", {}, true, NavigationItemPosition::TOP, {},
                     "child");
    w.panel->addItem("other", SorvelIcon::HOME, "Other");
    for (const char *key : {"root", "child", "grandchild", "other"})
        lumetta::qrouter().push(&stack, key);
    QPointer<NavigationTreeWidget> grandchild = static_cast<NavigationTreeWidget *>(w.panel->widget("grandchild"));

    // A child first leaves its parent's list.
    auto *child = static_cast<NavigationTreeWidget *>(w.panel->widget("child"));
    w.panel->removeWidget("grandchild");
    QVERIFY(child->childItems().isEmpty());
    QVERIFY_THROWS_EXCEPTION(RouteKeyError, w.panel->widget("grandchild"));
    // Straight after removeWidget() the object still exists, because deletion is deferred; that
    // lets an item be removed from code it is itself running. Only the flush turns the QPointer
    // null.
    QVERIFY(grandchild);
    navprobe::flushDeletes();
    QVERIFY(!grandchild);

    // Adding the same key again succeeds only if the first removal really freed it, since a held
    // key makes addItem() return null.
    w.panel->addItem("grandchild", SorvelIcon::DOCUMENT, "Again", {}, true, NavigationItemPosition::TOP, {}, "child");
    lumetta::qrouter().push(&stack, "grandchild");
    QPointer<NavigationTreeWidget> rootGuard = root;
    w.panel->removeWidget("root");
    QCOMPARE(w.panel->items.keys(), QList<QString>{"other"});
    for (const char *key : {"root", "child", "grandchild"})
        QVERIFY_THROWS_EXCEPTION(RouteKeyError, w.panel->widget(key));
    QStringList left;
    for (const lumetta::RouteItem &item : lumetta::qrouter().history())
        left << item.routeKey;
    QCOMPARE(left, QStringList{"other"});
    navprobe::flushDeletes();
    QVERIFY(!rootGuard);
}

void tst_NavigationPanel::expandWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expandWidth");
    QTest::addColumn<int>("itemWidth");
    // Item width is the expand width less 10: 400 gives 390 and 43 gives 33. 42 is the largest
    // refused value shown, and a refusal leaves both the panel's 322 and the items' 312 untouched.
    QTest::newRow("42 is refused") << 42 << 322 << 312;
    QTest::newRow("43") << 43 << 43 << 33;
    QTest::newRow("400") << 400 << 400 << 390;
}

void tst_NavigationPanel::expandWidth()
{
    QFETCH(int, width);
    QFETCH(int, expandWidth);
    QFETCH(int, itemWidth);
    NavigationPanel panel;
    panel.setExpandWidth(width);
    QCOMPARE(panel.expandWidth, expandWidth);
    // The item width is static, so a change through one panel reaches the items of all panels.
    // This is part of the state that has to be reset between rows.
    QCOMPARE(NavigationWidget::EXPAND_WIDTH, itemWidth);
}

// Turning collapsing off expands the panel at once, without animation or mode signal, and ignores
// the threshold: the window is 900 wide, below 1008, yet the panel is in EXPAND and not floating.
void tst_NavigationPanel::collapsible()
{
    PanelWindow w(900);
    QVERIFY(w.show());
    QSignalSpy modes(w.panel, &NavigationPanel::displayModeChanged);
    w.panel->setCollapsible(false);
    QCOMPARE(w.panel->displayMode, NavigationDisplayMode::EXPAND);
    QCOMPARE(w.panel->width(), 322);
    QCOMPARE(modes.count(), 0);
    QCOMPARE(w.panel->expandAni->state(), QAbstractAnimation::Stopped);

    // Not collapsible: always in place, and the window's events change nothing.
    w.panel->setCollapsible(true);
    w.panel->setCollapsible(false);
    QCOMPARE(w.panel->width(), 322);
    w.window.resize(500, 600);
    // x = 450 lies right of the 322 wide pane, and the window has just shrunk to 500. For a
    // collapsible panel either event could start a collapse.
    QTest::mouseClick(&w.window, Qt::LeftButton, Qt::NoModifier, QPoint(450, 300));
    QCOMPARE(w.panel->displayMode, NavigationDisplayMode::EXPAND);
    QCOMPARE(w.panel->expandAni->state(), QAbstractAnimation::Stopped);
}

void tst_NavigationPanel::acrylicProperty()
{
    NavigationPanel panel;
    EventCounter styles(&panel, QEvent::StyleChange);
    QVERIFY(panel.acrylicBrush.isAvailable());
    panel.setAcrylicEnabled(true);
    QVERIFY(panel.isAcrylicEnabled());
    QCOMPARE(panel.property("transparent"), QVariant(true));
    // Switching the property has to restyle the panel, since the style sheet matches on
    // "transparent". The exact number of style events is left open; what counts is that setting
    // the same value again adds none.
    const int once = styles.count;
    QVERIFY(once >= 1);
    panel.setAcrylicEnabled(true);
    QCOMPARE(styles.count, once);
    panel.setAcrylicEnabled(false);
    QCOMPARE(panel.property("transparent"), QVariant(false));
}

// Separators ignore the layout margin and span the strip from x = 0 over the full 48 px, in the
// top as well as in the scroll area. The window must be shown first, or the layouts have not
// placed anything.
void tst_NavigationPanel::separatorLayout()
{
    PanelWindow w(900);
    w.panel->addItem("home", SorvelIcon::HOME, "Home");
    w.panel->addSeparator();
    w.panel->addSeparator(NavigationItemPosition::SCROLL);
    QVERIFY(w.show());
    for (NavigationSeparator *separator : w.panel->findChildren<NavigationSeparator *>()) {
        QCOMPARE(separator->x(), 0);
        QCOMPARE(separator->size(), QSize(48, 3));
    }
    // Every other widget keeps the layout's 4 px margin.
    QCOMPARE(w.panel->widget("home")->x(), w.panel->contentsRect().left() + 4);
}

// The button is never enabled by hand: pushing a route enables it, and clicking it pops the one
// entry, which empties the history and disables it again.
void tst_NavigationPanel::returnButtonFollowsHistory()
{
    NavigationPanel panel;
    panel.setReturnButtonVisible(true);
    QVERIFY(!panel.returnButton->isHidden());
    QVERIFY(!panel.returnButton->isEnabled());
    QWidget stack;
    lumetta::qrouter().push(&stack, "page");
    QVERIFY(panel.returnButton->isEnabled());
    panel.returnButton->click();
    QVERIFY(lumetta::qrouter().history().isEmpty());
    QVERIFY(!panel.returnButton->isEnabled());
}

void tst_NavigationPanel::expansion_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("expandWidth");
    QTest::addColumn<bool>("minimal");
    QTest::addColumn<NavigationDisplayMode>("mode");
    // The window threshold moves with the expand width: 1008 belongs to 322, so 400 needs 1008 +
    // (400 - 322) = 1086. Each pair of rows tests the last floating width and the first one in
    // place.
    QTest::newRow("1008: in place") << 1008 << 322 << false << NavigationDisplayMode::EXPAND;
    QTest::newRow("1007: floating") << 1007 << 322 << false << NavigationDisplayMode::MENU;
    QTest::newRow("wider expansion, 1086") << 1086 << 400 << false << NavigationDisplayMode::EXPAND;
    QTest::newRow("wider expansion, 1085") << 1085 << 400 << false << NavigationDisplayMode::MENU;
    // A minimal panel floats however wide the window is; 1300 is well above the threshold.
    QTest::newRow("minimal floats") << 1300 << 322 << true << NavigationDisplayMode::MENU;
}

void tst_NavigationPanel::expansion()
{
    QFETCH(int, windowWidth);
    QFETCH(int, expandWidth);
    QFETCH(bool, minimal);
    QFETCH(NavigationDisplayMode, mode);
    PanelWindow w(windowWidth, minimal, QPoint(10, 20), QPoint(5, 7));
    w.panel->setExpandWidth(expandWidth);
    w.panel->addItem("home", SorvelIcon::HOME, "Home");
    QVERIFY(w.show());

    QList<int> widthsAtSignal;
    // Records the width at the moment of the signal. It must be 48, because the mode changes
    // before the animation widens the panel, and listeners can rely on that order.
    connect(w.panel, &NavigationPanel::displayModeChanged, w.panel, [&] { widthsAtSignal << w.panel->width(); });
    QSignalSpy modes(w.panel, &NavigationPanel::displayModeChanged);
    QElapsedTimer clock;
    clock.start();
    w.panel->toggle();
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.at(0).at(0).value<NavigationDisplayMode>(), mode);
    QCOMPARE(widthsAtSignal, QList<int>{48});
    QCOMPARE(w.panel->displayMode, mode);
    QCOMPARE(w.panel->menuButton->toolTip(), QStringLiteral("Close Navigation"));
    QVERIFY(!w.panel->widget("home")->isCompacted);

    if (mode == NavigationDisplayMode::MENU) {
        // Floats over the pages where the host sits.
        QCOMPARE(w.panel->parentWidget(), &w.window);
        QCOMPARE(w.panel->pos(), QPoint(15, 27));
        QCOMPARE(w.panel->property("menu"), QVariant(true));
    } else {
        QCOMPARE(w.panel->parentWidget(), w.host);
    }
    w.finish();
    // The animation lasts 150 ms; the check allows 10 ms of timer slack and proves that the panel
    // did not simply jump to its final width.
    QVERIFY2(clock.elapsed() >= 140, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(w.panel->width(), expandWidth);
    QCOMPARE(modes.count(), 1);

    // A second toggle while the animation runs is ignored; afterwards it collapses.
    w.panel->expand();
    // Calling expand() on an already wide panel starts again from 48. With that animation running,
    // the toggle must not turn it round, so its end value remains the expand width.
    QCOMPARE(w.panel->expandAni->startValue().toRect().width(), 48);
    w.panel->toggle();
    QCOMPARE(w.panel->expandAni->endValue().toRect().width(), expandWidth);
    w.finish();
}

// A collapse has two phases. At once the open trees close and the tooltip changes, while the mode
// stays MENU; when the animation ends the mode changes, the panel goes back into the host at (0,
// 0) and the items become compact.
void tst_NavigationPanel::collapseReturnsToHost()
{
    PanelWindow w(800, false, QPoint(10, 20));
    NavigationTreeWidget *root = w.panel->addItem("root", SorvelIcon::FOLDER, "Root");
    w.panel->addItem("child", SorvelIcon::DOCUMENT, "Child", {}, true, NavigationItemPosition::TOP, {}, "root");
    w.panel->addSeparator();
    // A window of 800 is below the threshold, so the toggle makes the panel float; otherwise there
    // would be no move back to the host to check.
    QVERIFY(w.show());
    w.panel->toggle();
    w.finish();
    QCOMPARE(w.panel->displayMode, NavigationDisplayMode::MENU);
    root->setExpanded(true);

    QSignalSpy modes(w.panel, &NavigationPanel::displayModeChanged);
    w.panel->collapse();
    QCOMPARE(modes.count(), 0);
    QCOMPARE(w.panel->displayMode, NavigationDisplayMode::MENU);
    QVERIFY(!root->isExpanded);
    QCOMPARE(w.panel->menuButton->toolTip(), QStringLiteral("Open Navigation"));
    // Retries until the end of the animation delivers the one mode signal; the checks below
    // describe the state after it.
    QTRY_COMPARE(modes.count(), 1);
    QCOMPARE(modes.at(0).at(0).value<NavigationDisplayMode>(), NavigationDisplayMode::COMPACT);
    QCOMPARE(w.panel->parentWidget(), w.host);
    QCOMPARE(w.panel->pos(), QPoint(0, 0));
    QVERIFY(w.panel->isVisible());
    QCOMPARE(w.panel->property("menu"), QVariant(false));
    QCOMPARE(w.panel->width(), 48);
    QVERIFY(root->isCompacted);
    QVERIFY(w.panel->widget("child")->isCompacted);
    // Separators are no registered items: they stay wide until the next expansion.
    QCOMPARE(w.panel->findChild<NavigationSeparator *>()->width(), 322);

    // Minimal: hidden at the end, items left wide.
    PanelWindow m(800, true);
    m.panel->addItem("home", SorvelIcon::HOME, "Home");
    QVERIFY(m.show());
    m.panel->expand();
    m.finish();
    m.panel->collapse();
    m.finish();
    QCOMPARE(m.panel->displayMode, NavigationDisplayMode::MINIMAL);
    QVERIFY(m.panel->isHidden());
    QVERIFY(!m.panel->widget("home")->isCompacted);
    // The next floating expansion still lies over the host.
    m.panel->expand(false);
    // The panel was hidden after its first floating run, and its position has to be worked out
    // from the host again rather than kept from before.
    QCOMPARE(m.panel->pos(), m.host->mapTo(&m.window, QPoint(0, 0)));
}

void tst_NavigationPanel::windowEvents()
{
    PanelWindow w(800);
    QVERIFY(w.show());
    w.panel->expand();
    w.finish();
    QCOMPARE(w.panel->displayMode, NavigationDisplayMode::MENU);

    // Released inside the floating pane: stays; outside: collapses.
    QTest::mouseRelease(&w.window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(w.panel->expandAni->state(), QAbstractAnimation::Stopped);
    QTest::mouseRelease(&w.window, Qt::LeftButton, Qt::NoModifier, QPoint(600, 100));
    // The mode would still read MENU here, as it changes when the collapse ends, so the running
    // animation is the sign that the release was noticed.
    QCOMPARE(w.panel->expandAni->state(), QAbstractAnimation::Running);
    w.finish();
    QCOMPARE(w.panel->displayMode, NavigationDisplayMode::COMPACT);

    // Widening expands a compact panel only while its menu button is hidden.
    w.window.resize(1100, 600);
    QCOMPARE(w.panel->displayMode, NavigationDisplayMode::COMPACT);
    // Going back below the threshold first makes the next resize a widening across it again, now
    // with the menu button hidden and so no way for the user to open the panel.
    w.window.resize(800, 600);
    w.panel->setMenuButtonVisible(false);
    w.window.resize(1100, 600);
    QCOMPARE(w.panel->displayMode, NavigationDisplayMode::EXPAND);
    w.finish();
    // Narrowing collapses the pane in place.
    w.window.resize(1000, 600);
    QCOMPARE(w.panel->expandAni->state(), QAbstractAnimation::Running);
    w.finish();
    QCOMPARE(w.panel->displayMode, NavigationDisplayMode::COMPACT);
}

// Rebuilds the sum from the layouts: both minimum heights, 3 for the separator and 4 for each
// layout entry. Here the entries are the return and menu buttons, two items and one separator, so
// five entries add 20; the hidden return button counts too.
void tst_NavigationPanel::layoutMinHeight()
{
    NavigationPanel panel;
    panel.addItem("home", SorvelIcon::HOME, "Home");
    panel.addSeparator();
    panel.addItem("bottom", SorvelIcon::SETTING, "Settings", {}, true, NavigationItemPosition::BOTTOM);
    const int withoutScroll = panel.layoutMinHeight();
    const int expected = 36 + panel.topLayout->minimumSize().height() + panel.bottomLayout->minimumSize().height() + 3
                       + panel.topLayout->count() * 4 + panel.bottomLayout->count() * 4;
    QCOMPARE(withoutScroll, expected);

    // Scroll items do not count; their separators do.
    panel.addItem("scroll", SorvelIcon::FOLDER, "Folder", {}, true, NavigationItemPosition::SCROLL);
    // Scroll items can be scrolled when space is short, so they must not raise the window's
    // minimum height.
    QCOMPARE(panel.layoutMinHeight(), withoutScroll);
    panel.addSeparator(NavigationItemPosition::SCROLL);
    QCOMPARE(panel.layoutMinHeight(), withoutScroll + 3);
}

// At most one item is selected at a time. An unknown key changes nothing, but a known key that is
// not selectable clears the selection, so the two cases are not interchangeable.
void tst_NavigationPanel::selection()
{
    NavigationPanel panel;
    NavigationTreeWidget *root = panel.addItem("root", SorvelIcon::FOLDER, "Root");
    panel.addItem("child", SorvelIcon::DOCUMENT, "Child", {}, true, NavigationItemPosition::TOP, {}, "root");
    panel.addItem("action", SorvelIcon::HEART, "Action", {}, false);

    panel.setCurrentItem("root");
    QVERIFY(root->isSelected);
    panel.setCurrentItem("missing");
    QVERIFY(root->isSelected);
    // A child's selection deselects its parent like any other item.
    panel.setCurrentItem("child");
    QVERIFY(panel.widget("child")->isSelected);
    QVERIFY(!root->isSelected);
    // A key that cannot be selected leaves nothing selected.
    panel.setCurrentItem("action");
    for (const auto &entry : panel.items)
        QVERIFY(!entry.second.widget->isSelected);
}

void tst_NavigationPanel::clicks_data()
{
    QTest::addColumn<QString>("mode"); // "compact", "expand", "menu"
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("acrylic");
    QTest::addColumn<QString>("flyout"); // "", "Flyout", "AcrylicFlyout"
    QTest::addColumn<bool>("collapses");
    QTest::addColumn<bool>("selected");

    // A flyout appears when a compact item with children is clicked, as its children have no room
    // in the strip, and the acrylic setting picks its class. "actions" is added as not selectable,
    // so it opens the flyout but stays unselected.
    QTest::newRow("compact: action tree, acrylic") << "compact" << "actions" << true << "AcrylicFlyout" << false << false;
    QTest::newRow("compact: action tree, plain") << "compact" << "actions" << false << "Flyout" << false << false;
    QTest::newRow("compact: selectable tree") << "compact" << "root" << false << "Flyout" << false << true;
    QTest::newRow("compact: child") << "compact" << "child" << false << "" << false << true;
    QTest::newRow("compact: leaf") << "compact" << "leaf" << false << "" << false << true;
    QTest::newRow("compact: childless tree") << "compact" << "empty" << false << "" << false << true;
    QTest::newRow("expand: tree") << "expand" << "root" << false << "" << false << true;
    // In the floating mode a leaf is a final choice and closes the pane, whereas a tree only
    // unfolds and the pane has to stay open.
    QTest::newRow("menu: leaf collapses") << "menu" << "leaf" << false << "" << true << true;
    QTest::newRow("menu: tree stays open") << "menu" << "root" << false << "" << false << true;
}

void tst_NavigationPanel::clicks()
{
    QFETCH(QString, mode);
    QFETCH(QString, clicked);
    QFETCH(bool, acrylic);
    QFETCH(QString, flyout);
    QFETCH(bool, collapses);
    QFETCH(bool, selected);

    // The width selects the mode that expand() leads to: 1100 is above 1008 and opens in place,
    // 800 floats.
    PanelWindow w(mode == "expand" ? 1100 : 800);
    w.panel->setAcrylicEnabled(acrylic);
    w.panel->addItem("actions", SorvelIcon::MORE, "More", {}, false);
    w.panel->addItem("action", SorvelIcon::HEART, "Sponsor", {}, true, NavigationItemPosition::TOP, {}, "actions");
    w.panel->addItem("root", SorvelIcon::FOLDER, "Folder");
    w.panel->addItem("child", SorvelIcon::DOCUMENT, "Child", {}, true, NavigationItemPosition::TOP, {}, "root");
    w.panel->addItem("leaf", SorvelIcon::HOME, "Home");
    w.panel->addItem("empty", SorvelIcon::TAG, "Tags");
    QVERIFY(w.show());
    if (mode != "compact") {
        w.panel->expand();
        w.finish();
    }

    w.panel->widget(clicked)->click();
    auto *shown = w.window.findChild<Flyout *>();
    // The search by Flyout also finds derived classes, so the real class name is compared to tell
    // an acrylic flyout from a plain one.
    QCOMPARE(shown ? QString::fromLatin1(shown->metaObject()->className()) : QString(), flyout);
    // Read before the event loop runs again: a collapse started by the click is still running
    // here, so no waiting is needed to tell the rows apart.
    QCOMPARE(w.panel->expandAni->state() == QAbstractAnimation::Running, collapses);
    QCOMPARE(w.panel->widget(clicked)->isSelected, selected);
    if (shown) {
        QVERIFY(shown->isVisible());
        QVERIFY(shown->view->findChild<NavigationFlyoutMenu *>());
        shown->close();
    }
    w.finish();
}

// The background is taken in one go at the final size of 322 by 500, before the pane grows over
// it; taken later, the image would contain the pane itself.
void tst_NavigationPanel::acrylicGrab()
{
    PanelWindow w(800, false, QPoint(30, 40));
    w.panel->setAcrylicEnabled(true);
    w.panel->addItem("home", SorvelIcon::HOME, "Home");
    QVERIFY(w.show());
    const QPoint topLeft = w.panel->mapToGlobal(QPoint(0, 0));

    w.panel->expand();
    QCOMPARE(w.panel->displayMode, NavigationDisplayMode::MENU);
    const QImage grabbed = w.panel->acrylicBrush.originalImage.toImage();
    QCOMPARE(grabbed.size() / grabbed.devicePixelRatio(), QSize(322, 500));
    // The page colour where the pane is going to lie.
    QVERIFY(probe::near(grabbed.pixelColor(grabbed.width() - 10, grabbed.height() / 2), kPage, 3));
    QCOMPARE(w.panel->mapToGlobal(QPoint(0, 0)), topLeft);

    // Once settled the pane paints once for a reason, not in a loop.
    w.finish();
    // Lets repaints left over from the animation pass before counting starts. A pane that triggers
    // its own repaint would show far more than one paint in the 300 ms that follow.
    QTest::qWait(50);
    EventCounter paints(w.panel, QEvent::Paint);
    QTest::qWait(300);
    QVERIFY2(paints.count <= 1, qPrintable(QString::number(paints.count)));
}

// A filter is attached only to items that were given a tip. On entry it starts its timer if the
// item is enabled and compact; an expanded item already shows its text.
void tst_NavigationPanel::toolTips()
{
    PanelWindow w(1100);
    NavigationTreeWidget *home = w.panel->addItem("home", SorvelIcon::HOME, "Home", {}, true,
                                                 NavigationItemPosition::TOP, "Go home");
    NavigationTreeWidget *plain = w.panel->addItem("plain", SorvelIcon::FOLDER, "Plain");
    QVERIFY(w.show());
    auto *filter = home->findChild<lumetta::NavigationToolTipFilter *>();
    QVERIFY(filter);
    QVERIFY(!plain->findChild<lumetta::NavigationToolTipFilter *>());
    QVERIFY(plain->toolTip().isEmpty());

    // Compacted: the tip is on its way.
    navprobe::enter(home);
    QVERIFY(filter->timer->isActive());
    // Leaving must stop the timer, or the next check would find it still active from this entry
    // and say nothing about the disabled state.
    navprobe::leave(home);
    // Disabled: none.
    home->setEnabled(false);
    navprobe::enter(home);
    QVERIFY(!filter->timer->isActive());
    navprobe::leave(home);
    home->setEnabled(true);
    // Expanded: the item shows its text, so no tip.
    w.panel->expand(false);
    navprobe::enter(home);
    QVERIFY(!filter->timer->isActive());
}

void tst_NavigationPanel::clickMovesTheKeyboardsPlace_data()
{
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<QString>("clicked");
    QTest::newRow("compact, another item") << false << "task";
    QTest::newRow("compact, the menu button") << false << "menu";
    QTest::newRow("expanded, a child") << true << "child";
}

// A click on an item while the keyboard is on another moves the keyboard
// there, unmarked: no ring stays on the item left behind.
void tst_NavigationPanel::clickMovesTheKeyboardsPlace()
{
    QFETCH(bool, expanded);
    QFETCH(QString, clicked);
    PanelWindow w(1100);
    w.panel->addItem("home", SorvelIcon::HOME, "Home");
    w.panel->addItem("task", SorvelIcon::DOWNLOAD, "Task");
    w.panel->addItem("child", SorvelIcon::DOCUMENT, "Child", {}, true, NavigationItemPosition::TOP, {}, "task");
    QVERIFY(focusprobe::showUp(&w.window));
    if (expanded) {
        w.panel->expand(false);
        static_cast<NavigationTreeWidget *>(w.panel->widget("task"))->setExpanded(true, false);
        // The child can take a click only once the tree has opened and laid it out, so the test
        // waits for it to become visible.
        QTRY_VERIFY(w.panel->widget("child")->isVisible());
    }
    // Finds the widget that takes the focus for a key: in a tree item that is the row inside it,
    // not the tree that also holds the children. The menu button has no key in the panel and is
    // handled separately.
    const auto row = [&](const QString &key) -> QWidget * {
        if (key == "menu")
            return w.panel->menuButton;
        QWidget *item = w.panel->widget(key);
        auto *tree = qobject_cast<NavigationTreeWidget *>(item);
        return tree ? tree->itemWidget : item;
    };
    QWidget *home = row("home");
    // The tab reason marks this as keyboard focus, which makes the ring appear. Without a visible
    // ring first, its absence after the click would prove nothing.
    home->setFocus(Qt::TabFocusReason);
    QVERIFY(lumetta::FocusMark::of(home)->isShown());

    QWidget *target = row(clicked);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(10, target->height() / 2));
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(!lumetta::FocusMark::of(home)->isShown());
    QVERIFY(!lumetta::FocusMark::of(target)->isShown());
    // Clicking the menu button starts an expansion, which has to end before the window is
    // destroyed.
    w.finish();
}

// Provides main(). The moc file has to be included after it because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_MAIN(tst_NavigationPanel)
#include "tst_navigation_panel.moc"
