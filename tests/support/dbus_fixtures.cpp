/*
 * Runs two child processes for tests, a session bus and a portal program that joins it, and waits
 * for each to print one line. The bus's line is its address, which the caller hands to the second
 * fixture; that one's line must be "ready". A failed start leaves an error text and throws
 * nothing, so callers check the state first.
 */
#include "dbus_fixtures.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

namespace testsupport {

namespace {

constexpr int kStartMs = 10000;

// The first line the process prints, or an empty text when none comes in time.
QString firstLine(QProcess &process)
{
    while (!process.canReadLine()) {
        // The limit holds for each wait, not for the sum: output without a newline starts another
        // ten seconds.
        if (!process.waitForReadyRead(kStartMs))
            return QString();
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

void end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished();
}

} // namespace

PrivateBus::PrivateBus()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        return;
    }
    // With --nofork the daemon stays this object's direct child, so killing it ends the bus;
    // descriptor 1 is the output firstLine() reads.
    m_daemon.start(daemon, {"--session", "--nofork", "--nosyslog", "--print-address=1"});
    if (!m_daemon.waitForStarted()) {
        m_error = m_daemon.errorString();
        return;
    }
    m_address = firstLine(m_daemon);
    if (m_address.isEmpty())
        m_error = QStringLiteral("dbus-daemon printed no address: ") + QString::fromLocal8Bit(m_daemon.readAllStandardError());
}

PrivateBus::~PrivateBus()
{
    end(m_daemon);
}

PortalStandIn::PortalStandIn(const QString &busAddress, const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        // Ready with no process behind it: a later setColorScheme() returns false.
        m_ready = true;
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(CADMORA_STANDIN_PORTAL), arguments);
    m_ready = firstLine(m_process) == QLatin1String("ready");
    if (!m_ready)
        m_error = QStringLiteral("the portal stand-in did not start: ") + m_process.errorString();
}

bool PortalStandIn::setColorScheme(uint colorScheme)
{
    const QByteArray line = "color-scheme " + QByteArray::number(colorScheme) + '\n';
    return m_process.write(line) == line.size() && m_process.waitForBytesWritten(kStartMs);
}

PortalStandIn::~PortalStandIn()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A closed input makes the stand-in release the name before it ends.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kStartMs))
        end(m_process);
}

} // namespace testsupport
