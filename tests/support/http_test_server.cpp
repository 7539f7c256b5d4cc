/*
 * Serves set answers or files over HTTP from a thread of its own. A connection's bytes are
 * gathered until the request head is complete; handle() then parses and records the request and
 * applies its delay, and serve() takes the path's route, else a file under the root, else answers
 * 404. Routes, delays, the root and the recorded requests are shared by the caller's thread and
 * the server's, guarded by m_mutex, while sockets are used on the server's thread alone. start()
 * has to come before url(), which needs the port.
 */
#include "http_test_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace testsupport {

namespace {

constexpr int kMaxHeadSize = 64 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // A status not listed still gets a phrase, so 418 goes out as "418 Status".
    default: return "Status";
    }
}

QByteArray contentTypeFor(const QString &path)
{
    // Only the last suffix counts, in lower case, so "LIVE.M3U8" is typed as a playlist.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("m3u8") || suffix == QLatin1String("m3u"))
        return "application/vnd.apple.mpegurl";
    if (suffix == QLatin1String("mpd"))
        return "application/dash+xml";
    if (suffix == QLatin1String("ts"))
        return "video/mp2t";
    if (suffix == QLatin1String("m4s") || suffix == QLatin1String("mp4"))
        return "video/mp4";
    if (suffix == QLatin1String("json"))
        return "application/json";
    return "application/octet-stream";
}

} // namespace

QByteArray HttpTestServer::Request::header(const QByteArray &name) const
{
    // The first match wins when a header was sent twice; an absent one gives the same empty value
    // as a header without content.
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return {};
}

HttpTestServer::HttpTestServer(const QString &rootFolder)
    : m_root(rootFolder)
{
}

HttpTestServer::~HttpTestServer()
{
    // Without a call to start() there is no context and the thread never ran, so nothing has to be
    // taken down.
    if (m_context) {
        // Sockets and the server are children of the context and must go on its thread.
        QMetaObject::invokeMethod(
            m_context, [this] { qDeleteAll(m_context->children()); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        // The context is deleted from this thread, which is allowed only once its own thread has
        // ended.
        m_thread.wait();
        delete m_context;
    }
}

bool HttpTestServer::start()
{
    // A second call starts nothing: it reports how the first one went, so a failed listen is not
    // tried again.
    if (m_context)
        return m_port != 0;
    // Made without a parent, since an object that has one cannot be moved to another thread.
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    // Captured by reference below, which holds because the blocking call keeps this frame alive
    // until the lambda has run.
    bool listening = false;
    QMetaObject::invokeMethod(
        m_context,
        [this, &listening] {
            m_server = new QTcpServer(m_context);
            // Port 0 lets the system pick a free port, which is read back once listening.
            listening = m_server->listen(QHostAddress::LocalHost, 0);
            m_port = listening ? m_server->serverPort() : 0;
            QObject::connect(m_server, &QTcpServer::newConnection, m_context, [this] {
                while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                    // Sockets start out as children of the server; under the context they are its
                    // direct children, which the destructor deletes.
                    socket->setParent(m_context);
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                        // One request is answered per connection: whatever arrives after its head,
                        // such as a request body, is read and dropped.
                        if (socket->property("handled").toBool()) {
                            socket->readAll();
                            return;
                        }
                        // A head may come in pieces, so "GET /a HT" is kept on the socket and put
                        // before the next bytes.
                        QByteArray head = socket->property("head").toByteArray() + socket->readAll();
                        const qsizetype end = head.indexOf("\r\n\r\n");
                        if (end < 0 && head.size() < kMaxHeadSize) {
                            socket->setProperty("head", head);
                            return;
                        }
                        socket->setProperty("handled", true);
                        // A head that reaches 64 KiB without its blank line is passed on as empty,
                        // which handle() answers with 400.
                        handle(socket, end < 0 ? QByteArray() : head.left(end));
                    });
                }
            });
        },
        Qt::BlockingQueuedConnection);
    return listening;
}

QUrl HttpTestServer::url(const QString &path) const
{
    // The path is put in by the last arg(), so a "%1" within it is not taken for a placeholder.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void HttpTestServer::setRootFolder(const QString &folder)
{
    QMutexLocker lock(&m_mutex);
    m_root = folder;
}

void HttpTestServer::setRoute(const QString &path, Route route)
{
    QMutexLocker lock(&m_mutex);
    // Replaces the path's earlier route, so the last setter called decides the answer.
    m_routes.insert(path, std::move(route));
}

void HttpTestServer::setBody(const QString &path, const QByteArray &body, const QByteArray &contentType, int status)
{
    setRoute(path, Route{Kind::Body, status, body, contentType, {}});
}

void HttpTestServer::setStatus(const QString &path, int status)
{
    // The body repeats the reason phrase: 503 is sent with the text "Service Unavailable".
    setRoute(path, Route{Kind::Body, status, reasonPhrase(status), "text/plain", {}});
}

void HttpTestServer::setRedirect(const QString &path, const QString &location, int status)
{
    setRoute(path, Route{Kind::Redirect, status, {}, {}, location});
}

void HttpTestServer::setStall(const QString &path)
{
    setRoute(path, Route{Kind::Stall, 0, {}, {}, {}});
}

void HttpTestServer::setEndless(const QString &path, qint64 announcedLength, bool sendBody)
{
    Route route{Kind::Endless, 200, {}, {}, {}};
    route.announcedLength = announcedLength;
    route.sendBody = sendBody;
    setRoute(path, std::move(route));
}

void HttpTestServer::streamEndlessly(QTcpSocket *socket, qint64 announcedLength, bool sendBody)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    // A negative length leaves the header out, so the client can learn of the end only from the
    // connection closing.
    if (announcedLength >= 0)
        head += "Content-Length: " + QByteArray::number(announcedLength) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (!sendBody)
        return;
    // Refilled whenever the socket has sent most of what it holds, until the client goes.
    constexpr qint64 kChunk = 256 * 1024;
    const QByteArray chunk(kChunk, '\0');
    // Tops the socket's buffer up to about 1 MiB (four chunks of 256 KiB) and stops there, so a
    // slow client does not make memory grow without end.
    auto refill = [socket, chunk] {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * kChunk)
            socket->write(chunk);
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, refill);
    refill();
}

void HttpTestServer::clearRoute(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    // The path falls back to the root folder; its delay is kept apart and stays.
    m_routes.remove(path);
}

void HttpTestServer::setDelay(const QString &path, int ms)
{
    QMutexLocker lock(&m_mutex);
    if (ms > 0)
        m_delays.insert(path, ms);
    else
        m_delays.remove(path);
}

QList<HttpTestServer::Request> HttpTestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int HttpTestServer::hits(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    // Counts requests as they were read, so delayed and stalled ones are included before, or
    // without, an answer.
    int count = 0;
    for (const Request &request : m_requests)
        count += request.path == path ? 1 : 0;
    return count;
}

void HttpTestServer::handle(QTcpSocket *socket, const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 2) {
        answer(socket, 400, "Bad Request", "text/plain");
        return;
    }
    Request request;
    request.method = requestLine.at(0);
    // The path is recorded and looked up decoded and without its query: "/a%20b?x=1" becomes "/a
    // b", the form that routes, delays and hits() must use.
    request.path = QUrl(QString::fromLatin1(requestLine.at(1))).path(QUrl::FullyDecoded);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    int delay = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        delay = m_delays.value(request.path);
    }
    // The lock is released by now, as serve() takes the same mutex, which is not recursive.
    if (delay <= 0) {
        serve(socket, request.path);
        return;
    }
    // A timer on the server's thread: the other connections keep being served.
    QTimer::singleShot(delay, socket, [this, socket = QPointer<QTcpSocket>(socket), path = request.path] {
        // The client may have gone during the wait, leaving the socket deleted or closing. The
        // route is looked up only now, so one changed meanwhile takes effect.
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            serve(socket, path);
    });
}

void HttpTestServer::serve(QTcpSocket *socket, const QString &path)
{
    std::optional<Route> route;
    QString root;
    {
        // Copies are taken so that the file is read and the answer written without the lock, while
        // the test may change routes.
        QMutexLocker lock(&m_mutex);
        const auto it = m_routes.constFind(path);
        if (it != m_routes.constEnd())
            route = *it;
        root = m_root;
    }

    if (route) {
        switch (route->kind) {
        case Kind::Stall:
            return; // read, never answered; the connection stays open until the client gives up
        case Kind::Redirect:
            answer(socket, route->status, {}, "text/plain", {{"Location", route->location.toUtf8()}});
            return;
        case Kind::Body:
            answer(socket, route->status, route->body, route->contentType);
            return;
        case Kind::Endless:
            streamEndlessly(socket, route->announcedLength, route->sendBody);
            return;
        }
    }

    if (!root.isEmpty()) {
        const QString rootPath = QDir(root).absolutePath();
        // cleanPath resolves ".." before the check below: with root "/srv/a", "/../ab/x" becomes
        // "/srv/ab/x", which lacks the prefix "/srv/a/" and ends in 404.
        const QString filePath = QDir::cleanPath(rootPath + QLatin1Char('/') + path);
        QFile file(filePath);
        if (filePath.startsWith(rootPath + QLatin1Char('/')) && QFileInfo(filePath).isFile()
            && file.open(QIODevice::ReadOnly)) {
            answer(socket, 200, file.readAll(), contentTypeFor(filePath));
            return;
        }
    }
    answer(socket, 404, "Not Found", "text/plain");
}

void HttpTestServer::answer(QTcpSocket *socket, int status, const QByteArray &body, const QByteArray &contentType,
                            const QList<QPair<QByteArray, QByteArray>> &extraHeaders)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    response += "Content-Type: " + contentType + "\r\n";
    // Counted in bytes from the body itself, so an empty one, as for redirects, announces 0.
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto &header : extraHeaders)
        response += header.first + ": " + header.second + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += body;
    socket->write(response);
    socket->disconnectFromHost(); // after the pending bytes are written
}

} // namespace testsupport
