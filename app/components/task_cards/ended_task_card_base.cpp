/*
 * Runs the widgets shared by the cards of ended tasks: name, creation time, size, restart and
 * delete. A concrete card calls _initCommonWidgets and then _initLayout, which also creates
 * sizeFigure and so has to come before setTask or _showSize. Whether the size appears depends on
 * the virtual _hasSize, asked again for each new task. removeTask hands the work to the subclass
 * through _dropTask, while restart only sends a signal on the bus.
 */
#include "app/components/task_cards/ended_task_card_base.h"

#include "app/common/signal_bus.h"

#include "toolkit/base/icon.h"
#include "toolkit/components/layout/flow_layout.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <stdexcept>

using lumetta::SorvelIcon;

namespace cadmora {

EndedTaskCardBase::EndedTaskCardBase(const TaskPtr &task, QWidget *parent)
    : TaskCardBase(parent)
    , hBoxLayout(new QHBoxLayout(this))
    , vBoxLayout(new QVBoxLayout)
    // As far apart as the figures were with a spacing of 8 between them.
    , infoLayout(_figureRow(2 * kTaskFigureSpacing + 8))
    , imageLabel(nullptr)
    , fileNameLabel(nullptr)
    , createTimeIcon(nullptr)
    , createTimeLabel(nullptr)
    , sizeIcon(nullptr)
    , sizeLabel(nullptr)
    , sizeFigure(nullptr)
    , restartButton(nullptr)
    , deleteButton(nullptr)
{
    this->task = task;
    imageLabel = new ImageLabel;
    fileNameLabel = new TaskNameLabel(task->fileName);
    createTimeIcon = new IconWidget(SorvelIcon::DATE_TIME);
    createTimeLabel = new CaptionLabel(task->createTime.toString(QString::fromLatin1(kCreateTimeFormat)));
    sizeIcon = new IconWidget(SorvelIcon::BOOK_SHELF);
    sizeLabel = new CaptionLabel(task->size);
    restartButton = new ToolButton(SorvelIcon::UPDATE);
    deleteButton = new ToolButton(SorvelIcon::DELETE);
}

// The deleted signal goes out whether _dropTask returns or throws std::invalid_argument; any other
// exception skips it.
void EndedTaskCardBase::removeTask(bool deleteFile)
{
    const TaskPtr removed = task;
    try {
        _dropTask(removed, deleteFile);
    } catch (const std::invalid_argument &) {
        // The record has been dropped already; without a file name or folder
        // there are no files to name.
    }
    emit deleted(removed);
}

void EndedTaskCardBase::restart()
{
    emit signalBus()->restartTask(task);
}

void EndedTaskCardBase::setTask(const TaskPtr &task)
{
    // The base goes first because _showSize, through _hasSize, reads the member task and not the
    // parameter.
    TaskCardBase::setTask(task);
    fileNameLabel->setText(task->fileName);
    createTimeLabel->setText(task->createTime.toString(QString::fromLatin1(kCreateTimeFormat)));
    sizeLabel->setText(task->size);
    _showSize();
}

bool EndedTaskCardBase::_hasSize() const
{
    // A live recording has no total size worth showing.
    return !task->isLive;
}

void EndedTaskCardBase::_showSize()
{
    sizeIcon->setVisible(_hasSize());
    sizeLabel->setVisible(_hasSize());
    // Out of the row while hidden: a hidden figure would still take a slot.
    const bool inRow = infoLayout->indexOf(sizeFigure) >= 0;
    // Acts only when the row and _hasSize disagree, so repeated calls never add the figure twice.
    // When a card goes from a live task to an ordinary one, inRow is false and the figure is added
    // again at the end, after the creation time.
    if (_hasSize() && !inRow) {
        infoLayout->addWidget(sizeFigure);
        sizeFigure->show();
    } else if (!_hasSize() && inRow) {
        // Removing a widget from a layout neither hides nor deletes it, hence the separate hide()
        // here and the show() on its return.
        infoLayout->removeWidget(sizeFigure);
        sizeFigure->hide();
    }
}

void EndedTaskCardBase::_initCommonWidgets(const QString &restartToolTip)
{
    createTimeIcon->setFixedSize(kTaskFigureIconSize);
    sizeIcon->setFixedSize(kTaskFigureIconSize);
    _setToolTip(restartButton, restartToolTip);
    _initFileNameLabel(fileNameLabel);
}

// Must be called from the concrete class's constructor or later: during this base's constructor
// _hasSize would not yet reach an override.
void EndedTaskCardBase::_initLayout(QWidget *middleButton)
{
    _useHeldStyleSheets({checkBox, imageLabel, fileNameLabel, createTimeIcon, createTimeLabel, sizeIcon, sizeLabel,
                         restartButton, middleButton, deleteButton});
    _layoutRow(hBoxLayout, imageLabel, vBoxLayout, {restartButton, middleButton, deleteButton});
    vBoxLayout->addWidget(fileNameLabel);
    vBoxLayout->addLayout(infoLayout);

    infoLayout->addWidget(_figure(createTimeIcon, createTimeLabel));
    sizeFigure = _figure(sizeIcon, sizeLabel);
    infoLayout->addWidget(sizeFigure);
    // The figure has just been added, so only a task without a size needs the call, which takes it
    // out again. In a FailedTaskCard, whose _hasSize is false for every task, it never comes back.
    if (!_hasSize())
        _showSize();
}

} // namespace cadmora
