#include "own_video_removal.h"

#include "app/service/files/entry_removal.h"
#include "app/service/files/file_clock.h"
#include "app/store/entity/task.h"

#include <QFileInfo>

#include <functional>
#include <optional>

namespace cadmora {

namespace {

// File times come from the kernel's coarse clock, a tick behind the one a
// task's creation time is read from. Nothing of a download's name was there
// when it began (the clash check comes after the creation time), so the
// slack claims nothing older.
constexpr qint64 kClockSlackMs = 1000;

// The time of the last write to the file at `path`, when it is there.
std::optional<qint64> lastWriteMs(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    return info.lastModified().toMSecsSinceEpoch();
}

} // namespace

bool mayOwnVideo(const Task &task)
{
    // A run that did not finish owns a video by its mark only (one its quit left).
    return task.status == TaskStatus::SUCCESS || !task.videoMark.isEmpty();
}

VideoRemoval removeOwnVideo(const Task &task, QString *failure)
{
    // Only the file its merge flags name: one of the other ending is never
    // the task's, whatever its age.
    const QString name = QFileInfo(task.videoPath()).fileName();
    // Without one, what is there is nothing of the task's to tell of.
    if (!mayOwnVideo(task))
        return VideoRemoval::Absent;
    // Set when a file was kept for want of what would tell, or as the very
    // file its time alone changed.
    bool couldNotTell = false;
    bool changed = false;
    std::function<bool(const EntryFacts &)> isOwn;
    if (!task.videoMark.isEmpty()) {
        isOwn = [&task, &changed](const EntryFacts &facts) {
            if (isFileOfMark(facts, task.videoMark))
                return true;
            changed = isRetimedFileOfMark(facts, task.videoMark);
            return false;
        };
    } else {
        const std::optional<qint64> from = task.createTime.isValid()
            ? std::optional<qint64>(task.createTime.toMSecsSinceEpoch() - kClockSlackMs)
            : std::nullopt;
        // The log's last entry is written before the run's end is handled.
        const std::optional<qint64> to = lastWriteMs(task.logFile);
        isOwn = [&couldNotTell, from, to](const EntryFacts &facts) {
            if (facts.isFolder)
                return false;
            couldNotTell = !facts.birthNs || !from || !to;
            if (couldNotTell)
                return false;
            const qint64 birthMs = *facts.birthNs / kNsPerMs;
            return birthMs >= *from && birthMs <= *to;
        };
    }
    switch (removeChildEntry(task.saveFolder, name, isOwn, failure)) {
    case Removal::Removed:
        return VideoRemoval::Removed;
    case Removal::Kept:
        if (couldNotTell)
            return VideoRemoval::NotKnown;
        return changed ? VideoRemoval::Changed : VideoRemoval::NotOwn;
    case Removal::Failed:
        return VideoRemoval::Failed;
    case Removal::Absent:
        break;
    }
    return VideoRemoval::Absent;
}

} // namespace cadmora
