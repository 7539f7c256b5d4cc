#pragma once

#include <QtGlobal>

#include <functional>

namespace cadmora {

// File times are given in nanoseconds since the epoch.
inline constexpr qint64 kNsPerMs = 1000000;

// The time now in nanoseconds since the epoch, as file birth times are
// given: whatever was made before this call is stamped no later.
qint64 fileClockNow();
// The clocks that file times are told by: the fine and the coarse wall
// clock (nanoseconds since the epoch), and a steady one that no step of the
// wall clock moves (nanoseconds). A seam a test fills.
struct FileClocks
{
    std::function<qint64()> fine;
    std::function<qint64()> coarse;
    std::function<qint64()> steady;

    static const FileClocks &system();
};
// The longest wait for the coarse clock to pass a time: a few of its ticks.
// A wall clock set back meanwhile (a step of the time service) would not
// pass it for as long as the step.
inline constexpr qint64 kClockTickWaitNs = 50 * 1000 * 1000;
// The time now (fileClockNow), answered once the file system's clock has
// moved past it: whatever is made after the return is stamped later than
// it, whatever was made before no later. A tick is a few milliseconds; the
// wait ends after kClockTickWaitNs all the same, the time then still the
// one of its start: what is made later may then be stamped earlier, and is
// taken for nothing of a run's.
qint64 fileClockAfterTick(const FileClocks &clocks = FileClocks::system());

} // namespace cadmora
