#include "download_name_planner.h"

#include "app/common/concurrent/task_executor.h"
#include "app/service/nested_wait.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/task_file_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace cadmora {

namespace {

using NameTaken = DownloadNamePlanner::NameTaken;

// What took the name of one download, "%1" the name it is saved under.
QString oneRenamedText(NameTaken takenBy)
{
    switch (takenBy) {
    case NameTaken::EarlierRunFolder:
        return QCoreApplication::translate("DownloadNamePlanner", "The folder of its earlier run is still in the save "
                                                                  "folder: the video is saved as \"%1\"");
    case NameTaken::Folder:
        return QCoreApplication::translate("DownloadNamePlanner", "A folder of this name is already in the save "
                                                                  "folder: the video is saved as \"%1\"");
    case NameTaken::InUse:
        return QCoreApplication::translate("DownloadNamePlanner", "Another download uses this name: the video is "
                                                                  "saved as \"%1\"");
    case NameTaken::File:
    case NameTaken::EarlierRunVideo:
        break;
    }
    return QCoreApplication::translate("DownloadNamePlanner", "A file of this name is already in the save folder: "
                                                              "the video is saved as \"%1\"");
}

// What took the names of `count` downloads, "%1" the names they are saved
// under.
QString manyRenamedText(NameTaken takenBy, int count)
{
    switch (takenBy) {
    case NameTaken::EarlierRunFolder:
        return QCoreApplication::translate("DownloadNamePlanner", "The folders of their earlier runs are still in the "
                                                                  "save folder: %n of the videos are saved as %1",
                                           nullptr, count);
    case NameTaken::Folder:
        return QCoreApplication::translate("DownloadNamePlanner", "Folders of these names are already in the save "
                                                                  "folder: %n of the videos are saved as %1",
                                           nullptr, count);
    case NameTaken::InUse:
        return QCoreApplication::translate("DownloadNamePlanner", "Other downloads use these names: %n of the videos "
                                                                  "are saved as %1",
                                           nullptr, count);
    case NameTaken::File:
    case NameTaken::EarlierRunVideo:
        break;
    }
    return QCoreApplication::translate("DownloadNamePlanner", "Files of these names are already in the save folder: "
                                                              "%n of the videos are saved as %1",
                                       nullptr, count);
}

} // namespace

DownloadNamePlanner::DownloadNamePlanner(InUse inUse, TaskFileRemover *remover)
    : m_inUse(std::move(inUse))
    , m_remover(remover)
{
}

DownloadNamePlanner::~DownloadNamePlanner() = default;

QString DownloadNamePlanner::renamedText(NameTaken takenBy, const QStringList &savedAs)
{
    if (savedAs.size() == 1)
        return oneRenamedText(takenBy).arg(savedAs.first());
    QStringList quoted;
    for (const QString &name : savedAs.mid(0, kNamesTold))
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    if (savedAs.size() > kNamesTold)
        quoted << QStringLiteral("\u2026");
    return manyRenamedText(takenBy, int(savedAs.size())).arg(quoted.join(QStringLiteral(", ")));
}

std::optional<DownloadNamePlanner::Plan> DownloadNamePlanner::plan(const Task &task, const Task *restartOf,
                                                                   const QString &timeStamp)
{
    // Files of a deleted task of this name may still be on their way out:
    // the clash check must see what stays, and no removal may meet this
    // download's files.
    if (!waitForRemoval(task.saveFolder, task.fileName))
        return std::nullopt;
    // Read once for the name and every name it may be given instead, which
    // all begin with it.
    const std::optional<FolderState> state = readFolderState(task.saveFolder, task.fileName);
    if (!state)
        return std::nullopt;

    Plan plan;
    plan.fileName = task.fileName;
    // A name still being downloaded clashes too: two downloaders of one name
    // would share the temporary folder and write the same video. So does a
    // folder or file of that name: the downloader would work in it and remove
    // it, whatever it holds; and so does a file beginning with the name and a
    // dot, which it would write over. Only a restart may carry on in its
    // earlier run's own folder; the video of its own that a run which did
    // not finish left stays until the restart has saved one.
    const bool tookOver = restartOf && takeOver(*restartOf, task, *state, plan);
    if (!tookOver && (task.isVideoNameTaken() || isNameTaken(task.saveFolder, task.fileName, *state))) {
        QString fileName = task.fileName + QLatin1Char('_') + timeStamp;
        // Several downloads of one name started within one second.
        for (int n = 2; isNameTaken(task.saveFolder, fileName, *state); ++n)
            fileName = task.fileName + QLatin1Char('_') + timeStamp + QLatin1Char('_') + QString::number(n);
        plan.fileName = fileName;
        plan.renamed = true;
        plan.takenBy = plan.replacesVideo ? NameTaken::EarlierRunVideo : takenBy(task, restartOf, *state);
    }
    plan.limit = SaveNameLimit::of(task.saveFolder);
    return plan;
}

void DownloadNamePlanner::runEnded(const TaskPtr &task)
{
    if (m_listingsAwaited > 0)
        m_endedWhileListing.append(task);
}

bool DownloadNamePlanner::waitForRemoval(const QString &saveFolder, const QString &fileName)
{
    if (!m_remover->isPending(saveFolder, fileName))
        return true;
    NestedWait wait;
    QObject::connect(m_remover, &TaskFileRemover::released, wait.loop(), [&] {
        if (!m_remover->isPending(saveFolder, fileName))
            wait.answer();
    });
    // A stopped recorder may take its time to let go of its folder: past
    // this, the name counts as taken and the download gets another.
    wait.answerAfter(kRemovalWaitMs);
    return wait.exec();
}

std::optional<DownloadNamePlanner::FolderState> DownloadNamePlanner::readFolderState(const QString &saveFolder,
                                                                                     const QString &prefix)
{
    FolderState state;
    if (std::optional<FolderNames> kept = m_folderIndex.namesBeginningWith(saveFolder, prefix)) {
        state.names = *std::move(kept);
        return state;
    }
    // Begun now, so that the answer is as current as a listing here; the
    // starts of other downloads meanwhile are seen by the checks after it.
    NestedWait wait;
    bool failed = false;
    const qsizetype endedBefore = m_endedWhileListing.size();
    ++m_listingsAwaited;
    FuturePtr future =
        TaskExecutor::runTask([saveFolder, prefix] { return listNamesBeginningWith(saveFolder, prefix); });
    const bool answered = wait.forFuture(
        future, [&](const QVariant &result) { state.names = result.value<FolderNames>(); },
        [&](const FutureFailed &) { failed = true; });
    state.endedMeanwhile = m_endedWhileListing.mid(endedBefore);
    if (--m_listingsAwaited == 0)
        m_endedWhileListing.clear();
    if (!answered)
        return std::nullopt;
    if (failed)
        state.names = listNamesBeginningWith(saveFolder, prefix);
    return state;
}

bool DownloadNamePlanner::touchesNameInUse(const FolderState &state, const QString &fileName) const
{
    // Downloads of names that this one's files would meet: "trip.part2"
    // writes "trip.part2.mp4", which a download of "trip" counts as taken
    // once it is there.
    const NameQuestion touched(state.names.rule, fileName, NameQuestion::Touched);
    const auto touches = [&](const TaskPtr &task) { return touched.matches(task->saveFolder, task->fileName); };
    return m_inUse(touched) || std::any_of(state.endedMeanwhile.cbegin(), state.endedMeanwhile.cend(), touches);
}

bool DownloadNamePlanner::isNameTaken(const QString &saveFolder, const QString &fileName,
                                      const FolderState &state) const
{
    if (touchesNameInUse(state, fileName) || m_remover->isPending(saveFolder, fileName))
        return true;
    Task named;
    named.saveFolder = saveFolder;
    named.fileName = fileName;
    if (named.isVideoNameTaken())
        return true;
    // Empty when the name would not stay one entry below the folder (an
    // empty name would be the save folder itself).
    const QFileInfo folder(taskTemporaryFolder(named));
    if (!folder.filePath().isEmpty() && (folder.exists() || folder.isSymLink()))
        return true;
    return !state.names.touchedBy(fileName).isEmpty();
}

DownloadNamePlanner::NameTaken DownloadNamePlanner::takenBy(const Task &task, const Task *restartOf,
                                                             const FolderState &state) const
{
    if (touchesNameInUse(state, task.fileName) || m_remover->isPending(task.saveFolder, task.fileName))
        return NameTaken::InUse;
    const FolderNames &names = state.names;
    const QStringList touched = names.touchedBy(task.fileName);
    const bool othersThere = task.isVideoNameTaken()
        || std::any_of(touched.cbegin(), touched.cend(),
                       [&](const QString &entry) { return !names.rule.isSameName(entry, task.fileName); });
    const QString folder = taskTemporaryFolder(task);
    const QFileInfo folderInfo(folder);
    if (othersThere || folder.isEmpty() || !folderInfo.isDir() || folderInfo.isSymLink())
        return NameTaken::File;
    const bool earlierRuns = restartOf && restartOf->ownsTmpFolder && !restartOf->tmpFolderMark.isEmpty()
        && folderMark(folder) == restartOf->tmpFolderMark;
    return earlierRuns ? NameTaken::EarlierRunFolder : NameTaken::Folder;
}

bool DownloadNamePlanner::takeOver(const Task &earlier, const Task &task, const FolderState &state, Plan &plan) const
{
    // What a recording's run left is what it recorded, which cannot be
    // fetched again: its video, or the parts in its folder that were not
    // saved as one. A restart of it records under another name, and so does
    // one of a run whose kind was never told, which may have recorded.
    if (earlier.isLive || !earlier.liveKnown)
        return false;
    const FolderNames &names = state.names;
    const NameQuestion same(names.rule, task.fileName, NameQuestion::SameName);
    if (!same.matches(earlier.saveFolder, earlier.fileName) || touchesNameInUse(state, task.fileName)
        || m_remover->isPending(task.saveFolder, task.fileName))
        return false;
    // A folder the user made again at that place is not the run's; nor is
    // one whose removal is still under way once the wait for it is over.
    const QString folder = taskTemporaryFolder(task);
    const bool ownFolder = earlier.ownsTmpFolder && !earlier.tmpFolderMark.isEmpty() && !folder.isEmpty()
        && folderMark(folder) == earlier.tmpFolderMark;
    // A finished task's video is never written over: it was told saved.
    const QString video = task.videoPath();
    const bool ownVideo = earlier.status == TaskStatus::FAILED && !earlier.videoMark.isEmpty()
        && earlier.videoPath() == video && isFileOfMark(video, earlier.videoMark);
    // Whatever else is named like it (the other ending's video, a track) is
    // not the run's by any mark.
    const QString videoName = QFileInfo(video).fileName();
    const QStringList touched = names.touchedBy(task.fileName);
    for (const QString &entry : touched) {
        const bool own = (ownFolder && names.rule.isSameName(entry, task.fileName))
            || (ownVideo && names.rule.isSameName(entry, videoName));
        if (!own)
            return false;
    }
    // The index may not have seen a video of the other ending come.
    const QFileInfo otherVideo(QDir(task.saveFolder).filePath(
        task.fileName + (video.endsWith(QLatin1String(".ts")) ? QLatin1String(".mp4") : QLatin1String(".ts"))));
    if (touched.isEmpty() || otherVideo.exists() || otherVideo.isSymLink())
        return false;
    // Written over, it would be gone before the restart has saved a thing.
    if (ownVideo) {
        plan.replacesVideo = true;
        return false;
    }
    plan.takesOver = ownFolder;
    return true;
}

} // namespace cadmora
