#include "app/components/task_cards/success_task_card.h"

#include "app/components/task_cards/task_cover.h"
#include "app/service/download_task_service.h"

#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/label.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <stdexcept>

using lumetta::SorvelIcon;

namespace cadmora {

SuccessTaskCard::SuccessTaskCard(const TaskPtr &task, QWidget *parent)
    : EndedTaskCardBase(task, parent)
    , openFolderButton(new ToolButton(SorvelIcon::FOLDER))
{
    imageLabel->setImage(defaultTaskCover());
    _initWidget();
}

void SuccessTaskCard::_initWidget()
{
    imageLabel->setScaledSize(kTaskCoverSize);
    imageLabel->setBorderRadius(kTaskCoverRadius, kTaskCoverRadius, kTaskCoverRadius, kTaskCoverRadius);
    _initCommonWidgets(QCoreApplication::translate("SuccessTaskCard", "Restart"));
    _setToolTip(openFolderButton, QCoreApplication::translate("SuccessTaskCard", "Show in folder"));
    _setToolTip(deleteButton, QCoreApplication::translate("SuccessTaskCard", "Remove task"));

    _showCover();
    _initLayout(openFolderButton);
    _connectSignalToSlot();
}

void SuccessTaskCard::setTask(const TaskPtr &task)
{
    EndedTaskCardBase::setTask(task);
    imageLabel->setImage(defaultTaskCover());
    imageLabel->setScaledSize(kTaskCoverSize);
    _showCover();
}

void SuccessTaskCard::_showCover()
{
    bool hasCover = false;
    try {
        hasCover = QFileInfo::exists(task->coverPath());
    } catch (const std::invalid_argument &) {
        // No file name, no cover: the default one stays.
    }
    if (hasCover)
        updateCover();
}

void SuccessTaskCard::_connectSignalToSlot()
{
    connect(openFolderButton, &QAbstractButton::clicked, this, &SuccessTaskCard::_onOpenButtonClicked);
    connect(deleteButton, &QAbstractButton::clicked, this, &SuccessTaskCard::_onDeleteButtonClicked);
    connect(restartButton, &QAbstractButton::clicked, this, &SuccessTaskCard::restart);
}

void SuccessTaskCard::updateCover()
{
    QString path;
    try {
        path = task->coverPath();
    } catch (const std::invalid_argument &) {
        return;
    }
    imageLabel->setImage(readTaskCover(path));
    imageLabel->setScaledSize(kTaskCoverSize);
}

void SuccessTaskCard::_dropTask(const TaskPtr &task, bool deleteFile)
{
    downloadTaskService()->removedSuccessTask(task, deleteFile);
}

void SuccessTaskCard::_onOpenButtonClicked()
{
    const QString title = QCoreApplication::translate("SuccessTaskCard", "Open failed");
    bool shown = false;
    QString video;
    try {
        video = task->videoPath();
        shown = downloadTaskService()->showInFolder(task, _noOpenerBar(title, video));
    } catch (const std::invalid_argument &) {
        // Without a file name or folder there is no video to show.
    }
    if (!shown)
        showOpenFailure(OpenResult::Missing, title, video,
                        QCoreApplication::translate("SuccessTaskCard", "Video file have been deleted"), _page());
}

} // namespace cadmora
