/*
 * Checks the paging, scrolling, wheel and press handling of a scroll view base class through
 * DaysGrid, a small subclass with one cell per day. Building a grid selects the page of the pinned
 * today, page 5, and the first show moves the scroll bar there; most tests start from that state
 * through showPlaced(). A page change sets the current page, the delegate's date range and the
 * signal at once, while the scroll bar follows by animation. Tests therefore check the page
 * directly, but wait for idle before they read a final scroll value.
 */
#include "toolkit/components/date_time/calendar_view.h"
#include "toolkit/components/date_time/date_time_clock.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

using namespace lumetta;

namespace {

// Cell 0 of the grid. Cell i holds the date i days later, so rows, pages and dates can be worked
// out from each other.
const QDate kStart(2000, 1, 1);
// 25 rows, the last one half full; 9 pages of 12.
constexpr int kCells = 98;
// A page is three rows, 3 * 76 = 228 px, so page 5 starts at 1140. The view itself is four rows
// high and shows the first row of the next page as well.
constexpr int kPageHeight = 3 * kCalendarCellSize;

// The smallest page: one cell per day from kStart, twelve days to a page. It
// logs which of its overrides the base's construction reaches.
class DaysGrid : public ScrollViewBase
{
public:
    explicit DaysGrid(QWidget *parent = nullptr)
        : ScrollViewBase(new ScrollItemDelegate(QDate(), QDate()), parent, DeferInit{})
    {
        // Called from this body because virtual calls made while the base is being constructed
        // would not reach the overrides below. By now the members are initialised too, so the
        // overrides can write to the log.
        _finishInit();
        constructed = true;
        // Four cells of 76 px to a row, as the page arithmetic counts them
        // (the frame leaves the page view a few pixels more).
        setFrameShape(QFrame::NoFrame);
        setFixedSize(4 * kCalendarCellSize + 6, 4 * kCalendarCellSize);
    }

    void scrollToDate(const QDate &value) override
    {
        calls << QStringLiteral("scrollToDate");
        // Turns a date into a page by its distance from kStart: 65 days at 12 per page gives page
        // 5.
        scrollToPage(floorDiv(int(kStart.daysTo(value)), pageRows * cols));
    }
    void scrollToPage(int page) override
    {
        calls << QStringLiteral("scrollToPage");
        // The log entry comes first, so whatever the base calls from here is listed after
        // "scrollToPage".
        ScrollViewBase::scrollToPage(page);
    }
    std::pair<QDate, QDate> currentPageRange() const override
    {
        calls << QStringLiteral("currentPageRange");
        // Both ends are inclusive: page 5 runs from day 60 to day 71. The last page's range
        // reaches past the 98 cells, since it is not cut to them.
        const QDate first = kStart.addDays(currentPage * pageRows * cols);
        return {first, first.addDays(pageRows * cols - 1)};
    }
    QSize gridSize() const override
    {
        calls << QStringLiteral("gridSize");
        return ScrollViewBase::gridSize();
    }

    // Where the scroll bar comes to rest for a page. A page near the end cannot reach the top of
    // the view, so its position is capped at the maximum.
    int pageTop(int page) const { return std::min(page * kPageHeight, verticalScrollBar()->maximum()); }

    // Mutable because const overrides such as gridSize() log their calls as well.
    mutable QStringList calls;
    bool constructed = false;

protected:
    void _initItems() override
    {
        calls << QStringLiteral("_initItems");
        QStringList texts;
        for (int i = 0; i < kCells; ++i)
            texts << QString::number(i);
        addItems(texts);
        for (int i = 0; i < kCells; ++i) {
            // The items exist only after addItems(), so the dates and sizes are attached in a
            // second pass.
            item(i)->setData(Qt::UserRole, kStart.addDays(i));
            item(i)->setSizeHint(QSize(kCalendarCellSize, kCalendarCellSize));
        }
    }
};

// Today on page 5 of the grid.
const QDate kToday = kStart.addDays(65);

// Runs the event loop until the scroll animation is no longer running, and gives false after five
// seconds. It returns at once when nothing runs, so the scroll must be started before the call.
bool waitIdle(const DaysGrid &grid)
{
    return QTest::qWaitFor([&grid] { return grid.vScrollBar->ani->state() != QAbstractAnimation::Running; }, 5000);
}

// Leaves the grid laid out, on screen and at rest on today's page. Without the wait, a following
// wheel turn could be dropped because a scroll was still running.
bool showPlaced(DaysGrid &grid)
{
    grid.show();
    return QTest::qWaitForWindowExposed(&grid) && waitIdle(grid);
}

// Sends the event directly, so it is handled before this returns. Callers write ::wheel because
// the test slot of the same name hides this function inside the class.
void wheel(QWidget *target, const QPoint &delta)
{
    const QPointF at(10, 10);
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

} // namespace

class tst_CalendarScrollView : public QObject
{
    Q_OBJECT

private slots:
    // The clock has to be pinned before a grid is built, because the construction picks the page
    // from today's date.
    void init() { DateTimeClock::pin(QDateTime(kToday, QTime(12, 0))); }
    void cleanup() { DateTimeClock::unpin(); }

    void constructionReachesOverrides();
    void firstShowPlacesThePage();
    void paging_data();
    void paging();
    void samePageEmitsAgain();
    void lastPageStopsAtTheEnd();
    void scrollAnimation();
    void firstPositioningWithoutScroll();
    void pageChangeRedirectsScroll();
    void wheel_data();
    void wheel();
    void wheelDroppedWhileScrolling();
    void pressMarks_data();
    void pressMarks();
    void clickReportedWhilePressed();
};

void tst_CalendarScrollView::constructionReachesOverrides()
{
    // The last two of the six logged calls come from within the base's scrollToPage(). Just the
    // first six are compared, so later calls, for instance from layout, do not matter.
    DaysGrid grid;
    // The items, the grid, then the page of today: each through the page's own operation.
    QCOMPARE(grid.calls.mid(0, 6), (QStringList{"_initItems", "gridSize", "scrollToDate", "scrollToPage", "gridSize",
                                                 "currentPageRange"}));
    QCOMPARE(grid.currentPage, 5);
    QCOMPARE(grid.currentDate, kToday);
    QCOMPARE(grid.date, kToday);
    QCOMPARE(grid.minYear, 1900);
    QCOMPARE(grid.maxYear, 2100);
    QCOMPARE(grid.delegate->min, kStart.addDays(60));
    QCOMPARE(grid.delegate->max, kStart.addDays(71));
    // The delegate was created without a parent; the grid has to adopt it so that it is deleted
    // along with the grid.
    QCOMPARE(grid.delegate->parent(), &grid);
    QCOMPARE(grid.itemDelegate(), grid.delegate);
    QCOMPARE(grid.gridSize(), QSize(76, 76));
    QVERIFY(grid.uniformItemSizes());
    QCOMPARE(grid.movement(), QListView::Static);
    QCOMPARE(grid.viewMode(), QListView::IconMode);
    QCOMPARE(grid.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QVERIFY(grid.vScrollBar->isForceHidden());
}

void tst_CalendarScrollView::firstShowPlacesThePage()
{
    // Positioned while it was built, before any layout: nothing could scroll then.
    DaysGrid grid;
    QCOMPARE(grid.verticalScrollBar()->value(), 0);
    // Set up after construction, so the single signal counted below is the one from the first
    // show.
    QSignalSpy pages(&grid, &ScrollViewBase::pageChanged);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // At once, not by an animation.
    QCOMPARE(grid.vScrollBar->ani->state(), QAbstractAnimation::Stopped);
    QCOMPARE(grid.verticalScrollBar()->value(), 5 * kPageHeight);
    QCOMPARE(grid.currentPage, 5);
    QCOMPARE(pages.count(), 1);
    // The top left cell is the first of page 5: 5 * 12 = 60.
    QCOMPARE(grid.indexAt(QPoint(5, 5)).row(), 60);
    // The first animation was superseded: from now on pages glide.
    QCOMPARE(grid.vScrollBar->ani->duration(), kCalendarScrollDuration);
}

void tst_CalendarScrollView::paging_data()
{
    QTest::addColumn<int>("from");
    // Either "up", "down" or a page number as text. Rows with 0 emitted signals are requests
    // outside pages 0 to 8, which must change nothing.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("emitted");

    QTest::newRow("up") << 5 << "up" << 4 << 1;
    QTest::newRow("down") << 5 << "down" << 6 << 1;
    QTest::newRow("up on the first page") << 0 << "up" << 0 << 0;
    QTest::newRow("down on the last page") << 8 << "down" << 8 << 0;
    QTest::newRow("to -1") << 5 << "-1" << 5 << 0;
    QTest::newRow("to the page count") << 5 << "9" << 5 << 0;
    QTest::newRow("to the last page") << 5 << "8" << 8 << 1;
    QTest::newRow("to the first page") << 5 << "0" << 0 << 1;
}

void tst_CalendarScrollView::paging()
{
    QFETCH(int, from);
    QFETCH(QString, action);
    QFETCH(int, to);
    QFETCH(int, emitted);

    DaysGrid grid;
    QVERIFY(showPlaced(grid));
    grid.scrollToPage(from);
    // Remembers where the scroll is heading before the action, so that a refused request can be
    // shown to leave the target alone.
    const int target = grid.vScrollBar->ani->endValue().toInt();
    QSignalSpy pages(&grid, &ScrollViewBase::pageChanged);
    // The range is the new page's by the time the page is reported.
    QDate rangeAtSignal;
    // Listeners may read the range from their slot, so it has to be updated before the signal goes
    // out.
    connect(&grid, &ScrollViewBase::pageChanged, this, [&] { rangeAtSignal = grid.delegate->min; });

    if (action == QLatin1String("up"))
        grid.scrollUp();
    else if (action == QLatin1String("down"))
        grid.scrollDown();
    else
        grid.scrollToPage(action.toInt());

    QCOMPARE(grid.currentPage, to);
    QCOMPARE(pages.count(), emitted);
    if (emitted) {
        QCOMPARE(pages.first().first().toInt(), to);
        QCOMPARE(rangeAtSignal, kStart.addDays(to * 12));
    }
    // The target is not capped: page 8 asks for 8 * 228 = 1824 even though the scroll bar stops
    // earlier.
    QCOMPARE(grid.vScrollBar->ani->endValue().toInt(), emitted ? to * kPageHeight : target);
}

void tst_CalendarScrollView::samePageEmitsAgain()
{
    DaysGrid grid;
    QVERIFY(showPlaced(grid));
    // Wipes the range so that the check below proves the call for the same page sets it again.
    grid.delegate->setRange(QDate(), QDate());
    QSignalSpy pages(&grid, &ScrollViewBase::pageChanged);
    grid.scrollToPage(grid.currentPage);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.first().first().toInt(), 5);
    QCOMPARE(grid.delegate->min, kStart.addDays(60));
    QCOMPARE(grid.vScrollBar->ani->state(), QAbstractAnimation::Stopped);
    QCOMPARE(grid.verticalScrollBar()->value(), 5 * kPageHeight);
}

void tst_CalendarScrollView::lastPageStopsAtTheEnd()
{
    DaysGrid grid;
    QVERIFY(showPlaced(grid));
    grid.scrollToPage(8);
    QVERIFY(waitIdle(grid));
    const int end = grid.verticalScrollBar()->maximum();
    // All 25 rows make 25 * 76 = 1900 px, and the maximum is that less the visible height. Page 8
    // would start at 1824, beyond it, so the bar stops at the end while the page number is still
    // 8.
    QCOMPARE(end, 25 * kCalendarCellSize - grid.viewport()->height());
    QVERIFY(8 * kPageHeight > end);
    QCOMPARE(grid.verticalScrollBar()->value(), end);
    QCOMPARE(grid.currentPage, 8);
}

void tst_CalendarScrollView::scrollAnimation()
{
    DaysGrid grid;
    // The first positioning is a 1 ms animation; it ends in the event loop
    // (clamped to the empty range of a list not laid out).
    QCOMPARE(grid.vScrollBar->ani->duration(), kCalendarFirstScrollDuration);
    QCOMPARE(grid.vScrollBar->ani->state(), QAbstractAnimation::Running);
    QVERIFY(waitIdle(grid));
    // The scroll bar's own duration is the setting for animations to come; the one on ani belongs
    // to the animation last set up. The end of the first animation switches the setting.
    QCOMPARE(grid.vScrollBar->duration, kCalendarScrollDuration);
    QCOMPARE(grid.vScrollBar->ani->easingCurve().type(), QEasingCurve::OutQuad);

    QVERIFY(showPlaced(grid));
    grid.scrollDown();
    QCOMPARE(grid.vScrollBar->ani->state(), QAbstractAnimation::Running);
    QCOMPARE(grid.vScrollBar->ani->duration(), kCalendarScrollDuration);
    QVERIFY(waitIdle(grid));
    QCOMPARE(grid.verticalScrollBar()->value(), 6 * kPageHeight);
    // Later animations keep the settings: the switch ran once.
    grid.scrollDown();
    QCOMPARE(grid.vScrollBar->ani->duration(), kCalendarScrollDuration);
}

void tst_CalendarScrollView::firstPositioningWithoutScroll()
{
    // Today on page 0: the first positioning has nothing to scroll, no animation runs.
    DateTimeClock::pin(QDateTime(kStart, QTime(12, 0)));
    // Built after the clock is pinned anew; with the date from init() it would start on page 5 and
    // animate.
    DaysGrid grid;
    QCOMPARE(grid.currentPage, 0);
    QCOMPARE(grid.vScrollBar->ani->state(), QAbstractAnimation::Stopped);
    // With no animation there was no end to trigger the switch, so the short duration is still set
    // at this point.
    QCOMPARE(grid.vScrollBar->duration, kCalendarFirstScrollDuration);
    // Placing the page at the first show stands for it: the first page change glides.
    QVERIFY(showPlaced(grid));
    QCOMPARE(grid.vScrollBar->duration, kCalendarScrollDuration);
    grid.scrollDown();
    QCOMPARE(grid.vScrollBar->ani->state(), QAbstractAnimation::Running);
    QCOMPARE(grid.vScrollBar->ani->duration(), kCalendarScrollDuration);
    QCOMPARE(grid.vScrollBar->ani->easingCurve().type(), QEasingCurve::OutQuad);
    QVERIFY(waitIdle(grid));
    QCOMPARE(grid.verticalScrollBar()->value(), kPageHeight);
}

void tst_CalendarScrollView::pageChangeRedirectsScroll()
{
    DaysGrid grid;
    QVERIFY(showPlaced(grid));
    // The buttons do not wait for a running scroll: three clicks, three pages.
    grid.scrollDown();
    // Lets the scroll get under way, so the next clicks arrive between two pages.
    QTRY_VERIFY(grid.verticalScrollBar()->value() > 5 * kPageHeight);
    const int reached = grid.verticalScrollBar()->value();
    grid.scrollDown();
    grid.scrollDown();
    QCOMPARE(grid.currentPage, 8);
    // The redirected animation starts from where the bar had got to, so the view does not jump. No
    // events run between reading the value and the two clicks, which keeps it exact.
    QCOMPARE(grid.vScrollBar->ani->startValue().toInt(), reached);
    QVERIFY(waitIdle(grid));
    QCOMPARE(grid.verticalScrollBar()->value(), grid.pageTop(8));
}

void tst_CalendarScrollView::wheel_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("page");

    QTest::newRow("turned back: next page") << QPoint(0, -120) << 6;
    QTest::newRow("a large turn is still one page") << QPoint(0, -960) << 6;
    QTest::newRow("the smallest turn back") << QPoint(0, -1) << 6;
    QTest::newRow("turned forward: previous page") << QPoint(0, 120) << 4;
    // The vertical delta is 0 here, and anything not below zero goes to the previous page.
    QTest::newRow("horizontal only: previous page") << QPoint(-120, 0) << 4;
}

void tst_CalendarScrollView::wheel()
{
    QFETCH(QPoint, delta);
    QFETCH(int, page);

    // The parent is never shown, so the grid has no layout and its bar cannot move. The
    // animation's end value is what tells where the page would go.
    QWidget parent;
    auto *grid = new DaysGrid(&parent);
    // The first positioning is still running after construction, and a wheel turn during a scroll
    // is dropped.
    QVERIFY(waitIdle(*grid));
    const int before = grid->verticalScrollBar()->value();
    ::wheel(grid->viewport(), delta);
    QCOMPARE(grid->currentPage, page);
    // The list's own wheel scrolling is not used: only the page's animation moves it.
    QCOMPARE(grid->verticalScrollBar()->value(), before);
    QCOMPARE(grid->vScrollBar->ani->endValue().toInt(), page * kPageHeight);
}

void tst_CalendarScrollView::wheelDroppedWhileScrolling()
{
    DaysGrid grid;
    QVERIFY(showPlaced(grid));
    ::wheel(grid.viewport(), QPoint(0, -120));
    QCOMPARE(grid.currentPage, 6);
    QCOMPARE(grid.vScrollBar->ani->state(), QAbstractAnimation::Running);
    ::wheel(grid.viewport(), QPoint(0, -120));
    ::wheel(grid.viewport(), QPoint(0, 120));
    // Turns in both directions were ignored, not queued: the page is still 6 here, and one more
    // turn after the scroll gives 7.
    QCOMPARE(grid.currentPage, 6);
    QVERIFY(waitIdle(grid));
    ::wheel(grid.viewport(), QPoint(0, -120));
    QCOMPARE(grid.currentPage, 7);
}

void tst_CalendarScrollView::pressMarks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    // At x = 80 the point is past the first 76 px cell, so it hits the second one in the top row,
    // 60 + 1 = 61.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("pressedRow");
    QTest::addColumn<int>("currentRow");

    // On page 5 the top row holds cells 60 to 63.
    QTest::newRow("left on a cell") << Qt::LeftButton << QPoint(80, 10) << 61 << 61;
    QTest::newRow("right on a cell: current, not pressed") << Qt::RightButton << QPoint(80, 10) << -1 << 61;
}

void tst_CalendarScrollView::pressMarks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, at);
    QFETCH(int, pressedRow);
    QFETCH(int, currentRow);

    DaysGrid grid;
    QVERIFY(showPlaced(grid));
    QTest::mousePress(grid.viewport(), button, {}, at);
    // An invalid index has row -1, which is how the right button row expects no pressed cell.
    QCOMPARE(grid.delegate->pressedIndex.row(), pressedRow);
    QCOMPARE(grid.currentIndex().row(), currentRow);
    QTest::mouseRelease(grid.viewport(), button, {}, at);
    QVERIFY(!grid.delegate->pressedIndex.isValid());
}

void tst_CalendarScrollView::clickReportedWhilePressed()
{
    DaysGrid grid;
    QVERIFY(showPlaced(grid));
    // Starts at -2, which is neither a row nor the -1 of an invalid index, so a signal that never
    // came can be told from one that came without a mark.
    int pressedAtClick = -2;
    connect(&grid, &QListWidget::itemClicked, this, [&] { pressedAtClick = grid.delegate->pressedIndex.row(); });
    // Qt emits itemClicked while handling the release, so the pressed mark has to be cleared after
    // the list has processed that release, not before.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(pressedAtClick, 60);
    QVERIFY(!grid.delegate->pressedIndex.isValid());

    // Below the last cell nothing is marked.
    grid.scrollToPage(8);
    QVERIFY(waitIdle(grid));
    // The last row holds just cells 96 and 97, so the bottom right corner is empty and a press
    // there has no cell to mark.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(grid.viewport()->width() - 5,
                                                                 grid.viewport()->height() - 5));
    QVERIFY(!grid.delegate->pressedIndex.isValid());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(grid.viewport()->width() - 5,
                                                                   grid.viewport()->height() - 5));
}

QTEST_MAIN(tst_CalendarScrollView)
#include "tst_calendar_scroll_view.moc"
