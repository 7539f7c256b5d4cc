/*
 * Finds a log name without a file by counting up from the last number given.
 */
#include "task_log_names.h"

#include "app/common/logger.h"

#include <QFileInfo>

namespace cadmora {

std::shared_ptr<Logger> TaskLogNames::open(const QString &timeStamp)
{
    if (timeStamp != m_stamp) {
        m_stamp = timeStamp;
        m_number = 1;
    }
    const QString base = QStringLiteral("Tasks/") + timeStamp;
    QString name = m_number > 1 ? base + QLatin1Char('_') + QString::number(m_number) : base;
    // If the plain name and "_2" exist, this ends at "_3", where the next call resumes.
    while (QFileInfo::exists(Logger::fileOf(name)))
        name = base + QLatin1Char('_') + QString::number(++m_number);
    return Logger::get(name, false);
}

} // namespace cadmora
