/*
 * Checks how the table delegate paints and edits cells by setting selection, hover and press state
 * directly on it, rendering the viewport to an image and reading single pixels back. A shared
 * table fixture gives cells of known size, so expected positions can be written as offsets from a
 * row's top or a column's left. Fills are recognised by their alpha and the selection bar by the
 * accent colour. Size hint, editor, text style and tooltip checks call the delegate's methods
 * without painting. The theme is global state, so it is put back to light before each run.
 */
#include "item_view_probe.h"

#include "toolkit/common/font.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/list_view.h"
#include "toolkit/components/widgets/table_view.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QStandardItemModel>

using namespace lumetta;
using viewprobe::rowFill;
using viewprobe::describe;

namespace {

// Many checks read literal x positions such as 50, 150 and 250, the middles of three 100-wide
// columns. A change here has to be carried into those numbers too.
constexpr int kColumnWidth = 100;

// A shown 3-column table of empty cells, 38-pixel rows, each column 100 wide.
struct Table
{
    // The table is shown and exposed before any test asks for cell positions, since top() and
    // left() read the live layout. QVERIFY leaves by a plain return, which a constructor allows
    // but a function returning a value would not.
    explicit Table(int columns = 3, int rows = 4)
    {
        table.setColumnCount(columns);
        table.setRowCount(rows);
        for (int c = 0; c < columns; ++c)
            table.setColumnWidth(c, kColumnWidth);
        // The spare 80 pixels are for what surrounds the cells, so the whole grid fits in the
        // viewport without scrolling.
        table.resize(columns * kColumnWidth + 80, rows * kTableRowHeight + 80);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
    }
    QModelIndex index(int row, int column) const { return table.model()->index(row, column); }
    // Both helpers return viewport coordinates, the same ones the painted image uses, so their
    // results index pixels directly. They follow scrolling.
    int top(int row) const { return table.visualRect(index(row, 0)).top(); }
    int left(int column) const { return table.visualRect(index(0, column)).left(); }

    TableWidget table;
};

// Reaches the protected style-option step.
class ProbeDelegate : public TableItemDelegate
{
public:
    using TableItemDelegate::TableItemDelegate;
    using TableItemDelegate::initStyleOption;
    // The qualified call skips the override in TableItemDelegate and gives the plain Qt size. Qt's
    // version still calls the virtual initStyleOption, so both sizes are measured with the same
    // font and text.
    QSize baseSizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        return QStyledItemDelegate::sizeHint(option, index);
    }
};

} // namespace

// Qt Test pairs slots by name: one ending in _data fills the rows, and its partner runs once for
// each row, reading the columns with QFETCH.
class tst_TableItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row as well as every plain test, so a dark row can't colour the one
    // after it.
    void init() { setTheme(Theme::LIGHT); }
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void rowAlpha_data();
    void rowAlpha();
    void backgroundRoleWins();
    void fillShape_data();
    void fillShape();
    void indicator_data();
    void indicator();
    void checkBox_data();
    void checkBox();
    void unknownCheckStatePaintsPartial();
    void selectedRowsDropPressedRow_data();
    void selectedRowsDropPressedRow();
    void sizeHintAddsMargins();
    void editor();
    void editorGeometry_data();
    void editorGeometry();
    void textStyle_data();
    void textStyle();
    void toolTips();
    void reparentedDelegatePaintsWithoutView();
};

// Pressed outranks hovered, and hovered outranks the alternate shade. A selected row has its own
// scale for the same states: 17 at rest, 25 hovered, 9 or 15 pressed. The pressed values depend on
// the theme, while 12 for hovered holds in both.
void tst_TableItemDelegate::rowAlpha_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("alternating");
    QTest::addColumn<int>("alpha");
    QTest::newRow("even row alternates") << false << 0 << false << false << false << true << 5;
    QTest::newRow("odd row plain") << false << 1 << false << false << false << true << 0;
    QTest::newRow("even row, alternating off") << false << 2 << false << false << false << false << 0;
    QTest::newRow("hovered light") << false << 1 << false << false << true << true << 12;
    QTest::newRow("hovered dark") << true << 1 << false << false << true << true << 12;
    QTest::newRow("hovered beats alternate") << false << 0 << false << false << true << true << 12;
    QTest::newRow("pressed light") << false << 1 << false << true << false << true << 6;
    QTest::newRow("pressed dark") << true << 1 << false << true << false << true << 9;
    QTest::newRow("pressed beats hovered") << true << 1 << false << true << true << true << 9;
    QTest::newRow("selected") << false << 1 << true << false << false << true << 17;
    QTest::newRow("selected even row") << true << 0 << true << false << false << true << 17;
    QTest::newRow("selected hovered") << false << 1 << true << false << true << true << 25;
    QTest::newRow("selected pressed light") << false << 1 << true << true << false << true << 9;
    QTest::newRow("selected pressed dark") << true << 1 << true << true << true << true << 15;
}

void tst_TableItemDelegate::rowAlpha()
{
    QFETCH(bool, dark);
    QFETCH(int, row);
    QFETCH(bool, selected);
    QFETCH(bool, pressed);
    QFETCH(bool, hovered);
    QFETCH(bool, alternating);
    QFETCH(int, alpha);
    viewprobe::ThemeScope theme(dark);
    Table t;
    t.table.setAlternatingRowColors(alternating);
    TableItemDelegate *d = t.table.delegate;
    // Selection has to be set before the pressed row: setSelectedRows resets a pressed row that is
    // among the new rows to -1. The other way round, "selected pressed light" would paint 17
    // instead of 9.
    if (selected)
        d->setSelectedRows({t.index(row, 0), t.index(row, 1), t.index(row, 2)});
    if (pressed)
        d->setPressedRow(row);
    if (hovered)
        d->setHoverRow(row);

    const QImage image = viewprobe::paintViewport(&t.table);
    // Half of 38 is 19, the middle of the row, well away from the rounded corners where the alpha
    // is lower.
    const int y = t.top(row) + kTableRowHeight / 2;
    // Every cell of the row carries the same fill; x 20 keeps clear of the bar.
    for (int x : {20, 150, 250}) {
        const QColor pixel = image.pixelColor(x, y);
        QVERIFY2(viewprobe::sameFill(pixel, rowFill(alpha)), qPrintable(QStringLiteral("x %1: %2").arg(x).arg(describe(pixel))));
    }
}

// Gives the background once as a colour and once as a brush, as the role may hold either. Both
// cells must show their exact opaque colour, with no selection or hover tint mixed in.
void tst_TableItemDelegate::backgroundRoleWins()
{
    Table t;
    auto *cell = new QTableWidgetItem;
    cell->setData(Qt::BackgroundRole, QColor(200, 0, 0));
    t.table.setItem(1, 0, cell);
    auto *brushCell = new QTableWidgetItem;
    brushCell->setBackground(QBrush(QColor(0, 0, 200)));
    t.table.setItem(1, 1, brushCell);
    // Only the cell in column 0 is passed, yet the whole row counts as selected. That is why
    // column 2, which has no background of its own, is expected at 25, the selected and hovered
    // alpha.
    t.table.delegate->setSelectedRows({t.index(1, 0)});
    t.table.delegate->setHoverRow(1);

    const QImage image = viewprobe::paintViewport(&t.table);
    const int y = t.top(1) + kTableRowHeight / 2;
    QCOMPARE(image.pixelColor(50, y), QColor(200, 0, 0));
    QCOMPARE(image.pixelColor(150, y), QColor(0, 0, 200));
    QVERIFY(viewprobe::sameFill(image.pixelColor(250, y), rowFill(25)));
    // The bar is still drawn over the cell's own background.
    QVERIFY(viewprobe::isAccent(image.pixelColor(5, y)));
}

// With one column the first cell is also the last, and the two rules for the ends meet. The
// expected result is a rounded left end and a square right one.
void tst_TableItemDelegate::fillShape_data()
{
    QTest::addColumn<int>("columns");
    QTest::newRow("three columns") << 3;
    QTest::newRow("one column") << 1;
}

void tst_TableItemDelegate::fillShape()
{
    QFETCH(int, columns);
    Table t(columns);
    t.table.delegate->setHoverRow(1);
    const QImage image = viewprobe::paintViewport(&t.table);
    const int top = t.top(1);
    const int mid = top + kTableRowHeight / 2;
    const int right = columns * kColumnWidth;
    // The table is in the light theme and row 1 is only hovered, so 12 means full fill, 0 means
    // none, and anything between is the smoothed edge of a corner.
    auto alphaAt = [&](int x, int y) { return image.pixelColor(x, y).alpha(); };

    // 34 pixels high, 2 below the row's top.
    QCOMPARE(alphaAt(150 % right, top + 1), 0);
    // Rows top + 2 to top + 35 are filled, which makes 34, and top + 36 is the first clear one
    // below.
    QCOMPARE(alphaAt(50, top + 2), 12);
    QCOMPARE(alphaAt(50, top + 35), 12);
    QCOMPARE(alphaAt(50, top + 36), 0);
    // Begins 4 pixels into the first cell, with rounded corners there.
    QCOMPARE(alphaAt(3, mid), 0);
    QCOMPARE(alphaAt(4, mid), 12);
    QVERIFY(alphaAt(4, top + 2) < 12);
    if (columns == 1) {
        // Cut square at the cell's right edge.
        QCOMPARE(alphaAt(right - 1, mid), 12);
        QCOMPARE(alphaAt(right - 1, top + 2), 12);
    } else {
        // Square joins between cells, rounded end 4 pixels before the last cell's edge.
        for (int x : {99, 100, 199, 200})
            QCOMPARE(alphaAt(x, top + 2), 12);
        // For three columns the right edge is 300, so pixel 295 is the last one filled and 296 is
        // clear.
        QCOMPARE(alphaAt(right - 5, mid), 12);
        QCOMPARE(alphaAt(right - 4, mid), 0);
        QVERIFY(alphaAt(right - 5, top + 2) < 12);
    }
}

// Offsets count from the row's top. The bar covers 11 to 26, or 14 to 23 when pressed, so both
// centre on 18.5, as does the fill from 2 to 35. A height of 0 marks the case where no bar may
// appear.
void tst_TableItemDelegate::indicator_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("height");
    QTest::newRow("selected") << false << false << 11 << 16;
    QTest::newRow("selected and pressed") << true << false << 14 << 10;
    QTest::newRow("scrolled sideways") << false << true << -1 << 0;
}

void tst_TableItemDelegate::indicator()
{
    QFETCH(bool, pressed);
    QFETCH(bool, scrolled);
    QFETCH(int, first);
    QFETCH(int, height);
    Table t;
    // Three columns need 300 pixels, so a width of 250 gives the horizontal scroll bar a range.
    // Without one, setValue would be clamped to 0 and the sideways case would paint an unscrolled
    // table.
    t.table.resize(250, t.table.height());
    QApplication::processEvents();
    QVERIFY(t.table.horizontalScrollBar()->maximum() > 0);
    t.table.delegate->setSelectedRows({t.index(1, 0), t.index(1, 1), t.index(1, 2)});
    // Comes after the selection for the same reason as in rowAlpha: selecting row 1 afterwards
    // would clear the press and the bar would keep its full height.
    if (pressed)
        t.table.delegate->setPressedRow(1);
    if (scrolled)
        t.table.horizontalScrollBar()->setValue(20);

    const QImage image = viewprobe::paintViewport(&t.table);
    const int top = t.top(1);
    const auto run = viewprobe::accentRun(image, 5, top, top + kTableRowHeight);
    // Searches every column of pixels, not just x 5, because a bar that had merely moved with the
    // scrolled cell would show up somewhere else. A negative first means no accent pixel was
    // found.
    if (height == 0) {
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(viewprobe::accentRun(image, x, top, top + kTableRowHeight).first < 0, qPrintable(QString::number(x)));
        return;
    }
    QCOMPARE(run.first - top, first);
    QCOMPARE(run.second - run.first + 1, height);
    // x 4 to 7, in the first column only.
    QVERIFY(viewprobe::isAccent(image.pixelColor(4, top + 19)));
    QVERIFY(viewprobe::isAccent(image.pixelColor(6, top + 19)));
    QVERIFY(!viewprobe::isAccent(image.pixelColor(3, top + 19)));
    QVERIFY(!viewprobe::isAccent(image.pixelColor(7, top + 19)));
    QCOMPARE(viewprobe::accentRun(image, t.left(1) + 5, top, top + kTableRowHeight).first, -1);
}

// Checked and partial rows carry invalid colours because their branch tests for the accent and a
// glyph and doesn't read these two columns.
void tst_TableItemDelegate::checkBox_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("outline");
    QTest::newRow("unchecked light") << false << int(Qt::Unchecked) << QColor(0, 0, 0, 6) << QColor(0, 0, 0, 122);
    QTest::newRow("unchecked dark") << true << int(Qt::Unchecked) << QColor(0, 0, 0, 26) << QColor(255, 255, 255, 142);
    QTest::newRow("checked light") << false << int(Qt::Checked) << QColor() << QColor();
    QTest::newRow("checked dark") << true << int(Qt::Checked) << QColor() << QColor();
    QTest::newRow("partial") << false << int(Qt::PartiallyChecked) << QColor() << QColor();
}

void tst_TableItemDelegate::checkBox()
{
    QFETCH(bool, dark);
    QFETCH(int, state);
    QFETCH(QColor, fill);
    QFETCH(QColor, outline);
    viewprobe::ThemeScope theme(dark);
    Table t;
    // Row 2 is even and would otherwise get the alternate shade of alpha 5, which would break the
    // check below that a cell without a state stays blank.
    t.table.setAlternatingRowColors(false);
    // In the middle column: the box goes wherever the model gives a state.
    auto *cell = new QTableWidgetItem;
    cell->setData(Qt::CheckStateRole, state);
    t.table.setItem(1, 1, cell);
    const QImage image = viewprobe::paintViewport(&t.table);

    // Fill of the row: 34 high from top + 2, centre at top + 18; box 19 x 19 from x + 15, centre - 9.5.
    const int x = t.left(1) + 15;
    // The box starts at 18 - 9.5 = 8.5 below the row's top, so its top outline, half a pixel to
    // each side, fills pixel row 8 exactly.
    const int top = t.top(1) + 18 - 10;
    // These four points lie just beyond the outline, which reaches from x - 1 to x + 19 across and
    // from top to top + 19 down.
    QCOMPARE(image.pixelColor(x - 2, top + 10).alpha(), 0);
    QCOMPARE(image.pixelColor(x + 20, top + 10).alpha(), 0);
    QCOMPARE(image.pixelColor(x + 10, top - 1).alpha(), 0);
    QCOMPARE(image.pixelColor(x + 10, top + 20).alpha(), 0);
    // No state, no box.
    QCOMPARE(image.pixelColor(x + 10, t.top(2) + 19).alpha(), 0);

    if (state == Qt::Unchecked) {
        const QColor inside = image.pixelColor(x + 9, top + 10);
        QVERIFY2(viewprobe::sameFill(inside, fill), qPrintable(describe(inside)));
        // The outline's pen straddles the box edge at x + 0: half a pixel on each side.
        QColor half = outline;
        // Pixel x - 1 lies outside the fill and holds only half of the pen, so an outline alpha of
        // 122 should show as about 61. The tolerance of 3 takes up rounding.
        half.setAlpha(outline.alpha() / 2);
        const QColor edge = image.pixelColor(x - 1, top + 10);
        QVERIFY2(viewprobe::sameFill(edge, half, 3), qPrintable(describe(edge)));
        // The top edge at y + 0.5 covers its pixel row.
        const QColor topEdge = image.pixelColor(x + 9, top);
        QVERIFY2(qAbs(topEdge.alpha() - outline.alpha()) <= 12, qPrintable(describe(topEdge)));
    } else {
        // The two points sit near opposite corners, so the accent has to fill the box and not just
        // part of it.
        QVERIFY2(viewprobe::isAccent(image.pixelColor(x + 2, top + 3)), qPrintable(describe(image.pixelColor(x + 2, top + 3))));
        QVERIFY(viewprobe::isAccent(image.pixelColor(x + 16, top + 15)));
        // A glyph in the reversed icon colour stands on the accent.
        bool glyph = false;
        const QColor mark = dark ? QColor(Qt::black) : QColor(Qt::white);
        // Stops at the first matching pixel. The alpha condition matters in the dark theme, where
        // the glyph is black: a transparent pixel also has a red value of 0 and would otherwise
        // match.
        for (int gx = x + 3; gx < x + 17 && !glyph; ++gx)
            for (int gy = top + 4; gy < top + 17 && !glyph; ++gy)
                glyph = qAbs(image.pixelColor(gx, gy).red() - mark.red()) < 30 && image.pixelColor(gx, gy).alpha() > 200;
        QVERIFY(glyph);
    }
}

void tst_TableItemDelegate::unknownCheckStatePaintsPartial()
{
    // Builds a fresh table of the same size on each call, so the whole images can be compared and
    // only the check state differs.
    auto paintWith = [](int state) {
        Table t;
        auto *cell = new QTableWidgetItem;
        cell->setData(Qt::CheckStateRole, state);
        t.table.setItem(1, 0, cell);
        return viewprobe::paintViewport(&t.table);
    };
    const QImage partial = paintWith(Qt::PartiallyChecked);
    // 5 lies outside Qt's check states, which run from 0 to 2. The comparison after it proves that
    // the images do differ between states, so equality here means something.
    QCOMPARE(paintWith(5), partial);
    QVERIFY(paintWith(Qt::Checked) != partial);
}

// Each number is the row of one index. The lists repeat rows because selecting a full row yields
// one index per column; {1, 2, 2, 2} must collapse to the set {1, 2}.
void tst_TableItemDelegate::selectedRowsDropPressedRow_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("pressedAfter");
    QTest::addColumn<QList<int>>("selectedAfter");
    QTest::newRow("pressed row among them") << QList<int>{1, 2, 2, 2} << -1 << QList<int>{1, 2};
    QTest::newRow("pressed row not among them") << QList<int>{1, 1, 1} << 2 << QList<int>{1};
    QTest::newRow("empty") << QList<int>{} << 2 << QList<int>{};
}

void tst_TableItemDelegate::selectedRowsDropPressedRow()
{
    QFETCH(QList<int>, rows);
    QFETCH(int, pressedAfter);
    QFETCH(QList<int>, selectedAfter);
    TableWidget table;
    table.setColumnCount(3);
    table.setRowCount(4);
    TableItemDelegate *d = table.delegate;
    // Row 3 is in none of the expected sets, so it shows that a new selection replaces the old
    // one. With the empty list the set must end up empty while the pressed row stays 2.
    d->setSelectedRows({table.model()->index(3, 0)});
    d->setPressedRow(2);
    QModelIndexList indexes;
    for (int i = 0; i < rows.size(); ++i)
        indexes << table.model()->index(rows[i], i % 3);
    d->setSelectedRows(indexes);
    QCOMPARE(d->pressedRow, pressedAfter);
    QCOMPARE(d->selectedRows, QSet<int>(selectedAfter.begin(), selectedAfter.end()));
}

void tst_TableItemDelegate::sizeHintAddsMargins()
{
    Table t;
    auto *cell = new QTableWidgetItem(QStringLiteral("Some text"));
    t.table.setItem(0, 0, cell);
    QStyleOptionViewItem option;
    option.initFrom(t.table.viewport());
    option.widget = &t.table;
    // Declared after the table and so destroyed before it. In the other order the table, as
    // parent, would try to delete an object that lives on the stack.
    ProbeDelegate delegate(&t.table);
    const QSize base = delegate.baseSizeHint(option, t.index(0, 0));
    // The margin of 2 counts above and below, which makes 4 in height, and the width is left
    // alone.
    QCOMPARE(delegate.sizeHint(option, t.index(0, 0)), base + QSize(0, 4));
    QCOMPARE(delegate.margin, 2);
}

void tst_TableItemDelegate::editor()
{
    Table t;
    QWidget parent;
    QStyleOptionViewItem option;
    // No item is set at (0, 0), so the text found in the editor can only have come from the
    // option.
    option.text = QStringLiteral("cell");
    QWidget *editor = t.table.delegate->createEditor(&parent, option, t.index(0, 0));
    auto *lineEdit = qobject_cast<LineEdit *>(editor);
    QVERIFY(lineEdit);
    // The parent passed in owns the editor and deletes it when the test ends.
    QCOMPARE(lineEdit->parentWidget(), &parent);
    QCOMPARE(lineEdit->property("transparent").toBool(), false);
    QCOMPARE(lineEdit->text(), QStringLiteral("cell"));
    QVERIFY(lineEdit->isClearButtonEnabled());
}

// The editor is 33 high and centred: 38 + (38 - 33) / 2 gives 40 in whole numbers. Its left edge
// is kept at 8 or more, and only the first column loses those 8 pixels from its width, 100 to 92.
void tst_TableItemDelegate::editorGeometry_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("first column") << 0 << QRect(0, 38, 100, 38) << QRect(8, 40, 92, 38);
    QTest::newRow("later column") << 1 << QRect(100, 38, 100, 38) << QRect(100, 40, 100, 38);
    QTest::newRow("later column left of 8") << 2 << QRect(-20, 38, 100, 38) << QRect(8, 40, 100, 38);
    // (30 - 33) / 2 rounds toward minus infinity.
    QTest::newRow("row lower than the editor") << 1 << QRect(100, 30, 100, 30) << QRect(100, 28, 100, 30);
}

void tst_TableItemDelegate::editorGeometry()
{
    QFETCH(int, column);
    QFETCH(QRect, cell);
    QFETCH(QRect, expected);
    Table t;
    QWidget editor;
    editor.setFixedHeight(33);
    QStyleOptionViewItem option;
    option.rect = cell;
    t.table.delegate->updateEditorGeometry(&editor, option, t.index(1, column));
    // The heights in the expected rectangles are not compared, since the editor keeps its fixed
    // 33.
    QCOMPARE(editor.geometry().topLeft(), expected.topLeft());
    QCOMPARE(editor.width(), expected.width());
}

void tst_TableItemDelegate::textStyle_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("ownFont");
    QTest::addColumn<bool>("ownColour");
    QTest::newRow("light") << false << false << false;
    QTest::newRow("dark") << true << false << false;
    QTest::newRow("own font") << false << true << false;
    QTest::newRow("own colour dark") << true << false << true;
}

// Calls the style step directly and reads the option it fills in. A font or colour set on the item
// must win over the toolkit's 13-pixel font and the theme's black or white.
void tst_TableItemDelegate::textStyle()
{
    QFETCH(bool, dark);
    QFETCH(bool, ownFont);
    QFETCH(bool, ownColour);
    viewprobe::ThemeScope theme(dark);
    QStandardItemModel model(1, 1);
    auto *item = new QStandardItem(QStringLiteral("text"));
    const QFont font(QStringLiteral("Serif"), 20);
    if (ownFont)
        item->setFont(font);
    if (ownColour)
        item->setForeground(QColor(10, 120, 200));
    model.setItem(0, 0, item);
    TableView view;
    view.setModel(&model);
    ProbeDelegate delegate(&view);

    QStyleOptionViewItem option;
    // Selected text is normally drawn with HighlightedText, so that role is checked along with
    // Text. Otherwise a row could change its text colour on being selected.
    option.state |= QStyle::State_Selected;
    delegate.initStyleOption(&option, model.index(0, 0));
    if (ownFont) {
        QCOMPARE(option.font, font);
    } else {
        QCOMPARE(option.font.pixelSize(), 13);
        QCOMPARE(option.font.families(), fontFamilies());
    }
    const QColor expected = ownColour ? QColor(10, 120, 200) : (dark ? QColor(Qt::white) : QColor(Qt::black));
    // Both groups are covered so that the colour stays the same when the window loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(option.palette.color(group, QPalette::Text), expected);
        QCOMPARE(option.palette.color(group, QPalette::HighlightedText), expected);
    }
}

// Calls helpEvent directly, so no mouse movement or waiting is involved. What the delegate stored,
// its text and the timer's interval, shows that the tip was prepared.
void tst_TableItemDelegate::toolTips()
{
    Table t;
    QCOMPARE(t.table.delegate->tooltipDelegate->tooltipType, ItemViewToolTipType::TABLE);
    QCOMPARE(t.table.delegate->tooltipDelegate->parent(), &t.table);
    ListWidget list;
    QCOMPARE(list.delegate->tooltipDelegate->tooltipType, ItemViewToolTipType::LIST);

    auto *cell = new QTableWidgetItem;
    cell->setToolTip(QStringLiteral("Tip"));
    t.table.setItem(0, 0, cell);
    const QPoint pos = t.table.visualRect(t.index(0, 0)).center();
    // The event takes the position twice, in viewport and in screen coordinates, and both must
    // name the same point.
    QHelpEvent event(QEvent::ToolTip, pos, t.table.viewport()->mapToGlobal(pos));
    QStyleOptionViewItem option;
    QVERIFY(t.table.delegate->helpEvent(&event, &t.table, option, t.index(0, 0)));
    QCOMPARE(t.table.delegate->tooltipDelegate->text, QStringLiteral("Tip"));
    QCOMPARE(t.table.delegate->tooltipDelegate->timer->interval(), 100);
    // No text: the tip is hidden and the event answered false.
    QVERIFY(!t.table.delegate->helpEvent(&event, &t.table, option, t.index(1, 1)));
}

void tst_TableItemDelegate::reparentedDelegatePaintsWithoutView()
{
    Table t;
    QObject elsewhere;
    // Changing the parent does not uninstall the delegate: the table keeps its own pointer and
    // still paints with it. Only the delegate's way to the view through its parent is gone.
    t.table.delegate->setParent(&elsewhere);
    t.table.delegate->setSelectedRows({t.index(1, 0)});
    const QImage image = viewprobe::paintViewport(&t.table);
    // No alternate shading and no bar: both come from the view.
    QCOMPARE(image.pixelColor(150, t.top(0) + 19).alpha(), 0);
    // The selected rows are kept in the delegate itself, so the fill of 17 remains without a view.
    QVERIFY(viewprobe::sameFill(image.pixelColor(150, t.top(1) + 19), rowFill(17)));
    QCOMPARE(viewprobe::accentRun(image, 5, t.top(1), t.top(2)).first, -1);
    // Must happen before the test returns. `elsewhere` is destroyed before the table and would
    // delete the delegate as its child while the table still points to it.
    t.table.delegate->setParent(&t.table);
}

// Supplies main() with the QApplication that widgets need. As the Q_OBJECT class is declared in a
// .cpp, its generated moc code has to be included after it.
QTEST_MAIN(tst_TableItemDelegate)
#include "tst_table_item_delegate.moc"
