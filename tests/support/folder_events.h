#pragma once

// What happens in one folder, in order, as the kernel reports it: a name
// that arrives there (made, or moved in), a name that leaves (removed, or
// moved out), and the folder itself opened, as it is to be synced. Reading
// needs no event loop: the events are queued by the calls themselves.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <sys/inotify.h>
#include <unistd.h>

#include <climits>

namespace testsupport {

class FolderEvents
{
public:
    explicit FolderEvents(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        const QByteArray path = QFile::encodeName(QDir(folder).absolutePath());
        m_valid = m_fd >= 0
            && inotify_add_watch(m_fd, path.constData(), IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_OPEN)
                >= 0;
    }
    ~FolderEvents()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderEvents(const FolderEvents &) = delete;
    FolderEvents &operator=(const FolderEvents &) = delete;

    bool isValid() const { return m_valid; }

    // Since construction or the last take, each "+name", "-name" or "synced"
    // (the folder opened), a run of "synced" said once.
    QStringList take()
    {
        QStringList events;
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return events;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + e->len);
                const QString name = e->len > 0 ? QFile::decodeName(e->name) : QString();
                QString event;
                if (e->mask & IN_OPEN) {
                    if (!name.isEmpty())
                        continue;
                    event = QStringLiteral("synced");
                    if (!events.isEmpty() && events.last() == event)
                        continue;
                } else if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
                    event = QLatin1Char('+') + name;
                } else {
                    event = QLatin1Char('-') + name;
                }
                events << event;
            }
        }
    }

private:
    int m_fd = -1;
    bool m_valid = false;
};

} // namespace testsupport
