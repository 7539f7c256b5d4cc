/*
 * Shows a file in the desktop's file manager by an asynchronous D-Bus call, and falls back to
 * opening its parent folder when the bus is not connected or the call ends in an error. One
 * process-wide slot holds the revealer in use, which is built on first request.
 */
#include "file_revealer.h"

#include "desktop_launcher.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QUrl>

namespace cadmora {

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString kInterface = QStringLiteral("org.freedesktop.FileManager1");

std::unique_ptr<FileRevealer> &revealerSlot()
{
    static std::unique_ptr<FileRevealer> slot;
    return slot;
}

} // namespace

DBusFileRevealer::DBusFileRevealer(const QDBusConnection &bus)
    : m_bus(bus)
{
}

namespace {

void openContainingFolderOr(const QString &absolutePath, const FileRevealer::FailureHandler &failed)
{
    // False means nothing was started, so the failure is told here; otherwise `failed` was handed
    // on, which keeps it to one call.
    if (!DBusFileRevealer::openContainingFolder(absolutePath, failed) && failed)
        failed(OpenFailure{});
}

} // namespace

void DBusFileRevealer::reveal(const QString &absolutePath, FailureHandler failed)
{
    if (!m_bus.isConnected()) {
        openContainingFolderOr(absolutePath, failed);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(absolutePath).toString(QUrl::FullyEncoded)} << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
    // The lambda holds copies and not `this`, so a reply may come after the revealer was replaced.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [absolutePath, failed = std::move(failed)](QDBusPendingCallWatcher *self) {
                         if (self->isError())
                             openContainingFolderOr(absolutePath, failed);
                         self->deleteLater();
                     });
}

bool DBusFileRevealer::openContainingFolder(const QString &absolutePath, FailureHandler failed)
{
    // Both "/a/b.txt" and the folder "/a/b" open "/a".
    return openWithDesktop(QUrl::fromLocalFile(QFileInfo(absolutePath).absolutePath()), std::move(failed));
}

FileRevealer &fileRevealer()
{
    std::unique_ptr<FileRevealer> &slot = revealerSlot();
    if (!slot)
        slot = std::make_unique<DBusFileRevealer>();
    return *slot;
}

void setFileRevealer(std::unique_ptr<FileRevealer> revealer)
{
    // Destroys the previous revealer, so references from fileRevealer() must not be kept across
    // this.
    revealerSlot() = std::move(revealer);
}

} // namespace cadmora
