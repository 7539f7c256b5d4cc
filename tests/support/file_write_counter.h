#pragma once

// Counts the saves of one file through QSaveFile, as the kernel reports them:
// each save ends in a rename onto the file's name, or in a link to it when the
// file did not exist yet. Reading the count needs no event loop: the events are
// queued by the save itself. Given other events, it counts those instead
// (IN_DELETE: the file's removals).

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <climits>

namespace testsupport {

class FileWriteCounter
{
public:
    // The file's folder must exist; the file itself need not.
    explicit FileWriteCounter(const QString &path, uint32_t events = IN_MOVED_TO | IN_CREATE)
        : m_name(QFileInfo(path).fileName().toLocal8Bit()), m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0) {
            const QByteArray dir = QDir::toNativeSeparators(QFileInfo(path).absolutePath()).toLocal8Bit();
            m_valid = inotify_add_watch(m_fd, dir.constData(), events) >= 0;
        }
    }
    ~FileWriteCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileWriteCounter(const FileWriteCounter &) = delete;
    FileWriteCounter &operator=(const FileWriteCounter &) = delete;

    bool isValid() const { return m_valid; }

    // Saves since construction or the last reset.
    int count()
    {
        drain();
        return m_count;
    }
    void reset()
    {
        drain();
        m_count = 0;
    }

private:
    void drain()
    {
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                if (e->len > 0 && m_name == e->name)
                    ++m_count;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

    QByteArray m_name;
    int m_fd = -1;
    bool m_valid = false;
    int m_count = 0;
};

} // namespace testsupport
