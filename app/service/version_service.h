#pragma once

#include <QByteArray>
#include <QMutex>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

namespace cadmora {

// Where the newest release is described (a JSON object with "tag_name").
inline const QString RELEASE_API_URL = QStringLiteral("https://git.example.org/api/v1/repos/dravik/cadmora/releases/latest");
// A release endpoint on this machine (a loopback host) that replaces
// RELEASE_API_URL; any other address in it is ignored.
inline constexpr const char *RELEASE_API_URL_VARIABLE = "CADMORA_RELEASE_API_URL";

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
