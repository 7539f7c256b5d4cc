#pragma once

#include <QListView>
#include <QListWidget>

#include "toolkit/components/widgets/table_view.h"

class QListWidgetItem;

// The table's row painter for lists: one rounded fill over the whole row and
// the accent bar at the very left of the viewport.
class ListItemDelegate : public TableItemDelegate
{
    Q_OBJECT
public:
    explicit ListItemDelegate(QListView *parent);

protected:
    void _drawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const override;
    void _drawIndicator(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override;
};

namespace lumetta {

// The list's shared behaviour over QListView or QListWidget: transparent,
// borderless, smooth scrolling, rows painted from the row state it hands over.
template <class View>
class ListBase : public RowStateViewBase<View, ListItemDelegate>
{
    using Base = RowStateViewBase<View, ListItemDelegate>;

public:
    SmoothScrollDelegate *scrollDelegate = nullptr;

protected:
    explicit ListBase(QWidget *parent) : Base(parent)
    {
        this->delegate = new ListItemDelegate(this);
        scrollDelegate = new SmoothScrollDelegate(this);
        this->_isSelectRightClickedRow = false;
        SorvelStyleSheet::LIST_VIEW.apply(this);
        this->setItemDelegate(this->delegate);
        this->setMouseTracking(true);
        this->_connectRowState();
    }
};

} // namespace lumetta

// An item-based list in the toolkit's look.
class ListWidget : public lumetta::ListBase<QListWidget>
{
    Q_OBJECT
    Q_PROPERTY(bool selectRightClickedRow READ isSelectRightClickedRow WRITE setSelectRightClickedRow)
public:
    explicit ListWidget(QWidget *parent = nullptr);

    // Goes through the item's row: an item not in the list makes no row current.
    void setCurrentItem(QListWidgetItem *item, const lumetta::SelectionCommand &command = std::nullopt);
    void setCurrentRow(int row, const lumetta::SelectionCommand &command = std::nullopt);
};

// A model-based list in the toolkit's look.
class ListView : public lumetta::ListBase<QListView>
{
    Q_OBJECT
    Q_PROPERTY(bool selectRightClickedRow READ isSelectRightClickedRow WRITE setSelectRightClickedRow)
public:
    explicit ListView(QWidget *parent = nullptr);
};
