#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace lumetta {

// The one source of "today" and "now" for the date and time widgets. It reads
// the system's local clock unless a moment is pinned, which tests do so that
// ranges built around the current year and the panels opened on the current
// time are exact.
class DateTimeClock
{
public:
    DateTimeClock() = delete;

    static QDateTime currentDateTime();
    static QDate today();
    static QTime now();

    // Freezes the clock at a local moment; an invalid moment unpins it.
    static void pin(const QDateTime &moment);
    static void unpin();
    static bool isPinned();
};

// Pins the clock for a scope and restores what was pinned before.
class ScopedClockPin
{
public:
    explicit ScopedClockPin(const QDateTime &moment);
    explicit ScopedClockPin(const QDate &date, const QTime &time = QTime(12, 0));
    ~ScopedClockPin();

    ScopedClockPin(const ScopedClockPin &) = delete;
    ScopedClockPin &operator=(const ScopedClockPin &) = delete;

private:
    QDateTime _previous;
};

} // namespace lumetta
