#pragma once

#include <QString>

namespace cadmora {

class Task;

// A name that stays one entry below its folder: not empty, not "." or "..",
// and free of path separators.
bool isSafeChildName(const QString &name);

// Whether `path` names an entry directly inside `folder` (both resolved, the
// entry itself not followed when it is a link).
bool isDirectChild(const QString &folder, const QString &path);

// The downloader's temporary folder of a task: the folder named after its
// file name beside its video. Empty when that name would not stay one entry
// below the save folder.
QString taskTemporaryFolder(const Task &task);

// Removes the folder `name` inside `parent` and everything beneath it, without
// following links. Refuses unsafe names and links; every error is ignored.
void removeChildFolder(const QString &parent, const QString &name);

// Removes the file at `path` when it lies directly inside `folder` and its
// name is safe; every error is ignored.
void removeChildFile(const QString &folder, const QString &path);

} // namespace cadmora
