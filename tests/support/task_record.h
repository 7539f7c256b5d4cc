#pragma once

// A task as a finished run hands it to the store: its whole record, with the
// address and command that a stored row's summary leaves out.

#include "app/store/entity/task.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace testsupport {

inline cadmora::TaskPtr makeTask(const QString &fileName, int status,
                                 const QDateTime &createTime = QDateTime::currentDateTime())
{
    auto task = std::make_shared<cadmora::Task>();
    task->fileName = fileName;
    task->saveFolder = QStringLiteral("/videos");
    task->status = status;
    task->createTime = createTime;
    task->url = QStringLiteral("https://media.example.org/%1/index.m3u8").arg(fileName);
    task->command = task->url + QStringLiteral(" --save-name ") + fileName;
    return task;
}

} // namespace testsupport
