/*
 * Checks the tree widgets partly through their properties and partly through the pixels they draw.
 * Most pixel checks build a Tree, paint one cell through its item delegate onto a transparent
 * image and probe single points, so alpha 0 there means that nothing was drawn. QtTest runs a slot
 * once per row that its _data partner adds, and the columns fetched must match those added by name
 * and type. The theme is shared by the whole process, so it is put back to light before the next
 * row starts.
 */
#include "item_view_probe.h"

#include "toolkit/common/font.h"
#include "toolkit/components/widgets/tree_view.h"

#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

using namespace lumetta;

namespace {

// Makes the protected initStyleOption() callable, so that textStyle() can read the finished style
// option without painting anything.
class ProbeTreeDelegate : public TreeItemDelegate
{
public:
    using TreeItemDelegate::TreeItemDelegate;
    using TreeItemDelegate::initStyleOption;
};

// A shown tree 300 pixels wide with one parent, a child and a grandchild.
struct Tree
{
    Tree()
    {
        tree.setColumnCount(1);
        tree.setHeaderHidden(true);
        // Passing the tree or an item as parent inserts the new item there and hands over its
        // ownership, so the raw pointers live as long as the tree. The parent starts collapsed,
        // which branchesStandAt15() relies on.
        parent = new QTreeWidgetItem(&tree);
        child = new QTreeWidgetItem(parent);
        new QTreeWidgetItem(child);
        tree.resize(300, 300);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
    }

    // One cell painted alone, as Qt would with the given state.
    QImage paintCell(const QRect &rect, QStyle::State state, QTreeWidgetItem *item = nullptr)
    {
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        // Starts from alpha 0, so any pixel that is not transparent afterwards came from the
        // delegate.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        // initFrom() also fills rect and state from the viewport, so both must be set after it.
        // State is assigned, not added to, which drops a hover that the real mouse pointer may
        // have caused.
        option.initFrom(tree.viewport());
        option.widget = &tree;
        option.rect = rect;
        option.state = state | QStyle::State_Enabled;
        // Without an item the parent's index is used, which has neither text nor a check state.
        tree.itemDelegate()->paint(&painter, option, tree.indexFromItem(item ? item : parent));
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    TreeWidget tree;
    QTreeWidgetItem *parent;
    QTreeWidgetItem *child;
};

} // namespace

class tst_TreeView : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before each data row as well, so a theme left dark, as
    // borderRadiusSurvivesTheme() does, cannot reach the next row.
    void init() { setTheme(Theme::LIGHT); }
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void defaults_data();
    void defaults();
    void overlayAndBar_data();
    void overlayAndBar();
    void checkBox_data();
    void checkBox();
    void textStyle_data();
    void textStyle();
    void branchesStandAt15();
    void border_data();
    void border();
    void borderRadiusSurvivesTheme();
    void reparentedDelegateDrawsNoOverlay();
};

void tst_TreeView::defaults_data()
{
    QTest::addColumn<bool>("model");
    QTest::newRow("TreeWidget") << false;
    QTest::newRow("TreeView") << true;
}

void tst_TreeView::defaults()
{
    QFETCH(bool, model);
    // Held by the common Qt base, so the checks below are the same for both classes. The scroll
    // delegate is no member of that base and has to be checked before the pointer is handed over.
    std::unique_ptr<QTreeView> tree;
    if (model) {
        auto *view = new TreeView;
        QVERIFY(view->scrollDelagate);
        tree.reset(view);
    } else {
        auto *widget = new TreeWidget;
        QVERIFY(widget->scrollDelagate);
        tree.reset(widget);
    }
    // className() includes a namespace if there is one, so this also pins both classes to the
    // global namespace.
    QCOMPARE(QString::fromLatin1(tree->metaObject()->className()), model ? QStringLiteral("TreeView") : QStringLiteral("TreeWidget"));
    QVERIFY(tree->isWindow());
    QVERIFY(qobject_cast<TreeItemDelegate *>(tree->itemDelegate()));
    // The delegate's parent link matters for drawing: reparentedDelegateDrawsNoOverlay() shows
    // that without it the overlay is gone.
    QCOMPARE(tree->itemDelegate()->parent(), tree.get());
    QVERIFY(!tree->header()->highlightSections());
    QCOMPARE(tree->header()->defaultAlignment(), Qt::AlignCenter);
    QCOMPARE(tree->iconSize(), QSize(16, 16));
    QCOMPARE(tree->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    // Qt's own defaults stay.
    QCOMPARE(tree->indentation(), QTreeView().indentation());
    QCOMPARE(tree->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(tree->styleSheet().contains(QStringLiteral("QTreeView")));
    // The property does not exist until the border is first switched; border() reads it after
    // doing so.
    QVERIFY(!tree->property("isBorderVisible").isValid());
}

void tst_TreeView::overlayAndBar_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("rectX");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<bool>("bar");
    // Kept as plain int because the state column is one; the test turns it back into
    // QStyle::State.
    const int sel = QStyle::State_Selected, over = QStyle::State_MouseOver;
    QTest::newRow("selected light") << false << sel << 0 << false << true << true;
    QTest::newRow("selected dark") << true << sel << 0 << false << true << true;
    QTest::newRow("hovered only") << false << over << 0 << false << true << false;
    QTest::newRow("neither") << false << 0 << 0 << false << false << false;
    // A cell that starts at x 60 must get the same overlay and bar as one at 0, since both are
    // placed by the view and not by the cell.
    QTest::newRow("deep child") << false << sel << 60 << false << true << true;
    // A selected row loses its bar once the view is scrolled sideways, but keeps the overlay.
    QTest::newRow("scrolled sideways") << true << (sel | over) << 0 << true << true << false;
}

void tst_TreeView::overlayAndBar()
{
    QFETCH(bool, dark);
    QFETCH(int, state);
    QFETCH(int, rectX);
    QFETCH(bool, scrolled);
    QFETCH(bool, overlay);
    QFETCH(bool, bar);
    viewprobe::ThemeScope theme(dark);
    Tree t;
    if (scrolled) {
        // A stretched last section would fill just the viewport and leave nothing to scroll, so
        // stretching goes off before the column is widened to 1000.
        t.tree.header()->setStretchLastSection(false);
        t.tree.setColumnWidth(0, 1000);
        // The scroll bar gets its new range from the pending layout. Without this step
        // setValue(30) could be clamped to the old maximum.
        QApplication::processEvents();
        t.tree.horizontalScrollBar()->setValue(30);
    }
    // A row 34 high at y 100 in a view 300 wide: overlay (4, 102) to (296, 132), bar (4, 109) to (7, 126).
    const QImage image = t.paintCell(QRect(rectX, 100, 200, 34), QStyle::State(state));
    const QColor shade = viewprobe::rowFill(9);
    auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    if (overlay) {
        // Points just inside the edges. The left one is taken at y 128, below the end of the bar,
        // so that it meets the overlay's shade and not the accent colour.
        for (QPoint p : {QPoint(150, 102), QPoint(150, 131), QPoint(5, 128), QPoint(295, 117)})
            QVERIFY2(viewprobe::sameFill(at(p.x(), p.y()), shade), qPrintable(viewprobe::describe(at(p.x(), p.y()))));
        // The neighbours just outside: the far edges 296 and 132 are exclusive, so x 295 and y 131
        // are still filled and x 296 and y 132 are clear.
        for (QPoint p : {QPoint(150, 101), QPoint(150, 132), QPoint(3, 128), QPoint(296, 117)})
            QCOMPARE(at(p.x(), p.y()).alpha(), 0);
    } else {
        QCOMPARE(at(150, 117).alpha(), 0);
    }
    const auto run = viewprobe::accentRun(image, 5, 100, 134);
    if (bar) {
        // The bar is 17 high: 109 + 17 = 126 is exclusive, so 125 is its last row. Across, it
        // covers x 4 to 6, which is why x 7 must not be accent.
        QCOMPARE(run.first, 109);
        QCOMPARE(run.second, 125);
        QVERIFY(viewprobe::isAccent(at(4, 117)));
        QVERIFY(!viewprobe::isAccent(at(7, 117)));
    } else {
        QCOMPARE(run.first, -1);
    }
}

void tst_TreeView::checkBox_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("unchecked light") << false << int(Qt::Unchecked) << QColor(0, 0, 0, 6);
    QTest::newRow("unchecked dark") << true << int(Qt::Unchecked) << QColor(0, 0, 0, 26);
    // An invalid colour stands for a box filled with the accent colour instead of a fixed shade.
    QTest::newRow("checked") << false << int(Qt::Checked) << QColor();
    // 5 is no Qt::CheckState value; it must be drawn like a checked box.
    QTest::newRow("unknown state") << true << 5 << QColor();
}

void tst_TreeView::checkBox()
{
    QFETCH(bool, dark);
    QFETCH(int, state);
    QFETCH(QColor, fill);
    viewprobe::ThemeScope theme(dark);
    Tree t;
    // Setting the role is what gives the item a box; the parent never gets one and serves as the
    // counter-check at the end.
    t.child->setData(0, Qt::CheckStateRole, state);
    // Box 19 x 19 at x + 23, from the integer centre - 9: here (63, 107) to (82, 126).
    const QImage image = t.paintCell(QRect(40, 100, 200, 34), QStyle::State_None, t.child);
    // The middle of the box: x is 40 + 23 + 9 = 72. The row covers y 100 to 133, whose integer
    // centre is 116, so the box starts at 116 - 9 = 107.
    const QColor inside = image.pixelColor(72, 116);
    if (fill.isValid())
        QVERIFY2(viewprobe::sameFill(inside, fill), qPrintable(viewprobe::describe(inside)));
    else
        QVERIFY(viewprobe::isAccent(image.pixelColor(65, 109)));
    // The outline reaches one pixel beyond the box: x 62 and y 106 carry some colour, while x 61
    // and y 105 are untouched.
    QCOMPARE(image.pixelColor(61, 116).alpha(), 0);
    QVERIFY(image.pixelColor(62, 116).alpha() > 0);
    QCOMPARE(image.pixelColor(72, 105).alpha(), 0);
    QVERIFY(image.pixelColor(72, 106).alpha() > 0);
    QCOMPARE(image.pixelColor(84, 116).alpha(), 0);

    // An item without a state gets no box.
    const QImage plain = t.paintCell(QRect(40, 100, 200, 34), QStyle::State_None, t.parent);
    QCOMPARE(plain.pixelColor(72, 116).alpha(), 0);
}

void tst_TreeView::textStyle_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("ownColour");
    QTest::newRow("light") << false << false;
    QTest::newRow("dark") << true << false;
    QTest::newRow("own colour") << true << true;
}

void tst_TreeView::textStyle()
{
    QFETCH(bool, dark);
    QFETCH(bool, ownColour);
    viewprobe::ThemeScope theme(dark);
    // Declared before the view, so it is destroyed after it.
    QStandardItemModel model(1, 1);
    auto *item = new QStandardItem(QStringLiteral("text"));
    if (ownColour)
        item->setForeground(QColor(200, 60, 10));
    // The model takes ownership of the item, so it is not deleted here.
    model.setItem(0, 0, item);
    TreeView tree;
    tree.setModel(&model);
    // Although the tree is its parent, the delegate lives on the stack. It is declared later and
    // thus destroyed first, which takes it off the tree's child list before the tree deletes its
    // children.
    ProbeTreeDelegate delegate(&tree);
    QStyleOptionViewItem option;
    delegate.initStyleOption(&option, model.index(0, 0));
    QCOMPARE(option.font.pixelSize(), 13);
    QCOMPARE(option.font.families(), fontFamilies());
    // A foreground set on the item wins over the theme's black or white. The same colour is
    // expected for HighlightedText, so selecting a row does not change its text colour.
    const QColor expected = ownColour ? QColor(200, 60, 10) : (dark ? QColor(Qt::white) : QColor(Qt::black));
    QCOMPARE(option.palette.color(QPalette::Text), expected);
    QCOMPARE(option.palette.color(QPalette::HighlightedText), expected);
}

void tst_TreeView::branchesStandAt15()
{
    Tree t;
    t.tree.header()->setStretchLastSection(false);
    t.tree.setColumnWidth(0, 1000);
    // Only the top and bottom of this rectangle are used; the chevron lies in the branch area,
    // left of the item.
    const QRect row = t.tree.visualItemRect(t.parent);
    // Where the strong pixels of the parent's row lie: only the chevron, the items have
    // no text (a faint hover overlay may lie under it).
    auto chevron = [&] {
        const QImage image = viewprobe::paintViewport(&t.tree);
        // Starts as a null rectangle, which leaves the union untouched, so the result is the tight
        // box around the strong pixels.
        QRect box;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = 0; x < 60; ++x)
                if (image.pixelColor(x, y).alpha() > 60)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    // The closed chevron lies within x 6.3 to 9.3 of its 16-pixel glyph, centred in the branch.
    const QRect closed = chevron();
    QVERIFY2(closed.left() >= 15 && closed.right() < 35, qPrintable(QString::number(closed.left())));

    // Scrolled sideways Qt hands over a rectangle left of 0: its left edge still goes to 15.
    QApplication::processEvents();
    QVERIFY(t.tree.horizontalScrollBar()->maximum() >= 40);
    t.tree.horizontalScrollBar()->setValue(40);
    // The whole box is compared, so after scrolling by 40 the chevron must have kept its place and
    // its shape.
    QCOMPARE(chevron(), closed);

    // The open chevron points down: wider than high.
    t.tree.horizontalScrollBar()->setValue(0);
    t.tree.expandItem(t.parent);
    const QRect open = chevron();
    QVERIFY(closed.height() > closed.width());
    QVERIFY(open.width() > open.height());
    QVERIFY(open.left() >= 15);
}

void tst_TreeView::border_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("border");
    QTest::newRow("light") << false << QColor(0, 0, 0, 15);
    QTest::newRow("dark") << true << QColor(255, 255, 255, 21);
}

void tst_TreeView::border()
{
    QFETCH(bool, dark);
    QFETCH(QColor, border);
    viewprobe::ThemeScope theme(dark);
    Tree t;
    // Square corners, so that the bottom edge is a plain straight line.
    t.tree.setBorderRadius(0);
    auto bottomEdge = [&] {
        // Lets pending style and paint events run before the grab. The probe is the middle of the
        // last pixel row, where only a border can leave colour.
        QApplication::processEvents();
        return t.tree.grab().toImage().pixelColor(150, t.tree.height() - 1);
    };
    QCOMPARE(bottomEdge().alpha(), 0);
    t.tree.setBorderVisible(true);
    QCOMPARE(t.tree.property("isBorderVisible").toBool(), true);
    QVERIFY2(viewprobe::sameFill(bottomEdge(), border), qPrintable(viewprobe::describe(bottomEdge())));
    // Switching off must restyle the tree too, not merely clear the property.
    t.tree.setBorderVisible(false);
    QCOMPARE(bottomEdge().alpha(), 0);
}

void tst_TreeView::borderRadiusSurvivesTheme()
{
    TreeView tree;
    tree.setBorderRadius(8);
    const QString rule = QStringLiteral("QTreeView{border-radius: 8px}");
    // The rule is stored for both themes, which is how it outlives the new style sheet that a
    // theme change brings.
    QCOMPARE(tree.property("lightCustomQss").toString(), rule);
    QCOMPARE(tree.property("darkCustomQss").toString(), rule);
    setTheme(Theme::DARK);
    QVERIFY(tree.styleSheet().contains(rule));
    // The dark header keeps its black section border.
    QVERIFY(tree.styleSheet().contains(QStringLiteral("border: 1px solid rgba(0, 0, 0, 21)")));
}

void tst_TreeView::reparentedDelegateDrawsNoOverlay()
{
    Tree t;
    // Destroyed before the tree, and it would delete the delegate as its child. The delegate is
    // therefore given back to the tree at the end.
    QObject elsewhere;
    QAbstractItemDelegate *delegate = t.tree.itemDelegate();
    delegate->setParent(&elsewhere);
    // The same cell and state draw both overlay and bar in the "selected light" row, so the
    // missing pixels come from the changed parent alone.
    const QImage image = t.paintCell(QRect(0, 100, 200, 34), QStyle::State_Selected);
    QCOMPARE(image.pixelColor(150, 117).alpha(), 0);
    QCOMPARE(viewprobe::accentRun(image, 5, 100, 134).first, -1);
    delegate->setParent(&t.tree);
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp.
QTEST_MAIN(tst_TreeView)
#include "tst_tree_view.moc"
