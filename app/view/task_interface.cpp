#include "app/view/task_interface.h"

#include "app/common/signal_bus.h"
#include "app/components/downloader_missing_bar.h"
#include "app/components/empty_status_widget.h"
#include "app/components/lasting_bar.h"
#include "app/components/spared_videos_bar.h"
#include "app/components/task_cards/success_task_card.h"
#include "app/service/download_task_service.h"
#include "app/service/restart_queue.h"
#include "app/service/z3i8ze_service.h"

#include "toolkit/base/icon.h"
#include "toolkit/components/layout/tab_order.h"
#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <utility>

using lumetta::InfoBarPosition;
using lumetta::SorvelIcon;

namespace cadmora {

// ---------------------------------------------------------------- TaskStackedWidget

TaskStackedWidget::TaskStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
{
    // The hints change with the page on show; the layouts above cache them.
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    // Grows with its list; what is shown already stays as painted.
    setAttribute(Qt::WA_StaticContents);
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

// ---------------------------------------------------------------- TaskInterface

TaskInterface::TaskInterface(QWidget *parent)
    : Interface(parent)
    , pivot(nullptr)
    , stackedWidget(nullptr)
    , downloadingTaskView(nullptr)
    , successTaskView(nullptr)
    , failedTaskView(nullptr)
    , emptyStatusWidget(nullptr)
    , sparedVideosBar(new SparedVideosBar(this))
    , m_restarts(new RestartQueue(this))
{
    setTitle(QCoreApplication::translate("TaskInterface", "Task"));
    pivot = new SegmentedWidget;
    stackedWidget = new TaskStackedWidget;
    downloadingTaskView = new DownloadingTaskView(this);
    successTaskView = new StoredTaskCardView(TaskStatus::SUCCESS, this);
    failedTaskView = new StoredTaskCardView(TaskStatus::FAILED, this);
    m_listStatus = new TaskListStatus(this);
    emptyStatusWidget = m_listStatus->card();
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
    view->setAttribute(Qt::WA_StaticContents);

    stackedWidget->addWidget(downloadingTaskView);
    stackedWidget->addWidget(successTaskView);
    stackedWidget->addWidget(failedTaskView);

    _initLayout();
    _initKeyboardFocus();
    _connectSignalToSlot();
}

void TaskInterface::_initKeyboardFocus()
{
    QList<QWidget *> stops = lumetta::tabStopsAsLaidOut(pivot);
    const QList<TaskCardView *> lists{downloadingTaskView, successTaskView, failedTaskView};
    for (TaskCardView *list : lists)
        stops << list;
    // The floating bar of selection mode stands below the list it serves.
    for (TaskCardView *list : lists)
        stops << lumetta::tabStopsAsLaidOut(list->commandView);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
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
    // A long history is on show page by page before its count is told.
    connect(successTaskView, &StoredTaskCardView::rowsLoaded, this, &TaskInterface::_updateEmptyStatus);
    connect(failedTaskView, &StoredTaskCardView::rowsLoaded, this, &TaskInterface::_updateEmptyStatus);
    connect(successTaskView, &StoredTaskCardView::readStateChanged, this, &TaskInterface::_updateEmptyStatus);
    connect(failedTaskView, &StoredTaskCardView::readStateChanged, this, &TaskInterface::_updateEmptyStatus);
    connect(signalBus(), &SignalBus::restartTask, this, &TaskInterface::_restart);
    connect(m_restarts, &RestartQueue::restarted, this, &TaskInterface::_tellRestart);
    connect(downloadingTaskView, &TaskCardView::deleteConfirmedElsewhere, this,
            &TaskInterface::_deleteEndedWhileAsked);
    connect(successTaskView, &TaskCardView::deleteConfirmedElsewhere, this, &TaskInterface::_deleteWhereItIs);
    connect(failedTaskView, &TaskCardView::deleteConfirmedElsewhere, this, &TaskInterface::_deleteWhereItIs);
    for (TaskCardView *list : {static_cast<TaskCardView *>(downloadingTaskView),
                               static_cast<TaskCardView *>(successTaskView),
                               static_cast<TaskCardView *>(failedTaskView)}) {
        // A list emptied under the focus gives it to its selector.
        connect(list, &TaskCardView::focusLeftEmptyList, this, [this](Qt::FocusReason reason) {
            if (QWidget *item = pivot->currentItem(); item && item->isVisible())
                item->setFocus(reason);
        });
    }
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, &TaskInterface::_onScrollRangeChanged);
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        // Scrolled elsewhere by the user: End no longer holds.
        if (!m_scrolling && value != bar->maximum())
            m_endFollowed = false;
    });

    Z3I8ZEService *service = z3i8zeService();
    connect(service, &Z3I8ZEService::taskCreated, this, &TaskInterface::_onTaskCreated);
    connect(service, qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(&Z3I8ZEService::progressChanged),
            this, &TaskInterface::_onProgressChanged);
    connect(service,
            qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(&Z3I8ZEService::progressChanged),
            this, &TaskInterface::_onRecordingProgressChanged);
    connect(service, &Z3I8ZEService::taskEnded, this, &TaskInterface::_onTaskEnded);
    connect(service, &Z3I8ZEService::coverSaved, this, &TaskInterface::_onCoverSaved);
    connect(downloadTaskService(), &DownloadTaskService::videosSpared, sparedVideosBar, &SparedVideosBar::tell);
    connect(downloadTaskService(), &DownloadTaskService::deleteRefused, this, &TaskInterface::putBackNotDeleted);
    connect(service, &Z3I8ZEService::videosToGo, sparedVideosBar, &SparedVideosBar::close);
    // The view changes its height as bars come: the empty list's card goes
    // with it, and the selection's command bar stays above them.
    connect(infoBarArea(), &lumetta::InfoBarArea::heightChanged, m_listStatus, &TaskListStatus::place);
    connect(infoBarArea(), &lumetta::InfoBarArea::heightChanged, this, [this] {
        for (TaskCardView *list : {static_cast<TaskCardView *>(downloadingTaskView),
                                   static_cast<TaskCardView *>(successTaskView),
                                   static_cast<TaskCardView *>(failedTaskView)})
            list->placeCommandView();
    });
}

TaskCardView *TaskInterface::_currentView() const
{
    return qobject_cast<TaskCardView *>(stackedWidget->currentWidget());
}

void TaskInterface::_onCurrentWidgetChanged()
{
    // The page scrolls for the list it shows: each list's own place is kept,
    // by its row, as the width may change while another list is shown.
    m_endFollowed = false;
    if (m_shownList)
        m_scrollPlaces.insert(m_shownList, _scrollPlace(qobject_cast<TaskCardView *>(m_shownList.data())));
    m_shownList = stackedWidget->currentWidget();

    for (int i = 0; i < stackedWidget->count(); ++i) {
        if (auto *list = qobject_cast<TaskCardView *>(stackedWidget->widget(i)))
            list->setSelectionMode(false);
    }
    if (QWidget *shown = stackedWidget->currentWidget())
        pivot->setCurrentItem(shown->objectName());
    _updateEmptyStatus();
    _scrollTo(_currentView(), m_scrollPlaces.value(m_shownList));
}

TaskInterface::ScrollPlace TaskInterface::_scrollPlace(TaskCardView *list) const
{
    ScrollPlace place;
    place.value = verticalScrollBar()->value();
    if (!list || place.value <= 0)
        return place;
    const int y = place.value - list->mapTo(view, QPoint(0, 0)).y();
    place.row = y < 0 ? -1 : list->rowAt(y);
    if (place.row < 0)
        return place;
    place.id = list->rows.at(place.row)->id();
    place.into = y - list->rowRect(place.row).top();
    return place;
}

void TaskInterface::_settleLayouts(const QWidget *list)
{
    // The range and the rows' places are the new ones once the layouts have
    // run: rows that just came in are in the range only then. A layout that
    // runs asks its parent's for a pass of its own, posted after this one:
    // a pass for each level from the list up to the page.
    const QWidget *level = list;
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        level = level ? level->parentWidget() : nullptr;
    } while (level && level != this);
}

void TaskInterface::_scrollTo(TaskCardView *list, const ScrollPlace &place)
{
    _settleLayouts(list);
    int value = place.value;
    if (list && place.row >= 0) {
        int row = place.row;
        // Rows may have come or gone above it meanwhile: the id finds it then.
        if (row >= list->count() || list->rows.at(row)->id() != place.id) {
            const TaskRow *found = list->rows.find(place.id);
            row = found ? list->rows.indexOf(found) : -1;
        }
        if (row >= 0) {
            const QRect rect = list->rowRect(row);
            value = list->mapTo(view, rect.topLeft()).y() + qMin(place.into, rect.height());
        }
    }
    QScopedValueRollback<bool> scrolling(m_scrolling, true);
    verticalScrollBar()->setValue(value);
}

void TaskInterface::_scrollToEdge(bool end)
{
    _settleLayouts(_currentView());
    QScrollBar *bar = verticalScrollBar();
    // A list still being read grows below what is shown: its end is not
    // there yet, and the view follows it until it is.
    auto *stored = qobject_cast<StoredTaskCardView *>(_currentView());
    m_endFollowed = end && stored && stored->hasUnreadRows();
    QScopedValueRollback<bool> scrolling(m_scrolling, true);
    bar->setValue(end ? bar->maximum() : bar->minimum());
}

void TaskInterface::_onScrollRangeChanged()
{
    if (!m_endFollowed)
        return;
    QScrollBar *bar = verticalScrollBar();
    {
        QScopedValueRollback<bool> scrolling(m_scrolling, true);
        bar->setValue(bar->maximum());
    }
    // End took the focus to the last row: it follows the end as it grows.
    if (TaskCardView *list = _currentView(); list && list->hasFocusedCard() && !list->isFocusedCardShown())
        list->focusRowInView(true);
    auto *stored = qobject_cast<StoredTaskCardView *>(_currentView());
    if (!stored || !stored->hasUnreadRows())
        m_endFollowed = false;
}

void TaskInterface::keyPressEvent(QKeyEvent *e)
{
    TaskCardView *list = _currentView();
    const bool plain = !(e->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier));
    if (plain && (e->key() == Qt::Key_Home || e->key() == Qt::Key_End)) {
        const bool end = e->key() == Qt::Key_End;
        _scrollToEdge(end);
        // A card's control with the focus: the focus goes along.
        if (list && list->hasFocusedCard())
            list->focusRowInView(end);
        e->accept();
        return;
    }
    const bool down = e->matches(QKeySequence::MoveToNextPage);
    const bool up = e->matches(QKeySequence::MoveToPreviousPage);
    Interface::keyPressEvent(e);
    // A page scrolled away from the card with the focus: the focus comes to
    // the row next to it in view.
    if ((down || up) && list && list->hasFocusedCard() && !list->isFocusedCardShown())
        list->focusRowInView(up);
}

TaskInterface::~TaskInterface()
{
    // A delete that ends as its list goes (a Delete of everything while the
    // history came in) tells nobody: its bar would be made on a page that is
    // being destroyed.
    delete sparedVideosBar;
    sparedVideosBar = nullptr;
}

void TaskInterface::_deleteWhereItIs(const TaskPtr &task, bool deleteFile)
{
    // A download that ended while its delete was asked is in the Finished or
    // Failed list by now: it is deleted there, as that list deletes.
    for (TaskCardView *list : {static_cast<TaskCardView *>(downloadingTaskView),
                               static_cast<TaskCardView *>(successTaskView),
                               static_cast<TaskCardView *>(failedTaskView)}) {
        if (list->deleteTask(task, deleteFile))
            return;
    }
}

void TaskInterface::_deleteEndedWhileAsked(const TaskPtr &task, bool deleteFile)
{
    // "Remove file" agreed to lose a download's partial files, not the video
    // it has become meanwhile.
    if (task->status != TaskStatus::SUCCESS) {
        _deleteWhereItIs(task, deleteFile);
        return;
    }
    const QString title = QCoreApplication::translate("TaskInterface", "Task kept");
    const QString content = QCoreApplication::translate("TaskInterface",
                                                        "\"%1\" finished while you were asked and was kept")
                                .arg(task->fileName);
    if (!_isBarShown(title, content))
        showLastingBar(lumetta::InfoBarIcon::INFORMATION, title, content, this, QString(), Qt::Horizontal);
}

void TaskInterface::setHistoryWaiting(bool waiting)
{
    if (m_historyWaiting == waiting)
        return;
    m_historyWaiting = waiting;
    _updateEmptyStatus();
}

void TaskInterface::showStoredLater(const QList<TaskPtr> &tasks)
{
    _toTheirLists(tasks, &StoredTaskCardView::placeStored);
}

void TaskInterface::putBackNotDeleted(const QList<TaskPtr> &tasks)
{
    _toTheirLists(tasks, &StoredTaskCardView::putBack);
}

void TaskInterface::_toTheirLists(const QList<TaskPtr> &tasks,
                                  void (StoredTaskCardView::*place)(const QList<TaskPtr> &))
{
    QList<TaskPtr> finished;
    QList<TaskPtr> failed;
    for (const TaskPtr &task : tasks) {
        if (task->status == TaskStatus::SUCCESS)
            finished << task;
        else if (task->status == TaskStatus::FAILED)
            failed << task;
    }
    (successTaskView->*place)(finished);
    (failedTaskView->*place)(failed);
    _updateEmptyStatus();
}

void TaskInterface::dropDeletedLater(const QStringList &ids)
{
    successTaskView->dropDeleted(ids);
    failedTaskView->dropDeleted(ids);
    _updateEmptyStatus();
}

void TaskInterface::_updateEmptyStatus()
{
    TaskCardView *list = _currentView();
    TaskListStatus::Shown shown;
    shown.list = list;
    shown.empty = list && list->count() == 0;
    if (const auto *stored = qobject_cast<const StoredTaskCardView *>(list)) {
        shown.stored = true;
        shown.finished = stored == successTaskView;
        shown.unread = stored->isUnread();
        shown.readFailure = stored->readFailure();
    }
    shown.historyWaiting = m_historyWaiting;
    m_listStatus->tell(shown);
}

void TaskInterface::_onTaskCreated(const TaskPtr &task)
{
    downloadingTaskView->addTask(task);
    if (stackedWidget->currentIndex() == 0)
        emptyStatusWidget->hide();
}

void TaskInterface::_onProgressChanged(const TaskPtr &task, const VODDownloadProgressInfo &info)
{
    downloadingTaskView->setProgress(task, info);
}

void TaskInterface::_onRecordingProgressChanged(const TaskPtr &task, const LiveDownloadProgressInfo &info)
{
    downloadingTaskView->setProgress(task, info);
}

void TaskInterface::_onTaskEnded(const TaskPtr &task, bool isSuccess, const QString &errorMsg)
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

void TaskInterface::_restart(const TaskPtr &task)
{
    if (m_restarts->add(task))
        tellDownloaderUsable();
    else if (!_isBarShown(downloaderMissingTitle(), downloaderMissingContent()))
        showDownloaderMissing(this);
}

void TaskInterface::_tellRestart(bool success, const QString &refusal, const QString &renamedTo,
                                 DownloadNamePlanner::NameTaken takenBy)
{
    const QString title = success ? QCoreApplication::translate("TaskInterface", "Task created")
                                  : QCoreApplication::translate("TaskInterface", "Task failed");
    QString content = QCoreApplication::translate("TaskInterface", "Please check the download task");
    // The video will not be found under the task's name.
    if (success && !renamedTo.isEmpty())
        content += QLatin1Char('\n') + DownloadNamePlanner::renamedText(takenBy, {renamedTo});
    if (!success) {
        content = refusal.isEmpty() ? QCoreApplication::translate("TaskInterface", "Please check the error log")
                                    : refusal;
    }
    // Restarting many selected tasks: one bar tells of them all.
    if (_isBarShown(title, content))
        return;

    InfoBar *bar = nullptr;
    auto *button = new PushButton(QCoreApplication::translate("TaskInterface", "Check"));
    if (success) {
        bar = InfoBar::success(title, content, Qt::Horizontal, true, kTaskCreatedDuration, InfoBarPosition::BOTTOM,
                               this);
        connect(button, &QAbstractButton::clicked, signalBus(), &SignalBus::switchToTaskInterfaceSig);
    } else {
        bar = showLastingBar(lumetta::InfoBarIcon::ERROR, title, content, this, QString(), Qt::Horizontal);
        connect(button, &QAbstractButton::clicked, this, [this] { showDownloadLog(this); });
    }
    bar->widgetLayout->insertSpacing(0, 10);
    bar->addWidget(button);
}

bool TaskInterface::_isBarShown(const QString &title, const QString &content) const
{
    // Hidden with the page is still shown, and so is one folded in the bar
    // area; a closed bar is hidden itself.
    const QList<InfoBar *> bars = findChildren<InfoBar *>(Qt::FindDirectChildrenOnly);
    return std::any_of(bars.cbegin(), bars.cend(), [&](const InfoBar *bar) {
        return (!bar->isHidden() || infoBarArea()->holds(bar)) && bar->title == title && bar->content == content;
    });
}

void TaskInterface::resizeEvent(QResizeEvent *e)
{
    // Rows change height with the width: the row at the top stays there. The
    // place is the one before the first resize of a burst, and the view goes
    // back to it once the burst's layouts have run.
    if (!m_placeBeforeResize && !m_endFollowed) {
        const ScrollPlace place = _scrollPlace(_currentView());
        if (place.row >= 0) {
            m_placeBeforeResize = place;
            m_resizedList = _currentView();
            QMetaObject::invokeMethod(this, &TaskInterface::_scrollAfterResize, Qt::QueuedConnection);
        }
    }
    Interface::resizeEvent(e);
    m_listStatus->place();
    if (m_endFollowed)
        _onScrollRangeChanged();
}

void TaskInterface::_scrollAfterResize()
{
    const std::optional<ScrollPlace> place = std::exchange(m_placeBeforeResize, std::nullopt);
    // Another list shown meanwhile goes to its own place; End followed keeps
    // to the end.
    if (place && m_resizedList && m_resizedList == _currentView() && !m_endFollowed)
        _scrollTo(m_resizedList, *place);
}

} // namespace cadmora
