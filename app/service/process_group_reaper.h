#pragma once

#include "app/common/database/entity/task.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QProcess;
class QTimer;

namespace cadmora {

class Logger;

// Ends the process groups of the downloaders, each with what its downloader
// runs itself (FFmpeg, a decryption program). The group of a download ended
// early (deleted or stopped) is watched until nothing of it runs: killed
// once its grace is over, and looked for once its downloader has ended, on
// the pool, at a pace that slows down while it lasts. At a quit, every group
// is asked to end and what is left is killed. Used on one thread.
class ProcessGroupReaper : public QObject
{
    Q_OBJECT
public:
    // The group of a task ended early is looked for once its downloader has
    // ended, then again after a pause that doubles up to the second figure: a
    // look reads every process's state, so a helper that lingers costs nothing
    // to speak of, and none of it is on this thread.
    static constexpr int kFirstLookPauseMs = 100;
    static constexpr int kLongestLookPauseMs = 1600;

    explicit ProcessGroupReaper(std::shared_ptr<Logger> logger, QObject *parent = nullptr);
    ~ProcessGroupReaper() override;

    // Watches `group`, of `task`'s `downloader` ended early, until nothing of
    // it runs; killed after `graceMs` from now, or, with `fromDownloaderEnd`,
    // from the end of its downloader. `over` runs once it has gone, before
    // what whenGone was given.
    void watch(qint64 group, QProcess *downloader, const TaskPtr &task, int graceMs, bool fromDownloaderEnd,
               std::function<void()> over);
    bool isWatched(qint64 group) const { return m_endings.contains(group); }
    // Runs `then` once nothing of the group of `task` runs any more; at once
    // when none of its is watched.
    void whenGone(const TaskPtr &task, std::function<void()> then);
    // The downloader of `group` has ended: a watched group is looked for at once.
    void downloaderEnded(qint64 group);

    // At a quit, with no event loop to tell of ends: asks the groups of the
    // running `downloaders` and every other of `groups` to end, waits up to
    // `graceMs` for them, kills what is left, and waits as long again for
    // the kills to be delivered. The groups of `groups` still living then.
    QList<qint64> endAtQuit(const QList<QProcess *> &downloaders, const QList<qint64> &groups, int graceMs);
    // After that: the watches whose groups are gone are over.
    void finishGone();

    // Ends the downloader and everything it started (its process group).
    static void terminate(QProcess *downloader);
    // Ends what is left of a finished downloader's group (helpers it started).
    static void endGroup(qint64 group);
    // Those of the groups of which a member still runs (zombies do not
    // count): one pass over the processes for all. Any thread.
    static QList<qint64> liveGroups(const QList<qint64> &groups);

private:
    // A task ended early (deleted or stopped), until its process group is gone.
    struct Ending
    {
        TaskPtr task;
        QPointer<QProcess> process;
        // Tells this ending from a later one of a group id handed out again.
        quint64 number = 0;
        // Until the group is killed; Forever until the downloader's end when
        // the grace runs from there (graceFromEndMs).
        QDeadlineTimer grace;
        int graceFromEndMs = -1;
        bool killed = false;
        // Once the downloader has ended, the group is looked for at a pace
        // that slows down while it lasts; not while a look is under way.
        QDeadlineTimer nextLook{QDeadlineTimer::Forever};
        int lookPauseMs = 0;
        bool looking = false;
        std::function<void()> over;
        QList<std::function<void()>> then;
    };

    // Kills the groups past their grace and has those whose downloader has
    // ended looked for, when their turn has come.
    void check();
    // Finishes the endings of `looked` (by group, with the ending's number)
    // whose group was not among the `live` ones; looks again later at the others.
    void looked(const QList<QPair<qint64, quint64>> &looked, const QList<qint64> &live);
    // Sets the check for the earliest turn of an ending: a look or a kill.
    void schedule();
    // Takes out the endings `isOver` picks, then runs their work (which may
    // begin or end others).
    void finish(const std::function<bool(qint64 group, Ending &ending)> &isOver);

    std::shared_ptr<Logger> m_logger;
    // By process group; looked at while any is there.
    QHash<qint64, Ending> m_endings;
    quint64 m_endingNumber = 0;
    // One look through the processes at a time, on the pool.
    bool m_lookUnderWay = false;
    QTimer *m_check;
};

} // namespace cadmora
