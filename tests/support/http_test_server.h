#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>
#include <QUrl>

class QObject;
class QTcpServer;
class QTcpSocket;

namespace testsupport {

// A small HTTP/1.1 server on 127.0.0.1 for tests. It runs on a thread of its
// own, so it keeps answering while the test thread blocks (a blocking fetch,
// a child process reading from it). Files are served from a folder; single
// paths can be given a fixed answer, an error status, a redirect, or a stall
// (the request is read and never answered).
class HttpTestServer
{
public:
    struct Request
    {
        QByteArray method;
        QString path;
        QList<QPair<QByteArray, QByteArray>> headers;

        // The value of a header, matched without regard to letter case.
        QByteArray header(const QByteArray &name) const;
    };

    explicit HttpTestServer(const QString &rootFolder = QString());
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    // Listens on a free port of 127.0.0.1.
    bool start();
    quint16 port() const { return m_port; }
    // http://127.0.0.1:<port> followed by `path` (which starts with "/").
    QUrl url(const QString &path) const;

    void setRootFolder(const QString &folder);
    void setBody(const QString &path, const QByteArray &body,
                 const QByteArray &contentType = "application/octet-stream", int status = 200);
    void setStatus(const QString &path, int status);
    void setRedirect(const QString &path, const QString &location, int status = 302);
    void setStall(const QString &path);
    // Answers 200 with a body of zero bytes that never ends, as fast as the
    // client takes it; with `announcedLength` of 0 or more, the header says that
    // size. Without `sendBody` only the head is sent and the connection stays open.
    void setEndless(const QString &path, qint64 announcedLength = -1, bool sendBody = true);
    void clearRoute(const QString &path);
    // Answers `path` (whatever answers it) only `ms` milliseconds after its
    // request has been read; other requests meanwhile go on. 0 removes it.
    void setDelay(const QString &path, int ms);

    // Requests received so far, in arrival order.
    QList<Request> requests() const;
    int hits(const QString &path) const;

private:
    enum class Kind { Body, Redirect, Stall, Endless };
    struct Route
    {
        Kind kind = Kind::Body;
        int status = 200;
        QByteArray body;
        QByteArray contentType;
        QString location;
        qint64 announcedLength = -1;
        bool sendBody = true;
    };

    void handle(QTcpSocket *socket, const QByteArray &head);
    void serve(QTcpSocket *socket, const QString &path);
    void answer(QTcpSocket *socket, int status, const QByteArray &body, const QByteArray &contentType,
                const QList<QPair<QByteArray, QByteArray>> &extraHeaders = {});
    void setRoute(const QString &path, Route route);
    static void streamEndlessly(QTcpSocket *socket, qint64 announcedLength, bool sendBody);

    mutable QMutex m_mutex;
    QString m_root;
    QHash<QString, Route> m_routes;
    QHash<QString, int> m_delays;
    QList<Request> m_requests;

    QThread m_thread;
    QObject *m_context = nullptr;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
};

} // namespace testsupport
