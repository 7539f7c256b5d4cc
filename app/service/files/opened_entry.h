#pragma once

#include "app/service/files/entry_facts.h"

#include <QString>

#include <optional>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

namespace cadmora {

#ifdef Q_OS_LINUX
// What the marks and the removals read off an entry, taken off the entry
// opened, so that every part is read off that very entry.
namespace opened_entry {

inline constexpr unsigned kFactsMask = STATX_TYPE | STATX_INO | STATX_BTIME | STATX_SIZE | STATX_MTIME | STATX_CTIME;

// Opens the entry `name` of the folder `dir` (AT_FDCWD: a path) as what it
// was seen to be, never following a link: a device or a pipe is never opened.
int open(int dir, const char *name, bool folder);
bool hasType(const struct statx &st, bool folder);
// The mark of the open entry that `st` describes.
QString markOf(int fd, const struct statx &st);
// Its size and the time of its last write, as "<size>:<seconds>.<nanoseconds>".
QString contentMarkOf(const struct statx &st);
// Its birth time in nanoseconds since the epoch, where it is kept.
std::optional<qint64> birthOf(const struct statx &st);
// Everything EntryFacts holds of the open entry `fd` that `st` (kFactsMask) describes.
EntryFacts factsOf(int fd, const struct statx &st, bool folder);

} // namespace opened_entry
#endif

} // namespace cadmora
