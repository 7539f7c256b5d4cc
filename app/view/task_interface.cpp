#include "app/view/task_interface.h"

#include "app/common/database/database.h"
#include "app/common/icon.h"
#include "app/common/signal_bus.h"
#include "app/components/empty_status_widget.h"
#include "app/components/task_card.h"
#include "app/service/download_task_service.h"
#include "app/service/z3i8ze_service.h"

#include "toolkit/common/config.h"
#include "toolkit/common/icon.h"
#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsDropShadowEffect>
#include <QTimer>
#include <QVBoxLayout>

using lumetta::InfoBarPosition;
using lumetta::SorvelIcon;

namespace cadmora {

namespace {

QList<QPointer<TaskCardBase>> guarded(const QList<TaskCardBase *> &cards)
{
    QList<QPointer<TaskCardBase>> result;
    result.reserve(cards.size());
    for (TaskCardBase *card : cards)
        result.append(card);
    return result;
}

} // namespace

// ---------------------------------------------------------------- TaskCommandBarView

TaskCommandBarView::TaskCommandBarView(QWidget *parent)
    : CommandBarView(parent)
    , redownloadAction(
          new lumetta::Action(SorvelIcon::UPDATE, QCoreApplication::translate("TaskCommandBarView", "Restart"), this))
    , deleteAction(
          new lumetta::Action(SorvelIcon::DELETE, QCoreApplication::translate("TaskCommandBarView", "Delete"), this))
    , selectAllAction(
          new lumetta::Action(Icon::SELECT, QCoreApplication::translate("TaskCommandBarView", "Select All"), this))
    , cancelAction(new lumetta::Action(SorvelIcon::CLEAR_SELECTION,
                                       QCoreApplication::translate("TaskCommandBarView", "Cancel"), this))
{
    // Style and size first: every button is made with them.
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(kTaskCommandIconSize);
    addActions({redownloadAction, deleteAction});
    addSeparator();
    addActions({selectAllAction, cancelAction});
    fitToButtons();
    setShadowEffect();
}

void TaskCommandBarView::fitToButtons()
{
    resizeToSuitableWidth();
    // The suitable width leaves out the layout's margins; the layout's own
    // size constraint adds them, but only once it runs.
    layout()->activate();
}

void TaskCommandBarView::setShadowEffect(qreal blurRadius, const QPointF &offset)
{
    const QColor color(0, 0, 0, lumetta::isDarkTheme() ? kTaskCommandShadowAlphaDark : kTaskCommandShadowAlphaLight);
    shadowEffect = new QGraphicsDropShadowEffect(this);
    shadowEffect->setBlurRadius(blurRadius);
    shadowEffect->setOffset(offset);
    shadowEffect->setColor(color);
    // Qt deletes the effect installed before.
    setGraphicsEffect(nullptr);
    setGraphicsEffect(shadowEffect);
}

// ---------------------------------------------------------------- TaskStackedWidget

TaskStackedWidget::TaskStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
{
    // The hints change with the page on show; the layouts above cache them.
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize TaskStackedWidget::sizeHint() const
{
    QWidget *page = currentWidget();
    return page ? page->sizeHint() : QStackedWidget::sizeHint();
}

QSize TaskStackedWidget::minimumSizeHint() const
{
    QWidget *page = currentWidget();
    return page ? page->minimumSizeHint() : QStackedWidget::minimumSizeHint();
}

bool TaskStackedWidget::hasHeightForWidth() const
{
    QWidget *page = currentWidget();
    return page ? page->hasHeightForWidth() : QStackedWidget::hasHeightForWidth();
}

int TaskStackedWidget::heightForWidth(int width) const
{
    QWidget *page = currentWidget();
    return page ? page->heightForWidth(width) : QStackedWidget::heightForWidth(width);
}

// ---------------------------------------------------------------- TaskCardView

TaskCardView::TaskCardView(QWidget *parent)
    : QWidget(parent)
    , commandView(new TaskCommandBarView(window()))
    , vBoxLayout(new QVBoxLayout(this))
{
    vBoxLayout->setSpacing(kTaskListSpacing);
    vBoxLayout->setContentsMargins(kTaskListSideMargin, 0, kTaskListSideMargin, 0);
    vBoxLayout->setAlignment(Qt::AlignTop);
    commandView->hide();
    _connectSignalToSlot();
}

TaskCardView::~TaskCardView()
{
    // The bar lives in the main window, which may outlive the list.
    delete commandView.data();
}

void TaskCardView::_connectSignalToSlot()
{
    connect(commandView->redownloadAction, &QAction::triggered, this, &TaskCardView::_restartSelectedTasks);
    connect(commandView->deleteAction, &QAction::triggered, this, &TaskCardView::_removeSelectedTasks);
    connect(commandView->selectAllAction, &QAction::triggered, this, &TaskCardView::selectAll);
    connect(commandView->cancelAction, &QAction::triggered, this, [this] { setSelectionMode(false); });
}

void TaskCardView::addTask(const TaskPtr &task)
{
    TaskCardBase *card = createCard(task);
    _insertCard(0, card);
    cardMap.insert(task->id, card);
    if (_isLoading)
        _claimedIds.insert(task->id);
}

void TaskCardView::_insertCard(int index, TaskCardBase *card)
{
    connect(card, &TaskCardBase::deleted, this, &TaskCardView::removeTask);
    connect(card, &TaskCardBase::checkedChanged, this, &TaskCardView::_onCardCheckedChanged);
    if (isSelectionMode)
        card->setSelectionMode(true);
    vBoxLayout->insertWidget(index, card, 0, Qt::AlignTop);
    cards.insert(index, card);
}

void TaskCardView::removeTask(const TaskPtr &task)
{
    TaskCardBase *card = cardMap.value(task->id);
    if (!card)
        return;
    cardMap.remove(task->id);
    const qsizetype index = cards.indexOf(card);
    if (card == _loadBoundary)
        _loadBoundary = index + 1 < cards.size() ? cards.at(index + 1) : nullptr;
    cards.removeAt(index);
    vBoxLayout->removeWidget(card);
    // Released later: nothing it emits meanwhile concerns the list.
    disconnect(card, nullptr, this, nullptr);

    if (card->isChecked())
        _onCardCheckedChanged(false);
    card->hide();
    card->deleteLater();
    emit cardCountChanged(count());
}

QSize TaskCardView::minimumSizeHint() const
{
    return isHidden() ? QSize(0, 0) : QWidget::minimumSizeHint();
}

int TaskCardView::heightForWidth(int width) const
{
    return isHidden() ? -1 : QWidget::heightForWidth(width);
}

TaskCardBase *TaskCardView::findCard(const TaskPtr &task) const
{
    return cardMap.value(task->id);
}

void TaskCardView::setSelectionMode(bool enter)
{
    if (enter == isSelectionMode)
        return;
    isSelectionMode = enter;
    // Leaving unchecks the cards, whose signals bring the count down.
    for (TaskCardBase *card : guarded(cards)) {
        if (card)
            card->setSelectionMode(enter);
    }
    if (enter) {
        commandView->show();
        commandView->raise();
    } else {
        commandView->hide();
        selectionCount = 0;
    }
}

void TaskCardView::selectAll()
{
    for (TaskCardBase *card : guarded(cards)) {
        if (card)
            card->setChecked(true);
    }
}

void TaskCardView::_onCardCheckedChanged(bool checked)
{
    if (checked) {
        ++selectionCount;
        setSelectionMode(true);
        return;
    }
    --selectionCount;
    if (selectionCount == 0)
        setSelectionMode(false);
}

void TaskCardView::_removeSelectedTasks()
{
    QPointer<TaskCardView> self(this);
    QPointer<DeleteTaskDialog> dialog = new DeleteTaskDialog(window(), true, false);
    dialog->contentLabel->setText(
        QCoreApplication::translate("TaskCardView", "Are you sure to delete these selected tasks?"));
    dialog->deleteFileCheckBox->setChecked(false);
    const bool accepted = dialog->exec();
    if (!dialog)
        return;
    const bool deleteFile = dialog->deleteFileCheckBox->isChecked();
    dialog->deleteLater();
    if (!accepted || !self)
        return;
    // Collected now: downloads that ended while the question was open have
    // taken their cards away already.
    for (const QPointer<TaskCardBase> &card : guarded(cards)) {
        if (card && card->isChecked())
            card->removeTask(deleteFile);
    }
}

void TaskCardView::_restartSelectedTasks()
{
    // A re-run may wait for the stream probe, during which cards may go.
    for (const QPointer<TaskCardBase> &card : guarded(cards)) {
        if (card && card->isChecked())
            card->redownload();
    }
}

void TaskCardView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (!commandView)
        return;
    // Placed in the coordinates of the window it floats in.
    const QWidget *host = commandView->parentWidget() ? commandView->parentWidget() : window();
    const int x = lumetta::floorHalf(host->width()) - lumetta::floorHalf(commandView->width());
    const int y = host->height() - commandView->sizeHint().height() - kTaskCommandBottomMargin;
    commandView->move(x, y);
}

// ---------------------------------------------------------------- DownloadingTaskView

DownloadingTaskView::DownloadingTaskView(QWidget *parent)
    : TaskCardView(parent)
{
    setObjectName(QStringLiteral("downloading"));
    // A running download has nothing to restart. The bar would show a merely
    // hidden button again at its next layout pass, so the button goes.
    commandView->removeAction(commandView->redownloadAction);
    commandView->fitToButtons();
}

TaskCardBase *DownloadingTaskView::createCard(const TaskPtr &task)
{
    if (task->isLive)
        return new LiveDownloadingTaskCard(task);
    return new VODDownloadingTaskCard(task);
}

// ---------------------------------------------------------------- StoredTaskCardView

StoredTaskCardView::StoredTaskCardView(int status, QWidget *parent)
    : TaskCardView(parent)
{
    sqlRequest(
        this, QStringLiteral("taskService"), QStringLiteral("listBy"),
        [this](const QVariant &answer) { _loadTasks(answer.value<QList<TaskPtr>>()); },
        {{QStringLiteral("status"), status}, {QStringLiteral("orderBy"), QStringLiteral("createTime")},
         {QStringLiteral("asc"), true}});
}

void StoredTaskCardView::_loadTasks(const QList<TaskPtr> &tasks)
{
    if (tasks.isEmpty())
        return;
    if (_isLoading) {
        while (_isLoading)
            _loadBatch();
    }
    m_pending = tasks;
    _isLoading = true;
    _loadBoundary = cards.isEmpty() ? nullptr : cards.first();
    _claimedIds.clear();
    _loadBatch();
}

void StoredTaskCardView::_loadBatch()
{
    if (!_isLoading)
        return;
    QElapsedTimer clock;
    clock.start();
    int index = _loadBoundary ? int(cards.indexOf(_loadBoundary)) : count();
    // Newest first, each below the one made before it: the top of the list
    // is there first, and the end is the order of adding them one by one.
    do {
        const TaskPtr task = m_pending.takeLast();
        TaskCardBase *card = createCard(task);
        // Styled here, within the batch's time, rather than when shown.
        card->ensurePolished();
        _insertCard(index++, card);
        if (!_claimedIds.contains(task->id)) {
            cardMap.insert(task->id, card);
            _claimedIds.insert(task->id);
        }
    } while (!m_pending.isEmpty() && clock.elapsed() < kTaskLoadBatchMs);

    if (m_pending.isEmpty())
        _finishLoad();
    else
        QTimer::singleShot(0, this, &StoredTaskCardView::_loadBatch);
}

void StoredTaskCardView::_finishLoad()
{
    _isLoading = false;
    _loadBoundary = nullptr;
    _claimedIds.clear();
    emit cardCountChanged(count());
}

SuccessTaskView::SuccessTaskView(QWidget *parent)
    : StoredTaskCardView(TaskStatus::SUCCESS, parent)
{
    setObjectName(QStringLiteral("finished"));
}

TaskCardBase *SuccessTaskView::createCard(const TaskPtr &task)
{
    return new SuccessTaskCard(task, this);
}

FailedTaskView::FailedTaskView(QWidget *parent)
    : StoredTaskCardView(TaskStatus::FAILED, parent)
{
    setObjectName(QStringLiteral("failed"));
}

TaskCardBase *FailedTaskView::createCard(const TaskPtr &task)
{
    return new FailedTaskCard(task, this);
}

// ---------------------------------------------------------------- TaskInterface

TaskInterface::TaskInterface(QWidget *parent)
    : Interface(parent)
    , pivot(nullptr)
    , stackedWidget(nullptr)
    , downloadingTaskView(nullptr)
    , successTaskView(nullptr)
    , failedTaskView(nullptr)
    , emptyStatusWidget(nullptr)
{
    setTitle(QCoreApplication::translate("TaskInterface", "Task"));
    pivot = new SegmentedWidget;
    stackedWidget = new TaskStackedWidget;
    downloadingTaskView = new DownloadingTaskView(this);
    successTaskView = new SuccessTaskView(this);
    failedTaskView = new FailedTaskView(this);
    emptyStatusWidget = new EmptyStatusWidget(
        Logo::SMILEFACE, QCoreApplication::translate("TaskInterface", "Currently no download tasks"), this);
    _initWidgets();
}

void TaskInterface::_initWidgets()
{
    setViewportMargins(0, 140, 0, 10);
    pivot->addItem(QStringLiteral("downloading"), QCoreApplication::translate("TaskInterface", "Downloading"), {},
                   SorvelIcon::SYNC);
    pivot->addItem(QStringLiteral("finished"), QCoreApplication::translate("TaskInterface", "Finished"), {},
                   SorvelIcon::COMPLETED);
    pivot->addItem(QStringLiteral("failed"), QCoreApplication::translate("TaskInterface", "Failed"), {},
                   SorvelIcon::INFO);
    pivot->setCurrentItem(QStringLiteral("downloading"));
    emptyStatusWidget->setMinimumWidth(kEmptyStatusMinWidth);

    stackedWidget->addWidget(downloadingTaskView);
    stackedWidget->addWidget(successTaskView);
    stackedWidget->addWidget(failedTaskView);

    _initLayout();
    _connectSignalToSlot();
}

void TaskInterface::_initLayout()
{
    vBoxLayout->addWidget(pivot, 0, Qt::AlignLeft);
    viewLayout->addWidget(stackedWidget);
}

void TaskInterface::_connectSignalToSlot()
{
    connect(pivot, &SegmentedWidget::currentItemChanged, this, [this](const QString &key) {
        auto *list = findChild<QWidget *>(key);
        if (list && stackedWidget->indexOf(list) >= 0)
            stackedWidget->setCurrentWidget(list);
    });
    connect(stackedWidget, &QStackedWidget::currentChanged, this, &TaskInterface::_onCurrentWidgetChanged);
    connect(downloadingTaskView, &TaskCardView::cardCountChanged, this, &TaskInterface::_updateEmptyStatus);
    connect(successTaskView, &TaskCardView::cardCountChanged, this, &TaskInterface::_updateEmptyStatus);
    connect(failedTaskView, &TaskCardView::cardCountChanged, this, &TaskInterface::_updateEmptyStatus);
    connect(signalBus(), &SignalBus::redownloadTask, this, &TaskInterface::_redownload);

    Z3I8ZEService *service = m3u8Service();
    connect(service, &Z3I8ZEService::downloadCreated, this, &TaskInterface::_onTaskCreated);
    connect(service, qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(&Z3I8ZEService::downloadProcessChanged),
            this, &TaskInterface::_onDownloadProgressChanged);
    connect(service,
            qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(&Z3I8ZEService::downloadProcessChanged),
            this, &TaskInterface::_onLiveDownloadProgressChanged);
    connect(service, &Z3I8ZEService::downloadFinished, this, &TaskInterface::_onDownloadFinished);
    connect(service, &Z3I8ZEService::coverSaved, this, &TaskInterface::_onCoverSaved);
}

TaskCardView *TaskInterface::_currentView() const
{
    return qobject_cast<TaskCardView *>(stackedWidget->currentWidget());
}

void TaskInterface::_onCurrentWidgetChanged()
{
    for (int i = 0; i < stackedWidget->count(); ++i) {
        if (auto *list = qobject_cast<TaskCardView *>(stackedWidget->widget(i)))
            list->setSelectionMode(false);
    }
    if (QWidget *shown = stackedWidget->currentWidget())
        pivot->setCurrentItem(shown->objectName());
    _updateEmptyStatus();
}

void TaskInterface::_updateEmptyStatus()
{
    TaskCardView *list = _currentView();
    emptyStatusWidget->setVisible(list && list->count() == 0);
}

void TaskInterface::_onTaskCreated(const TaskPtr &task)
{
    downloadingTaskView->addTask(task);
    if (stackedWidget->currentIndex() == 0)
        emptyStatusWidget->hide();
}

void TaskInterface::_onDownloadProgressChanged(const TaskPtr &task, const VODDownloadProgressInfo &info)
{
    if (auto *card = qobject_cast<VODDownloadingTaskCard *>(downloadingTaskView->findCard(task)))
        card->setInfo(info);
}

void TaskInterface::_onLiveDownloadProgressChanged(const TaskPtr &task, const LiveDownloadProgressInfo &info)
{
    if (auto *card = qobject_cast<LiveDownloadingTaskCard *>(downloadingTaskView->findCard(task)))
        card->setInfo(info);
}

void TaskInterface::_onDownloadFinished(const TaskPtr &task, bool isSuccess, const QString &errorMsg)
{
    Q_UNUSED(errorMsg)
    downloadingTaskView->removeTask(task);
    if (isSuccess)
        successTaskView->addTask(task);
    else
        failedTaskView->addTask(task);
    _updateEmptyStatus();
}

void TaskInterface::_onCoverSaved(const TaskPtr &task)
{
    if (auto *card = qobject_cast<SuccessTaskCard *>(successTaskView->findCard(task)))
        card->updateCover();
}

void TaskInterface::_redownload(const TaskPtr &task)
{
    if (!m3u8Service()->isAvailable()) {
        InfoBar::error(QCoreApplication::translate("TaskInterface", "Task failed"),
                       QCoreApplication::translate("TaskInterface",
                                                   "Please choose N_z3i8ZE-RE binary file in setting interface"),
                       Qt::Horizontal, true, -1, InfoBarPosition::BOTTOM, this);
        return;
    }

    // The start may wait for the stream probe in a nested event loop.
    QPointer<TaskInterface> self(this);
    const bool success = downloadTaskService()->redownload(task);
    if (!self)
        return;

    InfoBar *bar = nullptr;
    auto *button = new PushButton(QCoreApplication::translate("TaskInterface", "Check"));
    if (success) {
        bar = InfoBar::success(QCoreApplication::translate("TaskInterface", "Task created"),
                               QCoreApplication::translate("TaskInterface", "Please check the download task"),
                               Qt::Horizontal, true, kTaskCreatedDuration, InfoBarPosition::BOTTOM, this);
        connect(button, &QAbstractButton::clicked, signalBus(), &SignalBus::switchToTaskInterfaceSig);
    } else {
        bar = InfoBar::error(QCoreApplication::translate("TaskInterface", "Task failed"),
                             QCoreApplication::translate("TaskInterface", "Please check the error log"),
                             Qt::Horizontal, true, -1, InfoBarPosition::BOTTOM, this);
        connect(button, &QAbstractButton::clicked, m3u8Service(), [] { m3u8Service()->showDownloadLog(); });
    }
    bar->widgetLayout->insertSpacing(0, 10);
    bar->addWidget(button);
}

void TaskInterface::resizeEvent(QResizeEvent *e)
{
    Interface::resizeEvent(e);
    emptyStatusWidget->adjustSize();
    const int x = static_cast<int>(width() / 2.0 - emptyStatusWidget->width() / 2.0);
    const int y = lumetta::floorHalf(height()) - lumetta::floorHalf(emptyStatusWidget->height());
    emptyStatusWidget->move(x, y);
}

} // namespace cadmora
