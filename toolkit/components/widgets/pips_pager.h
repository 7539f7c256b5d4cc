#pragma once

#include <QAbstractItemView>
#include <QListWidget>
#include <QSize>
#include <QStyledItemDelegate>

#include "toolkit/components/widgets/button.h"

class SmoothScrollBar;

namespace lumetta {

// When each of the pager's arrow buttons may show.
enum class PipsScrollButtonDisplayMode {
    ALWAYS = 0,
    ON_HOVER = 1,
    NEVER = 2,
};

constexpr int kPipsGridSize = 12;
constexpr int kPipsVisibleNumber = 5;
// Room for the arrow buttons at both ends of the dots.
constexpr int kPipsViewportMargin = 15;
constexpr int kPipsButtonSize = 12;
constexpr int kPipsToolTipDelay = 1000;
constexpr int kPagedScrollDuration = 500;

// The caret glyph of the pager's and the flip view's paging buttons.
constexpr double kPagingGlyphSize = 8;
constexpr double kPagingPressedGlyphSize = 6;
constexpr double kPagingOpacityLight = 0.45;
constexpr double kPagingActiveOpacityLight = 0.616;
constexpr double kPagingOpacityDark = 0.541;
constexpr double kPagingActiveOpacityDark = 0.773;

// Draws a paging button's caret centred in a widget of the size: black or
// white by theme, smaller while pressed, at the button's opacity times the
// glyph's own (higher while active, that is hovered or pressed).
void drawPagingCaret(QPainter *painter, const IconValue &icon, const QSize &size, bool active, bool pressed,
                     qreal opacity = 1);

// What the pager and the flip view share: items fixed in place, per-pixel
// scrolling through a hidden smooth bar of the orientation, Qt's bars off.
SmoothScrollBar *setUpPagedList(QListWidget *list, Qt::Orientation orientation);

namespace pips {

// The pager's 12 x 12 arrow: nothing but its caret glyph.
class ScrollButton : public ToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(ScrollButton, ToolButton)

protected:
    void _postInit() override;
    void paintEvent(QPaintEvent *e) override;
};

// Paints each page as a dot centred 6 px into its cell: larger while current
// or hovered, darker while hovered or pressed.
class PipsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PipsDelegate(QObject *parent = nullptr);

    // -1: no dot. Each call repaints the whole viewport of the pager.
    void setPressedRow(int row);
    void setHoveredRow(int row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    int hoveredRow = -1;
    int pressedRow = -1;

private:
    void _updateView() const;
};

} // namespace pips
} // namespace lumetta

// A row (or column) of page dots, one per page, showing a window of
// visibleNumber dots centred on the current page, with optional arrows at
// both ends. Every move made through the pager is announced, also a move to
// the page already current.
class PipsPager : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(int visibleNumber READ getVisibleNumber WRITE setVisibleNumber)
    Q_PROPERTY(int pageNumber READ getPageNumber WRITE setPageNumber)

public:
    explicit PipsPager(QWidget *parent = nullptr);
    explicit PipsPager(Qt::Orientation orientation, QWidget *parent = nullptr);

    void setPageNumber(int n);
    int getPageNumber() const { return count(); }
    // Stored unchecked; the window is re-centred at the next page move.
    void setVisibleNumber(int n);
    int getVisibleNumber() const { return _visibleNumber; }

    // These take the place of the list view's operations of the same names
    // for the pager's callers; the list view's own work keeps its own.
    // An index outside 0..count()-1 is ignored.
    void setCurrentIndex(int index);
    // The current page, -1 when there is none.
    int currentIndex() const;
    // Centres the window on the item and announces it; the hint is ignored.
    void scrollToItem(QListWidgetItem *item, QAbstractItemView::ScrollHint hint = PositionAtCenter);
    // Fixes the pager's length along its orientation.
    void adjustSize();

    bool isHorizontal() const { return orientation == Qt::Horizontal; }
    bool isPreviousButtonVisible() const;
    bool isNextButtonVisible() const;
    void setPreviousButtonDisplayMode(lumetta::PipsScrollButtonDisplayMode mode);
    void setNextButtonDisplayMode(lumetta::PipsScrollButtonDisplayMode mode);

    const Qt::Orientation orientation;
    bool isHover = false;
    lumetta::pips::PipsDelegate *delegate = nullptr;
    SmoothScrollBar *scrollBar = nullptr;
    lumetta::pips::ScrollButton *preButton = nullptr;
    lumetta::pips::ScrollButton *nextButton = nullptr;
    lumetta::PipsScrollButtonDisplayMode previousButtonDisplayMode = lumetta::PipsScrollButtonDisplayMode::NEVER;
    lumetta::PipsScrollButtonDisplayMode nextButtonDisplayMode = lumetta::PipsScrollButtonDisplayMode::NEVER;

public slots:
    void scrollNext();
    void scrollPrevious();

signals:
    void currentIndexChanged(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

    void _updateScrollButtonVisibility();

    int _visibleNumber = lumetta::kPipsVisibleNumber;

private slots:
    void _setPressedItem(QListWidgetItem *item);
    void _setHoveredItem(QListWidgetItem *item);

private:
    void _postInit();
    // The scroll position that puts the item's dot in the window's middle.
    int _centredValue(const QListWidgetItem *item) const;
};

class HorizontalPipsPager : public PipsPager
{
    Q_OBJECT
public:
    explicit HorizontalPipsPager(QWidget *parent = nullptr);
};

class VerticalPipsPager : public PipsPager
{
    Q_OBJECT
public:
    explicit VerticalPipsPager(QWidget *parent = nullptr);
};
