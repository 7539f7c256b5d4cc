#pragma once

#include <QDeadlineTimer>
#include <QtGlobal>

namespace cadmora {

class Task;

// Looks, now and then while a run's downloader works, at the files its
// processes hold open: the track files among them that lie beside its video
// (isRunOutputName of task_files) are noted on its task by their marks
// (Task::tracksHeldOpen), as written by the run. Seen, not told by a name:
// a file of such a name the user makes meanwhile is not among them.
class RunOpenFiles
{
public:
    // Between two looks: a downloader keeps a track open while it writes it.
    static constexpr int kLookMs = 500;

    // Looks at the open files of the downloader `leader` and of the
    // processes it started, unless it looked less than kLookMs ago.
    void lookAt(Task &task, qint64 leader);

private:
    QDeadlineTimer m_nextLook{0};
};

} // namespace cadmora
