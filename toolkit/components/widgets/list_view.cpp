/*
 * Draws a list row as one rounded fill with an accent bar, and sends a change of the current item
 * through setCurrentRow, so that the row state used for painting is refreshed after the selection.
 */
#include "toolkit/components/widgets/list_view.h"

#include <QPainter>

using namespace lumetta;

ListItemDelegate::ListItemDelegate(QListView *parent) : TableItemDelegate(parent) {}

void ListItemDelegate::_drawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &) const
{
    painter->drawRoundedRect(option.rect, 5, 5);
}

void ListItemDelegate::_drawIndicator(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    _drawIndicatorBar(painter, option.rect, index.row(), 0);
}

ListWidget::ListWidget(QWidget *parent) : ListBase<QListWidget>(parent) {}

void ListWidget::setCurrentItem(QListWidgetItem *item, const SelectionCommand &command)
{
    setCurrentRow(row(item), command);
}

void ListWidget::setCurrentRow(int row, const SelectionCommand &command)
{
    // Without flags QListWidget chooses the selection command from its own selection mode; an
    // empty optional must not be dereferenced.
    if (hasSelectionFlags(command))
        QListWidget::setCurrentRow(row, *command);
    else
        QListWidget::setCurrentRow(row);
    updateSelectedRows();
}

ListView::ListView(QWidget *parent) : ListBase<QListView>(parent) {}
