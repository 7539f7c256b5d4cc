#pragma once

#include <QDeadlineTimer>
#include <QSet>
#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace cadmora {

class Task;

// Samples, now and then while a run's downloader works, the files its
// processes hold open: the track files among them that lie beside its video
// (isRunOutputName of task_file_paths) are noted on its task by their marks
// (Task::tracksHeldOpen), as written by the run, and so are the files in its
// temporary folder and at the places of its video (Task::videosHeldOpen),
// one of which becomes the video it saves, renamed into place or not. Seen,
// not told by a name: a file of such a name the user makes meanwhile is not
// among them. A sample reads the process table on the pool, one at a time;
// what it saw is noted at the next sample or at finish(). Used on one thread.
class RunOpenFiles
{
public:
    // Between two samples: a downloader keeps a track open while it writes it.
    static constexpr int kSampleMs = 500;

    RunOpenFiles();
    ~RunOpenFiles();
    RunOpenFiles(const RunOpenFiles &) = delete;
    RunOpenFiles &operator=(const RunOpenFiles &) = delete;

    // Notes on `task` what the last sample saw, once it is done, and begins a
    // sample of the open files of the downloader `leader` and of the
    // processes it started, unless one is under way or the last began less
    // than kSampleMs ago.
    void sample(Task &task, qint64 leader);
    // The downloader has ended (and is reaped): what the sample under way
    // sees is noted on `task` before this returns; one the busy pool has not
    // begun is taken back, and none begins after. Before what the run made
    // is decided.
    void finish(Task &task);

    // The files of the run that the processes of `leader` hold open now: its
    // tracks, and what may be its video. Any thread.
    struct Held
    {
        // Their marks (fileMark).
        QStringList tracks;
        // Their identities (fileIdentity).
        QSet<QString> videos;
    };
    static Held heldOpen(const Task &task, qint64 leader);

private:
    struct Sample;

    static void note(Task &task, const Held &held);

    std::shared_ptr<Sample> m_sample;
    QDeadlineTimer m_nextSample{0};
    bool m_finished = false;
};

} // namespace cadmora
