#include "folder_listing.h"

#include "app/common/platform/file_descriptor.h"
#include "app/service/names/save_folder_rule.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>

namespace cadmora {

FolderEntries listFolderEntries(int folder, const QString &prefix, const SaveFolderRule &rule)
{
    FolderEntries listed;
    // A listing reads on from where its descriptor stands and closes it at
    // its end: it gets one of its own.
    FileDescriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR *dir = listing.isOpen() ? ::fdopendir(listing.get()) : nullptr;
    if (!dir) {
        listed.error = errno;
        return listed;
    }
    listing.release();
    const QByteArray prefixBytes = QFile::encodeName(prefix);
    const size_t length = size_t(prefixBytes.size());
    const bool exact = !rule.ignoresCase();
    const auto plain = [](char c) { return uchar(c) < 0x80; };
    const bool plainPrefix = std::all_of(prefixBytes.cbegin(), prefixBytes.cend(), plain);
    // Not strncasecmp: what a letter's case is depends on the locale there.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (;;) {
        // The end of the listing and a failure to read on look alike but
        // for errno.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            listed.error = errno;
            break;
        }
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // Where case counts, by themselves; where it does not, a plain
        // prefix and a plain beginning of the entry by their letters.
        if (exact) {
            if (std::strncmp(name, prefixBytes.constData(), length) != 0)
                continue;
        } else if (const size_t size = ::strnlen(name, length); plainPrefix && std::all_of(name, name + size, plain)) {
            if (size < length || !std::equal(name, name + length, prefixBytes.cbegin(),
                                             [&](char a, char b) { return lower(a) == lower(b); }))
                continue;
        } else if (!rule.beginsWith(QFile::decodeName(name), prefix)) {
            continue;
        }
        listed.names.emplace_back(name);
    }
    ::closedir(dir);
    return listed;
}

FolderEntries listFolderEntries(int folder)
{
    // Every name begins with nothing, whichever way names compare.
    return listFolderEntries(folder, QString(), SaveFolderRule());
}

} // namespace cadmora
