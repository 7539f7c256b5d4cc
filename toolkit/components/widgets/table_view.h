#pragma once

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>

#include <optional>

#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/scroll_bar.h"
#include "toolkit/components/widgets/tool_tip.h"

class QTableWidgetItem;

namespace lumetta {

// Rows the views hand to their painter: every row this tall in a table.
constexpr int kTableRowHeight = 38;
constexpr int kItemToolTipDelay = 100;
constexpr int kItemCheckBoxSize = 19;
constexpr double kItemCheckBoxRadius = 4.5;
constexpr int kItemIndicatorWidth = 3;
constexpr double kItemIndicatorRadius = 1.5;
// Share of the row fill's height kept free above and below the accent bar.
constexpr double kIndicatorInset = 0.257;
constexpr double kIndicatorInsetPressed = 0.35;

// An optional selection command: absent, or without a flag, means Qt's
// one-argument form of the operation.
using SelectionCommand = std::optional<QItemSelectionModel::SelectionFlags>;

inline bool hasSelectionFlags(const SelectionCommand &command)
{
    return command && *command != QItemSelectionModel::NoUpdate;
}

// Inset of the accent bar in a row fill of height h; ties go to the even number.
int indicatorInset(int height, bool pressed);

// The themed check box of an item: an outlined empty box when unchecked, an
// accent box with the check mark when checked, with the bar for any other state.
void drawItemCheckBox(QPainter *painter, const QRectF &box, Qt::CheckState state);

// The item's own font or the 13-pixel toolkit font; the item's own text colour
// or the theme's, also for selected items.
void initItemTextStyle(QStyleOptionViewItem *option, const QModelIndex &index);

// The family's outer border (dynamic property "isBorderVisible") and corner
// radius, the latter as "<selector>{border-radius: <n>px}" for both themes.
void setItemViewBorderVisible(QAbstractItemView *view, bool isVisible);
void setItemViewBorderRadius(QAbstractItemView *view, const QString &selector, int radius);

} // namespace lumetta

// Paints the cells of a row as one fill whose strength follows the row state
// its view hands over (hovered, pressed, selected rows), with the accent bar
// on a selected row's first cell and a themed check box.
class TableItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The view it paints for; the tool tips attach to it.
    explicit TableItemDelegate(QAbstractItemView *parent);

    void setHoverRow(int row);
    void setPressedRow(int row);
    // The rows of the indexes; a pressed row among them is pressed no more.
    void setSelectedRows(const QModelIndexList &indexes);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    int margin = 2;
    int hoverRow = -1;
    int pressedRow = -1;
    QSet<int> selectedRows;
    lumetta::ItemViewToolTipDelegate *tooltipDelegate = nullptr;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

    // Each hook is given the row fill already shrunk by the margin, with the
    // painter clipped to the cell, its pen off and its brush set.
    virtual void _drawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const;
    virtual void _drawIndicator(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const;
    virtual void _drawCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const;

    // The accent bar at x in the row fill, by the row's pressed state.
    void _drawIndicatorBar(QPainter *painter, const QRect &fill, int row, int x) const;

    // The view it paints for; null once it has been given another parent.
    QAbstractItemView *view() const;
};

namespace lumetta {

// What the table and the list share: they follow the pointer, the buttons, the
// keys and their own selection operations, hand the hovered, pressed and
// selected rows to their painter and repaint. View is the Qt view class,
// Delegate the painter type a caller may install.
template <class View, class Delegate>
class RowStateViewBase : public View
{
public:
    bool isSelectRightClickedRow() const { return _isSelectRightClickedRow; }
    void setSelectRightClickedRow(bool isSelect) { _isSelectRightClickedRow = isSelect; }

    // The painter that receives the row state from now on; the old one stays
    // a child of the view.
    void setItemDelegate(Delegate *itemDelegate)
    {
        delegate = itemDelegate;
        View::setItemDelegate(itemDelegate);
    }

    void clearSelection()
    {
        View::clearSelection();
        updateSelectedRows();
    }

    void setCurrentIndex(const QModelIndex &index)
    {
        View::setCurrentIndex(index);
        updateSelectedRows();
    }

    void updateSelectedRows() { _setSelectedRows(this->selectedIndexes()); }

    Delegate *delegate = nullptr;

protected:
    explicit RowStateViewBase(QWidget *parent) : View(parent) {}

    // The views' entered and pressed signals feed the hovered and pressed rows.
    void _connectRowState()
    {
        QObject::connect(this, &QAbstractItemView::entered, this,
                         [this](const QModelIndex &index) { _setHoverRow(index.row()); });
        QObject::connect(this, &QAbstractItemView::pressed, this,
                         [this](const QModelIndex &index) { _setPressedRow(index.row()); });
    }

    void _setHoverRow(int row)
    {
        delegate->setHoverRow(row);
        this->viewport()->update();
    }

    void _setPressedRow(int row)
    {
        if (this->selectionMode() == QAbstractItemView::NoSelection)
            return;
        delegate->setPressedRow(row);
        this->viewport()->update();
    }

    void _setSelectedRows(const QModelIndexList &indexes)
    {
        if (this->selectionMode() == QAbstractItemView::NoSelection)
            return;
        delegate->setSelectedRows(indexes);
        this->viewport()->update();
    }

    void leaveEvent(QEvent *e) override
    {
        View::leaveEvent(e);
        _setHoverRow(-1);
    }

    void resizeEvent(QResizeEvent *e) override
    {
        View::resizeEvent(e);
        this->viewport()->update();
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        View::keyPressEvent(e);
        updateSelectedRows();
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton || _isSelectRightClickedRow) {
            View::mousePressEvent(e);
            return;
        }
        // Another button only shows the row as pressed: the selection, the
        // current index and the pressed signal stay as they were.
        const QModelIndex index = this->indexAt(e->position().toPoint());
        if (index.isValid())
            _setPressedRow(index.row());
        QWidget::mousePressEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        View::mouseReleaseEvent(e);
        updateSelectedRows();
        if (this->indexAt(e->position().toPoint()).row() < 0 || e->button() == Qt::RightButton)
            _setPressedRow(-1);
    }

    bool _isSelectRightClickedRow = false;
};

// The table's shared behaviour over QTableView or QTableWidget: gridless,
// whole-row selection, 38-pixel rows, alternating shading, smooth scrolling.
template <class View>
class TableBase : public RowStateViewBase<View, TableItemDelegate>
{
    using Base = RowStateViewBase<View, TableItemDelegate>;

public:
    void setBorderVisible(bool isVisible) { setItemViewBorderVisible(this, isVisible); }
    void setBorderRadius(int radius) { setItemViewBorderRadius(this, QStringLiteral("QTableView"), radius); }

    void selectAll() override
    {
        View::selectAll();
        this->updateSelectedRows();
    }

    void selectRow(int row)
    {
        View::selectRow(row);
        this->updateSelectedRows();
    }

    SmoothScrollDelegate *scrollDelagate = nullptr;

protected:
    explicit TableBase(QWidget *parent) : Base(parent)
    {
        this->delegate = new TableItemDelegate(this);
        scrollDelagate = new SmoothScrollDelegate(this);
        this->_isSelectRightClickedRow = false;
        SorvelStyleSheet::TABLE_VIEW.apply(this);

        this->setShowGrid(false);
        this->setMouseTracking(true);
        this->setAlternatingRowColors(true);
        this->setItemDelegate(this->delegate);
        this->setSelectionBehavior(QAbstractItemView::SelectRows);
        this->horizontalHeader()->setHighlightSections(false);
        this->verticalHeader()->setHighlightSections(false);
        this->verticalHeader()->setDefaultSectionSize(kTableRowHeight);

        this->_connectRowState();
        QObject::connect(this->verticalHeader(), &QHeaderView::sectionClicked, this,
                         [this](int row) { selectRow(row); });
    }
};

} // namespace lumetta

// An item-based table in the toolkit's look.
class TableWidget : public lumetta::TableBase<QTableWidget>
{
    Q_OBJECT
    Q_PROPERTY(bool selectRightClickedRow READ isSelectRightClickedRow WRITE setSelectRightClickedRow)
public:
    explicit TableWidget(QWidget *parent = nullptr);

    // An empty cell has no item: no cell becomes current then.
    void setCurrentCell(int row, int column, const lumetta::SelectionCommand &command = std::nullopt);
    void setCurrentItem(QTableWidgetItem *item, const lumetta::SelectionCommand &command = std::nullopt);
};

// A model-based table in the toolkit's look.
class TableView : public lumetta::TableBase<QTableView>
{
    Q_OBJECT
    Q_PROPERTY(bool selectRightClickedRow READ isSelectRightClickedRow WRITE setSelectRightClickedRow)
public:
    explicit TableView(QWidget *parent = nullptr);
};
