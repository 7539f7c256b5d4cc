#pragma once

#include "app/common/stream/media_parser.h"

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QUrl>

#include <optional>

namespace cadmora {

class NetworkError : public MediaLoadError
{
public:
    using MediaLoadError::MediaLoadError;
};

class FileReadError : public MediaLoadError
{
public:
    using MediaLoadError::MediaLoadError;
};

// A fetch ended early because the program is quitting.
class FetchCancelledError : public NetworkError
{
public:
    using NetworkError::NetworkError;
};

// No playlist, manifest or release answer comes near this; a body that grows
// past it is refused rather than held in memory.
constexpr qint64 kMaxFetchBodyBytes = 64 * 1024 * 1024;

struct FetchOptions
{
    // Bound of the whole exchange, redirects included; 0 means none.
    int totalTimeoutMs = 0;
    // Bound of each wait for the connection or for more data; 0 means none.
    int transferTimeoutMs = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Absent: the application's proxy settings apply.
    std::optional<QNetworkProxy> proxy;
    // A larger body (announced or received) fails the fetch.
    qint64 maxBodyBytes = kMaxFetchBodyBytes;
};

struct FetchedSource
{
    QByteArray body;
    // Where the body came from after redirects; relative references resolve against it.
    QUrl location;
};

// One blocking GET on the calling thread, with a network manager and event
// loop of its own, so it may run on a pool thread. Redirects are followed
// unless they lead from https to http. A transport error, a time-out and a
// status from 400 to 599 throw NetworkError, as does a body larger than the
// options allow; a cancelled fetch throws FetchCancelledError.
FetchedSource fetchUrl(const QUrl &url, const FetchOptions &options);

// Ends every fetch under way, on any thread, and refuses new ones for the rest
// of the process. Runs by itself when the application is about to quit, and
// then waits (within a bound) for the thread pool to finish.
void cancelAllFetches();

// Reads a whole local file of at most `maxBytes`; throws FileReadError.
FetchedSource readLocalFile(const QString &path, qint64 maxBytes = kMaxFetchBodyBytes);

// An address with a scheme is fetched, anything else is read from disk.
FetchedSource loadSource(const QString &address, int timeoutMs);

// Strict UTF-8 (a leading byte-order mark is dropped); throws
// UnicodeDecodeError naming `what` on an invalid byte sequence.
QString decodeUtf8Strict(const QByteArray &bytes, const QString &what);

} // namespace cadmora
