#pragma once

#include "app/common/platform/durable_file.h"
#include "app/common/platform/file_descriptor.h"
#include "app/store/entity/task.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace cadmora {

// What tells the next start of the downloads this program ran: each run's
// entry, written when the run begins and again as it goes (the marks of
// what it made) and as it ends, until its task is stored. The entries of one
// program go in a file of its own, each change a line appended in one write,
// so that a kill at any moment leaves every line before it whole; the
// program holds a lock beside the file for as long as it lives. A kill or a
// crash lets the lock go with it, and a later start that can take the lock
// claims the runs (claim) and stores them. Another copy of the
// program on the same data folder, alive, keeps its own. A file that cannot
// be read, in whole or in part (a power cut), is set aside under a name no
// start reads again and told, never deleted; what can be read of it is
// taken over. The lines are not synced: a kill or a crash of this program
// keeps what the system was given, and a batch of hundreds of downloads
// would wait for the disk at each change; a file written anew or removed
// is (DurableFile). Used on one thread.
class RunJournal
{
public:
    // The runs of a program that ended before their tasks were stored,
    // held under that program's lock until each is stored or the object goes.
    class Claimed
    {
    public:
        ~Claimed();
        Claimed(const Claimed &) = delete;
        Claimed &operator=(const Claimed &) = delete;

        // Their entries as last written, oldest first.
        const QList<TaskPtr> &tasks() const { return m_tasks; }
        // Writes the task's entry again as it is now.
        void rewrite(const Task &task);
        // The task is stored: its entry goes; with the last, the file,
        // unless it holds what could not be read and was not set aside.
        void stored(const QString &taskId);

    private:
        friend class RunJournal;
        Claimed(QString path, DurableFile::Lock lock, FileDescriptor file, QList<TaskPtr> tasks, bool keepsFile);

        QString m_path;
        DurableFile::Lock m_lock;
        FileDescriptor m_file;
        QList<TaskPtr> m_tasks;
        int m_left;
        bool m_keepsFile;
    };

    // The folder that holds the programs' files of runs.
    explicit RunJournal(QString folder);
    ~RunJournal();
    RunJournal(const RunJournal &) = delete;
    RunJournal &operator=(const RunJournal &) = delete;

    // A run began: its entry as it is now.
    void begun(const Task &task);
    // While it runs, at most once a second: the marks of its temporary
    // folder (when its run made it) and of a recording's video as its run
    // writes them, written once they are there. Of a run whose kind is
    // untold, the video is the file its processes were seen writing, and
    // the entry takes the kind that file's ending tells.
    void takeMarks(const Task &task);
    // Its downloader told whether the run records, where its live check
    // could not: written now, and a recording's video's mark taken again.
    void kindTold(const Task &task);
    // The mark of the video that the entry of the task's run took while it
    // ran (takeMarks); empty when it took none.
    QString videoMarkOf(const Task &task) const;
    // The run ended: its entry as it is now, to be stored.
    void ended(const Task &task);
    // The task is stored, or deleted: nothing of its run is kept any more.
    void forget(const Task &task);
    // At the quit: the runs it ended end with these entries, all in one
    // write, and the next start takes them over with the others. A run
    // begun after it opens a file of its own again. Those of `endedByQuit`
    // it writes so.
    QList<TaskPtr> close(const QList<TaskPtr> &endedByQuit = {});

    // A file of runs that could not be read, in whole or in part.
    struct SetAside
    {
        QString path;
        // Why, as the user reads it; also why it could not be set aside.
        QString why;
        // Where it went (in part: a copy of it as it was); empty when it
        // could not, and it stays to be read again at the next start.
        QString aside;
        // What could be read of it is taken over.
        bool inPart = false;
    };

    // The runs of every program whose file no program holds any more
    // (killed, crashed, quit before they were stored), one object each,
    // also of a file whose lock is gone; the files that could not be read
    // in `setAside`.
    static std::vector<std::unique_ptr<Claimed>> claim(const QString &folder,
                                                            QList<SetAside> *setAside = nullptr);

private:
    struct Run
    {
        Task entry;
        QDeadlineTimer nextMarks;
    };

    // This program's file, made and locked at its first run; false when it
    // cannot be.
    bool open();
    void append(const QByteArray &lines);
    void note(const QString &why);

    QString m_folder;
    QString m_path;
    DurableFile::Lock m_lock;
    FileDescriptor m_file;
    qint64 m_size = 0;
    QHash<QString, Run> m_runsByTaskId;
    // What was last said of the file that could not be written.
    QString m_trouble;
};

} // namespace cadmora
