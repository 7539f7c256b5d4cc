#pragma once

// What the benches that drive the real window measure it with: the longest
// stretch the event loop was away, running it until something is done, and
// the resident memory.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <sys/resource.h>

namespace bench {

// The processor time this process has taken so far, user and system, in
// seconds: its threads all, its children none.
inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The resident memory of a process ("self": this one), or -1.
inline long residentKiB(const QString &pid = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The longest stretch between two turns of the event loop while it runs.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_turn.setInterval(0);
        connect(&m_turn, &QTimer::timeout, this, [this] {
            m_longestMs = std::max(m_longestMs, m_sinceTurn.nsecsElapsed() / 1e6);
            m_sinceTurn.restart();
        });
    }
    void start()
    {
        m_longestMs = 0;
        m_sinceTurn.start();
        m_turn.start();
    }
    // The stretch still open counts too: a turn that began before the last
    // tick and ran until now.
    double stop()
    {
        m_turn.stop();
        m_longestMs = std::max(m_longestMs, m_sinceTurn.nsecsElapsed() / 1e6);
        return m_longestMs;
    }

private:
    QTimer m_turn;
    QElapsedTimer m_sinceTurn;
    double m_longestMs = 0;
};

// Runs the event loop until `done` or the time-out; false on the time-out.
inline bool runUntil(const std::function<bool()> &done, qint64 timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Runs the event loop for that long, sleeping while nothing happens (the
// time-out form of processEvents never sleeps).
inline void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace bench
