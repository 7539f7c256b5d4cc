#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QSocketNotifier;

namespace testsupport {

// A session manager of the X session protocol, for the programs a test
// starts with SESSION_MANAGER = address(): they register with it, and
// endSession() ends the session as a logout does, by asking them to save for
// a shutdown and, once each has, to die. One at a time in a process.
class SessionManagerStandIn : public QObject
{
    Q_OBJECT
public:
    SessionManagerStandIn();
    ~SessionManagerStandIn() override;
    SessionManagerStandIn(const SessionManagerStandIn &) = delete;
    SessionManagerStandIn &operator=(const SessionManagerStandIn &) = delete;

    bool isListening() const { return !m_address.isEmpty(); }
    QString errorString() const { return m_error; }
    QString address() const { return m_address; }

    int registeredClients() const;
    void endSession();
    // Clients told to die so far.
    int diesSent() const { return m_diesSent; }

    struct Client;

private:
    void _accept(int listenIndex);
    void _process(Client *client);

    QString m_address;
    QString m_error;
    int m_listenCount = 0;
    void *m_listenObjects = nullptr;
    QList<QSocketNotifier *> m_listenNotifiers;
    std::vector<std::unique_ptr<Client>> m_clients;
    int m_diesSent = 0;
    void *m_previousIOErrorHandler = nullptr;
    void *m_previousPipeHandler = nullptr;

    friend struct SessionCallbacks;
};

} // namespace testsupport
