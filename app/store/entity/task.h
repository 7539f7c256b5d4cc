#pragma once

#include "entity.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace cadmora {

// Status codes of a task record; plain integers, as stored.
namespace TaskStatus {
inline constexpr int RUNNING = 0;
inline constexpr int SUCCESS = 1;
inline constexpr int FAILED = 2;
} // namespace TaskStatus

class Task;
using TaskPtr = std::shared_ptr<Task>;

// One download. A null QString stands for "no value" in the optional text
// fields. The record is shared by reference between its holders (TaskPtr).
class Task : public Entity
{
public:
    // Every field at its default: a new identifier and the current time.
    Task();

    QString id;
    QString url;
    bool isLive = false;
    // Whether isLive is told. When the live check could not tell (the source,
    // or the playlist that says, was not to be had), isLive is false and
    // decides nothing: the run's first progress line tells, an on-demand or a
    // recording line, else its end by the video it made (RunOutcome). Stored
    // beside the task's row (TaskDao); rows stored without it, as by an
    // earlier version, read true: their kind is as stored.
    bool liveKnown = true;
    std::optional<qint64> pid; // never stored
    // When the run's downloader was started (fileClockNow of file_clock):
    // what its run made is younger. Never stored, nor compared.
    std::optional<qint64> runStart;
    // The file names of this program's downloads that began in its save
    // folder during its run, or while what the run made waited to be removed,
    // and whose entries its name touches (SaveFolderRule): "trip.part2" beside
    // "trip". What they wrote is theirs, never its run's. Never stored, nor
    // compared.
    QStringList namesBegunBeside;
    // What tells the track files its run wrote beside its video
    // (isRunOutputName of task_file_paths) from the user's of their names: the
    // marks (fileMark) of those its downloader's processes were seen holding
    // open while it ran, and when its stop was asked and its downloader's
    // group had ended (fileClockNow). Never stored, nor compared.
    QStringList tracksHeldOpen;
    // What tells the video its run saved from another file of its names: the
    // identities (fileIdentity of entry_facts) of the files its downloader's
    // processes were seen holding open in its temporary folder or at the
    // places of its video; a part renamed into place keeps its identity.
    // Never stored, nor compared.
    QSet<QString> videosHeldOpen;
    std::optional<qint64> runStopAsked;
    std::optional<qint64> runEnd;
    QString fileName;
    QString saveFolder;
    QString size = QStringLiteral("0MB");
    bool isBinaryMerge = false;
    bool isLiveRealTimeMerge = false;
    QString command;
    int status = TaskStatus::RUNNING;
    QString logFile;
    QDateTime createTime;
    // Whether <save folder>/<file name>, the downloader's temporary folder, is
    // this task's own: while it runs, that its run made the folder (or took
    // it over from an earlier run of the task); once ended, also that the
    // folder was there at the end. Only then may it go with the task. Stored
    // beside the task's row (TaskDao); rows stored without it, as by an
    // earlier version, read false, so their folder stays.
    bool ownsTmpFolder = false;
    // Which folder that is (folderMark of entry_facts), taken when the run
    // ends: a folder made again at that place later is not the task's. Empty
    // while the task runs, and for ownership stored without it (by an earlier
    // version), which then owns no folder that is there.
    QString tmpFolderMark;
    // Which file the task's video is, as its run left it (settledFileMark of
    // entry_facts), taken when the run finishes: only that file goes with the
    // task, never a later one of its name nor one written over it. Stored beside the task's row (TaskDao); empty for rows stored
    // without it (by an earlier version, or from a disk that keeps no marks).
    QString videoMark;

    bool isRunning() const { return status == TaskStatus::RUNNING; }
    void error() { status = TaskStatus::FAILED; }
    void success() { status = TaskStatus::SUCCESS; }

    // These need fileName (and saveFolder for the video paths); without them
    // they throw std::invalid_argument.
    // The task's video: the one file its run saves, named by its merge flags
    // (".ts" for a recording merged as it records and for a binary merge,
    // else ".mp4"). Its mark, its cover, its reveal and its removal all go by
    // this file; a file of the other ending is never the task's.
    QString videoPath() const;
    // Whether a file of either video ending lies in the save folder: a
    // download of the name would meet it. It tells nothing of which file is
    // the task's.
    bool isVideoNameTaken() const;
    QString coverPath() const;

    QStringList fieldNames() const override;
    QVariant value(const QString &name) const override;
    void setValue(const QString &name, const QVariant &value) override;
    EntityPtr copy() const override;

    bool operator==(const Task &other) const;
    bool operator!=(const Task &other) const { return !(*this == other); }

private:
    // The save folder joined with the file name followed by `suffix`.
    QString videoFilePath(const QString &suffix) const;
};

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::TaskPtr)
Q_DECLARE_METATYPE(QList<cadmora::TaskPtr>)
