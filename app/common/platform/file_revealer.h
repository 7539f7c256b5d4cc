#pragma once

#include "app/common/platform/desktop_launcher.h"

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>

namespace cadmora {

// Asks the desktop to show a file or folder selected in its file manager.
// Implementations must not block the calling (GUI) thread.
class FileRevealer
{
public:
    // Called at most once, on the calling thread, when nothing could show the
    // item: at once when nothing could be started, or when the opener that
    // was started ended without opening it; may be empty.
    using FailureHandler = OpenFailureHandler;

    virtual ~FileRevealer() = default;
    virtual void reveal(const QString &absolutePath, FailureHandler failed = {}) = 0;
};

// The freedesktop file manager interface over D-Bus (ShowItems, asynchronous);
// when the bus or the file manager does not answer, the folder that holds the
// item is opened through the desktop instead (openWithDesktop).
class DBusFileRevealer final : public FileRevealer
{
public:
    explicit DBusFileRevealer(const QDBusConnection &bus = QDBusConnection::sessionBus());
    void reveal(const QString &absolutePath, FailureHandler failed = {}) override;

    // False when no program to open the folder could be started; when the
    // one started fails later, `failed` is called then.
    static bool openContainingFolder(const QString &absolutePath, FailureHandler failed = {});

private:
    QDBusConnection m_bus;
};

// The revealer that showInFolder uses: the D-Bus one unless replaced.
FileRevealer &fileRevealer();
// Replaces the process's revealer (tests install a recording one); null
// restores the default. Call on the GUI thread only.
void setFileRevealer(std::unique_ptr<FileRevealer> revealer);

} // namespace cadmora
