/*
 * Tests the calendar views whose pages rewrite one fixed set of cells instead of scrolling through
 * a long list. The cases begin with paging in the shared base, go through the year, month and day
 * pages, and end with the assembled calendar, alone and inside a flyout. Expected dates and page
 * numbers are literals that follow from a pinned clock: with today in 2025 the views cover 1925 to
 * 2125. A test that needs another today pins it before building its view. Cells are read through
 * the list items, with the date in Qt::UserRole, and page changes are counted through signal
 * spies.
 */
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/date_time/date_time_clock.h"
#include "toolkit/components/date_time/fast_calendar_view.h"
#include "toolkit/components/widgets/flyout.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include "paint_recorder.h"

using namespace lumetta;

namespace {

// Pins the whole date at noon, not just the year. Call it before constructing a view: the ranges,
// the starting page and the today mark checked below all follow from the date pinned at that
// moment.
void pinYear(const QDate &today)
{
    DateTimeClock::pin(QDateTime(today, QTime(12, 0)));
}

// Collects the dates in row order so that a whole page can be compared at once. A cell without a
// date contributes an invalid QDate, so list positions still match rows.
QList<QDate> cellDates(const QListWidget *view)
{
    QList<QDate> dates;
    for (int row = 0; row < view->count(); ++row)
        dates << view->item(row)->data(Qt::UserRole).toDate();
    return dates;
}

QStringList cellTexts(const QListWidget *view)
{
    QStringList texts;
    for (int row = 0; row < view->count(); ++row)
        texts << view->item(row)->text();
    return texts;
}

// Gives count consecutive days including the first, so daysFrom(1 February, 42) ends 41 days
// later. addDays carries over month and year ends.
QList<QDate> daysFrom(const QDate &first, int count)
{
    QList<QDate> days;
    for (int i = 0; i < count; ++i)
        days << first.addDays(i);
    return days;
}

// The base's own page count and a page that rewrites nothing.
class PlainFastGrid : public FastScrollViewBase
{
public:
    // The delegate starts with null dates; basePaging checks that the range and today have been
    // filled in by the end of construction. Calling _finishInit from this body lets virtual calls
    // reach the overrides below, which they could not do while the base constructor is still
    // running.
    PlainFastGrid() : FastScrollViewBase(new FastScrollItemDelegate(QDate(), QDate()), nullptr, DeferInit{})
    {
        _finishInit();
    }
    // Both ends are inclusive. With minYear 1925 and 12 years to a page, page 8 starts at 1925 +
    // 96 = 2021 and ends on 31 December 2032.
    std::pair<QDate, QDate> currentPageRange() const override
    {
        const int year = minYear + currentPage * pageSize();
        return {QDate(year, 1, 1), QDate(year + pageSize() - 1, 12, 31)};
    }
    // Integer division finds the page: 2025 gives 100 / 12 = 8, the page whose range starts in
    // 2021.
    void scrollToDate(const QDate &value) override { scrollToPage((value.year() - minYear) / pageSize()); }

protected:
    // Two cells are far fewer than the page size of 12, so the 17 pages expected in basePaging
    // cannot come from counting cells.
    void _initItems() override { addItems({QStringLiteral("a"), QStringLiteral("b")}); }
};

// Counts the wheel events that reach it.
class WheelCounter : public QWidget
{
public:
    int wheels = 0;

protected:
    // The event is not passed on to QWidget and stays accepted, as Qt delivers wheel events, so it
    // stops here. Qt offers a wheel event to the parent when the child ignores it, which is how
    // one could arrive.
    void wheelEvent(QWheelEvent *) override { ++wheels; }
};

// Sends one synchronous wheel event to the target. Only the angle delta is set, the pixel delta
// stays null; 120 is one notch of an ordinary wheel and a negative value turns it towards the
// user.
void wheel(QWidget *target, int dy)
{
    const QPointF at(10, 10);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data supplies the rows for the slot of
// the same name, which then runs once for each row.
class tst_FastCalendarView : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so a pin made inside a test replaces
    // this one for that run only. The fixed locale matters because month names are compared as
    // English text.
    void init()
    {
        pinYear(QDate(2025, 6, 15));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The pinned clock and the theme outlive a single test. Resetting both here also covers a test
    // that stopped early at a failed check, for instance background in its dark row.
    void cleanup()
    {
        DateTimeClock::unpin();
        setTheme(Theme::LIGHT);
    }

    void basePaging_data();
    void basePaging();
    void samePageRewritesAgain();
    void wheelGoesNowhere();

    void startYear_data();
    void startYear();
    void yearPages_data();
    void yearPages();
    void yearScrollToDate_data();
    void yearScrollToDate();

    void monthPages();
    void monthCurrentPageDate();

    void dayPages_data();
    void dayPages();
    void dayFirstPageBlanks();
    void daySelection();
    void dayClickOnNeighbourMonth();

    void calendarLevels();
    void yearCellOutsideRange();
    void background_data();
    void background();
    void inFlyoutClosesBeforeReporting();
    void resetInFlyout();
};

// ---------------------------------------------------------------- base

void tst_FastCalendarView::basePaging_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("accepted");

    // 201 years in pages of 3 x 4: 17 pages.
    QTest::newRow("-1") << -1 << false;
    // Valid pages run from 0 to 16. The last one is only partly filled by the range: 16 * 12 = 192
    // leaves 9 of the 201 years.
    QTest::newRow("0") << 0 << true;
    QTest::newRow("the last page") << 16 << true;
    QTest::newRow("the page count") << 17 << false;
}

void tst_FastCalendarView::basePaging()
{
    QFETCH(int, page);
    QFETCH(bool, accepted);

    PlainFastGrid grid;
    QCOMPARE(grid.pageCount(), 17);
    QCOMPARE(grid.pageSize(), 12);
    // On today's page; the delegate has its range and today.
    QCOMPARE(grid.currentPage, 8);
    QCOMPARE(grid.delegate->min, QDate(2021, 1, 1));
    QCOMPARE(grid.fastDelegate()->currentDate, QDate(2025, 6, 15));
    QVERIFY(grid.fastDelegate()->selectedDate.isNull());

    // Page 3 is not among the tested pages, so a refused request can be told from an accepted one.
    // The spy is created after this move and counts only the request under test.
    grid.scrollToPage(3);
    QSignalSpy pages(&grid, &ScrollViewBase::pageChanged);
    grid.scrollToPage(page);
    QCOMPARE(pages.count(), accepted ? 1 : 0);
    QCOMPARE(grid.currentPage, accepted ? page : 3);
    // A page that rewrites nothing keeps its cells; nothing scrolls.
    QCOMPARE(cellTexts(&grid), (QStringList{"a", "b"}));
    QCOMPARE(grid.vScrollBar->ani->state(), QAbstractAnimation::Stopped);
}

// Asking for the page already shown must still rewrite its cells and delegate range and emit
// pageChanged. The test spoils one cell and the range first, then looks for the proper values: row
// 3 of the 2025 page is April.
void tst_FastCalendarView::samePageRewritesAgain()
{
    FastMonthScrollView view;
    view.item(3)->setData(Qt::UserRole, QDate(1999, 9, 9));
    view.delegate->setRange(QDate(), QDate());
    QSignalSpy pages(&view, &ScrollViewBase::pageChanged);
    view.scrollToPage(view.currentPage);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(view.item(3)->data(Qt::UserRole).toDate(), QDate(2025, 4, 1));
    QCOMPARE(view.delegate->min, QDate(2025, 1, 1));
    // One step up and one step down each report a page, which brings the count from 1 to 3.
    view.scrollUp();
    view.scrollDown();
    QCOMPARE(pages.count(), 3);
}

// A wheel turn over the day page must neither change the page nor reach the parent. Had the page
// ignored the event, Qt would have handed it to WheelCounter and raised its count.
void tst_FastCalendarView::wheelGoesNowhere()
{
    WheelCounter parent;
    auto *page = new FastDayCalendarView(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    ScrollViewBase *view = page->scrollView;
    for (int dy : {-120, 120}) {
        wheel(view->viewport(), dy);
        // Page 1205 is June 2025 counted in months from January 1925: 100 * 12 + 5.
        QCOMPARE(view->currentPage, 1205);
        QCOMPARE(view->verticalScrollBar()->value(), 0);
    }
    QCOMPARE(parent.wheels, 0);
}

// ---------------------------------------------------------------- year page

void tst_FastCalendarView::startYear_data()
{
    QTest::addColumn<int>("minYear");
    QTest::addColumn<int>("startYear");

    // The first decade is not simply the one containing minYear: 1922 goes back to 1920, while
    // 1923 and 1925 go on to 1930.
    QTest::newRow("1925") << 1925 << 1930;
    QTest::newRow("1922") << 1922 << 1920;
    QTest::newRow("1923") << 1923 << 1930;
    QTest::newRow("1920") << 1920 << 1920;
}

void tst_FastCalendarView::startYear()
{
    QFETCH(int, minYear);
    QFETCH(int, startYear);

    // The range begins 100 years before today, so pinning minYear + 100 yields the minYear that
    // the row asks for.
    pinYear(QDate(minYear + 100, 2, 2));
    FastYearScrollView view;
    QCOMPARE(view.minYear, minYear);
    QCOMPARE(view._startYear(), startYear);
}

void tst_FastCalendarView::yearPages_data()
{
    QTest::addColumn<int>("thisYear");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<QString>("title");

    // The first cell keeps years in columns counted from minYear, four to a row. For 2020 and
    // minYear 1925, 95 % 4 = 3, so three earlier years come first and the page starts at 2017.
    QTest::newRow("today's decade") << 2025 << 9 << 2017 << "2020 - 2029";
    QTest::newRow("page 0 from 1925") << 2025 << 0 << 1929 << "1930 - 1939";
    QTest::newRow("page 0 reaches before minYear 1921") << 2021 << 0 << 1917 << "1920 - 1929";
    // The remainder stays positive below minYear.
    QTest::newRow("page 0 from minYear 1922") << 2022 << 0 << 1918 << "1920 - 1929";
    QTest::newRow("the decade of maxYear") << 2025 << 19 << 2117 << "2120 - 2129";
}

void tst_FastCalendarView::yearPages()
{
    QFETCH(int, thisYear);
    QFETCH(int, page);
    QFETCH(int, firstCell);
    QFETCH(QString, title);

    pinYear(QDate(thisYear, 6, 15));
    FastYearCalendarView frame;
    auto *view = static_cast<FastYearScrollView *>(frame.scrollView);
    QCOMPARE(view->years.size(), 201);
    QCOMPARE(view->count(), 16);
    view->scrollToPage(page);
    QCOMPARE(frame.titleButton->text(), title);
    // The first four characters of the title are the decade's first year, from which the expected
    // delegate range is derived. Year cells hold 1 January, so the upper end is 1 January of the
    // tenth year rather than 31 December.
    const int first = title.left(4).toInt();
    QCOMPARE(view->delegate->min, QDate(first, 1, 1));
    QCOMPARE(view->delegate->max, QDate(first + 9, 1, 1));
    // The 16 cells run on without gaps and show six years from outside the decade. They carry real
    // dates like the others; only the delegate range tells them apart.
    for (int row = 0; row < 16; ++row) {
        QCOMPARE(view->item(row)->text(), QString::number(firstCell + row));
        QCOMPARE(view->item(row)->data(Qt::UserRole).toDate(), QDate(firstCell + row, 1, 1));
    }
    // Today is reduced to 1 January to match the date a year cell holds; 15 June would equal none
    // of them.
    QCOMPARE(view->fastDelegate()->currentDate, QDate(thisYear, 1, 1));
    QVERIFY(view->fastDelegate()->selectedDate.isNull());
    QVERIFY(!frame.titleButton->isEnabled());
}

void tst_FastCalendarView::yearScrollToDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("page");

    // Page 9 is the starting page, 1930 + 90 = 2020, so a 9 in this column means that the date was
    // refused and the page stayed. That happens to 1925 although it lies within minYear to
    // maxYear, because the pages begin with 1930.
    QTest::newRow("1925 lies before the first decade") << QDate(1925, 5, 5) << 9;
    QTest::newRow("1929 too") << QDate(1929, 12, 31) << 9;
    QTest::newRow("1930: page 0") << QDate(1930, 1, 1) << 0;
    QTest::newRow("1939: page 0") << QDate(1939, 12, 31) << 0;
    QTest::newRow("maxYear is reachable") << QDate(2125, 1, 1) << 19;
    QTest::newRow("past the last decade") << QDate(2130, 1, 1) << 9;
}

void tst_FastCalendarView::yearScrollToDate()
{
    QFETCH(QDate, date);
    QFETCH(int, page);

    FastYearScrollView view;
    // Twenty decades from 1930 reach 2129, so the last page still holds maxYear 2125.
    QCOMPARE(view.pageCount(), 20);
    QSignalSpy pages(&view, &ScrollViewBase::pageChanged);
    view.setDate(date);
    QCOMPARE(view.currentPage, page);
    QCOMPARE(pages.count(), page == 9 ? 0 : 1);

    // A year keeps its column: 1941 is in the first column on pages 0 and 1.
    view.scrollToPage(0);
    // Page 0 starts at 1929 and page 1 at 1937, which puts 1941 in rows 12 and 4. Both are
    // multiples of four, hence the first column.
    QCOMPARE(view.item(12)->text(), QStringLiteral("1941"));
    view.scrollToPage(1);
    QCOMPARE(view.item(4)->text(), QStringLiteral("1941"));
}

// ---------------------------------------------------------------- month page

void tst_FastCalendarView::monthPages()
{
    // Today in March: the page of the year before shows it among its trailing cells.
    pinYear(QDate(2025, 3, 9));
    FastMonthCalendarView frame;
    auto *view = static_cast<FastMonthScrollView *>(frame.scrollView);
    QCOMPARE(view->count(), 16);
    QCOMPARE(view->pageCount(), 201);
    QCOMPARE(cellTexts(view), (QStringList{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                                           "Nov", "Dec", "Jan", "Feb", "Mar", "Apr"}));
    QCOMPARE(frame.titleButton->text(), QStringLiteral("2025"));
    QCOMPARE(view->item(0)->data(Qt::UserRole).toDate(), QDate(2025, 1, 1));
    QCOMPARE(view->item(15)->data(Qt::UserRole).toDate(), QDate(2026, 4, 1));
    // Month cells hold the 1st of their month, so today, 9 March, is stored as 1 March. Only then
    // can the trailing March 2025 cell on the 2024 page, row 14, match it.
    QCOMPARE(view->fastDelegate()->currentDate, QDate(2025, 3, 1));
    QCOMPARE(view->delegate->max, QDate(2025, 12, 31));

    frame.upButton->click();
    QCOMPARE(frame.titleButton->text(), QStringLiteral("2024"));
    QCOMPARE(view->item(14)->data(Qt::UserRole).toDate(), QDate(2025, 3, 1));

    // The ends of the range.
    QSignalSpy pages(view, &ScrollViewBase::pageChanged);
    frame.setDate(QDate(1925, 8, 8));
    QCOMPARE(view->currentPage, 0);
    frame.upButton->click();
    frame.setDate(QDate(1924, 12, 31));
    QCOMPARE(view->currentPage, 0);
    frame.setDate(QDate(2125, 1, 1));
    frame.downButton->click();
    frame.setDate(QDate(2126, 1, 1));
    QCOMPARE(view->currentPage, 200);
    QCOMPARE(pages.count(), 2);
    QCOMPARE(frame.titleButton->text(), QStringLiteral("2125"));

    // The last four cells belong to the year after the page's own, so row 13 of the 2030 page is
    // February 2031.
    frame.setDate(QDate(2030, 1, 1));
    QCOMPARE(view->item(13)->data(Qt::UserRole).toDate(), QDate(2031, 2, 1));
}

// currentPageDate joins the year of the page with the month of the last clicked cell, or January
// before any click. October stays in effect while the page moves from 2025 to 2027.
void tst_FastCalendarView::monthCurrentPageDate()
{
    FastMonthCalendarView frame;
    QCOMPARE(frame.currentPageDate(), QDate(2025, 1, 1));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    ScrollViewBase *view = frame.scrollView;
    QSignalSpy clicks(&frame, &CalendarViewBase::itemClicked);
    // Clicks the middle of a cell with a real mouse event. The cell rectangles come from the
    // view's layout, so the frame is shown and exposed first.
    const auto press = [&](int row) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    };
    press(9); // "Oct"
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().first().toDate(), QDate(2025, 10, 1));
    frame.downButton->click();
    frame.downButton->click();
    QCOMPARE(frame.currentPageDate(), QDate(2027, 10, 1));

    // The 14th cell is February of the next year; the page's year counts.
    press(13);
    QCOMPARE(clicks.last().first().toDate(), QDate(2028, 2, 1));
    QCOMPARE(frame.currentPageDate(), QDate(2027, 2, 1));
}

// ---------------------------------------------------------------- day page

void tst_FastCalendarView::dayPages_data()
{
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QDate>("left");
    QTest::addColumn<QString>("title");

    // Every page shows 42 days from the Monday on or before the 1st.
    QTest::newRow("February 2027 begins on a Monday") << QDate(2027, 2, 1) << QDate(2027, 2, 1) << "February 2027";
    QTest::newRow("March 2026 begins on a Sunday") << QDate(2026, 3, 1) << QDate(2026, 2, 23) << "March 2026";
    QTest::newRow("December of maxYear") << QDate(2125, 12, 31) << QDate(2125, 11, 26) << "December 2125";
}

void tst_FastCalendarView::dayPages()
{
    QFETCH(QDate, month);
    QFETCH(QDate, left);
    QFETCH(QString, title);

    FastDayCalendarView frame;
    auto *view = static_cast<FastDayScrollView *>(frame.scrollView);
    QCOMPARE(view->count(), 42);
    QCOMPARE(view->pageSize(), 42);
    // 201 years of 12 months make 2412 pages.
    QCOMPARE(view->pageCount(), 2412);
    frame.scrollToDate(month);
    QCOMPARE(frame.titleButton->text(), title);
    QCOMPARE(cellDates(view), daysFrom(left, 42));
    for (int row = 0; row < 42; ++row) {
        QCOMPARE(view->item(row)->text(), QString::number(left.addDays(row).day()));
        QVERIFY(view->item(row)->flags() & Qt::ItemIsEnabled);
        // Each day in the column of its week day.
        QCOMPARE(row % 7, left.addDays(row).dayOfWeek() - 1);
    }
    // The cells spill into the neighbouring months, but the delegate range covers exactly the
    // shown month. Going one month on and one day back finds its last day whatever its length.
    const QDate first(month.year(), month.month(), 1);
    QCOMPARE(view->delegate->min, first);
    QCOMPARE(view->delegate->max, first.addMonths(1).addDays(-1));
}

void tst_FastCalendarView::dayFirstPageBlanks()
{
    // 1 January 1926 was a Friday: four blank cells before it on page 0.
    pinYear(QDate(2026, 6, 15));
    FastDayScrollView view;
    // Blank cells need all three: no flags, no text and no valid date. The last row follows from
    // the blanks: 41 - 4 = 37 days after 1 January is 7 February.
    const auto check = [&view] {
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(view.item(row)->flags(), Qt::NoItemFlags);
            QVERIFY(view.item(row)->text().isEmpty());
            QVERIFY(!view.item(row)->data(Qt::UserRole).toDate().isValid());
        }
        QCOMPARE(view.item(4)->data(Qt::UserRole).toDate(), QDate(1926, 1, 1));
        QCOMPARE(view.item(41)->data(Qt::UserRole).toDate(), QDate(1926, 2, 7));
    };
    view.scrollToPage(0);
    check();
    // The same items serve each page, so row 0 must become selectable again on page 1 and blank
    // again on return. Flags left over from the previous page would show up in one of these steps.
    view.scrollToPage(1);
    QCOMPARE(view.item(0)->data(Qt::UserRole).toDate(), QDate(1926, 2, 1));
    QVERIFY(view.item(0)->flags() & Qt::ItemIsSelectable);
    view.scrollToPage(0);
    check();

    // The ends of the range.
    QSignalSpy pages(&view, &ScrollViewBase::pageChanged);
    // December 2126 is page 200 * 12 + 11 = 2411. The three requests after it, a day past the end,
    // a day before the start and a null date, must change nothing, so just one page change is
    // counted.
    view.scrollToDate(QDate(2126, 12, 31));
    QCOMPARE(view.currentPage, 2411);
    view.scrollToDate(QDate(2127, 1, 1));
    view.scrollToDate(QDate(1925, 12, 31));
    view.scrollToDate(QDate());
    QCOMPARE(pages.count(), 1);
    QCOMPARE(view.currentPage, 2411);
    // The four blanks shift 1 January to row 4, and the answer is the same while page 2411 is
    // shown.
    QCOMPARE(view._dateToRow(QDate(1926, 1, 1)), 4);
}

// Scrolling and selecting are separate: scrollToDate moves the page and leaves the selection
// alone, while setDate does both.
void tst_FastCalendarView::daySelection()
{
    FastDayCalendarView frame;
    auto *view = static_cast<FastDayScrollView *>(frame.scrollView);
    // Today is selected from the start, and marked as today.
    QCOMPARE(view->fastDelegate()->selectedDate, QDate(2025, 6, 15));
    QCOMPARE(view->fastDelegate()->currentDate, QDate(2025, 6, 15));
    QCOMPARE(view->weekDays, (QStringList{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}));
    QCOMPARE(view->weekDayGroup->findChildren<QLabel *>().size(), 7);

    frame.scrollToDate(QDate(2025, 9, 1));
    QCOMPARE(view->fastDelegate()->selectedDate, QDate(2025, 6, 15));
    frame.setDate(QDate(2025, 10, 20));
    QCOMPARE(view->fastDelegate()->selectedDate, QDate(2025, 10, 20));
    QCOMPARE(frame.titleButton->text(), QStringLiteral("October 2025"));
    // Out of range: the page stays, the selection is kept as given.
    frame.setDate(QDate(2200, 1, 1));
    // Page 1209 is October 2025, 100 * 12 + 9, left from the previous setDate.
    QCOMPARE(view->currentPage, 1209);
    QCOMPARE(view->fastDelegate()->selectedDate, QDate(2200, 1, 1));
}

// Clicking a day of the next month selects and reports it but does not turn the page, so the title
// stays at March.
void tst_FastCalendarView::dayClickOnNeighbourMonth()
{
    FastDayCalendarView frame;
    auto *view = static_cast<FastDayScrollView *>(frame.scrollView);
    frame.setDate(QDate(2026, 3, 10));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QSignalSpy clicks(&frame, &CalendarViewBase::itemClicked);
    // 3 April 2026 is the cell after 31 March (cell 36) and the 1st and 2nd.
    const QModelIndex april3 = view->model()->index(39, 0);
    QCOMPARE(april3.data(Qt::UserRole).toDate(), QDate(2026, 4, 3));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(april3).center());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().first().toDate(), QDate(2026, 4, 3));
    QCOMPARE(view->fastDelegate()->selectedDate, QDate(2026, 4, 3));
    QCOMPARE(frame.titleButton->text(), QStringLiteral("March 2026"));

    // A blank cell of page 0 reports nothing and selects nothing.
    view->scrollToPage(0);
    // Page 0 is January 1925, which began on a Thursday, so its first cell is blank. The click
    // count and the selection must stay as the April click left them.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(0, 0)).center());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(view->fastDelegate()->selectedDate, QDate(2026, 4, 3));
}

// ---------------------------------------------------------------- calendar

void tst_FastCalendarView::calendarLevels()
{
    FastCalendarView view;
    QCOMPARE(view.stackedWidget->currentWidget(), view.dayView);
    // No date is held yet, although the day page already marks today as selected.
    // inFlyoutClosesBeforeReporting relies on this difference.
    QVERIFY(view.date.isNull());
    QVERIFY(!view.isRestEnabled());
    QCOMPARE(view.sizeHint(), QSize(314, 355));
    view.setResetEnabled(true);
    QVERIFY(view.isRestEnabled());
    QVERIFY(!view.yearView->resetButton->isHidden());
    QVERIFY(!view.dayView->resetButton->isHidden());

    view.dayView->scrollToDate(QDate(2031, 5, 5));
    view.dayView->titleButton->click();
    QCOMPARE(view.stackedWidget->currentWidget(), view.monthView);
    QCOMPARE(view.monthView->titleButton->text(), QStringLiteral("2031"));
    view.monthView->titleButton->click();
    QCOMPARE(view.stackedWidget->currentWidget(), view.yearView);
    QCOMPARE(view.yearView->titleButton->text(), QStringLiteral("2030 - 2039"));
    // Emitting the page's signal directly stands for a click on the cell, so the calendar need not
    // be shown or laid out.
    emit view.yearView->itemClicked(QDate(2034, 1, 1));
    QCOMPARE(view.monthView->titleButton->text(), QStringLiteral("2034"));
    emit view.monthView->itemClicked(QDate(2034, 11, 1));
    QCOMPARE(view.stackedWidget->currentWidget(), view.dayView);
    QCOMPARE(view.dayView->titleButton->text(), QStringLiteral("November 2034"));
    // The selected day is still today.
    auto *days = static_cast<FastDayScrollView *>(view.dayView->scrollView);
    QCOMPARE(days->fastDelegate()->selectedDate, QDate(2025, 6, 15));
}

void tst_FastCalendarView::yearCellOutsideRange()
{
    // minYear 1921: page 0 shows 1917 to 1919, which the month page cannot show.
    pinYear(QDate(2021, 6, 15));
    FastCalendarView view;
    view.dayView->titleButton->click();
    view.monthView->titleButton->click();
    view.yearView->scrollView->scrollToPage(0);
    // 1917 lies before the month page's first year. The month page must still open, and at 1921,
    // the nearest year it has, rather than stay at today's 2021.
    emit view.yearView->itemClicked(QDate(1917, 1, 1));
    QCOMPARE(view.stackedWidget->currentWidget(), view.monthView);
    QCOMPARE(view.monthView->titleButton->text(), QStringLiteral("1921"));
}

void tst_FastCalendarView::background_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("border");

    QTest::newRow("light") << false << QColor(248, 248, 248) << QColor(234, 234, 234);
    QTest::newRow("dark") << true << QColor(40, 40, 40) << QColor(23, 23, 23);
}

void tst_FastCalendarView::background()
{
    QFETCH(bool, dark);
    QFETCH(QColor, fill);
    QFETCH(QColor, border);

    FastCalendarView view;
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    // The background must be the first shape painted, with other painting on top of it. Its
    // rectangle is the 314 by 355 size drawn in by one pixel on each side.
    const QList<paintrec::Shape> shapes = paintrec::record(&view);
    QVERIFY(!shapes.isEmpty());
    QCOMPARE(shapes.first().brushColor(), fill);
    QCOMPARE(shapes.first().penColor(), border);
    QCOMPARE(shapes.first().pen.widthF(), 1.0);
    QCOMPARE(shapes.first().path.boundingRect(), QRectF(1, 1, 312, 353));
}

// Checks the order of two signals by logging both into one list: the flyout's closed must come
// before the calendar's dateChanged. Picking the day already held closes the flyout without any
// report.
void tst_FastCalendarView::inFlyoutClosesBeforeReporting()
{
    QWidget window;
    window.setGeometry(100, 100, 400, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *view = new FastCalendarView(&window);
    view->setDate(QDate(2025, 6, 3));
    QPointer<Flyout> flyout = Flyout::make(view, QPoint(120, 120), &window, FlyoutAnimationType::NONE);
    QVERIFY(flyout);
    QStringList order;
    connect(flyout, &Flyout::closed, this, [&] { order << QStringLiteral("closed"); });
    connect(view, &FastCalendarView::dateChanged, this, [&](const QDate &d) { order << d.toString(Qt::ISODate); });

    // The held day closes the flyout silently; another one is reported after the close.
    emit view->dayView->itemClicked(QDate(2025, 6, 3));
    QCOMPARE(order, QStringList{"closed"});
    // The flyout is destroyed some time after it closes, so the test waits for the QPointer to
    // turn null before using it for the second flyout.
    QTRY_VERIFY(!flyout);

    auto *second = new FastCalendarView(&window);
    flyout = Flyout::make(second, QPoint(120, 120), &window, FlyoutAnimationType::NONE);
    order.clear();
    connect(flyout, &Flyout::closed, this, [&] { order << QStringLiteral("closed"); });
    connect(second, &FastCalendarView::dateChanged, this, [&](const QDate &d) { order << d.toString(Qt::ISODate); });
    // This is today, which the new calendar marks as selected but does not hold as its date, so it
    // counts as a change and is reported.
    emit second->dayView->itemClicked(QDate(2025, 6, 15));
    QCOMPARE(order, (QStringList{"closed", "2025-06-15"}));
    QTRY_VERIFY(!flyout);
}

void tst_FastCalendarView::resetInFlyout()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *view = new FastCalendarView(&window);
    view->setResetEnabled(true);
    QPointer<Flyout> flyout = Flyout::make(view, QPoint(50, 50), &window, FlyoutAnimationType::NONE);
    QSignalSpy resets(view, &FastCalendarView::resetted);
    QSignalSpy changes(view, &FastCalendarView::dateChanged);
    // click() works on a button that is not visible, so the year page's button can be used while
    // the day page is shown. A reset is reported as resetted alone, without dateChanged, and
    // closes the flyout too.
    view->yearView->resetButton->click();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(changes.count(), 0);
    QTRY_VERIFY(!flyout);
}

// The generated moc code is included after the class because a Q_OBJECT class defined in a source
// file must be visible to it.
QTEST_MAIN(tst_FastCalendarView)
#include "tst_fast_calendar_view.moc"
