#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <memory>

class QLocalServer;
class QSharedMemory;
class QSocketNotifier;

namespace cadmora {

class Logger;

// The application object of the program, of which one runs per user: a later
// start hands its arguments (or "show") to the running one over a local
// socket and ends inside the constructor with status 0. The running one turns
// each message into signalBus()->appMessageSig and stops listening once it
// starts quitting. A later start that cannot hand over tries again for a
// while: to one that is still starting, or, once one that was quitting has
// gone, it becomes the first instance itself. No exception leaves an event
// handler: notify() hands it to exception_hook and the event loop goes on.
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

    // Where the marker and the socket of `key` live: the user's runtime
    // folder, so that two users never meet.
    static QString socketPath(const QString &key);
    static QString memoryKeyPath(const QString &key);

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
    // Holds the marker (true: this is the first instance) or attaches to the
    // running instance's (false); throws when it can do neither.
    bool _claimMarker(const QString &memoryKey);
    // One attempt at sending; answers why it failed, empty when it went through.
    QString _deliver(const QString &message) const;
    void _onNewConnection();
    void _onTerminationSignal();

    QString m_key;
    int m_timeout = kTimeoutMs;
    QLocalServer *m_server = nullptr;
    QSharedMemory *m_memory = nullptr;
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
