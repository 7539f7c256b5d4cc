#include "run_output_removal.h"

#include "app/service/files/entry_removal.h"
#include "app/service/files/run_video.h"
#include "app/service/files/task_file_paths.h"
#include "app/service/names/save_folder_rule.h"
#include "app/store/entity/task.h"

#include <QFileInfo>

#include <algorithm>

namespace cadmora {

QStringList removeRunEntries(const Task &task, const std::function<QStringList()> &othersNames)
{
    QStringList kept;
    if (!task.runStart || !isSafeChildName(task.fileName))
        return kept;
    const qint64 start = *task.runStart;
    const FolderNames names = listNamesBeginningWith(task.saveFolder, task.fileName);
    const SaveFolderRule &rule = names.rule;
    const auto isOthers = [&](const QString &entry) {
        const auto touches = [&](const QString &name) { return rule.touches(name, entry); };
        const QStringList others = othersNames ? othersNames() : QStringList();
        return std::any_of(task.namesBegunBeside.cbegin(), task.namesBegunBeside.cend(), touches)
            || std::any_of(others.cbegin(), others.cend(), touches);
    };
    const QString video = QFileInfo(task.videoPath()).fileName();
    const QString otherVideo = QFileInfo(untoldVideoPath(task)).fileName();
    // Which of its names holds its video, as its end would tell it: the
    // other one there is not known to be its own, and stays.
    const RunVideo runVideo = runVideoOf(task);
    // Written by its downloader as it stopped: born after the stop was
    // asked, before nothing of the run ran any more.
    const auto bornAsItStopped = [&task](qint64 birth) {
        return task.runStopAsked && birth > *task.runStopAsked && (!task.runEnd || birth <= *task.runEnd);
    };
    for (const QString &entry : names.touchedBy(task.fileName)) {
        // Another program's download of "trip.part2" works in "trip.part2/"
        // and the user keeps "trip.extras/" or notes there: only the names
        // the downloader gives what it writes for this one are considered.
        const bool isOtherVideo = !otherVideo.isEmpty() && rule.isSameName(entry, otherVideo);
        if ((!isOtherVideo && !isRunOutputName(task, entry, rule)) || isOthers(entry))
            continue;
        const bool isVideo = rule.isSameName(entry, video);
        const bool isTrack = !isOtherVideo && !isVideo;
        const bool notItsVideo = (isVideo && runVideo != RunVideo::Named)
            || (isOtherVideo && runVideo != RunVideo::Other);
        // A file, never a folder, and only one made after the run began. One
        // made in the clock's tick of the start may be stamped with the
        // tick's beginning: it is not known to be the run's, and stays.
        bool fileRefused = false;
        const Removal removal = removeChildEntry(task.saveFolder, entry, [&](const EntryFacts &facts) {
            if (facts.isFolder)
                return false;
            const bool own = !notItsVideo && facts.birthNs && *facts.birthNs > start
                && (!isTrack || task.tracksHeldOpen.contains(facts.mark) || bornAsItStopped(*facts.birthNs));
            fileRefused = !own;
            return own;
        });
        if ((removal == Removal::Kept && fileRefused) || removal == Removal::Failed)
            kept << entry;
    }
    return kept;
}

} // namespace cadmora
