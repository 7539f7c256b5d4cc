/*
 * Checks how MediaParser picks a parser for an address from its registry of kinds, by the suffix
 * of the address's path. The early tests read the registry as the built-in kinds leave it: order,
 * accepted suffixes, and the concrete type that parse() hands back. The last two add kinds of
 * their own, one of them while another thread is querying. The registry belongs to the process and
 * nothing here takes a kind out again, so what one test registers stays visible to those after it.
 * Outcomes that concern logging are read from the tail of the download log.
 */
#include "app/common/logger.h"
#include "app/common/stream/m3u8_media_parser.h"
#include "app/common/stream/media_parser.h"
#include "app/common/stream/mpd_media_parser.h"
#include "app/common/setting.h"

#include "log_tail.h"
#include "test_support.h"

#include <QThread>
#include <QtTest>

#include <deque>
#include <memory>

using namespace cadmora;

// Qt Test runs the private slots in the order they are declared, on one object. Keep the
// registering tests at the end: registryOrder counts exactly two kinds and would fail after either
// of them.
class tst_MediaParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registryOrder();
    void canParse_data();
    void canParse();
    void parse_data();
    void parse();
    void registerParser();
    void registerWhileParsing();

private:
    // Looked up on each call instead of being stored, so the logger is first asked for after
    // initTestCase has set up the data folder.
    QString downloadLog() const { return Logger::get(QStringLiteral("download"))->logFile(); }

    testsupport::ScopedWorkDir m_workDir;
};

void tst_MediaParser::initTestCase()
{
    QVERIFY(m_workDir.isValid());
    QVERIFY(initializeDataFolder());
}

void tst_MediaParser::registryOrder()
{
    // Kinds are compared by address, so the registry must hold the very objects that kind()
    // returns, HLS before DASH. The joined format list follows the same order.
    const QList<const MediaParserKind *> kinds = MediaParser::parsers();
    QCOMPARE(kinds.size(), 2);
    QCOMPARE(kinds.at(0), &M3U8MediaParser::kind());
    QCOMPARE(kinds.at(1), &MPDMediaParser::kind());
    QCOMPARE(MediaParser::formats(), QStringList({".m3u8", ".m3u", ".mpd"}));
    QCOMPARE(M3U8MediaParser::formats(), QStringList({".m3u8", ".m3u"}));
    QCOMPARE(MPDMediaParser::formats(), QStringList({".mpd"}));
}

void tst_MediaParser::canParse_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("any");
    QTest::addColumn<bool>("hls");
    QTest::addColumn<bool>("dash");

    // In each row "any" equals "hls or dash", as the registry holds just these two kinds when the
    // test runs.
    QTest::newRow("web m3u8") << "https://cdn.example/live/index.m3u8" << true << true << false;
    QTest::newRow("m3u") << "http://example/list.m3u" << true << true << false;
    QTest::newRow("mpd") << "http://example/a/manifest.mpd" << true << false << true;
    QTest::newRow("upper case") << "HTTP://EXAMPLE/INDEX.M3U8" << true << true << false;
    QTest::newRow("mixed case mpd") << "http://example/Stream.MpD" << true << false << true;
    // The suffix is sought in the path alone: "/v.m3u8" counts here although the whole address
    // ends in "#t=3". The next two rows turn this round, with a suffix that stands outside the
    // path.
    QTest::newRow("query and fragment") << "http://example/v.m3u8?token=a,b&x=1#t=3" << true << true << false;
    QTest::newRow("suffix only in query") << "http://example/play?file=v.m3u8" << false << false << false;
    QTest::newRow("suffix only in fragment") << "http://example/play#v.mpd" << false << false << false;
    QTest::newRow("trailing slash") << "http://example/v.m3u8/" << false << false << false;
    // Here ".m3u8" ends the host name and the path is empty, so nothing matches.
    QTest::newRow("no path") << "http://example.m3u8" << false << false << false;
    QTest::newRow("empty") << "" << false << false << false;
    QTest::newRow("longer suffix") << "http://example/v.m3u8x" << false << false << false;
    QTest::newRow("percent-encoded name") << "http://example/my%20video.M3U8" << true << true << false;
    QTest::newRow("local path") << "/home/user/Videos/clip.mpd" << true << false << true;
    QTest::newRow("relative path with blank") << "my streams/list.m3u" << true << true << false;
}

void tst_MediaParser::canParse()
{
    QFETCH(QString, url);
    QFETCH(bool, any);
    QFETCH(bool, hls);
    QFETCH(bool, dash);

    QCOMPARE(MediaParser::canParse(url), any);
    QCOMPARE(M3U8MediaParser::canParse(url), hls);
    QCOMPARE(MPDMediaParser::canParse(url), dash);
}

void tst_MediaParser::parse_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("kind");

    QTest::newRow("hls") << "http://example/index.m3u8?x=1" << "M3U8MediaParser";
    QTest::newRow("dash") << "/tmp/manifest.MPD" << "MPDMediaParser";
    // An empty kind stands for "no parser": parse() is then expected to return null and to log a
    // warning.
    QTest::newRow("unsupported") << "http://example/video.mp4" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("trailing slash") << "http://example/index.m3u8/" << "";
}

void tst_MediaParser::parse()
{
    QFETCH(QString, url);
    QFETCH(QString, kind);

    // Taken before the call, so that the entries read later are those parse() itself caused.
    const testsupport::LogTail log(downloadLog());
    const std::shared_ptr<MediaParser> parser = MediaParser::parse(url);
    if (kind.isEmpty()) {
        QVERIFY(!parser);
        // The unfiltered list holds this one entry and the WARNING list has size one, so together
        // they show that the message is logged once, as a warning.
        QCOMPARE(log.entries(), QStringList(QStringLiteral("No media parser available for `%1`").arg(url)));
        QCOMPARE(log.entries(QStringLiteral("WARNING")).size(), 1);
        return;
    }
    QVERIFY(parser);
    QCOMPARE(parser->url(), url);
    if (kind == QLatin1String("M3U8MediaParser")) {
        // The cast proves the concrete type behind the base pointer. Not being loaded shows that
        // parse() only chooses and builds the parser; the addresses in these rows need not exist.
        auto *hls = dynamic_cast<M3U8MediaParser *>(parser.get());
        QVERIFY(hls);
        QVERIFY(!hls->isLoaded());
    } else {
        auto *dash = dynamic_cast<MPDMediaParser *>(parser.get());
        QVERIFY(dash);
        QVERIFY(!dash->isLoaded());
    }
    QVERIFY(log.entries().isEmpty());
}

namespace {
std::shared_ptr<MediaParser> makeNothing(const QString &)
{
    return nullptr;
}
} // namespace

// Runs last: it adds a kind to the process-wide registry.
void tst_MediaParser::registerParser()
{
    // Registering a kind that is already present returns it and leaves the list at two entries.
    QCOMPARE(MediaParser::registerParser(&M3U8MediaParser::kind()), &M3U8MediaParser::kind());
    QCOMPARE(MediaParser::parsers().size(), 2);
    QCOMPARE(MediaParser::formats(), QStringList({".m3u8", ".m3u", ".mpd"}));

    // Static because the registry keeps the pointer: the object must still exist when
    // registerWhileParsing walks the list later. It claims ".m3u8" a second time on purpose, and
    // its factory returns null.
    static const MediaParserKind extra(QStringLiteral("Extra"), {QStringLiteral(".m3u8"), QStringLiteral(".xyz")},
                                       &makeNothing);
    QCOMPARE(MediaParser::registerParser(&extra), &extra);
    // The repeated call must not add a second entry, hence three kinds below and not four.
    QCOMPARE(MediaParser::registerParser(&extra), &extra);
    QCOMPARE(MediaParser::parsers().size(), 3);
    QCOMPARE(MediaParser::parsers().last(), &extra);
    // Formats are joined kind by kind without removing duplicates, so ".m3u8" appears twice.
    QCOMPARE(MediaParser::formats(), QStringList({".m3u8", ".m3u", ".mpd", ".m3u8", ".xyz"}));
    QVERIFY(MediaParser::canParse(QStringLiteral("a.xyz")));
    // The first kind that accepts a suffix wins.
    QVERIFY(dynamic_cast<M3U8MediaParser *>(MediaParser::parse(QStringLiteral("a.m3u8")).get()));
}

// Runs after registerParser: it adds kinds too.
void tst_MediaParser::registerWhileParsing()
{
    constexpr int kKinds = 50;
    // Static for the same reason as the extra kind above. A deque does not move its elements when
    // it grows at the end, so addresses stay valid, and it is filled completely before the other
    // thread starts.
    static std::deque<MediaParserKind> kinds;
    for (int i = 0; i < kKinds; ++i)
        kinds.emplace_back(QStringLiteral("Late%1").arg(i), QStringList{QStringLiteral(".late%1").arg(i)}, &makeNothing);
    // Counted here instead of written as a number, so the final check does not depend on how many
    // kinds earlier tests added.
    const int before = int(MediaParser::parsers().size());

    // The download page asks from pool threads while a kind may be added.
    std::unique_ptr<QThread> adder(QThread::create([] {
        for (const MediaParserKind &kind : kinds)
            MediaParser::registerParser(&kind);
    }));
    adder->start();
    int asked = 0;
    // The second condition forces at least one round of queries even if the other thread finishes
    // before the loop begins.
    while (!adder->isFinished() || asked == 0) {
        QVERIFY(dynamic_cast<M3U8MediaParser *>(MediaParser::parse(QStringLiteral("a.m3u8")).get()));
        QVERIFY(MediaParser::canParse(QStringLiteral("b.mpd")));
        ++asked;
    }
    // Joins the thread, so the checks below see every registration finished.
    QVERIFY(adder->wait());

    QCOMPARE(int(MediaParser::parsers().size()), before + kKinds);
    QCOMPARE(MediaParser::parsers().last(), &kinds.back());
    // With 50 kinds this asks for "c.late49", the suffix of the last one added.
    QVERIFY(MediaParser::canParse(QStringLiteral("c.late%1").arg(kKinds - 1)));
}

// Runs under a QCoreApplication, so no display is needed. The .moc include must follow because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_MediaParser)
#include "tst_media_parser.moc"
