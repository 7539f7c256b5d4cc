#pragma once

#include "app/common/database/entity/task.h"
#include "app/components/interface.h"
#include "app/service/download_progress_info.h"

#include "toolkit/components/widgets/command_bar.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QPointF>
#include <QSet>
#include <QStackedWidget>

class QGraphicsDropShadowEffect;
class QVBoxLayout;
class SegmentedWidget;

namespace lumetta {
class Action;
}

namespace cadmora {

class EmptyStatusWidget;
class TaskCardBase;

inline constexpr QSize kTaskCommandIconSize{18, 18};
inline constexpr qreal kTaskCommandShadowBlur = 35;
inline constexpr QPointF kTaskCommandShadowOffset{0, 8};
inline constexpr int kTaskCommandShadowAlphaLight = 30;
inline constexpr int kTaskCommandShadowAlphaDark = 80;
// Gap between the floating bar and the window's bottom edge.
inline constexpr int kTaskCommandBottomMargin = 20;
inline constexpr int kTaskListSpacing = 5;
inline constexpr int kTaskListSideMargin = 30;
// Stored tasks are turned into cards for about this long per event-loop turn.
inline constexpr int kTaskLoadBatchMs = 12;
inline constexpr int kEmptyStatusMinWidth = 200;
inline constexpr int kTaskCreatedDuration = 3000;

// The floating bar of a list in selection mode: Restart, Delete, a separator,
// Select All and Cancel, on a panel with a soft shadow. The list connects the
// actions.
class TaskCommandBarView : public CommandBarView
{
    Q_OBJECT
public:
    explicit TaskCommandBarView(QWidget *parent = nullptr);

    // Fixes the width to the bar's buttons and separators with the panel's
    // margins, at once rather than at the first showing, so that the list
    // places the hidden bar by its final width.
    void fitToButtons();

    // The colour is the theme's of this moment; a later change keeps it.
    void setShadowEffect(qreal blurRadius = kTaskCommandShadowBlur,
                         const QPointF &offset = kTaskCommandShadowOffset);

    lumetta::Action *redownloadAction;
    lumetta::Action *deleteAction;
    lumetta::Action *selectAllAction;
    lumetta::Action *cancelAction;
    QGraphicsDropShadowEffect *shadowEffect = nullptr;
};

// The task page's stack of lists. Its hints are those of the list on show,
// so the page scrolls as far as that list needs and no further.
class TaskStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    explicit TaskStackedWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Wrapped card texts make the height depend on the width: asked of the
    // page on show too, not of the tallest page.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
};

// A column of task cards, newest on top, kept in display order and by task
// id, with a selection mode driven by the cards' check boxes and a floating
// command bar in the main window.
class TaskCardView : public QWidget
{
    Q_OBJECT
public:
    explicit TaskCardView(QWidget *parent = nullptr);
    ~TaskCardView() override;

    void addTask(const TaskPtr &task);
    void removeTask(const TaskPtr &task);
    TaskCardBase *findCard(const TaskPtr &task) const;
    int count() const { return int(cards.size()); }

    void setSelectionMode(bool enter);
    void selectAll();

    // A list the stack does not show takes no room: Qt's page stack asks
    // every page for these and keeps the largest.
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    QList<TaskCardBase *> cards;
    QHash<QString, TaskCardBase *> cardMap;
    int selectionCount = 0;
    bool isSelectionMode = false;
    // A child of the main window, which owns it; released with the list.
    QPointer<TaskCommandBarView> commandView;
    QVBoxLayout *vBoxLayout;

signals:
    void cardCountChanged(int count);

protected:
    virtual TaskCardBase *createCard(const TaskPtr &task) = 0;
    void resizeEvent(QResizeEvent *e) override;

    // Inserts a made card at `index` of the column and connects it.
    void _insertCard(int index, TaskCardBase *card);

protected slots:
    void _onCardCheckedChanged(bool checked);
    void _removeSelectedTasks();
    void _restartSelectedTasks();

protected:
    // While stored tasks are being loaded: the top card that was there
    // before the load (the stored cards go above it, as if added at once),
    // and the ids given a card since the load began, which a stored card
    // must not take over in the map.
    bool _isLoading = false;
    TaskCardBase *_loadBoundary = nullptr;
    QSet<QString> _claimedIds;

private:
    void _connectSignalToSlot();
};

// The running downloads: live or on-demand cards; nothing to restart.
class DownloadingTaskView : public TaskCardView
{
    Q_OBJECT
public:
    explicit DownloadingTaskView(QWidget *parent = nullptr);

protected:
    TaskCardBase *createCard(const TaskPtr &task) override;
};

// A list of ended tasks that fills itself with the stored tasks of its
// status, a batch of cards per event-loop turn so that the window keeps
// answering, ending as if they had been added at once: newest on top, cards
// added meanwhile above them, one cardCountChanged after the last.
class StoredTaskCardView : public TaskCardView
{
    Q_OBJECT
public:
    // Oldest first, as stored. A second answer during a load finishes the
    // first at once.
    void _loadTasks(const QList<TaskPtr> &tasks);
    bool isLoading() const { return _isLoading; }

protected:
    StoredTaskCardView(int status, QWidget *parent);

private:
    void _loadBatch();
    void _finishLoad();

    // Still to be made, oldest first: taken from the back.
    QList<TaskPtr> m_pending;
};

class SuccessTaskView : public StoredTaskCardView
{
    Q_OBJECT
public:
    explicit SuccessTaskView(QWidget *parent = nullptr);

protected:
    TaskCardBase *createCard(const TaskPtr &task) override;
};

class FailedTaskView : public StoredTaskCardView
{
    Q_OBJECT
public:
    explicit FailedTaskView(QWidget *parent = nullptr);

protected:
    TaskCardBase *createCard(const TaskPtr &task) override;
};

// The task page: the Downloading, Finished and Failed lists under a
// segmented control, following the download service from a task's creation
// to its end, with an empty-state card over a list without cards.
class TaskInterface : public Interface
{
    Q_OBJECT
public:
    explicit TaskInterface(QWidget *parent = nullptr);

    SegmentedWidget *pivot;
    TaskStackedWidget *stackedWidget;
    DownloadingTaskView *downloadingTaskView;
    SuccessTaskView *successTaskView;
    FailedTaskView *failedTaskView;
    EmptyStatusWidget *emptyStatusWidget;

protected:
    void resizeEvent(QResizeEvent *e) override;

private slots:
    void _onTaskCreated(const cadmora::TaskPtr &task);
    void _onDownloadProgressChanged(const cadmora::TaskPtr &task, const cadmora::VODDownloadProgressInfo &info);
    void _onLiveDownloadProgressChanged(const cadmora::TaskPtr &task,
                                        const cadmora::LiveDownloadProgressInfo &info);
    void _onDownloadFinished(const cadmora::TaskPtr &task, bool isSuccess, const QString &errorMsg);
    void _onCoverSaved(const cadmora::TaskPtr &task);
    void _onCurrentWidgetChanged();
    void _updateEmptyStatus();
    void _redownload(const cadmora::TaskPtr &task);

private:
    void _initWidgets();
    void _initLayout();
    void _connectSignalToSlot();
    TaskCardView *_currentView() const;
};

} // namespace cadmora
