#include "app/common/stream/network_fetch.h"

#include "app/common/concurrent/task_executor.h"
#include "app/common/utils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThreadPool>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <memory>

namespace cadmora {

namespace {

constexpr qint64 kMiB = 1024 * 1024;
// How much Qt's network thread may hold ahead of us: with a bound, a fast
// sender is slowed down instead of filling the memory.
constexpr qint64 kReadBufferBytes = kMiB;
// The longest a quit waits for the pool once the fetches are cancelled.
constexpr int kQuitPoolWaitMs = 1500;

struct ActiveFetch
{
    QNetworkReply *reply = nullptr;
    // Read and written on the fetch's own thread only.
    bool cancelled = false;
};

// Fetches under way on any thread, so that a quit can end them all.
struct FetchRegistry
{
    QMutex mutex;
    QList<ActiveFetch *> fetches;
    bool closed = false;
    QPointer<QCoreApplication> hookedApp;
};

FetchRegistry &fetchRegistry()
{
    static FetchRegistry registry;
    return registry;
}

void cancelOnQuit()
{
    cancelAllFetches();
    // A pool thread still inside a fetch would hold up the application's
    // destructor, which waits for the pool without a bound.
    TaskExecutor::instance()->threadPool()->waitForDone(kQuitPoolWaitMs);
}

// Keeps a fetch known to cancelAllFetches for as long as it runs.
class FetchRegistration
{
public:
    FetchRegistration(ActiveFetch *fetch, const QString &address)
        : m_fetch(fetch)
    {
        FetchRegistry &registry = fetchRegistry();
        QMutexLocker lock(&registry.mutex);
        if (registry.closed) {
            throw FetchCancelledError(
                QStringLiteral("`%1` was not fetched: the program is quitting").arg(address).toStdString());
        }
        QCoreApplication *app = QCoreApplication::instance();
        if (app && registry.hookedApp != app) {
            registry.hookedApp = app;
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &cancelOnQuit);
        }
        registry.fetches.append(m_fetch);
    }
    ~FetchRegistration()
    {
        FetchRegistry &registry = fetchRegistry();
        QMutexLocker lock(&registry.mutex);
        registry.fetches.removeOne(m_fetch);
    }
    FetchRegistration(const FetchRegistration &) = delete;
    FetchRegistration &operator=(const FetchRegistration &) = delete;

private:
    ActiveFetch *m_fetch;
};

std::string tooLargeMessage(const QString &source, qint64 maxBytes)
{
    return QStringLiteral("`%1` is larger than %2 MiB; refused")
        .arg(source)
        .arg(double(maxBytes) / double(kMiB))
        .toStdString();
}

NetworkError tooLarge(const QString &address, qint64 maxBytes)
{
    return NetworkError(tooLargeMessage(address, maxBytes), {LoadFailure::Kind::TooLarge});
}

// What the user is told of a transport error: whether anyone answered at all.
LoadFailure transportFailure(QNetworkReply::NetworkError error)
{
    switch (error) {
    // Someone answered, with a no: nothing to wait for.
    case QNetworkReply::ConnectionRefusedError:
        return {LoadFailure::Kind::Refused};
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    // What a transfer time-out ends with.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return {LoadFailure::Kind::NoAnswer};
    // A file: address.
    case QNetworkReply::ContentNotFoundError:
        return {LoadFailure::Kind::FileMissing};
    case QNetworkReply::ContentAccessDenied:
        return {LoadFailure::Kind::FileUnreadable};
    default:
        return {LoadFailure::Kind::ConnectionFailed};
    }
}

FetchedSource fetchOnce(const QUrl &url, const FetchOptions &options)
{
    const QString address = url.toDisplayString();
    QNetworkAccessManager manager;
    if (options.proxy)
        manager.setProxy(*options.proxy);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    if (options.transferTimeoutMs > 0)
        request.setTransferTimeout(options.transferTimeoutMs);
    for (const auto &header : options.headers)
        request.setRawHeader(header.first, header.second);

    // Declared after the manager so that the reply goes first.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    reply->setReadBufferSize(kReadBufferBytes);
    ActiveFetch active{reply.get()};
    const FetchRegistration registration(&active, address);

    // The body is taken as it arrives, so that its size is known at every step.
    const qint64 maxBytes = options.maxBodyBytes;
    QByteArray body;
    bool refused = false;
    auto refuse = [&] {
        refused = true;
        reply->abort();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!refused && maxBytes > 0 && length.isValid() && length.toLongLong() > maxBytes)
            refuse();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        if (refused)
            return;
        if (maxBytes > 0 && body.size() + reply->bytesAvailable() > maxBytes)
            refuse();
        else
            body += reply->readAll();
    });

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // A coarse timer may fire 5 % early; the bound is a promise both ways.
    deadline.setTimerType(Qt::PreciseTimer);
    if (options.totalTimeoutMs > 0) {
        QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
            timedOut = true;
            reply->abort();
        });
        deadline.start(options.totalTimeoutMs);
    }
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    if (active.cancelled) {
        throw FetchCancelledError(
            QStringLiteral("The fetch of `%1` was cancelled: the program is quitting").arg(address).toStdString());
    }
    if (refused)
        throw tooLarge(address, maxBytes);
    if (timedOut) {
        throw NetworkError(QStringLiteral("No answer from `%1` within %2 ms")
                               .arg(address)
                               .arg(options.totalTimeoutMs)
                               .toStdString(),
                           {LoadFailure::Kind::NoAnswer});
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400 && status <= 599) {
        throw NetworkError(QStringLiteral("`%1` answered with status %2").arg(address).arg(status).toStdString(),
                           LoadFailure::httpError(status));
    }
    if (reply->error() != QNetworkReply::NoError) {
        throw NetworkError(QStringLiteral("Cannot fetch `%1`: %2").arg(address, reply->errorString()).toStdString(),
                           transportFailure(reply->error()));
    }
    if (maxBytes > 0 && body.size() + reply->bytesAvailable() > maxBytes)
        throw tooLarge(address, maxBytes);
    body += reply->readAll();
    return {std::move(body), reply->url()};
}

} // namespace

void cancelAllFetches()
{
    FetchRegistry &registry = fetchRegistry();
    QMutexLocker lock(&registry.mutex);
    registry.closed = true;
    for (ActiveFetch *fetch : std::as_const(registry.fetches)) {
        // Runs on the fetch's own thread, from its waiting loop; a reply that
        // is gone by then takes the call with it.
        QMetaObject::invokeMethod(
            fetch->reply,
            [fetch] {
                fetch->cancelled = true;
                fetch->reply->abort();
            },
            Qt::QueuedConnection);
    }
}

FetchedSource fetchUrl(const QUrl &url, const FetchOptions &options)
{
    struct DeferredDeletes
    {
        // A pool thread runs no event loop of its own between tasks, so what
        // the network objects handed to deleteLater would pile up until the
        // thread ends; the GUI thread's own loop takes care of its share.
        ~DeferredDeletes()
        {
            if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } deferredDeletes;
    return fetchOnce(url, options);
}

FetchedSource readLocalFile(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    const LoadFailure unreadable{LoadFailure::Kind::FileUnreadable};
    if (info.isDir())
        throw FileReadError(QStringLiteral("`%1` is a folder").arg(path).toStdString(), unreadable);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileReadError(QStringLiteral("Cannot read `%1`: %2").arg(path, file.errorString()).toStdString(),
                            info.exists() ? unreadable : LoadFailure{LoadFailure::Kind::FileMissing});
    }
    const auto refuse = [&] {
        return FileReadError(tooLargeMessage(path, maxBytes), {LoadFailure::Kind::TooLarge});
    };
    QByteArray body;
    if (!file.isSequential()) {
        if (maxBytes > 0 && file.size() > maxBytes)
            throw refuse();
        body = file.readAll();
    } else {
        // A device or a pipe tells no size and may never end.
        constexpr qint64 kChunk = 64 * 1024;
        for (QByteArray chunk = file.read(kChunk); !chunk.isEmpty(); chunk = file.read(kChunk)) {
            body += chunk;
            if (maxBytes > 0 && body.size() > maxBytes)
                throw refuse();
        }
    }
    if (file.error() != QFileDevice::NoError) {
        throw FileReadError(QStringLiteral("Cannot read `%1`: %2").arg(path, file.errorString()).toStdString(),
                            unreadable);
    }
    return {std::move(body), QUrl::fromLocalFile(info.absoluteFilePath())};
}

FetchedSource loadSource(const QString &address, int timeoutMs)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        return readLocalFile(address);
    FetchOptions options;
    options.totalTimeoutMs = timeoutMs;
    return fetchUrl(url, options);
}

QString decodeUtf8Strict(const QByteArray &bytes, const QString &what)
{
    // Stateless, so a sequence cut off at the end counts as invalid too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw UnicodeDecodeError(QStringLiteral("%1 is not valid UTF-8 text").arg(what).toStdString());
    return text;
}

} // namespace cadmora
