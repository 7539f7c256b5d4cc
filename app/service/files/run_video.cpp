#include "run_video.h"

#include "app/service/files/entry_facts.h"
#include "app/store/entity/task.h"

#include <QFileInfo>

namespace cadmora {

namespace {

// Whether its run's processes were seen holding the file at `path` open,
// there or where it was before it was renamed into place.
bool seenWritten(const Task &task, const QString &path)
{
    const QString identity = fileIdentity(path);
    return !identity.isEmpty() && task.videosHeldOpen.contains(identity);
}

// Whether the entry at `path` was made, written or renamed into place while
// its run could write its video unseen: since its run began, or, once a
// delete asked its downloader to end, since then and until its group had
// ended. Before such a request the video is written held open (a recording
// merged as it goes) or not at all: a downloader merges as it stops.
bool changedDuringRun(const Task &task, const QString &path)
{
    if (!task.runStart)
        return false;
    const qint64 from = task.runStopAsked.value_or(*task.runStart);
    const std::optional<qint64> changed = fileChangeNs(path);
    return changed && *changed > from && (!task.runEnd || *changed <= *task.runEnd);
}

} // namespace

QString untoldVideoPath(const Task &task)
{
    if (task.liveKnown)
        return QString();
    Task other = task;
    other.isLive = !task.isLive;
    const QString path = other.videoPath();
    return path == task.videoPath() ? QString() : path;
}

QStringList runVideoPaths(const Task &task)
{
    QStringList paths{task.videoPath()};
    if (const QString other = untoldVideoPath(task); !other.isEmpty())
        paths << other;
    return paths;
}

bool isVideoThere(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() || file.isSymLink();
}

std::optional<RunVideo> seenVideoOf(const Task &task)
{
    for (const RunVideo video : {RunVideo::Named, RunVideo::Other}) {
        if (const QString path = videoPathOf(task, video); !path.isEmpty() && seenWritten(task, path))
            return video;
    }
    return std::nullopt;
}

QString videoPathOf(const Task &task, RunVideo video)
{
    switch (video) {
    case RunVideo::Named:
        return task.videoPath();
    case RunVideo::Other:
        return untoldVideoPath(task);
    case RunVideo::Neither:
        break;
    }
    return QString();
}

RunVideo runVideoOf(const Task &task)
{
    const QString namedPath = task.videoPath();
    const QString otherPath = untoldVideoPath(task);
    // Where its kind is told, one of the other ending is another's (the
    // user's copy made meanwhile), never taken for the run's.
    if (otherPath.isEmpty() || !isVideoThere(otherPath))
        return RunVideo::Named;
    // Of two files of its names, the run's is the one its processes were
    // seen writing; where none was seen, the one made during the run.
    // Nothing of either name was there at the run's start (the clash check
    // saw to it).
    const bool namedThere = isVideoThere(namedPath);
    if (namedThere && seenWritten(task, namedPath))
        return RunVideo::Named;
    if (seenWritten(task, otherPath))
        return RunVideo::Other;
    const bool otherMade = changedDuringRun(task, otherPath);
    if (!namedThere || !otherMade || !changedDuringRun(task, namedPath))
        return otherMade ? RunVideo::Other : RunVideo::Named;
    // Either may be the user's copy.
    return RunVideo::Neither;
}

} // namespace cadmora
