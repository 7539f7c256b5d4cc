#pragma once

#include "app/common/database/entity/task.h"
#include "app/components/interface.h"
#include "app/service/download_progress_info.h"
#include "app/service/task_deletion.h"
#include "app/components/task_command_bar_view.h"
#include "app/view/task_rows.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QQueue>
#include <QStackedWidget>
#include <QTimer>

#include <functional>
#include <limits>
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

inline constexpr int kTaskListSpacing = 5;
inline constexpr int kTaskListSideMargin = 30;
// Stored tasks come in pages: a small first one, so that the newest are on
// screen at once, then larger ones.
inline constexpr int kTaskFirstPageRows = 100;
inline constexpr int kTaskPageRows = 1000;
// Cards are bound this far (in viewport heights) beyond the part that can be
// seen, so that scrolling finds them ready; and at most this many are kept
// spare per kind.
inline constexpr double kTaskPrefetchScreens = 0.5;
inline constexpr int kTaskSpareCards = 4;
// New cards made per turn of the event loop (but as many as scrolling
// needs), and of those at most this many for the rows just out of view.
inline constexpr int kTaskCardsMadePerTurn = 2;
inline constexpr int kTaskCardsMadeAhead = 1;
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

// A column of task cards, newest on top. The list keeps its tasks as rows
// (TaskRows) and shows cards only for the rows in and near the part of it
// that can be seen, re-using them as the user scrolls; its height is that of
// all its rows, so that the page's scroll range is the whole list's. Every
// row is sized as its card would be, from the cards' own layout. A selection
// mode driven by the cards' check boxes keeps the check states in the rows
// and shows a floating command bar in the main window.
//
// From the keyboard the list is one stop of its window's Tab chain, which
// hands the focus to the row in view; from there Tab goes through each
// card's controls and on to the next row's, scrolling it into view, and
// leaves the list after the last row (Backtab likewise upwards). The card
// with the focus keeps its row while it scrolls out of view, and when the
// row goes the focus goes to the row that takes its place.
class TaskCardView : public QWidget
{
    Q_OBJECT
public:
    explicit TaskCardView(QWidget *parent = nullptr);
    ~TaskCardView() override;

    void addTask(const TaskPtr &task);
    void removeTask(const TaskPtr &task);
    // The card that shows the task's row now: rows out of view have none.
    TaskCardBase *findCard(const TaskPtr &task) const;
    int count() const { return rows.count(); }
    // The task of the row at `index`, 0 the top; a stored row's is made from
    // its summary.
    TaskPtr taskAt(int index) const;
    // Where the row at `index` is in the list, as its card is placed.
    QRect rowRect(int index);
    // The row at `y` in the list (the one above, in the gap after it); -1
    // when the list is empty.
    int rowAt(int y);
    // Deletes the task's row as its card's Delete does (its record, files or
    // download go too), shown or not; false when the list holds no row of
    // the task's id.
    bool deleteTask(const TaskPtr &task, bool deleteFile);

    void setSelectionMode(bool enter);

    // Whether the focus is on a control of one of the list's cards.
    bool hasFocusedCard() const { return _focusedCard() != nullptr; }
    // Whether some of the card with the focus is in view.
    bool isFocusedCardShown() const;
    // Gives the focus to the first (or the last) row wholly in view, to the
    // control in the place of the one that has it.
    void focusRowInView(bool last);
    // Checks every row. Until selection mode ends, rows that the list still
    // reads from the store are taken in checked too; rows added meanwhile
    // are not.
    virtual void selectAll();

    QSize sizeHint() const override;
    // A list the stack does not show takes no room: Qt's page stack asks
    // every page for these and keeps the largest.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    TaskRows rows;
    int selectionCount = 0;
    bool isSelectionMode = false;
    // A child of the main window, which owns it; released with the list.
    QPointer<TaskCommandBarView> commandView;

signals:
    void cardCountChanged(int count);
    // A delete confirmed on one of the list's cards for a task that left the
    // list meanwhile (its download ended): the list that holds it now
    // deletes it.
    void deleteConfirmedElsewhere(const cadmora::TaskPtr &task, bool deleteFile);
    // The focus was on the list, which has no row left to give it to.
    void focusLeftEmptyList(Qt::FocusReason reason);

protected:
    virtual TaskCardBase *createCard(const TaskPtr &task) = 0;
    // Which of the list's card classes shows the row: a pool, and a card that
    // sizes rows, for each.
    virtual int cardKind(const TaskRow &row) const;
    // Puts the row on a card: its task and the row's selection.
    virtual void _bindCard(TaskCardBase *card, const TaskRow &row);
    // addTask has put the row on top.
    virtual void _rowAdded(const TaskRow &row);
    // The row has left the list; it is destroyed after this.
    virtual void _rowRemoved(const TaskRow &row);
    // What a confirmed Delete does: each checked row's card removes its task
    // (rows out of view act through a card bound to them for the moment).
    virtual void _removeCheckedRows(bool deleteFile);

    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    // The list as a stop of the chain passes the focus on to a row in view.
    void focusInEvent(QFocusEvent *e) override;
    // Tab and Backtab from a card's control, and a control that hides.
    bool focusNextPrevChild(bool next) override;

    // Rows go in at `index` together; each takes its id over unless `takesId`
    // says no. Emits nothing. Their cards are shown at once, or with
    // `showNow` false in the next turn of the event loop.
    void _insertRows(int index, std::vector<std::unique_ptr<TaskRow>> added,
                     const std::function<bool(const TaskRow &)> &takesId = {}, bool showNow = true);
    // Takes out every row `removed` picks in one pass, then reports as that
    // many removals one by one would: one cardCountChanged each.
    void _removeRows(const std::function<bool(const TaskRow &)> &removed);
    // The card showing the row, or one bound to it until the next use: lets
    // an action reach a row in the card's own way, shown or not.
    TaskCardBase *_actingCard(TaskRow *row);
    // The tasks of the checked rows, top first.
    QList<TaskPtr> _checkedTasks() const;
    // Select All holds: selection mode has not ended since.
    bool _isAllSelected() const { return m_allSelected; }
    // Follows the card's signals; every card of the list is made known here.
    virtual void _connectCard(TaskCardBase *card);

protected slots:
    void _onCardCheckedChanged(bool checked);
    void _removeSelectedTasks();
    void _restartSelectedTasks();

private:
    struct KindMetrics;

    void _connectSignalToSlot();
    // Every row sized for that card width and the mode of this moment.
    void _layoutRowsFor(int cardWidth);
    int _rowHeight(TaskRow &row, int cardWidth);
    KindMetrics &_metrics(int kind, const TaskRow &sample, int cardWidth);
    // Measures the class's sizer card at that width in the mode of this moment.
    void _measure(int kind, KindMetrics &metrics, int cardWidth);
    // After a restyle: the rows are sized again only if a card class now
    // measures otherwise.
    void _remeasureAfterRestyle();
    QList<TaskCardBase *> &_poolOf(int kind);
    void _placesChanged();
    static int _cardWidthIn(int listWidth) { return qMax(0, listWidth - 2 * kTaskListSideMargin); }
    int _cardWidth() const { return _cardWidthIn(width()); }
    // The card width the rows are sized for, else the list's own.
    int _sizingWidth() const { return m_sizedWidth >= 0 ? m_sizedWidth : _cardWidth(); }
    int _contentHeight() const;
    int _rowAt(int y) const;
    // Binds cards to the rows that can be seen or are about to be, frees the
    // others; makes at most `budget` new cards, and the others later.
    static constexpr int kAllCards = std::numeric_limits<int>::max();
    void _realize(int budget = kTaskCardsMadePerTurn);
    // The part of the list that its ancestors let show, in its own coordinates.
    QRect _shownRect() const;
    void _followScrollArea();
    void _realizeAfterPaint();
    void _release(TaskCardBase *card);
    // A card made for the list: its controls are reached through the list,
    // never through the window's chain, where they stand in the order of
    // making rather than of their rows.
    void _adoptCard(TaskCardBase *card);
    // The bound card whose control has the focus, or null.
    TaskCardBase *_focusedCard() const;
    // The index of the bound card's row.
    int _indexOfCard(const TaskCardBase *card) const;
    // The first (or last) row wholly in view, else partly; -1 without rows.
    int _rowInView(bool last);
    // Scrolls the row into view.
    void _showRow(int index);
    // Gives the focus to the row's control at `control` of its stops (the
    // last one past the end, from the end when negative).
    bool _focusRow(int index, int control, Qt::FocusReason reason);
    // Into the rows in view, or, without rows, out of the list.
    void _focusIntoRows(Qt::FocusReason reason);
    // To the stop of the window's chain before or after the list.
    void _focusOutside(bool next);
    void _onFocusOutlivedTask(TaskCardBase *card, const TaskPtr &asked, int control, Qt::FocusReason reason);
    void _onCardChecked(TaskCardBase *card, bool checked);
    void _setRowChecked(TaskRow *row, bool checked);

    // Metrics per kind; width and mode they are for.
    std::vector<std::unique_ptr<KindMetrics>> m_metrics;
    int m_sizedWidth = -1;
    bool m_sizedForSelection = false;
    // Top of each row, and the sum of heights and gaps, valid unless dirty.
    mutable std::vector<int> m_offsets;
    mutable bool m_offsetsDirty = true;
    qint64 m_heightSum = 0;

    QHash<const TaskRow *, TaskCardBase *> m_cardOfRow;
    QHash<TaskCardBase *, TaskRow *> m_rowOfCard;
    std::vector<QList<TaskCardBase *>> m_pool;
    QPointer<QAbstractScrollArea> m_scrollArea;
    bool m_realizing = false;
    // Cards made in this turn of the event loop; the next call of the timer
    // starts the count anew.
    int m_madeThisTurn = 0;
    QTimer m_realizeLater;
    // A restyle reaches the list before its cards: they are measured once
    // all of them have it.
    QTimer m_remeasureLater;
    bool m_painted = false;
    bool m_waitingForPaint = false;
    bool m_allSelected = false;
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
