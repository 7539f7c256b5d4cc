#include "app/components/downloader_missing_bar.h"

#include "app/common/signal_bus.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QBoxLayout>
#include <QCoreApplication>

namespace cadmora {

QString downloaderMissingTitle()
{
    return QCoreApplication::translate("DownloaderMissing", "Task failed");
}

QString downloaderMissingContent()
{
    return QCoreApplication::translate("DownloaderMissing",
                                       "Please choose N_z3i8ZE-RE binary file in setting interface");
}

InfoBar *showDownloaderMissing(QWidget *page)
{
    InfoBar *bar = InfoBar::error(downloaderMissingTitle(), downloaderMissingContent(), Qt::Horizontal, true, -1,
                                  lumetta::InfoBarPosition::BOTTOM, page);
    auto *button = new PushButton(QCoreApplication::translate("DownloaderMissing", "Open settings"));
    QObject::connect(button, &QAbstractButton::clicked, signalBus(), &SignalBus::switchToDownloaderSettingSig);
    bar->widgetLayout->insertSpacing(0, 10);
    bar->addWidget(button);
    return bar;
}

} // namespace cadmora
