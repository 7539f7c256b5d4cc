#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace cadmora {

class Task;

// Removes the files of the task's save folder that its run wrote beside its
// temporary folder (isRunOutputName): those born after the run began
// (Task::runStart), when none of that name was there (the clash check saw
// to it); never a folder, nor anything in one. A track file is the run's
// only as seen: its downloader held it open (Task::tracksHeldOpen), or it
// was born after the run's stop was asked and before its downloader's group
// ended (a downloader merges as it stops); one the user made meanwhile
// stays. Where its live check could not tell, its video is the one of its
// two names (untoldVideoPath) that runVideoOf tells, by the rule of
// its end: the other, the user's copy made while it ran, stays and is
// answered, and so do both where it cannot tell. Its temporary folder is not
// among them: only its mark tells whether the run owns it. Those that a download of one of Task::namesBegunBeside or
// of `othersNames` touches stay (downloads of this program that began beside
// the run, or still write there; asked again before each entry goes, as more
// may begin meanwhile), names compared as the folder does (SaveFolderRule),
// and so does everything of a task without a start or on a disk that keeps
// no birth time. Answers the names of the files of those names that stayed,
// but those of other downloads and what is no file.
QStringList removeRunEntries(const Task &task, const std::function<QStringList()> &othersNames);

} // namespace cadmora
