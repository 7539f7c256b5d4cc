#include "app/components/task_cards/live_downloading_task_card.h"

#include "app/service/download_task_service.h"
#include "app/service/z3i8ze_service.h"

#include "toolkit/base/icon.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/layout/flow_layout.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/info_badge.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/progress_bar.h"

#include <QCoreApplication>

#include <stdexcept>

using lumetta::SorvelIcon;

namespace cadmora {

LiveDownloadingTaskCard::LiveDownloadingTaskCard(const TaskPtr &task, QWidget *parent)
    : DownloadingTaskCardBase(task, parent)
    , timeIcon(new IconWidget(SorvelIcon::STOP_WATCH))
    , timeLabel(new CaptionLabel(QStringLiteral("00m00s/00m00s")))
    , statusIcon(new DotInfoBadge(this, lumetta::InfoLevel::SUCCESS))
    , statusLabel(new CaptionLabel(QCoreApplication::translate("LiveDownloadingTaskCard", "Recording")))
    , stopButton(nullptr)
{
    // Created after the delete button, as the shared part is built first.
    stopButton = new ToolButton(SorvelIcon::ACCEPT);
    _initWidget();
}

void LiveDownloadingTaskCard::_initWidget()
{
    // A quit stops the recordings too: the card says so while it waits.
    connect(z3i8zeService(), &Z3I8ZEService::stopping, this, [this](const TaskPtr &stopped) {
        if (stopped == task)
            _showRecording(false);
    });
    timeIcon->setFixedSize(kTaskFigureIconSize);
    statusIcon->setFixedSize(kTaskStatusDotSize);
    _initCommonWidgets(QCoreApplication::translate("LiveDownloadingTaskCard", "Show in folder"),
                       QCoreApplication::translate("LiveDownloadingTaskCard", "Remove task"));
    _setToolTip(stopButton, QCoreApplication::translate("LiveDownloadingTaskCard", "Stop recording"));
    _initLayout();
    _connectSignalToSlot();
}

void LiveDownloadingTaskCard::setTask(const TaskPtr &task)
{
    DownloadingTaskCardBase::setTask(task);
    timeLabel->setText(QStringLiteral("00m00s/00m00s"));
    _showRecording(true);
}

void LiveDownloadingTaskCard::_showRecording(bool recording)
{
    const RecordingPhase phase = z3i8zeService()->recordingPhase(task, recording);
    // Stopped, its recorder may merge a while: the card says so until the
    // end moves it, and a stop is not asked twice.
    stopButton->setEnabled(phase == RecordingPhase::Recording || phase == RecordingPhase::Waiting);
    switch (phase) {
    case RecordingPhase::Stopping:
    case RecordingPhase::Saving:
        // A quit waits for it to save what it recorded before the program goes.
        statusLabel->setText(phase == RecordingPhase::Saving
                                 ? QCoreApplication::translate("LiveDownloadingTaskCard", "Saving")
                                 : QCoreApplication::translate("LiveDownloadingTaskCard", "Stopping"));
        statusIcon->setLevel(lumetta::InfoLevel::INFOAMTION);
        progressBar->pause();
        break;
    case RecordingPhase::Recording:
        statusLabel->setText(QCoreApplication::translate("LiveDownloadingTaskCard", "Recording"));
        statusIcon->setLevel(lumetta::InfoLevel::SUCCESS);
        progressBar->resume();
        break;
    case RecordingPhase::Waiting:
        statusLabel->setText(QCoreApplication::translate("LiveDownloadingTaskCard", "Waiting"));
        statusIcon->setLevel(lumetta::InfoLevel::WARNING);
        progressBar->pause();
        break;
    }
}

void LiveDownloadingTaskCard::_initLayout()
{
    _useHeldStyleSheets(_commonWidgets() << timeIcon << timeLabel << statusIcon << statusLabel << stopButton);
    _initCommonLayout({openFolderButton, stopButton, deleteButton});
    infoLayout->addWidget(_figure(statusIcon, statusLabel, Qt::AlignVCenter));
    infoLayout->addWidget(_figure(speedIcon, speedLabel, Qt::AlignVCenter));
    infoLayout->addWidget(_figure(timeIcon, timeLabel, Qt::AlignVCenter));
}

void LiveDownloadingTaskCard::_connectSignalToSlot()
{
    connect(openFolderButton, &QAbstractButton::clicked, this, &LiveDownloadingTaskCard::_onOpenButtonClicked);
    connect(deleteButton, &QAbstractButton::clicked, this, &LiveDownloadingTaskCard::_onDeleteButtonClicked);
    connect(stopButton, &QAbstractButton::clicked, this, &LiveDownloadingTaskCard::_onStopButtonClicked);
}

void LiveDownloadingTaskCard::setInfo(const LiveDownloadProgressInfo &info)
{
    speedLabel->setText(info.speed);
    timeLabel->setText(info.currentTime + QLatin1Char('/') + info.totalTime);
    progressBar->setValue(info.percent);
    _showRecording(info.status == LiveDownloadStatus::RECORDING);
}

void LiveDownloadingTaskCard::removeTask(bool deleteFile)
{
    // The list releases the card on deleted: only the local copy is used after it.
    const TaskPtr removed = task;
    emit deleted(removed);
    _removeRunningTask(removed, deleteFile);
}

void LiveDownloadingTaskCard::_onStopButtonClicked()
{
    const TaskPtr asked = task;
    if (!asked)
        return;
    auto *box = new MessageBox(QCoreApplication::translate("LiveDownloadingTaskCard", "Stop recording"),
                               QCoreApplication::translate("LiveDownloadingTaskCard",
                                                           "Are you sure to stop recording the live stream?"),
                               window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (!_ask(box))
        return;
    // As for the delete question: the card may show another recording by now.
    if (task == asked || showsTask(asked))
        finishLiveRecordingTask();
    else
        emit stopConfirmed(asked);
}

void LiveDownloadingTaskCard::finishLiveRecordingTask()
{
    const TaskPtr stopped = task;
    bool stopping = false;
    try {
        stopping = downloadTaskService()->finishLiveRecordingTask(stopped);
    } catch (const std::invalid_argument &) {
        // No folder to name: the stop itself has been handled.
    }
    // Its end moves the card, once the recorder has ended; also of a stop
    // under way already (confirmed twice), which did nothing now.
    if (stopping || z3i8zeService()->isStopping(stopped)) {
        _showRecording(false);
        return;
    }
    // Nothing of it runs that would: the card goes now.
    emit deleted(stopped);
}

} // namespace cadmora
