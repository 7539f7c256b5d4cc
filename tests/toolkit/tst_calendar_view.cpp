/*
 * Checks a calendar pop-up from construction to deletion: its look and starting state, where it
 * opens, how it moves between day, month and year pages, and which signals a pick, a reset or a
 * plain close sends. Most tests build the view on the heap, open it with exec(), work a page's
 * buttons or emit its signals, then wait for the event loop to delete it. Tests that open a view
 * kept on the stack switch off delete-on-close first. init() pins the clock and the locale before
 * each test, so expected titles and rows are fixed.
 */
#include "toolkit/components/date_time/calendar_view.h"
#include "toolkit/components/date_time/date_time_clock.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using namespace lumetta;

namespace {

const QDate kToday(2025, 6, 15);

// Asked for on each call rather than kept in a constant, because the screen exists only once
// QTEST_MAIN has created the application.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Runs the event loop until the opening animation stops, and returns false if it is still running
// after 5 seconds. Callers must wrap it in QVERIFY, or a timeout passes unnoticed.
bool settled(CalendarView *view)
{
    return QTest::qWaitFor([view] { return view->aniGroup->state() == QAbstractAnimation::Stopped; }, 5000);
}

} // namespace

class tst_CalendarView : public QObject
{
    Q_OBJECT

private slots:
    // The titles compared below, such as "June 2025", depend on both the pinned day and the
    // English locale, so both must be set before a test builds its view.
    void init()
    {
        DateTimeClock::pin(QDateTime(kToday, QTime(12, 0)));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCursor::setPos(available().center());
    }
    void cleanup() { DateTimeClock::unpin(); }

    void builtHidden();
    void resetFlagReachesEveryPage();
    void placement_data();
    void placement();
    void opensWithFadeAndSlide();
    void execWhileVisibleIsIgnored();
    void levels();
    void monthCellKeepsSelectedDay();
    void dayPick_data();
    void dayPick();
    void firstClickOnTodayEmits();
    void resetEmitsOnlyResetted();
    void closingEmitsNothing();
};

void tst_CalendarView::builtHidden()
{
    // QPointer turns null when the view is deleted, which lets the last line observe
    // delete-on-close. The deletion is deferred to the event loop, so QTRY_VERIFY has to wait for
    // it.
    QPointer<CalendarView> view = new CalendarView;
    QCOMPARE(view->windowFlags(), Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    QVERIFY(view->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(view->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!view->isVisible());
    QCOMPARE(view->stackedWidget->currentWidget(), view->dayView);
    QCOMPARE(view->stackedWidget->indexOf(view->monthView), 1);
    QCOMPARE(view->stackedWidget->indexOf(view->yearView), 2);
    QVERIFY(view->date.isNull());
    QVERIFY(!view->isRestEnabled());

    // On the current month with today selected, though the pop-up holds no date.
    QCOMPARE(view->dayView->titleButton->text(), QStringLiteral("June 2025"));
    auto *days = static_cast<DayScrollView *>(view->dayView->scrollView);
    QCOMPARE(days->delegate->selectedIndex.row(), days->_dateToRow(kToday));

    QCOMPARE(view->hBoxLayout->contentsMargins(), QMargins(12, 8, 12, 20));
    // The page area is 314 by 355; the layout margins add 12 + 12 across and 8 + 20 down, which
    // gives 338 by 383. placement_data() relies on the same size.
    QCOMPARE(view->sizeHint(), QSize(314 + 24, 355 + 28));
    QCOMPARE(view->stackedWidget->graphicsEffect(), view->shadowEffect);
    QCOMPARE(view->shadowEffect->blurRadius(), 30.0);
    QCOMPARE(view->shadowEffect->offset(), QPointF(0, 8));
    QCOMPARE(view->shadowEffect->color(), QColor(0, 0, 0, 30));

    // A new shadow replaces the old one, which Qt deletes.
    QPointer<QGraphicsDropShadowEffect> old = view->shadowEffect;
    view->setShadowEffect(12, QPointF(1, 2), QColor(1, 2, 3, 4));
    QVERIFY(!old);
    QCOMPARE(view->stackedWidget->graphicsEffect(), view->shadowEffect);
    QCOMPARE(view->shadowEffect->blurRadius(), 12.0);

    view->exec(QPoint(100, 100), false);
    view->close();
    QTRY_VERIFY(!view);
}

void tst_CalendarView::resetFlagReachesEveryPage()
{
    CalendarView view;
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    // The casts give the braced list a single element type. isHidden() reads the button's own
    // flag; isVisible() would be false for every button here, since the pop-up is not open yet.
    for (CalendarViewBase *page : {static_cast<CalendarViewBase *>(view.dayView),
                                   static_cast<CalendarViewBase *>(view.monthView),
                                   static_cast<CalendarViewBase *>(view.yearView)})
        QVERIFY(page->resetButton->isHidden());
    view.setResetEnabled(true);
    QVERIFY(view.isRestEnabled());
    for (CalendarViewBase *page : {static_cast<CalendarViewBase *>(view.dayView),
                                   static_cast<CalendarViewBase *>(view.monthView),
                                   static_cast<CalendarViewBase *>(view.yearView)})
        QVERIFY(!page->resetButton->isHidden());
    view.exec(QPoint(50, 50), false);
    QVERIFY(view.dayView->isResetEnabled());
}

void tst_CalendarView::placement_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("topLeft");

    const QRect r = available();
    const QSize hint(338, 383);
    QTest::newRow("well inside: 4 px above the point") << QPoint(100, 120) << QPoint(100, 116);
    // The requested x would put most of the pop-up off screen, so x is capped at 338 + 5 = 343 px
    // left of the area's right edge.
    QTest::newRow("far right") << QPoint(r.right() - 10, 120) << QPoint(r.right() - (hint.width() + 5), 116);
    // Vertically the cap is the bottom edge less 383 - 5 = 378 px, which wins here over the usual
    // 4 px above the point.
    QTest::newRow("at the bottom") << QPoint(100, r.bottom()) << QPoint(100, r.bottom() - hint.height() + 5);
    QTest::newRow("above and left of the area") << QPoint(r.left() - 200, r.top() - 50) << r.topLeft();
}

void tst_CalendarView::placement()
{
    QFETCH(QPoint, pos);
    QFETCH(QPoint, topLeft);

    QPointer<CalendarView> view = new CalendarView;
    view->exec(pos, false);
    QVERIFY(view->isVisible());
    QCOMPARE(view->pos(), topLeft);
    QCOMPARE(view->windowOpacity(), 1.0);
    QCOMPARE(view->aniGroup->state(), QAbstractAnimation::Stopped);
    view->close();
    QTRY_VERIFY(!view);
}

void tst_CalendarView::opensWithFadeAndSlide()
{
    QPointer<CalendarView> view = new CalendarView;
    view->exec(QPoint(100, 120));
    QVERIFY(view->isVisible());
    QCOMPARE(view->aniGroup->state(), QAbstractAnimation::Running);
    QCOMPARE(view->opacityAni->startValue().toDouble(), 0.0);
    QCOMPARE(view->opacityAni->duration(), kCalendarPopupDuration);
    QCOMPARE(view->slideAni->easingCurve().type(), QEasingCurve::OutQuad);
    // The slide covers 8 px downwards: it starts at y 108 and ends at 120 - 4 = 116, the position
    // an unanimated opening takes at once.
    QCOMPARE(view->slideAni->startValue().toRect(), QRect(QPoint(100, 108), view->sizeHint()));
    QVERIFY(settled(view));
    QCOMPARE(view->geometry(), QRect(QPoint(100, 116), view->sizeHint()));
    QCOMPARE(view->windowOpacity(), 1.0);
    view->close();
    QTRY_VERIFY(!view);
}

void tst_CalendarView::execWhileVisibleIsIgnored()
{
    QPointer<CalendarView> view = new CalendarView;
    view->exec(QPoint(100, 120));
    QVERIFY(settled(view));
    view->exec(QPoint(300, 300));
    QCOMPARE(view->pos(), QPoint(100, 116));
    QCOMPARE(view->aniGroup->state(), QAbstractAnimation::Stopped);
    view->close();
    QTRY_VERIFY(!view);
}

void tst_CalendarView::levels()
{
    CalendarView view;
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    view.exec(QPoint(50, 50), false);
    view.dayView->scrollToDate(QDate(2030, 3, 1));

    // Day title: up to the months of the year shown.
    view.dayView->titleButton->click();
    QCOMPARE(view.stackedWidget->currentWidget(), view.monthView);
    QCOMPARE(view.monthView->titleButton->text(), QStringLiteral("2030"));

    // Month title: up to the years around it.
    view.monthView->titleButton->click();
    QCOMPARE(view.stackedWidget->currentWidget(), view.yearView);
    // Integer division drops the remainder: 2030 - 1925 = 105, and 105 / 12 gives page 8.
    QCOMPARE(view.yearView->scrollView->currentPage, (2030 - 1925) / 12);

    // A year, then a month: back on the day level at that month.
    emit view.yearView->itemClicked(QDate(1990, 1, 1));
    QCOMPARE(view.stackedWidget->currentWidget(), view.monthView);
    QCOMPARE(view.monthView->titleButton->text(), QStringLiteral("1990"));
    emit view.monthView->itemClicked(QDate(1990, 8, 1));
    QCOMPARE(view.stackedWidget->currentWidget(), view.dayView);
    QCOMPARE(view.dayView->titleButton->text(), QStringLiteral("August 1990"));
    QVERIFY(view.isVisible());
}

// A month pick moves the day page without touching the selection: the selected row stays at 9
// April although October is shown. click() works here without opening the pop-up.
void tst_CalendarView::monthCellKeepsSelectedDay()
{
    CalendarView view;
    view.setDate(QDate(2025, 4, 9));
    auto *days = static_cast<DayScrollView *>(view.dayView->scrollView);
    const int selected = days->_dateToRow(QDate(2025, 4, 9));
    QCOMPARE(days->delegate->selectedIndex.row(), selected);
    view.dayView->titleButton->click();
    emit view.monthView->itemClicked(QDate(2025, 10, 1));
    QCOMPARE(view.dayView->titleButton->text(), QStringLiteral("October 2025"));
    QCOMPARE(days->delegate->selectedIndex.row(), selected);
}

void tst_CalendarView::dayPick_data()
{
    QTest::addColumn<QDate>("held");
    QTest::addColumn<QDate>("clicked");
    QTest::addColumn<int>("emitted");

    QTest::newRow("no date held: any day is a change") << QDate() << QDate(2025, 6, 20) << 1;
    QTest::newRow("another day") << QDate(2025, 6, 3) << QDate(2025, 6, 20) << 1;
    QTest::newRow("the day held: silent") << QDate(2025, 6, 3) << QDate(2025, 6, 3) << 0;
}

void tst_CalendarView::dayPick()
{
    QFETCH(QDate, held);
    QFETCH(QDate, clicked);
    QFETCH(int, emitted);

    QPointer<CalendarView> view = new CalendarView;
    if (held.isValid())
        view->setDate(held);
    QCOMPARE(view->date, held);
    view->exec(QPoint(50, 50), false);
    QSignalSpy changes(view.data(), &CalendarView::dateChanged);
    bool closedFirst = false;
    // The slot runs inside the emission, so it sees whether the pop-up was already hidden when
    // dateChanged went out; checking afterwards could not tell the order.
    connect(view, &CalendarView::dateChanged, this, [&] { closedFirst = !view->isVisible(); });

    emit view->dayView->itemClicked(clicked);
    // Hidden at once, yet still a live object: deletion waits for the event loop, so the held date
    // can be read below.
    QVERIFY(!view->isVisible());
    QCOMPARE(changes.count(), emitted);
    if (emitted) {
        QCOMPARE(changes.first().first().toDate(), clicked);
        QVERIFY(closedFirst);
        QCOMPARE(view->date, clicked);
    }
    QTRY_VERIFY(!view);
}

void tst_CalendarView::firstClickOnTodayEmits()
{
    // A real click on today's cell, shown selected, of a pop-up without a date.
    QPointer<CalendarView> view = new CalendarView;
    view->exec(QPoint(50, 50), false);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    auto *days = static_cast<DayScrollView *>(view->dayView->scrollView);
    // The cell's rectangle shifts while the view scrolls, so it is measured only after the scroll
    // animation has stopped.
    QTRY_COMPARE(days->vScrollBar->ani->state(), QAbstractAnimation::Stopped);
    QSignalSpy changes(view.data(), &CalendarView::dateChanged);
    const QRect cell = days->visualRect(days->model()->index(days->_dateToRow(kToday), 0));
    QVERIFY(days->viewport()->rect().contains(cell));
    // The click goes to the viewport, whose coordinates visualRect() uses. Today is drawn as
    // selected, but the held date is null, so picking it still counts as a change.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toDate(), kToday);
    QTRY_VERIFY(!view);
}

void tst_CalendarView::resetEmitsOnlyResetted()
{
    QPointer<CalendarView> view = new CalendarView;
    view->setResetEnabled(true);
    view->setDate(QDate(2025, 6, 3));
    view->exec(QPoint(50, 50), false);
    QSignalSpy resets(view.data(), &CalendarView::resetted);
    QSignalSpy changes(view.data(), &CalendarView::dateChanged);
    bool visibleAtReset = false;
    connect(view, &CalendarView::resetted, this, [&] { visibleAtReset = view->isVisible(); });

    view->monthView->resetButton->click();
    QCOMPARE(resets.count(), 1);
    // Opposite order to a day pick: resetted goes out while the pop-up is still open, and closing
    // follows.
    QVERIFY(visibleAtReset);
    QVERIFY(!view->isVisible());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(view->date, QDate(2025, 6, 3));
    QTRY_VERIFY(!view);
}

void tst_CalendarView::closingEmitsNothing()
{
    QPointer<CalendarView> view = new CalendarView;
    view->exec(QPoint(50, 50), false);
    QSignalSpy resets(view.data(), &CalendarView::resetted);
    QSignalSpy changes(view.data(), &CalendarView::dateChanged);
    view->close();
    QTRY_VERIFY(!view);
    // The spies are separate objects that outlive the view, so their counts can be read after it
    // is gone.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(changes.count(), 0);
}

QTEST_MAIN(tst_CalendarView)
#include "tst_calendar_view.moc"
