#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QFrame>
#include <QListWidget>
#include <QMetaObject>
#include <QModelIndex>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QStackedWidget>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

#include <utility>

#include "toolkit/components/widgets/button.h"

class QGraphicsDropShadowEffect;
class QHBoxLayout;
class QParallelAnimationGroup;
class QPropertyAnimation;
class QPushButton;
class QVBoxLayout;
class SmoothScrollBar;

namespace lumetta {

// Every calendar covers the 100 years before and after the year it is built in.
constexpr int kCalendarYearSpan = 100;
constexpr int kCalendarFrameWidth = 314;
constexpr int kCalendarFrameHeight = 355;
constexpr int kCalendarHeaderButtonWidth = 32;
constexpr int kCalendarHeaderButtonHeight = 34;
constexpr int kCalendarHeaderSpacing = 7;
constexpr int kCalendarCellSize = 76;
constexpr int kCalendarDayCellSize = 44;
// The week-day strip above the day cells.
constexpr int kCalendarWeekDayHeight = 38;
constexpr int kCalendarFirstScrollDuration = 1;
constexpr int kCalendarScrollDuration = 300;
constexpr double kCalendarFadedOpacity = 0.6;
constexpr int kCalendarPressedAlpha = 7;
constexpr int kCalendarHoverAlpha = 9;
constexpr int kCalendarGlyphSize = 10;
constexpr int kCalendarPressedGlyphSize = 9;
constexpr const char *kCalendarGlyphLight = "#5e5e5e";
constexpr const char *kCalendarGlyphDark = "#9c9c9c";
// The pop-up: margins around the page stack, its fade and slide.
constexpr int kCalendarPopupMarginLeft = 12;
constexpr int kCalendarPopupMarginTop = 8;
constexpr int kCalendarPopupMarginRight = 12;
constexpr int kCalendarPopupMarginBottom = 20;
constexpr int kCalendarPopupDuration = 150;
constexpr int kCalendarPopupSlide = 8;

// The header strip of week-day labels, Monday first, that both day pages put
// above their cells. The layout is set on the view itself.
struct WeekDayHeader
{
    QHBoxLayout *vBoxLayout;
    QWidget *weekDayGroup;
    QHBoxLayout *weekDayLayout;
};
WeekDayHeader buildWeekDayHeader(QWidget *view, const QStringList &weekDays);

namespace calendar {

// The glyph-only button of the calendar header. Another module has a global
// class of this name, so this one stays in its own namespace.
class ScrollButton : public TransparentToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(ScrollButton, TransparentToolButton)

    // Where the glyph goes: 10 x 10 centred, 9 x 9 while held down.
    QRectF glyphRect() const;

protected:
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
    void paintEvent(QPaintEvent *e) override;
};

} // namespace calendar

} // namespace lumetta

// Paints one calendar cell: a disc for today, the pressed and the hovered
// cell, an accent ring for the selected one, and a label that fades outside
// the page's range. Cells are told apart by model index.
class ScrollItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ScrollItemDelegate(const QDate &min, const QDate &max, QObject *parent = nullptr);

    void setRange(const QDate &min, const QDate &max);
    void setPressedIndex(const QModelIndex &index);
    void setCurrentIndex(const QModelIndex &index);
    void setSelectedIndex(const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QDate min;
    QDate max;
    QFont font;
    QModelIndex pressedIndex;
    QModelIndex currentIndex;
    QModelIndex selectedIndex;

protected:
    virtual void _drawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const;
    virtual void _drawText(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    virtual int _itemMargin() const;

    // The painting steps both painters share, once the cell's kind is known.
    void _paintBackground(QPainter *painter, const QStyleOptionViewItem &option, bool isCurrent,
                          bool isPressed, bool isSelected) const;
    void _paintText(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                    bool isCurrent, bool isPressed, bool isOutside) const;
};

class YearScrollItemDelegate : public ScrollItemDelegate
{
    Q_OBJECT
public:
    using ScrollItemDelegate::ScrollItemDelegate;

protected:
    int _itemMargin() const override;
};

class DayScrollItemDelegate : public ScrollItemDelegate
{
    Q_OBJECT
public:
    using ScrollItemDelegate::ScrollItemDelegate;

protected:
    int _itemMargin() const override;
};

// A grid of calendar cells that moves page by page, a page being pageRows
// rows of cols cells, through a hidden animated scroll bar.
class ScrollViewBase : public QListWidget
{
    Q_OBJECT
public:
    void scrollUp();
    void scrollDown();
    virtual void scrollToPage(int page);
    // The first and the last date of the page shown; two null dates here.
    virtual std::pair<QDate, QDate> currentPageRange() const;
    virtual void setDate(const QDate &value);
    virtual void scrollToDate(const QDate &value);
    // Hides QListView::gridSize, which answers the same once the grid is set.
    virtual QSize gridSize() const;

    void _setPressedIndex(const QModelIndex &index);
    void _setSelectedIndex(const QModelIndex &index);

    int cols = 4;
    int pageRows = 3;
    int currentPage = 0;
    SmoothScrollBar *vScrollBar;
    ScrollItemDelegate *delegate;
    QDate currentDate;
    QDate date;
    int minYear;
    int maxYear;

signals:
    void pageChanged(int page);

protected:
    // Builds the members only; takes the delegate over. The most derived
    // constructor then runs _finishInit(), so that the steps reach its overrides.
    ScrollViewBase(ScrollItemDelegate *delegate, QWidget *parent, lumetta::DeferInit);
    // Builds the cells, sets the list up and goes to the page of today.
    void _finishInit();

    virtual void _initItems() = 0;

    // Paging animates, except while the first show places the page.
    bool _isAnimated() const { return _animated; }
    // Whether the last press, of any button, landed on the cell that is current:
    // a press on a blank cell or beside the cells leaves the current one elsewhere.
    bool _pressHitCurrent() const;

    void wheelEvent(QWheelEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private slots:
    void _onFirstScrollFinished();

private:
    void _initWidget();

    QModelIndex _pressIndex;
    QMetaObject::Connection _firstScrollConnection;
    bool _animated = true;
    bool _isPlaced = false;
};

namespace lumetta::calendar {

// What the pop-up's pages and their one-page twins make of the page shown.
// The first and the second year of the page's range, "2020 - 2030".
QString rangeTitle(const ScrollViewBase *view);
// The year of the page shown, in plain digits.
QString yearTitle(const ScrollViewBase *view);
// The 1st of the month that the list's current cell names (January without
// one), in the year shown.
QDate monthPageDate(const ScrollViewBase *view);
// The month's name in the page's locale, then the year in plain digits.
QString monthTitle(const QWidget *page, const QDate &month);

} // namespace lumetta::calendar

// The frame around one page: a header with the title, reset, up and down
// buttons above the page's scroll view.
class CalendarViewBase : public QFrame
{
    Q_OBJECT
public:
    explicit CalendarViewBase(QWidget *parent = nullptr);

    void setScrollView(ScrollViewBase *view);
    void setResetEnabled(bool isEnabled);
    bool isResetEnabled() const;
    void setDate(const QDate &date);
    // Shows the page of date and retitles; unlike setDate it selects nothing
    // (the day pages' selected day stays).
    void scrollToDate(const QDate &date);
    void setTitle(const QString &title);
    // The date of the page shown; an invalid date here.
    virtual QDate currentPageDate() const;

    QPushButton *titleButton;
    lumetta::calendar::ScrollButton *resetButton;
    lumetta::calendar::ScrollButton *upButton;
    lumetta::calendar::ScrollButton *downButton;
    ScrollViewBase *scrollView = nullptr;
    QHBoxLayout *hBoxLayout;
    QVBoxLayout *vBoxLayout;

signals:
    void resetted();
    void titleClicked();
    void itemClicked(const QDate &date);

protected slots:
    void _onScrollUp();
    void _onScrollDown();

protected:
    virtual void _updateTitle();

private:
    void _initWidget();
};

// ---------------------------------------------------------------- year page

class YearScrollView : public ScrollViewBase
{
    Q_OBJECT
public:
    explicit YearScrollView(QWidget *parent = nullptr);

    void scrollToDate(const QDate &value) override;
    // The decade that holds most of the 16 years from the page's first year on.
    std::pair<QDate, QDate> currentPageRange() const override;

protected:
    void _initItems() override;
};

class YearCalendarView : public CalendarViewBase
{
    Q_OBJECT
public:
    explicit YearCalendarView(QWidget *parent = nullptr);

protected:
    void _updateTitle() override;
};

// ---------------------------------------------------------------- month page

class MonthScrollView : public ScrollViewBase
{
    Q_OBJECT
public:
    explicit MonthScrollView(QWidget *parent = nullptr);

    void scrollToDate(const QDate &value) override;
    std::pair<QDate, QDate> currentPageRange() const override;

    QStringList months;

protected:
    void _initItems() override;
};

class MonthCalendarView : public CalendarViewBase
{
    Q_OBJECT
public:
    explicit MonthCalendarView(QWidget *parent = nullptr);

    QDate currentPageDate() const override;

protected:
    void _updateTitle() override;
};

// ---------------------------------------------------------------- day page

class DayScrollView : public ScrollViewBase
{
    Q_OBJECT
public:
    // Pages are the months from January of minYear to December of maxYear.
    static constexpr int kLastPage = (2 * lumetta::kCalendarYearSpan + 1) * 12 - 1;

    explicit DayScrollView(QWidget *parent = nullptr);

    QSize gridSize() const override;
    void setDate(const QDate &value) override;
    void scrollToDate(const QDate &value) override;
    void scrollToPage(int page) override;
    std::pair<QDate, QDate> currentPageRange() const override;
    QDate _pageToDate() const;
    int _dateToRow(const QDate &value) const;

    QHBoxLayout *vBoxLayout;
    QStringList weekDays;
    QWidget *weekDayGroup;
    QHBoxLayout *weekDayLayout;

protected:
    void _initItems() override;
    void mouseReleaseEvent(QMouseEvent *e) override;
};

class DayCalendarView : public CalendarViewBase
{
    Q_OBJECT
public:
    explicit DayCalendarView(QWidget *parent = nullptr);

    QDate currentPageDate() const override;

protected:
    void _updateTitle() override;
};

// ---------------------------------------------------------------- pop-up

namespace lumetta {

// The three levels both calendars stack, day page first, and the moves between
// them: a page's title climbs a level, a cell descends one, a day ends the
// calendar. Base is the widget the calendar is; the calendar supplies how it
// closes and emits its signals.
template <class Base, class Day, class Month, class Year>
class CalendarLevels : public Base
{
public:
    bool isRestEnabled() const { return _isResetEnabled; }
    void setResetEnabled(bool isEnabled)
    {
        _isResetEnabled = isEnabled;
        yearView->setResetEnabled(isEnabled);
        monthView->setResetEnabled(isEnabled);
        dayView->setResetEnabled(isEnabled);
    }
    // Not checked: the pickers hand in only valid dates.
    void setDate(const QDate &value)
    {
        dayView->setDate(value);
        date = value;
    }

    QDate date;
    QStackedWidget *stackedWidget = nullptr;
    Year *yearView = nullptr;
    Month *monthView = nullptr;
    Day *dayView = nullptr;

protected:
    explicit CalendarLevels(QWidget *parent) : Base(parent) {}

    void _createPages()
    {
        stackedWidget = new QStackedWidget(this);
        yearView = new Year(this);
        monthView = new Month(this);
        dayView = new Day(this);
    }
    void _stackPages()
    {
        stackedWidget->addWidget(dayView);
        stackedWidget->addWidget(monthView);
        stackedWidget->addWidget(yearView);
    }
    void _connectPages()
    {
        QObject::connect(dayView, &CalendarViewBase::titleClicked, this, [this] { _onDayViewTitleClicked(); });
        QObject::connect(monthView, &CalendarViewBase::titleClicked, this, [this] { _onMonthTitleClicked(); });
        QObject::connect(monthView, &CalendarViewBase::itemClicked, this,
                         [this](const QDate &d) { _onMonthItemClicked(d); });
        QObject::connect(yearView, &CalendarViewBase::itemClicked, this,
                         [this](const QDate &d) { _onYearItemClicked(d); });
        QObject::connect(dayView, &CalendarViewBase::itemClicked, this,
                         [this](const QDate &d) { _onDayItemClicked(d); });
        for (CalendarViewBase *page : {static_cast<CalendarViewBase *>(monthView),
                                       static_cast<CalendarViewBase *>(yearView),
                                       static_cast<CalendarViewBase *>(dayView)})
            QObject::connect(page, &CalendarViewBase::resetted, this, [this] { _onResetted(); });
    }

    void _onDayViewTitleClicked()
    {
        stackedWidget->setCurrentWidget(monthView);
        monthView->setDate(dayView->currentPageDate());
    }
    void _onMonthTitleClicked()
    {
        stackedWidget->setCurrentWidget(yearView);
        yearView->setDate(monthView->currentPageDate());
    }
    void _onMonthItemClicked(const QDate &value)
    {
        stackedWidget->setCurrentWidget(dayView);
        dayView->scrollToDate(value);
    }
    // A year page may show a few years beyond the range; the month page then
    // opens on the nearest year it has.
    void _onYearItemClicked(const QDate &value)
    {
        stackedWidget->setCurrentWidget(monthView);
        const ScrollViewBase *months = monthView->scrollView;
        const int year = qBound(months->minYear, value.year(), months->maxYear);
        monthView->setDate(year == value.year() ? value : QDate(year, 1, 1));
    }
    void _onDayItemClicked(const QDate &value)
    {
        _closeCalendar();
        if (value == date)
            return;
        date = value;
        _emitDateChanged(value);
    }
    void _onResetted()
    {
        QPointer<QObject> guard(this);
        _emitResetted();
        if (guard)
            _closeCalendar();
    }

    virtual void _closeCalendar() = 0;
    virtual void _emitDateChanged(const QDate &value) = 0;
    virtual void _emitResetted() = 0;

    bool _isResetEnabled = false;
};

} // namespace lumetta

// The pop-up calendar: day, month and year pages stacked in a translucent
// window that fades and slides in and destroys itself when it closes.
class CalendarView
    : public lumetta::CalendarLevels<QWidget, DayCalendarView, MonthCalendarView, YearCalendarView>
{
    Q_OBJECT
public:
    explicit CalendarView(QWidget *parent = nullptr);

    void setShadowEffect(double blurRadius = 30, const QPointF &offset = QPointF(0, 8),
                         const QColor &color = QColor(0, 0, 0, 30));
    // Opens with the top-left near the global point, kept on the current screen.
    void exec(const QPoint &pos, bool ani = true);

    QHBoxLayout *hBoxLayout;
    QPropertyAnimation *opacityAni;
    QPropertyAnimation *slideAni;
    QParallelAnimationGroup *aniGroup;
    QGraphicsDropShadowEffect *shadowEffect = nullptr;

signals:
    void resetted();
    void dateChanged(const QDate &date);

protected:
    void _closeCalendar() override;
    void _emitDateChanged(const QDate &value) override;
    void _emitResetted() override;

private:
    void _initWidget();
};
