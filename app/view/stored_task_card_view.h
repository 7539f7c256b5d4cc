#pragma once

#include "app/service/files/task_deletion.h"
#include "app/store/entity/task.h"
#include "app/view/stored_task_pager.h"
#include "app/view/task_card_view.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class QShowEvent;

namespace cadmora {

// A list of ended tasks that fills itself with the stored tasks of its
// status (StoredTaskPager): pages of summaries, newest first, each on screen
// as it comes, in
// the end as if they had been added at once (newest on top, tasks added
// meanwhile above them, one cardCountChanged after the last page).
// The Finished list (TaskStatus::SUCCESS, object name "finished") and the
// Failed list (TaskStatus::FAILED, "failed") differ only in the status read;
// the cards made and the delete their tasks take follow from it.
class StoredTaskCardView : public TaskCardView
{
    Q_OBJECT
public:
    explicit StoredTaskCardView(int status, QWidget *parent = nullptr);

    // Records as the store once answered a whole status: oldest first.
    // They go in as one more page.
    void _loadTasks(const QList<TaskPtr> &tasks);
    bool isLoading() const { return _isLoading; }
    // Stored rows are still to be read: the list is not whole yet.
    bool hasUnreadRows() const { return m_pager->isReading(); }
    // No page of stored rows has come yet: the list may not be as empty as it looks.
    bool isUnread() const { return m_pager->isUnread(); }
    // Why the last read of stored rows failed, in SQLite's words; empty once
    // one has gone through. The rows not read are asked for again when the
    // list comes on show, below those read before.
    QString readFailure() const { return m_pager->readFailure(); }

    // Tasks stored after the list began to be read (writes another copy held
    // in the kept file): each shows as if it had been stored at the start,
    // among the stored rows in its place by time, and not at all when the
    // list has a row of its id; one that a page still to come brings is left
    // to that page.
    void placeStored(const QList<TaskPtr> &tasks);
    // Tasks deleted from the store meanwhile: their rows go, and no page
    // read before the delete brings them back.
    void dropDeleted(const QStringList &ids);
    // Tasks whose delete the store refused: each is in the list again as it
    // was, in its place by time, unchecked and kept from a Delete of
    // everything that is still under way (it would be refused again).
    void putBack(const QList<TaskPtr> &tasks);

signals:
    // A page of stored tasks has gone in: the list is no longer empty, though
    // its count is told only at the end.
    void rowsLoaded();
    // isUnread() or readFailure() has changed.
    void readStateChanged();

protected:
    void showEvent(QShowEvent *e) override;

    TaskCardBase *createCard(const TaskPtr &task) override;
    // Removes every checked row's task and record at once.
    void removeCheckedRows(bool deleteFile) override;
    void _rowAdded(const TaskRow &row) override;
    void _rowRemoved(const TaskRow &row) override;

private:
    struct Kind;
    static const Kind &_kindOf(int status);

    // A page as the pager read it; its rows go in as one more load.
    void _onPage(const QList<TaskSummary> &page);
    void _onReadFailed();
    void _onReadFinished();
    // Page rows go in above the rows there before the load, below those of
    // the pages before.
    void _insertLoaded(std::vector<std::unique_ptr<TaskRow>> loaded);
    // Deletes the rows of a page that a Delete of everything took in before
    // they were read; answers the others.
    std::vector<std::unique_ptr<TaskRow>> _deleteUnread(std::vector<std::unique_ptr<TaskRow>> loaded);
    // Stored rows that come in: a Delete of everything takes those it did not
    // see, Select All checks the others.
    void _admitStored(std::vector<std::unique_ptr<TaskRow>> &loaded);
    // Puts the stored task's row in its place among the stored rows now.
    void _placeNow(const TaskSummary &summary);
    // The tasks stored later that no page brings any more (all of them once
    // the reading is done) go in their place.
    void _placeThoseNotComing(bool all);
    void _finishLoad();

    const Kind &m_kind;
    StoredTaskPager *m_pager;
    // The last answer was a failure: the rows on show came after it.
    bool m_afterFailedRead = false;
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
    // Tasks stored later that a page still to come brings, by id.
    QHash<QString, TaskSummary> m_placeLater;
    // Tasks deleted later: a page read before the delete holds them still.
    QSet<QString> m_deletedLater;
};

} // namespace cadmora
