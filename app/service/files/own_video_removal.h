#pragma once

#include <QString>

namespace cadmora {

class Task;

// What became of a finished task's video asked to be removed.
enum class VideoRemoval {
    // None of the names its video may have is taken.
    Absent,
    Removed,
    // What is there is not the file the task saved.
    NotOwn,
    // What is there is the file the task saved, of the same size, its last
    // write's time set since (isRetimedFileOfMark).
    Changed,
    // What is there cannot be told to be the file the task saved.
    NotKnown,
    // What is there could not be read or removed (Removal::Failed).
    Failed
};

// Removes the video a task's run saved (Task::videoPath, never a file of the
// other ending): only the file of the mark taken at the task's end
// (Task::videoMark), and only as the run left it: written over since, it is
// not the task's (NotOwn, or Changed when its size is as it was). A finished task stored without a mark (by an earlier
// version, or from a disk that keeps no marks) owns only a file born within
// its run, from its creation to its log's last entry: a later download of
// the name began after it had ended, and nothing of the name was there when
// it began; a task that did not finish owns none without a mark (Absent).
// `failure`: why, when Failed.
VideoRemoval removeOwnVideo(const Task &task, QString *failure = nullptr);
// Whether the task may own a video at all: a finished one, or one whose run
// left a video it took the mark of (a download ended by a quit).
bool mayOwnVideo(const Task &task);

} // namespace cadmora
