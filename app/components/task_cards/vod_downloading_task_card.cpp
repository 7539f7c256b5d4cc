/*
 * Adds the figures of an on-demand download to the shared downloading card. Construction runs in
 * one chain: the labels and icons of this class are made, then _initWidget() sizes them, has the
 * base set up the common widgets, lays the card out and connects the buttons. From then on
 * setInfo() overwrites the figures with each progress record, and setTask() puts the placeholders
 * back.
 */
#include "app/components/task_cards/vod_downloading_task_card.h"

#include "toolkit/base/icon.h"
#include "toolkit/components/layout/flow_layout.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/progress_bar.h"

#include <QCoreApplication>

using lumetta::SorvelIcon;

namespace cadmora {

VODDownloadingTaskCard::VODDownloadingTaskCard(const TaskPtr &task, QWidget *parent)
    : DownloadingTaskCardBase(task, parent)
    , remainTimeIcon(new IconWidget(SorvelIcon::STOP_WATCH))
    , remainTimeLabel(new CaptionLabel(QStringLiteral("00:00:00")))
    , sizeIcon(new IconWidget(SorvelIcon::BOOK_SHELF))
    , sizeLabel(new CaptionLabel(QStringLiteral("0MB/0MB")))
{
    _initWidget();
}

void VODDownloadingTaskCard::_initWidget()
{
    remainTimeIcon->setFixedSize(kTaskFigureIconSize);
    sizeIcon->setFixedSize(kTaskFigureIconSize);
    // Comes before the layout and the connections, which use the inherited buttons and the speed
    // figure.
    _initCommonWidgets(QCoreApplication::translate("VODDownloadingTaskCard", "Show in folder"),
                       QCoreApplication::translate("VODDownloadingTaskCard", "Remove task"));
    _initLayout();
    _connectSignalToSlot();
}

void VODDownloadingTaskCard::setTask(const TaskPtr &task)
{
    DownloadingTaskCardBase::setTask(task);
    // Otherwise a card given another task would show the previous one's time and size until the
    // next setInfo().
    remainTimeLabel->setText(QStringLiteral("00:00:00"));
    sizeLabel->setText(QStringLiteral("0MB/0MB"));
}

void VODDownloadingTaskCard::_initLayout()
{
    _useHeldStyleSheets(_commonWidgets() << remainTimeIcon << remainTimeLabel << sizeIcon << sizeLabel);
    _initCommonLayout({openFolderButton, deleteButton});
    infoLayout->addWidget(_figure(speedIcon, speedLabel));
    infoLayout->addWidget(_figure(remainTimeIcon, remainTimeLabel));
    infoLayout->addWidget(_figure(sizeIcon, sizeLabel));
}

void VODDownloadingTaskCard::_connectSignalToSlot()
{
    connect(openFolderButton, &QAbstractButton::clicked, this, &VODDownloadingTaskCard::_onOpenButtonClicked);
    connect(deleteButton, &QAbstractButton::clicked, this, &VODDownloadingTaskCard::_onDeleteButtonClicked);
}

void VODDownloadingTaskCard::setInfo(const VODDownloadProgressInfo &info)
{
    speedLabel->setText(info.speed);
    remainTimeLabel->setText(info.remainTime);
    // "12MB" and "80MB" give "12MB/80MB", the form of the "0MB/0MB" placeholder.
    sizeLabel->setText(info.currentSize + QLatin1Char('/') + info.totalSize);
    // The range goes first, so that the chunk is set against this record's total: in a range of 0
    // to 10 left from before, chunk 15 of 40 would lie outside.
    progressBar->setRange(0, info.totalChunks);
    progressBar->setValue(info.currentChunk);
}

void VODDownloadingTaskCard::removeTask(bool deleteFile)
{
    _removeUnlessEnded(deleteFile);
}

} // namespace cadmora
