#pragma once

// What a file of kept writes holds, read as the next start reads it.

#include "app/store/entity/task.h"
#include "app/store/kept_writes/kept_writes_file.h"
#include "app/store/request_bus.h"

#include <QLatin1Char>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

// The file's writes as "method name-or-id", in their order; none when it
// is absent or cannot be read.
inline QStringList keptWrites(const QString &path)
{
    QList<cadmora::SqlRequest> kept;
    if (cadmora::KeptWritesFile(path).load(&kept) != cadmora::KeptWritesFile::Load::Loaded)
        return {};
    QStringList writes;
    for (const cadmora::SqlRequest &request : std::as_const(kept)) {
        const cadmora::TaskPtr task = request.params.value(QStringLiteral("task")).value<cadmora::TaskPtr>();
        writes << request.method + QLatin1Char(' ')
                + (task ? task->fileName : request.params.value(QStringLiteral("id")).toString());
    }
    return writes;
}

} // namespace testsupport
