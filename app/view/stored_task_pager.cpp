/*
 * Reads one status's stored tasks page by page over the request bus. Each good answer moves the
 * cursor in m_after, goes out through pageRead, and then leads to the next request or to finished.
 * A failure leaves cursor and page count alone, so readAgain() repeats the same request.
 */
#include "app/view/stored_task_pager.h"

#include "app/store/request_bus.h"
#include "app/store/tables/task_service.h"

#include <QPointer>

namespace cadmora {

StoredTaskPager::StoredTaskPager(int status, QObject *parent)
    : QObject(parent)
    , m_status(status)
{
}

void StoredTaskPager::start()
{
    _requestPage();
}

void StoredTaskPager::readAgain()
{
    if (!m_readFailure.isEmpty() && !m_reading)
        _requestPage();
}

bool StoredTaskPager::bringsLater(const TaskSummary &summary) const
{
    if (!m_reading && m_readFailure.isEmpty())
        return false;
    return summary.comesAfter(TaskService::summaryCursor(m_after));
}

void StoredTaskPager::_requestPage()
{
    const int limit = m_pagesRead == 0 ? kTaskFirstPageRows : kTaskPageRows;
    m_reading = true;
    sqlRequestWithError(
        this, QStringLiteral("taskService"), QStringLiteral("listSummaries"),
        [this, limit](const QVariant &answer, const QString &failure) {
            _onPage(answer.value<QList<TaskSummary>>(), limit, failure);
        },
        {{QStringLiteral("status"), m_status}, {QStringLiteral("limit"), limit}, {QStringLiteral("after"), m_after}});
}

void StoredTaskPager::_onPage(const QList<TaskSummary> &page, int limit, const QString &failure)
{
    const bool wasUnread = isUnread();
    const bool failureChanged = m_readFailure != failure;
    m_readFailure = failure;
    const auto tellReadState = [&] {
        if (failureChanged || wasUnread != isUnread())
            emit readStateChanged();
    };
    // A slot may delete the pager during an emit; the guard then turns null and no member is
    // touched afterwards.
    QPointer<StoredTaskPager> guard(this);
    if (!failure.isEmpty()) {
        m_reading = false;
        emit readFailed();
        if (guard)
            tellReadState();
        return;
    }
    ++m_pagesRead;
    // Moved before pageRead, so bringsLater() called from a slot already measures against this
    // page's end.
    if (!page.isEmpty())
        m_after = QVariantList{page.last().createTimeText, page.last().id};
    emit pageRead(page);
    if (!guard)
        return;
    tellReadState();
    if (!guard)
        return;
    // A full page may have more behind it: 1100 rows come as 100, 1000 and an empty page, which
    // ends the reading.
    if (page.size() == limit) {
        _requestPage();
        return;
    }
    m_reading = false;
    emit finished();
}

} // namespace cadmora
