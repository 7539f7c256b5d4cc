#include "process_group_reaper.h"

#include "app/common/concurrent/task_manager.h"
#include "app/common/logger.h"
#include "app/service/process/adopted_children.h"
#include "app/service/process/process_guard.h"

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
#endif

namespace cadmora {

namespace {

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

ProcessGroupReaper::ProcessGroupReaper(std::shared_ptr<Logger> logger, ProcessGuard *guard,
                                       std::shared_ptr<ProcessTable> table, QObject *parent)
    : QObject(parent)
    , m_logger(std::move(logger))
    , m_guard(guard)
    , m_table(std::move(table))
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
    const bool wanted = !m_runsByGroup.isEmpty() || m_starting > 0;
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
    if (pid > 0 && m_table->signalGroup(pid, SIGTERM))
        return;
    downloader->terminate();
}

bool ProcessGroupReaper::runs(const QPointer<QProcess> &process)
{
    return process && process->state() != QProcess::NotRunning;
}

ProcessGroupReaper::Run &ProcessGroupReaper::runOf(qint64 group, QProcess *downloader)
{
    const auto held = m_runsByGroup.find(group);
    if (held != m_runsByGroup.end() && held->process == downloader)
        return held.value();
    if (held != m_runsByGroup.end() && held->ending) {
        // The id of an earlier run whose end is still watched was handed to
        // this downloader: that end goes on under a key no group has, its
        // group no longer its own.
        Run earlier = std::move(held.value());
        earlier.group = 0;
        m_runsByGroup.erase(held);
        m_runsByGroup.insert(-qint64(earlier.number), std::move(earlier));
    }
    // Not followed: what it started is looked for from here.
    Run &run = m_runsByGroup[group];
    run = Run();
    run.group = group;
    run.process = downloader;
    run.number = ++m_runNumber;
    // Not reaped yet, the id is still the downloader's.
    if (runs(run.process)) {
        if (const std::optional<ProcessEntry> entry = m_table->entry(group))
            run.processStart = entry->start;
    }
    // Should this program be killed from now on, the guard ends the group.
    if (m_guard)
        m_guard->watch(group);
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
    const auto it = m_runsByGroup.find(group);
    return it != m_runsByGroup.end() && it->ending;
}

void ProcessGroupReaper::whenGone(const TaskPtr &task, std::function<void()> then)
{
    for (Run &run : m_runsByGroup) {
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
        const QList<TreeMember> found = membersOf(rootsOf(group, run));
        for (const TreeMember &member : found) {
            if (member.entry.group == run.group)
                run.asked.insert(member.pid);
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
    const auto it = m_runsByGroup.find(group);
    if (it == m_runsByGroup.end())
        return;
    if (!it->ending && !runs(it->process)) {
        // Its end is no run's to watch (it never started): once its
        // downloader is reaped, the id may be handed out again.
        forget(it);
        schedule();
        return;
    }
    // In the next turn, as for a watch: downloaders that end together are
    // checked for once. Due then, whatever else is scheduled meanwhile.
    it->nextLook = QDeadlineTimer(0);
    m_check->start(0);
}

QHash<qint64, ProcessGroupReaper::Run>::iterator ProcessGroupReaper::forget(QHash<qint64, Run>::iterator it)
{
    // One whose id went to a later downloader has no group of its own.
    if (m_guard && it->group > 0)
        m_guard->release(it->group);
    return m_runsByGroup.erase(it);
}

ProcessGroupReaper::Roots ProcessGroupReaper::rootsOf(qint64 key, const Run &run) const
{
    Roots roots;
    roots.key = key;
    roots.group = run.group;
    if (runs(run.process))
        roots.tree.leader = run.group;
    roots.tree.leaderStart = run.processStart;
    roots.tree.known = run.started;
    return roots;
}

QList<TreeMember> ProcessGroupReaper::membersOf(const Roots &roots) const
{
    // The kernel lists each thread's children: a walk down the tree reads a
    // few files per process of the run, not the whole table.
    bool listed = true;
    const QList<TreeMember> found = walkTree(*m_table, roots.tree, &listed);
    // Where the kernel does not list children, the whole table is read.
    return listed ? found : lookFor(*m_table, {roots}).found.value(roots.key);
}

ProcessGroupReaper::Findings ProcessGroupReaper::lookFor(const ProcessTable &table, const QList<Roots> &runs)
{
    Findings look;
    const ProcessSnapshot snapshot(table);
    const QHash<qint64, ProcessEntry> &entries = snapshot.entries();
    const qint64 self = ::getpid();
    const qint64 session = ::getsid(0);
    QSet<qint64> ofRuns;
    for (const Roots &roots : runs) {
        // What was left in the group and came to this program before a look
        // saw it: the group keeps its id while such a member is there.
        TreeRoots tree = roots.tree;
        for (auto it = entries.cbegin(); roots.group > 0 && it != entries.cend(); ++it) {
            if (it->parent == self && it->group == roots.group && it.key() != roots.group
                && it->start >= roots.tree.leaderStart.value_or(0))
                tree.more.append(it.key());
        }
        const QList<TreeMember> found = walkTree(snapshot, tree);
        for (const TreeMember &member : found)
            ofRuns.insert(member.pid);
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

bool ProcessGroupReaper::apply(Run &run, const QList<TreeMember> &found, bool askAll, Found scope)
{
    // While the downloader works on its end, what it starts since it was
    // asked is its own end's work (the merge of a stopped recording): that
    // is asked to end once the downloader has ended, or killed at the grace.
    const bool asks = askAll || !runs(run.process);
    // What an older look did not see may have come since: it stays recorded.
    if (scope == Found::All)
        run.started.clear();
    bool left = false;
    const qint64 self = ::getpid();
    for (const TreeMember &member : found) {
        const qint64 pid = member.pid;
        const qint64 start = member.entry.start;
        if (member.entry.zombie) {
            // Adopted by this program, and no child of Qt's: ours to reap.
            // One that is not ours yet is its parent's to reap, or comes to
            // this program as that parent ends: till then it is still there,
            // and followed, since its parent's end takes it out of the tree.
            if (member.entry.parent == self) {
                m_table->reap(pid);
            } else {
                run.started.insert(pid, start);
                left = true;
            }
            continue;
        }
        run.started.insert(pid, start);
        left = true;
        if (!run.ending)
            continue;
        if (run.killed) {
            m_table->signal(pid, start, SIGKILL);
        } else if (asks && !run.asked.contains(pid)) {
            run.asked.insert(pid);
            m_table->signal(pid, start, SIGTERM);
        }
    }
    return left;
}

void ProcessGroupReaper::Run::downloaderGone()
{
    if (graceFromEndMs >= 0 && !killed)
        grace = QDeadlineTimer(graceFromEndMs);
    graceFromEndMs = -1;
}

void ProcessGroupReaper::kill(Run &run, bool downloaderRuns, const QString &notice)
{
    m_logger->warning(notice);
    // Its downloader not reaped yet, the group is still its own.
    if (downloaderRuns && run.group > 0)
        m_table->signalGroup(run.group, SIGKILL);
    run.killed = true;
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
    for (auto it = m_runsByGroup.begin(); it != m_runsByGroup.end();) {
        Run &run = it.value();
        const bool running = runs(run.process);
        if (!run.ending && !running) {
            // Never started, or ended without its end being watched: nothing to look after.
            it = forget(it);
            continue;
        }
        ++it;
        if (run.ending && !run.killed && run.grace.hasExpired()) {
            kill(run, running, killNotice(run.group));
            for (auto started = run.started.cbegin(); started != run.started.cend(); ++started)
                m_table->signal(started.key(), started.value(), SIGKILL);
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
            run.downloaderGone();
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
        QList<LookedFor> toLookFor;
        QList<Roots> roots;
        for (auto it = m_runsByGroup.begin(); it != m_runsByGroup.end(); ++it) {
            if (it->looking)
                continue;
            it->looking = true;
            toLookFor.append({it.key(), it->number, it->round});
            roots.append(rootsOf(it.key(), it.value()));
        }
        m_lookUnderWay = true;
        const auto look = std::make_shared<Findings>();
        FuturePtr future = TaskExecutor::runTask([table = m_table, roots, look] { *look = lookFor(*table, roots); });
        future->then(
            this, [this, toLookFor, look](const QVariant &) { looked(toLookFor, look.get()); },
            [this, toLookFor](const FutureFailed &failure) {
                // Looked for again: what was not seen may still be there.
                m_logger->error(failure.toString());
                looked(toLookFor, nullptr);
            });
    }
    schedule();
}

void ProcessGroupReaper::looked(const QList<LookedFor> &looked, const Findings *look)
{
    m_lookUnderWay = false;
    QSet<qint64> over;
    for (const LookedFor &each : looked) {
        const qint64 group = each.key;
        const auto it = m_runsByGroup.find(group);
        if (it == m_runsByGroup.end() || it->number != each.number)
            continue; // finished meanwhile (at the quit), or another run by now
        Run &run = it.value();
        run.looking = false;
        if (!look || each.round != run.round) {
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
    for (const Run &run : std::as_const(m_runsByGroup)) {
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
    for (auto it = m_runsByGroup.begin(); it != m_runsByGroup.end();) {
        if (!it->ending || !isOver(it.key(), it.value())) {
            ++it;
            continue;
        }
        ended.append(std::move(it.value()));
        // Let go before their work, which may start a download of that id.
        it = forget(it);
    }
    for (Run &run : ended) {
        if (run.over)
            run.over();
        for (const std::function<void()> &then : std::as_const(run.then))
            then();
    }
    schedule();
}

QList<qint64> ProcessGroupReaper::endAtQuit(const QList<QProcess *> &downloaders, int graceMs, const Saving &saving)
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
    for (auto it = m_runsByGroup.begin(); it != m_runsByGroup.end(); ++it) {
        if (runs(it->process))
            apply(it.value(), membersOf(rootsOf(it.key(), it.value())));
    }
    // Every downloader that runs, also of a download deleted or stopped.
    QList<QPointer<QProcess>> running;
    for (const Run &run : std::as_const(m_runsByGroup)) {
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
    for (Run &run : m_runsByGroup) {
        run.ending = true;
        ++run.round;
        const bool saves = isSaving(run.process);
        run.grace = QDeadlineTimer(saves ? saving.limitMs : graceMs);
        run.graceFromEndMs = saves ? graceMs : -1;
    }
    // Those groups as runs of their own for the quit: what was asked once
    // is not asked again at each look.
    const QList<qint64> guarded = m_guard ? m_guard->groups() : QList<qint64>();
    QHash<qint64, Run> others;
    for (qint64 group : guarded) {
        if (!m_runsByGroup.contains(group) && !others.contains(group)) {
            Run &alone = others[group];
            alone.group = group;
            alone.ending = true;
            alone.grace = QDeadlineTimer(graceMs);
        }
    }
    if (m_runsByGroup.isEmpty() && others.isEmpty())
        return {};

    // Reads the table and asks (or, once killed, makes) what is left end;
    // the groups of which anything is left, a running downloader included.
    const auto lookAndEnd = [this, &others] {
        QList<Roots> roots;
        for (auto it = m_runsByGroup.cbegin(); it != m_runsByGroup.cend(); ++it)
            roots.append(rootsOf(it.key(), it.value()));
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            roots.append(rootsOf(it.key(), it.value()));
        const Findings look = lookFor(*m_table, roots);
        QSet<qint64> living;
        for (auto it = m_runsByGroup.begin(); it != m_runsByGroup.end(); ++it) {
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
        const auto it = m_runsByGroup.find(key);
        if (it != m_runsByGroup.end())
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
            if (!downloaderRuns)
                run->downloaderGone();
            if (!run->grace.hasExpired())
                continue;
            kill(*run, downloaderRuns,
                 run->graceFromEndMs >= 0 ? savingKillNotice(key, saving.limitMs) : killNotice(key));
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
    // Their ends may never be handled now that the program quits; a group
    // still living stays with the guard.
    QList<qint64> stillLiving;
    for (qint64 group : guarded) {
        if (!living.contains(group))
            m_guard->release(group);
    }
    for (qint64 key : std::as_const(living)) {
        if (key > 0)
            stillLiving.append(key);
    }
    return stillLiving;
}

void ProcessGroupReaper::finishGone()
{
    QList<Roots> roots;
    for (auto it = m_runsByGroup.cbegin(); it != m_runsByGroup.cend(); ++it)
        roots.append(rootsOf(it.key(), it.value()));
    if (roots.isEmpty())
        return;
    const Findings look = lookFor(*m_table, roots);
    QSet<qint64> living;
    for (auto it = m_runsByGroup.begin(); it != m_runsByGroup.end(); ++it) {
        ++it->round;
        if (apply(it.value(), look.found.value(it.key())) || runs(it->process))
            living.insert(it.key());
    }
    finish([&living](qint64 group, Run &) { return !living.contains(group); });
}

} // namespace cadmora
