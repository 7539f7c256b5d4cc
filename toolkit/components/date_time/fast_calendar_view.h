#pragma once

#include <QDate>
#include <QStringList>

#include "toolkit/components/date_time/calendar_view.h"
#include "toolkit/components/widgets/flyout.h"

// Paints the cells of the one-page calendar: today and the selected day are
// recognised by the date a cell carries, not by its position.
class FastScrollItemDelegate : public ScrollItemDelegate
{
    Q_OBJECT
public:
    FastScrollItemDelegate(const QDate &min, const QDate &max, QObject *parent = nullptr);

    void setSelectedDate(const QDate &date);
    void setCurrentDate(const QDate &date);

    // A null date marks no cell.
    QDate selectedDate;
    QDate currentDate;

protected:
    // A cell without a valid date is not painted.
    void _drawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const override;
    void _drawText(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class FastYearScrollItemDelegate : public FastScrollItemDelegate
{
    Q_OBJECT
public:
    using FastScrollItemDelegate::FastScrollItemDelegate;

protected:
    int _itemMargin() const override;
};

class FastDayScrollItemDelegate : public FastScrollItemDelegate
{
    Q_OBJECT
public:
    using FastScrollItemDelegate::FastScrollItemDelegate;

protected:
    int _itemMargin() const override;
};

// A grid that keeps one page of cells and rewrites them for every page; it
// never scrolls, and the wheel does nothing.
class FastScrollViewBase : public ScrollViewBase
{
    Q_OBJECT
public:
    void scrollToPage(int page) override;
    virtual int pageCount() const;
    int pageSize() const;
    void _setSelectedDate(const QDate &date);

    FastScrollItemDelegate *fastDelegate() const;

protected:
    FastScrollViewBase(FastScrollItemDelegate *delegate, QWidget *parent, lumetta::DeferInit);
    // The base's steps, then the page's range and today handed to the delegate.
    void _finishInit();

    virtual void _updateItems() {}

    void wheelEvent(QWheelEvent *e) override;
};

// ---------------------------------------------------------------- year page

class FastYearScrollView : public FastScrollViewBase
{
    Q_OBJECT
public:
    explicit FastYearScrollView(QWidget *parent = nullptr);

    void scrollToDate(const QDate &value) override;
    // The decade of the page: 1 January of its first and of its last year.
    std::pair<QDate, QDate> currentPageRange() const override;
    // Enough decades to reach maxYear.
    int pageCount() const override;
    // The first year of the decade on page 0.
    int _startYear() const;

    QList<int> years;

protected:
    void _initItems() override;
    void _updateItems() override;
};

class FastYearCalendarView : public CalendarViewBase
{
    Q_OBJECT
public:
    explicit FastYearCalendarView(QWidget *parent = nullptr);

protected:
    void _updateTitle() override;
};

// ---------------------------------------------------------------- month page

class FastMonthScrollView : public FastScrollViewBase
{
    Q_OBJECT
public:
    explicit FastMonthScrollView(QWidget *parent = nullptr);

    void scrollToDate(const QDate &value) override;
    std::pair<QDate, QDate> currentPageRange() const override;
    int pageCount() const override;

    QStringList months;

protected:
    void _initItems() override;
    void _updateItems() override;
};

class FastMonthCalendarView : public CalendarViewBase
{
    Q_OBJECT
public:
    explicit FastMonthCalendarView(QWidget *parent = nullptr);

    QDate currentPageDate() const override;

protected:
    void _updateTitle() override;
};

// ---------------------------------------------------------------- day page

class FastDayScrollView : public FastScrollViewBase
{
    Q_OBJECT
public:
    explicit FastDayScrollView(QWidget *parent = nullptr);

    QSize gridSize() const override;
    void setDate(const QDate &value) override;
    void scrollToDate(const QDate &value) override;
    std::pair<QDate, QDate> currentPageRange() const override;
    QDate _pageToDate() const;
    int _dateToRow(const QDate &value) const;
    int pageCount() const override;

    QHBoxLayout *vBoxLayout;
    QStringList weekDays;
    QWidget *weekDayGroup;
    QHBoxLayout *weekDayLayout;

protected:
    void _initItems() override;
    void _updateItems() override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    // The blank cells before 1 January of minYear on page 0.
    int _bias() const;
};

class FastDayCalendarView : public CalendarViewBase
{
    Q_OBJECT
public:
    explicit FastDayCalendarView(QWidget *parent = nullptr);

    QDate currentPageDate() const override;

protected:
    void _updateTitle() override;
};

// ---------------------------------------------------------------- calendar

// The calendar a flyout shows: the fast pages stacked over a rounded card.
class FastCalendarView
    : public lumetta::CalendarLevels<FlyoutViewBase, FastDayCalendarView, FastMonthCalendarView, FastYearCalendarView>
{
    Q_OBJECT
public:
    static constexpr QColor kLightBackground{248, 248, 248};
    static constexpr QColor kDarkBackground{40, 40, 40};
    static constexpr QColor kLightBorder{234, 234, 234};
    static constexpr QColor kDarkBorder{23, 23, 23};

    explicit FastCalendarView(QWidget *parent = nullptr);

    QHBoxLayout *hBoxLayout;

signals:
    void dateChanged(const QDate &date);
    void resetted();

protected:
    void paintEvent(QPaintEvent *e) override;

    // Closes the window that holds the view: the flyout showing it.
    void _closeCalendar() override;
    void _emitDateChanged(const QDate &value) override;
    void _emitResetted() override;

private:
    void _initWidget();
};
