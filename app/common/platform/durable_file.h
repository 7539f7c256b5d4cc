#pragma once

#include "app/common/platform/file_descriptor.h"

#include <QByteArray>
#include <QString>

namespace cadmora {

// Writes files that must outlive a power cut, not only a kill: each change
// is on the disk, and so is the folder's entry for it, before the change is
// said to be done. A file is written whole beside its name, synced, and then
// takes the name (the entry at the path is replaced, never followed); a
// rename or a removal syncs the folder, without which the system may bring
// back the old entry after a power cut. The files are the owner's alone.
// Each call answers why it could not, in the system's words; empty once
// done.
class DurableFile
{
public:
    // An advisory lock on the file at a path, held while the object lives;
    // the system lets go of it when its holder dies, killed or not.
    class Lock
    {
    public:
        enum class Open {
            // The file must be there.
            Existing,
            // Made when it is not; a link is refused.
            Made,
            // Made, and refused when there is one already.
            New,
        };

        Lock() = default;
        // Waits up to `waitMs` while another holds it.
        Lock(const QString &path, Open open, int waitMs = 0);

        bool isHeld() const { return m_fd.isOpen(); }
        // Another holder had it all the time waited.
        bool heldElsewhere() const { return m_heldElsewhere; }
        // Empty once held.
        const QString &why() const { return m_why; }
        void release() { m_fd.close(); }

    private:
        FileDescriptor m_fd;
        QString m_why;
        bool m_heldElsewhere = false;
    };

    // All of `bytes` at the descriptor's place, however many writes the
    // system takes for it.
    static QString writeAll(int fd, const QByteArray &bytes);
    // `bytes` in place of what is at `path`. With `written`, the descriptor
    // of the new file is handed on, appending, for more to follow, once the
    // file has the name (also when the folder could not be synced).
    static QString replace(const QString &path, const QByteArray &bytes, FileDescriptor *written = nullptr);
    // No file at `path` (none there is no failure); a link goes as a link.
    static QString remove(const QString &path);
    // Moves the file at `path` to `stem`, or `stem-2`, `stem-3` and on when
    // that is taken, never over another file. Answers the new name; empty,
    // with why, when it could not be moved.
    static QString moveAside(const QString &path, const QString &stem, QString *why);
    // A new file of `bytes` under such a name, the same way.
    static QString writeAside(const QString &stem, const QByteArray &bytes, QString *why);
    // The entries of the folder that holds `path`, as they are now.
    static QString syncFolderOf(const QString &path);
};

} // namespace cadmora
