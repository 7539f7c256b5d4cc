/*
 * Finds how long a file name may be on the disk that holds a folder, and measures names in the
 * unit that disk counts. The lookup climbs from the folder to the nearest path that exists, then
 * turns the disk's type and reported maximum into a limit. Where the disk cannot be asked, the
 * default of 255 bytes stands.
 */
#include "save_name_limit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_LINUX
#include <sys/vfs.h>
#endif

namespace cadmora {

namespace {

constexpr quint64 kMsdos = 0x4D44; // vfat and msdos
constexpr quint64 kExfat = 0x2011BAB0;
constexpr quint64 kNtfs3 = 0x7366746E;
// The longest encoding of one UTF-16 unit that FAT and exFAT tell their
// name limit in (NLS_MAX_CHARSET_SIZE).
constexpr long kFatBytesPerUnit = 6;

} // namespace

SaveNameLimit::SaveNameLimit(int nameMax, Unit unit)
    : m_nameMax(nameMax)
    , m_unit(unit)
{}

SaveNameLimit SaveNameLimit::forDisk(quint64 diskType, long reportedMax)
{
    if (reportedMax <= 0)
        return {};
    // Capped at 65536 before the cast, since a larger long might not fit an int.
    const int reported = int(std::min<long>(reportedMax, 1 << 16));
    switch (diskType) {
    case kMsdos:
    case kExfat:
        // A reported 1530 gives 1530 / 6 = 255 units; a report below 6 would divide to 0, so at
        // least 1 is kept.
        return {std::max(1, reported / int(kFatBytesPerUnit)), Unit::Utf16};
    case kNtfs3:
        return {reported, Unit::Utf16};
    default:
        // A share or a FUSE disk tells what its server holds; counted in
        // bytes, a name is never shorter than in UTF-16 units.
        return {reported, Unit::Bytes};
    }
}

SaveNameLimit SaveNameLimit::of(const QString &folder)
{
#ifdef Q_OS_LINUX
    if (folder.isEmpty())
        return {};
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (;;) {
        struct statfs fs = {};
        if (::statfs(QFile::encodeName(path).constData(), &fs) == 0)
            return forDisk(quint64(fs.f_type), long(fs.f_namelen));
        // Only a path that is not there yet sends the search upwards; another error, such as a
        // denied access, ends it with the default.
        if (errno != ENOENT && errno != ENOTDIR)
            return {};
        const QString parent = QFileInfo(path).path();
        // The root is its own parent: without this test the loop would never end there.
        if (parent == path)
            return {};
        path = parent;
    }
#else
    Q_UNUSED(folder)
    return {};
#endif
}

int SaveNameLimit::length(const QString &name) const
{
    return m_unit == Unit::Utf16 ? int(name.size()) : int(QFile::encodeName(name).size());
}

QString SaveNameLimit::tooLongText(const QString &name) const
{
    if (m_unit == Unit::Utf16)
        return QCoreApplication::translate("SaveNameLimit", "This file name is too long for the save folder: it has "
                                                            "%1 characters, at most %2 can be used")
            .arg(length(name))
            .arg(maxNewName());
    return QCoreApplication::translate("SaveNameLimit", "This file name is too long for the save folder: it takes "
                                                        "%1 bytes, at most %2 can be used")
        .arg(length(name))
        .arg(maxNewName());
}

} // namespace cadmora
