/*
 * Draws tree rows on top of Qt's own cell painting and finishes building the two tree classes. Qt
 * calls paint for a cell; the base draws it from the option that initStyleOption prepares, then
 * the check box and the hover or selection overlay go over it. Both constructors run _initView,
 * which installs this delegate with the tree as its parent, and view() later reads that parent
 * back.
 */
#include "toolkit/components/widgets/tree_view.h"

#include <QPainter>
#include <QScrollBar>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"

using namespace lumetta;

TreeItemDelegate::TreeItemDelegate(QTreeView *parent) : QStyledItemDelegate(parent) {}

QTreeView *TreeItemDelegate::view() const
{
    return qobject_cast<QTreeView *>(parent());
}

void TreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Left on after the call, outside the save and restore below.
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QStyledItemDelegate::paint(painter, option, index);

    if (index.data(Qt::CheckStateRole).isValid())
        _drawCheckBox(painter, option, index);

    // The overlay spans the view's width: without the view there is nothing to span.
    const QTreeView *tree = view();
    if (!tree || !(option.state & (QStyle::State_Selected | QStyle::State_MouseOver)))
        return;

    painter->save();
    painter->setPen(Qt::NoPen);
    // For a row 35 high, h is 31: the overlay covers y 2 to 33, and the accent bar, h - 13 = 18
    // high, covers y 9 to 27.
    const int h = option.rect.height() - 4;

    // Fixed at x 4: the overlay ignores indentation, column and horizontal scroll.
    const int c = isDarkTheme() ? 255 : 0;
    painter->setBrush(QColor(c, c, c, 9));
    painter->drawRoundedRect(QRect(4, option.rect.y() + 2, tree->width() - 8, h), 4, 4);

    if ((option.state & QStyle::State_Selected) && tree->horizontalScrollBar()->value() == 0) {
        painter->setBrush(themeColor());
        painter->drawRoundedRect(QRectF(4, option.rect.y() + 9, kItemIndicatorWidth, h - 13), kItemIndicatorRadius,
                                 kItemIndicatorRadius);
    }
    painter->restore();
}

void TreeItemDelegate::_drawCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const QRectF box(option.rect.x() + 23, option.rect.center().y() - 9, kItemCheckBoxSize, kItemCheckBoxSize);
    drawItemCheckBox(painter, box, Qt::CheckState(index.data(Qt::CheckStateRole).toInt()));
}

void TreeItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base fills the option from the model first; run later, it could overwrite the text style
    // set next.
    QStyledItemDelegate::initStyleOption(option, index);
    initItemTextStyle(option, index);
}

TreeWidget::TreeWidget(QWidget *parent) : TreeViewBase<QTreeWidget>(parent)
{
    _initView();
}

TreeView::TreeView(QWidget *parent) : TreeViewBase<QTreeView>(parent)
{
    _initView();
}
