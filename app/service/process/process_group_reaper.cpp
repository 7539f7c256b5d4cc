#include "process_group_reaper.h"

#include "app/common/concurrent/task_executor.h"
#include "app/common/logger.h"
#include "app/service/process/adopted_children.h"
#include "app/service/process/process_guard.h"

#include <QProcess>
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
        m_guard->hold(group);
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

void ProcessGroupReaper::whenGone(const RunKey &key, std::function<void()> then)
{
    for (Run &run : m_runsByGroup) {
        if (run.ending && run.runKey == key) {
            run.then.append(std::move(then));
            return;
        }
    }
    then();
}

void ProcessGroupReaper::watch(qint64 group, QProcess *downloader, const RunKey &key, int graceMs,
                               bool fromDownloaderEnd, std::function<void()> over, int downloaderLimitMs)
{
    if (group <= 0)
        return;
    Run &run = runOf(group, downloader);
    adoptWhileRuns();
    ++run.round;
    run.ending = true;
    run.runKey = key;
    run.graceFromEndMs = fromDownloaderEnd ? graceMs : -1;
    run.grace = QDeadlineTimer(fromDownloaderEnd ? downloaderLimitMs : graceMs);
    run.over = std::move(over);
    // Seen before the downloader can end: its orphans then come to this
    // program, where nothing tells them from others.
    if (runs(run.process))
        apply(run, membersOf(rootsOf(group, run)));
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

bool ProcessGroupReaper::apply(Run &run, const QList<TreeMember> &found, Found scope)
{
    // While the downloader works on its end, what it started is its own to
    // end: a muxer asked twice (by its downloader and by this program) drops
    // the index of the video it was finishing. What is left once the
    // downloader has ended is asked here, or killed at the grace.
    const bool asks = !runs(run.process);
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
        m_adopted->add(it.key(), it.value());
}

void ProcessGroupReaper::check()
{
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
            // Still at work on what it recorded when the quit's wait was over.
            const bool saving = running && run.graceFromEndMs >= 0 && run.quitLimitMs >= 0;
            kill(run, running, saving ? savingKillNotice(run.group, run.quitLimitMs) : killNotice(run.group));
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
                apply(run, look->found.value(group), Found::Some);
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
    if (!ended.isEmpty() && !watchesEnds())
        emit endsOver();
}

bool ProcessGroupReaper::watchesEnds() const
{
    return std::any_of(m_runsByGroup.cbegin(), m_runsByGroup.cend(), [](const Run &run) { return run.ending; });
}

void ProcessGroupReaper::endBy(const QDeadlineTimer &deadline, int limitMs, int graceMs)
{
    for (Run &run : m_runsByGroup) {
        if (!run.ending || run.killed)
            continue;
        // A merge waited for is cut by the quit's wait, and told so.
        if (run.graceFromEndMs >= 0)
            run.quitLimitMs = limitMs;
        if (deadline < run.grace)
            run.grace = deadline;
    }
    // What is left in a group no run is known of any more: a run of its
    // own, whose downloader is gone, asked once and killed at its grace.
    if (m_guard) {
        for (const qint64 group : m_guard->groups()) {
            if (!m_runsByGroup.contains(group))
                watch(group, nullptr, nullptr, graceMs, false, {});
        }
    }
    m_check->start(0);
}

} // namespace cadmora
