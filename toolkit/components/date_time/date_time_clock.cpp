/*
 * Hands out the current moment, or a pinned one shared by the whole process. Every read and write
 * of the pin goes through one mutex, and an invalid QDateTime stands for no pin.
 */
#include "toolkit/components/date_time/date_time_clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace lumetta {

namespace {

struct ClockState
{
    QMutex mutex;
    QDateTime pinned;
};

ClockState &clockState()
{
    static ClockState state;
    return state;
}

QDateTime pinnedMoment()
{
    ClockState &state = clockState();
    QMutexLocker lock(&state.mutex);
    return state.pinned;
}

} // namespace

QDateTime DateTimeClock::currentDateTime()
{
    // Tested and returned from one copy, so an unpin on another thread cannot come between.
    const QDateTime pinned = pinnedMoment();
    return pinned.isValid() ? pinned : QDateTime::currentDateTime();
}

QDate DateTimeClock::today()
{
    return currentDateTime().date();
}

QTime DateTimeClock::now()
{
    return currentDateTime().time();
}

void DateTimeClock::pin(const QDateTime &moment)
{
    ClockState &state = clockState();
    QMutexLocker lock(&state.mutex);
    state.pinned = moment.isValid() ? moment.toLocalTime() : QDateTime();
}

void DateTimeClock::unpin()
{
    pin(QDateTime());
}

bool DateTimeClock::isPinned()
{
    return pinnedMoment().isValid();
}

// The initializer runs before the body, so the former pin is saved before it is replaced.
ScopedClockPin::ScopedClockPin(const QDateTime &moment) : _previous(pinnedMoment())
{
    DateTimeClock::pin(moment);
}

ScopedClockPin::ScopedClockPin(const QDate &date, const QTime &time)
    : ScopedClockPin(QDateTime(date, time))
{
}

ScopedClockPin::~ScopedClockPin()
{
    DateTimeClock::pin(_previous);
}

} // namespace lumetta
