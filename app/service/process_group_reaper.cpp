#include "process_group_reaper.h"

#include "app/common/concurrent/task_manager.h"
#include "app/common/logger.h"
#include "app/service/adopted_children.h"
#include "app/service/process_tree.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

namespace cadmora {

namespace {

// Sends `signal` to the process `pid` only while it is the one that started
// at `start`: the pidfd holds that process, whatever the id is given to
// later, and the table is read after it was taken.
void signalProcess(qint64 pid, qint64 start, int signal)
{
#ifdef Q_OS_LINUX
    // By their numbers: the C library's wrappers are not declared for C++ here.
    const int handle = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (handle >= 0) {
        const std::optional<ProcessEntry> entry = processEntry(pid);
        if (entry && entry->start == start)
            ::syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0);
        ::close(handle);
        return;
    }
    if (errno != ENOSYS)
        return;
#endif
    // Without pidfds, only a child of this program, which it has not reaped,
    // keeps its id.
    const std::optional<ProcessEntry> entry = processEntry(pid);
    if (entry && entry->start == start && entry->parent == ::getpid())
        ::kill(pid_t(pid), signal);
}

// What the log says of a group whose rest is killed; one of an ended run
// whose id went to a later downloader is no group of its own any more.
QString killNotice(qint64 group)
{
    return group > 0 ? QStringLiteral("Killing process group %1, which ignored the request to end").arg(group)
                     : QStringLiteral("Killing what is left of an ended download, which ignored the request to end");
}

// What the log says of a recording killed while the quit waited for it to
// save what it recorded: not that it ignored the request, but that it was
// still at work once the quit's limit was over.
QString savingKillNotice(qint64 group, int limitMs)
{
    return QStringLiteral("Killing process group %1: its recording was still being saved when the quit had waited "
                          "%2 s for it")
        .arg(group)
        .arg(limitMs / 1000);
}

} // namespace

ProcessGroupReaper::ProcessGroupReaper(std::shared_ptr<Logger> logger, QObject *parent)
    : QObject(parent)
    , m_logger(std::move(logger))
    , m_adopted(new AdoptedChildren(this))
    , m_check(new QTimer(this))
{
    m_check->setSingleShot(true);
    connect(m_check, &QTimer::timeout, this, &ProcessGroupReaper::check);
}

ProcessGroupReaper::~ProcessGroupReaper() = default;

void ProcessGroupReaper::adoptWhileRuns()
{
#ifdef Q_OS_LINUX
    // A helper that outlives its downloader comes to this program, not to
    // init, so that it can still be ended and is reaped. Only while runs
    // are there: what else this program starts and leaves (the desktop's
    // opener) goes to init as ever.
    const bool wanted = !m_runs.isEmpty() || m_starting > 0;
    if (wanted == m_adopting)
        return;
    if (::prctl(PR_SET_CHILD_SUBREAPER, wanted ? 1 : 0) == 0) {
        m_adopting = wanted;
        // What came to this program since the last look, a program it
        // started detached, is no longer seen by looks for runs.
        if (!wanted) {
            m_straysDue = true;
            m_check->start(0);
        }
    } else if (wanted && !m_adoptionRefused) {
        m_adoptionRefused = true;
        m_logger->warning(QStringLiteral("The helpers of an ended download cannot be kept: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
#endif
}

ProcessGroupReaper::Starting::Starting(ProcessGroupReaper &reaper)
    : m_reaper(reaper)
{
    ++m_reaper.m_starting;
    m_reaper.adoptWhileRuns();
}

ProcessGroupReaper::Starting::~Starting()
{
    --m_reaper.m_starting;
    m_reaper.adoptWhileRuns();
}

void ProcessGroupReaper::keepOrphansInChild()
{
#ifdef Q_OS_LINUX
    // Kept across the exec: a helper whose parent ends (one that leaves for a
    // session of its own) stays in the downloader's tree, where it is seen.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

void ProcessGroupReaper::terminate(QProcess *downloader)
{
    // Only while it runs: its group is led by it, and keeps its id.
    const qint64 pid = downloader->state() != QProcess::NotRunning ? downloader->processId() : 0;
    if (pid > 0 && ::kill(-static_cast<pid_t>(pid), SIGTERM) == 0)
        return;
    downloader->terminate();
}

bool ProcessGroupReaper::runs(const QPointer<QProcess> &process)
{
    return process && process->state() != QProcess::NotRunning;
}

ProcessGroupReaper::Run &ProcessGroupReaper::runOf(qint64 group, QProcess *downloader)
{
    const auto held = m_runs.find(group);
    if (held != m_runs.end() && held->process == downloader)
        return held.value();
    if (held != m_runs.end() && held->ending) {
        // The id of an earlier run whose end is still watched was handed to
        // this downloader: that end goes on under a key no group has, its
        // group no longer its own.
        Run earlier = std::move(held.value());
        earlier.group = 0;
        m_runs.erase(held);
        m_runs.insert(-qint64(earlier.number), std::move(earlier));
    }
    // Not followed: what it started is looked for from here.
    Run &run = m_runs[group];
    run = Run();
    run.group = group;
    run.process = downloader;
    run.number = ++m_runNumber;
    // Not reaped yet, the id is still the downloader's.
    if (runs(run.process)) {
        if (const std::optional<ProcessEntry> entry = processEntry(group))
            run.processStart = entry->start;
    }
    return run;
}

void ProcessGroupReaper::follow(QProcess *downloader)
{
    const qint64 group = downloader->processId();
    if (group <= 0)
        return;
    runOf(group, downloader).nextLook = QDeadlineTimer(kFirstLookPauseMs);
    adoptWhileRuns();
    schedule();
}

bool ProcessGroupReaper::isWatched(qint64 group) const
{
    const auto it = m_runs.find(group);
    return it != m_runs.end() && it->ending;
}

void ProcessGroupReaper::whenGone(const TaskPtr &task, std::function<void()> then)
{
    for (Run &run : m_runs) {
        if (run.ending && run.task == task) {
            run.then.append(std::move(then));
            return;
        }
    }
    then();
}

void ProcessGroupReaper::watch(qint64 group, QProcess *downloader, const TaskPtr &task, int graceMs,
                               bool fromDownloaderEnd, std::function<void()> over, int downloaderLimitMs)
{
    if (group <= 0)
        return;
    Run &run = runOf(group, downloader);
    adoptWhileRuns();
    ++run.round;
    run.ending = true;
    run.task = task;
    run.graceFromEndMs = fromDownloaderEnd ? graceMs : -1;
    run.grace = QDeadlineTimer(fromDownloaderEnd ? downloaderLimitMs : graceMs);
    run.over = std::move(over);
    if (runs(run.process)) {
        // Seen before the downloader can end: its orphans then come to this
        // program, where nothing tells them from others. Its group is asked
        // to end with it; what left the group, here.
        const QList<Seen> found = walkTree(rootsOf(group, run));
        for (const Seen &seen : found) {
            if (seen.inGroup)
                run.asked.insert(seen.pid);
        }
        apply(run, found, true);
    }
    // Checked in the next turn: hundreds of runs deleted at once take one
    // pass over every run, not one each.
    run.nextLook = QDeadlineTimer(0);
    m_check->start(0);
}

void ProcessGroupReaper::downloaderEnded(qint64 group)
{
    const auto it = m_runs.find(group);
    if (it == m_runs.end())
        return;
    // In the next turn, as for a watch: downloaders that end together are
    // checked for once. Due then, whatever else is scheduled meanwhile.
    it->nextLook = QDeadlineTimer(0);
    m_check->start(0);
}

ProcessGroupReaper::Roots ProcessGroupReaper::rootsOf(qint64 key, const Run &run) const
{
    Roots roots;
    roots.key = key;
    roots.group = run.group;
    if (runs(run.process))
        roots.downloader = run.group;
    roots.downloaderStart = run.processStart;
    roots.known = run.started;
    return roots;
}

template <typename EntryOf, typename ChildrenOf>
QList<ProcessGroupReaper::Seen> ProcessGroupReaper::walk(const Roots &roots, const QList<qint64> &adopted,
                                                         EntryOf entryOf, ChildrenOf childrenOf)
{
    const qint64 self = ::getpid();
    QList<Seen> found;
    QSet<qint64> seen;
    QList<qint64> toVisit;
    const auto add = [&](qint64 pid, const ProcessEntry &entry) {
        if (seen.contains(pid))
            return;
        seen.insert(pid);
        found.append({pid, entry.start, entry.parent == self, entry.zombie, entry.group == roots.group});
        toVisit.append(pid);
    };
    if (roots.downloader > 0) {
        const std::optional<ProcessEntry> entry = entryOf(roots.downloader);
        if (entry && entry->start == roots.downloaderStart)
            toVisit.append(roots.downloader);
    }
    for (auto it = roots.known.cbegin(); it != roots.known.cend(); ++it) {
        if (const std::optional<ProcessEntry> entry = entryOf(it.key()); entry && entry->start == it.value())
            add(it.key(), *entry);
    }
    for (qint64 pid : adopted) {
        if (const std::optional<ProcessEntry> entry = entryOf(pid))
            add(pid, *entry);
    }
    while (!toVisit.isEmpty()) {
        const qint64 parent = toVisit.takeLast();
        for (qint64 child : childrenOf(parent)) {
            if (const std::optional<ProcessEntry> entry = entryOf(child); entry && entry->parent == parent)
                add(child, *entry);
        }
    }
    return found;
}

QList<ProcessGroupReaper::Seen> ProcessGroupReaper::walkTree(const Roots &roots)
{
    // The kernel lists each thread's children: a walk down the tree reads a
    // few files per process of the run, not the whole table.
    bool listed = true;
    const auto childrenOf = [&listed](qint64 pid) { return childProcesses(pid, &listed); };
    const QList<Seen> found = walk(roots, {}, [](qint64 pid) { return processEntry(pid); }, childrenOf);
    // Where the kernel does not list children, the whole table is read.
    return listed ? found : lookFor({roots}).found.value(roots.key);
}

ProcessGroupReaper::Look ProcessGroupReaper::lookFor(const QList<Roots> &runs)
{
    Look look;
    QHash<qint64, ProcessEntry> entries;
    QMultiHash<qint64, qint64> children;
    const QDir proc(QStringLiteral("/proc"));
    const QStringList names = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        if (!isPid)
            continue;
        if (const std::optional<ProcessEntry> entry = processEntry(proc.filePath(name + QStringLiteral("/stat")))) {
            entries.insert(pid, *entry);
            children.insert(entry->parent, pid);
        }
    }
    const qint64 self = ::getpid();
    const qint64 session = ::getsid(0);
    const auto entryOf = [&entries](qint64 pid) {
        const auto it = entries.constFind(pid);
        return it != entries.constEnd() ? std::optional<ProcessEntry>(*it) : std::nullopt;
    };
    const auto childrenOf = [&children](qint64 pid) { return children.values(pid); };
    QSet<qint64> ofRuns;
    for (const Roots &roots : runs) {
        // What was left in the group and came to this program before a look
        // saw it: the group keeps its id while such a member is there.
        QList<qint64> adopted;
        for (auto it = entries.cbegin(); roots.group > 0 && it != entries.cend(); ++it) {
            if (it->parent == self && it->group == roots.group && it.key() != roots.group
                && it->start >= roots.downloaderStart)
                adopted.append(it.key());
        }
        const QList<Seen> found = walk(roots, adopted, entryOf, childrenOf);
        for (const Seen &seen : found)
            ofRuns.insert(seen.pid);
        look.found.insert(roots.key, found);
    }
    // A child this program started itself is in its session or leads one of
    // its own: one in another session that does not lead it was adopted.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (it->parent == self && it->session != session && it->session != it.key() && !ofRuns.contains(it.key()))
            look.strays.insert(it.key(), it->start);
    }
    return look;
}

bool ProcessGroupReaper::apply(Run &run, const QList<Seen> &found, bool askAll, Found scope)
{
    // While the downloader works on its end, what it starts since it was
    // asked is its own end's work (the merge of a stopped recording): that
    // is asked to end once the downloader has ended, or killed at the grace.
    const bool asks = askAll || !runs(run.process);
    // What an older look did not see may have come since: it stays recorded.
    if (scope == Found::All)
        run.started.clear();
    bool left = false;
    for (const Seen &seen : found) {
        if (seen.zombie) {
            // Adopted by this program, and no child of Qt's: ours to reap.
            // One that is not ours yet is its parent's to reap, or comes to
            // this program as that parent ends: till then it is still there,
            // and followed, since its parent's end takes it out of the tree.
            if (seen.adopted) {
                AdoptedChildren::reap(seen.pid);
            } else {
                run.started.insert(seen.pid, seen.start);
                left = true;
            }
            continue;
        }
        run.started.insert(seen.pid, seen.start);
        left = true;
        if (!run.ending)
            continue;
        if (run.killed) {
            signalProcess(seen.pid, seen.start, SIGKILL);
        } else if (asks && !run.asked.contains(seen.pid)) {
            run.asked.insert(seen.pid);
            signalProcess(seen.pid, seen.start, SIGTERM);
        }
    }
    return left;
}

void ProcessGroupReaper::reapStrays(const QHash<qint64, qint64> &strays)
{
    for (auto it = strays.cbegin(); it != strays.cend(); ++it)
        m_adopted->watch(it.key(), it.value());
}

void ProcessGroupReaper::check()
{
    // The quit looks, kills and reaps itself (endAtQuit); the pace of the
    // ends goes on once it is over (finishGone).
    if (m_atQuit)
        return;
    bool due = false;
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        Run &run = it.value();
        const bool running = runs(run.process);
        if (!run.ending && !running) {
            // Never started, or ended without its end being watched: nothing to look after.
            it = m_runs.erase(it);
            continue;
        }
        ++it;
        if (run.ending && !run.killed && run.grace.hasExpired()) {
            m_logger->warning(killNotice(run.group));
            // Its downloader not reaped yet, the group is still its own.
            if (running)
                ::kill(-static_cast<pid_t>(run.group), SIGKILL);
            for (auto started = run.started.cbegin(); started != run.started.cend(); ++started)
                signalProcess(started.key(), started.value(), SIGKILL);
            run.killed = true;
            // The kill is delivered asynchronously: what is left goes soon after.
            run.lookPauseMs = kFirstLookPauseMs;
            if (!run.looking)
                run.nextLook = QDeadlineTimer(kFirstLookPauseMs);
        }
        // The downloader's end is told by its process; only then is the rest
        // of the run looked for at its own pace, and its grace may begin.
        if (run.ending && !running && run.lookPauseMs == 0) {
            // A look begun while it ran does not see what it left to this program.
            ++run.round;
            if (run.graceFromEndMs >= 0 && !run.killed)
                run.grace = QDeadlineTimer(run.graceFromEndMs);
            run.graceFromEndMs = -1;
            run.nextLook = QDeadlineTimer(0);
            run.lookPauseMs = kFirstLookPauseMs;
        }
        if (!run.looking && run.nextLook.hasExpired())
            due = true;
    }
    if ((due || m_straysDue) && !m_lookUnderWay) {
        // One pass over the process table serves every run, and finds what
        // was adopted besides.
        m_straysDue = false;
        QList<Scan> toScan;
        QList<Roots> roots;
        for (auto it = m_runs.begin(); it != m_runs.end(); ++it) {
            if (it->looking)
                continue;
            it->looking = true;
            toScan.append({it.key(), it->number, it->round});
            roots.append(rootsOf(it.key(), it.value()));
        }
        m_lookUnderWay = true;
        const auto look = std::make_shared<Look>();
        FuturePtr future = TaskExecutor::runTask([roots, look] { *look = lookFor(roots); });
        future->then(
            this, [this, toScan, look](const QVariant &) { looked(toScan, look.get()); },
            [this, toScan](const FutureFailed &failure) {
                // Looked for again: what was not seen may still be there.
                m_logger->error(failure.toString());
                looked(toScan, nullptr);
            });
    }
    schedule();
}

void ProcessGroupReaper::looked(const QList<Scan> &looked, const Look *look)
{
    m_lookUnderWay = false;
    QSet<qint64> over;
    for (const Scan &scan : looked) {
        const qint64 group = scan.key;
        const auto it = m_runs.find(group);
        if (it == m_runs.end() || it->number != scan.number)
            continue; // finished meanwhile (at the quit), or another run by now
        Run &run = it.value();
        run.looking = false;
        if (!look || scan.round != run.round) {
            // Not the last word: what it saw is recorded beside what was
            // seen since, and the run is looked for again at once (after a
            // pause when the look failed, so that a failing one is no loop).
            if (look)
                apply(run, look->found.value(group), false, Found::Some);
            run.nextLook = QDeadlineTimer(look ? 0 : kFirstLookPauseMs);
            continue;
        }
        const bool left = apply(run, look->found.value(group));
        const bool running = runs(run.process);
        if (run.ending && !running && !left && run.lookPauseMs > 0) {
            over.insert(group);
            continue;
        }
        if (running || !run.ending) {
            run.nextLook = QDeadlineTimer(kFollowPauseMs);
        } else {
            run.nextLook = QDeadlineTimer(run.lookPauseMs);
            run.lookPauseMs = qMin(run.lookPauseMs * 2, kLongestLookPauseMs);
        }
    }
    if (look)
        reapStrays(look->strays);
    if (!over.isEmpty())
        finish([&over](qint64 group, Run &) { return over.contains(group); });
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
    for (const Run &run : std::as_const(m_runs)) {
        if (run.ending && !run.killed)
            consider(run.grace);
        // While a look is under way, its answer checks again.
        if (!run.looking && !m_lookUnderWay)
            consider(run.nextLook);
    }
    if (m_straysDue && !m_lookUnderWay)
        earliest = 0;
    if (earliest)
        m_check->start(int(qBound(qint64(0), *earliest, qint64(std::numeric_limits<int>::max()))));
    else
        m_check->stop();
    adoptWhileRuns();
}

void ProcessGroupReaper::finish(const std::function<bool(qint64, Run &)> &isOver)
{
    QList<Run> ended;
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        if (!it->ending || !isOver(it.key(), it.value())) {
            ++it;
            continue;
        }
        ended.append(std::move(it.value()));
        it = m_runs.erase(it);
    }
    for (Run &run : ended) {
        if (run.over)
            run.over();
        for (const std::function<void()> &then : std::as_const(run.then))
            then();
    }
    schedule();
}

QList<qint64> ProcessGroupReaper::endAtQuit(const QList<QProcess *> &downloaders, const QList<qint64> &groups,
                                            int graceMs, const Saving &saving)
{
    // While recordings are saved the caller's events are handled: the
    // program's own pace of looks and kills stays out of the quit's.
    m_atQuit = true;
    const auto quitOver = qScopeGuard([this] { m_atQuit = false; });
    // What the downloaders run is seen before they can end: their orphans
    // then come to this program, where nothing tells them from others.
    for (QProcess *downloader : downloaders) {
        if (downloader->processId() > 0)
            runOf(downloader->processId(), downloader);
    }
    adoptWhileRuns();
    for (auto it = m_runs.begin(); it != m_runs.end(); ++it) {
        if (runs(it->process))
            apply(it.value(), walkTree(rootsOf(it.key(), it.value())));
    }
    // Every downloader that runs, also of a download deleted or stopped.
    QList<QPointer<QProcess>> running;
    for (const Run &run : std::as_const(m_runs)) {
        if (runs(run.process)) {
            terminate(run.process);
            running.append(run.process);
        }
    }
    const auto isSaving = [&saving](const QPointer<QProcess> &process) {
        return runs(process) && saving.downloaders.contains(process.data());
    };
    // Also those of downloads deleted or stopped that have not ended yet,
    // and of ends not handled yet, which nothing else ends when no guard
    // runs; and what is left in a group no run is known of any more. A
    // recording is left the time its merge takes, as at a stop, up to the
    // limit of the quit's own; the rest of it has the grace from its
    // downloader's end.
    for (Run &run : m_runs) {
        run.ending = true;
        ++run.round;
        const bool saves = isSaving(run.process);
        run.grace = QDeadlineTimer(saves ? saving.limitMs : graceMs);
        run.graceFromEndMs = saves ? graceMs : -1;
    }
    // Those groups as runs of their own for the quit: what was asked once
    // is not asked again at each look.
    QHash<qint64, Run> others;
    for (qint64 group : groups) {
        if (!m_runs.contains(group) && !others.contains(group)) {
            Run &alone = others[group];
            alone.group = group;
            alone.ending = true;
            alone.grace = QDeadlineTimer(graceMs);
        }
    }
    if (m_runs.isEmpty() && others.isEmpty())
        return {};

    // Reads the table and asks (or, once killed, makes) what is left end;
    // the groups of which anything is left, a running downloader included.
    const auto lookAndEnd = [this, &others] {
        QList<Roots> roots;
        for (auto it = m_runs.cbegin(); it != m_runs.cend(); ++it)
            roots.append(rootsOf(it.key(), it.value()));
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            roots.append(rootsOf(it.key(), it.value()));
        const Look look = lookFor(roots);
        QSet<qint64> living;
        for (auto it = m_runs.begin(); it != m_runs.end(); ++it) {
            if (apply(it.value(), look.found.value(it.key())) || runs(it->process))
                living.insert(it.key());
        }
        for (auto it = others.begin(); it != others.end(); ++it) {
            if (apply(it.value(), look.found.value(it.key())))
                living.insert(it.key());
        }
        reapStrays(look.strays);
        return living;
    };
    const auto runAt = [this, &others](qint64 key) -> Run * {
        const auto it = m_runs.find(key);
        if (it != m_runs.end())
            return &it.value();
        const auto alone = others.find(key);
        return alone != others.end() ? &alone.value() : nullptr;
    };
    // A downloader that ignores the request, one whose merge outlasts the
    // limit, or a helper it started, must not outlive the application: what
    // is left past its grace is killed. True when anything was.
    const auto killDue = [&](const QSet<qint64> &living) {
        bool killed = false;
        for (qint64 key : living) {
            Run *run = runAt(key);
            if (!run || run->killed)
                continue;
            const bool downloaderRuns = runs(run->process);
            if (run->graceFromEndMs >= 0 && !downloaderRuns) {
                run->grace = QDeadlineTimer(run->graceFromEndMs);
                run->graceFromEndMs = -1;
            }
            if (!run->grace.hasExpired())
                continue;
            m_logger->warning(run->graceFromEndMs >= 0 ? savingKillNotice(key, saving.limitMs) : killNotice(key));
            // Its downloader not reaped yet, the group is still its own.
            if (downloaderRuns && run->group > 0)
                ::kill(-static_cast<pid_t>(run->group), SIGKILL);
            run->killed = true;
            killed = true;
        }
        return killed;
    };
    const auto allKilled = [&](const QSet<qint64> &living) {
        return std::all_of(living.cbegin(), living.cend(), [&](qint64 key) {
            const Run *run = runAt(key);
            return !run || run->killed;
        });
    };

    QSet<qint64> living = lookAndEnd();
    // A kill is delivered asynchronously: the quit returns once nothing is
    // left, or the grace after the last kill (one made before the quit too).
    QDeadlineTimer killsDelivered(graceMs);
    while (!living.isEmpty()) {
        if (killDue(living)) {
            killsDelivered = QDeadlineTimer(graceMs);
            living = lookAndEnd();
            continue;
        }
        if (allKilled(living) && killsDelivered.hasExpired())
            break;
        const auto stillSaving = int(std::count_if(running.cbegin(), running.cend(), isSaving));
        if (stillSaving > 0 && saving.whileWaiting)
            saving.whileWaiting(stillSaving);
        const QDeadlineTimer pause(kQuitLookPauseMs);
        bool waited = false;
        for (const QPointer<QProcess> &process : std::as_const(running)) {
            if (runs(process)) {
                process->waitForFinished(int(qMax<qint64>(pause.remainingTime(), 0)));
                waited = true;
            }
        }
        if (!waited)
            QThread::msleep(kQuitLookPauseMs);
        living = lookAndEnd();
    }
    QList<qint64> stillLiving;
    for (qint64 group : groups) {
        if (living.contains(group))
            stillLiving.append(group);
    }
    return stillLiving;
}

void ProcessGroupReaper::finishGone()
{
    QList<Roots> roots;
    for (auto it = m_runs.cbegin(); it != m_runs.cend(); ++it)
        roots.append(rootsOf(it.key(), it.value()));
    if (roots.isEmpty())
        return;
    const Look look = lookFor(roots);
    QSet<qint64> living;
    for (auto it = m_runs.begin(); it != m_runs.end(); ++it) {
        ++it->round;
        if (apply(it.value(), look.found.value(it.key())) || runs(it->process))
            living.insert(it.key());
    }
    finish([&living](qint64 group, Run &) { return !living.contains(group); });
}

} // namespace cadmora
