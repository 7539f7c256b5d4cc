#pragma once

#include "app/common/platform/durable_file.h"

#include <QApplication>
#include <QLocalSocket>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <memory>
#include <optional>

class QLocalServer;
class QSharedMemory;
class QSocketNotifier;

namespace cadmora {

class Logger;

// The application object of the program, of which one runs per user: a later
// start hands its arguments (or "show") to the running one over a local
// socket and ends inside the constructor with status 0. The running one turns
// each message into signalBus()->appMessageSig and stops listening once it
// starts quitting. The running one holds a lock in the runtime folder from
// before it makes its marker until it has let go of it: a marker whose
// socket does not answer while no copy holds that lock is no running copy's
// (another folder's under the same system key, or one left behind), and
// this start becomes the first instance. A later start that cannot hand over
// tries again for a while: to one that is still starting, or, once one that
// was quitting has gone, it becomes the first instance itself; after that
// while, or when it cannot make its marker, it is refused (refusal()) and
// the constructor returns. No exception leaves an event handler: notify()
// hands it to exception_hook and the event loop goes on.
class SingletonApplication : public QApplication
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 1000;
    static constexpr int kCreateAttempts = 5;
    // How long a later start keeps trying to hand over; a quitting instance
    // may first store its last results for up to five seconds.
    static constexpr int kHandOverWaitMs = 8000;
    static constexpr int kHandOverRetryMs = 100;

    // `argc`/`argv` as main() got them (they must outlive the application);
    // `key` names the marker segment and the socket.
    SingletonApplication(int &argc, char **argv, const QString &key);
    ~SingletonApplication() override;

    // The "application" log, shared with exception_hook.
    static std::shared_ptr<Logger> logger();

    // The message a later start sends for its arguments (program path first).
    static QString messageFor(const QStringList &arguments);

    // Where the marker, the socket and the running copy's lock of `key`
    // live: the user's runtime folder, so that two users never meet.
    static QString socketPath(const QString &key);
    static QString memoryKeyPath(const QString &key);
    static QString lockPath(const QString &key);

    // Why this start can neither be the running copy nor hand its message
    // to the one that runs.
    struct Refusal
    {
        // The running copy's socket, which did not answer, and how; empty
        // when this start could not make its marker or its lock.
        QString socket;
        QLocalSocket::LocalSocketError socketError = QLocalSocket::UnknownSocketError;
        // Else the file it could not make.
        QString file;
        // In Qt's or the system's words.
        QString why;
    };
    // Set when the start is refused: it was logged, and the program ends.
    const std::optional<Refusal> &refusal() const { return m_refusal; }

    QString key() const { return m_key; }
    int timeout() const { return m_timeout; }
    bool isRunning() const { return m_isRunning; }
    QLocalServer *server() const { return m_server; }
    QSharedMemory *memory() const { return m_memory; }

    // Sends one message to the running instance; nothing in the first one.
    void sendMessage(const QString &message);

    // SIGTERM, SIGINT and SIGHUP (unless ignored from the start) quit the
    // application, also when they arrive before the event loop runs (it then
    // ends as soon as it starts).
    void quitOnTerminationSignals();

    // Runs the event loop; the answer of exec().
    int run();

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    // The session's request to quit as it ends (a logout, a shutdown) quits
    // like the tray's "Exit": a window that only hides on close would decline it.
    bool event(QEvent *event) override;

signals:
    // Declared for those who follow the application; messages travel through
    // signalBus()->appMessageSig.
    void messageSig(const QVariant &message);

private:
    enum class Claim {
        // This start holds the marker and the lock: it is the first instance.
        Made,
        // It is attached to a marker it does not hold the lock of.
        Attached,
        // Another start holds the lock and no marker is there (yet, or any more).
        Busy,
        // It could not make the lock or the marker: refused.
        Refused,
    };

    // Hands the arguments over and ends the process, or answers whether this
    // start became the first instance (false: refused).
    bool _becomeFirst();
    // One turn at the marker of `memoryKey`.
    Claim _claimMarker(const QString &memoryKey);
    void _refuse(Refusal refusal, const QString &logged);
    // One attempt at sending; answers why it failed, empty when it went
    // through, and with `error` how.
    QString _deliver(const QString &message, QLocalSocket::LocalSocketError *error = nullptr) const;
    void _onNewConnection();
    void _onTerminationSignal();

    QString m_key;
    int m_timeout = kTimeoutMs;
    QLocalServer *m_server = nullptr;
    QSharedMemory *m_memory = nullptr;
    DurableFile::Lock m_lock;
    std::optional<Refusal> m_refusal;
    bool m_isRunning = false;
    QSocketNotifier *m_signalNotifier = nullptr;
    bool m_loopRunning = false;
    bool m_quitRequested = false;
};

// Logs an exception that no handler caught ("Unhandled exception" with its
// trace, to the "application" log) and emits signalBus()->appErrorSig with the
// call frames, an empty line and "<type>: <message>". Safe on any thread.
void exception_hook(const std::exception_ptr &exception);

} // namespace cadmora
