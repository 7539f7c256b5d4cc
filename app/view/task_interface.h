#pragma once

#include "app/common/database/entity/task.h"
#include "app/components/interface.h"
#include "app/service/download_progress_info.h"
#include "app/service/task_deletion.h"
#include "app/view/task_card_view.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QQueue>
#include <QStackedWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class InfoBar;
class QAbstractScrollArea;

class QVBoxLayout;
class SegmentedWidget;

namespace cadmora {

class EmptyStatusWidget;
class KeptVideosBar;
class TaskCardBase;

// Stored tasks come in pages: a small first one, so that the newest are on
// screen at once, then larger ones.
inline constexpr int kTaskFirstPageRows = 100;
inline constexpr int kTaskPageRows = 1000;
inline constexpr int kEmptyStatusMinWidth = 200;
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

// The running downloads: live or on-demand cards; nothing to restart. Each
// task's latest progress record stays with its row, so that a card shows
// it whenever the row comes into view.
class DownloadingTaskView : public TaskCardView
{
    Q_OBJECT
public:
    explicit DownloadingTaskView(QWidget *parent = nullptr);

    void setProgress(const TaskPtr &task, const VODDownloadProgressInfo &info);
    void setProgress(const TaskPtr &task, const LiveDownloadProgressInfo &info);
    // Stops the recording of the task's row as its card's stop does, shown
    // or not; nothing once it has ended.
    void stopRecording(const TaskPtr &task);

protected:
    TaskCardBase *createCard(const TaskPtr &task) override;
    int cardKind(const TaskRow &row) const override;
    void _bindCard(TaskCardBase *card, const TaskRow &row) override;
    void _rowRemoved(const TaskRow &row) override;
    void _connectCard(TaskCardBase *card) override;

private:
    // Keeps the record with the row and shows it on the row's card, if any.
    template<typename Card, typename Info>
    void _setProgress(const TaskPtr &task, const Info &info);

    QHash<const TaskRow *, std::variant<VODDownloadProgressInfo, LiveDownloadProgressInfo>> m_progress;
};

// A list of ended tasks that fills itself with the stored tasks of its
// status: pages of summaries, newest first, each on screen as it comes, in
// the end as if they had been added at once (newest on top, tasks added
// meanwhile above them, one cardCountChanged after the last page).
class StoredTaskCardView : public TaskCardView
{
    Q_OBJECT
public:
    // Records as the database once answered a whole status: oldest first.
    // They go in as one more page.
    void _loadTasks(const QList<TaskPtr> &tasks);
    bool isLoading() const { return _isLoading; }
    // Stored rows are still to be read: the list is not whole yet.
    bool hasUnreadRows() const { return m_paging; }
    // No page of stored rows has come yet: the list may not be as empty as it looks.
    bool isUnread() const { return m_pagesRead == 0; }
    // Why the last read of stored rows failed, in SQLite's words; empty once
    // one has gone through. The rows not read are asked for again when the
    // list comes on show, below those read before.
    QString readFailure() const { return m_readFailure; }

signals:
    // A page of stored tasks has gone in: the list is no longer empty, though
    // its count is told only at the end.
    void rowsLoaded();
    // isUnread() or readFailure() has changed.
    void readStateChanged();

protected:
    StoredTaskCardView(int status, QWidget *parent);

    void showEvent(QShowEvent *e) override;

    // Removes every checked row's task and record at once.
    void _removeCheckedRows(bool deleteFile) override;
    // A delete of this list's tasks (DownloadTaskService::deletion).
    virtual std::unique_ptr<TaskDeletion> _deletion(bool deleteFile) = 0;
    void _rowAdded(const TaskRow &row) override;
    void _rowRemoved(const TaskRow &row) override;

private:
    void _requestPage();
    // A page as answered; `failure`: why it could not be read.
    void _onPage(const QList<TaskSummary> &page, int limit, const QString &failure);
    // Page rows go in above the rows there before the load, below those of
    // the pages before.
    void _insertLoaded(std::vector<std::unique_ptr<TaskRow>> loaded);
    // Deletes the rows of a page that a Delete of everything took in before
    // they were read; answers the others.
    std::vector<std::unique_ptr<TaskRow>> _deleteUnread(std::vector<std::unique_ptr<TaskRow>> loaded);
    void _finishLoad();

    int m_status;
    bool m_paging = false;
    int m_pagesRead = 0;
    QString m_readFailure;
    // The last answer was a failure: the rows on show came after it.
    bool m_afterFailedRead = false;
    QVariant m_after;
    bool _isLoading = false;
    // While loading: the rows from before the load, which stay below the
    // stored ones, and the ids given a row since the load began, which a
    // stored row must not take over.
    QSet<const TaskRow *> m_rowsBeforeLoad;
    QSet<QString> m_claimedIds;
    // Set by a Delete confirmed while every row was selected and some were
    // still to be read: those go as they come, part of that delete, with
    // "Remove file" as answered. The delete ends with the load.
    std::unique_ptr<TaskDeletion> m_deleteUnread;
};

class SuccessTaskView : public StoredTaskCardView
{
    Q_OBJECT
public:
    explicit SuccessTaskView(QWidget *parent = nullptr);

protected:
    TaskCardBase *createCard(const TaskPtr &task) override;
    std::unique_ptr<TaskDeletion> _deletion(bool deleteFile) override;
};

class FailedTaskView : public StoredTaskCardView
{
    Q_OBJECT
public:
    explicit FailedTaskView(QWidget *parent = nullptr);

protected:
    TaskCardBase *createCard(const TaskPtr &task) override;
    std::unique_ptr<TaskDeletion> _deletion(bool deleteFile) override;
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
    SuccessTaskView *successTaskView;
    FailedTaskView *failedTaskView;
    EmptyStatusWidget *emptyStatusWidget;
    // Tells of the videos a delete with "Remove file" kept.
    KeptVideosBar *keptVideosBar;

    // A read of the stored lists waits for the database (another program
    // holds it): a list not read yet says so rather than that it is empty.
    void setHistoryWaiting(bool waiting);

protected:
    void resizeEvent(QResizeEvent *e) override;
    // Home and End go to the top and the end of the list on show.
    void keyPressEvent(QKeyEvent *e) override;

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
    // Centres the empty-state card on the page.
    void _placeEmptyStatus();
    // A stored list on show that could not be read whole but shows rows
    // (the empty card would say it) tells so in a bar, once while it is on
    // show; the bar goes when the list is read or another list shows.
    void _updateReadFailureBar(const StoredTaskCardView *stored);
    void _connectSignalToSlot();
    TaskCardView *_currentView() const;
    // Re-runs one request after the other, in the order asked, a stored
    // row's once its command has been read.
    void _runRestarts();
    void _restart(const TaskPtr &task);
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

    QQueue<TaskPtr> m_restarts;
    bool m_restarting = false;
    bool m_historyWaiting = false;
    QPointer<InfoBar> m_readFailureBar;
    // The list whose failure was told in a bar while it is on show.
    QPointer<const QWidget> m_readFailureTold;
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
