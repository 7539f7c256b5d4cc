/*
 * Checks the year, month and day pages of the calendar: which cells they hold, how a date maps to
 * a row and a page, what the title says, and how clicks and page changes behave. Each page covers
 * 100 years to either side of the pinned today, so rows and page numbers count from 1 January of
 * the first year. Cases that look at pixels or click must show the page and let its scroll
 * animation finish first; the others read the model and the title directly. The pinned clock and
 * the default locale are global and are set again before each case.
 */
#include "toolkit/common/translator.h"
#include "toolkit/components/date_time/calendar_view.h"
#include "toolkit/components/date_time/date_time_clock.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace lumetta;

namespace {

// Gives the range 1925 to 2125. Moving it shifts nearly all row and page literals below.
const QDateTime kNow(QDate(2025, 6, 15), QTime(12, 0));

// Spins the event loop until the scroll animation stops, and returns false after 5 seconds. It
// returns true at once if no animation has started yet, so call it after the action that starts
// one.
bool waitIdle(ScrollViewBase *view)
{
    return QTest::qWaitFor([view] { return view->vScrollBar->ani->state() != QAbstractAnimation::Running; }, 5000);
}

// Shown, laid out and at rest on its page.
bool showPlaced(CalendarViewBase &page)
{
    page.show();
    // The order counts: exposure comes first, because asking for an idle view before the start-up
    // scroll has begun would succeed too early.
    return QTest::qWaitForWindowExposed(&page) && waitIdle(page.scrollView);
}

// In viewport coordinates. For a row scrolled out of sight the point lies outside the viewport and
// a click there reaches no cell, so scroll to the row first.
QPoint cellCentre(ScrollViewBase *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

QStringList texts(const QList<QLabel *> &labels)
{
    QStringList list;
    for (const QLabel *label : labels)
        list << label->text();
    return list;
}

} // namespace

class tst_CalendarPages : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        DateTimeClock::pin(kNow);
        // Titles carry month names in the default locale. dayTitleLocale changes that default, and
        // this puts it back before the next case.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup() { DateTimeClock::unpin(); }

    void yearCells();
    void yearDecadeTitle_data();
    void yearDecadeTitle();
    void yearScrollToDate_data();
    void yearScrollToDate();

    void monthCells();
    void monthSetDate_data();
    void monthSetDate();
    void monthLastPageStopsAtTheEnd();
    void monthCurrentPageDate();

    void dayCells_data();
    void dayCells();
    void dayHeader_data();
    void dayHeader();
    void dayRange_data();
    void dayRange();
    void daySetDate_data();
    void daySetDate();
    void dayScrollToDateKeepsSelection();
    void daySixWeekMonthVisible();
    void dayTitleLocale_data();
    void dayTitleLocale();
    void dayClicks();

    void firstPageChangeGlides_data();
    void firstPageChangeGlides();
};

// ---------------------------------------------------------------- year page

void tst_CalendarPages::yearCells()
{
    YearCalendarView page;
    // The frame exposes its view by the base type; the cast holds because a year frame installs a
    // year view.
    auto *view = static_cast<YearScrollView *>(page.scrollView);
    // Both end years count: 2125 - 1925 + 1 = 201 cells, so a year's row is its distance from
    // 1925.
    QCOMPARE(view->count(), 201);
    QCOMPARE(view->item(0)->text(), QStringLiteral("1925"));
    QCOMPARE(view->item(200)->text(), QStringLiteral("2125"));
    QCOMPARE(view->item(100)->data(Qt::UserRole).toDate(), QDate(2025, 1, 1));
    // Today's year is marked current, 2025 - 1925 = row 100, while nothing is selected at the
    // start.
    QCOMPARE(view->delegate->currentIndex.row(), 100);
    QVERIFY(!view->delegate->selectedIndex.isValid());
    // The page of today's year begins four years before it.
    QCOMPARE(view->currentPage, 8);
    // Page 8 starts at row 8 * 12 = 96, the year 2021. A page advances by 12 years but shows 16.
    QCOMPARE(page.titleButton->text(), QStringLiteral("2020 - 2030"));
    QCOMPARE(view->delegate->min, QDate(2020, 1, 1));
    // The upper bound is the first day of the title's second year, not the last day of the decade.
    QCOMPARE(view->delegate->max, QDate(2030, 1, 1));
}

void tst_CalendarPages::yearDecadeTitle_data()
{
    QTest::addColumn<int>("thisYear");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("title");

    // The title names the decade with most of the 16 years shown. Page 8 shows 2021 to 2036: nine
    // years fall in the 2020s and seven in the 2030s.
    QTest::newRow("first year ends in 1: 9 of 16 in its decade") << 2025 << 8 << "2020 - 2030";
    // The range starts in 1926, so page 3 starts at 1926 + 36 = 1962. 1962 to 1969 and 1970 to
    // 1977 are eight years each.
    QTest::newRow("ends in 2: a tie goes to the earlier decade") << 2026 << 3 << "1960 - 1970";
    // 1963 to 1969 are seven years and 1970 to 1978 are nine, so the later decade wins.
    QTest::newRow("ends in 3: the next decade") << 2027 << 3 << "1970 - 1980";
    QTest::newRow("ends in 0") << 2030 << 0 << "1930 - 1940";
    // Page 16 starts at 1925 + 192 = 2117. Of the 16 years from there, ten lie in the 2120s,
    // although the cells end at 2125.
    QTest::newRow("last page counts years past the range") << 2025 << 16 << "2120 - 2130";
}

void tst_CalendarPages::yearDecadeTitle()
{
    QFETCH(int, thisYear);
    QFETCH(int, page);
    QFETCH(QString, title);

    // Replaces the pin made by init, and has to come before the page is built, which is when the
    // range is fixed.
    DateTimeClock::pin(QDateTime(QDate(thisYear, 3, 3), QTime(12, 0)));
    YearCalendarView view;
    view.scrollView->scrollToPage(page);
    QCOMPARE(view.titleButton->text(), title);
}

void tst_CalendarPages::yearScrollToDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("page");

    QTest::newRow("first day of the range") << QDate(1925, 1, 1) << 0;
    // The page is the year's distance from 1925 divided by 12, rounded down: 37 / 12 = 3. The day
    // and month play no part.
    QTest::newRow("two dates of one year, 1") << QDate(1962, 1, 1) << 3;
    QTest::newRow("two dates of one year, 2") << QDate(1962, 12, 31) << 3;
    QTest::newRow("maxYear") << QDate(2125, 7, 7) << 16;
    // 203 / 12 is still 16, so the date is accepted though no cell exists for it. One year later
    // 204 / 12 gives 17, past the last page.
    QTest::newRow("three years past maxYear: still the last page") << QDate(2128, 1, 1) << 16;
    QTest::newRow("before the range: ignored") << QDate(1924, 12, 31) << 8;
    QTest::newRow("204 years from minYear: ignored") << QDate(2129, 1, 1) << 8;
}

void tst_CalendarPages::yearScrollToDate()
{
    QFETCH(QDate, date);
    QFETCH(int, page);

    YearCalendarView view;
    QSignalSpy pages(view.scrollView, &ScrollViewBase::pageChanged);
    view.setDate(date);
    QCOMPARE(view.scrollView->currentPage, page);
    // Page 8 is where the view starts, so the ignored dates must emit nothing and the others
    // exactly one signal, jumps across many pages included.
    QCOMPARE(pages.count(), page == 8 ? 0 : 1);
}

// ---------------------------------------------------------------- month page

void tst_CalendarPages::monthCells()
{
    MonthCalendarView page;
    auto *view = static_cast<MonthScrollView *>(page.scrollView);
    // 201 years of 12 months. The row of a month is 12 times the distance of its year from 1925,
    // plus the month minus 1.
    QCOMPARE(view->count(), 2412);
    QCOMPARE(view->item(0)->data(Qt::UserRole).toDate(), QDate(1925, 1, 1));
    QCOMPARE(view->item(0)->text(), QStringLiteral("Jan"));
    QCOMPARE(view->item(2411)->data(Qt::UserRole).toDate(), QDate(2125, 12, 1));
    QCOMPARE(view->item(2411)->text(), QStringLiteral("Dec"));
    QCOMPARE(view->months.size(), 12);
    // Today's month is the one current cell.
    QCOMPARE(view->delegate->currentIndex.row(), 100 * 12 + 5);
    QCOMPARE(view->currentPage, 100);
    QCOMPARE(page.titleButton->text(), QStringLiteral("2025"));
    QVERIFY(page.titleButton->isEnabled());
    // Today's mark lives in the delegate; the list itself has no current cell until one is
    // clicked. monthCurrentPageDate depends on this difference.
    QVERIFY(!view->currentItem());
}

void tst_CalendarPages::monthSetDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("title");

    // One page is one year, so 2030 is page 2030 - 1925 = 105.
    QTest::newRow("any day of 2030") << QDate(2030, 6, 15) << 105 << "2030";
    QTest::newRow("December: the page of January") << QDate(2030, 12, 31) << 105 << "2030";
    QTest::newRow("minYear") << QDate(1925, 3, 1) << 0 << "1925";
    QTest::newRow("after maxYear: unchanged") << QDate(2126, 1, 1) << 100 << "2025";
    QTest::newRow("before minYear: unchanged") << QDate(1924, 12, 31) << 100 << "2025";
}

void tst_CalendarPages::monthSetDate()
{
    QFETCH(QDate, date);
    QFETCH(int, page);
    QFETCH(QString, title);

    MonthCalendarView view;
    QSignalSpy pages(view.scrollView, &ScrollViewBase::pageChanged);
    view.setDate(date);
    QCOMPARE(view.scrollView->currentPage, page);
    QCOMPARE(pages.count(), page == 100 ? 0 : 1);
    QCOMPARE(view.titleButton->text(), title);
    // Taken from the expected title, so for an ignored date the range must still be that of 2025.
    const int year = title.toInt();
    QCOMPARE(view.scrollView->delegate->min, QDate(year, 1, 1));
    QCOMPARE(view.scrollView->delegate->max, QDate(year, 12, 31));
}

void tst_CalendarPages::monthLastPageStopsAtTheEnd()
{
    MonthCalendarView page;
    QVERIFY(showPlaced(page));
    ScrollViewBase *view = page.scrollView;
    // The top row is January of the year shown; the row below it is the next year's.
    QCOMPARE(view->indexAt(QPoint(10, 10)).row(), 1200);
    // Three rows of four cells hold one year, so the fourth row on screen starts with row 1200 +
    // 12.
    QCOMPARE(view->indexAt(QPoint(10, 3 * 76 + 10)).row(), 1212);

    // Goes to the page before the last, so that the click below is a real change onto the last
    // one.
    page.setDate(QDate(2124, 1, 1));
    QVERIFY(waitIdle(view));
    page.downButton->click();
    QCOMPARE(page.titleButton->text(), QStringLiteral("2125"));
    QVERIFY(waitIdle(view));
    // The twelve cells of 2125 fill three rows and the viewport shows four. January 2125, row
    // 2400, therefore can't reach the top, though the title already names 2125.
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    // Stopped at the end of the list: the last row of the year before is on top.
    QCOMPARE(view->indexAt(QPoint(10, 10)).row(), 2400 - 4);
}

void tst_CalendarPages::monthCurrentPageDate()
{
    MonthCalendarView page;
    // With no current cell, the date is January of the year shown.
    QCOMPARE(page.currentPageDate(), QDate(2025, 1, 1));
    QVERIFY(showPlaced(page));
    QSignalSpy clicks(&page, &CalendarViewBase::itemClicked);
    // "Mar" of the year shown: a press makes it the list's current cell.
    QTest::mouseClick(page.scrollView->viewport(), Qt::LeftButton, {}, cellCentre(page.scrollView, 1202));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().first().toDate(), QDate(2025, 3, 1));
    // The release clears the pressed mark, so the cell doesn't stay drawn as pressed.
    QVERIFY(!page.scrollView->delegate->pressedIndex.isValid());
    QCOMPARE(page.scrollView->currentPage, 100);

    page.setDate(QDate(2040, 7, 7));
    // The year comes from the page and the month from the clicked cell, March. The month and day
    // passed to setDate are not used.
    QCOMPARE(page.currentPageDate(), QDate(2040, 3, 1));
}

// ---------------------------------------------------------------- day page

void tst_CalendarPages::dayCells_data()
{
    QTest::addColumn<int>("thisYear");
    QTest::addColumn<int>("blanks");
    QTest::addColumn<int>("days");

    // Weeks start on Monday, so a Thursday needs three blanks before it. The day count is 201 *
    // 365 = 73365 plus 49 leap days, as 2100 is not a leap year.
    QTest::newRow("1925 began on a Thursday") << 2025 << 3 << 73414;
    QTest::newRow("1923 began on a Monday: no blanks") << 2023 << 0 << 73414;
    QTest::newRow("1926 began on a Friday") << 2026 << 4 << 73414;
}

void tst_CalendarPages::dayCells()
{
    QFETCH(int, thisYear);
    QFETCH(int, blanks);
    QFETCH(int, days);

    DateTimeClock::pin(QDateTime(QDate(thisYear, 6, 15), QTime(12, 0)));
    DayScrollView view;
    QCOMPARE(view.count(), blanks + days);
    for (int row = 0; row < blanks; ++row) {
        // Without flags a blank can be neither selected nor clicked. It exists to push 1 January
        // into its weekday column.
        QCOMPARE(view.item(row)->flags(), Qt::NoItemFlags);
        // Code that reads a date from a cell has to expect an invalid value here.
        QVERIFY(!view.item(row)->data(Qt::UserRole).isValid());
        QVERIFY(view.item(row)->text().isEmpty());
    }
    QCOMPARE(view.item(blanks)->data(Qt::UserRole).toDate(), QDate(thisYear - 100, 1, 1));
    QCOMPARE(view.item(blanks)->text(), QStringLiteral("1"));
    // The last cell is 31 December of the last year; no blanks are added after it.
    QCOMPARE(view.item(view.count() - 1)->data(Qt::UserRole).toDate(), QDate(thisYear + 100, 12, 31));
    QCOMPARE(view.item(view.count() - 1)->text(), QStringLiteral("31"));
    QVERIFY(view.item(blanks)->flags() & Qt::ItemIsEnabled);
    QCOMPARE(view.cols, 7);
    QCOMPARE(view.pageRows, 4);
    QCOMPARE(view.gridSize(), QSize(44, 44));

    // Today is current and selected; the page is today's month.
    const int today = view._dateToRow(QDate(thisYear, 6, 15));
    QCOMPARE(view.item(today)->data(Qt::UserRole).toDate(), QDate(thisYear, 6, 15));
    QCOMPARE(view.delegate->currentIndex.row(), today);
    QCOMPARE(view.delegate->selectedIndex.row(), today);
    // Unlike the month page, the day page makes today the list's current cell as well, together
    // with both delegate marks.
    QCOMPARE(view.currentIndex().row(), today);
    // A page is a month, counted from January 1925: 100 * 12 + 5 for June 2025.
    QCOMPARE(view.currentPage, 1200 + 5);
}

void tst_CalendarPages::dayHeader_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("header");

    QTest::newRow("no translation") << "" << QStringList{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    QTest::newRow("zh_CN") << "zh_CN" << QStringList{"一", "二", "三", "四", "五", "六", "日"};
}

void tst_CalendarPages::dayHeader()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, header);

    // Built in both rows to keep the code simple, but installed only when the row names a locale.
    // The en_US value just gives the constructor something valid.
    SorvelTranslator translator{QLocale(locale.isEmpty() ? QStringLiteral("en_US") : locale)};
    if (!locale.isEmpty())
        QVERIFY(QCoreApplication::installTranslator(&translator));
    // Comes after the installation because the weekday labels are expected to be translated as
    // soon as the page exists.
    DayCalendarView page;
    auto *view = static_cast<DayScrollView *>(page.scrollView);
    QCOMPARE(view->weekDays, header);
    // Reads the labels really placed in the header and not just the list they were made from.
    // Their order as children is the order of the weekdays.
    QCOMPARE(texts(view->weekDayGroup->findChildren<QLabel *>()), header);
    QCOMPARE(view->weekDayGroup->objectName(), QStringLiteral("weekDayGroup"));
    QCOMPARE(view->weekDayLayout->contentsMargins(), QMargins(3, 12, 3, 12));
    // The cells start in a strip of 38 px below the view's top.
    QCOMPARE(view->viewport()->geometry().top() - view->contentsRect().top(), 38);
    QCoreApplication::removeTranslator(&translator);
}

void tst_CalendarPages::dayRange_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("last");

    QTest::newRow("February of a leap year") << QDate(2024, 2, 10) << QDate(2024, 2, 29);
    QTest::newRow("February of a common year") << QDate(2025, 2, 10) << QDate(2025, 2, 28);
    QTest::newRow("a month of 31 days") << QDate(2025, 7, 31) << QDate(2025, 7, 31);
    QTest::newRow("December of maxYear") << QDate(2125, 12, 5) << QDate(2125, 12, 31);
}

void tst_CalendarPages::dayRange()
{
    QFETCH(QDate, date);
    QFETCH(QDate, last);

    DayScrollView view;
    view.scrollToDate(date);
    const QDate first(date.year(), date.month(), 1);
    // Both ends belong to the month: any date in February 2024 gives the 1st and the 29th.
    QCOMPARE(view.currentPageRange(), std::make_pair(first, last));
    QCOMPARE(view.delegate->min, first);
    // The delegate gets the same bounds as the page range; they decide which days are drawn faded.
    QCOMPARE(view.delegate->max, last);
    QCOMPARE(view._pageToDate(), first);
}

void tst_CalendarPages::daySetDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pageChanges");
    // Three meanings: 0 stands for the row of the date itself, -1 for no selection, and any other
    // number is taken as the row.
    QTest::addColumn<int>("selectedRow"); // -1: none
    QTest::addColumn<QString>("title");

    // February 2030 is page 105 * 12 + 1 = 1261, the month counted from 0.
    QTest::newRow("another month") << QDate(2030, 2, 14) << 105 * 12 + 1 << 1 << 0 << "February 2030";
    QTest::newRow("first page") << QDate(1925, 1, 9) << 0 << 1 << 0 << "January 1925";
    QTest::newRow("last page") << QDate(2125, 12, 31) << 2411 << 1 << 0 << "December 2125";
    // The page stays but the selection is dropped, so a date outside the range is not without
    // effect.
    QTest::newRow("outside the list: no current cell") << QDate(2126, 1, 1) << 1205 << 0 << -1 << "June 2025";
    // Row 3 is 1 January 1925, after the three blanks. The mark moves there while the page and
    // title stay on June 2025.
    QTest::newRow("null date: 1 January of minYear is marked") << QDate() << 1205 << 0 << 3 << "June 2025";
}

void tst_CalendarPages::daySetDate()
{
    QFETCH(QDate, date);
    QFETCH(int, page);
    QFETCH(int, pageChanges);
    QFETCH(int, selectedRow);
    QFETCH(QString, title);

    DayCalendarView frame;
    auto *view = static_cast<DayScrollView *>(frame.scrollView);
    QSignalSpy pages(view, &ScrollViewBase::pageChanged);
    frame.setDate(date);
    QCOMPARE(view->currentPage, page);
    QCOMPARE(pages.count(), pageChanges);
    QCOMPARE(frame.titleButton->text(), title);
    // Row 0 is a blank cell and can't be a real expectation, which leaves 0 free as the marker for
    // a lookup.
    const int expected = selectedRow == 0 ? view->_dateToRow(date) : selectedRow;
    // An invalid index reports row -1, so the same comparison also covers no selection.
    QCOMPARE(view->delegate->selectedIndex.row(), expected);
    QCOMPARE(view->currentIndex().row(), expected);
    QCOMPARE(frame.currentPageDate(), view->_pageToDate());
}

void tst_CalendarPages::dayScrollToDateKeepsSelection()
{
    DayCalendarView frame;
    auto *view = static_cast<DayScrollView *>(frame.scrollView);
    const int selected = view->delegate->selectedIndex.row();
    QSignalSpy pages(view, &ScrollViewBase::pageChanged);
    // scrollToDate moves the page alone, where setDate also moves the selection.
    frame.scrollToDate(QDate(2025, 11, 20));
    QCOMPARE(pages.count(), 1);
    QCOMPARE(frame.titleButton->text(), QStringLiteral("November 2025"));
    QCOMPARE(view->delegate->selectedIndex.row(), selected);
    // Before and after the range: nothing moves.
    for (const QDate &outside : {QDate(1924, 12, 31), QDate(2126, 1, 1)}) {
        frame.scrollToDate(outside);
        // November 2025 is page 1200 + 10; the dates outside the range leave it there.
        QCOMPARE(view->currentPage, 1210);
    }
    // Valid pages are 0 to 2411, so these are the first values past either end. Both are ignored
    // and no signal is sent.
    view->scrollToPage(-1);
    view->scrollToPage(2412);
    QCOMPARE(pages.count(), 1);
    view->scrollToPage(0);
    QCOMPARE(frame.titleButton->text(), QStringLiteral("January 1925"));
}

void tst_CalendarPages::daySixWeekMonthVisible()
{
    DayCalendarView frame;
    auto *view = static_cast<DayScrollView *>(frame.scrollView);
    QVERIFY(showPlaced(frame));
    // The viewport has to fit seven whole cells, or the weeks would wrap and the days leave their
    // weekday columns.
    QCOMPARE(view->viewport()->width() / kCalendarDayCellSize, 7);
    // March 2025 begins on a Saturday and spans six week rows, all on screen.
    frame.setDate(QDate(2025, 3, 1));
    QVERIFY(waitIdle(view));
    // Rectangles are read after the scroll has come to rest, since they are relative to the
    // viewport and move with it.
    const QRect first = view->visualRect(view->model()->index(view->_dateToRow(QDate(2025, 3, 1)), 0));
    const QRect last = view->visualRect(view->model()->index(view->_dateToRow(QDate(2025, 3, 31)), 0));
    QCOMPARE(first.top(), 0);
    // Saturday is the sixth column, index 5. The 31st lies 30 cells further on, 5 + 30 = 35, which
    // is the first column of the sixth row.
    QCOMPARE(first.left(), 5 * kCalendarDayCellSize);
    QVERIFY(view->viewport()->rect().contains(last));
    QCOMPARE(last.top(), 5 * kCalendarDayCellSize);

    // One page down from December shows January and retitles.
    frame.setDate(QDate(2025, 12, 24));
    // The click comes while the scroll to December may still be running, so the new page has to
    // follow from the page number and not from the scroll position.
    frame.downButton->click();
    QCOMPARE(frame.titleButton->text(), QStringLiteral("January 2026"));
    QVERIFY(waitIdle(view));
    // 1 January 2026 is a Thursday, column 3. The extra 5 px put the point inside the cell instead
    // of on its edge.
    QCOMPARE(view->indexAt(QPoint(3 * kCalendarDayCellSize + 5, 5)).data(Qt::UserRole).toDate(),
             QDate(2026, 1, 1));
}

void tst_CalendarPages::dayTitleLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("title");

    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "March 2026";
    QTest::newRow("de_DE, plain digits") << QLocale(QLocale::German, QLocale::Germany) << "März 2026";
}

void tst_CalendarPages::dayTitleLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, title);

    // Set before the frame is built, so that its titles use this locale from the start.
    QLocale::setDefault(locale);
    DayCalendarView frame;
    frame.setDate(QDate(2026, 3, 10));
    QCOMPARE(frame.titleButton->text(), title);
}

void tst_CalendarPages::dayClicks()
{
    DayCalendarView frame;
    auto *view = static_cast<DayScrollView *>(frame.scrollView);
    QVERIFY(showPlaced(frame));
    QSignalSpy clicks(&frame, &CalendarViewBase::itemClicked);

    // A day of the next month shown on June's page: selected and reported, the page stays.
    const int july3 = view->_dateToRow(QDate(2025, 7, 3));
    // June 2025 begins on a Sunday, so its page starts with the week of 26 May, and the sixth week
    // row runs from 30 June to 6 July. The check makes sure the click has a visible target.
    QVERIFY(view->viewport()->rect().contains(cellCentre(view, july3)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, july3));
    QCOMPARE(clicks.count(), 1);
    // takeFirst also empties the spy, so the counts below start again from 0.
    QCOMPARE(clicks.takeFirst().first().toDate(), QDate(2025, 7, 3));
    QCOMPARE(view->delegate->selectedIndex.row(), july3);
    QCOMPARE(view->currentPage, 1205);

    // The blank cells before 1 January 1925 have no date to report.
    view->scrollToPage(0);
    QVERIFY(waitIdle(view));
    // Row 1 is one of the three blanks. The click must leave no pressed mark and must not touch
    // the earlier selection of 3 July.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1));
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!view->delegate->pressedIndex.isValid());
    QCOMPARE(view->delegate->selectedIndex.row(), july3);
    // Row 3 is the first cell with a date, so the same page does report clicks.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 3));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().first().toDate(), QDate(1925, 1, 1));
}

void tst_CalendarPages::firstPageChangeGlides_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("year page") << "year";
    QTest::newRow("month page") << "month";
    QTest::newRow("day page") << "day";
    QTest::newRow("day page of the pop-up") << "popup";
}

// The start-up scroll is 1 ms; the first page change after showing already glides.
void tst_CalendarPages::firstPageChangeGlides()
{
    QFETCH(QString, kind);
    // Owns the top-level widget. The page pointer only observes: it is either that widget or a
    // part of the pop-up, and must not be deleted separately.
    std::unique_ptr<QWidget> window;
    CalendarViewBase *page = nullptr;
    if (kind == "popup") {
        auto *popup = new CalendarView;
        // The unique_ptr deletes the pop-up. If closing deleted it too, it would be destroyed
        // twice.
        popup->setAttribute(Qt::WA_DeleteOnClose, false);
        window.reset(popup);
        page = popup->dayView;
        popup->exec(QPoint(50, 50), false);
    } else {
        if (kind == "year")
            page = new YearCalendarView;
        else if (kind == "month")
            page = new MonthCalendarView;
        else
            page = new DayCalendarView;
        window.reset(page);
        page->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ScrollViewBase *view = page->scrollView;
    // The start-up scroll has to be over, or its short run could be taken for the page change.
    QVERIFY(waitIdle(view));

    const int before = view->verticalScrollBar()->value();
    page->downButton->click();
    QPropertyAnimation *ani = view->vScrollBar->ani;
    // Read straight after the click, before the event loop runs again, so a glide that has begun
    // can't have finished yet.
    QCOMPARE(ani->state(), QAbstractAnimation::Running);
    QCOMPARE(ani->duration(), kCalendarScrollDuration);
    QCOMPARE(ani->easingCurve().type(), QEasingCurve::OutQuad);
    // The glide has to start from the position on screen; any other start value would show as a
    // jump.
    QCOMPARE(ani->startValue().toInt(), before);
    QVERIFY(waitIdle(view));
    // Having run is not enough: the view must also have moved down, towards later dates.
    QVERIFY(view->verticalScrollBar()->value() > before);
}

QTEST_MAIN(tst_CalendarPages)
#include "tst_calendar_pages.moc"
