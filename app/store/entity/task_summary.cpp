/*
 * Converts between full task records and the lighter rows of a list, and decides where a page of
 * that list goes on. of() and toTask() copy the same fields in opposite directions, and of() also
 * fills createTimeText through timeText(). comesAfter() orders by that text and the id, not by
 * createTime, so a summary filled elsewhere needs the text set too.
 */
#include "task_summary.h"

namespace cadmora {

const QStringList &TaskSummary::columns()
{
    static const QStringList names = {
        QStringLiteral("id"),     QStringLiteral("fileName"),      QStringLiteral("saveFolder"),
        QStringLiteral("size"),   QStringLiteral("isLive"),        QStringLiteral("isBinaryMerge"),
        QStringLiteral("isLiveRealTimeMerge"), QStringLiteral("status"), QStringLiteral("createTime")};
    return names;
}

QString TaskSummary::timeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(Qt::ISODateWithMs) : QString();
}

TaskSummary TaskSummary::of(const Task &task)
{
    TaskSummary summary;
    summary.id = task.id;
    summary.fileName = task.fileName;
    summary.saveFolder = task.saveFolder;
    summary.size = task.size;
    summary.createTime = task.createTime;
    summary.createTimeText = timeText(task.createTime);
    summary.status = task.status;
    summary.isLive = task.isLive;
    summary.isBinaryMerge = task.isBinaryMerge;
    summary.isLiveRealTimeMerge = task.isLiveRealTimeMerge;
    return summary;
}

bool TaskSummary::comesAfter(const std::optional<QPair<QString, QString>> &cursor) const
{
    if (!cursor)
        return true;
    // The cursor stands on a row without a time, so every row with a time has been passed and only
    // timeless rows with a smaller id are left. With a timed cursor ("2024-05-01T10:00:00.000",
    // "b"), a row of the same text comes after if its id is "a", not if it is "c".
    if (cursor->first.isNull())
        return createTimeText.isNull() && id < cursor->second;
    return createTimeText.isNull() || createTimeText < cursor->first
        || (createTimeText == cursor->first && id < cursor->second);
}

TaskPtr TaskSummary::toTask() const
{
    // Copied from one blank record: a new one would make an identifier and
    // read the clock, only to have both overwritten.
    static const Task blank;
    auto task = std::make_shared<Task>(blank);
    task->id = id;
    task->fileName = fileName;
    task->saveFolder = saveFolder;
    task->size = size;
    task->isLive = isLive;
    task->isBinaryMerge = isBinaryMerge;
    task->isLiveRealTimeMerge = isLiveRealTimeMerge;
    task->status = status;
    task->createTime = createTime;
    return task;
}

bool TaskSummary::isSummaryOf(const Task &task)
{
    return task.url.isNull() && task.command.isNull() && task.logFile.isNull();
}

} // namespace cadmora
