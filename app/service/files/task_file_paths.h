#pragma once

#include <QString>

namespace cadmora {

class SaveFolderRule;
class Task;

// The downloader's temporary folder of a task: the folder named after its
// file name beside its video. Empty when that name would not stay one entry
// below the save folder.
QString taskTemporaryFolder(const Task &task);

// Whether the downloader writes the entry `entry` for the task beside its
// temporary folder: its video (Task::videoPath) or a subtitle or audio track
// it keeps apart, named after it with a language tag between (for "trip":
// "trip.en.srt", "trip.pt-BR.m4a"); names compared as the folder does
// (`rule`). Nothing else named like it is the run's: "trip.part2/" is another
// download's working folder, "trip.extras.txt" the user's.
bool isRunOutputName(const Task &task, const QString &entry, const SaveFolderRule &rule);

} // namespace cadmora
