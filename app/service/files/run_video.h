#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace cadmora {

class Task;

// Where the task's live check could not tell (Task::liveKnown), the place of
// the video of the other answer, when its merge flags give that one another
// ending; else empty.
QString untoldVideoPath(const Task &task);
// The places its run's video may have: the one its merge flags name, and
// untoldVideoPath where there is one.
QStringList runVideoPaths(const Task &task);

// Whether something lies at `path`: a file, or a link (which counts whatever
// it leads to).
bool isVideoThere(const QString &path);

// Which of the places its run's video may have (runVideoPaths) holds the
// file its run wrote. Where its kind is told, the one its merge flags name.
// Else, where one of the other ending is there, the one its processes were
// seen writing (Task::videosHeldOpen), else the one written while its run
// could write it unseen (from its start, or from a delete's request to end
// until its group had ended); of two such, neither. Where none of the other
// ending is known to be its own, the one its flags name, whatever is there.
// The rule of its end, of "Remove file" while it runs, and of the record of
// its run alike.
enum class RunVideo { Named, Other, Neither };
RunVideo runVideoOf(const Task &task);
// Of those places, the one that holds a file its processes were seen
// writing, renamed into place or not; none where none was seen.
std::optional<RunVideo> seenVideoOf(const Task &task);
// The place of `video`: Task::videoPath, or untoldVideoPath; empty for Neither.
QString videoPathOf(const Task &task, RunVideo video);

} // namespace cadmora
