#pragma once

#include "app/service/files/own_video_removal.h"
#include "app/store/entity/task.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace cadmora {

class Future;

// Removes the files of deleted tasks on the pool for blocking work, a batch of
// tasks at a time and one batch after the other, so that deleting a long
// history with its files leaves the window free. From the request until a
// task's files have been dealt with, its name is pending: a download of that
// name waits for them (Z3I8ZEService::startRun), so that no removal meets the
// files of a later download.
class TaskFileRemover : public QObject
{
    Q_OBJECT
public:
    // RunFiles: the entries named like the download that its run made (as
    // the video a downloader merges as it is stopped), for a download
    // deleted while it ran (removeRunEntries).
    // RecordingFolder: the temporary folder of a recording only (as
    // TmpFolder), which a finished one owns when the end of the program cut
    // it short: what its video does not hold is there.
    enum Part { Video = 0x1, TmpFolder = 0x2, RunFiles = 0x4, RecordingFolder = 0x8 };
    Q_DECLARE_FLAGS(Parts, Part)

    // What became of the files of one call's tasks, or of a delete's calls
    // taken in together (add).
    class Outcome
    {
    public:
        // The tasks whose temporary folder went.
        QList<TaskPtr> foldersRemoved;

        // The file names of the tasks whose video was spared: what is there is
        // not the file the task saved, is that file changed since (its time
        // alone), or cannot be told to be; and of those
        // whose video could not be read or removed, with the system's words
        // for the first of them. A video counts by the file it names (the
        // folder's, by the name as that folder tells names apart): once,
        // however many tasks name it, and not at all once one of them
        // removed it as its own.
        QStringList videosNotOwn() const { return namesOf(VideoRemoval::NotOwn); }
        QStringList videosChanged() const { return namesOf(VideoRemoval::Changed); }
        QStringList videosNotKnown() const { return namesOf(VideoRemoval::NotKnown); }
        QStringList videosNotRemoved() const { return namesOf(VideoRemoval::Failed); }
        QString whyNotRemoved() const;
        bool sparedVideos() const;
        // The names of the files named like what a run writes that stayed
        // with its removal (RunFiles), not known to be its own: the user's
        // track made while it ran. Each once, in the order they were met.
        const QStringList &filesSpared() const { return m_filesSpared; }
        void addFilesSpared(const QStringList &names);

        // What became of the video of the task `fileName`, the file `file`
        // (SaveFolderRule::entryKey); `failure` the system's words for Failed.
        void addVideo(const QString &file, const QString &fileName, VideoRemoval fate,
                      const QString &failure = QString());
        void add(const Outcome &other);

    private:
        struct Video
        {
            QString file;
            QString fileName;
            VideoRemoval fate = VideoRemoval::Absent;
            QString failure;
        };
        QStringList namesOf(VideoRemoval fate) const;

        // In the order they were first met.
        QList<Video> m_videos;
        QHash<QString, qsizetype> m_byFile;
        QStringList m_filesSpared;
    };
    using Done = std::function<void(const Outcome &)>;
    // The file names of this program's downloads, other than the task's own,
    // that still work in its save folder and are its name or begin with its
    // name and a dot: what they write is theirs.
    using NamesInUse = std::function<QStringList(const TaskPtr &)>;
    // Keeps names pending while a copy of it lives.
    using Hold = std::shared_ptr<void>;

    // Tasks handed to the pool at once: a few milliseconds of disk work.
    static constexpr int kBatchSize = 256;

    explicit TaskFileRemover(NamesInUse namesInUse, QObject *parent = nullptr);
    ~TaskFileRemover() override;

    // Queues the removal of each task's own video (Video, removeOwnVideo:
    // never one a download of this program writes), of its temporary folder
    // (TmpFolder): only the very folder the task owns (Task::tmpFolderMark),
    // and not while a download works in it; a task whose folder went owns
    // none from then on; and of what its run made (RunFiles), after the
    // folder. `done` runs on this thread once every task of the call has
    // been dealt with.
    void remove(const QList<TaskPtr> &tasks, Parts parts, Done done = {});
    // Keeps the tasks' names pending until the last copy of the hold is gone:
    // for files whose removal has to wait (for a downloader to end, for the
    // stored rows to be read); `parts`, the removal that follows.
    Hold hold(const QList<TaskPtr> &tasks, Parts parts = {});

    // Whether files of a task of that folder wait to be removed whose name is
    // `name` or begins with `name` and a dot, the names a download of `name`
    // writes (SaveFolderRule: the folder by any path, names as it compares
    // them). What a run made (RunFiles) keeps no other name pending: a
    // download whose name the task's touches ("trip.part2" beside "trip")
    // starts at once, and what it writes stays (runBegun).
    bool isPending(const QString &saveFolder, const QString &name) const;
    // A download of this program began: it is among the names begun beside
    // (Task::namesBegunBeside) each of `running` (the downloads of this
    // program at work) and each task whose run's files wait to be removed
    // (RunFiles) or are being removed, in that folder, when that task's name
    // touches its own. Told before the downloader makes anything.
    void runBegun(const TaskPtr &started, const QList<TaskPtr> &running = {});
    // Nothing queued, under way or held.
    bool isIdle() const;
    // At exit, when no event loop may run again: waits for the batch under
    // way and removes the rest on this thread.
    void finish();

signals:
    // The removal of videos was asked for (remove or hold with Video): what
    // was told of the videos an earlier delete spared may no longer hold.
    void videosToGo();
    // Some names are no longer pending.
    void released();
    // Every removal asked for is done, and nothing is held.
    void idle();

private:
    struct Request
    {
        QList<TaskPtr> tasks;
        // The first task not handed to the pool yet.
        qsizetype next = 0;
        Parts parts;
        Done done;
        qsizetype left = 0;
        Outcome outcome;
    };
    struct Held
    {
        QList<TaskPtr> tasks;
        Parts parts;
    };
    class BegunNames;
    struct Entry
    {
        TaskPtr task;
        std::shared_ptr<Request> request;
        // Of a removal of what a run made.
        std::shared_ptr<BegunNames> begun;
    };
    // What the pool is given: copies, as the tasks are shared with this thread.
    struct Job
    {
        Task task;
        bool video = false;
        bool folder = false;
        bool runFiles = false;
        // NamesInUse, as asked when the job was taken.
        QStringList namesInUse;
        // With runFiles: those and the names begun beside the run since.
        std::shared_ptr<BegunNames> begun;
    };
    // What the pool answers for a job.
    struct Answer
    {
        bool folderGone = false;
        VideoRemoval video = VideoRemoval::Absent;
        // The file the video names (SaveFolderRule::entryKey).
        QString videoFile;
        // Why, when the video could not be removed.
        QString failure;
        // With runFiles: what stayed (removeRunEntries).
        QStringList filesSpared;
    };
    using Answers = std::vector<Answer>;
    class NameHold;

    // Moves the next batch off the queue into `entries`; answers its jobs.
    std::vector<Job> takeBatch(std::vector<Entry> &entries);
    void runNext();
    // Runs on the pool.
    static Answers removeFiles(const std::vector<Job> &jobs);
    // An answer missing (the pool's work failed) counts as nothing removed.
    void complete(const std::vector<Entry> &entries, const Answers &answers);
    void releaseHold(quint64 hold);
    void announce();

    NamesInUse m_namesInUse;
    // The requests with tasks not handed to the pool yet, oldest first. The
    // names pending are read off them when asked: a request of a long history
    // costs this thread nothing per task.
    std::deque<std::shared_ptr<Request>> m_queue;
    // The batch on the pool, and which one it is: a batch that finish()
    // completed is not completed again when its answer comes.
    std::vector<Entry> m_batch;
    std::shared_ptr<Future> m_running;
    // Filled by the pool before the batch's future is done.
    std::shared_ptr<Answers> m_answers;
    quint64 m_batchNumber = 0;
    QHash<quint64, Held> m_holds;
    quint64 m_holdNumber = 0;
    // While finish() drains the queue, nothing more goes to the pool.
    bool m_finishing = false;
};

} // namespace cadmora

Q_DECLARE_OPERATORS_FOR_FLAGS(cadmora::TaskFileRemover::Parts)
