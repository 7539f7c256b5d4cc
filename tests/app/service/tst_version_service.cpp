/*
 * Checks how VersionService asks for the latest release and what it reports when the answer is
 * unusable or does not come. Nearly all tests point a service at a path of the local m_server, set
 * the reply for that path, then compare the returned version, the stored lastestVersion() and the
 * failure text. The server and its list of requests live for the whole run, so tests that count
 * requests note the size beforehand and look only at what was added. The proxy tests work through
 * the http_proxy variable, which init() clears again before each test and each data row.
 */
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/service/version_service.h"

#include "http_test_server.h"
#include "log_tail.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace cadmora;

class tst_VersionService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fields();
    void endpointFromTheEnvironment_data();
    void endpointFromTheEnvironment();
    void answers_data();
    void answers();
    void noAnswer_data();
    void noAnswer();
    void failedCheckKeepsLastestVersion();
    void stalledServer();
    void redirect();
    void proxy_data();
    void proxy();
    void proxySwitchedOff_data();
    void proxySwitchedOff();
    void proxyErrorHidesCredentials_data();
    void proxyErrorHidesCredentials();

private:
    testsupport::ScopedWorkDir m_workDir;
    // Started once in initTestCase. Replies are set by path and stay until replaced, so a test
    // sets the reply it needs before its first request.
    testsupport::HttpTestServer m_server;
};

void tst_VersionService::initTestCase()
{
    QVERIFY(m_workDir.isValid());
    QVERIFY(initializeDataFolder());
    QVERIFY(m_server.start());
}

void tst_VersionService::init()
{
    // proxy() and proxySwitchedOff() leave the variable set. Without this line, the requests of a
    // later row or test could go to a proxy, as they could if the variable was set in the calling
    // shell.
    qunsetenv("http_proxy");
}

void tst_VersionService::fields()
{
    const VersionService service;
    // The rows of answers_data are built around this number: "v0.12.0" must be newer, "v0.11.0"
    // the same and "v0.10.9" older. Raising the version means changing them together with this
    // line.
    QCOMPARE(service.currentVersion(), QString("0.11.0"));
    // Before any check has been made, the latest known version is the running one.
    QCOMPARE(service.lastestVersion(), VERSION);
    QCOMPARE(service.versionPattern().pattern(), QString("v(\\d+)\\.(\\d+)\\.(\\d+)"));
    QCOMPARE(service.releaseApiUrl(), QUrl(RELEASE_API_URL));
}

// Only an address on this machine may replace the release endpoint.
void tst_VersionService::endpointFromTheEnvironment_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("honoured");
    QTest::newRow("127.0.0.1") << "http://127.0.0.1:8123/latest" << true;
    QTest::newRow("localhost") << "http://localhost:8123/latest" << true;
    QTest::newRow("IPv6 loopback") << "http://[::1]:8123/latest" << true;
    QTest::newRow("another host") << "https://example.net/latest" << false;
    // The host has to match as a whole; a test of its beginning alone would let this one through.
    QTest::newRow("a name that starts like loopback") << "http://127.0.0.1.example.net/latest" << false;
    QTest::newRow("not an address") << "::" << false;
}

void tst_VersionService::endpointFromTheEnvironment()
{
    QFETCH(QString, value);
    QFETCH(bool, honoured);

    qputenv(RELEASE_API_URL_VARIABLE, value.toUtf8());
    // The service is made while the variable is set and questioned after it is removed, so the
    // address must have been read during construction.
    const VersionService service;
    qunsetenv(RELEASE_API_URL_VARIABLE);
    QCOMPARE(service.releaseApiUrl(), honoured ? QUrl(value) : QUrl(RELEASE_API_URL));
}

void tst_VersionService::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("hasNew");
    QTest::addColumn<QString>("failure"); // why the check could not be made; empty when it was

    const QString running = VERSION;
    const QString notRelease = QStringLiteral("The answer is not release information");
    // Builds a release answer around a tag: "v0.12.0" gives an object with the name "x" and the
    // tag_name "v0.12.0".
    auto tag = [](const char *name) { return QByteArray("{\"name\":\"x\",\"tag_name\":\"") + name + "\"}"; };
    QTest::newRow("newer") << 200 << tag("v0.12.0") << "0.12.0" << true << QString();
    QTest::newRow("same") << 200 << tag("v0.11.0") << "0.11.0" << false << QString();
    QTest::newRow("older") << 200 << tag("v0.10.9") << "0.10.9" << false << QString();
    // The suffix stays in the reported version but takes no part in the comparison: 0.12.0 is
    // newer than 0.11.0.
    QTest::newRow("suffix after the numbers") << 200 << tag("v0.12.0-beta") << "0.12.0-beta" << true << QString();
    // One leading character is cut from the tag, whatever it is, so the "r" goes here. No newer
    // release is reported for such a tag, although it contains v1.0.0.
    QTest::newRow("text before the v") << 200 << tag("release-v1.0.0") << "elease-v1.0.0" << false << QString();
    // Release information all the same: a tag of another form names no newer release.
    QTest::newRow("no v") << 200 << tag("0.12.0") << running << false << QString();
    QTest::newRow("capital V") << 200 << tag("V0.12.0") << running << false << QString();
    // The version pattern wants three numbers, so "v1.2" does not match and the running version is
    // reported.
    QTest::newRow("two numbers") << 200 << tag("v1.2") << running << false << QString();
    // The body names a newer release, so the refusal can only come from the status.
    QTest::newRow("404") << 404 << tag("v0.12.0") << running << false << "The address answered 404";
    QTest::newRow("500") << 500 << tag("v0.12.0") << running << false << "The address answered 500";
    // Holds text that the version pattern would match, which shows that the version is taken from
    // the parsed tag_name and not searched for in the raw answer.
    QTest::newRow("not JSON") << 200 << QByteArray("<html>v0.12.0</html>") << running << false << notRelease;
    QTest::newRow("JSON array") << 200 << QByteArray("[\"v0.12.0\"]") << running << false << notRelease;
    QTest::newRow("no tag_name") << 200 << QByteArray("{\"name\":\"v0.12.0\"}") << running << false << notRelease;
    QTest::newRow("tag is a number") << 200 << QByteArray("{\"tag_name\":12}") << running << false << notRelease;
}

void tst_VersionService::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, latest);
    QFETCH(bool, hasNew);
    QFETCH(QString, failure);

    m_server.setBody(QStringLiteral("/latest"), body, "application/json", status);
    const int before = m_server.requests().size();
    // Has to be made before the first check, because the count at the end covers only the entries
    // of this row.
    const testsupport::LogTail log(Logger::get(QStringLiteral("version"))->logFile());

    VersionService service;
    service.setReleaseApiUrl(m_server.url("/latest"));
    QCOMPARE(service.getLatestVersion(), latest);
    QCOMPARE(service.lastestVersion(), latest);

    // Each way of asking gets a service of its own, so that no result stored by an earlier call
    // can influence the next one.
    VersionService fresh;
    fresh.setReleaseApiUrl(m_server.url("/latest"));
    QCOMPARE(fresh.hasNewVersion(), hasNew);

    VersionService checked;
    checked.setReleaseApiUrl(m_server.url("/latest"));
    const ReleaseCheck check = checked.checkRelease();
    QCOMPARE(check.hasNewVersion, hasNew);
    QCOMPARE(check.latestVersion, latest);
    QCOMPARE(check.failure ? check.failure->text() : QString(), failure);

    const QList<testsupport::HttpTestServer::Request> requests = m_server.requests().mid(before);
    // One request each for getLatestVersion(), hasNewVersion() and checkRelease();
    // lastestVersion() only reads the stored value and sends none. The three log entries expected
    // of a failing row come from the same three calls.
    QCOMPARE(requests.size(), 3);
    for (const auto &request : requests) {
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.header("User-Agent"), VersionService::kUserAgent);
    }
    // Every failed check is written down, in a release build too: the check
    // at start-up tells nobody else.
    QCOMPARE(log.entries(QStringLiteral("ERROR")).size(), failure.isEmpty() ? 0 : 3);
}

// Nothing listens (the host says so), or the name leads nowhere (no answer at all).
void tst_VersionService::noAnswer_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("failure");
    QTest::newRow("refused") << "http://127.0.0.1:1/latest" << "The server refused the connection";
    // The top-level name "invalid" is reserved and does not resolve, so this row does not depend
    // on an outside server.
    QTest::newRow("unknown host") << "http://releases.invalid/latest" << "No answer from the server";
}

void tst_VersionService::noAnswer()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, failure);

    VersionService service;
    service.setReleaseApiUrl(QUrl(endpoint));
    const ReleaseCheck check = service.checkRelease();
    // Must come before the text is read, since without a failure there is nothing to dereference.
    QVERIFY(check.failure);
    QCOMPARE(check.failure->text(), failure);
    QCOMPARE(check.hasNewVersion, false);
    QCOMPARE(check.latestVersion, VERSION);
}

void tst_VersionService::failedCheckKeepsLastestVersion()
{
    VersionService service;
    service.setReleaseApiUrl(m_server.url("/sequence"));
    m_server.setBody(QStringLiteral("/sequence"), "{\"tag_name\":\"v0.13.1\"}", "application/json");
    QCOMPARE(service.hasNewVersion(), true);
    QCOMPARE(service.lastestVersion(), QString("0.13.1"));

    // The first body is release information with an unusable tag, the second has no tag at all.
    // Either way getLatestVersion() returns the running version, while the 0.13.1 found earlier
    // stays stored.
    for (const QByteArray &body : {QByteArray("{\"tag_name\":\"nightly\"}"), QByteArray("{}")}) {
        m_server.setBody(QStringLiteral("/sequence"), body, "application/json");
        QCOMPARE(service.getLatestVersion(), VERSION);
        QCOMPARE(service.hasNewVersion(), false);
        QCOMPARE(service.lastestVersion(), QString("0.13.1"));
    }
}

void tst_VersionService::stalledServer()
{
    m_server.setStall(QStringLiteral("/silent"));
    VersionService service;
    service.setReleaseApiUrl(m_server.url("/silent"));

    QElapsedTimer timer;
    timer.start();
    const ReleaseCheck check = service.checkRelease();
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(check.hasNewVersion, false);
    // The lower bound shows that the call really waited for the time-out instead of failing early,
    // with 300 ms of tolerance. The upper bound allows 3 seconds on top for ending the request.
    QVERIFY2(elapsed >= VersionService::kTimeoutMs - 300, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < VersionService::kTimeoutMs + 3000, qPrintable(QString::number(elapsed)));
    QCOMPARE(service.lastestVersion(), VERSION);
    // Silent past the time-out is no answer, not "no newer release".
    QVERIFY(check.failure);
    QCOMPARE(check.failure->text(), QStringLiteral("No answer from the server"));
}

void tst_VersionService::redirect()
{
    m_server.setBody(QStringLiteral("/moved-to"), "{\"tag_name\":\"v0.12.0\"}", "application/json");
    m_server.setRedirect(QStringLiteral("/moved"), m_server.url("/moved-to").toString(), 301);
    VersionService service;
    service.setReleaseApiUrl(m_server.url("/moved"));
    // The first path only answers with a 301, so this version can only have come from the second
    // path.
    QCOMPARE(service.getLatestVersion(), QString("0.12.0"));
}

void tst_VersionService::proxy_data()
{
    QTest::addColumn<QString>("proxy"); // "server": the test server acts as the proxy
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("failure");

    QTest::newRow("through the proxy") << "server" << "0.12.0" << QString();
    QTest::newRow("proxy without scheme") << "server-bare" << "0.12.0" << QString();
    QTest::newRow("proxy that refuses") << "http://127.0.0.1:1" << VERSION << "The server refused the connection";
    // The address has a port but no host. The check must report this as a failure and not go on
    // without a proxy.
    QTest::newRow("proxy without host") << "http://:8080" << VERSION << "The proxy address cannot be used";
}

void tst_VersionService::proxy()
{
    QFETCH(QString, proxy);
    QFETCH(QString, latest);
    QFETCH(QString, failure);

    // Turns the two placeholders into the test server's own address, once with a scheme and once
    // without; the other rows are used as they stand.
    if (proxy == QLatin1String("server"))
        proxy = QStringLiteral("http://127.0.0.1:%1").arg(m_server.port());
    else if (proxy == QLatin1String("server-bare"))
        proxy = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
    qputenv("http_proxy", proxy.toUtf8());

    // The host does not resolve: only a proxy can answer.
    m_server.setBody(QStringLiteral("/releases/latest"), "{\"tag_name\":\"v0.12.0\"}", "application/json");
    // Taken per row, because the requests of earlier tests are still in the list.
    const int before = m_server.requests().size();
    VersionService service;
    service.setReleaseApiUrl(QUrl(QStringLiteral("http://releases.invalid/releases/latest")));
    QCOMPARE(service.getLatestVersion(), latest);
    // Only the rows in which the server acts as the proxy get a newer version. There, the Host
    // header must still name the release host, which proves that the request was meant for it and
    // merely passed through the server.
    if (latest != VERSION) {
        const auto requests = m_server.requests().mid(before);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().header("Host"), QByteArray("releases.invalid"));
        QCOMPARE(requests.first().header("User-Agent"), VersionService::kUserAgent);
    }
    // getLatestVersion() gives just a version, so the reason for a failure has to be fetched with
    // a second check.
    const ReleaseCheck check = service.checkRelease();
    QCOMPARE(check.failure ? check.failure->text() : QString(), failure);
}

// An empty variable, as a shell's "export http_proxy=" leaves it, means no
// proxy: the check goes straight to the endpoint.
void tst_VersionService::proxySwitchedOff_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("empty") << QByteArray("");
    // Blanks alone count as empty too, and must not be refused as an unusable address.
    QTest::newRow("blanks") << QByteArray("  ");
}

void tst_VersionService::proxySwitchedOff()
{
    QFETCH(QByteArray, value);

    qputenv("http_proxy", value);
    m_server.setBody(QStringLiteral("/releases/latest"), "{\"tag_name\":\"v0.12.0\"}", "application/json");
    VersionService service;
    // This time the endpoint is the test server itself, so the check succeeds without a proxy.
    service.setReleaseApiUrl(m_server.url("/releases/latest"));
    QCOMPARE(service.getLatestVersion(), QString("0.12.0"));
}

// A refused proxy address reaches the log: its credentials must not.
void tst_VersionService::proxyErrorHidesCredentials_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    // All four addresses lack a host, which is what gets them refused; they differ only in the
    // part before the last at sign.
    QTest::newRow("no host") << "http://bob:s3cret@:8080" << "http://***@:8080";
    // The credentials end at the last at sign. Cutting at the first would leave the tail of the
    // password in the message.
    QTest::newRow("at sign in password") << "http://bob:s3@cret@:8080" << "http://***@:8080";
    QTest::newRow("no scheme") << "bob:s3cret@:8080" << "***@:8080";
    // With no credentials to hide, the address must appear unchanged, without asterisks.
    QTest::newRow("no credentials") << "http://:8080" << "http://:8080";
}

void tst_VersionService::proxyErrorHidesCredentials()
{
    QFETCH(QString, address);
    QFETCH(QString, shown);
    try {
        VersionService::proxyFromAddress(address);
        QFAIL("the address was taken");
    } catch (const std::invalid_argument &error) {
        const QString message = QString::fromStdString(error.what());
        // The quote marks on both sides are part of the comparison, so nothing may stand before or
        // after the masked address inside them.
        QVERIFY2(message.contains('`' + shown + '`'), qPrintable(message));
        // Both passwords end in these four letters, so the search finds a password shown in full
        // as well as one cut at its inner at sign.
        QVERIFY(!message.contains(QLatin1String("cret")));
        QVERIFY(!message.contains(QLatin1String("bob")));
    }
}

QTEST_GUILESS_MAIN(tst_VersionService)
#include "tst_version_service.moc"
