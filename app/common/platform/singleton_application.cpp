#include "singleton_application.h"

#include "app/common/exception_trace.h"
#include "app/common/logger.h"
#include "app/common/signal_bus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QSharedMemory>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cxxabi.h>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace cadmora {

namespace {

// The self-pipe of the termination signals: a handler may only write().
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    (void)written;
}

// Attaches to and at once lets go of the segment of `nativeKey`: the last
// detach removes a segment that nobody else is attached to, one left by an
// instance that ended abnormally.
void clearStaleSegment(const QString &nativeKey)
{
    QSharedMemory stale;
    stale.setNativeKey(nativeKey);
    stale.attach();
}

// Gives the key file `nativeKey` another inode, and so another key: a
// segment stands under its key already (another user's, another folder's, or
// one left by an ended copy whose key file had that inode), and a file system
// may give a removed file's inode to the next file made, so that a file made
// anew would meet the same segment again. The new file is made while the old
// one still stands, and that segment is left as it is.
void renewKeyFile(const QString &nativeKey)
{
    const QString renewed = nativeKey + QStringLiteral(".new");
    QFile file(renewed);
    if (!file.open(QIODevice::WriteOnly)
        || ::rename(QFile::encodeName(renewed).constData(), QFile::encodeName(nativeKey).constData()) != 0) {
        QFile::remove(renewed);
        QFile::remove(nativeKey);
    }
}

// To the "application" log, or to standard error alone where its file cannot
// be opened (a data folder that cannot be written): a failure to log never
// takes the place of what was to be told, nor changes how a start ends.
void logError(const QString &message)
{
    try {
        SingletonApplication::logger()->error(message);
    } catch (const std::exception &unavailable) {
        std::fprintf(stderr, "%s (application log unavailable: %s)\n", qPrintable(message), unavailable.what());
    }
}

QString runtimeFolder()
{
    // Qt checks that the folder is the user's alone and makes one in the
    // temporary folder when the session has none.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty())
        return folder;
    return QDir::tempPath() + QStringLiteral("/runtime-%1").arg(::geteuid());
}

} // namespace

SingletonApplication::SingletonApplication(int &argc, char **argv, const QString &key)
    : QApplication(argc, argv)
    , m_key(key)
{
    m_server = new QLocalServer(this);
    if (!_becomeFirst())
        return;

    connect(m_server, &QLocalServer::newConnection, this, &SingletonApplication::_onNewConnection);
    // A message that came now would be lost with the process; unheard, a
    // later start waits and then takes over.
    connect(this, &QCoreApplication::aboutToQuit, m_server, &QLocalServer::close);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = socketPath(m_key);
    QLocalServer::removeServer(path);
    m_server->listen(path);
}

bool SingletonApplication::_becomeFirst()
{
    const QString memoryKey = memoryKeyPath(m_key);
    const QString message = messageFor(arguments());
    // A running instance may not listen yet (it is starting) or no more (it is
    // quitting): the message goes through once it listens, or this start
    // becomes the first instance once the quitting one has let go of the marker.
    const QDeadlineTimer handOverDeadline(kHandOverWaitMs);
    for (;;) {
        const Claim claim = _claimMarker(memoryKey);
        if (claim == Claim::Made) {
            m_isRunning = false;
            return true;
        }
        if (claim == Claim::Refused)
            return false;
        m_isRunning = true;
        QLocalSocket::LocalSocketError error = QLocalSocket::UnknownSocketError;
        const QString why = _deliver(message, &error);
        if (why.isEmpty())
            std::exit(0);
        // Attached, this start would keep the marker of an instance that has gone.
        if (m_memory->isAttached())
            m_memory->detach();
        // Unanswered, a marker whose lock nobody holds is no running copy's.
        if (claim == Claim::Attached) {
            m_lock = DurableFile::Lock(lockPath(m_key), DurableFile::Lock::Open::Made);
            if (m_lock.isHeld())
                continue;
        }
        if (handOverDeadline.hasExpired()) {
            _refuse({socketPath(m_key), error, QString(), why},
                    QStringLiteral("Another copy holds %1 but does not answer at %2: %3")
                        .arg(lockPath(m_key), socketPath(m_key), why));
            return false;
        }
        QThread::msleep(kHandOverRetryMs);
    }
}

SingletonApplication::Claim SingletonApplication::_claimMarker(const QString &memoryKey)
{
    // A fresh object each time: after a failed create(), Qt's object for a
    // native key fails every later call.
    const auto freshMarker = [this, &memoryKey] {
        delete m_memory;
        m_memory = new QSharedMemory(this);
        m_memory->setNativeKey(memoryKey);
    };
    // The segment's system key is made from the key file's inode, in part: a
    // file made anew can meet a segment left behind, and the files of two
    // folders can meet one key. Each turn clears what nobody is attached to.
    // A start racing this one makes the segment between attach and create
    // (the next turn's attach finds it), or clears it while this one makes it
    // (the next turn makes it again).
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        clearStaleSegment(memoryKey);
        freshMarker();
        const bool attached = m_memory->attach();
        if (attached && !m_lock.isHeld())
            return Claim::Attached;
        // Held before the marker is made: a start that finds the marker
        // while the first does not listen yet knows it is there.
        if (!m_lock.isHeld()) {
            m_lock = DurableFile::Lock(lockPath(m_key), DurableFile::Lock::Open::Made);
            if (m_lock.heldElsewhere())
                return Claim::Busy;
            if (!m_lock.isHeld()) {
                _refuse({QString(), QLocalSocket::UnknownSocketError, lockPath(m_key), m_lock.why()},
                        QStringLiteral("%1 cannot be made: %2").arg(lockPath(m_key), m_lock.why()));
                return Claim::Refused;
            }
        }
        if (attached) {
            // Under this start's lock no copy of this folder made it: it is
            // another folder's under the same key.
            m_memory->detach();
            QFile::remove(memoryKey);
            freshMarker();
        }
        if (m_memory->create(1))
            return Claim::Made;
        if (m_memory->error() == QSharedMemory::AlreadyExists)
            renewKeyFile(memoryKey);
    }
    const QString why = m_memory->errorString();
    _refuse({QString(), QLocalSocket::UnknownSocketError, memoryKey, why},
            QStringLiteral("%1 cannot be made: %2").arg(memoryKey, why));
    return Claim::Refused;
}

void SingletonApplication::_refuse(Refusal refusal, const QString &logged)
{
    delete m_memory;
    m_memory = nullptr;
    m_lock.release();
    m_isRunning = !refusal.socket.isEmpty();
    m_refusal = std::move(refusal);
    logError(QStringLiteral("This start can neither be the running copy nor reach it: ") + logged);
}

SingletonApplication::~SingletonApplication()
{
    // The marker goes before the lock that tells it is this copy's.
    delete m_memory;
    m_memory = nullptr;
    m_lock.release();
    if (m_signalNotifier) {
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
        g_signalPipe[0] = g_signalPipe[1] = -1;
    }
}

std::shared_ptr<Logger> SingletonApplication::logger()
{
    static const std::shared_ptr<Logger> log = Logger::get(QStringLiteral("application"));
    return log;
}

QString SingletonApplication::messageFor(const QStringList &arguments)
{
    return arguments.size() > 1 ? arguments.mid(1).join(QLatin1Char(' ')) : QStringLiteral("show");
}

QString SingletonApplication::socketPath(const QString &key)
{
    return runtimeFolder() + QLatin1Char('/') + key;
}

QString SingletonApplication::memoryKeyPath(const QString &key)
{
    return runtimeFolder() + QLatin1Char('/') + key + QStringLiteral(".lock");
}

QString SingletonApplication::lockPath(const QString &key)
{
    return runtimeFolder() + QLatin1Char('/') + key + QStringLiteral(".running");
}

void SingletonApplication::sendMessage(const QString &message)
{
    if (!m_isRunning)
        return;
    const QString error = _deliver(message);
    if (!error.isEmpty())
        logError(error);
}

QString SingletonApplication::_deliver(const QString &message, QLocalSocket::LocalSocketError *error) const
{
    QLocalSocket socket;
    const auto failed = [&socket, error] {
        if (error)
            *error = socket.error();
        return socket.errorString();
    };
    socket.connectToServer(socketPath(m_key), QIODevice::WriteOnly);
    if (!socket.waitForConnected(m_timeout))
        return failed();
    const QByteArray bytes = message.toUtf8();
    socket.write(bytes);
    if (!bytes.isEmpty() && !socket.waitForBytesWritten(m_timeout))
        return failed();
    // The receiver reads until the connection closes.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(m_timeout);
    return QString();
}

void SingletonApplication::_onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        QPointer<QLocalSocket> guard(socket);
        QByteArray bytes;
        const QDeadlineTimer deadline(m_timeout);
        // A message may arrive in pieces; it is whole when the sender closes.
        while (socket->state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
            if (!socket->waitForReadyRead(int(deadline.remainingTime())))
                break;
            bytes += socket->readAll();
        }
        bytes += socket->readAll();
        if (bytes.isEmpty()) {
            logger()->warning(QStringLiteral("A connection brought no message"));
        } else {
            // Lenient decoding: a broken sequence becomes U+FFFD, not an error.
            emit signalBus()->appMessageSig(QString::fromUtf8(bytes));
        }
        if (guard) {
            guard->abort();
            guard->deleteLater();
        }
    }
}

void SingletonApplication::quitOnTerminationSignals()
{
    if (m_signalNotifier)
        return;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        logError(QStringLiteral("Cannot watch for termination signals: %1").arg(qt_error_string(errno)));
        return;
    }
    m_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, &SingletonApplication::_onTerminationSignal);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // The terminal it was started from hangs up as it closes. Started with
    // nohup, it keeps ignoring that.
    struct sigaction hangUp = {};
    if (::sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        ::sigaction(SIGHUP, &action, nullptr);
}

void SingletonApplication::_onTerminationSignal()
{
    char buffer[64];
    while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    m_quitRequested = true;
    // Before exec() it would be lost: run() ends the loop once it runs. Not
    // quit(), which a window that only hides on close would decline.
    if (m_loopRunning)
        exit(0);
}

int SingletonApplication::run()
{
    QTimer::singleShot(0, this, [this] {
        m_loopRunning = true;
        if (m_quitRequested)
            exit(0);
    });
    const int code = exec();
    m_loopRunning = false;
    return code;
}

bool SingletonApplication::event(QEvent *event)
{
    if (event->type() == QEvent::Quit) {
        exit(0);
        return true;
    }
    return QApplication::event(event);
}

bool SingletonApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (abi::__forced_unwind &) {
        throw;
    } catch (...) {
        exception_hook(std::current_exception());
    }
    return false;
}

void exception_hook(const std::exception_ptr &exception)
{
    if (!exception)
        return;
    const ExceptionDescription info = describeException(exception);
    try {
        SingletonApplication::logger()->error(QStringLiteral("Unhandled exception"), exception);
    } catch (...) {
        // No log folder: the text still reaches the user.
    }
    // The frames end in a line break, so an empty line stands before the last.
    emit signalBus()->appErrorSig(info.frames + QLatin1Char('\n') + info.className + QStringLiteral(": ")
                                  + info.message);
}

} // namespace cadmora
