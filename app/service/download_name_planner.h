#pragma once

#include "app/service/names/folder_index.h"
#include "app/service/names/save_folder_rule.h"
#include "app/service/names/save_name_limit.h"
#include "app/store/entity/task.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace cadmora {

class TaskFileRemover;

// The name a download starts under in its save folder: its own, unless it
// would meet something there or another download of this program; then its
// own and the start's time stamp ("_2", "_3"... for several of one second).
// A restart keeps its name where what is of that name is its earlier run's
// own, by the marks taken at that run's end: it carries on in the folder
// that run left. Where that run (one that did not finish) left a video of
// its own, the restart saves under a name of its own, and its video takes
// that one's place only once saved. Never a recording's, which records
// under another name.
// Answered from the folder's state at the start: its index, or a listing on
// the pool while the window goes on. Used on one thread.
class DownloadNamePlanner
{
public:
    // Whether a download of this program works on a name that `question`
    // matches (its folder and file name).
    using InUse = std::function<bool(const NameQuestion &question)>;

    // What took the name a start asked for, where it got another.
    enum class NameTaken {
        // A file of its name (its video, a track, a link): anything but a
        // folder of its very name.
        File,
        // The temporary folder alone, the one the run it restarts left and
        // does not carry on in (a recording's).
        EarlierRunFolder,
        // A folder of its very name alone, not known to be its run's.
        Folder,
        // Another download of this program works on it, or files of it are
        // still being removed.
        InUse,
        // The video its earlier run left, its own, which it replaces once
        // it has saved its own: the video ends under its name, and nothing
        // is told.
        EarlierRunVideo
    };

    // The name a download starts under.
    struct Plan
    {
        QString fileName;
        // Another name than the one asked for, and why.
        bool renamed = false;
        NameTaken takenBy = NameTaken::File;
        // It carries on in the earlier run's temporary folder.
        bool takesOver = false;
        // The video of its name is the earlier, failed run's own: the
        // restart saves under another name, and its video takes that one's
        // place once saved (takenBy EarlierRunVideo).
        bool replacesVideo = false;
        // How long a name the save folder's disk takes.
        SaveNameLimit limit;

        // The downloader would fail on a longer one only after the task was
        // made, with "File name too long" in its output alone.
        bool fits() const { return limit.fitsStartName(fileName); }
    };

    // What one start's clash check is answered from.
    struct FolderState
    {
        // The save folder's entries beginning like the download's name.
        FolderNames names;
        // Downloads of this program that ended while the folder was being
        // listed: their last files may have come after the listing.
        QList<TaskPtr> endedMeanwhile;
    };

    // Longest wait of a download for the removal of files of its name.
    static constexpr int kRemovalWaitMs = 10000;
    // Of a long list of names, a bar names so many.
    static constexpr int kNamesTold = 3;

    // What a bar says took the names asked for by downloads that started
    // under `savedAs` instead (one name or more), all for `takenBy`: the
    // words of one such name, or of several with the first kNamesTold of
    // them.
    static QString renamedText(NameTaken takenBy, const QStringList &savedAs);

    // `remover`: what removes the files of deleted tasks; it outlives this.
    DownloadNamePlanner(InUse inUse, TaskFileRemover *remover);
    ~DownloadNamePlanner();
    DownloadNamePlanner(const DownloadNamePlanner &) = delete;
    DownloadNamePlanner &operator=(const DownloadNamePlanner &) = delete;

    // The plan for a download of `task` (its save folder and name), a restart
    // of `restartOf` when that is given; a new name is its own and
    // `timeStamp`. Waits while files of its name are being removed, and for
    // the folder's listing; nothing when a quit ended a wait.
    std::optional<Plan> plan(const Task &task, const Task *restartOf, const QString &timeStamp);
    // The end of a download of this program has been handled: a listing
    // under way counts it among those that ended meanwhile.
    void runEnded(const TaskPtr &task);

private:
    // Waits while files of a deleted task are being removed that a download
    // of that name would meet, up to kRemovalWaitMs; false when the
    // application is quitting.
    bool waitForRemoval(const QString &saveFolder, const QString &fileName);
    // The save folder's entries beginning with `prefix`, as a listing begun
    // now answers: from the index, or listed on the pool while the window
    // goes on (a folder of years on a share takes its time). Nothing when the
    // wait ended without an answer (the application is quitting).
    std::optional<FolderState> readFolderState(const QString &saveFolder, const QString &prefix);
    // Whether a download of this program works, or worked while the folder
    // was listed, on a name that a download of `fileName` there touches.
    bool touchesNameInUse(const FolderState &state, const QString &fileName) const;
    // Whether a new download of that name would meet something already there:
    // another download of this program, files still being removed, or any
    // entry of the save folder named <fileName> (which the downloader would
    // work in and remove) or beginning with <fileName> and a dot (which it
    // would write over: the video, subtitle and audio tracks). `state`: the
    // folder's names that begin like <fileName>.
    bool isNameTaken(const QString &saveFolder, const QString &fileName, const FolderState &state) const;
    // What of `earlier`'s run `task`, a restart of it, may take over: the
    // temporary folder that run ended with, the very one of its mark, still
    // its own, unused and not being removed, with nothing else of that name
    // beside it; true when it carries on in it (takesOver). Where beside it,
    // or alone, lies the video of a run that did not finish, the very one of
    // its mark, the restart takes neither and replaces that video once it
    // has saved its own (replacesVideo); false then.
    bool takeOver(const Task &earlier, const Task &task, const FolderState &state, Plan &plan) const;
    // What took the name of `task` (a restart of `restartOf`, when given), as
    // the start found it.
    NameTaken takenBy(const Task &task, const Task *restartOf, const FolderState &state) const;

    InUse m_inUse;
    TaskFileRemover *m_remover;
    // The names in the save folders, for the clash check at each start: a
    // folder of years would otherwise be listed for every download of a batch.
    FolderIndex m_folderIndex;
    // The downloads whose end was handled while a start waited for a
    // listing, kept while any waits.
    QList<TaskPtr> m_endedWhileListing;
    int m_listingsAwaited = 0;
};

} // namespace cadmora
