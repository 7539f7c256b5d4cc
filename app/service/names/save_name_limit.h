#pragma once

#include <QString>

namespace cadmora {

// How long a save name may be in one save folder: as long as the folder's
// disk holds a name, counted as that disk counts it, less the room for what
// a download adds to the name. A name past it is taken by no one: the
// downloader would fail on it with "File name too long" after the task was
// made. Any thread.
class SaveNameLimit
{
public:
    // Bytes of the name as this program encodes it for the system, or the
    // UTF-16 units in which disks of another system's kind keep names.
    enum class Unit { Bytes, Utf16 };

    // What the downloader adds to the save name: ".mp4", ".ts", a track's
    // ".<language>.srt" or ".<language>.m4a", a cover's ".jpg".
    static constexpr int kDownloaderEndingsRoom = 32;
    // What the clash rule adds to a name already taken: "_" and the start's
    // time stamp "yyyy-MM-dd_hh-mm-ss", and "_<n>" for a few of one second.
    static constexpr int kClashEndingRoom = 24;
    // A disk that could not be asked: what most of them hold.
    static constexpr int kCommonNameMax = 255;

    SaveNameLimit() = default;
    SaveNameLimit(int nameMax, Unit unit);

    // The limit of the disk that holds `folder`, or the folder nearest above
    // it that is there (the downloader makes the rest of the path).
    static SaveNameLimit of(const QString &folder);
    // The limit of a disk of that type (statfs) that tells `reportedMax` as
    // its longest name (pathconf's NAME_MAX). Disks of another system's kind
    // tell it in the bytes of their longest encoding; they count UTF-16 units.
    static SaveNameLimit forDisk(quint64 diskType, long reportedMax);

    int nameMax() const { return m_nameMax; }
    Unit unit() const { return m_unit; }
    // How long `name` is as the disk counts.
    int length(const QString &name) const;

    // The longest name that a new download may be given: room is left for
    // the clash rule's ending and the downloader's.
    int maxNewName() const { return m_nameMax - kClashEndingRoom - kDownloaderEndingsRoom; }
    // The longest name a download may start with once the clash rule has
    // chosen it: room is left for the downloader's endings.
    int maxStartName() const { return m_nameMax - kDownloaderEndingsRoom; }
    bool fitsNewName(const QString &name) const { return length(name) <= maxNewName(); }
    bool fitsStartName(const QString &name) const { return length(name) <= maxStartName(); }

    // "This file name is too long for the save folder: ..." in the user's
    // words, with the length and the limit in the disk's unit.
    QString tooLongText(const QString &name) const;

    friend bool operator==(const SaveNameLimit &a, const SaveNameLimit &b)
    {
        return a.m_nameMax == b.m_nameMax && a.m_unit == b.m_unit;
    }

private:
    int m_nameMax = kCommonNameMax;
    Unit m_unit = Unit::Bytes;
};

} // namespace cadmora
