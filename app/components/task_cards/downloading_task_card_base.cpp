/*
 * Runs the widgets common to the cards of running downloads, from building them to removing the
 * task. The constructor only creates them; a concrete card then calls _initCommonWidgets and
 * _initCommonLayout and fills infoLayout with its own figures. setTask lets one card serve another
 * task by refreshing name, icon, speed and progress. Removal ends in the download-task service,
 * and the deleted signal follows it.
 */
#include "app/components/task_cards/downloading_task_card_base.h"

#include "app/common/utils.h"
#include "app/service/download_task_service.h"
#include "app/service/files/task_file_paths.h"

#include "toolkit/base/icon.h"
#include "toolkit/components/layout/flow_layout.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/progress_bar.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <stdexcept>

using lumetta::SorvelIcon;

namespace cadmora {

DownloadingTaskCardBase::DownloadingTaskCardBase(const TaskPtr &task, QWidget *parent)
    : TaskCardBase(parent)
    , hBoxLayout(new QHBoxLayout(this))
    , vBoxLayout(new QVBoxLayout)
    // As far apart as the figures were with a spacing of 5 between them.
    , infoLayout(_figureRow(2 * kTaskFigureSpacing + 5))
    , imageLabel(nullptr)
    , fileNameLabel(nullptr)
    , progressBar(nullptr)
    , speedIcon(nullptr)
    , speedLabel(nullptr)
    , openFolderButton(nullptr)
    , deleteButton(nullptr)
{
    this->task = task;
    // Created without a parent; Qt gives each one its parent once it sits in a layout that belongs
    // to the card.
    imageLabel = new ImageLabel;
    fileNameLabel = new TaskNameLabel(task->fileName);
    progressBar = new ProgressBar;
    speedIcon = new IconWidget(SorvelIcon::SPEED_HIGH);
    speedLabel = new CaptionLabel(QStringLiteral("0MB/s"));
    openFolderButton = new ToolButton(SorvelIcon::FOLDER);
    deleteButton = new ToolButton(SorvelIcon::DELETE);
}

void DownloadingTaskCardBase::setTask(const TaskPtr &task)
{
    TaskCardBase::setTask(task);
    fileNameLabel->setText(task->fileName);
    _showFileIcon(imageLabel);
    speedLabel->setText(QStringLiteral("0MB/s"));
    _clearProgress();
}

// The range is restored along with the value, so that one set for the previous task does not carry
// over. The animation is stopped before setVal, since one left running could move the bar again
// after it has been put at 0.
void DownloadingTaskCardBase::_clearProgress()
{
    progressBar->setRange(0, 100);
    progressBar->reset();
    progressBar->ani->stop();
    progressBar->setVal(0);
}

void DownloadingTaskCardBase::_initCommonWidgets(const QString &openToolTip, const QString &deleteToolTip)
{
    _showFileIcon(imageLabel);
    speedIcon->setFixedSize(kTaskFigureIconSize);
    _setToolTip(openFolderButton, openToolTip);
    _setToolTip(deleteButton, deleteToolTip);
    _initFileNameLabel(fileNameLabel);
}

QList<QWidget *> DownloadingTaskCardBase::_commonWidgets() const
{
    return {checkBox, imageLabel, fileNameLabel, progressBar, speedIcon, speedLabel, openFolderButton, deleteButton};
}

// Leaves out speedIcon and speedLabel, which the concrete card has to put into infoLayout itself.
void DownloadingTaskCardBase::_initCommonLayout(const QList<QWidget *> &buttons)
{
    _layoutRow(hBoxLayout, imageLabel, vBoxLayout, buttons);
    vBoxLayout->addWidget(fileNameLabel);
    vBoxLayout->addLayout(infoLayout);
    vBoxLayout->addWidget(progressBar);
}

void DownloadingTaskCardBase::_removeUnlessEnded(bool deleteFile)
{
    if (!task->isRunning())
        return;
    // Held in a local so that the signal names the removed task even if the member changes during
    // the service call.
    const TaskPtr removed = task;
    _removeRunningTask(removed, deleteFile);
    emit deleted(removed);
}

// Swallows only std::invalid_argument, so _removeUnlessEnded still emits deleted in that case. Any
// other exception passes through to the caller and the signal is not sent.
void DownloadingTaskCardBase::_removeRunningTask(const TaskPtr &task, bool deleteFile)
{
    try {
        downloadTaskService()->removeDownloadingTask(task, deleteFile);
    } catch (const std::invalid_argument &) {
        // The process has been ended; without a file name or folder there is
        // no temporary folder to remove.
    }
}

void DownloadingTaskCardBase::_onOpenButtonClicked()
{
    // Without a save folder there is none; a name that would not stay below
    // the save folder has none either.
    if (task->saveFolder.isEmpty())
        return;
    const QString folder = taskTemporaryFolder(*task);
    if (folder.isEmpty())
        return;
    const QString title = QCoreApplication::translate("DownloadingTaskCard", "Open failed");
    // A false result is reported as a missing folder, with the path in the platform's separators:
    // C:/a/b reads C:\a\b on Windows.
    if (!showInFolder(folder, _noOpenerBar(title, folder)))
        showOpenFailure(OpenResult::Missing, title, folder,
                        QCoreApplication::translate("DownloadingTaskCard", "The folder does not exist: %1")
                            .arg(QDir::toNativeSeparators(folder)),
                        _page(), Qt::Vertical);
}

} // namespace cadmora
