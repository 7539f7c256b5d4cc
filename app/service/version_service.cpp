/*
 * Asks the release endpoint for the newest published tag and compares it with the built-in
 * version. checkRelease is the centre: it runs fetchLatestVersion under the exception handler,
 * where each problem along the way is raised as an exception, and releaseFailure sorts that
 * exception into the reason stored in the result. getLatestVersion and hasNewVersion are thin
 * views of checkRelease, so calling both sends two requests; call checkRelease once when both
 * answers are needed. Checks share m_lastestVersion under m_mutex, while the endpoint address is
 * read without the lock and has to be set before checks start on other threads.
 */
#include "app/service/version_service.h"

#include "app/common/exception_handler.h"
#include "app/common/stream/network_fetch.h"
#include "app/common/setting.h"
#include "app/common/utils.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QVersionNumber>

#include <stdexcept>

namespace cadmora {

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The answer is JSON, but not the object the check reads.
class ReleaseAnswerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An answer that is not the object the check reads is no release
// information; the fetch's own failures say what went wrong on the way.
LoadFailure releaseFailure(const std::exception_ptr &error)
{
    try {
        // Rethrowing is how the type behind an exception_ptr is found. The empty handlers fall out
        // of the try to the last return, so bad JSON, a missing key and a wrong type share one
        // reason.
        std::rethrow_exception(error);
    } catch (const JsonParseError &) {
    } catch (const MissingKeyError &) {
    } catch (const ReleaseAnswerError &) {
    } catch (const std::invalid_argument &) {
        // What proxyFromAddress refuses.
        return {LoadFailure::Kind::ProxyUnusable};
    } catch (...) {
        return LoadFailure::of(error);
    }
    return {LoadFailure::Kind::NotReleaseInformation};
}

} // namespace

VersionService::VersionService()
    : m_currentVersion(VERSION)
    , m_versionPattern(QStringLiteral("v(\\d+)\\.(\\d+)\\.(\\d+)"))
    , m_releaseApiUrl(RELEASE_API_URL)
    , m_lastestVersion(VERSION)
{
    // Tests of the whole program aim the check at a server of their own; the
    // variable cannot send a user's program anywhere else.
    const QUrl fromEnvironment(qEnvironmentVariable(RELEASE_API_URL_VARIABLE));
    // An unset variable gives an empty URL, which is not valid, so the default endpoint stays.
    if (fromEnvironment.isValid() && isLoopbackHost(fromEnvironment.host()))
        m_releaseApiUrl = fromEnvironment;
}

QString VersionService::lastestVersion() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastestVersion;
}

ReleaseCheck VersionService::checkRelease()
{
    ReleaseCheck check;
    check.latestVersion = exceptionTracebackHandler(QStringLiteral("version"), VERSION)
                              .callObserving([this] { return fetchLatestVersion(); },
                                             [&check](const std::exception_ptr &error) {
                                                 check.failure = releaseFailure(error);
                                             });
    // Compared number by number, so 1.10.0 is newer than 1.9.0, which a text comparison would turn
    // round.
    check.hasNewVersion = !check.failure
        && QVersionNumber::fromString(check.latestVersion) > QVersionNumber::fromString(m_currentVersion);
    return check;
}

QString VersionService::getLatestVersion()
{
    return checkRelease().latestVersion;
}

bool VersionService::hasNewVersion()
{
    return checkRelease().hasNewVersion;
}

QNetworkProxy VersionService::proxyFromAddress(const QString &address)
{
    QUrl url(address.contains(QLatin1String("://")) ? address : QStringLiteral("http://") + address);
    if (url.host().isEmpty()) {
        // The message reaches the log; the proxy's credentials may not.
        QString shown = address;
        // The match is greedy up to the last "@", so a password that itself holds "@" is hidden
        // whole; the scheme is kept through \1.
        shown.replace(QRegularExpression(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://)?.*@")),
                      QStringLiteral("\\1***@"));
        throw std::invalid_argument(QStringLiteral("The proxy `%1` names no host").arg(shown).toStdString());
    }
    const QString scheme = url.scheme().toLower();
    const bool socks = scheme.startsWith(QLatin1String("socks"));
    // An address without a port gets 1080 for a scheme beginning with "socks" and 80 for the
    // others.
    QNetworkProxy proxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, url.host(),
                        quint16(url.port(socks ? 1080 : 80)));
    if (!url.userName().isEmpty()) {
        // Decoded, because the proxy expects the real characters: "p%40ss" in the address is sent
        // as "p@ss".
        proxy.setUser(url.userName(QUrl::FullyDecoded));
        proxy.setPassword(url.password(QUrl::FullyDecoded));
    }
    return proxy;
}

QString VersionService::fetchLatestVersion()
{
    FetchOptions options;
    options.transferTimeoutMs = kTimeoutMs;
    options.headers = {{QByteArrayLiteral("User-Agent"), kUserAgent}};
    // One proxy for plain and secure connections alike, or none at all.
    const std::optional<QString> proxy = getSystemProxy();
    // NoProxy is set explicitly, since a default-constructed QNetworkProxy would defer to the
    // application's proxy.
    options.proxy = proxy ? proxyFromAddress(*proxy) : QNetworkProxy(QNetworkProxy::NoProxy);

    const FetchedSource answer = fetchUrl(m_releaseApiUrl, options);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw JsonParseError(parseError.errorString().toStdString());
    if (!document.isObject())
        throw ReleaseAnswerError("the release answer is not a JSON object");
    const QJsonValue tag = document.object().value(QLatin1String("tag_name"));
    // A key holding JSON null is not undefined; it passes here and is refused by the text check
    // below.
    if (tag.isUndefined())
        throw MissingKeyError(QStringLiteral("tag_name"));
    if (!tag.isString())
        throw ReleaseAnswerError("tag_name is not text");

    const QString text = tag.toString();
    // A tag of another shape is no failure: the running version is returned, so the check reports
    // nothing newer, and m_lastestVersion stays as it was.
    if (!m_versionPattern.match(text).hasMatch())
        return VERSION;
    const QString latest = text.mid(1);
    // Locked after the exchange is over, so lastestVersion() does not wait for the network.
    QMutexLocker lock(&m_mutex);
    m_lastestVersion = latest;
    return latest;
}

} // namespace cadmora
