#include "file_clock.h"

#include <ctime>

namespace cadmora {

qint64 fileClockNow()
{
    // The fine clock: a file stamped by the file system's coarse one, or by
    // a finer one, before this call is never stamped later than it.
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000 * kNsPerMs + now.tv_nsec;
}

const FileClocks &FileClocks::system()
{
    static const FileClocks clocks{&fileClockNow,
                                   [] {
                                       timespec now = {};
                                       ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
                                       return qint64(now.tv_sec) * 1000 * kNsPerMs + now.tv_nsec;
                                   },
                                   [] {
                                       timespec now = {};
                                       ::clock_gettime(CLOCK_MONOTONIC, &now);
                                       return qint64(now.tv_sec) * 1000 * kNsPerMs + now.tv_nsec;
                                   }};
    return clocks;
}

qint64 fileClockAfterTick(const FileClocks &clocks)
{
    // Files are stamped by the coarse clock, or by one finer still where
    // the file system asks for it: what is made before this call is stamped
    // no later than now, and, once the coarse clock has passed now, what is
    // made after it later. Waited for on the window's thread: a clock set
    // back meanwhile would hold it for the whole step.
    const qint64 now = clocks.fine();
    const qint64 giveUp = clocks.steady() + kClockTickWaitNs;
    const timespec pause = {0, 200 * 1000};
    while (clocks.coarse() <= now && clocks.steady() < giveUp)
        ::nanosleep(&pause, nullptr);
    return now;
}

} // namespace cadmora
