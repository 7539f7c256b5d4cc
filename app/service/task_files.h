#pragma once

#include <QString>

namespace cadmora {

// A name that stays one entry below its folder: not empty, not "." or "..",
// and free of path separators.
bool isSafeChildName(const QString &name);

// Whether `path` names an entry directly inside `folder` (both resolved, the
// entry itself not followed when it is a link).
bool isDirectChild(const QString &folder, const QString &path);

// Removes the folder `name` inside `parent` and everything beneath it, without
// following links. Refuses unsafe names and links; every error is ignored.
void removeChildFolder(const QString &parent, const QString &name);

// Removes the file at `path` when it lies directly inside `folder` and its
// name is safe; every error is ignored.
void removeChildFile(const QString &folder, const QString &path);

} // namespace cadmora
