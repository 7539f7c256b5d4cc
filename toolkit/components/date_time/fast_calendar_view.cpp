/*
 * Draws a calendar of year, month and day pages in which turning a page rewrites a fixed set of
 * list cells instead of scrolling a long list. Each view turns a date into a page number;
 * scrollToPage stores it, lets _updateItems write the new dates into the cells, gives the delegate
 * the page's range and then signals pageChanged. The date under Qt::UserRole links the parts: the
 * delegate compares it with the current, selected and range dates, and the day view selects it on
 * a click. FastCalendarView stacks the pages in one framed widget.
 */
#include "toolkit/components/date_time/fast_calendar_view.h"

#include "toolkit/base/config.h"
#include "toolkit/components/date_time/date_time_clock.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

using namespace lumetta;

namespace {

// A cell without a stored date yields an invalid QDate, which the painters take as a blank cell.
QDate itemDate(const QModelIndex &index)
{
    return index.data(Qt::UserRole).toDate();
}

// The flags of a newly made list item, which a rewritten date cell gets back.
Qt::ItemFlags newItemFlags()
{
    static const Qt::ItemFlags flags = QListWidgetItem().flags();
    return flags;
}

} // namespace

// ---------------------------------------------------------------- cell painters

FastScrollItemDelegate::FastScrollItemDelegate(const QDate &min, const QDate &max, QObject *parent)
    : ScrollItemDelegate(min, max, parent), currentDate(DateTimeClock::today())
{
}

// Stores the date without repainting; _setSelectedDate on the view adds the update.
void FastScrollItemDelegate::setSelectedDate(const QDate &date)
{
    selectedDate = date;
}

void FastScrollItemDelegate::setCurrentDate(const QDate &date)
{
    currentDate = date;
}

void FastScrollItemDelegate::_drawBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    const QDate date = itemDate(index);
    if (!date.isValid())
        return;
    _paintBackground(painter, option, date == currentDate, index == pressedIndex, date == selectedDate);
}

void FastScrollItemDelegate::_drawText(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const QDate date = itemDate(index);
    if (!date.isValid())
        return;
    // The view keeps min and max at the current page's range, so the last flag marks cells of
    // neighbouring pages, such as 29 February on the page of March 2024.
    _paintText(painter, option, index, date == currentDate, index == pressedIndex, date < min || date > max);
}

int FastYearScrollItemDelegate::_itemMargin() const
{
    return 8;
}

int FastDayScrollItemDelegate::_itemMargin() const
{
    return 3;
}

// ---------------------------------------------------------------- scroll view base

FastScrollViewBase::FastScrollViewBase(FastScrollItemDelegate *delegate, QWidget *parent, DeferInit tag)
    : ScrollViewBase(delegate, parent, tag)
{
}

// Run from the constructors of the concrete views, because a virtual call made in a base
// constructor would not reach their overrides. The delegate starts with null dates and gets its
// first range here.
void FastScrollViewBase::_finishInit()
{
    ScrollViewBase::_finishInit();
    const auto [first, last] = currentPageRange();
    delegate->setRange(first, last);
    fastDelegate()->setCurrentDate(currentDate);
}

FastScrollItemDelegate *FastScrollViewBase::fastDelegate() const
{
    // The cast holds because the constructor takes no other kind of delegate.
    return static_cast<FastScrollItemDelegate *>(delegate);
}

void FastScrollViewBase::scrollToPage(int page)
{
    // A page out of range changes no cell and sends no signal, so scrollToDate can pass on dates
    // beyond the calendar.
    if (page < 0 || page >= pageCount())
        return;

    // The cells are rewritten in place; nothing scrolls.
    currentPage = page;
    _updateItems();
    // The range is computed from currentPage, so it follows that assignment; it precedes the
    // signal so that listeners find page, cells and range in agreement.
    const auto [first, last] = currentPageRange();
    delegate->setRange(first, last);
    emit pageChanged(page);
}

int FastScrollViewBase::pageCount() const
{
    const int years = maxYear - minYear + 1;
    const int size = pageSize();
    // Rounds up: 201 years at 16 cells a page give 216 / 16, or 13 pages, the last one partly
    // filled.
    return (years + size - 1) / size;
}

int FastScrollViewBase::pageSize() const
{
    return pageRows * cols;
}

void FastScrollViewBase::_setSelectedDate(const QDate &date)
{
    fastDelegate()->setSelectedDate(date);
    viewport()->update();
}

void FastScrollViewBase::wheelEvent(QWheelEvent *)
{
    // Accepted and dropped: neither this list nor its parent scrolls.
}

// ---------------------------------------------------------------- year page

FastYearScrollView::FastYearScrollView(QWidget *parent)
    : FastScrollViewBase(new FastYearScrollItemDelegate(QDate(), QDate()), parent, DeferInit{})
{
    _finishInit();
    // The year cells hold 1 January, so today is cut to that day for the delegate's equality test
    // to match. It must follow _finishInit, which sets the uncut date.
    fastDelegate()->setCurrentDate(QDate(currentDate.year(), 1, 1));
}

void FastYearScrollView::_initItems()
{
    years.clear();
    for (int year = minYear; year <= maxYear; ++year)
        years << year;

    // The cells are made once, here. The range must span at least this many years, as at() allows
    // no index past the end.
    const int cells = cols * cols;
    QStringList texts;
    for (int i = 0; i < cells; ++i)
        texts << QString::number(years.at(i));
    addItems(texts);

    const QSize hint = sizeHint();
    for (int row = 0; row < cells; ++row) {
        item(row)->setData(Qt::UserRole, QDate(years.at(row), 1, 1));
        item(row)->setSizeHint(hint);
    }
}

int FastYearScrollView::_startYear() const
{
    // A range starting in 1901 or 1922 begins its pages at 1900 or 1920, one starting in 1924 at
    // 1930.
    const int r = floorMod(minYear, 10);
    return r <= 2 ? minYear - r : minYear - r + 10;
}

void FastYearScrollView::scrollToDate(const QDate &value)
{
    // floorDiv rounds down: from a start of 1920, the year 2024 gives page 10 and 1915 gives -1,
    // which scrollToPage rejects. Plain division would turn 1915 into page 0.
    scrollToPage(floorDiv(value.year() - _startYear(), 10));
}

std::pair<QDate, QDate> FastYearScrollView::currentPageRange() const
{
    const int first = currentPage * 10 + _startYear();
    // 1 January of the tenth year is enough as the end, since the cells hold that day too.
    return {QDate(first, 1, 1), QDate(first + 9, 1, 1)};
}

// From a first decade of 1920 to a maxYear of 2124 this gives 20 + 1 = 21 pages.
int FastYearScrollView::pageCount() const
{
    // Counted in decades from the first one, so that the decade of maxYear has a page.
    return floorDiv(maxYear - _startYear(), 10) + 1;
}

void FastYearScrollView::_updateItems()
{
    // With a minYear of 1924, the page of 2020 starts its cells at 2020 and that of 2030 at 2028,
    // because 2030 - 1924 = 106 leaves 2 when divided by 4.
    const int first = currentPageRange().first.year();
    // Every year keeps its column on every page that shows it.
    const int left = first - floorMod(first - minYear, 4);
    for (int row = 0; row < count(); ++row) {
        const int year = left + row;
        item(row)->setText(QString::number(year));
        item(row)->setData(Qt::UserRole, QDate(year, 1, 1));
    }
}

FastYearCalendarView::FastYearCalendarView(QWidget *parent) : CalendarViewBase(parent)
{
    setScrollView(new FastYearScrollView(this));
    titleButton->setEnabled(false);
}

void FastYearCalendarView::_updateTitle()
{
    // The decade's own last year: its range ends on 1 January of that year.
    if (scrollView)
        setTitle(calendar::rangeTitle(scrollView));
}

// ---------------------------------------------------------------- month page

FastMonthScrollView::FastMonthScrollView(QWidget *parent)
    : FastScrollViewBase(new FastYearScrollItemDelegate(QDate(), QDate()), parent, DeferInit{})
{
    _finishInit();
    // Cut to the first of the month, the day each month cell holds.
    fastDelegate()->setCurrentDate(QDate(currentDate.year(), currentDate.month(), 1));
}

void FastMonthScrollView::_initItems()
{
    // Four months of the next year follow the twelve, which makes sixteen cells; row 13 is
    // February of the year after minYear.
    months = {tr("Jan"), tr("Feb"), tr("Mar"), tr("Apr"), tr("May"), tr("Jun"), tr("Jul"), tr("Aug"),
              tr("Sep"), tr("Oct"), tr("Nov"), tr("Dec"), tr("Jan"), tr("Feb"), tr("Mar"), tr("Apr")};
    addItems(months);
    for (int row = 0; row < months.size(); ++row) {
        item(row)->setData(Qt::UserRole, QDate(minYear + row / 12, row % 12 + 1, 1));
        item(row)->setSizeHint(gridSize());
    }
}

void FastMonthScrollView::scrollToDate(const QDate &value)
{
    scrollToPage(value.year() - minYear);
}

std::pair<QDate, QDate> FastMonthScrollView::currentPageRange() const
{
    const int year = minYear + currentPage;
    // Ends with December, so the last four cells fall outside the range and are drawn that way.
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

int FastMonthScrollView::pageCount() const
{
    return maxYear - minYear + 1;
}

void FastMonthScrollView::_updateItems()
{
    // The names can stay because a row stands for the same month on every page; just the year in
    // its date changes.
    const int year = minYear + currentPage;
    for (int row = 0; row < count(); ++row)
        item(row)->setData(Qt::UserRole, QDate(year + row / 12, row % 12 + 1, 1));
}

FastMonthCalendarView::FastMonthCalendarView(QWidget *parent) : CalendarViewBase(parent)
{
    setScrollView(new FastMonthScrollView(this));
}

void FastMonthCalendarView::_updateTitle()
{
    if (scrollView)
        setTitle(calendar::yearTitle(scrollView));
}

QDate FastMonthCalendarView::currentPageDate() const
{
    // A current cell of the next year's months still names a month of this year.
    return scrollView ? calendar::monthPageDate(scrollView) : QDate();
}

// ---------------------------------------------------------------- day page

FastDayScrollView::FastDayScrollView(QWidget *parent)
    : FastScrollViewBase(new FastDayScrollItemDelegate(QDate(), QDate()), parent, DeferInit{})
{
    _finishInit();

    weekDays = {tr("Mo"), tr("Tu"), tr("We"), tr("Th"), tr("Fr"), tr("Sa"), tr("Su")};
    const WeekDayHeader header = buildWeekDayHeader(this, weekDays);
    vBoxLayout = header.vBoxLayout;
    weekDayGroup = header.weekDayGroup;
    weekDayLayout = header.weekDayLayout;
    // Keeps the strip above the cells free for the weekday header.
    setViewportMargins(0, kCalendarWeekDayHeight, 0, 0);
}

QSize FastDayScrollView::gridSize() const
{
    return QSize(kCalendarDayCellSize, kCalendarDayCellSize);
}

int FastDayScrollView::_bias() const
{
    // Counts the cells before 1 January in a week that starts on Monday: a Tuesday, as in 1924,
    // gives 1.
    return QDate(minYear, 1, 1).dayOfWeek() - 1;
}

void FastDayScrollView::_initItems()
{
    // Set before pageSize() is used below: 6 * 7 = 42 cells, enough for 31 days after up to 6
    // leading cells.
    cols = 7;
    pageRows = 6;
    const QDate start(minYear, 1, 1);
    const int bias = _bias();
    // These cells get neither a date nor flags, so the delegate paints nothing in them and they
    // cannot be selected.
    for (int i = 0; i < bias; ++i)
        (new QListWidgetItem(this))->setFlags(Qt::NoItemFlags);

    // The end itself is left out: with a bias of 1, one blank and 41 dates make 42 cells.
    const QDate end = start.addDays(pageSize() - bias);
    QStringList texts;
    for (QDate day = start; day < end; day = day.addDays(1))
        texts << QString::number(day.day());
    addItems(texts);
    for (int row = bias; row < count(); ++row) {
        item(row)->setData(Qt::UserRole, start.addDays(row - bias));
        item(row)->setSizeHint(gridSize());
    }
}

void FastDayScrollView::setDate(const QDate &value)
{
    scrollToDate(value);
    // Kept even when the month is out of range: no page then shows a ring.
    fastDelegate()->setSelectedDate(value);
}

void FastDayScrollView::scrollToDate(const QDate &value)
{
    // Pages count months from January of minYear: with 1924, March 2024 is 100 * 12 + 3 - 1 =
    // 1202, and _pageToDate turns that back.
    scrollToPage((value.year() - minYear) * 12 + value.month() - 1);
}

std::pair<QDate, QDate> FastDayScrollView::currentPageRange() const
{
    const QDate first = _pageToDate();
    // A month on and a day back finds the last day whatever the length, such as 29 February 2024.
    return {first, first.addMonths(1).addDays(-1)};
}

QDate FastDayScrollView::_pageToDate() const
{
    return QDate(minYear + currentPage / 12, currentPage % 12 + 1, 1);
}

int FastDayScrollView::_dateToRow(const QDate &value) const
{
    return int(QDate(minYear, 1, 1).daysTo(value)) + _bias();
}

int FastDayScrollView::pageCount() const
{
    return (maxYear - minYear + 1) * 12;
}

void FastDayScrollView::_updateItems()
{
    // The page opens on the Monday on or before the first: 1 March 2024 is a Friday, so its 42
    // cells run from 26 February to 7 April.
    const QDate first = QDate(minYear, 1, 1).addMonths(currentPage);
    const QDate left = first.addDays(-(first.dayOfWeek() - 1));
    // Only page 0 reaches before the range: its first cells stay blank.
    const int blanks = currentPage == 0 ? _bias() : 0;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *cell = item(row);
        // The same cells serve other pages, so a date left from one must be removed here, and the
        // flags are given back below when the cell holds a day again.
        if (row < blanks) {
            cell->setText(QString());
            cell->setData(Qt::UserRole, QVariant());
            cell->setFlags(Qt::NoItemFlags);
            continue;
        }
        const QDate day = left.addDays(row);
        cell->setText(QString::number(day.day()));
        cell->setData(Qt::UserRole, day);
        cell->setFlags(newItemFlags());
    }
}

void FastDayScrollView::mouseReleaseEvent(QMouseEvent *e)
{
    FastScrollViewBase::mouseReleaseEvent(e);
    // The current cell is a position that now shows another day: only a press
    // that made it current selects what it shows.
    const QListWidgetItem *current = currentItem();
    const QDate day = current ? current->data(Qt::UserRole).toDate() : QDate();
    // A blank cell has no valid date and selects nothing.
    if (day.isValid() && _pressHitCurrent())
        _setSelectedDate(day);
}

FastDayCalendarView::FastDayCalendarView(QWidget *parent) : CalendarViewBase(parent)
{
    setScrollView(new FastDayScrollView(this));
}

void FastDayCalendarView::_updateTitle()
{
    if (scrollView)
        setTitle(calendar::monthTitle(this, currentPageDate()));
}

QDate FastDayCalendarView::currentPageDate() const
{
    return scrollView ? scrollView->currentPageRange().first : QDate();
}

// ---------------------------------------------------------------- calendar

FastCalendarView::FastCalendarView(QWidget *parent) : CalendarLevels(parent)
{
    hBoxLayout = new QHBoxLayout(this);
    _createPages();
    _initWidget();
}

void FastCalendarView::_initWidget()
{
    _stackPages();
    hBoxLayout->setContentsMargins(0, 0, 0, 0);
    hBoxLayout->addWidget(stackedWidget);
    // Done before _connectPages, so this first page change does not reach the connections made
    // there.
    dayView->setDate(DateTimeClock::today());
    _connectPages();
}

void FastCalendarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkTheme();
    painter.setBrush(dark ? kDarkBackground : kLightBackground);
    painter.setPen(dark ? kDarkBorder : kLightBorder);
    // One pixel in on each side keeps the antialiased border inside the widget.
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), lumetta::kFlyoutViewRadius, lumetta::kFlyoutViewRadius);
}

void FastCalendarView::_closeCalendar()
{
    // window() is the top-level widget, so a calendar embedded in another window closes that whole
    // window.
    window()->close();
}

void FastCalendarView::_emitDateChanged(const QDate &value)
{
    emit dateChanged(value);
}

void FastCalendarView::_emitResetted()
{
    emit resetted();
}
