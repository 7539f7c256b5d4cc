#pragma once

#include <QString>

#include <string>
#include <vector>

namespace cadmora {

class SaveFolderRule;

// The names read off one folder at one time.
struct FolderEntries
{
    // As the system gives them: bytes, not text, since a name need not be
    // valid in the system's encoding and is acted on by what it is. "." and
    // ".." left out, in the folder's own order.
    std::vector<std::string> names;
    // Why the folder could not be listed or not be read to its end (errno),
    // 0 when it was read whole; `names` holds what was read before.
    int error = 0;
};

// Lists the folder open at `folder` for the entries whose names begin with
// `prefix` as names compare there (`rule`). Read through a descriptor of its
// own, so that `folder` stays open and as it was for the caller's next read.
// A save folder of years holds many thousand names, and few begin like a
// download's: the bytes tell where they can.
FolderEntries listFolderEntries(int folder, const QString &prefix, const SaveFolderRule &rule);
// Every entry of the folder open at `folder`.
FolderEntries listFolderEntries(int folder);

} // namespace cadmora
