// Times the calendars: building a pop-up calendar (all three pages with their
// cells), its first show, paging a shown day page across years, and the fast
// day page relabelled through all of its months.
// Usage: bench_calendar   (set QT_QPA_PLATFORM=offscreen to run without a display)
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "toolkit/components/date_time/calendar_view.h"
#include "toolkit/components/date_time/fast_calendar_view.h"

#include "bench_timing.h"

using bench::Timing;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    constexpr int runs = 10;

    Timing building;
    Timing firstShow;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto *view = new CalendarView;
        building.add(timer.nsecsElapsed());

        timer.restart();
        view->exec(QPoint(100, 100), false);
        view->repaint();
        firstShow.add(timer.nsecsElapsed());
        view->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    building.print("CalendarView built");
    firstShow.print("CalendarView first show and paint");

    {
        CalendarView view;
        view.exec(QPoint(100, 100), false);
        QCoreApplication::processEvents();
        auto *days = static_cast<DayScrollView *>(view.dayView->scrollView);
        Timing paging;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer timer;
            timer.start();
            days->scrollToPage((i * 137) % (DayScrollView::kLastPage + 1));
            days->viewport()->repaint();
            paging.add(timer.nsecsElapsed());
        }
        paging.print("DayScrollView shown, one page change across years and repaint");
    }

    {
        FastDayScrollView fast;
        fast.resize(lumetta::kCalendarFrameWidth, lumetta::kCalendarFrameHeight);
        fast.show();
        QCoreApplication::processEvents();
        Timing through;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            for (int page = 0; page < fast.pageCount(); ++page)
                fast.scrollToPage(page);
            through.add(timer.nsecsElapsed());
        }
        std::printf("FastDayScrollView pages: %d\n", fast.pageCount());
        through.print("FastDayScrollView relabelled through every month");
    }
    return 0;
}
