/*
 * Drives two calendar pickers in a real window, from the click that opens each one to the day
 * click that fills it, and saves pictures on the way. Both tests follow the same path: open, wait
 * for the opening animation, check a day against the pinned date, climb from days to months to
 * years, then come down again and pick a day. Cells are found by the date they store, and their
 * positions hold only once scrolling has stopped. The clock, locale and theme are global, so they
 * are set before the page is built.
 */
#include "toolkit/base/color.h"
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/date_time/calendar_picker.h"
#include "toolkit/components/date_time/calendar_view.h"
#include "toolkit/components/date_time/date_time_clock.h"
#include "toolkit/components/date_time/fast_calendar_view.h"
#include "toolkit/components/widgets/flyout.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

using namespace lumetta;

namespace {

const QDate kToday(2025, 6, 15);

// A plain page behind the pickers, in the theme's page colour.
class Page : public QWidget
{
public:
    explicit Page(bool dark)
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, dark ? QColor(39, 39, 39) : QColor(243, 243, 243));
        setPalette(p);
        setGeometry(80, 60, 520, 160);
        picker = new CalendarPicker(this);
        picker->setGeometry(30, 40, 160, 33);
        fastPicker = new FastCalendarPicker(this);
        fastPicker->setGeometry(230, 40, 160, 33);
    }

    CalendarPicker *picker;
    FastCalendarPicker *fastPicker;
};

QString shotName(const char *what, bool dark)
{
    return QStringLiteral("%1_%2.png").arg(QLatin1String(what), dark ? "dark" : "light");
}

// Waits until the vertical scroll animation is no longer running and returns false if that takes
// over five seconds. Call it before using cell positions, which shift while the view scrolls.
bool idle(ScrollViewBase *view)
{
    return QTest::qWaitFor([view] { return view->vScrollBar->ani->state() != QAbstractAnimation::Running; }, 5000);
}

void wheelDown(QWidget *target)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // A delta of -120 is one notch towards the user. sendEvent delivers it before returning, so
    // the caller can check the result at once.
    QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

// Scans the items for the one storing this date and returns its centre in viewport coordinates,
// which is why callers click on the viewport or map from it. Month and year cells are found in the
// same way by their first day, such as 1 July 2025 for July. An unknown date gives (-1, -1), a
// point outside the viewport.
QPoint dayCentre(ScrollViewBase *view, const QDate &day)
{
    for (int row = 0; row < view->count(); ++row) {
        if (view->item(row)->data(Qt::UserRole).toDate() == day)
            return view->visualRect(view->model()->index(row, 0)).center();
    }
    return QPoint(-1, -1);
}

} // namespace

class tst_X11Calendar : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Pinned before any picker exists, so today is 15 June 2025 on every run; the locale below
        // fixes the English month names that the titles are compared with.
        DateTimeClock::pin(QDateTime(kToday, QTime(12, 0)));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup()
    {
        DateTimeClock::unpin();
        setTheme(Theme::LIGHT);
    }

    void popupCalendar_data();
    void popupCalendar();
    void flyoutCalendar_data();
    void flyoutCalendar();
};

void tst_X11Calendar::popupCalendar_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_X11Calendar::popupCalendar()
{
    QFETCH(bool, dark);
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    Page page(dark);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QTest::mouseClick(page.picker, Qt::LeftButton);
    // The popup goes away by itself after a pick, so a guarded pointer is held; it turns null on
    // deletion, which the end of the test waits for.
    QPointer<CalendarView> view = page.findChild<CalendarView *>();
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QTRY_COMPARE(view->aniGroup->state(), QAbstractAnimation::Stopped);
    auto *days = static_cast<DayScrollView *>(view->dayView->scrollView);
    QVERIFY(idle(days));
    // Placed under the picker on the current month, today at the top rows.
    QCOMPARE(view->dayView->titleButton->text(), QStringLiteral("June 2025"));
    // 1 June 2025 is a Sunday, so in a week that starts on Monday it sits in the seventh column,
    // index 6. The extra 5 pixels move the point inside the cell.
    QCOMPARE(days->indexAt(QPoint(6 * kCalendarDayCellSize + 5, 5)).data(Qt::UserRole).toDate(), QDate(2025, 6, 1));
    const QImage shot = view->stackedWidget->grab().toImage();
    QVERIFY(shot.save(shotName("calendar_view_day", dark)));
    // Today's disc in the accent colour, beside its label.
    const QPoint today = days->viewport()->mapTo(view->stackedWidget, dayCentre(days, kToday));
    QCOMPARE(shot.pixelColor(today - QPoint(15, 0)).rgb(), themeColor().rgb());

    // A wheel turn pages to July.
    wheelDown(days->viewport());
    // The title changes with the wheel event itself, while the cells may still be scrolling; hence
    // the wait before one is looked up by position.
    QCOMPARE(view->dayView->titleButton->text(), QStringLiteral("July 2025"));
    QVERIFY(idle(days));
    // 1 July 2025 is a Tuesday: second column, index 1.
    QCOMPARE(days->indexAt(QPoint(1 * kCalendarDayCellSize + 5, 5)).data(Qt::UserRole).toDate(), QDate(2025, 7, 1));

    // Up to the months and the years, and pictures of both.
    QTest::mouseClick(view->dayView->titleButton, Qt::LeftButton);
    QCOMPARE(view->stackedWidget->currentWidget(), view->monthView);
    QVERIFY(idle(view->monthView->scrollView));
    QVERIFY(view->stackedWidget->grab().save(shotName("calendar_view_month", dark)));
    QTest::mouseClick(view->monthView->titleButton, Qt::LeftButton);
    QVERIFY(idle(view->yearView->scrollView));
    QVERIFY(view->stackedWidget->grab().save(shotName("calendar_view_year", dark)));
    QTest::mouseClick(view->yearView->scrollView->viewport(), Qt::LeftButton, {},
                      dayCentre(view->yearView->scrollView, QDate(2025, 1, 1)));
    QCOMPARE(view->stackedWidget->currentWidget(), view->monthView);
    QTest::mouseClick(view->monthView->scrollView->viewport(), Qt::LeftButton, {},
                      dayCentre(view->monthView->scrollView, QDate(2025, 7, 1)));
    QCOMPARE(view->stackedWidget->currentWidget(), view->dayView);
    QVERIFY(idle(days));

    // A day click fills the picker.
    QSignalSpy changes(page.picker, &CalendarPicker::dateChanged);
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, dayCentre(days, QDate(2025, 7, 17)));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(page.picker->text(), QStringLiteral("2025-07-17"));
    QTRY_VERIFY(!view);
    QVERIFY(page.grab().save(shotName("calendar_pickers", dark)));
}

void tst_X11Calendar::flyoutCalendar_data()
{
    popupCalendar_data();
}

void tst_X11Calendar::flyoutCalendar()
{
    QFETCH(bool, dark);
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));
    Page page(dark);
    // A selected day other than today, so the accent disc checked on 15 June stands for today
    // rather than for the selection.
    page.fastPicker->setDate(QDate(2025, 6, 3));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QTest::mouseClick(page.fastPicker, Qt::LeftButton);
    QPointer<Flyout> flyout = page.findChild<Flyout *>();
    QVERIFY(flyout);
    QVERIFY(QTest::qWaitForWindowExposed(flyout));
    QTRY_VERIFY(flyout->aniManager->aniGroup->state() == QAbstractAnimation::Stopped);
    auto *view = qobject_cast<FastCalendarView *>(flyout->view);
    QVERIFY(view);
    QCOMPARE(view->dayView->titleButton->text(), QStringLiteral("June 2025"));
    // The flyout drops down below the picker.
    QVERIFY(view->mapToGlobal(QPoint()).y() > page.fastPicker->mapToGlobal(QPoint(0, page.fastPicker->height())).y());
    const QImage shot = view->grab().toImage();
    QVERIFY(shot.save(shotName("fast_calendar_view_day", dark)));
    // The image covers the whole view, while the cell's centre is relative to the scroll viewport,
    // so it is mapped first.
    const QPoint today = view->dayView->scrollView->viewport()->mapTo(view, dayCentre(view->dayView->scrollView, kToday));
    QCOMPARE(shot.pixelColor(today - QPoint(15, 0)).rgb(), themeColor().rgb());

    // The up and down buttons relabel the cells at once.
    QTest::mouseClick(view->dayView->downButton, Qt::LeftButton);
    QCOMPARE(view->dayView->titleButton->text(), QStringLiteral("July 2025"));
    QTest::mouseClick(view->dayView->titleButton, Qt::LeftButton);
    QVERIFY(view->grab().save(shotName("fast_calendar_view_month", dark)));
    QTest::mouseClick(view->monthView->titleButton, Qt::LeftButton);
    QVERIFY(view->grab().save(shotName("fast_calendar_view_year", dark)));
    // The calendar stands at July 2025 here. Picking the 2026 cell and then the February cell must
    // carry the new year down, giving February 2026.
    QTest::mouseClick(view->yearView->scrollView->viewport(), Qt::LeftButton, {},
                      dayCentre(view->yearView->scrollView, QDate(2026, 1, 1)));
    QTest::mouseClick(view->monthView->scrollView->viewport(), Qt::LeftButton, {},
                      dayCentre(view->monthView->scrollView, QDate(2026, 2, 1)));
    QCOMPARE(view->dayView->titleButton->text(), QStringLiteral("February 2026"));

    QSignalSpy changes(page.fastPicker, &CalendarPicker::dateChanged);
    ScrollViewBase *days = view->dayView->scrollView;
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, dayCentre(days, QDate(2026, 2, 14)));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(page.fastPicker->text(), QStringLiteral("2026-02-14"));
    QTRY_VERIFY(!flyout);
}

QTEST_MAIN(tst_X11Calendar)
#include "tst_x11_calendar.moc"
