/*
 * Plays the manager's side of the X session protocol, driven by the Qt event loop. The constructor
 * opens the listening sockets and composes their address; a notifier on each leads to _accept(),
 * which finishes the handshake and gives the client a notifier of its own, and from there
 * _process() hands incoming messages to the library. The library answers through the static
 * callbacks of SessionCallbacks, which find their object through g_current and their client by its
 * SmsConn. Client records stay in m_clients, marked closed when they end, until the destructor.
 */
#include "session_manager_stand_in.h"

#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <csignal>
#include <cstdlib>

namespace testsupport {

namespace {

// Set by the constructor and cleared by the destructor; the callbacks do without it when it is
// null.
SessionManagerStandIn *g_current = nullptr;

// Used twice: for a new connection, and for the session protocol opened over it. The host name is
// not looked at.
Bool acceptAnyHost(char *)
{
    return True;
}

// The library's own handler ends the process when a client goes away
// without closing its connection; here the connection is only dropped.
void ignoreIOError(IceConn)
{
}

} // namespace

// One accepted connection: the ICE transport and the session that runs over it. The session
// pointer is null until newClient() fills it in and again after a close; once closed is set, the
// library must not be called on either.
struct SessionManagerStandIn::Client
{
    IceConn ice = nullptr;
    SmsConn sms = nullptr;
    QSocketNotifier *notifier = nullptr;
    bool registered = false;
    bool closed = false;
};

// The protocol library's callbacks, which reach the stand-in of the moment.
struct SessionCallbacks
{
    static SessionManagerStandIn::Client *clientOf(SmsConn sms)
    {
        if (!g_current)
            return nullptr;
        for (const auto &client : g_current->m_clients)
            if (client->sms == sms)
                return client.get();
        return nullptr;
    }

    // Gives the client a fresh id, whatever previous id it offers, and returns 1 to accept it.
    // Both strings are this side's to free.
    static Status registerClient(SmsConn sms, SmPointer, char *previousId)
    {
        char *id = SmsGenerateClientID(sms);
        SmsRegisterClientReply(sms, id);
        std::free(id);
        std::free(previousId);
        if (SessionManagerStandIn::Client *client = clientOf(sms))
            client->registered = true;
        return 1;
    }
    static void interactRequest(SmsConn sms, SmPointer, int) { SmsInteract(sms); }
    static void interactDone(SmsConn, SmPointer, Bool) {}
    static void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
    static void saveYourselfPhase2Request(SmsConn sms, SmPointer) { SmsSaveYourselfPhase2(sms); }
    // The client is told to die whether or not it reports that the save succeeded. The count is of
    // messages sent, not of programs that have ended.
    static void saveYourselfDone(SmsConn sms, SmPointer, Bool)
    {
        SmsDie(sms);
        if (g_current)
            ++g_current->m_diesSent;
    }
    // Runs inside IceProcessMessages() when a client closes its session properly. The client is
    // looked up first, while its SmsConn is still valid to compare; SmsCleanUp() frees that
    // object.
    static void closeConnection(SmsConn sms, SmPointer, int count, char **reasons)
    {
        SmFreeReasons(count, reasons);
        SessionManagerStandIn::Client *client = clientOf(sms);
        SmsCleanUp(sms);
        if (client) {
            // The library may give a later client the same connection object.
            client->sms = nullptr;
            client->closed = true;
            client->notifier->setEnabled(false);
            // Without negotiation the connection closes at once instead of asking the client
            // first.
            IceSetShutdownNegotiation(client->ice, False);
            IceCloseConnection(client->ice);
        }
    }
    // Nothing is kept, which is why getProperties() answers with an empty list; the array and each
    // property in it still have to be freed here.
    static void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
    {
        for (int i = 0; i < count; ++i)
            SmFreeProperty(properties[i]);
        std::free(properties);
    }
    static void deleteProperties(SmsConn, SmPointer, int count, char **names)
    {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    }
    static void getProperties(SmsConn sms, SmPointer) { SmsReturnProperties(sms, 0, nullptr); }

    // Called by the library when a client opens the session protocol. The record waiting for this
    // SmsConn is the last in m_clients, where _accept() put it before the handshake.
    static Status newClient(SmsConn sms, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **)
    {
        if (g_current && !g_current->m_clients.empty() && !g_current->m_clients.back()->sms)
            g_current->m_clients.back()->sms = sms;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
        *callbacks = SmsCallbacks{};
        callbacks->register_client.callback = registerClient;
        callbacks->interact_request.callback = interactRequest;
        callbacks->interact_done.callback = interactDone;
        callbacks->save_yourself_request.callback = saveYourselfRequest;
        callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
        callbacks->save_yourself_done.callback = saveYourselfDone;
        callbacks->close_connection.callback = closeConnection;
        callbacks->set_properties.callback = setProperties;
        callbacks->delete_properties.callback = deleteProperties;
        callbacks->get_properties.callback = getProperties;
        return 1;
    }
};

SessionManagerStandIn::SessionManagerStandIn()
{
    g_current = this;
    m_previousIOErrorHandler = reinterpret_cast<void *>(IceSetIOErrorHandler(ignoreIOError));
    // A write to a client that has ended must not end the test.
    m_previousPipeHandler = reinterpret_cast<void *>(std::signal(SIGPIPE, SIG_IGN));
    // The protocol is registered with the library once per process.
    static const bool initialized = [] {
        // Runs for the first object only. Later ones share its outcome, and the callbacks
        // registered here serve whichever object g_current then names.
        char error[256] = {};
        return SmsInitialize(const_cast<char *>("standin"), const_cast<char *>("1"), SessionCallbacks::newClient,
                             nullptr, acceptAnyHost, sizeof error, error) != 0;
    }();
    // Both early returns leave m_address empty, so isListening() is false and m_error holds the
    // reason.
    if (!initialized) {
        m_error = QStringLiteral("the session protocol could not be registered");
        return;
    }
    char error[256] = {};
    IceListenObj *listen = nullptr;
    if (!IceListenForConnections(&m_listenCount, &listen, sizeof error, error)) {
        m_error = QString::fromLocal8Bit(error);
        return;
    }
    m_listenObjects = listen;
    for (int i = 0; i < m_listenCount; ++i) {
        // No authority file of the user: any local client is let in.
        IceSetHostBasedAuthProc(listen[i], acceptAnyHost);
        auto *notifier = new QSocketNotifier(IceGetListenConnectionNumber(listen[i]), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, i] { _accept(i); });
        m_listenNotifiers.append(notifier);
    }
    char *ids = IceComposeNetworkIdList(m_listenCount, listen);
    m_address = QString::fromLocal8Bit(ids);
    std::free(ids);
}

// Notifiers go before the descriptors they watch are closed. A client already closed has only its
// notifier left to delete; for the others the session is cleaned up before the connection beneath
// it. The process-wide handlers are put back after these closes, which may still write to a client
// that has gone.
SessionManagerStandIn::~SessionManagerStandIn()
{
    qDeleteAll(m_listenNotifiers);
    for (const auto &client : m_clients) {
        delete client->notifier;
        if (!client->closed) {
            if (client->sms)
                SmsCleanUp(client->sms);
            IceSetShutdownNegotiation(client->ice, False);
            IceCloseConnection(client->ice);
        }
    }
    if (m_listenObjects)
        IceFreeListenObjs(m_listenCount, static_cast<IceListenObj *>(m_listenObjects));
    std::signal(SIGPIPE, reinterpret_cast<void (*)(int)>(m_previousPipeHandler));
    IceSetIOErrorHandler(reinterpret_cast<IceIOErrorHandler>(m_previousIOErrorHandler));
    if (g_current == this)
        g_current = nullptr;
}

int SessionManagerStandIn::registeredClients() const
{
    int count = 0;
    for (const auto &client : m_clients)
        count += client->registered && !client->closed ? 1 : 0;
    return count;
}

// Sends the requests and returns without waiting. The clients' answers arrive through _process()
// as the event loop runs, and each finished save then leads to saveYourselfDone(). Clients that
// have not registered, or have closed, are passed over.
void SessionManagerStandIn::endSession()
{
    for (const auto &client : m_clients) {
        if (client->registered && !client->closed)
            SmsSaveYourself(client->sms, SmSaveBoth, True, SmInteractStyleAny, False);
    }
}

void SessionManagerStandIn::_accept(int listenIndex)
{
    IceAcceptStatus status;
    auto client = std::make_unique<Client>();
    client->ice = IceAcceptConnection(static_cast<IceListenObj *>(m_listenObjects)[listenIndex], &status);
    if (!client->ice)
        return;
    // The record must be in m_clients before any message is processed, since newClient() looks for
    // it there. The plain pointer stays good as the vector grows, because the vector moves only
    // the owning pointers.
    Client *raw = client.get();
    m_clients.push_back(std::move(client));
    // The handshake is short; the protocol's own opening comes with it.
    while (IceConnectionStatus(raw->ice) == IceConnectPending) {
        if (IceProcessMessages(raw->ice, nullptr, nullptr) == IceProcessMessagesIOError)
            break;
    }
    raw->notifier = new QSocketNotifier(IceConnectionNumber(raw->ice), QSocketNotifier::Read, this);
    connect(raw->notifier, &QSocketNotifier::activated, this, [this, raw] { _process(raw); });
}

// Only a broken connection is cleaned up here; a proper close has already been dealt with by
// closeConnection() during the call. The record itself stays, as the notifier's lambda still
// points to it.
void SessionManagerStandIn::_process(Client *client)
{
    if (client->closed)
        return;
    if (IceProcessMessages(client->ice, nullptr, nullptr) == IceProcessMessagesIOError) {
        client->notifier->setEnabled(false);
        if (client->sms)
            SmsCleanUp(client->sms);
        IceSetShutdownNegotiation(client->ice, False);
        IceCloseConnection(client->ice);
        client->sms = nullptr;
        client->closed = true;
    }
}

} // namespace testsupport
