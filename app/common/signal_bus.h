#pragma once

#include "app/common/platform/desktop_launcher.h"
#include "app/store/entity/task.h"

#include <QObject>
#include <QUrl>

namespace cadmora {

// Application events between parts of the interface that hold no reference
// to one another. Declares signals only.
class SignalBus : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void appMessageSig(const QString &message);
    void appErrorSig(const QString &error);
    void checkUpdateSig();
    void micaEnableChanged(bool enabled);
    void downloadTerminated(int pid, bool success);
    void switchToTaskInterfaceSig();
    // Shows the settings page where the downloader is chosen.
    void switchToDownloaderSettingSig();
    // The downloader chosen now can be run: what any page told of it that
    // could not be run is no longer true.
    void downloaderUsable();
    void restartTask(const cadmora::TaskPtr &task);
    // An address a link handed to the desktop by itself (no caller waits for
    // the answer) could not be opened, now or when its opener ended.
    void urlNotOpened(const QUrl &url, const cadmora::OpenFailure &failure);
};

SignalBus *signalBus();

} // namespace cadmora
