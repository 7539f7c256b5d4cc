/*
 * Builds small trees of navigation nodes and checks how they lay out, expand, paint, take clicks
 * and Tab, and how they are cloned. Each node holds a row widget that paints and receives the
 * mouse, followed in the same layout by its child nodes. A release on the row is reported to the
 * node, which decides whether to toggle, to emit its own click, or both. Animated size changes
 * travel upwards, so a parent grows with its child. Most tests read state directly after a call;
 * those that depend on an animation's end let the event loop run.
 */
#include "button_probe.h"
#include "support/focus_probe.h"

#include "toolkit/components/navigation/navigation_widget.h"

#include <QSignalSpy>
#include <memory>

using lumetta::IconValue;
using lumetta::SorvelIcon;

namespace {

// The panel that holds root nodes: a widget with a layout.
struct Panel
{
    // Has to be declared before layout, whose initialiser takes its address. The widget owns the
    // layout and the nodes made by node(), so they are destroyed together with the panel.
    QWidget widget;
    QVBoxLayout *layout = new QVBoxLayout(&widget);

    NavigationTreeWidget *node(const QString &text, bool selectable = true)
    {
        auto *n = new NavigationTreeWidget(SorvelIcon::HOME, text, selectable, &widget);
        layout->addWidget(n);
        return n;
    }
};

// Both steps matter: the constructor argument makes parent the Qt parent, while addChild() enters
// the node in the tree, sets treeParent and nodeDepth, and hides it as long as the parent is
// collapsed.
NavigationTreeWidget *childOf(NavigationTreeWidget *parent, const QString &text, bool selectable = true)
{
    auto *n = new NavigationTreeWidget(SorvelIcon::FOLDER, text, selectable, parent);
    parent->addChild(n);
    return n;
}

// Sends a release with no press before it, which is enough for a row to report a click.
void releaseAt(QWidget *w, const QPoint &pos)
{
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

} // namespace

class tst_NavigationTree : public QObject
{
    Q_OBJECT

private slots:
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void arrowTurns();
    void arrowTurnsBackFromWhereItIs();
    void margins_data();
    void margins();
    void arrowHit_data();
    void arrowHit();
    void indicator_data();
    void indicator();
    void arrowPainting_data();
    void arrowPainting();

    void newNode();
    void insertion();
    void tabFollowsInsertion_data();
    void tabFollowsInsertion();
    void expandWithoutAnimation();
    void expandAnimated();
    void clicks_data();
    void clicks();
    void cloneCopiesTheSubtree();
    void cloneKeepsConstructionIcon();
    void suitableWidth_data();
    void suitableWidth();
    void removeChild();
    void notSelectable();
    void releaseOutsideRow();
};

// Calls setExpanded() on the row and not on the node, so only the arrow is involved. The angle
// starts at 0 and reaches 180 after 150 ms, hence the waiting comparison at the end.
void tst_NavigationTree::arrowTurns()
{
    Panel panel;
    NavigationTreeWidget *node = panel.node("root");
    NavigationTreeItem *row = node->itemWidget;
    QCOMPARE(row->getArrowAngle(), 0.0);
    QCOMPARE(row->rotateAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(row->property("arrowAngle").toReal(), 0.0);
    row->setExpanded(true);
    QCOMPARE(row->rotateAni->duration(), 150);
    QCOMPARE(row->rotateAni->easingCurve().type(), QEasingCurve::Linear);
    QTRY_COMPARE(row->getArrowAngle(), 180.0);
}

void tst_NavigationTree::arrowTurnsBackFromWhereItIs()
{
    Panel panel;
    NavigationTreeItem *row = panel.node("root")->itemWidget;
    row->setExpanded(true);
    // Half of the 150 ms on a linear curve puts the arrow at 90 degrees. Reversing now must start
    // from there: a start value of 180 would make the arrow jump before it turns back.
    row->rotateAni->setCurrentTime(75);
    QVERIFY(qAbs(row->getArrowAngle() - 90) < 1);
    row->setExpanded(false);
    QVERIFY2(qAbs(row->getArrowAngle() - 90) < 1, qPrintable(QString::number(row->getArrowAngle())));
    QCOMPARE(row->rotateAni->endValue().toReal(), 0.0);
    QTRY_COMPARE(row->getArrowAngle(), 0.0);
}

void tst_NavigationTree::margins_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("children");
    QTest::addColumn<QMargins>("expected");
    // The left margin is 28 per level and the right one is 20 only when there are children, where
    // the arrow needs room. Depth 2 with children gives 2 * 28 = 56 on the left and 20 on the
    // right.
    QTest::newRow("root leaf") << 0 << false << QMargins(0, 0, 0, 0);
    QTest::newRow("depth 2 with children") << 2 << true << QMargins(56, 0, 20, 0);
    QTest::newRow("depth 1 leaf") << 1 << false << QMargins(28, 0, 0, 0);
}

void tst_NavigationTree::margins()
{
    QFETCH(int, depth);
    QFETCH(bool, children);
    QFETCH(QMargins, expected);
    Panel panel;
    NavigationTreeWidget *node = panel.node("n");
    // Depth is written directly, which spares the test from building ancestors. It comes before
    // the child is added.
    node->nodeDepth = depth;
    if (children)
        childOf(node, "c");
    QCOMPARE(node->itemWidget->_margins(), expected);
}

void tst_NavigationTree::arrowHit_data()
{
    QTest::addColumn<bool>("children");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("hit");
    for (bool children : {true, false}) {
        const QByteArray t = children ? " with children" : " leaf";
        // The arrow box is tested on its borders: x 282 and the corner (302, 28) still hit, while
        // x 281 and y 29 miss. On a leaf the same points never count as an arrow hit.
        QTest::newRow("centre" + t) << children << QPoint(292, 18) << children;
        QTest::newRow("left border" + t) << children << QPoint(282, 18) << children;
        QTest::newRow("bottom-right corner" + t) << children << QPoint(302, 28) << children;
        QTest::newRow("left of the box" + t) << children << QPoint(281, 18) << false;
        QTest::newRow("below the box" + t) << children << QPoint(292, 29) << false;
    }
}

void tst_NavigationTree::arrowHit()
{
    QFETCH(bool, children);
    QFETCH(QPoint, pos);
    QFETCH(bool, hit);
    Panel panel;
    NavigationTreeWidget *node = panel.node("n", false);
    if (children)
        childOf(node, "c");
    // The positions in the data are meant for a 312 px row; a new node is compacted and only 40 px
    // wide.
    node->setCompacted(false);
    NavigationTreeItem *row = node->itemWidget;
    QCOMPARE(row->width(), 312);
    // Both signals append to one list, so their order is checked as well as their arguments:
    // clicked comes first, then itemClicked. A hit on the arrow yields "clicked 1", "item 1 1".
    QStringList order;
    connect(row, &NavigationWidget::clicked, this, [&](bool user) { order << QStringLiteral("clicked %1").arg(user); });
    connect(row, &NavigationTreeItem::itemClicked, this,
            [&](bool user, bool arrow) { order << QStringLiteral("item %1 %2").arg(user).arg(arrow); });
    releaseAt(row, pos);
    QCOMPARE(order, QStringList({"clicked 1", QStringLiteral("item 1 %1").arg(hit)}));
}

// Nodes: r (root) with children a (with child a1) and b. "sel" names the
// selected node, "open" the expanded ones; the rows that draw the bar.
void tst_NavigationTree::indicator_data()
{
    QTest::addColumn<QString>("sel");
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QStringList>("drawing");
    // The bar belongs to the selected node if its row can be seen, otherwise to the closest
    // ancestor that can. With a1 selected and only r open, a1 is hidden, so a draws the bar and r
    // does not.
    QTest::newRow("selected leaf, all open") << "b" << QStringList{"r", "a"} << QStringList{"b"};
    QTest::newRow("hidden leaf marks its collapsed root") << "b" << QStringList{} << QStringList{"r"};
    QTest::newRow("deep leaf under collapsed a") << "a1" << QStringList{"r"} << QStringList{"a"};
    QTest::newRow("deep leaf, all collapsed") << "a1" << QStringList{} << QStringList{"r"};
    QTest::newRow("selected node with children") << "a" << QStringList{"r", "a"} << QStringList{"a"};
    QTest::newRow("nothing selected") << "" << QStringList{} << QStringList{};
}

void tst_NavigationTree::indicator()
{
    QFETCH(QString, sel);
    QFETCH(QStringList, open);
    QFETCH(QStringList, drawing);
    Panel panel;
    QMap<QString, NavigationTreeWidget *> nodes;
    nodes["r"] = panel.node("r");
    nodes["a"] = childOf(nodes["r"], "a");
    nodes["b"] = childOf(nodes["r"], "b");
    nodes["a1"] = childOf(nodes["a"], "a1");
    // The window has to be on screen first, because isVisible() is false for any widget inside a
    // window that is not shown.
    panel.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.widget));
    for (const QString &name : open)
        nodes[name]->setExpanded(true);
    if (!sel.isEmpty())
        nodes[sel]->setSelected(true);
    // Rows of hidden nodes are not painted.
    QStringList drawn;
    // Visibility is checked before the row is asked, since a hidden selected node is not expected
    // in the list even though its row could claim the bar.
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
        if (it.value()->isVisible() && it.value()->itemWidget->_canDrawIndicator())
            drawn << it.key();
    drawn.sort();
    drawing.sort();
    QCOMPARE(drawn, drawing);
}

void tst_NavigationTree::arrowPainting_data()
{
    QTest::addColumn<bool>("children");
    QTest::addColumn<bool>("compacted");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    // Both limits are red values, so lower means darker. With the glyph about 160 below white,
    // full opacity gives 95, 0.7 gives 255 - 112 = 143 and 0.4 gives 255 - 64 = 191, each inside
    // its row's range. A range of 255 to 255 demands that nothing is drawn.
    QTest::addColumn<int>("minInk");
    QTest::addColumn<int>("maxInk");
    // The thin glyph's darkest pixel is about 160 below white at full opacity.
    QTest::newRow("arrow") << true << false << false << true << 70 << 115;
    QTest::newRow("pressed") << true << false << true << true << 125 << 160;
    QTest::newRow("disabled") << true << false << false << false << 175 << 205;
    QTest::newRow("disabled and pressed") << true << false << true << false << 175 << 205;
    QTest::newRow("leaf") << false << false << false << true << 255 << 255;
    QTest::newRow("compacted") << true << true << false << true << 255 << 255;
}

void tst_NavigationTree::arrowPainting()
{
    QFETCH(bool, children);
    QFETCH(bool, compacted);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(int, minInk);
    QFETCH(int, maxInk);
    Panel panel;
    // No icon: nothing else is drawn near the arrow.
    auto *node = new NavigationTreeWidget(IconValue(), QString(), true, &panel.widget);
    if (children)
        childOf(node, "c");
    node->setCompacted(compacted);
    NavigationTreeItem *row = node->itemWidget;
    row->isPressed = pressed;
    row->setEnabled(enabled);
    // The row asks its node, so it is painted inside it.
    probe::Host host(Qt::white);
    // Reparenting also hands ownership to the host. The host is declared after the panel and so is
    // destroyed first, taking the node with it.
    node->setParent(&host);
    host.resize(node->size());
    const QImage image = host.grab().toImage();
    // Looks for the darkest pixel in the strip where the arrow belongs: x 284 to 299 in a 312 px
    // row, y 10 to 26. In a compacted row the strip becomes x 12 to 27, where an icon would
    // disturb the result.
    int darkest = 255;
    for (int y = 10; y < 27; ++y)
        for (int x = row->width() - 28; x < row->width() - 12; ++x)
            darkest = std::min(darkest, image.pixelColor(x, y).red());
    QVERIFY2(darkest >= minInk && darkest <= maxInk, qPrintable(QString::number(darkest)));
}

void tst_NavigationTree::newNode()
{
    Panel panel;
    NavigationTreeWidget *node = panel.node("root");
    QVERIFY(node->isRoot());
    QVERIFY(node->isLeaf());
    QVERIFY(!node->isExpanded);
    QCOMPARE(node->nodeDepth, 0);
    QVERIFY(node->isCompacted);
    QCOMPARE(node->size(), QSize(40, 36));
    // The layout of a new node holds just its own row, at index 0; children follow from index 1.
    QCOMPARE(node->vBoxLayout->count(), 1);
    QCOMPARE(node->vBoxLayout->itemAt(0)->widget(), node->itemWidget);
    QCOMPARE(node->vBoxLayout->spacing(), 4);
    QVERIFY(node->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(node->text(), QStringLiteral("root"));
    QVERIFY(!node->icon().isNull());
}

void tst_NavigationTree::insertion()
{
    Panel panel;
    NavigationTreeWidget *root = panel.node("root");
    NavigationTreeWidget *node = childOf(root, "node");
    auto *a = new NavigationTreeWidget(IconValue(), "a", true, node);
    auto *b = new NavigationTreeWidget(IconValue(), "b", true, node);
    auto *c = new NavigationTreeWidget(IconValue(), "c", true, node);
    auto *d = new NavigationTreeWidget(IconValue(), "d", true, node);
    auto *e = new NavigationTreeWidget(IconValue(), "e", true, node);
    // Adding a a second time must change nothing. The list then grows as a, b; index 0 gives c, a,
    // b; -1 appends d; and 9, beyond the end, appends e.
    node->addChild(a);
    QCOMPARE(a->treeParent, node);
    QCOMPARE(a->nodeDepth, 2);
    QVERIFY(a->isHidden());
    node->addChild(a);
    node->addChild(b);
    node->insertChild(0, c);
    node->insertChild(-1, d);
    node->insertChild(9, e);
    QCOMPARE(node->treeChildren, QList<NavigationTreeWidget *>({c, a, b, d, e}));
    // The row occupies layout slot 0, so child i sits in slot i + 1. List and layout have to stay
    // in step, as the list gives the order and the layout the positions.
    for (int i = 0; i < node->treeChildren.size(); ++i)
        QCOMPARE(node->vBoxLayout->itemAt(i + 1)->widget(), node->treeChildren.at(i));
    QCOMPARE(node->childItems().size(), 5);
    QVERIFY(!node->isLeaf());
    QVERIFY(!node->isRoot());
}

void tst_NavigationTree::tabFollowsInsertion_data()
{
    // Where each of the children a, b, c, d is inserted in turn, into the
    // node "node" under "root"; "d" goes under "a" when aHolds.
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<bool>("aHolds");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("appended") << QList<int>{-1, -1, -1, -1} << false << QStringList{"root", "node", "a", "b", "c", "d"};
    QTest::newRow("inserted first") << QList<int>{-1, 0, 0, 0} << false << QStringList{"root", "node", "d", "c", "b", "a"};
    // Traced: a, then a b, then c at index 1 gives a c b, then d at index 1 gives a d c b.
    QTest::newRow("inserted between") << QList<int>{-1, -1, 1, 1} << false << QStringList{"root", "node", "a", "d", "c", "b"};
    QTest::newRow("grandchild before the later children") << QList<int>{-1, -1, -1, 0} << true
                                                         << QStringList{"root", "node", "a", "d", "b", "c"};
}

// Tab goes down the tree's rows as they stand, whatever order the children
// were inserted in.
void tst_NavigationTree::tabFollowsInsertion()
{
    QFETCH(QList<int>, indices);
    QFETCH(bool, aHolds);
    QFETCH(QStringList, order);

    Panel panel;
    NavigationTreeWidget *root = panel.node("root");
    NavigationTreeWidget *node = childOf(root, "node");
    QList<NavigationTreeWidget *> children;
    for (const char *text : {"a", "b", "c", "d"}) {
        // Only the fourth child can go under a: by then three have been made and the first of them
        // is a.
        NavigationTreeWidget *into = aHolds && children.size() == 3 ? children.first() : node;
        auto *child = new NavigationTreeWidget(SorvelIcon::FOLDER, QString::fromLatin1(text), true, into);
        // The size of children is read before the new child is appended, so it is also the index
        // of the child being inserted.
        into->insertChild(indices.at(children.size()), child);
        children << child;
    }
    // Children of a collapsed node are hidden and Tab passes over them, so each node that may hold
    // children is opened. In the rows where a holds nothing, opening it adds no stops.
    for (NavigationTreeWidget *n : {root, node, children.first()})
        n->setExpanded(true);
    QVERIFY(focusprobe::showUp(&panel.widget));
    root->itemWidget->setFocus(Qt::TabFocusReason);

    QStringList walked{root->text()};
    for (const focusprobe::Stop &stop : focusprobe::walk(&panel.widget, Qt::Key_Tab, 10, {})) {
        // Focus lands on the row, whose parent is the node carrying the text. For a stop that is
        // something else its object name is recorded, so it shows up in the comparison.
        auto *row = qobject_cast<NavigationTreeWidget *>(stop.widget->parentWidget());
        walked << (row ? row->text() : stop.widget->objectName());
    }
    // Round to the start again.
    QCOMPARE(walked.takeLast(), root->text());
    QCOMPARE(walked, order);
}

void tst_NavigationTree::expandWithoutAnimation()
{
    Panel panel;
    NavigationTreeWidget *node = panel.node("root");
    NavigationTreeWidget *a = childOf(node, "a");
    NavigationTreeWidget *b = childOf(node, "b");
    QSignalSpy expanded(node, &NavigationTreeWidget::expanded);
    node->setExpanded(true);
    QVERIFY(node->isExpanded);
    QVERIFY(!a->isHidden() && !b->isHidden());
    // Three rows of 36 with two gaps of 4 make 116. Minimum and maximum size are equal afterwards,
    // so the surrounding layout can neither stretch nor squeeze the node.
    QCOMPARE(node->height(), 36 + 4 + 36 + 4 + 36);
    QCOMPARE(node->minimumSize(), node->maximumSize());
    // The expanded signal belongs to the steps of the animation; a direct change of state emits
    // none.
    QCOMPARE(expanded.count(), 0);
    QCOMPARE(node->itemWidget->rotateAni->endValue().toReal(), 180.0);
    QTRY_COMPARE(node->itemWidget->getArrowAngle(), 180.0);

    // The same state again: nothing.
    node->itemWidget->rotateAni->setEndValue(qreal(33));
    node->setExpanded(true);
    QCOMPARE(node->itemWidget->rotateAni->endValue().toReal(), 33.0);
    node->setExpanded(false);
    QVERIFY(a->isHidden());
    QCOMPARE(node->height(), 36);
}

void tst_NavigationTree::expandAnimated()
{
    Panel panel;
    NavigationTreeWidget *root = panel.node("root");
    NavigationTreeWidget *node = childOf(root, "node");
    childOf(node, "a");
    childOf(node, "b");
    root->setExpanded(true);
    QCOMPARE(root->height(), 76);
    QSignalSpy nodeExpanded(node, &NavigationTreeWidget::expanded);
    QSignalSpy rootExpanded(root, &NavigationTreeWidget::expanded);
    // The second argument asks for animation. The node then grows from one row to 36 + 4 + 36 + 4
    // + 36 = 116 at an unchanged position and width, as the end rectangle shows.
    node->setExpanded(true, true);
    QCOMPARE(node->expandAni->duration(), 120);
    QCOMPARE(node->expandAni->easingCurve().type(), QEasingCurve::OutQuad);
    QCOMPARE(node->expandAni->endValue().toRect(), QRect(node->pos(), QSize(40, 116)));
    QTRY_COMPARE(node->expandAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(node->height(), 116);
    // More than one signal means that expanded is emitted along the way and not just at the end.
    // The parent resizes and emits once for each of these steps, otherwise the growing child would
    // be cut off or overlap what follows.
    QVERIFY(nodeExpanded.count() > 1);
    // The parent follows its child's steps.
    QCOMPARE(rootExpanded.count(), nodeExpanded.count());
    QCOMPARE(root->height(), 36 + 4 + 116);
}

// The row's release reaches the node; "text" lands left of the arrow.
void tst_NavigationTree::clicks_data()
{
    QTest::addColumn<bool>("compacted");
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("startExpanded");
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<bool>("endExpanded");
    QTest::addColumn<int>("clicks");
    // In a wide row the arrow toggles and emits no click. The text always emits one, and toggles
    // too if the node is selected or not selectable; an unselected selectable node is only ever
    // opened by it, never closed. A compacted node just clicks, wherever it is hit.
    QTest::newRow("text, unselected, collapsed: expands") << false << true << false << false << false << true << 1;
    QTest::newRow("text, unselected, expanded: stays") << false << true << false << true << false << true << 1;
    QTest::newRow("arrow, unselected: toggles silently") << false << true << false << false << true << true << 0;
    QTest::newRow("text, selected: toggles") << false << true << true << true << false << false << 1;
    QTest::newRow("arrow, selected: toggles silently") << false << true << true << true << true << false << 0;
    QTest::newRow("text, not selectable: toggles") << false << false << false << true << false << false << 1;
    QTest::newRow("arrow, not selectable") << false << false << false << false << true << true << 0;
    QTest::newRow("compacted: only clicks") << true << true << false << false << false << false << 1;
    QTest::newRow("compacted arrow: clicks") << true << true << false << false << true << false << 1;
}

void tst_NavigationTree::clicks()
{
    QFETCH(bool, compacted);
    QFETCH(bool, selectable);
    QFETCH(bool, selected);
    QFETCH(bool, startExpanded);
    QFETCH(bool, arrow);
    QFETCH(bool, endExpanded);
    QFETCH(int, clicks);
    Panel panel;
    NavigationTreeWidget *node = panel.node("node", selectable);
    childOf(node, "child");
    node->setSelected(selected);
    // Set without animation, so that an animation found running after the click must have been
    // started by the click.
    node->setExpanded(startExpanded);
    node->setCompacted(false);
    QSignalSpy spy(node, &NavigationWidget::clicked);
    // A compacted row is 40 wide: its arrow box is taken from the expanded one.
    const QPoint at = arrow ? QPoint(292, 18) : QPoint(60, 18);
    if (compacted) {
        node->setCompacted(true);
        // The signal is emitted by hand because a release at x 292 would fall outside a 40 px row.
        // This tests the node's reaction alone, without the row's hit test.
        emit node->itemWidget->itemClicked(true, arrow);
    } else {
        releaseAt(node->itemWidget, at);
    }
    QCOMPARE(node->isExpanded, endExpanded);
    QCOMPARE(spy.count(), clicks);
    if (clicks)
        QCOMPARE(spy.at(0).at(0).toBool(), true);
    // No events are processed between the click and this check, so the animation cannot have
    // finished yet.
    if (!compacted && endExpanded != startExpanded)
        QCOMPARE(node->expandAni->state(), QAbstractAnimation::Running);
}

void tst_NavigationTree::cloneCopiesTheSubtree()
{
    Panel panel;
    NavigationTreeWidget *root = panel.node("root");
    NavigationTreeWidget *a = childOf(root, "a");
    NavigationTreeWidget *b = childOf(root, "b");
    NavigationTreeWidget *a1 = childOf(a, "a1");
    root->setSelected(true);
    root->setCompacted(false);
    root->setExpanded(true);
    const QSize size = root->size();

    // The test owns the copy. Being declared after the panel, it is deleted while the source nodes
    // still exist.
    std::unique_ptr<NavigationTreeWidget> copy(root->clone());
    QCOMPARE(copy->text(), QStringLiteral("root"));
    QVERIFY(copy->isSelected);
    // Selection and size are carried over from the source, but the expanded and compacted states
    // are not: the copy has the size of the open source while it reports itself collapsed and
    // compacted, with its children hidden.
    QCOMPARE(copy->size(), size);
    QCOMPARE(copy->nodeDepth, 0);
    QVERIFY(!copy->isExpanded);
    QVERIFY(copy->isCompacted);
    QCOMPARE(copy->itemWidget->getArrowAngle(), 0.0);
    QCOMPARE(copy->treeChildren.size(), 2);
    NavigationTreeWidget *ca = copy->treeChildren.at(0);
    NavigationTreeWidget *cb = copy->treeChildren.at(1);
    QCOMPARE(ca->text(), QStringLiteral("a"));
    QCOMPARE(cb->text(), QStringLiteral("b"));
    QCOMPARE(ca->nodeDepth, 1);
    QCOMPARE(ca->treeChildren.size(), 1);
    QCOMPARE(ca->treeChildren.at(0)->nodeDepth, 2);
    QCOMPARE(ca->treeChildren.at(0)->text(), QStringLiteral("a1"));
    QVERIFY(ca->isHidden() && cb->isHidden());
    QCOMPARE(ca->treeParent, copy.get());

    // A click on a copied leaf is the source leaf's click.
    QSignalSpy sourceClicks(b, &NavigationWidget::clicked);
    QSignalSpy a1Clicks(a1, &NavigationWidget::clicked);
    // Needed before the release, because x 60 lies outside a compacted row of 40 px.
    cb->setCompacted(false);
    releaseAt(cb->itemWidget, QPoint(60, 18));
    QCOMPARE(sourceClicks.count(), 1);
    QCOMPARE(sourceClicks.at(0).at(0).toBool(), true);
    // The click goes to the copied node's own counterpart only; a leaf elsewhere in the source
    // tree hears nothing.
    QCOMPARE(a1Clicks.count(), 0);

    // The link persists after cloning: deselecting the source also deselects the copy, down to its
    // row.
    root->setSelected(false);
    QVERIFY(!copy->isSelected);
    QVERIFY(!copy->itemWidget->isSelected);
}

void tst_NavigationTree::cloneKeepsConstructionIcon()
{
    Panel panel;
    NavigationTreeWidget *node = panel.node("n");
    // setIcon() changes what the row shows, but clone() builds from the icon given to the
    // constructor, kept in _icon. The copy therefore has HOME although the source shows MUSIC.
    // Addresses are compared, so it must be the very same icon object.
    node->setIcon(SorvelIcon::MUSIC);
    QCOMPARE(node->itemWidget->storedIcon().sorvelIcon(), &SorvelIcon::MUSIC);
    std::unique_ptr<NavigationTreeWidget> copy(node->clone());
    QCOMPARE(copy->itemWidget->storedIcon().sorvelIcon(), &SorvelIcon::HOME);
    QCOMPARE(copy->_icon.sorvelIcon(), &SorvelIcon::HOME);
}

void tst_NavigationTree::suitableWidth_data()
{
    QTest::addColumn<bool>("icon");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("children");
    QTest::addColumn<int>("besideText");
    // Space needed beside the text: 57 with an icon and 29 without. Each level adds 28 and
    // children add 20 for the arrow, so the last row is 57 + 28 + 20 = 105.
    QTest::newRow("root with icon") << true << 0 << false << 57;
    QTest::newRow("root without icon") << false << 0 << false << 29;
    QTest::newRow("depth 1 with children and icon") << true << 1 << true << 57 + 28 + 20;
}

void tst_NavigationTree::suitableWidth()
{
    QFETCH(bool, icon);
    QFETCH(int, depth);
    QFETCH(bool, children);
    QFETCH(int, besideText);
    Panel panel;
    auto *node = new NavigationTreeWidget(icon ? IconValue(SorvelIcon::HOME) : IconValue(QString()),
                                          QStringLiteral("Library of music"), true, &panel.widget);
    node->nodeDepth = depth;
    if (children)
        childOf(node, "c");
    // The font is set on the node and must reach its row. The text is measured with that same
    // font, so the expected width holds whatever fonts are installed.
    QFont font = node->font();
    font.setPixelSize(20);
    node->setFont(font);
    QCOMPARE(node->itemWidget->font().pixelSize(), 20);
    const int textWidth = QFontMetrics(font).boundingRect(node->text()).width();
    QCOMPARE(node->suitableWidth(), besideText + textWidth);
}

void tst_NavigationTree::removeChild()
{
    Panel panel;
    NavigationTreeWidget *node = panel.node("n");
    NavigationTreeWidget *c = childOf(node, "c");
    node->setExpanded(true);
    const QSize size = node->size();
    // Removal takes the child out of the list and the layout and touches nothing else: its
    // treeParent, depth and visibility stay, and the node keeps its size. A caller wanting the
    // child hidden or the space reclaimed has to do that itself.
    QVERIFY(node->removeChild(c));
    QVERIFY(node->treeChildren.isEmpty());
    QCOMPARE(node->vBoxLayout->indexOf(c), -1);
    QCOMPARE(c->treeParent, node);
    QCOMPARE(c->nodeDepth, 1);
    QVERIFY(!c->isHidden());
    QCOMPARE(node->size(), size);

    // Must be announced before the call that logs it. It also acts as a check, since Qt Test fails
    // the test if the expected warning never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a child"));
    QVERIFY(!node->removeChild(c));
}

// The refusal has to hold in both places that store the flag, the node and its row, and no
// selectedChanged may be emitted.
void tst_NavigationTree::notSelectable()
{
    Panel panel;
    NavigationTreeWidget *node = panel.node("n", false);
    QSignalSpy spy(node, &NavigationWidget::selectedChanged);
    node->setSelected(true);
    QVERIFY(!node->isSelected);
    QVERIFY(!node->itemWidget->isSelected);
    QCOMPARE(spy.count(), 0);
}

// The row covers y 0 to 35 and the first child starts at 40, so y 38 belongs to the node itself. A
// release there must not count as a click: only the row's report does.
void tst_NavigationTree::releaseOutsideRow()
{
    Panel panel;
    NavigationTreeWidget *node = panel.node("n");
    childOf(node, "a");
    childOf(node, "b");
    node->setExpanded(true);
    QSignalSpy spy(node, &NavigationWidget::clicked);
    // The 4 px gap between the row and the first child.
    releaseAt(node, QPoint(20, 38));
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(tst_NavigationTree)
#include "tst_navigation_tree.moc"
