#pragma once

#include "app/store/entity/task_summary.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace cadmora {

// Stored tasks come in pages: a small first one, so that the newest are on
// screen at once, then larger ones.
inline constexpr int kTaskFirstPageRows = 100;
inline constexpr int kTaskPageRows = 1000;

// Reads the stored tasks of one status for a list, as pages of summaries,
// newest first, each from where the one before ended, until a page comes
// short. A read that fails stops the reading and says why; reading again
// goes on from where it stopped.
class StoredTaskPager : public QObject
{
    Q_OBJECT
public:
    StoredTaskPager(int status, QObject *parent);

    // Asks for the first page.
    void start();
    // After a failed read, asks again for the page that failed; nothing
    // while a read is under way or when none failed.
    void readAgain();

    // A page is asked for: the list is not whole yet.
    bool isReading() const { return m_reading; }
    // No page has come yet.
    bool isUnread() const { return m_pagesRead == 0; }
    // Why the last read failed, in SQLite's words; empty once one has gone
    // through.
    QString readFailure() const { return m_readFailure; }
    // Whether a page still to come brings the row, stored now: the reading
    // goes on, or stopped at a failure and goes on when asked again, and the
    // row comes after the last one read.
    bool bringsLater(const TaskSummary &summary) const;

signals:
    // A page has come, newest first; empty when the one before was the last
    // full one. isUnread() and readFailure() hold for it already.
    void pageRead(const QList<cadmora::TaskSummary> &page);
    // The read stopped at a failure: readFailure() says why.
    void readFailed();
    // isUnread() or readFailure() has changed; told after pageRead or
    // readFailed.
    void readStateChanged();
    // The last page has come: nothing is read any more.
    void finished();

private:
    void _requestPage();
    // A page as answered; `failure`: why it could not be read.
    void _onPage(const QList<TaskSummary> &page, int limit, const QString &failure);

    int m_status;
    bool m_reading = false;
    int m_pagesRead = 0;
    QString m_readFailure;
    // Where the next page begins: the last row read, by its time and id.
    QVariant m_after;
};

} // namespace cadmora
