/*
 * Loads the bytes behind an address, blocking the calling thread until they are there or an
 * exception is thrown. loadSource() chooses between disk and network; the network path runs one
 * GET in an event loop local to the call. Both paths return the body with the place it came from.
 * decodeUtf8Strict() stands apart and turns bytes into text.
 */
#include "app/common/network_fetch.h"

#include "app/common/utils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <memory>

namespace cadmora {

namespace {

FetchedSource fetchOnce(const QUrl &url, const FetchOptions &options)
{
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

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // A coarse timer may fire 5 % early; the bound is a promise both ways.
    deadline.setTimerType(Qt::PreciseTimer);
    if (options.totalTimeoutMs > 0) {
        // abort() makes the reply emit finished, which quits the loop, so a time-out leaves the
        // wait the same way an answer does.
        QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
            timedOut = true;
            reply->abort();
        });
        deadline.start(options.totalTimeoutMs);
    }
    // A reply that has already finished will not signal again, so the loop would have no answer to
    // wait for. Key presses and mouse events stay queued meanwhile.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    const QString address = url.toDisplayString();
    // The order decides the message: abort() also leaves an error on the reply, and so does a
    // status such as 404. Without an HTTP answer the status is 0, so a refused connection passes
    // the range test and is told as a transport error.
    if (timedOut) {
        throw NetworkError(QStringLiteral("No answer from `%1` within %2 ms")
                               .arg(address)
                               .arg(options.totalTimeoutMs)
                               .toStdString());
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400 && status <= 599) {
        throw NetworkError(QStringLiteral("`%1` answered with status %2").arg(address).arg(status).toStdString());
    }
    if (reply->error() != QNetworkReply::NoError) {
        throw NetworkError(QStringLiteral("Cannot fetch `%1`: %2").arg(address, reply->errorString()).toStdString());
    }
    return {reply->readAll(), reply->url()};
}

} // namespace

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
    // The manager and the reply are destroyed before deferredDeletes is, on a throw too, so what
    // they posted is already queued by then.
    return fetchOnce(url, options);
}

FetchedSource readLocalFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw FileReadError(QStringLiteral("`%1` is a folder").arg(path).toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(QStringLiteral("Cannot read `%1`: %2").arg(path, file.errorString()).toStdString());
    QByteArray body = file.readAll();
    // readAll() returns what it got even when reading broke off; only the file's error tells a
    // partial body from a whole one.
    if (file.error() != QFileDevice::NoError)
        throw FileReadError(QStringLiteral("Cannot read `%1`: %2").arg(path, file.errorString()).toStdString());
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
    // decode() converts only when its result becomes a QString, so the type must be spelled out
    // here: with auto, hasError() would be asked before any byte was decoded.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw UnicodeDecodeError(QStringLiteral("%1 is not valid UTF-8 text").arg(what).toStdString());
    return text;
}

} // namespace cadmora
