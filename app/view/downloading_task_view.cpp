/*
 * Shows running downloads on cards whose kind may become known only while they run. A row with no
 * known kind is noted in m_untold, and a progress record that arrives for it triggers
 * _showToldKinds(), which swaps the card once the kind is told. Records stay in m_progress for
 * cards bound later. Both containers are keyed by the row's address, so an entry must go when its
 * row does.
 */
#include "app/view/downloading_task_view.h"

#include "app/components/task_cards/live_downloading_task_card.h"
#include "app/components/task_cards/task_card_base.h"
#include "app/components/task_cards/untold_downloading_task_card.h"
#include "app/components/task_cards/vod_downloading_task_card.h"

namespace cadmora {

void DownloadingTaskView::_connectCard(TaskCardBase *card)
{
    TaskCardView::_connectCard(card);
    if (auto *live = qobject_cast<LiveDownloadingTaskCard *>(card))
        connect(live, &LiveDownloadingTaskCard::stopConfirmed, this, &DownloadingTaskView::finishLiveRecordingTask);
}

void DownloadingTaskView::finishLiveRecordingTask(const TaskPtr &task)
{
    // A recording that ended meanwhile is in the Finished or Failed list
    // already, kept as it ended.
    TaskRow *row = rows.find(task->id);
    if (!row)
        return;
    // Does nothing for a row whose card is not a live one.
    if (auto *card = qobject_cast<LiveDownloadingTaskCard *>(actingCard(row)))
        card->finishLiveRecordingTask();
}

DownloadingTaskView::DownloadingTaskView(QWidget *parent)
    : TaskCardView(parent)
{
    setObjectName(QStringLiteral("downloading"));
    // A running download has nothing to restart. The bar would show a merely
    // hidden button again at its next layout pass, so the button goes.
    commandView->removeAction(commandView->restartAction);
    commandView->fitToButtons();
}

TaskCardBase *DownloadingTaskView::createCard(const TaskPtr &task)
{
    // Made on the list, which holds the sheets the card's widgets share.
    if (!task->liveKnown)
        return new UntoldDownloadingTaskCard(task, this);
    if (task->isLive)
        return new LiveDownloadingTaskCard(task, this);
    return new VODDownloadingTaskCard(task, this);
}

// A row in m_untold still counts as Untold after its task has learned its kind, so the answer
// matches the card on show until _showToldKinds() takes the row out.
int DownloadingTaskView::cardKind(const TaskRow &row) const
{
    if (m_untold.contains(&row) || (row.task && !row.task->liveKnown))
        return Untold;
    return row.isLive() ? Live : OnDemand;
}

void DownloadingTaskView::_rowAdded(const TaskRow &row)
{
    TaskCardView::_rowAdded(row);
    if (row.task && !row.task->liveKnown)
        m_untold.insert(&row);
}

template<typename Card, typename Info>
void DownloadingTaskView::_setProgress(const TaskPtr &task, const Info &info)
{
    TaskRow *row = rows.find(task->id);
    if (!row)
        return;
    // Stored before any card changes, so that a card bound because of the new kind finds this
    // record in _bindCard().
    m_progress.insert(row, info);
    // Its first record tells what the download is.
    if (m_untold.contains(row))
        _showToldKinds();
    // The cast gives null for a card of another kind or for no card; the record then waits in
    // m_progress.
    if (auto *card = qobject_cast<Card *>(findCard(task)))
        card->setInfo(info);
}

void DownloadingTaskView::_showToldKinds()
{
    // A copy, because the loop removes rows from m_untold.
    const QSet<const TaskRow *> untold = m_untold;
    for (const TaskRow *shown : untold) {
        if (!shown->task->liveKnown)
            continue;
        auto *row = const_cast<TaskRow *>(shown);
        if (TaskCardBase *card = findCard(row->task)) {
            const QList<QWidget *> &controls = card->controls();
            if (std::any_of(controls.cbegin(), controls.cend(), [](QWidget *c) { return c->underMouse(); })) {
                // Qt keeps a filter installed twice on one object only once, so passing here at
                // each new record does not pile them up.
                for (QWidget *control : controls)
                    control->installEventFilter(this);
                continue;
            }
        }
        // Taken out first: cardKind() answers Untold for as long as the row is in the set.
        m_untold.remove(row);
        _rowKindChanged(row, Untold);
    }
}

bool DownloadingTaskView::eventFilter(QObject *watched, QEvent *e)
{
    // Queued: the pointer may have gone to another control of the same card.
    if (e->type() == QEvent::Leave && !m_untold.isEmpty())
        QMetaObject::invokeMethod(this, &DownloadingTaskView::_showToldKinds, Qt::QueuedConnection);
    return TaskCardView::eventFilter(watched, e);
}

void DownloadingTaskView::setProgress(const TaskPtr &task, const VODDownloadProgressInfo &info)
{
    _setProgress<VODDownloadingTaskCard>(task, info);
}

void DownloadingTaskView::setProgress(const TaskPtr &task, const LiveDownloadProgressInfo &info)
{
    _setProgress<LiveDownloadingTaskCard>(task, info);
}

void DownloadingTaskView::_bindCard(TaskCardBase *card, const TaskRow &row)
{
    TaskCardView::_bindCard(card, row);
    const auto it = m_progress.constFind(&row);
    if (it == m_progress.constEnd())
        return;
    if (const auto *info = std::get_if<VODDownloadProgressInfo>(&it.value())) {
        if (auto *vod = qobject_cast<VODDownloadingTaskCard *>(card))
            vod->setInfo(*info);
    } else if (auto *live = qobject_cast<LiveDownloadingTaskCard *>(card)) {
        // The variant holds one of two types and the other was ruled out above, so std::get does
        // not throw.
        live->setInfo(std::get<LiveDownloadProgressInfo>(it.value()));
    }
}

void DownloadingTaskView::_rowRemoved(const TaskRow &row)
{
    // A later row could be made at the same address and would inherit the old record or the Untold
    // kind.
    m_progress.remove(&row);
    m_untold.remove(&row);
}

} // namespace cadmora
