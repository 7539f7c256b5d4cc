#include "app/components/open_failure_bar.h"

#include "app/common/logger.h"
#include "app/service/z3i8ze_service.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

namespace cadmora {

InfoBar *showOpenFailure(OpenResult result, const QString &title, const QString &path, const QString &missingText,
                         QWidget *parent, Qt::Orientation orient)
{
    if (result == OpenResult::Opened)
        return nullptr;
    if (result == OpenResult::Missing)
        return InfoBar::error(title, missingText, orient, true, kOpenFailureBarDuration,
                              lumetta::InfoBarPosition::TOP_RIGHT, parent);
    // The user opens it by hand: the bar waits for them to take the path,
    // at the foot of the page as its other lasting bars, where it covers
    // neither the page's title nor its list switch meanwhile.
    const QString native = QDir::toNativeSeparators(path);
    InfoBar *bar = InfoBar::error(
        title, QCoreApplication::translate("OpenFailure", "No program to open it was found: %1").arg(native),
        Qt::Vertical, true, -1, lumetta::InfoBarPosition::BOTTOM, parent);
    bar->addWidget(copyPathButton(native));
    return bar;
}

InfoBar *showLogOpenFailure(OpenResult result, const QString &path, QWidget *parent)
{
    return showOpenFailure(
        result, QCoreApplication::translate("OpenFailure", "Cannot open the log"), path,
        QCoreApplication::translate("OpenFailure", "The file no longer exists: %1").arg(QDir::toNativeSeparators(path)),
        parent, Qt::Vertical);
}

void showDownloadLog(QWidget *page)
{
    showLogOpenFailure(m3u8Service()->showDownloadLog(), m3u8Service()->logger()->logFile(), page);
}

PushButton *copyPathButton(const QString &path)
{
    auto *button = new PushButton(QCoreApplication::translate("OpenFailure", "Copy path"));
    QObject::connect(button, &QAbstractButton::clicked, button, [button, path] {
        QGuiApplication::clipboard()->setText(path);
        button->setText(QCoreApplication::translate("OpenFailure", "Path copied"));
    });
    return button;
}

} // namespace cadmora
