#pragma once

#include "app/common/stream/load_failure.h"

#include <QByteArray>
#include <QMetaType>
#include <QMutex>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <optional>

namespace cadmora {

// Where the newest release is described (a JSON object with "tag_name").
inline const QString RELEASE_API_URL = QStringLiteral("https://git.example.org/api/v1/repos/dravik/cadmora/releases/latest");
// A release endpoint on this machine (a loopback host) that replaces
// RELEASE_API_URL; any other address in it is ignored.
inline constexpr const char *RELEASE_API_URL_VARIABLE = "CADMORA_RELEASE_API_URL";

// What one release check found. A failed check is not "no newer release":
// the user who asked is told that it could not be made, and why.
struct ReleaseCheck
{
    bool hasNewVersion = false;
    // The tag without its first character; VERSION when the check failed
    // or the tag does not match the pattern.
    QString latestVersion;
    std::optional<LoadFailure> failure;
};

// Tells whether a newer release than the running one has been published.
// The check blocks for the whole exchange: run it on the thread pool.
class VersionService
{
public:
    // Bound of setting up the connection and of each wait for data.
    static constexpr int kTimeoutMs = 5000;
    static inline const QByteArray kUserAgent =
        QByteArrayLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "Chrome/112.0.0.0 Safari/537.36 Edg/112.0.1722.64");

    VersionService();

    QString currentVersion() const { return m_currentVersion; }
    // The newest version seen so far; two checks may run at once, so the
    // value is guarded.
    QString lastestVersion() const;
    const QRegularExpression &versionPattern() const { return m_versionPattern; }

    // The endpoint asked; RELEASE_API_URL unless changed (tests point it at 127.0.0.1).
    QUrl releaseApiUrl() const { return m_releaseApiUrl; }
    void setReleaseApiUrl(const QUrl &url) { m_releaseApiUrl = url; }

    // One request to the endpoint. Never throws; a failure is written to
    // the "version" log and answered with its reason.
    ReleaseCheck checkRelease();
    // The newest release's tag without its first character, or VERSION when
    // the check fails or the tag does not match the pattern. Never throws.
    QString getLatestVersion();
    bool hasNewVersion();

    // "http://host:port" (a missing scheme means http; socks5 is understood)
    // as a proxy; throws std::invalid_argument for an address without a host.
    static QNetworkProxy proxyFromAddress(const QString &address);

private:
    QString fetchLatestVersion();

    const QString m_currentVersion;
    const QRegularExpression m_versionPattern;
    QUrl m_releaseApiUrl;
    mutable QMutex m_mutex;
    QString m_lastestVersion;
};

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::ReleaseCheck)
