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
