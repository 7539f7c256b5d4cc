/*
 * Draws table rows that read as continuous bands although Qt paints them cell by cell. The view
 * stores its hovered, pressed and selected rows in the delegate and repaints its viewport. Paint
 * then turns that state into one fill strength and lays down the background, the accent bar and
 * the check box, before the base class draws the cell's content on top. The free functions hold
 * the text, check box and border styling that needs no delegate state. The table classes re-read
 * the selection after Qt has changed it, because the delegate works from its own copy.
 */
#include "toolkit/components/widgets/table_view.h"

#include <QPainter>
#include <QScrollBar>
#include <QTableWidgetItem>

#include <cmath>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/line_edit.h"

using namespace lumetta;

namespace lumetta {

// For a 34-pixel fill the inset is 9 at rest (8.738 rounded) and 12 while pressed (11.9 rounded).
int indicatorInset(int height, bool pressed)
{
    // nearbyint rounds a tie to the even neighbour (10.5 -> 10), as intended.
    return int(std::nearbyint((pressed ? kIndicatorInsetPressed : kIndicatorInset) * height));
}

// Sets its own pen and brush, since the delegate calls it with the pen off, and restores the
// painter so that later drawing is unaffected.
void drawItemCheckBox(QPainter *painter, const QRectF &box, Qt::CheckState state)
{
    painter->save();
    const bool dark = isDarkTheme();
    if (state == Qt::Unchecked) {
        painter->setBrush(dark ? QColor(0, 0, 0, 26) : QColor(0, 0, 0, 6));
        painter->setPen(QPen(dark ? QColor(255, 255, 255, 142) : QColor(0, 0, 0, 122), 1));
        painter->drawRoundedRect(box, kItemCheckBoxRadius, kItemCheckBoxRadius);
    } else {
        const QColor accent = themeColor();
        painter->setPen(accent);
        painter->setBrush(accent);
        painter->drawRoundedRect(box, kItemCheckBoxRadius, kItemCheckBoxRadius);
        // Anything but the two plain states is drawn as partly checked.
        const CheckBoxIcon &glyph = state == Qt::Checked ? CheckBoxIcon::ACCEPT : CheckBoxIcon::PARTIAL_ACCEPT;
        glyph.render(painter, box);
    }
    painter->restore();
}

// Must run after the base class has filled the option, or its font and palette would replace
// these. Only the colour of a foreground brush is used, so a gradient or texture does not carry
// over.
void initItemTextStyle(QStyleOptionViewItem *option, const QModelIndex &index)
{
    const QVariant font = index.data(Qt::FontRole);
    option->font = font.isValid() ? font.value<QFont>() : getFont(13);

    QColor textColor = isDarkTheme() ? QColor(Qt::white) : QColor(Qt::black);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.isValid())
        textColor = foreground.value<QBrush>().color();
    // Both roles get the same colour because a selected row is marked by its faint fill and accent
    // bar, not by inverted text.
    option->palette.setColor(QPalette::Text, textColor);
    option->palette.setColor(QPalette::HighlightedText, textColor);
}

// The property has to be set before the style, since the sheet rules are matched against its value
// at that moment.
void setItemViewBorderVisible(QAbstractItemView *view, bool isVisible)
{
    view->setProperty("isBorderVisible", isVisible);
    // Setting the style again polishes the view anew, so the sheet's
    // [isBorderVisible=true] rules are evaluated again.
    view->setStyle(QApplication::style());
}

void setItemViewBorderRadius(QAbstractItemView *view, const QString &selector, int radius)
{
    const QString qss = selector + QStringLiteral("{border-radius: %1px}").arg(radius);
    setCustomStyleSheet(view, qss, qss);
}

} // namespace lumetta

// ---------------------------------------------------------------- TableItemDelegate

TableItemDelegate::TableItemDelegate(QAbstractItemView *parent) : QStyledItemDelegate(parent)
{
    // QTableWidget derives from QTableView and so counts as a table; any other view gets the list
    // type. The cast already works while a TableBase is being constructed, because its Qt base is
    // complete by then.
    const auto type = qobject_cast<QTableView *>(parent) ? ItemViewToolTipType::TABLE : ItemViewToolTipType::LIST;
    tooltipDelegate = new ItemViewToolTipDelegate(parent, kItemToolTipDelay, type);
}

QAbstractItemView *TableItemDelegate::view() const
{
    return qobject_cast<QAbstractItemView *>(parent());
}

// Only stores the row, with -1 for none; the caller has to repaint the viewport.
void TableItemDelegate::setHoverRow(int row)
{
    hoverRow = row;
}

void TableItemDelegate::setPressedRow(int row)
{
    pressedRow = row;
}

// Replaces the whole set. Whole-row selection delivers one index per column, which the set folds
// into one entry per row. Clearing the pressed row here lets the accent bar return to full length
// once the view refreshes the selection on mouse release.
void TableItemDelegate::setSelectedRows(const QModelIndexList &indexes)
{
    selectedRows.clear();
    for (const QModelIndex &index : indexes) {
        selectedRows.insert(index.row());
        if (index.row() == pressedRow)
            pressedRow = -1;
    }
}

// Adds the space that paint takes off again, 4 pixels in all with a margin of 2, so content-sized
// rows keep room for their text.
QSize TableItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index).grownBy(QMargins(0, margin, 0, margin));
}

QWidget *TableItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &) const
{
    auto *lineEdit = new LineEdit(parent);
    // The opaque focus background of the dark sheet.
    lineEdit->setProperty("transparent", false);
    // Polishes the editor again now that the property is set, so that rules depending on it take
    // effect.
    lineEdit->setStyle(QApplication::style());
    lineEdit->setText(option.text);
    lineEdit->setClearButtonEnabled(true);
    return lineEdit;
}

void TableItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    const QRect rect = option.rect;
    const int y = rect.y() + floorHalf(rect.height() - editor->height());
    const int x = qMax(8, rect.x());
    int w = rect.width();
    // Offsets the shift to x = 8 in the first column: a cell at 0 that is 100 wide gives an editor
    // from 8 with width 92, ending at the cell's right edge.
    if (index.column() == 0)
        w -= 8;
    editor->setGeometry(x, y, w, rect.height());
}

void TableItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    initItemTextStyle(option, index);
}

void TableItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipping(true);
    // The background is deliberately drawn wider than the cell, so without this clip it would
    // spill into the neighbouring columns.
    painter->setClipRect(option.rect);

    QStyleOptionViewItem rowOption(option);
    // A 38-pixel cell leaves a 34-pixel fill with the margin of 2, and so a 4-pixel gap between
    // the fills of adjacent rows.
    rowOption.rect.adjust(0, margin, 0, -margin);

    // Without its view (given another parent) the delegate paints what it can.
    const QAbstractItemView *itemView = view();
    const bool dark = isDarkTheme();
    const int row = index.row();
    const bool selected = selectedRows.contains(row);
    const bool alternate = itemView && itemView->alternatingRowColors() && row % 2 == 0;
    int alpha = 0;
    // Pressed wins over hovered, and hovered over alternate shading. An unselected row in none of
    // these states keeps alpha 0 and gets an invisible fill.
    if (!selected) {
        if (row == pressedRow)
            alpha = dark ? 9 : 6;
        else if (row == hoverRow)
            alpha = 12;
        else if (alternate)
            alpha = 5;
    } else {
        if (row == pressedRow)
            alpha = dark ? 15 : 9;
        else if (row == hoverRow)
            alpha = 25;
        else
            alpha = 17;
    }
    // The tint is white on the dark theme and black on the light one, so a hovered selected row in
    // the dark theme is white at alpha 25.
    const int c = dark ? 255 : 0;

    const QVariant background = index.data(Qt::BackgroundRole);
    // An item's own background replaces the state tint entirely; such a cell shows no hover or
    // press shading, though a selected row still gets its accent bar.
    if (background.isValid()) {
        painter->setBrush(background.typeId() == QMetaType::QColor ? QBrush(background.value<QColor>())
                                                                   : background.value<QBrush>());
    } else {
        painter->setBrush(QColor(c, c, c, alpha));
    }
    _drawBackground(painter, rowOption, index);

    if (selected && index.column() == 0 && itemView && itemView->horizontalScrollBar()->value() == 0)
        _drawIndicator(painter, rowOption, index);

    if (index.data(Qt::CheckStateRole).isValid())
        _drawCheckBox(painter, rowOption, index);

    painter->restore();
    // Runs after the restore so that the clip and the disabled pen do not reach the base class. It
    // calls initStyleOption, which supplies the font and text colour, and it lays the content out
    // in the shrunken rectangle.
    QStyledItemDelegate::paint(painter, rowOption, index);
}

bool TableItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    return tooltipDelegate->helpEvent(event, view, option, index);
}

void TableItemDelegate::_drawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    // The clip cuts each piece at its cell: rounded ends on the first and the
    // last column, square joins between them, so the row reads as one fill.
    constexpr int r = 5;
    const int lastColumn = index.model() ? index.model()->columnCount(index.parent()) - 1 : 0;
    // For a first cell from 0 to 100 the rounded fill runs from 4 to 106. Its right corners, 5
    // pixels in radius, lie beyond the clip at 100, so only the left end looks round.
    if (index.column() == 0)
        painter->drawRoundedRect(option.rect.adjusted(4, 0, 6, 0), r, r);
    else if (index.column() == lastColumn)
        painter->drawRoundedRect(option.rect.adjusted(-6, 0, -4, 0), r, r);
    else
        painter->drawRect(option.rect.adjusted(-1, 0, 1, 0));
}

void TableItemDelegate::_drawIndicator(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    // Absolute x: drawn only while the view is scrolled fully left, where the
    // first column starts at 0.
    _drawIndicatorBar(painter, option.rect, index.row(), 4);
}

void TableItemDelegate::_drawIndicatorBar(QPainter *painter, const QRect &fill, int row, int x) const
{
    // The bar shrinks towards its centre while the row is held down.
    const int ph = indicatorInset(fill.height(), row == pressedRow);
    painter->setBrush(themeColor());
    // In a 34-pixel fill the bar is 16 pixels tall at rest (34 - 2 * 9) and 10 while pressed (34 -
    // 2 * 12).
    painter->drawRoundedRect(QRectF(x, fill.y() + ph, kItemIndicatorWidth, fill.height() - 2 * ph),
                             kItemIndicatorRadius, kItemIndicatorRadius);
}

void TableItemDelegate::_drawCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    // Starts 15 pixels in, clear of the accent bar at 4 to 7. A fill from y = 2 with height 34 has
    // its integer centre at 18, so the box spans 8.5 to 27.5.
    const QRectF box(option.rect.x() + 15, option.rect.center().y() - 9.5, kItemCheckBoxSize, kItemCheckBoxSize);
    drawItemCheckBox(painter, box, Qt::CheckState(index.data(Qt::CheckStateRole).toInt()));
}

// ---------------------------------------------------------------- tables

TableWidget::TableWidget(QWidget *parent) : TableBase<QTableWidget>(parent) {}

// Goes through this class's setCurrentItem, which also refreshes the selected rows.
void TableWidget::setCurrentCell(int row, int column, const SelectionCommand &command)
{
    setCurrentItem(item(row, column), command);
}

void TableWidget::setCurrentItem(QTableWidgetItem *item, const SelectionCommand &command)
{
    if (hasSelectionFlags(command))
        QTableWidget::setCurrentItem(item, *command);
    else
        QTableWidget::setCurrentItem(item);
    // Has to follow the Qt call, since it reads the selection that call produced. In NoSelection
    // mode it leaves the delegate's rows untouched.
    updateSelectedRows();
}

TableView::TableView(QWidget *parent) : TableBase<QTableView>(parent) {}
