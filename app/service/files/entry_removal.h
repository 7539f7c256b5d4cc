#pragma once

#include "app/service/files/entry_facts.h"

#include <QString>

#include <functional>

namespace cadmora {

// A name that stays one entry below its folder: not empty, not "." or "..",
// and free of path separators and NULs.
bool isSafeChildName(const QString &name);

// Whether `path` names an entry directly inside `folder` (both resolved, the
// entry itself not followed when it is a link).
bool isDirectChild(const QString &folder, const QString &path);

// What became of an entry asked to be removed. Failed: the entry, or what
// was to be read of it, could not be reached or removed (a folder that cannot
// be read, a disk that is read-only).
enum class Removal { Absent, Removed, Kept, Failed };

// Removes the entry `name` directly inside `folder` when `isOwn` takes it:
// a regular file, or a folder with everything beneath it that lies on the
// folder's own mount (a link inside is removed as a link, never followed).
// The facts are read off the entry opened without following a link, and what
// was read is what goes: a folder's entries are removed through its open
// descriptor, and an entry's name is unlinked only while it still names that
// very file or folder. Absent when nothing is there; Kept for a link,
// anything but a file or folder, one `isOwn` refuses, one that changed
// meanwhile, or a folder not wholly removed; Failed for a file for a reason
// of the system's, which `failure` is given in its words; Absent for an
// unsafe name, which names no entry of the folder.
Removal removeChildEntry(const QString &folder, const QString &name,
                         const std::function<bool(const EntryFacts &)> &isOwn, QString *failure = nullptr);

// Removes the folder `name` inside `parent` and everything beneath it, as
// removeChildEntry does, only while the folder there is the one of `mark`
// (folderMark); an empty mark matches none. True when that folder went.
bool removeMarkedChildFolder(const QString &parent, const QString &name, const QString &mark);

// Puts the regular file `name` of `folder` in the place of the file `target`
// there, which goes: only while that one is the file of `mark`
// (settledFileMark) as its run left it, and never removed first. The two
// entries are swapped, then what came to `name` is removed while it is that
// very file; else they are swapped back. False, nothing changed, when
// `target` is not that file, is not there, or the disk cannot swap entries.
bool replaceOwnFile(const QString &folder, const QString &name, const QString &target, const QString &mark);

// Removes the file at `path` when it lies directly inside `folder` and its
// name is safe; every error is ignored.
void removeChildFile(const QString &folder, const QString &path);

} // namespace cadmora
