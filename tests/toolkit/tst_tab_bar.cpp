/*
 * Tests the tab bar from the outside and through its open members: the items list, the key map,
 * the layout and each tab's slide animation. The helpers at the top build bars with lettered tabs,
 * read back order and selection, record painted separators and play mouse drags. Each test builds
 * its own bar, but the router and the theme are shared by the process, so init() and cleanup()
 * reset them around each test and row. The later tests rest on exact geometry: a 46 px high bar,
 * margins of 5 px and tabs of fixed widths.
 */
#include "navigation_probe.h"
#include "paint_recorder.h"

#include "toolkit/common/router.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/tab_view.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using lumetta::SorvelIcon;
using Mode = lumetta::TabCloseButtonDisplayMode;

namespace {

// Reads the order of bar.items, which differs from the order in the layout between a swap and the
// end of the drop.
QStringList keysOf(const TabBar &bar)
{
    QStringList keys;
    for (const TabItem *item : bar.items)
        keys << item->routeKey();
    return keys;
}

// Goes by the tabs' own isSelected flags, not by the bar's current index, so that a test can
// compare the two. The result is -1 when no tab is selected and -2 when several are, a value that
// matches no expected index.
int selectedIndex(const TabBar &bar)
{
    int found = -1;
    for (int i = 0; i < bar.count(); ++i) {
        if (bar.items.at(i)->isSelected) {
            if (found >= 0)
                return -2; // more than one
            found = i;
        }
    }
    return found;
}

// A bar of tabs keyed by the letters of keys, the first current.
void fill(TabBar &bar, const QString &keys)
{
    // The letter serves as both route key and text, so tests can compare a tab's text with its
    // key.
    for (const QChar key : keys)
        bar.addTab(key, key);
}

// Tabs of fixed widths, laid out in a shown bar.
void showWithWidths(TabBar &bar, const QList<int> &widths)
{
    for (int i = 0; i < widths.size(); ++i) {
        TabItem *tab = bar.addTab(QString(QChar('A' + i)), QString(QChar('A' + i)));
        // Sets the tab's minimum and maximum together, which overrides the limits taken from the
        // bar and makes the positions below predictable.
        tab->setFixedWidth(widths.at(i));
    }
    bar.resize(700, 46);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The layout is done in the event loop, so wait until the first tab stands at the 5 px margins
    // before a test relies on positions.
    QTRY_COMPARE(bar.items.first()->pos(), QPoint(5, 5));
}

// The separator lines the bar paints, as the x of each.
QList<int> separatorsOf(TabBar &bar, const QColor &colour)
{
    // A separator is a vertical line, so its bounding box has no width. It runs from y 15 to 31,
    // which centres 16 px in the 46 px bar. The x values are in the viewport's coordinates, not in
    // view's, which matters once the strip is scrolled.
    QList<int> xs;
    for (const paintrec::Shape &shape : paintrec::record(bar.viewport())) {
        if (shape.penColor() != colour)
            continue;
        const QRectF r = shape.path.boundingRect();
        if (r.width() == 0 && r.top() == 15 && r.bottom() == 31)
            xs << int(r.left());
    }
    return xs;
}

// Keeps the first argument of each emission as text, in order. An emission without arguments would
// give an empty string.
QStringList spyLog(const QSignalSpy &spy)
{
    QStringList log;
    for (const QList<QVariant> &args : spy)
        log << args.value(0).toString();
    return log;
}

// A drag of the tab from its centre by dx, in steps, in view's coordinates
// (the tab moves under the pointer).
void dragBy(TabBar &bar, TabItem *tab, int dx, int step)
{
    // pos is kept in view's coordinates and mapped anew for each event, because a position
    // relative to the tab would shift as the tab moves. The button stays down at the end, so
    // callers can look at the state in mid-drag before calling release().
    QPoint pos = tab->geometry().center();
    QTest::mousePress(tab, Qt::LeftButton, {}, tab->mapFrom(bar.view, pos));
    const int sign = dx < 0 ? -1 : 1;
    for (int moved = 0; moved < std::abs(dx); moved += step) {
        // The last step is cut short so that the pointer travels exactly dx: 30 in steps of 4 is
        // seven moves of 4 and one of 2.
        pos.rx() += sign * std::min(step, std::abs(dx) - moved);
        QTest::mouseMove(tab, tab->mapFrom(bar.view, pos));
    }
}

void release(TabItem *tab)
{
    // 18 is half the height of a tab, 46 less the two margins of 5 being 36.
    QTest::mouseRelease(tab, Qt::LeftButton, {}, QPoint(tab->width() / 2, 18));
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class tst_TabBar : public QObject
{
    Q_OBJECT

private slots:
    // The router keeps its history across tests, and removing a tab changes that history.
    void init() { navprobe::resetNavigationState(); }
    // Runs after failed tests too, so a dark row cannot change the colours that a later test
    // expects.
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void guard_data();
    void guard();
    void guardPassesHiddenTabs();
    void newBar();

    void insert_data();
    void insert();
    void duplicateKey();
    void remove_data();
    void remove();
    void removeTabByKeyAndUnknownKeys();
    void removedKeyLeavesHistory();
    void reKeyedTabLeavesUnderItsOldKey();
    void programSelection_data();
    void programSelection();
    void press_data();
    void press();
    void closeAndAddRequests();

    void perTabAttributes();
    void closable_data();
    void closable();
    void settersOnStoredValue_data();
    void settersOnStoredValue();
    void widthLimits();
    void tabRectAndRegion();
    void visibility_data();
    void visibility();
    void hideOnlyTab();

    void separators_data();
    void separators();
    void scrolledStrip();

    void dragSwapsAndSettles();
    void dropDuration_data();
    void dropDuration();
    void dragBounds_data();
    void dragBounds();
    void dragIgnored_data();
    void dragIgnored();
    void dragWithoutCurrentTab();
    void dropOfZeroWidthTab();
};

// ---------------------------------------------------------------- guard

void tst_TabBar::guard_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("index");
    QTest::newRow("past the end") << "ABC" << 3;
    QTest::newRow("minus one is not the last") << "ABC" << -1;
    QTest::newRow("empty bar") << "" << 0;
}

// An index without a tab makes the getters return an empty value and the setters do nothing. On
// the empty bar the loop below has no tabs to visit, so there the test shows that the calls return
// and emit nothing.
void tst_TabBar::guard()
{
    QFETCH(QString, keys);
    QFETCH(int, index);
    TabBar bar;
    fill(bar, keys);
    QSignalSpy changed(&bar, &TabBar::currentChanged);

    QCOMPARE(bar.tabText(index), QString(""));
    // Checked apart because QString treats null and empty as equal in a comparison.
    QVERIFY(!bar.tabText(index).isNull());
    QCOMPARE(bar.tabToolTip(index), QString(""));
    QVERIFY(!bar.tabItem(index));
    QVERIFY(!bar.tabRect(index).has_value());
    QVERIFY(!bar.tabIcon(index).has_value());

    bar.setTabText(index, QStringLiteral("X"));
    bar.setTabToolTip(index, QStringLiteral("X"));
    bar.setTabIcon(index, SorvelIcon::ADD);
    bar.setTabTextColor(index, Qt::red);
    bar.setTabVisible(index, false);
    for (int i = 0; i < bar.count(); ++i) {
        QCOMPARE(bar.tabText(i), keys.at(i));
        QVERIFY(bar.tabToolTip(i).isEmpty());
        QVERIFY(bar.tabIcon(i)->isNull());
        QVERIFY(!bar.items.at(i)->textColor.isValid());
        QVERIFY(!bar.items.at(i)->isHidden());
    }
    QCOMPARE(changed.count(), 0);
}

void tst_TabBar::guardPassesHiddenTabs()
{
    // Hiding a tab does not renumber the others: index 1 still reaches the hidden tab, and count()
    // includes it.
    TabBar bar;
    fill(bar, "AB");
    bar.setTabVisible(1, false);
    bar.setTabText(1, QStringLiteral("Hidden"));
    QCOMPARE(bar.tabText(1), QStringLiteral("Hidden"));
    QCOMPARE(bar.count(), 2);
    QCOMPARE(bar.tabItem(1), bar.items.at(1));
}

void tst_TabBar::newBar()
{
    TabBar bar;
    QCOMPARE(bar.height(), 46);
    QCOMPARE(bar.minimumHeight(), 46);
    QCOMPARE(bar.maximumHeight(), 46);
    QCOMPARE(bar.currentIndex(), -1);
    QCOMPARE(bar.count(), 0);
    QVERIFY(!bar.currentTab());
    QCOMPARE(bar.view->objectName(), QStringLiteral("view"));
    QCOMPARE(bar.widget(), bar.view);
    QVERIFY(bar.widgetResizable());
    QCOMPARE(bar.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(bar.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(bar.hScrollBar->isForceHidden());
    QVERIFY(bar.vScrollBar->isForceHidden());
    // Compares addresses, so the button has to refer to the ADD object itself and not to an equal
    // icon.
    QCOMPARE(bar.addButton->storedIcon().sorvelIcon(), &SorvelIcon::ADD);
    QCOMPARE(bar.addButton->iconSize(), QSize(12, 12));
    QCOMPARE(bar.itemLayout->contentsMargins(), QMargins(5, 5, 5, 5));
    QVERIFY(bar.isTabShadowEnabled());
    QVERIFY(!bar.isMovable());
    QVERIFY(!bar.isScrollable());
    QCOMPARE(bar.tabMaximumWidth(), 240);
    QCOMPARE(bar.tabMinimumWidth(), 64);
    QVERIFY(bar.tabsClosable());
    // The Qt property is called tabMaxWidth although the getter is tabMaximumWidth(), so a rename
    // of either has to keep this name working.
    QCOMPARE(bar.property("tabMaxWidth").toInt(), 240);

    QVERIFY(bar.styleSheet().contains(QStringLiteral("TabBar")));
    QCOMPARE(bar.view->styleSheet(), bar.styleSheet());

    bar.resize(400, 46);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTRY_VERIFY(bar.addButton->isVisible());
    // Right after the empty tab row and the 3 px gap.
    QCOMPARE(bar.addButton->x(), 13);
}

// ---------------------------------------------------------------- tabs

void tst_TabBar::insert_data()
{
    QTest::addColumn<QString>("initial");    // added in order, the first current
    QTest::addColumn<int>("current");        // made current before the insertion
    QTest::addColumn<int>("index");          // insertion of "X"
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("currentAfter");

    // The first tab of an empty bar becomes current, and insert() checks that this happens without
    // currentChanged.
    QTest::newRow("first tab") << "" << -1 << -1 << "X" << 0;
    QTest::newRow("append") << "A" << 0 << -1 << "AX" << 0;
    // The same tab stays current, so its index moves along: A goes from 0 to 1 when X is put
    // before it.
    QTest::newRow("before the current") << "A" << 0 << 0 << "XA" << 1;
    QTest::newRow("after the current") << "AB" << 0 << 1 << "AXB" << 0;
    QTest::newRow("at the current, not first") << "ABC" << 1 << 1 << "AXBC" << 2;
    QTest::newRow("below minus one appends") << "AB" << 1 << -5 << "ABX" << 1;
    QTest::newRow("past the end appends") << "AB" << 1 << 9 << "ABX" << 1;
}

void tst_TabBar::insert()
{
    QFETCH(QString, initial);
    QFETCH(int, current);
    QFETCH(int, index);
    QFETCH(QString, order);
    QFETCH(int, currentAfter);

    TabBar bar;
    fill(bar, initial);
    // The -1 of the empty bar is ignored here. The spy is created afterwards, so it sees the
    // insertion alone.
    bar.setCurrentIndex(current);
    QSignalSpy changed(&bar, &TabBar::currentChanged);

    TabItem *tab = bar.insertTab(index, QStringLiteral("X"), QStringLiteral("Text X"));
    QCOMPARE(keysOf(bar).join(QString()), order);
    QCOMPARE(bar.tab(QStringLiteral("X")), tab);
    // Tabs are children of the scrolled view, not of the bar, which is why their positions are in
    // view's coordinates.
    QCOMPARE(tab->parentWidget(), bar.view);
    QCOMPARE(tab->text(), QStringLiteral("Text X"));
    QCOMPARE(bar.currentIndex(), currentAfter);
    QCOMPARE(selectedIndex(bar), currentAfter);
    // Silent even where the current index moves, since the current tab is still the same one.
    QCOMPARE(changed.count(), 0);
    // The list and the layout have to agree position by position; outside a drag a tab has the
    // same index in both.
    for (int i = 0; i < bar.count(); ++i)
        QCOMPARE(bar.itemLayout->itemAt(i)->widget(), bar.items.at(i));
}

// A route key may be used once per bar. The exception has to leave the bar as it was, with the
// same tabs and the same current one.
void tst_TabBar::duplicateKey()
{
    TabBar bar;
    fill(bar, "ab");
    // Counted among the children of view as well as in the list, so that a tab created before the
    // exception and left behind would show.
    const int tabs = int(bar.view->findChildren<TabItem *>().size());
    try {
        bar.addTab(QStringLiteral("a"), QStringLiteral("Again"));
        QFAIL("no exception");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The route key `a` is duplicated."));
    }
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, bar.insertTab(0, QStringLiteral("b"), QStringLiteral("B")));
    QCOMPARE(bar.count(), 2);
    QCOMPARE(bar.currentIndex(), 0);
    QCOMPARE(int(bar.view->findChildren<TabItem *>().size()), tabs);
}

void tst_TabBar::remove_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<QStringList>("emitted");    // each: new index, count and tab 0 during the signal

    // The index drops from 1 to 0 without a signal, because B is current before and after.
    QTest::newRow("before the current") << "ABC" << 1 << 0 << "BC" << 0 << QStringList{};
    // The signal comes while the removed tab is still in the list. Here it carries the new index
    // 0, yet count() is still 3.
    QTest::newRow("the current, not first") << "ABC" << 1 << 1 << "AC" << 0 << QStringList{"0 3 A"};
    QTest::newRow("after the current") << "ABC" << 1 << 2 << "AB" << 1 << QStringList{};
    // The new index counts as if the tab had gone: B will be 0. During the signal tab 0 is still
    // A, so a handler that looks up the index it was given finds the leaving tab.
    QTest::newRow("the current, first") << "AB" << 0 << 0 << "B" << 0 << QStringList{"0 2 A"};
    // With no tab left to take over, the index becomes -1 and no signal is sent.
    QTest::newRow("the only tab") << "A" << 0 << 0 << "" << -1 << QStringList{};
    QTest::newRow("minus one") << "AB" << 0 << -1 << "AB" << 0 << QStringList{};
    QTest::newRow("count") << "AB" << 0 << 2 << "AB" << 0 << QStringList{};
}

void tst_TabBar::remove()
{
    QFETCH(QString, keys);
    QFETCH(int, current);
    QFETCH(int, index);
    QFETCH(QString, after);
    QFETCH(int, currentAfter);
    QFETCH(QStringList, emitted);

    TabBar bar;
    fill(bar, keys);
    bar.setCurrentIndex(current);
    // Becomes null when the tab is destroyed. For the rows with an index out of range it is null
    // from the start, and the last checks are skipped.
    QPointer<TabItem> removed = bar.tabItem(index);
    QStringList seen;
    // Reads the bar from inside the signal, which shows how far the removal has got at that
    // moment.
    connect(&bar, &TabBar::currentChanged, this, [&](int i) {
        seen << QStringLiteral("%1 %2 %3").arg(i).arg(bar.count()).arg(bar.tabItem(0)->routeKey());
    });

    bar.removeTab(index);
    QCOMPARE(seen, emitted);
    QCOMPARE(keysOf(bar).join(QString()), after);
    QCOMPARE(bar.currentIndex(), currentAfter);
    QCOMPARE(selectedIndex(bar), currentAfter);
    QCOMPARE(bar.itemLayout->count(), bar.count());
    if (removed) {
        // The tab leaves the list at once but is deleted later, so code still running in one of
        // its handlers does not lose the object. flushDeletes() carries the pending deletion out.
        QVERIFY(!bar.items.contains(removed));
        navprobe::flushDeletes();
        QVERIFY(!removed);
    }
}

void tst_TabBar::removeTabByKeyAndUnknownKeys()
{
    TabBar bar;
    fill(bar, "ABC");
    bar.removeTabByKey(QStringLiteral("B"));
    QCOMPARE(keysOf(bar), (QStringList{"A", "C"}));
    // A key that no tab has is ignored by both calls, without an exception, and the lookup returns
    // null.
    bar.removeTabByKey(QStringLiteral("Z"));
    bar.setCurrentTab(QStringLiteral("Z"));
    QCOMPARE(bar.count(), 2);
    QCOMPARE(bar.currentIndex(), 0);
    QVERIFY(!bar.tab(QStringLiteral("Z")));
}

void tst_TabBar::removedKeyLeavesHistory()
{
    // Never shown; it merely gives the router a widget to file the two entries under.
    QWidget stack;
    lumetta::Router &router = lumetta::qrouter();
    router.push(&stack, QStringLiteral("A"));
    router.push(&stack, QStringLiteral("B"));

    TabBar bar;
    fill(bar, "AB");
    bar.removeTab(0);
    // Removal has to clear the key in the map and in the router. A key left in the map would make
    // the addTab() below throw.
    QVERIFY(!bar.itemMap.contains(QStringLiteral("A")));
    QCOMPARE(router.history().size(), 1);
    QCOMPARE(router.history().first().routeKey, QStringLiteral("B"));

    // The key is free again.
    TabItem *again = bar.addTab(QStringLiteral("A"), QStringLiteral("A again"));
    QCOMPARE(bar.tab(QStringLiteral("A")), again);
}

void tst_TabBar::reKeyedTabLeavesUnderItsOldKey()
{
    QWidget stack;
    lumetta::qrouter().push(&stack, QStringLiteral("A"));
    TabBar bar;
    fill(bar, "AB");
    // Changes the key on the tab alone, while the bar's map still files it under A. Removal
    // therefore has to go by the key the tab was added with, or the entry for A would stay and
    // block the addTab() below.
    bar.tabItem(0)->setRouteKey(QStringLiteral("renamed"));
    bar.removeTab(0);
    QCOMPARE(bar.itemMap.keys(), QStringList{"B"});
    QVERIFY(lumetta::qrouter().history().isEmpty());
    bar.addTab(QStringLiteral("A"), QStringLiteral("A"));
    QCOMPARE(bar.count(), 2);
}

void tst_TabBar::programSelection_data()
{
    // A word and its argument, split at the space by the test: index calls setCurrentIndex(), key
    // calls setCurrentTab().
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("currentAfter");
    QTest::newRow("by index") << "index 2" << 2;
    QTest::newRow("by key") << "key C" << 2;
    QTest::newRow("the current again") << "index 0" << 0;
    QTest::newRow("past the end is ignored") << "index 3" << 0;
    QTest::newRow("minus one is ignored") << "index -1" << 0;
}

void tst_TabBar::programSelection()
{
    QFETCH(QString, how);
    QFETCH(int, currentAfter);
    TabBar bar;
    fill(bar, "ABC");
    QSignalSpy changed(&bar, &TabBar::currentChanged);
    QSignalSpy clicked(&bar, &TabBar::tabBarClicked);
    const QStringList parts = how.split(' ');
    if (parts.first() == "index")
        bar.setCurrentIndex(parts.last().toInt());
    else
        bar.setCurrentTab(parts.last());
    QCOMPARE(bar.currentIndex(), currentAfter);
    QCOMPARE(bar.currentTab(), bar.items.at(currentAfter));
    QCOMPARE(selectedIndex(bar), currentAfter);
    // Selecting from code is silent, even when the current tab changes. Both signals are left to
    // the user's presses.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(clicked.count(), 0);
}

// The log gives the order on a press. The selected flag moves to tab 2 first, then tabBarClicked
// is sent while currentIndex() still says 0, then currentChanged, and the tab's onClick comes
// last. Pressing the current tab leaves out currentChanged.
void tst_TabBar::press_data()
{
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("the current tab") << 0 << QStringList{"clicked 0 current 0 selected 0", "onClick"};
    QTest::newRow("another tab") << 2
                                 << QStringList{"clicked 2 current 0 selected 2", "changed 2", "onClick"};
}

void tst_TabBar::press()
{
    QFETCH(int, pressed);
    QFETCH(QStringList, log);

    TabBar bar;
    QStringList seen;
    // The fourth argument is the tab's own click callback; the third, the icon, is left at its
    // default.
    for (const char *key : {"A", "B", "C"})
        bar.addTab(key, key, {}, [&seen] { seen << QStringLiteral("onClick"); });
    connect(&bar, &TabBar::tabBarClicked, this, [&](int i) {
        seen << QStringLiteral("clicked %1 current %2 selected %3").arg(i).arg(bar.currentIndex()).arg(selectedIndex(bar));
    });
    connect(&bar, &TabBar::currentChanged, this, [&](int i) { seen << QStringLiteral("changed %1").arg(i); });

    bar.resize(500, 46);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTest::mousePress(bar.items.at(pressed), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(seen, log);
    QCOMPARE(bar.currentIndex(), pressed);
    QCOMPARE(selectedIndex(bar), pressed);
    // The whole sequence belongs to the press, so the release must add nothing to the log.
    QTest::mouseRelease(bar.items.at(pressed), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(seen, log);
}

void tst_TabBar::closeAndAddRequests()
{
    TabBar bar;
    fill(bar, "ABC");
    QSignalSpy close(&bar, &TabBar::tabCloseRequested);
    QSignalSpy add(&bar, &TabBar::tabAddRequested);

    // The bar only reports the wish to close a tab and leaves the removal to its owner, so the
    // count stays 3.
    QTest::mouseClick(bar.items.at(2)->closeButton, Qt::LeftButton);
    QCOMPARE(spyLog(close), QStringList{"2"});
    QCOMPARE(bar.count(), 3);

    // The position at the moment of the click.
    bar.removeTab(0);
    QTest::mouseClick(bar.tab(QStringLiteral("C"))->closeButton, Qt::LeftButton);
    QCOMPARE(spyLog(close), (QStringList{"2", "1"}));

    QTest::mouseClick(bar.addButton, Qt::LeftButton);
    QCOMPARE(add.count(), 1);
    // The signal carries no arguments, and the bar adds no tab by itself.
    QCOMPARE(add.first().size(), 0);
    QCOMPARE(bar.count(), 2);

    bar.setAddButtonVisible(false);
    // The bar is never shown here, so isVisible() would be false either way. isHidden() tells
    // whether the button itself was hidden.
    QVERIFY(bar.addButton->isHidden());
    bar.setAddButtonVisible(true);
    QVERIFY(!bar.addButton->isHidden());
}

// ---------------------------------------------------------------- attributes

void tst_TabBar::perTabAttributes()
{
    TabBar bar;
    fill(bar, "AB");
    bar.setTabText(1, QStringLiteral("Second"));
    bar.setTabToolTip(1, QStringLiteral("Tip"));
    bar.setTabTextColor(1, QColor(1, 2, 3));
    bar.setTabIcon(1, SorvelIcon::ADD);
    QCOMPARE(bar.tabText(1), QStringLiteral("Second"));
    // Read from the tab itself and then through the bar, so a value kept in the bar alone would
    // not pass.
    QCOMPARE(bar.items.at(1)->toolTip(), QStringLiteral("Tip"));
    QCOMPARE(bar.tabToolTip(1), QStringLiteral("Tip"));
    QCOMPARE(bar.items.at(1)->textColor, QColor(1, 2, 3));
    QCOMPARE(bar.items.at(1)->storedIcon().sorvelIcon(), &SorvelIcon::ADD);
    QVERIFY(!bar.tabIcon(1)->isNull());
    // The other tab must not be touched by the changes to tab 1.
    QVERIFY(bar.tabIcon(0)->isNull());
    QCOMPARE(bar.tabText(0), QStringLiteral("A"));
}

void tst_TabBar::closable_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("closable");
    QTest::newRow("always") << Mode::ALWAYS << true;
    QTest::newRow("on hover") << Mode::ON_HOVER << true;
    QTest::newRow("never") << Mode::NEVER << false;
}

void tst_TabBar::closable()
{
    QFETCH(Mode, mode);
    QFETCH(bool, closable);
    TabBar bar;
    fill(bar, "AB");
    bar.setCloseButtonDisplayMode(mode);
    // Showing the button on hover still counts as closable; of the three modes only NEVER does
    // not.
    QCOMPARE(bar.tabsClosable(), closable);
    QCOMPARE(bar.items.at(1)->closeButtonDisplayMode, mode);
    // A new tab takes the bar's mode.
    QCOMPARE(bar.addTab(QStringLiteral("C"), QStringLiteral("C"))->closeButtonDisplayMode, mode);

    // Switching closing on through the flag gives ALWAYS, so a bar that was set to ON_HOVER loses
    // that mode.
    bar.setTabsClosable(true);
    QCOMPARE(bar.closeButtonDisplayMode, Mode::ALWAYS);
    QCOMPARE(bar.items.at(0)->closeButtonDisplayMode, Mode::ALWAYS);
    bar.setTabsClosable(false);
    QCOMPARE(bar.closeButtonDisplayMode, Mode::NEVER);
    QCOMPARE(bar.items.at(2)->closeButtonDisplayMode, Mode::NEVER);
    QVERIFY(bar.items.at(2)->closeButton->isHidden());
}

// The first four setters return early when the value equals the stored one, while the others go on
// and write to the tabs again.
void tst_TabBar::settersOnStoredValue_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<bool>("proceeds");
    QTest::newRow("close mode returns") << "closeMode" << false;
    QTest::newRow("shadow returns") << "shadow" << false;
    QTest::newRow("maximum width returns") << "maxWidth" << false;
    QTest::newRow("minimum width returns") << "minWidth" << false;
    QTest::newRow("scrollable proceeds") << "scrollable" << true;
    QTest::newRow("colours proceed") << "colours" << true;
    QTest::newRow("movable proceeds") << "movable" << true;
}

// A tab changed behind the bar's back shows whether a setter given the
// stored value reached it.
void tst_TabBar::settersOnStoredValue()
{
    // For example, the bar stores a maximum width of 240 and the tab is set to 200 directly.
    // setTabMaximumWidth(240) then returns early, the tab keeps 200 and reached stays false.
    QFETCH(QString, setter);
    QFETCH(bool, proceeds);
    TabBar bar;
    fill(bar, "AB");
    TabItem *tab = bar.items.at(1);

    bool reached = false;
    if (setter == "closeMode") {
        tab->setCloseButtonDisplayMode(Mode::NEVER);
        bar.setCloseButtonDisplayMode(Mode::ALWAYS);
        reached = tab->closeButtonDisplayMode == Mode::ALWAYS;
    } else if (setter == "shadow") {
        tab->setShadowEnabled(false);
        bar.setTabShadowEnabled(true);
        reached = tab->isShadowEnabled;
    } else if (setter == "maxWidth") {
        tab->setMaximumWidth(200);
        bar.setTabMaximumWidth(240);
        reached = tab->maximumWidth() == 240;
    } else if (setter == "minWidth") {
        tab->setMinimumWidth(80);
        bar.setTabMinimumWidth(64);
        reached = tab->minimumWidth() == 64;
    } else if (setter == "scrollable") {
        // A bar that is not scrollable gives its tabs the stored minimum of 64, so calling this
        // again brings the 80 back to 64.
        tab->setMinimumWidth(80);
        bar.setScrollable(false);
        reached = tab->minimumWidth() == 64;
    } else if (setter == "colours") {
        tab->setSelectedBackgroundColor(Qt::red, Qt::red);
        bar.setTabSelectedBackgroundColor(QColor(249, 249, 249), QColor(40, 40, 40));
        reached = tab->lightSelectedBackgroundColor == QColor(249, 249, 249)
                  && tab->darkSelectedBackgroundColor == QColor(40, 40, 40);
    } else {
        // No tab is changed in this branch. It switches the flag off and on and checks that the
        // getter and the Qt property agree.
        bar.setMovable(false);
        bar.setMovable(true);
        reached = bar.isMovable() && bar.property("movable").toBool();
    }
    QCOMPARE(reached, proceeds);
}

void tst_TabBar::widthLimits()
{
    TabBar bar;
    fill(bar, "AB");
    bar.setScrollable(true);
    // Scrolling works by raising each tab's minimum to the maximum width, so tabs cannot shrink to
    // fit the bar. Tabs added later get the same.
    QCOMPARE(bar.items.at(0)->minimumWidth(), 240);
    QCOMPARE(bar.addTab(QStringLiteral("C"), QStringLiteral("C"))->minimumWidth(), 240);
    QCOMPARE(bar.items.at(2)->maximumWidth(), 240);

    bar.setTabMinimumWidth(100);
    QCOMPARE(bar.tabMinimumWidth(), 100);
    // While the bar is scrollable a new minimum is only stored. It reaches the tabs when scrolling
    // is switched off, as the loop below checks.
    QCOMPARE(bar.items.at(1)->minimumWidth(), 240);
    bar.setScrollable(false);
    for (const TabItem *tab : bar.items)
        QCOMPARE(tab->minimumWidth(), 100);

    bar.setTabMaximumWidth(180);
    QCOMPARE(bar.items.at(0)->maximumWidth(), 180);
    QCOMPARE(bar.items.at(0)->minimumWidth(), 100);
    QCOMPARE(bar.addTab(QStringLiteral("D"), QStringLiteral("D"))->maximumWidth(), 180);

    // Scrollable: the strip grows, the tabs keep their widths.
    bar.setScrollable(true);
    bar.resize(300, 46);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The minimum and the maximum are both 180 now, so the four tabs need over 720 px and the view
    // outgrows the 300 px bar.
    QTRY_COMPARE(bar.items.at(3)->width(), 180);
    QVERIFY(bar.view->width() > 4 * 180);
}

void tst_TabBar::tabRectAndRegion()
{
    TabBar bar;
    showWithWidths(bar, {100, 150, 120});
    // The rectangle's x is the sum of the widths before the tab, 100 + 150 = 250, without the left
    // margin. The widget itself therefore stands 5 px further right, at 255.
    QCOMPARE(*bar.tabRect(2), QRect(250, 5, 120, 36));
    QCOMPARE(*bar.tabRect(0), QRect(0, 5, 100, 36));
    QCOMPARE(bar.items.at(2)->geometry(), QRect(255, 5, 120, 36));
    // The tab widths add up to 370, and the margins of 5 on either side make it 380.
    QCOMPARE(bar.tabRegion(), QRect(0, 0, 380, 46));
}

void tst_TabBar::visibility_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<QStringList>("emitted");
    // The tab before the hidden one takes over, and the signal carries its index. The first tab
    // has none before it, so in the last row the next tab takes over.
    QTest::newRow("hide the current, not first") << "ABC" << 1 << 1 << 0 << QStringList{"0"};
    QTest::newRow("hide one before") << "ABC" << 1 << 0 << 1 << QStringList{};
    QTest::newRow("hide one after") << "ABC" << 1 << 2 << 1 << QStringList{};
    QTest::newRow("hide the current, first") << "AB" << 0 << 0 << 1 << QStringList{"1"};
}

void tst_TabBar::visibility()
{
    QFETCH(QString, keys);
    QFETCH(int, current);
    QFETCH(int, hidden);
    QFETCH(int, currentAfter);
    QFETCH(QStringList, emitted);

    TabBar bar;
    fill(bar, keys);
    bar.setCurrentIndex(current);
    QSignalSpy changed(&bar, &TabBar::currentChanged);
    bar.setTabVisible(hidden, false);
    QVERIFY(bar.items.at(hidden)->isHidden());
    QCOMPARE(spyLog(changed), emitted);
    QCOMPARE(bar.currentIndex(), currentAfter);
    QCOMPARE(selectedIndex(bar), currentAfter);
    // A hidden tab keeps its place in the list and in the layout, so the indexes of the others do
    // not shift.
    QCOMPARE(bar.count(), keys.size());
    QCOMPARE(bar.itemLayout->count(), keys.size());

    // Showing it again with a current tab changes nothing else.
    bar.setTabVisible(hidden, true);
    QVERIFY(!bar.items.at(hidden)->isHidden());
    QCOMPARE(bar.currentIndex(), currentAfter);
    QCOMPARE(changed.count(), emitted.size());
}

void tst_TabBar::hideOnlyTab()
{
    TabBar bar;
    fill(bar, "A");
    QSignalSpy changed(&bar, &TabBar::currentChanged);
    bar.setTabVisible(0, false);
    // There is no visible tab to take over, so the bar has no current tab, and this happens
    // without a signal.
    QCOMPARE(bar.currentIndex(), -1);
    QVERIFY(!bar.currentTab());
    // The tab keeps its selected flag, so here the flag and the bar's current index disagree.
    // Showing the tab again makes it current once more.
    QVERIFY(bar.items.at(0)->isSelected);
    bar.setTabVisible(0, true);
    QCOMPARE(bar.currentIndex(), 0);
    QCOMPARE(changed.count(), 0);

    // An insertion does not make a tab current.
    bar.setTabVisible(0, false);
    bar.addTab(QStringLiteral("B"), QStringLiteral("B"));
    // This differs from the first tab of an empty bar, which does become current when inserted.
    QCOMPARE(bar.currentIndex(), -1);
}

// ---------------------------------------------------------------- painting

void tst_TabBar::separators_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("selected");  // -1: none
    QTest::addColumn<int>("hovered");   // -1: none
    QTest::addColumn<int>("hidden");    // -1: none
    QTest::addColumn<QList<int>>("after"); // tabs followed by a line

    // A line is left out after a selected tab and after the tab in front of it. With tab 0
    // selected, tabs 1 and 2 keep theirs; the last tab has one too.
    QTest::newRow("first selected") << false << 0 << -1 << -1 << QList<int>{1, 2};
    QTest::newRow("middle selected") << false << 1 << -1 << -1 << QList<int>{2};
    QTest::newRow("last selected") << false << 2 << -1 << -1 << QList<int>{0};
    QTest::newRow("dark") << true << 0 << -1 << -1 << QList<int>{1, 2};
    // A hovered tab counts like a selected one: tab 0 is selected, tab 1 stands before the hovered
    // tab and tab 2 is hovered, so no line is left.
    QTest::newRow("hovering clears both sides") << false << 0 << 2 << -1 << QList<int>{};
    QTest::newRow("hovering the middle") << false << -1 << 1 << -1 << QList<int>{2};
    QTest::newRow("hidden tabs are skipped") << false << 0 << -1 << 1 << QList<int>{2};
}

void tst_TabBar::separators()
{
    QFETCH(bool, dark);
    QFETCH(int, selected);
    QFETCH(int, hovered);
    QFETCH(int, hidden);
    QFETCH(QList<int>, after);

    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    TabBar bar;
    showWithWidths(bar, {100, 100, 100});
    for (TabItem *tab : bar.items)
        tab->isHover = false;   // wherever the pointer was left
    if (selected >= 0)
        bar.setCurrentIndex(selected);
    else
        bar.currentTab()->setSelected(false);
    if (hovered >= 0)
        bar.items.at(hovered)->isHover = true;
    if (hidden >= 0)
        bar.setTabVisible(hidden, false);

    QList<int> expected;
    // A line is drawn on the last pixel column of its tab: three visible tabs of 100 px put tab 1
    // at 105 to 204, so its line is at x 204.
    for (int i : after)
        expected << bar.items.at(i)->geometry().right();
    const QColor colour = dark ? QColor(255, 255, 255, 21) : QColor(0, 0, 0, 15);
    QCOMPARE(separatorsOf(bar, colour), expected);
}

// Scrolled, the handlers and the separators work in view's coordinates.
void tst_TabBar::scrolledStrip()
{
    TabBar bar;
    bar.setScrollable(true);
    bar.setMovable(true);
    fill(bar, "ABCD");
    bar.resize(400, 46);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Four tabs of at least 240 px in a bar of 400 px leave well over 200 px to scroll once the
    // layout has run.
    QTRY_VERIFY(bar.horizontalScrollBar()->maximum() > 200);
    bar.horizontalScrollBar()->setValue(200);
    QCOMPARE(bar.view->x(), -200);

    bar.setCurrentIndex(1);
    const QList<int> xs = separatorsOf(bar, QColor(0, 0, 0, 15));
    // Tab 1 is selected, so the lines after tabs 2 and 3 remain. Tab geometry is in view's
    // coordinates and the recording is the viewport's, hence the 200 taken off.
    QCOMPARE(xs, (QList<int>{bar.items.at(2)->geometry().right() - 200, bar.items.at(3)->geometry().right() - 200}));

    QTest::mousePress(bar.viewport(), Qt::LeftButton, {}, QPoint(30, 20));
    // The press at x 30 in the viewport is stored as 230, the same point in view, so that it can
    // be compared with tab positions.
    QCOMPARE(bar.dragPos, QPoint(230, 20));
}

// ---------------------------------------------------------------- dragging

void tst_TabBar::dragSwapsAndSettles()
{
    TabBar bar;
    bar.setMovable(true);
    showWithWidths(bar, {100, 100, 100});
    TabItem *a = bar.items.at(0);
    TabItem *b = bar.items.at(1);
    QSignalSpy changed(&bar, &TabBar::currentChanged);

    // A's right edge (x + 99) passes B's centre (154) once A stands at 57.
    dragBy(bar, a, 52, 4);
    // A starts at 5 and moves in steps of 4. At 53 its right edge is 152, short of 154; the last
    // step takes it to 57 and the edge to 156, so the two swap.
    QCOMPARE(keysOf(bar), (QStringList{"B", "A", "C"}));
    QCOMPARE(bar.currentIndex(), 1);
    QCOMPARE(bar.currentTab(), a);
    // The index goes from 0 to 1, but A is still the current tab, so there is no signal.
    QCOMPARE(changed.count(), 0);
    QVERIFY(bar.isDraging);
    // Slide targets leave out the left margin, as tabRect() does, so B heads for 0. The layout
    // puts it at 5 once the drop has settled.
    QCOMPARE(b->slideAni->endValue().toPoint(), QPoint(0, 5));
    QCOMPARE(b->slideAni->duration(), 250);
    // The layout keeps the old order until the drop settles.
    QCOMPARE(bar.itemLayout->itemAt(0)->widget(), a);

    QCOMPARE(a->x(), 57);
    // B is still giving way when A drops and settles first.
    QCOMPARE(b->slideAni->state(), QAbstractAnimation::Running);
    release(a);
    QVERIFY(!bar.isDraging);
    QCOMPARE(a->slideAni->endValue().toPoint(), QPoint(100, 5));
    // The time shrinks with the distance left: 43 of 100 px at 250 ms per tab width gives 107 ms
    // in whole numbers.
    QCOMPARE(a->slideAni->duration(), (100 - 57) * 250 / 100);
    // The layout takes over the new order after A's slide has ended, so this has to be waited for.
    // The positions then come from the layout and include the margin.
    QTRY_COMPARE_WITH_TIMEOUT(bar.itemLayout->itemAt(0)->widget(), b, 5000);
    QTRY_COMPARE(b->pos(), QPoint(5, 5));
    QCOMPARE(a->pos(), QPoint(105, 5));
    QCOMPARE(bar.items.at(2)->pos(), QPoint(205, 5));
    QCOMPARE(changed.count(), 0);
}

void tst_TabBar::dropDuration_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("duration");
    // A goes from 5 to 100 and has 100 px to slide back to 0, half its width of 200, which takes
    // 125 ms. Its right edge at 299 stays short of B's centre at 304, so the order is kept.
    QTest::newRow("half a width off") << 95 << 125;
    // A ends at 0, exactly on the slide's target, so no distance and no time are left.
    QTest::newRow("in its slot") << -5 << 0;
}

void tst_TabBar::dropDuration()
{
    QFETCH(int, dx);
    QFETCH(int, duration);
    TabBar bar;
    bar.setTabMaximumWidth(200);
    bar.setMovable(true);
    showWithWidths(bar, {200, 200});
    TabItem *a = bar.items.at(0);

    dragBy(bar, a, dx, 5);
    QCOMPARE(keysOf(bar), (QStringList{"A", "B"}));
    release(a);
    QCOMPARE(a->slideAni->duration(), duration);
    QCOMPARE(a->slideAni->endValue().toPoint(), QPoint(0, 5));
    // Also a slide of 0 ms settles the layout.
    QTRY_COMPARE_WITH_TIMEOUT(a->pos(), QPoint(5, 5), 5000);
}

void tst_TabBar::dragBounds_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("x");   // where the tab stops
    // From 5 in steps of 3 the tab goes to 2 and then -1, where it stays although the pointer goes
    // on. A step may thus carry it just past the edge.
    QTest::newRow("first, to the left") << 0 << -30 << 3 << -1;
    // From 205 in steps of 4 the tab goes to 209 and 213 and then stays there.
    QTest::newRow("last, to the right") << 2 << 30 << 4 << 213;
}

void tst_TabBar::dragBounds()
{
    QFETCH(int, tab);
    QFETCH(int, dx);
    QFETCH(int, step);
    QFETCH(int, x);
    TabBar bar;
    bar.setMovable(true);
    showWithWidths(bar, {100, 100, 100});
    TabItem *item = bar.items.at(tab);
    dragBy(bar, item, dx, step);
    QCOMPARE(item->x(), x);
    QCOMPARE(bar.items.at(tab), item);
}

void tst_TabBar::dragIgnored_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("press and release") << "click";
    QTest::newRow("one tab") << "single";
    QTest::newRow("not movable") << "fixed";
    QTest::newRow("right button") << "right";
    QTest::newRow("press outside the tabs") << "outside";
    QTest::newRow("movable switched off mid-drag") << "switched";
}

void tst_TabBar::dragIgnored()
{
    QFETCH(QString, how);
    TabBar bar;
    bar.setMovable(how != "fixed");
    showWithWidths(bar, how == "single" ? QList<int>{100} : QList<int>{100, 100, 100});
    TabItem *a = bar.items.at(0);
    const QStringList order = keysOf(bar);

    if (how == "click") {
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(50, 18));
        // A click without movement must not start a slide.
        QCOMPARE(a->slideAni->state(), QAbstractAnimation::Stopped);
    } else if (how == "right") {
        const QPoint before = bar.dragPos;
        QTest::mousePress(a, Qt::RightButton, {}, QPoint(50, 18));
        QCOMPARE(bar.dragPos, before);
        QTest::mouseRelease(a, Qt::RightButton, {}, QPoint(50, 18));
    } else if (how == "outside") {
        // A marker value: had the press outside the tabs been taken as the start of a drag, it
        // would have been overwritten. The tabs end before x 310, so 600 lies in the empty part.
        bar.dragPos = QPoint(1, 1);
        QTest::mousePress(bar.viewport(), Qt::LeftButton, {}, QPoint(600, 20));
        QCOMPARE(bar.dragPos, QPoint(1, 1));
    } else if (how == "switched") {
        dragBy(bar, a, 20, 5);
        bar.setMovable(false);
        release(a);
        // With moving switched off the release is not handled as a drop. The drag flag stays set
        // and the tab stays at 5 + 20 = 25 without a slide, so this row returns before the common
        // checks below.
        QVERIFY(bar.isDraging);
        QCOMPARE(a->x(), 25);
        QCOMPARE(a->slideAni->state(), QAbstractAnimation::Stopped);
        return;
    } else {
        // In a movable bar of three tabs, 60 px would be enough to swap the first two, so an
        // unchanged order shows that the drag was ignored.
        dragBy(bar, a, 60, 5);
        release(a);
    }
    QCOMPARE(keysOf(bar), order);
    QVERIFY(!bar.isDraging);
    QCOMPARE(a->pos(), QPoint(5, 5));
}

// The only tab hidden and another added: no tab is current.
void tst_TabBar::dragWithoutCurrentTab()
{
    TabBar bar;
    bar.setMovable(true);
    showWithWidths(bar, {100});
    bar.setTabVisible(0, false);
    bar.addTab(QStringLiteral("B"), QStringLiteral("B"))->setFixedWidth(100);
    QCOMPARE(bar.currentIndex(), -1);
    // A hidden tab takes no room in the layout, so B moves up to the first position.
    QTRY_COMPARE(bar.items.at(1)->pos(), QPoint(5, 5));

    // Sent straight to the viewport, at a point over B, so B does not get the press and does not
    // become current. The drag then runs with index -1 and must move nothing.
    QTest::mousePress(bar.viewport(), Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mouseMove(bar.viewport(), QPoint(60, 20));
    QTest::mouseRelease(bar.viewport(), Qt::LeftButton, {}, QPoint(60, 20));
    QVERIFY(!bar.isDraging);
    QCOMPARE(bar.items.at(1)->pos(), QPoint(5, 5));
}

// Possible only with a minimum width of 0: the slide's length divides by it.
void tst_TabBar::dropOfZeroWidthTab()
{
    TabBar bar;
    bar.setMovable(true);
    // Set before the tabs are added, so that they take it over as their own minimum.
    bar.setTabMinimumWidth(0);
    showWithWidths(bar, {0, 100});
    QCOMPARE(bar.currentTab()->width(), 0);

    // A tab without width cannot be hit, so the events go to the viewport. The point lies over the
    // second tab, but what gets dragged is the current tab, the one of width 0.
    QTest::mousePress(bar.viewport(), Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mouseMove(bar.viewport(), QPoint(50, 20));
    QVERIFY(bar.isDraging);
    QTest::mouseRelease(bar.viewport(), Qt::LeftButton, {}, QPoint(50, 20));
    QVERIFY(!bar.isDraging);
    // The usual formula would divide by the width of 0; the slide gets 0 ms instead and still has
    // to settle the layout.
    QCOMPARE(bar.currentTab()->slideAni->duration(), 0);
    QTRY_COMPARE(bar.currentTab()->pos(), QPoint(5, 5));
}

// Creates a full QApplication, which the widgets here need.
QTEST_MAIN(tst_TabBar)
#include "tst_tab_bar.moc"
