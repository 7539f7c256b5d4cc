#include "app/components/downloader_missing_bar.h"

#include "app/common/signal_bus.h"
#include "app/components/lasting_bar.h"
#include "app/service/z3i8ze_service.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>

namespace cadmora {

namespace {

// Every press of Download, on any page, tells of the same thing.
const QString kDownloaderKey = QStringLiteral("downloader");

// What to do about it where the bar stands: on a download page or on the
// settings page.
QString nextStep(DownloaderFault fault, bool onSettingsPage)
{
    if (fault == DownloaderFault::NotRunnable)
        return onSettingsPage ? QCoreApplication::translate("DownloaderMissing", "Allow it to run as a program in its file properties, or choose another file")
                              : QCoreApplication::translate("DownloaderMissing", "Allow it to run as a program, or choose another file in the settings");
    return onSettingsPage ? QCoreApplication::translate("DownloaderMissing", "Choose the program file") : QCoreApplication::translate("DownloaderMissing", "Choose the program file in the settings");
}

// On the settings page, under a title that names the program: what is wrong
// with the file, the path first, which takes lines of its own at a large zoom.
QString pathFaultText(DownloaderFault fault, const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    switch (fault) {
    case DownloaderFault::NotFound:
        return QCoreApplication::translate("DownloaderMissing", "%1 is not found").arg(native);
    case DownloaderFault::Folder:
        return QCoreApplication::translate("DownloaderMissing", "%1 is a folder, not the program").arg(native);
    case DownloaderFault::NotRunnable:
        return QCoreApplication::translate("DownloaderMissing", "%1 is not allowed to run").arg(native);
    case DownloaderFault::None:
    case DownloaderFault::NotChosen:
        break;
    }
    return downloaderFaultText(fault, path);
}

QString faultContent(DownloaderFault fault, const QString &path, bool onSettingsPage)
{
    const QString what = onSettingsPage ? pathFaultText(fault, path) : downloaderFaultText(fault, path);
    return what + QLatin1Char('\n') + nextStep(fault, onSettingsPage);
}

// What the bar tells stops being true on whichever page it stands.
void closeWhenUsable(InfoBar *bar, QWidget *page)
{
    QObject::connect(signalBus(), &SignalBus::downloaderUsable, bar,
                     [page] { InfoBar::closeKeyed(page, kDownloaderKey); });
}

} // namespace

QString downloaderMissingTitle()
{
    return QCoreApplication::translate("DownloaderMissing", "Task failed");
}

QString downloaderMissingContent()
{
    const QString path = z3i8zeService()->downloaderPath();
    return faultContent(Z3I8ZEService::downloaderFault(path), path, false);
}

QString downloaderFaultText(DownloaderFault fault, const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    switch (fault) {
    case DownloaderFault::None:
        return QString();
    case DownloaderFault::NotChosen:
        return QCoreApplication::translate("DownloaderMissing", "No N_z3i8ZE-RE program is chosen");
    case DownloaderFault::NotFound:
        return QCoreApplication::translate("DownloaderMissing", "N_z3i8ZE-RE is not found at %1").arg(native);
    case DownloaderFault::Folder:
        return QCoreApplication::translate("DownloaderMissing", "%1 is a folder, not the N_z3i8ZE-RE program").arg(native);
    case DownloaderFault::NotRunnable:
        return QCoreApplication::translate("DownloaderMissing", "N_z3i8ZE-RE at %1 is not allowed to run").arg(native);
    }
    return QString();
}

InfoBar *showDownloaderMissing(QWidget *page)
{
    // The title and the button above and below the text: a path takes the
    // bar's whole width.
    InfoBar *bar = showLastingBar(lumetta::InfoBarIcon::ERROR, downloaderMissingTitle(), downloaderMissingContent(),
                                  page, kDownloaderKey);
    // What to do stays in sight where the band cuts a long path.
    bar->setEndKept(true);
    auto *button = new PushButton(QCoreApplication::translate("DownloaderMissing", "Open settings"));
    QObject::connect(button, &QAbstractButton::clicked, signalBus(), &SignalBus::switchToDownloaderSettingSig);
    bar->addWidget(button);
    closeWhenUsable(bar, page);
    return bar;
}

void tellDownloaderUsable()
{
    emit signalBus()->downloaderUsable();
}

InfoBar *tellDownloaderChoice(const QString &path, QWidget *page, InfoBar *shown)
{
    const DownloaderFault fault = Z3I8ZEService::downloaderFault(path);
    if (fault == DownloaderFault::None) {
        // What was said of the file chosen before is no longer true.
        tellDownloaderUsable();
        return nullptr;
    }
    const QString title = QCoreApplication::translate("DownloaderMissing", "N_z3i8ZE-RE cannot be run");
    const QString content = faultContent(fault, path, true);
    // Told again each time the page shows: the bar on show stays in its place.
    if (shown && shown->parentWidget() == page && shown->title == title && shown->content == content)
        return shown;
    // The title above the text: a path takes the bar's whole width.
    InfoBar *bar = showLastingBar(lumetta::InfoBarIcon::WARNING, title, content, page, kDownloaderKey);
    bar->setEndKept(true);
    closeWhenUsable(bar, page);
    return bar;
}

} // namespace cadmora
