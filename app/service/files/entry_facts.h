#pragma once

#include <QString>

#include <optional>

namespace cadmora {

// What tells the folder at `path` from one made later at the same place: its
// inode with the inode's generation and birth time, where the file system
// keeps them (a freed inode number is handed out again at once). Empty when
// `path` is no folder, is a link or cannot be read, or the file system keeps
// neither: such a folder is never known to be the one a run made.
QString folderMark(const QString &path);
// The same for the regular file at `path`: what tells a finished task's
// video from a later file of that name (a later download, the user's
// conversion written in its place). It stays while the file is written to.
QString fileMark(const QString &path);
// fileMark with the file's size and last write as they are now: the mark of
// a video as its run left it, which another file copied over it in place
// (the same entry, its content rewritten) no longer matches.
QString settledFileMark(const QString &path);

// What tells the regular file at `path`, not through a link, from any other
// while this program runs, also once it is renamed on its disk: its device,
// inode and birth time, read by one call. Empty where the file system
// keeps no birth time: a freed inode number is handed out again at once.
QString fileIdentity(const QString &path);

// The birth time of the regular file at `path`, not through a link, in
// nanoseconds since the epoch (as fileClockNow gives the time), where the
// file system keeps it.
std::optional<qint64> fileBirthNs(const QString &path);

// The time the entry at `path` last changed, not through a link, in
// nanoseconds since the epoch (as fileClockNow gives the time): its
// content, or its name or place (a rename into place stamps it).
std::optional<qint64> fileChangeNs(const QString &path);

// What is read of an entry off the entry itself, opened without following a link.
struct EntryFacts
{
    bool isFolder = false; // else a regular file
    // As folderMark and fileMark give it.
    QString mark;
    // Of a file: what settledFileMark adds to its mark.
    QString content;
    // Of a file: the time of its last write is not that of its last change:
    // it was set (a touch to a given time), not stamped by a write.
    bool writeTimeSet = false;
    // Nanoseconds since the epoch, where the file system keeps it.
    std::optional<qint64> birthNs;
};

// Whether the entry read is the file of `mark` (fileMark or settledFileMark),
// unchanged since when the mark holds its content.
bool isFileOfMark(const EntryFacts &facts, const QString &mark);
// Whether it is the file of `mark` (settledFileMark) as its run left it but
// for the time of its last write, which was set since: the very file, of the
// same size, touched. A write of the same size over it stamps its time and
// is another video.
bool isRetimedFileOfMark(const EntryFacts &facts, const QString &mark);
// The same for the regular file at `path`, not followed when it is a link.
bool isFileOfMark(const QString &path, const QString &mark);

} // namespace cadmora
