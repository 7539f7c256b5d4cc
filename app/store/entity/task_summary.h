#pragma once

#include "task.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace cadmora {

// What a list needs to order, count and show a stored task: every column but
// the address, the command and the log file. Those run to a kilobyte and more
// per row and are read by id when an action needs them.
struct TaskSummary
{
    QString id;
    QString fileName;
    QString saveFolder;
    QString size;
    QDateTime createTime;
    // createTime as the row holds it, null for none. The next page goes on
    // from this text: not every stored text reads back to the same one, or
    // to a time at all (a local time the clock skipped, a hand-edited row).
    QString createTimeText;
    int status = TaskStatus::RUNNING;
    bool isLive = false;
    bool isBinaryMerge = false;
    bool isLiveRealTimeMerge = false;

    // The columns of "tbl_task" a summary is read from.
    static const QStringList &columns();

    // A time as the row holds it: Qt's SQLite driver writes a QDateTime in
    // this form; null for none.
    static QString timeText(const QDateTime &time);
    // The summary of a record, with its time as the row would hold it.
    static TaskSummary of(const Task &task);
    // A record with these fields; the address, command and log file are null.
    TaskPtr toTask() const;
    // Whether the row comes after the cursor of a page (the last row read,
    // by its stored time and id) in the lists' order: newest first, by the
    // stored text and then the id, rows without a time last, by id. Every
    // row comes after no cursor.
    bool comesAfter(const std::optional<QPair<QString, QString>> &cursor) const;
    // Whether `task` was made by toTask(): every field it leaves out is null.
    static bool isSummaryOf(const Task &task);
};

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::TaskSummary)
Q_DECLARE_METATYPE(QList<cadmora::TaskSummary>)
