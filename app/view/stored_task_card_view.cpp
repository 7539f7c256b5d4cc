#include "app/view/stored_task_card_view.h"

#include "app/components/task_cards/failed_task_card.h"
#include "app/components/task_cards/success_task_card.h"
#include "app/components/task_cards/task_card_base.h"
#include "app/service/download_task_service.h"

#include <algorithm>
#include <iterator>

namespace cadmora {

// What follows from a stored list's status.
struct StoredTaskCardView::Kind
{
    int status;
    const char *objectName;
    // The first argument of DownloadTaskService::deletion.
    bool finished;
    TaskCardBase *(*makeCard)(const TaskPtr &task, QWidget *parent);
};

const StoredTaskCardView::Kind &StoredTaskCardView::_kindOf(int status)
{
    static const Kind kinds[] = {
        {TaskStatus::SUCCESS, "finished", true,
         [](const TaskPtr &task, QWidget *parent) -> TaskCardBase * { return new SuccessTaskCard(task, parent); }},
        {TaskStatus::FAILED, "failed", false,
         [](const TaskPtr &task, QWidget *parent) -> TaskCardBase * { return new FailedTaskCard(task, parent); }},
    };
    Q_ASSERT(status == TaskStatus::SUCCESS || status == TaskStatus::FAILED);
    return status == TaskStatus::SUCCESS ? kinds[0] : kinds[1];
}

StoredTaskCardView::StoredTaskCardView(int status, QWidget *parent)
    : TaskCardView(parent)
    , m_kind(_kindOf(status))
    , m_pager(new StoredTaskPager(m_kind.status, this))
{
    setObjectName(QString::fromLatin1(m_kind.objectName));
    connect(m_pager, &StoredTaskPager::pageRead, this, &StoredTaskCardView::_onPage);
    connect(m_pager, &StoredTaskPager::readFailed, this, &StoredTaskCardView::_onReadFailed);
    connect(m_pager, &StoredTaskPager::readStateChanged, this, &StoredTaskCardView::readStateChanged);
    connect(m_pager, &StoredTaskPager::finished, this, &StoredTaskCardView::_onReadFinished);
    m_pager->start();
}

void StoredTaskCardView::showEvent(QShowEvent *e)
{
    TaskCardView::showEvent(e);
    // Shown again after a read failed: the user may have freed the file.
    m_pager->readAgain();
}

void StoredTaskCardView::_onReadFailed()
{
    // A list not read says so, never that it has no tasks. The load stays
    // open, so that the rows read at a later try go below those read
    // before; what a Delete of everything took in is not deleted later,
    // out of the user's sight.
    m_deleteUnread.reset();
    m_afterFailedRead = true;
}

void StoredTaskCardView::_onPage(const QList<TaskSummary> &page)
{
    if (!page.isEmpty()) {
        // Tasks are mostly saved into a few folders: one copy of each name.
        QSet<QString> folders;
        std::vector<std::unique_ptr<TaskRow>> loaded;
        loaded.reserve(size_t(page.size()));
        for (const TaskSummary &summary : page) {
            if (m_deletedLater.contains(summary.id))
                continue;
            auto row = std::make_unique<TaskRow>();
            row->summary = summary;
            row->summary.saveFolder = *folders.insert(summary.saveFolder);
            // Only the page's last text is needed, to go on from: a long
            // history would otherwise hold every time twice.
            row->summary.createTimeText = QString();
            loaded.push_back(std::move(row));
        }
        _insertLoaded(std::move(loaded));
    }
    m_afterFailedRead = false;
    _placeThoseNotComing(false);
}

void StoredTaskCardView::_onReadFinished()
{
    // Still to come for a Delete of everything, which ends here.
    _placeThoseNotComing(true);
    m_deleteUnread.reset();
    if (_isLoading)
        _finishLoad();
}

void StoredTaskCardView::_loadTasks(const QList<TaskPtr> &tasks)
{
    if (tasks.isEmpty())
        return;
    std::vector<std::unique_ptr<TaskRow>> loaded;
    loaded.reserve(size_t(tasks.size()));
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) {
        auto row = std::make_unique<TaskRow>();
        row->task = *it;
        loaded.push_back(std::move(row));
    }
    _insertLoaded(std::move(loaded));
    if (!m_pager->isReading())
        _finishLoad();
}

void StoredTaskCardView::_admitStored(std::vector<std::unique_ptr<TaskRow>> &loaded)
{
    if (m_deleteUnread)
        loaded = _deleteUnread(std::move(loaded));
    // Select All took in what was still to come. A stored row of a task the
    // list already shows is that task's copy: it follows the row on show,
    // which a task that ended after Select All gave unchecked. The selection
    // counts them as they go in.
    if (!selection().isAllSelected())
        return;
    for (const auto &row : loaded) {
        const TaskRow *shown = rows.find(row->id());
        if (!shown || shown->checked)
            row->checked = true;
    }
}

void StoredTaskCardView::_insertLoaded(std::vector<std::unique_ptr<TaskRow>> loaded)
{
    _admitStored(loaded);
    if (loaded.empty())
        return;
    if (!_isLoading) {
        _isLoading = true;
        m_claimedIds.clear();
        m_rowsBeforeLoad.clear();
        // Rows that ended after a failed answer came later than it: they
        // stay above the history, as those after a whole load do.
        if (!m_afterFailedRead) {
            for (const auto &row : rows)
                m_rowsBeforeLoad.insert(row.get());
        }
    }
    // Newest first, each page below the one before: the top of the list is
    // there first, and the end is the order of adding them one by one. Their
    // cards come in the next turn: a paint that is due is not kept waiting.
    _insertRows(
        count() - int(m_rowsBeforeLoad.size()), std::move(loaded),
        [this](const TaskRow &row) {
            if (m_claimedIds.contains(row.id()))
                return false;
            m_claimedIds.insert(row.id());
            return true;
        },
        false);
    emit rowsLoaded();
}

std::vector<std::unique_ptr<TaskRow>> StoredTaskCardView::_deleteUnread(std::vector<std::unique_ptr<TaskRow>> loaded)
{
    QList<TaskPtr> deleted;
    std::vector<std::unique_ptr<TaskRow>> kept;
    // A task the list shows was not there for the Delete (it ended since).
    for (auto &row : loaded) {
        if (rows.find(row->id()))
            kept.push_back(std::move(row));
        else
            deleted << row->record();
    }
    m_deleteUnread->add(deleted);
    return kept;
}

namespace {

// The lists' order of stored rows: newest first, then by id; rows without a
// time last, by id.
bool comesBefore(const QDateTime &aTime, const QString &aId, const QDateTime &bTime, const QString &bId)
{
    if (aTime.isValid() != bTime.isValid())
        return aTime.isValid();
    if (aTime != bTime)
        return aTime > bTime;
    return aId > bId;
}

bool comesBefore(const TaskSummary &a, const TaskSummary &b)
{
    return comesBefore(a.createTime, a.id, b.createTime, b.id);
}

// The same for rows of either kind: a task of this session by its record.
bool comesBefore(const TaskRow &a, const TaskRow &b)
{
    const QDateTime &aTime = a.task ? a.task->createTime : a.summary.createTime;
    const QDateTime &bTime = b.task ? b.task->createTime : b.summary.createTime;
    return comesBefore(aTime, a.id(), bTime, b.id());
}

} // namespace

void StoredTaskCardView::placeStored(const QList<TaskPtr> &tasks)
{
    for (const TaskPtr &task : tasks) {
        const TaskSummary summary = TaskSummary::of(*task);
        if (rows.find(summary.id) || m_deletedLater.contains(summary.id))
            continue;
        if (m_pager->bringsLater(summary))
            m_placeLater.insert(summary.id, summary);
        else
            _placeNow(summary);
    }
}

void StoredTaskCardView::dropDeleted(const QStringList &ids)
{
    for (const QString &id : ids) {
        m_deletedLater.insert(id);
        m_placeLater.remove(id);
    }
    _removeRows([this](const TaskRow &row) { return m_deletedLater.contains(row.id()); });
}

void StoredTaskCardView::putBack(const QList<TaskPtr> &tasks)
{
    // As they were: a task of this session keeps its record, which may hold
    // what the store has not (its add may have been refused too).
    std::vector<std::unique_ptr<TaskRow>> back;
    for (const TaskPtr &task : tasks) {
        if (rows.find(task->id) || m_deletedLater.contains(task->id))
            continue;
        auto row = std::make_unique<TaskRow>();
        if (TaskSummary::isSummaryOf(*task)) {
            row->summary = TaskSummary::of(*task);
            row->summary.createTimeText = QString();
        } else {
            row->task = task;
        }
        if (_isLoading)
            m_claimedIds.insert(task->id);
        back.push_back(std::move(row));
    }
    if (back.empty())
        return;
    std::sort(back.begin(), back.end(), [](const std::unique_ptr<TaskRow> &a, const std::unique_ptr<TaskRow> &b) {
        return comesBefore(*a, *b);
    });
    // Each goes above the first row it comes before; those that go at one
    // place go in together.
    auto next = back.begin();
    for (int i = 0; i < count() && next != back.end(); ++i) {
        std::vector<std::unique_ptr<TaskRow>> here;
        while (next != back.end() && comesBefore(**next, *rows.at(i)))
            here.push_back(std::move(*next++));
        if (here.empty())
            continue;
        const int added = int(here.size());
        _insertRows(i, std::move(here));
        i += added;
    }
    if (next != back.end())
        _insertRows(count(), std::vector<std::unique_ptr<TaskRow>>(std::make_move_iterator(next),
                                                                  std::make_move_iterator(back.end())));
    if (_isLoading)
        emit rowsLoaded();
    else
        emit cardCountChanged(count());
}

void StoredTaskCardView::_placeThoseNotComing(bool all)
{
    for (auto it = m_placeLater.begin(); it != m_placeLater.end();) {
        // Brought by the page, or still to be.
        if (rows.find(it.key())) {
            it = m_placeLater.erase(it);
        } else if (all || !m_pager->bringsLater(*it)) {
            const TaskSummary summary = *it;
            it = m_placeLater.erase(it);
            _placeNow(summary);
        } else {
            ++it;
        }
    }
}

void StoredTaskCardView::_placeNow(const TaskSummary &summary)
{
    // Below the first stored row it comes before, else below the last stored
    // row; above the rows of this run that stay below the history while it
    // loads.
    int index = -1;
    int afterStored = -1;
    for (int i = 0; i < count(); ++i) {
        const TaskRow *row = rows.at(i);
        if (row->task)
            continue;
        if (comesBefore(summary, row->summary)) {
            index = i;
            break;
        }
        afterStored = i + 1;
    }
    if (index < 0)
        index = afterStored >= 0 ? afterStored : count() - int(m_rowsBeforeLoad.size());
    std::vector<std::unique_ptr<TaskRow>> one;
    auto row = std::make_unique<TaskRow>();
    row->summary = summary;
    row->summary.createTimeText = QString();
    one.push_back(std::move(row));
    _admitStored(one);
    if (one.empty())
        return;
    if (_isLoading)
        m_claimedIds.insert(summary.id);
    _insertRows(index, std::move(one));
    if (_isLoading)
        emit rowsLoaded();
    else
        emit cardCountChanged(count());
}

void StoredTaskCardView::_finishLoad()
{
    _isLoading = false;
    m_rowsBeforeLoad.clear();
    m_claimedIds.clear();
    emit cardCountChanged(count());
}

void StoredTaskCardView::_rowAdded(const TaskRow &row)
{
    if (_isLoading)
        m_claimedIds.insert(row.id());
}

void StoredTaskCardView::_rowRemoved(const TaskRow &row)
{
    m_rowsBeforeLoad.remove(&row);
}

void StoredTaskCardView::removeCheckedRows(bool deleteFile)
{
    std::unique_ptr<TaskDeletion> deletion = downloadTaskService()->deletion(m_kind.finished, deleteFile);
    const QList<TaskPtr> checked = selection().checkedTasks();
    deletion->add(checked);
    // Every row was selected, also those not read yet: they go as they
    // come, in the same delete.
    if (selection().isAllSelected() && m_pager->isReading())
        m_deleteUnread = std::move(deletion);
    if (checked.isEmpty())
        return;
    _removeRows([](const TaskRow &row) { return row.checked; });
}

TaskCardBase *StoredTaskCardView::createCard(const TaskPtr &task)
{
    return m_kind.makeCard(task, this);
}

} // namespace cadmora
