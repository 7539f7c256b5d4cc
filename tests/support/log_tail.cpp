/*
 * Reads a log from a remembered byte offset: construction and skip() set it to the file's present
 * size, and entries() reads from there to the end without moving it, so a repeated call returns
 * the same entries again.
 */
#include "log_tail.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace testsupport {

LogTail::LogTail(const QString &logFile)
    : m_file(logFile)
{
    skip();
}

void LogTail::skip()
{
    const QFileInfo info(m_file);
    m_offset = info.exists() ? info.size() : 0;
}

QStringList LogTail::entries(const QString &level) const
{
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(m_offset))
        return {};
    static const QRegularExpression head(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d - ([A-Z]+) - (.*)$"));
    QStringList found;
    bool inWanted = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = head.match(line);
        if (match.hasMatch()) {
            inWanted = level.isEmpty() || match.captured(1) == level;
            if (inWanted)
                found.append(match.captured(2));
        } else if (inWanted && !found.isEmpty() && !line.isEmpty()) {
            // Follows an entry of a wanted level only; blank lines are dropped from the joined
            // text.
            found.last() += QLatin1Char('\n') + line;
        }
    }
    return found;
}

} // namespace testsupport
