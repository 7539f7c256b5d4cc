#include "app/components/open_failure_bar.h"

#include "app/common/logger.h"
#include "app/service/z3i8ze_service.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QCoreApplication>
#include <QDir>

namespace cadmora {

InfoBar *showOpenFailure(OpenResult result, const QString &title, const QString &missingText, QWidget *parent,
                         Qt::Orientation orient)
{
    if (result == OpenResult::Opened)
        return nullptr;
    const QString content = result == OpenResult::Missing
                                ? missingText
                                : QCoreApplication::translate("OpenFailure", "No program to open it was found");
    return InfoBar::error(title, content, orient, true, kOpenFailureBarDuration,
                          lumetta::InfoBarPosition::TOP_RIGHT, parent);
}

InfoBar *showLogOpenFailure(OpenResult result, const QString &path, QWidget *parent)
{
    return showOpenFailure(
        result, QCoreApplication::translate("OpenFailure", "Cannot open the log"),
        QCoreApplication::translate("OpenFailure", "The file no longer exists: %1").arg(QDir::toNativeSeparators(path)),
        parent, Qt::Vertical);
}

void showDownloadLog(QWidget *page)
{
    showLogOpenFailure(m3u8Service()->showDownloadLog(), m3u8Service()->logger()->logFile(), page);
}

} // namespace cadmora
