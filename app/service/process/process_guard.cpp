/*
 * Feeds a helper process, over its standard input, lines that add or drop process group ids, and
 * starts that helper again when it ends with groups still held. m_groups is the full list and
 * outlives any one helper: hold() and release() change it first, then send just the difference to
 * a running helper. A newly started one is sent the whole set instead.
 */
#include "process_guard.h"

#include "app/common/logger.h"
#include "app/common/platform/open_file_limit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace cadmora {

ProcessGuard::ProcessGuard(std::shared_ptr<Logger> logger, QObject *parent)
    : QObject(parent)
    , m_logger(std::move(logger))
{
}

ProcessGuard::~ProcessGuard()
{
    if (!isRunning())
        return;
    // The end of the pipe is what the guard waits for; destroying a running
    // QProcess would kill it before it has ended the groups.
    m_process->disconnect(this);
    // Without the disconnect, a finish seen during the wait below would reach onEnded(), which
    // starts another guard while groups are held.
    m_process->closeWriteChannel();
    m_process->waitForFinished(kExitTimeoutMs);
}

QString ProcessGuard::program() const
{
    if (!m_program.isEmpty())
        return m_program;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kProgramName));
}

void ProcessGuard::setProgram(const QString &path)
{
    m_program = path;
}

qint64 ProcessGuard::processId() const
{
    return isRunning() ? m_process->processId() : 0;
}

bool ProcessGuard::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void ProcessGuard::hold(qint64 group)
{
    if (group <= 1 || m_groups.contains(group))
        return;
    // Goes in before start(), which sends the whole set, so that branch needs no line of its own.
    m_groups.insert(group);
    if (isRunning())
        send('+', {group});
    else
        start();
}

void ProcessGuard::release(qint64 group)
{
    // With no guard running, taking the group out of the set is enough: the next guard is told
    // only what remains.
    if (m_groups.remove(group) && isRunning())
        send('-', {group});
}

QList<qint64> ProcessGuard::groups() const
{
    return m_groups.values();
}

void ProcessGuard::start()
{
    // Deleted later, not here, because onEnded() calls this from within the old process's own
    // finished signal.
    if (m_process) {
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
    }
    const QString path = program();
    if (!QFileInfo(path).isExecutable()) {
        warnOnce(QStringLiteral("%1 is missing").arg(path));
        return;
    }
    m_process = new QProcess(this);
    m_process->setProgram(path);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->setChildProcessModifier(restoreOpenFileLimitInChild);
    connect(m_process, &QProcess::finished, this, &ProcessGuard::onEnded);
    m_startedAt.start();
    m_process->start(QIODevice::WriteOnly);
    if (!m_process->waitForStarted(kStartTimeoutMs)) {
        warnOnce(m_process->errorString());
        return;
    }
    send('+', m_groups.values());
}

void ProcessGuard::onEnded()
{
    // Killed or crashed: until a new guard has the groups, a kill of this
    // program would leave what the downloaders started running.
    if (m_groups.isEmpty()) {
        m_logger->warning(QStringLiteral("The process guard ended; the next download starts a new one"));
        return;
    }
    // Ends after 200, 300 and 100 ms count 1, 2, 3, and the third stops the restarts; a guard that
    // lasted 1000 ms or more puts the count back to 0.
    m_quickEnds = m_startedAt.elapsed() < kQuickEndMs ? m_quickEnds + 1 : 0;
    if (m_quickEnds >= kQuickEndsInARow) {
        warnOnce(QStringLiteral("it keeps ending"));
        return;
    }
    m_logger->warning(QStringLiteral("The process guard ended; a new one takes over %1 process groups")
                          .arg(m_groups.size()));
    start();
}

void ProcessGuard::send(char sign, const QList<qint64> &groups)
{
    QByteArray lines;
    for (qint64 group : groups)
        lines += sign + QByteArray::number(group) + '\n';
    m_process->write(lines);
    // write() only fills QProcess's buffer; waiting moves the lines into the pipe without a return
    // to the event loop.
    m_process->waitForBytesWritten(kWriteTimeoutMs);
}

void ProcessGuard::warnOnce(const QString &reason)
{
    if (m_warned)
        return;
    m_warned = true;
    m_logger->warning(QStringLiteral("No process guard (%1): if the program is killed, what its downloaders "
                                     "started may go on running")
                          .arg(reason));
}

} // namespace cadmora
