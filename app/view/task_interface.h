#pragma once

#include "app/components/interface.h"
#include "app/components/task_list_status.h"
#include "app/service/download_name_planner.h"
#include "app/service/run/download_progress_info.h"
#include "app/store/entity/task.h"
#include "app/view/downloading_task_view.h"
#include "app/view/stored_task_card_view.h"
#include "app/view/task_card_view.h"

#include <QHash>
#include <QPointer>
#include <QStackedWidget>

#include <optional>

class SegmentedWidget;

namespace cadmora {

class EmptyStatusWidget;
class SparedVideosBar;
class RestartQueue;

inline constexpr int kTaskCreatedDuration = 3000;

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

// The task page: the Downloading, Finished and Failed lists under a
// segmented control, following the download service from a task's creation
// to its end, with an empty-state card over a list without cards.
class TaskInterface : public Interface
{
    Q_OBJECT
public:
    explicit TaskInterface(QWidget *parent = nullptr);
    ~TaskInterface() override;

    SegmentedWidget *pivot;
    TaskStackedWidget *stackedWidget;
    DownloadingTaskView *downloadingTaskView;
    StoredTaskCardView *successTaskView;
    StoredTaskCardView *failedTaskView;
    EmptyStatusWidget *emptyStatusWidget;
    // Tells of the videos a delete with "Remove file" spared.
    SparedVideosBar *sparedVideosBar;

    // A read of the stored lists waits for the store (another program
    // holds it): a list not read yet says so rather than that it is empty.
    void setHistoryWaiting(bool waiting);
    // Tasks the store took after the lists were read (writes another copy
    // held in the kept file): each shows in its own list as if it had been
    // stored at the start; deleted ones (also by another copy) leave the lists.
    void showStoredLater(const QList<cadmora::TaskPtr> &tasks);
    void dropDeletedLater(const QStringList &ids);
    // Tasks whose delete the store refused are in their lists again.
    void putBackNotDeleted(const QList<cadmora::TaskPtr> &tasks);

protected:
    void resizeEvent(QResizeEvent *e) override;
    // Home and End go to the top and the end of the list on show.
    void keyPressEvent(QKeyEvent *e) override;

private slots:
    void _onTaskCreated(const cadmora::TaskPtr &task);
    void _onProgressChanged(const cadmora::TaskPtr &task, const cadmora::VODDownloadProgressInfo &info);
    void _onRecordingProgressChanged(const cadmora::TaskPtr &task,
                                        const cadmora::LiveDownloadProgressInfo &info);
    void _onTaskEnded(const cadmora::TaskPtr &task, bool isSuccess, const QString &errorMsg);
    void _onCoverSaved(const cadmora::TaskPtr &task);
    void _onCurrentWidgetChanged();
    void _updateEmptyStatus();
    void _restart(const cadmora::TaskPtr &task);
    void _deleteWhereItIs(const cadmora::TaskPtr &task, bool deleteFile);
    // A delete asked on the Downloading list whose download ended before the
    // answer: a finished task is kept, with a bar that says so; a failed one
    // is deleted as asked.
    void _deleteEndedWhileAsked(const cadmora::TaskPtr &task, bool deleteFile);

private:
    // Tab goes from the list selector to the list on show, then to its
    // command bar; the page itself is no stop.
    void _initKeyboardFocus();
    // Where a list is scrolled to: the row at the viewport's top and how far
    // into it, and the bar's value for when that row is gone.
    struct ScrollPlace
    {
        int value = 0;
        int row = -1;
        QString id;
        int into = 0;
    };

    void _initWidgets();
    void _initLayout();
    // Hands each ended task to its list's `place`, finished or failed.
    void _toTheirLists(const QList<cadmora::TaskPtr> &tasks,
                       void (StoredTaskCardView::*place)(const QList<cadmora::TaskPtr> &));
    void _connectSignalToSlot();
    TaskCardView *_currentView() const;
    // Tells how a restart went: a bar, one for many alike; the name a
    // started one took when it is not its own.
    void _tellRestart(bool started, const QString &refusal, const QString &renamedTo,
                      DownloadNamePlanner::NameTaken takenBy);
    // Whether a bar of the page that is not closed yet says just that.
    bool _isBarShown(const QString &title, const QString &content) const;
    ScrollPlace _scrollPlace(TaskCardView *list) const;
    // Runs the layouts still due between the list and the page.
    void _settleLayouts(const QWidget *list);
    // Scrolls so that the place's row is where it was, once the layouts have
    // given the list its size.
    void _scrollTo(TaskCardView *list, const ScrollPlace &place);
    void _scrollToEdge(bool end);
    void _onScrollRangeChanged();
    // Puts the row of the place taken before a burst of resizes back at the
    // top, once for the burst.
    void _scrollAfterResize();

    RestartQueue *m_restarts;
    TaskListStatus *m_listStatus = nullptr;
    bool m_historyWaiting = false;
    // Each list's scroll position while another is shown.
    QHash<const QWidget *, ScrollPlace> m_scrollPlaces;
    QPointer<QWidget> m_shownList;
    // End was pressed while the list was still being read: the view follows
    // its end until it is whole, or until the user scrolls elsewhere.
    bool m_endFollowed = false;
    bool m_scrolling = false;
    // Where the list on show was before the resizes since the last pass of
    // the event loop: a drag of the window's edge resizes it many times.
    std::optional<ScrollPlace> m_placeBeforeResize;
    QPointer<TaskCardView> m_resizedList;
};

} // namespace cadmora
