/*
 * Checks the HLS playlist parser and the media parser built on it against generated, hand-written
 * and inline playlists, read from disk and from a local test server. Cases of the media parser
 * compare the answers of getStreamInfos, isLive and streamList with what was logged and how often
 * the server was asked. Cases near the end call the parsing functions directly, without files or
 * network. The server and its folder are set up once and shared by the cases, so answers set in
 * one case stay in force for later ones, and hits are compared with a count taken before.
 */
#include "app/common/stream/hls_playlist.h"
#include "app/common/logger.h"
#include "app/common/stream/m3u8_media_parser.h"
#include "app/common/setting.h"

#include "app/stream_info_printer.h"
#include "http_test_server.h"
#include "log_tail.h"
#include "stream_fixtures.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

using namespace cadmora;
using testsupport::StreamFixtures;

namespace {

// These two values fill the transport column and choose in address() between a server URL and a
// path on disk.
const QString kHttp = QStringLiteral("http");
const QString kFile = QStringLiteral("file");

const QString kCodecsHigh = QStringLiteral("avc1.42c00d,mp4a.40.2");
const QString kCodecsLow = QStringLiteral("avc1.42c00c,mp4a.40.2");
// A multivariant playlist whose first variant answers 503.
const QString kBusyMaster = QStringLiteral("busy/master.m3u8");

// What a live check answered, as a table names it.
QString liveText(std::optional<bool> live)
{
    // An unset answer and a false one are different results, so the three states get a text each;
    // a failed comparison then prints words instead of an optional.
    return !live ? QStringLiteral("not told") : *live ? QStringLiteral("live") : QStringLiteral("on demand");
}

} // namespace

// Qt Test runs the slots in the order declared here, initTestCase first, and calls each _data slot
// just before the test of the same name.
class tst_M3U8MediaParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void streamInfos_data();
    void streamInfos();
    void isLive_data();
    void isLive();
    void loadsOnce_data();
    void loadsOnce();
    void failures_data();
    void failures();
    void streamListReasons_data();
    void streamListReasons();
    void stalledServer();
    void stalledVariant();
    void redirect();
    void concurrentFirstLoad();
    void attributeList_data();
    void attributeList();
    void largeInputs();
    void variantValueForms_data();
    void variantValueForms();

private:
    QString address(const QString &transport, const QString &relative) const;
    QString downloadLog() const { return Logger::get(QStringLiteral("download"))->logFile(); }

    // Members are destroyed in reverse order, so the server goes before the folder it serves from.
    testsupport::ScopedWorkDir m_workDir;
    QTemporaryDir m_streams;
    testsupport::HttpTestServer m_server;
};

void tst_M3U8MediaParser::initTestCase()
{
    QVERIFY(m_workDir.isValid());
    QVERIFY(initializeDataFolder());
    QVERIFY(m_streams.isValid());
    const QString error = testsupport::makeStreamFixtures(m_streams.path());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The hand-written playlists go below the same root as the generated ones, so one relative
    // path such as "hand/crlf.m3u8" works for both transports.
    QVERIFY(testsupport::copyTree(testsupport::sourceDataDir() + QStringLiteral("/app/data/hls"), m_streams.filePath("hand")));
    m_server.setRootFolder(m_streams.path());
    // Server paths begin with a slash while kBusyMaster is relative, as the tables need it. The
    // playlist itself is answered normally; only the variant it names gets the 503.
    m_server.setBody(QLatin1Char('/') + kBusyMaster, testsupport::kOneVariantMaster);
    m_server.setStatus(QStringLiteral("/busy/variant.m3u8"), 503);
    QVERIFY(m_server.start());
}

void tst_M3U8MediaParser::init()
{
    // Log entries of one case must not leak into the next case's counts.
    Logger::get(QStringLiteral("download"));
}

QString tst_M3U8MediaParser::address(const QString &transport, const QString &relative) const
{
    // For "hand/crlf.m3u8" this gives the server's URL with path /hand/crlf.m3u8, or the file of
    // that name below m_streams. Any transport other than kHttp is taken as a file.
    if (transport == kHttp)
        return m_server.url(QLatin1Char('/') + relative).toString();
    return m_streams.filePath(relative);
}

// Each playlist is listed once per transport, as both ways of reading must give the same streams.
// A media playlist names no variants, so its expected list is empty.
void tst_M3U8MediaParser::streamInfos_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<StreamInfo>>("expected");

    const QList<StreamInfo> ffmpegMaster = {
        {Resolution{320, 180}, kCodecsHigh, 25.0},
        {Resolution{256, 144}, kCodecsHigh, 25.0},
        {Resolution{160, 90}, kCodecsLow, 25.0},
    };
    // An attribute missing from a variant is expected as std::nullopt, not as zero or empty text.
    // The two equal entries at the end must both be kept: the list is neither sorted nor freed of
    // duplicates.
    const QList<StreamInfo> attributes = {
        {Resolution{1280, 720}, QStringLiteral("avc1.4d401f,mp4a.40.2"), 29.97},
        {std::nullopt, QStringLiteral("mp4a.40.2"), std::nullopt},
        {Resolution{640, 360}, std::nullopt, 25.0},
        {Resolution{640, 360}, std::nullopt, 25.0},
    };
    const QList<StreamInfo> crlf = {{Resolution{426, 240}, QStringLiteral("avc1.42e00a"), std::nullopt}};

    for (const QString &transport : {kFile, kHttp}) {
        auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s (%s)", name, qPrintable(transport)); };
        row("ffmpeg multivariant") << transport << StreamFixtures::hlsMaster << ffmpegMaster;
        row("ffmpeg on demand media playlist") << transport << StreamFixtures::hlsVod << QList<StreamInfo>();
        row("ffmpeg live media playlist") << transport << StreamFixtures::hlsLive << QList<StreamInfo>();
        row("attributes absent, repeated, quoted commas") << transport << "hand/attributes.m3u8" << attributes;
        row("CRLF line ends") << transport << "hand/crlf.m3u8" << crlf;
    }
}

void tst_M3U8MediaParser::streamInfos()
{
    QFETCH(QString, transport);
    QFETCH(QString, source);
    QFETCH(QList<StreamInfo>, expected);

    // The log tail is taken before the parser exists, so that what loading logs is counted too.
    const testsupport::LogTail log(downloadLog());
    M3U8MediaParser parser(address(transport, source));
    QCOMPARE(parser.getStreamInfos(), expected);
    // An empty list alone does not tell success from failure; isLoaded() does. A media playlist
    // gives no streams and is still loaded.
    QVERIFY(parser.isLoaded());
    // Without a level the entries of all levels are compared, so a warning would fail the case as
    // well.
    QCOMPARE(log.entries(), QStringList());
}

void tst_M3U8MediaParser::isLive_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("source");
    // "live", "on demand", or "not told" when the check could not tell.
    QTest::addColumn<QString>("live");
    // Part of the one warning expected in the log; empty means that no warning may appear.
    QTest::addColumn<QString>("warning");

    for (const QString &transport : {kFile, kHttp}) {
        auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s (%s)", name, qPrintable(transport)); };
        row("media playlist with EXT-X-ENDLIST") << transport << StreamFixtures::hlsVod << "on demand" << "";
        row("media playlist without EXT-X-ENDLIST") << transport << StreamFixtures::hlsLive << "live" << "";
        row("multivariant of on-demand variants") << transport << StreamFixtures::hlsMaster << "on demand" << "";
        row("a longer tag is not EXT-X-ENDLIST") << transport << "hand/endlist_lookalike.m3u8" << "live" << "";
        row("multivariant whose first variant is live") << transport << "hand/live_master.m3u8" << "live" << "";
        row("multivariant whose first variant is missing")
            << transport << "hand/missing_variant_master.m3u8" << "not told" << "Cannot read the first variant playlist";
    }
    // One answer of a busy server tells nothing of the stream.
    QTest::newRow("multivariant whose first variant answers 503")
        << kHttp << kBusyMaster << "not told" << "Cannot read the first variant playlist";
    // Only the http transport makes sense here: the rule is about a playlist from the web pointing
    // at a file on this machine. The variant is refused with a warning and the check stays
    // undecided.
    QTest::newRow("web multivariant naming a local file")
        << kHttp << "hand/local_variant_master.m3u8" << "not told"
        << "a web playlist may not name a local variant playlist";
}

void tst_M3U8MediaParser::isLive()
{
    QFETCH(QString, transport);
    QFETCH(QString, source);
    QFETCH(QString, live);
    QFETCH(QString, warning);

    const testsupport::LogTail log(downloadLog());
    M3U8MediaParser parser(address(transport, source));
    QCOMPARE(liveText(parser.isLive()), live);
    // A variant that cannot be read is a warning and not an error, since the playlist the caller
    // asked for was read.
    QCOMPARE(log.entries(QStringLiteral("ERROR")), QStringList());
    const QStringList warnings = log.entries(QStringLiteral("WARNING"));
    if (warning.isEmpty()) {
        QCOMPARE(warnings, QStringList());
    } else {
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(warning), qPrintable(warnings.first()));
    }
}

// The variant column names the playlist isLive() has to fetch in addition; a media playlist
// answers by itself and leaves it empty.
void tst_M3U8MediaParser::loadsOnce_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("variant");

    QTest::newRow("media playlist") << StreamFixtures::hlsVod << "";
    QTest::newRow("multivariant") << StreamFixtures::hlsMaster << "hls/multi/v0/index.m3u8";
}

void tst_M3U8MediaParser::loadsOnce()
{
    QFETCH(QString, source);
    QFETCH(QString, variant);

    const QString path = QLatin1Char('/') + source;
    // Earlier cases fetched the same paths from this server, so only the growth since here counts.
    const int before = m_server.hits(path);
    const int variantBefore = variant.isEmpty() ? 0 : m_server.hits(QLatin1Char('/') + variant);

    M3U8MediaParser parser(address(kHttp, source));
    // Constructing the parser fetches nothing; the first question does.
    QVERIFY(!parser.isLoaded());
    parser.getStreamInfos();
    const std::optional<bool> live = parser.isLive();
    // The repeated calls must be answered from what was kept. Four calls in all may cost one
    // request for the playlist and, for a multivariant one, one for its first variant.
    QCOMPARE(liveText(parser.isLive()), liveText(live));
    parser.getStreamInfos();

    QCOMPARE(m_server.hits(path), before + 1);
    if (!variant.isEmpty())
        QCOMPARE(m_server.hits(QLatin1Char('/') + variant), variantBefore + 1);
}

// The server's answers are set up while the rows are built. That works because the server has been
// running since initTestCase and this slot ends before the first row is tested.
void tst_M3U8MediaParser::failures_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("errorClass");
    QTest::addColumn<QString>("reason"); // what the user is told

    m_server.setStatus(QStringLiteral("/gone.m3u8"), 404);
    m_server.setStatus(QStringLiteral("/broken.m3u8"), 500);

    const QString notPlaylist = QStringLiteral("This is not a playlist");
    const QString notUtf8 = QStringLiteral("The playlist is not UTF-8 text");
    const QString damaged = QStringLiteral("The playlist has errors");
    QTest::newRow("404") << m_server.url("/gone.m3u8").toString() << "NetworkError" << "The address answered 404";
    QTest::newRow("500") << m_server.url("/broken.m3u8").toString() << "NetworkError" << "The address answered 500";
    // A body without end can never be read whole, so the parser has to stop at a size of its own
    // and report that.
    m_server.setEndless(QStringLiteral("/endless.m3u8"));
    QTest::newRow("endless body") << m_server.url("/endless.m3u8").toString() << "NetworkError"
                                  << "The answer is too large to be read";
    // Nothing is expected to listen on port 1 of this machine, so the connection is refused at
    // once instead of running into the timeout.
    QTest::newRow("refused connection") << "http://127.0.0.1:1/index.m3u8" << "NetworkError"
                                        << "The server refused the connection";
    QTest::newRow("unknown scheme") << "gopher://127.0.0.1/index.m3u8" << "NetworkError"
                                    << "The connection to the server failed";
    QTest::newRow("missing file") << m_streams.filePath("nowhere/index.m3u8") << "FileReadError"
                                  << "The file does not exist";
    // The closing slash makes the path name the folder itself. It exists, so the reason differs
    // from that of the missing file.
    QTest::newRow("folder") << m_streams.filePath("hand") + "/" << "FileReadError" << "The file cannot be read";
    // Status 200 with a page instead of a playlist, as a login page would give: the request
    // succeeds and the parsing has to refuse it.
    m_server.setBody(QStringLiteral("/page.m3u8"), "<!DOCTYPE html><html><body>Sign in</body></html>", "text/html");
    QTest::newRow("HTML page") << m_server.url("/page.m3u8").toString() << "PlaylistSyntaxError" << notPlaylist;

    const struct
    {
        const char *file;
        const char *errorClass;
        // A reference to one of the three texts above, which live until the end of this function.
        // The rows get copies, so nothing refers to them afterwards.
        const QString &reason;
    } broken[] = {
        {"empty.m3u8", "PlaylistSyntaxError", notPlaylist},
        {"no_header.m3u8", "PlaylistSyntaxError", notPlaylist},
        {"garbage.m3u8", "UnicodeDecodeError", notUtf8},
        {"invalid_utf8.m3u8", "UnicodeDecodeError", notUtf8},
        {"unterminated_quote.m3u8", "PlaylistSyntaxError", damaged},
        {"truncated.m3u8", "PlaylistSyntaxError", damaged},
        {"bad_resolution.m3u8", "PlaylistSyntaxError", damaged},
        {"bad_frame_rate.m3u8", "PlaylistSyntaxError", damaged},
        {"attribute_without_value.m3u8", "PlaylistSyntaxError", damaged},
    };
    // Nine files by two transports give 18 rows. The expected class and reason are the same for
    // both, as the fault lies in the content.
    for (const auto &entry : broken) {
        const QString relative = QStringLiteral("hand/broken/") + QLatin1String(entry.file);
        QTest::addRow("%s (file)", entry.file) << address(kFile, relative) << entry.errorClass << entry.reason;
        QTest::addRow("%s (http)", entry.file) << address(kHttp, relative) << entry.errorClass << entry.reason;
    }
}

void tst_M3U8MediaParser::failures()
{
    QFETCH(QString, url);
    QFETCH(QString, errorClass);
    QFETCH(QString, reason);

    const testsupport::LogTail log(downloadLog());
    M3U8MediaParser parser(url);
    // A failure does not reach the caller as an exception: the list is empty and the details are
    // in the log.
    QCOMPARE(parser.getStreamInfos(), QList<StreamInfo>());
    QVERIFY(!parser.isLoaded());
    // A playlist that could not be had tells nothing of the stream.
    QCOMPARE(liveText(parser.isLive()), liveText(std::nullopt));
    // Asking again must not turn the failed load into a loaded one.
    QVERIFY(!parser.isLoaded());

    // One entry per failed call; each names the failure's class first.
    const QStringList errors = log.entries(QStringLiteral("ERROR"));
    // Two calls were made so far, getStreamInfos() and isLive(), hence two errors. The total
    // checked below is also two, so neither call added an entry of another level.
    QCOMPARE(errors.size(), 2);
    for (const QString &entry : errors)
        QVERIFY2(entry.startsWith(errorClass + QStringLiteral(": ")), qPrintable(entry));
    QCOMPARE(log.entries().size(), 2);

    // The list with its reason is logged like any other failed call.
    const StreamList list = parser.streamList();
    // streamList() carries the reason in its answer, in words for the user, while the log gets the
    // class name; the third call makes the third error.
    QCOMPARE(list.streams, QList<StreamInfo>());
    QVERIFY(list.failure);
    QCOMPARE(list.failure->text(), reason);
    QCOMPARE(log.entries(QStringLiteral("ERROR")).size(), 3);
}

// Only a source read well that names nothing at all has no stream: a media
// playlist is downloaded as it is, with no choice to make.
void tst_M3U8MediaParser::streamListReasons_data()
{
    QTest::addColumn<QByteArray>("playlist");
    QTest::addColumn<int>("streams");
    QTest::addColumn<QString>("reason");

    // BANDWIDTH alone is enough for a variant to count as a stream; codecs, resolution and frame
    // rate may be missing.
    QTest::newRow("multivariant") << QByteArray("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nlow.m3u8\n") << 1 << QString();
    // Zero streams and no reason: the segment shows that there is something to download, unlike in
    // the rows below.
    QTest::newRow("media playlist") << QByteArray("#EXTM3U\n#EXTINF:4.0,\nseg0.ts\n#EXT-X-ENDLIST\n") << 0
                                    << QString();
    QTest::newRow("tags, no segment") << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:4\n") << 0 << "No streams found";
    QTest::newRow("header only") << QByteArray("#EXTM3U\n") << 0 << "No streams found";
    // Audio renditions are not variants, and there is no segment either, so nothing is left to
    // offer.
    QTest::newRow("renditions only")
        << QByteArray("#EXTM3U\n#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"a\",NAME=\"en\",URI=\"en.m3u8\"\n") << 0
        << "No streams found";
}

void tst_M3U8MediaParser::streamListReasons()
{
    QFETCH(QByteArray, playlist);
    QFETCH(int, streams);
    QFETCH(QString, reason);

    // Every row replaces the body at the same path. Each also makes a new parser, so no playlist
    // kept from the row before is seen.
    m_server.setBody(QStringLiteral("/reasons.m3u8"), playlist, "application/vnd.apple.mpegurl");
    const testsupport::LogTail log(downloadLog());
    M3U8MediaParser parser(m_server.url("/reasons.m3u8").toString());
    const StreamList list = parser.streamList();
    QCOMPARE(list.streams.size(), streams);
    // A null reason and an empty one compare equal as QString, so the rows without a failure can
    // expect QString().
    QCOMPARE(list.failure ? list.failure->text() : QString(), reason);
    // Nothing failed: the log stays as it was, and the source stays loaded.
    QCOMPARE(log.entries(QStringLiteral("ERROR")), QStringList());
    // "No streams found" is set as a failure although the source was read, so list.failure must
    // not be taken to mean that loading failed.
    QVERIFY(parser.isLoaded());
    QCOMPARE(parser.getStreamInfos().size(), streams);
}

void tst_M3U8MediaParser::stalledServer()
{
    // The server accepts the request and stays silent, so only the parser's own time limit can end
    // the wait.
    m_server.setStall(QStringLiteral("/silent.m3u8"));
    const testsupport::LogTail log(downloadLog());
    M3U8MediaParser parser(m_server.url("/silent.m3u8").toString());

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(parser.getStreamInfos(), QList<StreamInfo>());
    // restart() returns the time of the first call and sets the clock back to zero, so that the
    // second call is measured alone.
    const qint64 first = timer.restart();
    // The lower bound, with 100 ms of tolerance, shows that the wait ended by the timeout and not
    // by an early error. The upper bound leaves 2 s for a slow machine.
    QVERIFY2(first >= M3U8MediaParser::kFetchTimeoutMs - 100, qPrintable(QString::number(first)));
    QVERIFY2(first < M3U8MediaParser::kFetchTimeoutMs + 2000, qPrintable(QString::number(first)));
    // The live probe of a download comes right after: the same silence is
    // not waited for twice, and the server is not asked again; nor is the
    // silence taken for an answer.
    QCOMPARE(liveText(parser.isLive()), liveText(std::nullopt));
    const qint64 second = timer.elapsed();
    // A third of the timeout is far below a second full wait, yet roomy enough for slow logging.
    QVERIFY2(second < M3U8MediaParser::kFetchTimeoutMs / 3, qPrintable(QString::number(second)));
    QCOMPARE(m_server.hits(QStringLiteral("/silent.m3u8")), 1);
    const QStringList errors = log.entries(QStringLiteral("ERROR"));
    // The remembered failure is logged again for the second call although only one request was
    // made: the log counts calls, the hits count requests.
    QCOMPARE(errors.size(), 2);
    for (const QString &error : errors)
        QVERIFY2(error.startsWith(QStringLiteral("NetworkError: ")), qPrintable(error));

    // A server that takes the connection and says nothing has not answered.
    const StreamList list = parser.streamList();
    QVERIFY(list.failure);
    QCOMPARE(list.failure->text(), QStringLiteral("No answer from the server"));
}

void tst_M3U8MediaParser::stalledVariant()
{
    // The multivariant playlist answers, its first variant never does: the
    // variant fetch has the same bound, and nothing tells whether it is live.
    m_server.setStall(QStringLiteral("/silent/variant.m3u8"));
    // The playlist and its variant lie in the same folder of the server, so the relative address
    // in the playlist leads to the path that was stalled above.
    m_server.setBody(QStringLiteral("/silent/master.m3u8"), testsupport::kOneVariantMaster);
    const testsupport::LogTail log(downloadLog());
    M3U8MediaParser parser(m_server.url("/silent/master.m3u8").toString());

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(liveText(parser.isLive()), liveText(std::nullopt));
    const qint64 elapsed = timer.elapsed();
    // The playlist answers at once, so nearly all of this time is spent on the variant. One
    // timeout is allowed, not one per request added up.
    QVERIFY2(elapsed >= M3U8MediaParser::kFetchTimeoutMs - 100, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < M3U8MediaParser::kFetchTimeoutMs + 2000, qPrintable(QString::number(elapsed)));
    QCOMPARE(log.entries(QStringLiteral("ERROR")), QStringList());
    QCOMPARE(log.entries(QStringLiteral("WARNING")).size(), 1);
    // The silent variant does not spoil the playlist already read: its one stream is still
    // offered.
    QCOMPARE(parser.getStreamInfos().size(), 1);
}

void tst_M3U8MediaParser::redirect()
{
    // Variant addresses resolve against where the playlist really came from.
    m_server.setRedirect(QStringLiteral("/moved/master.m3u8"), m_server.url("/hls/multi/master.m3u8").toString());
    M3U8MediaParser parser(m_server.url("/moved/master.m3u8").toString());
    QCOMPARE(parser.getStreamInfos().size(), 3);
    QCOMPARE(liveText(parser.isLive()), liveText(false));
}

// Two threads put their first question to one parser at the same time. Whichever comes first, the
// playlist may be fetched only once and both must get the full answer.
void tst_M3U8MediaParser::concurrentFirstLoad()
{
    const QString path = QStringLiteral("/hls/live/index.m3u8");
    const int before = m_server.hits(path);
    M3U8MediaParser parser(m_server.url(path).toString());

    std::optional<bool> live;
    // It starts with one item, so that the empty list expected below proves that the thread stored
    // its result.
    QList<StreamInfo> infos{StreamInfo{}};
    std::unique_ptr<QThread> a(QThread::create([&] { live = parser.isLive(); }));
    std::unique_ptr<QThread> b(QThread::create([&] { infos = parser.getStreamInfos(); }));
    a->start();
    b->start();
    // The threads write to the locals above by reference. Waiting for both makes it sound to read
    // the results and keeps the locals alive while they are used.
    QVERIFY(a->wait(10000));
    QVERIFY(b->wait(10000));

    QCOMPARE(liveText(live), liveText(true));
    QCOMPARE(infos, QList<StreamInfo>());
    QCOMPARE(m_server.hits(path), before + 1);
}

// Quotes are removed from the values, and commas or equals signs between them belong to the value.
// Values stay text at this level: 0x1F is not turned into a number.
void tst_M3U8MediaParser::attributeList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // NAME=value, or the single item "error"

    QTest::newRow("plain") << "BANDWIDTH=1280000,RESOLUTION=1280x720" << QStringList{"BANDWIDTH=1280000", "RESOLUTION=1280x720"};
    QTest::newRow("quoted commas") << "CODECS=\"avc1.4d401f,mp4a.40.2\",BANDWIDTH=1"
                                   << QStringList{"CODECS=avc1.4d401f,mp4a.40.2", "BANDWIDTH=1"};
    QTest::newRow("quoted equals and spaces") << "NAME=\"a = b, c\",X=0x1F" << QStringList{"NAME=a = b, c", "X=0x1F"};
    // A quoted empty value is allowed and gives "URI=", whereas a name with no equals sign, as in
    // "A=1,B", is an error.
    QTest::newRow("empty quoted value") << "URI=\"\"" << QStringList{"URI="};
    QTest::newRow("blanks around items") << " A=1 , B=\"x\" " << QStringList{"A=1", "B=x"};
    // A comma at the end adds no empty item, and an empty text is an empty list; neither is an
    // error.
    QTest::newRow("trailing comma") << "A=1," << QStringList{"A=1"};
    QTest::newRow("empty") << "" << QStringList();
    // Without a closing quote the following comma and BANDWIDTH=1 are taken into the value up to
    // the end of the text, so the list is refused as a whole.
    QTest::newRow("unterminated quote") << "CODECS=\"avc1,BANDWIDTH=1" << QStringList{"error"};
    QTest::newRow("no value") << "A=1,B" << QStringList{"error"};
    QTest::newRow("no name") << "=1" << QStringList{"error"};
    QTest::newRow("text after quote") << "A=\"x\"y,B=1" << QStringList{"error"};
}

void tst_M3U8MediaParser::attributeList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    QStringList actual;
    // Only the syntax error becomes the item "error"; any other exception leaves the test and
    // fails it.
    try {
        const hls::AttributeList list = hls::parseAttributeList(text);
        for (const hls::Attribute &attribute : list.items())
            actual.append(attribute.name + QLatin1Char('=') + attribute.value);
    } catch (const hls::PlaylistSyntaxError &) {
        actual = QStringList{QStringLiteral("error")};
    }
    QCOMPARE(actual, expected);
}

void tst_M3U8MediaParser::largeInputs()
{
    // A huge attribute list with a comma-bearing quoted value at its end.
    QString line = QStringLiteral("#EXT-X-STREAM-INF:");
    // Both %1 get the same number, giving X-A0=0,X-A1=1, and so on up to X-A99999=99999, each with
    // its comma, so CODECS can follow directly.
    for (int i = 0; i < 100000; ++i)
        line += QStringLiteral("X-A%1=%1,").arg(i);
    line += QStringLiteral("CODECS=\"avc1.64001f,mp4a.40.2\"");
    const hls::Playlist variant = hls::parsePlaylist(QStringLiteral("#EXTM3U\n") + line + QStringLiteral("\nv.m3u8\n"));
    QCOMPARE(variant.variants.size(), 1);
    // The last of 100001 attributes is still found, and the comma between its quotes has not split
    // it.
    QCOMPARE(variant.variants.first().codecs, QString("avc1.64001f,mp4a.40.2"));
    QCOMPARE(variant.variants.first().uri, QString("v.m3u8"));

    QString media = QStringLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:2\n");
    for (int i = 0; i < 100000; ++i)
        media += QStringLiteral("#EXTINF:2.0,\nseg%1.ts\n").arg(i);
    // The two texts differ only in the last line, so the end tag must be noticed after 100000
    // segments and may not be assumed without it.
    QCOMPARE(hls::parsePlaylist(media).endList, false);
    QCOMPARE(hls::parsePlaylist(media + QStringLiteral("#EXT-X-ENDLIST\n")).endList, true);

    // The same huge line cut before its closing quote is refused.
    line.chop(1);
    QVERIFY_THROWS_EXCEPTION(hls::PlaylistSyntaxError,
                             hls::parsePlaylist(QStringLiteral("#EXTM3U\n") + line + QStringLiteral("\nv.m3u8\n")));
}

// Each text is set behind BANDWIDTH=1 in a variant's tag. In rows that are not valid the last two
// columns are placeholders, as the test ends before it reads them.
void tst_M3U8MediaParser::variantValueForms_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("frameRate"); // -1: none
    QTest::addColumn<QSize>("resolution"); // empty: none

    QTest::newRow("whole frame rate") << "FRAME-RATE=25" << true << 25.0 << QSize();
    QTest::newRow("three decimals") << "FRAME-RATE=29.970" << true << 29.97 << QSize();
    QTest::newRow("trailing point") << "FRAME-RATE=30." << true << 30.0 << QSize();
    QTest::newRow("leading point") << "FRAME-RATE=.5" << true << 0.5 << QSize();
    // The exponent form counts as a number: 2.5e1 is 2.5 * 10 = 25. The words and hexadecimal
    // forms below do not.
    QTest::newRow("exponent") << "FRAME-RATE=2.5e1" << true << 25.0 << QSize();
    QTest::newRow("blanks around") << "FRAME-RATE= 50 " << true << 50.0 << QSize();
    QTest::newRow("many digits") << "FRAME-RATE=000000000000000000000000000000000000060" << true << 60.0 << QSize();
    QTest::newRow("two points") << "FRAME-RATE=1.2.3" << false << -1.0 << QSize();
    QTest::newRow("lone point") << "FRAME-RATE=." << false << -1.0 << QSize();
    QTest::newRow("infinite") << "FRAME-RATE=inf" << false << -1.0 << QSize();
    QTest::newRow("hexadecimal") << "FRAME-RATE=0x19" << false << -1.0 << QSize();
    // A repeated name is no error: 48 replaces 24.
    QTest::newRow("last of repeated names wins") << "FRAME-RATE=24,FRAME-RATE=48" << true << 48.0 << QSize();
    QTest::newRow("resolution") << "RESOLUTION=1280x720" << true << -1.0 << QSize(1280, 720);
    QTest::newRow("resolution with capital X") << "RESOLUTION=640X360" << true << -1.0 << QSize(640, 360);
    // 99999999999 is larger than the greatest 32-bit int, 2147483647. The playlist is refused; the
    // width is neither cut nor wrapped.
    QTest::newRow("resolution past int") << "RESOLUTION=99999999999x1" << false << -1.0 << QSize();
    QTest::newRow("resolution with sign") << "RESOLUTION=+640x360" << false << -1.0 << QSize();
    // Names are compared by case, so this is not FRAME-RATE: "oops" is never read as a number and
    // the variant has no frame rate.
    QTest::newRow("lower-case name is another attribute") << "frame-rate=oops" << true << -1.0 << QSize();
}

void tst_M3U8MediaParser::variantValueForms()
{
    QFETCH(QString, attributes);
    QFETCH(bool, valid);
    QFETCH(double, frameRate);
    QFETCH(QSize, resolution);

    // "FRAME-RATE=25" gives the tag line #EXT-X-STREAM-INF:BANDWIDTH=1,FRAME-RATE=25, followed by
    // the variant's address, which completes the variant.
    const QString text = QStringLiteral("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1,") + attributes + QStringLiteral("\nv.m3u8\n");
    if (!valid) {
        // One bad value refuses the whole playlist, not just the attribute or the variant.
        QVERIFY_THROWS_EXCEPTION(hls::PlaylistSyntaxError, hls::parsePlaylist(text));
        return;
    }
    const hls::Playlist playlist = hls::parsePlaylist(text);
    QCOMPARE(playlist.variants.size(), 1);
    const hls::VariantStream &variant = playlist.variants.first();
    // Presence is compared first, so that the value is read only where there is one; -1 in the
    // table stands for an unset optional.
    QCOMPARE(variant.frameRate.has_value(), frameRate >= 0);
    if (frameRate >= 0)
        QCOMPARE(*variant.frameRate, frameRate);
    // A default QSize is -1 by -1 and therefore empty, which is how the table says that no
    // resolution is expected.
    QCOMPARE(variant.resolution.has_value(), !resolution.isEmpty());
    if (variant.resolution) {
        QCOMPARE(variant.resolution->width, resolution.width());
        // The height is itself optional, unlike the width. QCOMPARE wants the same type on both
        // sides, hence the wrapped number.
        QCOMPARE(variant.resolution->height, std::optional<int>(resolution.height()));
    }
}

QTEST_GUILESS_MAIN(tst_M3U8MediaParser)
#include "tst_m3u8_media_parser.moc"
