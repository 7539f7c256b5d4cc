#pragma once

#include "app/service/process/process_tree.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

class QProcess;
class QTimer;

namespace cadmora {

class AdoptedChildren;
class Logger;
class ProcessGuard;

// What tells one run whose end is watched from the others to whoever asked:
// a token of the asker's own (what the run is for), compared by
// identity and held while the end is watched, so that no later token can
// take its place.
using RunKey = std::shared_ptr<const void>;

// Ends what the downloaders start (FFmpeg, a decryption program), in their
// process groups or out of them. While a download runs, what its downloader
// has started is recorded from the process table, each process by its id and
// start time; the downloader keeps the orphans of its own helpers while it
// runs, and this program those of a downloader that has ended. Every end of a
// run (finished, failed, stopped, deleted, quit) is watched until nothing of
// the run is left: the downloader itself is its asker's to ask, and what it
// started is its own to end while it ends (a merge it finishes then); what
// is left of the run once it has ended is asked to end, and all of it is
// killed once its grace is over, and reaped when it was adopted by this
// program. The process table is
// read on the pool, at a pace that slows down while an end lasts. A process
// is signalled only while it is known to be the one recorded, a group only
// while its downloader is not reaped. The process guard holds a group from
// the start of its run until nothing of it is left, or till its downloader
// is done with when its end was not watched. Used on one thread.
class ProcessGroupReaper : public QObject
{
    Q_OBJECT
public:
    // The group of a run ended early is looked for once its downloader has
    // ended, then again after a pause that doubles up to the second figure: a
    // look reads every process's state, so a helper that lingers costs nothing
    // to speak of, and none of it is on this thread.
    static constexpr int kFirstLookPauseMs = 100;
    static constexpr int kLongestLookPauseMs = 1600;
    // The pace at which what a running download has started is recorded: a
    // helper that leaves its group and outlives a downloader that ends less
    // than this after starting it is not known to be the run's.
    static constexpr int kFollowPauseMs = 500;
    // How long a downloader whose grace runs from its end (a stopped
    // recording that merges what it recorded) may take to end before it is
    // killed with the rest of its run: a merge of hours of video takes a
    // minute or two on a slow disk, one that hangs never ends.
    static constexpr int kDownloaderEndLimitMs = 10 * 60 * 1000;

    // `guard`, when given, is told the groups of the runs; `table` is what
    // is read and signalled.
    explicit ProcessGroupReaper(std::shared_ptr<Logger> logger, ProcessGuard *guard = nullptr,
                                std::shared_ptr<ProcessTable> table = ProcessTable::system(),
                                QObject *parent = nullptr);
    ~ProcessGroupReaper() override;

    // In the child of a downloader before its exec: the orphans of what it
    // starts stay its own while it runs. Async-signal-safe.
    static void keepOrphansInChild();
    // While it lives, from before a downloader's start until follow() is
    // given it (or the start failed): a downloader that ends at once leaves
    // what it started to this program too, not to init.
    class Starting
    {
    public:
        explicit Starting(ProcessGroupReaper &reaper);
        ~Starting();
        Starting(const Starting &) = delete;
        Starting &operator=(const Starting &) = delete;

    private:
        ProcessGroupReaper &m_reaper;
    };

    // From its start (its process id known): records what `downloader`
    // starts, until its end is watched, and has the guard hold its group.
    // While runs are there, this program is the subreaper of what its
    // downloaders leave behind.
    void follow(QProcess *downloader);

    // Watches `group`, of the run `key`'s `downloader` that ended or is ended, until
    // nothing of the run is left; killed after `graceMs` from now, or, with
    // `fromDownloaderEnd`, from the end of its downloader, which is killed
    // with the rest when it has not ended `downloaderLimitMs` from now.
    // `over` runs once it has gone, before what whenGone was given.
    void watch(qint64 group, QProcess *downloader, const RunKey &key, int graceMs, bool fromDownloaderEnd,
               std::function<void()> over, int downloaderLimitMs = kDownloaderEndLimitMs);
    bool isWatched(qint64 group) const;
    // Runs `then` once nothing of the run `key` is left; at once when none
    // of its is watched.
    void whenGone(const RunKey &key, std::function<void()> then);
    // The downloader of `group` has ended and is done with: a watched group
    // is looked for at once; one whose end is not watched is let go, its
    // group no longer held by the guard.
    void downloaderEnded(qint64 group);

    // At a quit: every end watched is over by `deadline`, or soon after: a
    // downloader still at work then is killed with what it started (one
    // whose grace runs from its end is told as still saving what it
    // recorded when the quit had waited `limitMs`), and what is left once a
    // downloader has ended keeps its own grace. The groups the guard holds
    // that no run is known of any more are watched too, with `graceMs`.
    void endBy(const QDeadlineTimer &deadline, int limitMs, int graceMs);
    // Whether any end is watched still.
    bool watchesEnds() const;

signals:
    // The last end watched is over: nothing of any ended run is left.
    void endsOver();

private:
    // What a look starts from for one run.
    struct Roots
    {
        // Of the run in m_runsByGroup.
        qint64 key = 0;
        // 0 once the id may be another group's.
        qint64 group = 0;
        // From the downloader (0 once it is reaped; its start time also then,
        // as what came later), and what was recorded of the run.
        TreeRoots tree;
    };
    // What one look found, by run; and the children this program adopted
    // that are no run's (programs it started detached), by process id to
    // start time.
    struct Findings
    {
        QHash<qint64, QList<TreeMember>> found;
        QHash<qint64, qint64> strays;
    };

    // A download, from its start until nothing of it is left.
    struct Run
    {
        qint64 group = 0;
        QPointer<QProcess> process;
        // Tells the downloader from a later process of its id.
        qint64 processStart = 0;
        // What it started, by process id to start time, as the last look saw it.
        QHash<qint64, qint64> started;
        QSet<qint64> asked;
        // Tells this run from a later one of a group id handed out again.
        quint64 number = 0;
        // Its end is watched: from watch() on.
        bool ending = false;
        // As watch() was given it.
        RunKey runKey;
        // Until what is left is killed; until the downloader's end is seen
        // the limit of its own end when the grace runs from there
        // (graceFromEndMs, -1 once it runs).
        QDeadlineTimer grace{QDeadlineTimer::Forever};
        int graceFromEndMs = -1;
        // The quit's wait, when that is what cut the downloader's own end.
        int quitLimitMs = -1;
        bool killed = false;
        // Once the downloader has ended, the run is looked for at a pace that
        // slows down while it lasts; not while a look is under way.
        QDeadlineTimer nextLook{QDeadlineTimer::Forever};
        int lookPauseMs = 0;
        bool looking = false;
        // Counts what changed it outside a look (its end watched or seen, a
        // look of its own): a look begun before is not the last word on it.
        quint64 round = 0;
        std::function<void()> over;
        QList<std::function<void()>> then;

        // Its downloader has ended: a grace that runs from there begins.
        void downloaderGone();
    };

    // Adopts the orphans of its children while there are runs, not after;
    // then looks once more for what it adopted that is no run's.
    void adoptWhileRuns();
    static bool runs(const QPointer<QProcess> &process);
    // The run of `downloader` in `group`, made when there is none yet (and
    // its group then held by the guard).
    Run &runOf(qint64 group, QProcess *downloader);
    Roots rootsOf(qint64 key, const Run &run) const;
    // Reads `table` for those runs. Any thread.
    static Findings lookFor(const ProcessTable &table, const QList<Roots> &runs);
    // The same for one run by a walk down its tree, quick enough for this
    // thread; adopted processes of its group that left the tree are not seen.
    QList<TreeMember> membersOf(const Roots &roots) const;
    // Forgets the run at `it`, which is over, and has the guard let go of
    // its group while the group is still its own; the next run.
    QHash<qint64, Run>::iterator forget(QHash<qint64, Run>::iterator it);
    // A look taken for the run of `key`, at its `round`.
    struct LookedFor
    {
        qint64 key = 0;
        quint64 number = 0;
        quint64 round = 0;
    };
    // What a look found of a run: all that is left of it, or, for a look
    // begun before the run changed, only some of it.
    enum class Found { All, Some };
    // Records what the look found of `run`, reaps what of it this program
    // adopted and has ended, and asks the rest to end (or kills it) when its
    // end is watched, once its downloader has ended: until then what it
    // started is its own to end (a merge it finishes as it stops). Whether
    // anything of it is left.
    bool apply(Run &run, const QList<TreeMember> &found, Found scope = Found::All);
    // Kills what is left of `run` once its grace is over, saying `notice`:
    // its group while `downloaderRuns`, what a look finds of it from then on.
    void kill(Run &run, bool downloaderRuns, const QString &notice);
    // Reaps those that have ended, and the others as they end.
    void reapStrays(const QHash<qint64, qint64> &strays);

    // Kills the runs past their grace and has them looked for when their
    // turn has come.
    void check();
    // Finishes the endings of `looked` of which nothing was left; looks again
    // later at the others, at once at those changed since the look began.
    // Without `look` (it failed), nothing is known of them.
    void looked(const QList<LookedFor> &looked, const Findings *look);
    // Sets the check for the earliest turn of a run: a look or a kill.
    void schedule();
    // Takes out the endings `isOver` picks, then runs their work (which may
    // begin or end others).
    void finish(const std::function<bool(qint64 group, Run &run)> &isOver);

    std::shared_ptr<Logger> m_logger;
    ProcessGuard *m_guard;
    std::shared_ptr<ProcessTable> m_table;
    // By process group; an end still watched when its group id is handed
    // to a new downloader, by the negative of its number.
    QHash<qint64, Run> m_runsByGroup;
    quint64 m_runNumber = 0;
    // One look through the processes at a time, on the pool.
    bool m_lookUnderWay = false;
    // This program is the subreaper of its children's orphans.
    bool m_adopting = false;
    // Downloaders about to start (Starting).
    int m_starting = 0;
    bool m_adoptionRefused = false;
    // What was adopted up to the end of adopting is to be looked for.
    bool m_straysDue = false;
    AdoptedChildren *m_adopted;
    QTimer *m_check;
};

} // namespace cadmora
