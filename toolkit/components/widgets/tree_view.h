#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QTreeWidget>

#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/scroll_bar.h"
#include "toolkit/components/widgets/table_view.h"

namespace lumetta {

// Branch glyphs stand at this x whatever the item's depth.
constexpr int kTreeBranchLeft = 15;
constexpr int kTreeIconSize = 16;

} // namespace lumetta

// Paints a tree row from the state Qt passes with each cell: a faint overlay
// over the whole view's width for hovered and selected rows, the accent bar on
// selected ones, and a themed check box.
class TreeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TreeItemDelegate(QTreeView *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void _drawCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    // Null once the delegate has been given another parent.
    QTreeView *view() const;
};

namespace lumetta {

// The tree's shared behaviour over QTreeView or QTreeWidget.
template <class View>
class TreeViewBase : public View
{
public:
    void setBorderVisible(bool isVisible) { setItemViewBorderVisible(this, isVisible); }
    void setBorderRadius(int radius) { setItemViewBorderRadius(this, QStringLiteral("QTreeView"), radius); }

    SmoothScrollDelegate *scrollDelagate = nullptr;

protected:
    explicit TreeViewBase(QWidget *parent) : View(parent) {}

    void _initView()
    {
        scrollDelagate = new SmoothScrollDelegate(this);
        this->header()->setHighlightSections(false);
        this->header()->setDefaultAlignment(Qt::AlignCenter);
        this->setItemDelegate(new TreeItemDelegate(this));
        this->setIconSize(QSize(kTreeIconSize, kTreeIconSize));
        SorvelStyleSheet::TREE_VIEW.apply(this);
    }

    // The left edge is set to 15, not moved by 15: every depth draws its
    // chevron at the same place.
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override
    {
        QRect r(rect);
        r.moveLeft(kTreeBranchLeft);
        View::drawBranches(painter, r, index);
    }
};

} // namespace lumetta

// An item-based tree in the toolkit's look.
class TreeWidget : public lumetta::TreeViewBase<QTreeWidget>
{
    Q_OBJECT
public:
    explicit TreeWidget(QWidget *parent = nullptr);
};

// A model-based tree in the toolkit's look.
class TreeView : public lumetta::TreeViewBase<QTreeView>
{
    Q_OBJECT
public:
    explicit TreeView(QWidget *parent = nullptr);
};
