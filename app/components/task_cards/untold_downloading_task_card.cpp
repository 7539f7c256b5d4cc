#include "app/components/task_cards/untold_downloading_task_card.h"

#include "toolkit/components/layout/flow_layout.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/info_badge.h"
#include "toolkit/components/widgets/label.h"

#include <QCoreApplication>

namespace cadmora {

UntoldDownloadingTaskCard::UntoldDownloadingTaskCard(const TaskPtr &task, QWidget *parent)
    : DownloadingTaskCardBase(task, parent)
    , statusIcon(new DotInfoBadge(this, lumetta::InfoLevel::INFOAMTION))
    , statusLabel(
          new CaptionLabel(QCoreApplication::translate("UntoldDownloadingTaskCard", "Waiting for the downloader")))
{
    _initWidget();
}

void UntoldDownloadingTaskCard::_initWidget()
{
    statusIcon->setFixedSize(kTaskStatusDotSize);
    _initCommonWidgets(QCoreApplication::translate("UntoldDownloadingTaskCard", "Show in folder"),
                       QCoreApplication::translate("UntoldDownloadingTaskCard", "Remove task"));
    _initLayout();
    connect(openFolderButton, &QAbstractButton::clicked, this, &UntoldDownloadingTaskCard::_onOpenButtonClicked);
    connect(deleteButton, &QAbstractButton::clicked, this, &UntoldDownloadingTaskCard::_onDeleteButtonClicked);
}

void UntoldDownloadingTaskCard::_initLayout()
{
    _useHeldStyleSheets(_commonWidgets() << statusIcon << statusLabel);
    // The buttons stand where an on-demand card has them.
    _initCommonLayout({openFolderButton, deleteButton});
    // As tall as the figures with icons: the card keeps its height, and its
    // buttons their place, when its kind's card takes over.
    QWidget *status = _figure(statusIcon, statusLabel, Qt::AlignVCenter);
    status->setMinimumHeight(kTaskFigureIconSize.height());
    infoLayout->addWidget(status);
    // No speed is told before a progress line.
    speedIcon->setParent(this);
    speedLabel->setParent(this);
    speedIcon->hide();
    speedLabel->hide();
}

void UntoldDownloadingTaskCard::removeTask(bool deleteFile)
{
    _removeUnlessEnded(deleteFile);
}

} // namespace cadmora
