#pragma once

#include "app/service/names/save_folder_rule.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace cadmora {

// The entry names of the few folders downloads are saved to, kept current
// from the kernel's change notices, so that asking whether a folder of years
// holds a name like a new download's costs a lookup rather than a listing of
// many thousand entries at each start. Each answer first takes in every
// notice queued so far, so it is as current as a listing; a folder whose
// notices cannot be had (no notices on this system, a full queue, a folder
// moved or made again) is listed again. Only folders on a disk of this
// machine whose names keep their case are indexed (SaveFolderRule::
// canBeIndexed): a share tells of no change made elsewhere, and the others
// are listed at each question. A folder is known by its device and inode,
// whichever path leads to it. Used on one thread.
class FolderIndex
{
public:
    // Folders indexed at once; the one used least recently goes first.
    static constexpr int kMaxFolders = 4;

    FolderIndex();
    ~FolderIndex();
    FolderIndex(const FolderIndex &) = delete;
    FolderIndex &operator=(const FolderIndex &) = delete;

    // The entries of `folder` beginning with `prefix`, as a listing would
    // answer now (listNamesBeginningWith); nothing when the folder is not
    // one that is indexed, which is then to be listed.
    std::optional<FolderNames> namesBeginningWith(const QString &folder, const QString &prefix);
    // As entriesNamedLike(folder, name) (save_folder_rule.h): the entries named
    // `name` or beginning with `name` and a dot; a folder not indexed is
    // listed.
    QStringList entriesNamedLike(const QString &folder, const QString &name);

    // Whether `folder` is kept by notices now (tests).
    bool isIndexed(const QString &folder) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace cadmora
