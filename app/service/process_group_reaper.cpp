#include "process_group_reaper.h"

#include "app/common/concurrent/task_manager.h"
#include "app/common/logger.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <limits>
#include <optional>

#include <csignal>
#include <sys/types.h>

namespace cadmora {

ProcessGroupReaper::ProcessGroupReaper(std::shared_ptr<Logger> logger, QObject *parent)
    : QObject(parent)
    , m_logger(std::move(logger))
    , m_check(new QTimer(this))
{
    m_check->setSingleShot(true);
    connect(m_check, &QTimer::timeout, this, &ProcessGroupReaper::check);
}

ProcessGroupReaper::~ProcessGroupReaper() = default;

void ProcessGroupReaper::endGroup(qint64 group)
{
    // The group keeps its id while a member lives, so the id cannot have been
    // handed to another process yet; a group with no member left answers ESRCH.
    if (group > 0)
        ::kill(-static_cast<pid_t>(group), SIGTERM);
}

void ProcessGroupReaper::terminate(QProcess *downloader)
{
    const qint64 pid = downloader->processId();
    if (pid > 0 && ::kill(-static_cast<pid_t>(pid), SIGTERM) == 0)
        return;
    downloader->terminate();
}

void ProcessGroupReaper::whenGone(const TaskPtr &task, std::function<void()> then)
{
    for (Ending &ending : m_endings) {
        if (ending.task == task) {
            ending.then.append(std::move(then));
            return;
        }
    }
    then();
}

void ProcessGroupReaper::watch(qint64 group, QProcess *downloader, const TaskPtr &task, int graceMs,
                               bool fromDownloaderEnd, std::function<void()> over)
{
    if (group <= 0)
        return;
    Ending &ending = m_endings[group];
    ending.task = task;
    ending.process = downloader;
    ending.number = ++m_endingNumber;
    ending.graceFromEndMs = fromDownloaderEnd ? graceMs : -1;
    ending.grace = fromDownloaderEnd ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(graceMs);
    ending.over = std::move(over);
    check();
}

void ProcessGroupReaper::downloaderEnded(qint64 group)
{
    if (m_endings.contains(group))
        check();
}

void ProcessGroupReaper::check()
{
    QSet<qint64> gone;
    QList<QPair<qint64, quint64>> toScan;
    for (auto it = m_endings.begin(); it != m_endings.end(); ++it) {
        Ending &ending = it.value();
        const qint64 group = it.key();
        if (!ending.killed && ending.grace.hasExpired()) {
            m_logger->warning(QStringLiteral("Killing process group %1, which ignored the request to end").arg(group));
            ::kill(-static_cast<pid_t>(group), SIGKILL);
            ending.killed = true;
            // The kill is delivered asynchronously: the group goes soon after.
            ending.lookPauseMs = kFirstLookPauseMs;
            if (!ending.looking)
                ending.nextLook = QDeadlineTimer(kFirstLookPauseMs);
        }
        // The downloader's end is told by its process; only then is the
        // rest of its group looked for, at once, and its grace may begin.
        const bool downloaderEnded = !ending.process || ending.process->state() == QProcess::NotRunning;
        if (!downloaderEnded)
            continue;
        if (ending.lookPauseMs == 0) {
            if (ending.graceFromEndMs >= 0 && ending.grace.isForever())
                ending.grace = QDeadlineTimer(ending.graceFromEndMs);
            ending.nextLook = QDeadlineTimer(0);
            ending.lookPauseMs = kFirstLookPauseMs;
        }
        if (ending.looking || !ending.nextLook.hasExpired())
            continue;
        // A group with no member left, zombies included, answers at once.
        if (::kill(-static_cast<pid_t>(group), 0) != 0 && errno == ESRCH) {
            gone.insert(group);
        } else if (!m_lookUnderWay) {
            ending.looking = true;
            toScan.append({group, ending.number});
        }
    }
    if (!toScan.isEmpty()) {
        QList<qint64> groups;
        for (const auto &scanned : std::as_const(toScan))
            groups.append(scanned.first);
        m_lookUnderWay = true;
        FuturePtr future = TaskExecutor::runTask([groups] { return QVariant::fromValue(liveGroups(groups)); });
        future->then(
            this, [this, toScan](const QVariant &live) { looked(toScan, live.value<QList<qint64>>()); },
            [this, toScan, groups](const FutureFailed &failure) {
                // Looked for again, as if they all still ran.
                m_logger->error(failure.toString());
                looked(toScan, groups);
            });
    }
    if (gone.isEmpty())
        schedule();
    else
        finish([&gone](qint64 group, Ending &) { return gone.contains(group); });
}

void ProcessGroupReaper::looked(const QList<QPair<qint64, quint64>> &looked, const QList<qint64> &live)
{
    m_lookUnderWay = false;
    QSet<qint64> over;
    for (const auto &[group, number] : looked) {
        const auto it = m_endings.find(group);
        if (it == m_endings.end() || it->number != number)
            continue; // finished meanwhile (at the quit), or another ending by now
        Ending &ending = it.value();
        ending.looking = false;
        if (!live.contains(group)) {
            over.insert(group);
            continue;
        }
        ending.nextLook = QDeadlineTimer(ending.lookPauseMs);
        ending.lookPauseMs = qMin(ending.lookPauseMs * 2, kLongestLookPauseMs);
    }
    if (!over.isEmpty())
        finish([&over](qint64 group, Ending &) { return over.contains(group); });
    // Those that came due while the look was under way.
    check();
}

void ProcessGroupReaper::schedule()
{
    std::optional<qint64> earliest;
    const auto consider = [&earliest](const QDeadlineTimer &deadline) {
        if (!deadline.isForever())
            earliest = qMin(earliest.value_or(deadline.remainingTime()), deadline.remainingTime());
    };
    for (const Ending &ending : std::as_const(m_endings)) {
        if (!ending.killed)
            consider(ending.grace);
        // While a look is under way, its answer checks again.
        if (!ending.looking && !m_lookUnderWay)
            consider(ending.nextLook);
    }
    if (earliest)
        m_check->start(int(qBound(qint64(0), *earliest, qint64(std::numeric_limits<int>::max()))));
    else
        m_check->stop();
}

void ProcessGroupReaper::finish(const std::function<bool(qint64, Ending &)> &isOver)
{
    QList<QPair<qint64, Ending>> ended;
    for (auto it = m_endings.begin(); it != m_endings.end();) {
        if (!isOver(it.key(), it.value())) {
            ++it;
            continue;
        }
        ended.append({it.key(), std::move(it.value())});
        it = m_endings.erase(it);
    }
    for (auto &[group, ending] : ended) {
        if (ending.over)
            ending.over();
        for (const std::function<void()> &then : std::as_const(ending.then))
            then();
    }
    schedule();
}

QList<qint64> ProcessGroupReaper::endAtQuit(const QList<QProcess *> &downloaders, const QList<qint64> &groups,
                                            int graceMs)
{
    QList<QPointer<QProcess>> running;
    QSet<qint64> asked;
    for (QProcess *downloader : downloaders) {
        // Its group is led by it: the id it runs under.
        asked.insert(downloader->processId());
        terminate(downloader);
        running.append(downloader);
    }
    // Also those of downloads deleted or stopped that have not ended yet,
    // and of ends not handled yet, which nothing else ends when no guard runs.
    for (qint64 group : groups) {
        if (!asked.contains(group))
            endGroup(group);
    }
    if (groups.isEmpty())
        return {};

    // A downloader that ignores the request, or a helper it started, must
    // not outlive the application: what is left after the grace time is killed.
    const QDeadlineTimer deadline(graceMs);
    for (const QPointer<QProcess> &process : std::as_const(running)) {
        if (process && process->state() != QProcess::NotRunning)
            process->waitForFinished(int(qMax<qint64>(deadline.remainingTime(), 1)));
    }
    while (!liveGroups(groups).isEmpty() && !deadline.hasExpired())
        QThread::msleep(20);
    for (qint64 group : liveGroups(groups)) {
        m_logger->warning(QStringLiteral("Killing process group %1, which ignored the request to end").arg(group));
        ::kill(-static_cast<pid_t>(group), SIGKILL);
    }
    for (const QPointer<QProcess> &process : std::as_const(running)) {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(graceMs);
        }
    }
    // A kill is delivered asynchronously: return once the groups are gone.
    const QDeadlineTimer killed(graceMs);
    while (!liveGroups(groups).isEmpty() && !killed.hasExpired())
        QThread::msleep(10);
    return liveGroups(groups);
}

void ProcessGroupReaper::finishGone()
{
    const QList<qint64> stillLiving = liveGroups(m_endings.keys());
    finish([&stillLiving](qint64 group, Ending &) { return !stillLiving.contains(group); });
}

QList<qint64> ProcessGroupReaper::liveGroups(const QList<qint64> &groups)
{
    QSet<qint64> asked;
    for (qint64 group : groups) {
        if (group > 0 && ::kill(-static_cast<pid_t>(group), 0) == 0)
            asked.insert(group);
    }
    QList<qint64> live;
    if (asked.isEmpty())
        return live;
    // Zombies still count as members until they are reaped: only a member
    // that runs counts.
    const QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return asked.values();
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid pgrp ...": the name may hold anything but the last ')'.
        const qsizetype close = text.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() <= 2 || fields.at(0) == "Z" || fields.at(0) == "X")
            continue;
        const qint64 group = fields.at(2).toLongLong();
        if (asked.remove(group)) {
            live.append(group);
            if (asked.isEmpty())
                break;
        }
    }
    return live;
}

} // namespace cadmora
