#pragma once

#include "app/common/media_parser.h"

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

struct FetchOptions
{
    // Bound of the whole exchange, redirects included; 0 means none.
    int totalTimeoutMs = 0;
    // Bound of each wait for the connection or for more data; 0 means none.
    int transferTimeoutMs = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Absent: the application's proxy settings apply.
    std::optional<QNetworkProxy> proxy;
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
// status from 400 to 599 throw NetworkError.
FetchedSource fetchUrl(const QUrl &url, const FetchOptions &options);

// Reads a whole local file; throws FileReadError.
FetchedSource readLocalFile(const QString &path);

// An address with a scheme is fetched, anything else is read from disk.
FetchedSource loadSource(const QString &address, int timeoutMs);

// Strict UTF-8 (a leading byte-order mark is dropped); throws
// UnicodeDecodeError naming `what` on an invalid byte sequence.
QString decodeUtf8Strict(const QByteArray &bytes, const QString &what);

} // namespace cadmora
