/*
 * Tests MPDMediaParser from fetching a manifest to the stream list, the live flag and the failure
 * reason it reports. Sample manifests come from generated fixtures, hand-written files and XML
 * built in the tests, all under one temporary folder that is also the root of a local HTTP server,
 * so the same relative path works as a file and as an address. Most checks pair a returned value
 * with the download log, since failures inside the parser show up there and not as exceptions.
 * initTestCase must succeed first, because the data functions already build addresses from the
 * running server and the filled folder.
 */
#include "app/common/stream/dash_manifest.h"
#include "app/common/logger.h"
#include "app/common/stream/mpd_media_parser.h"
#include "app/common/setting.h"

#include "app/stream_info_printer.h"
#include "http_test_server.h"
#include "log_tail.h"
#include "stream_fixtures.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace cadmora;
using testsupport::StreamFixtures;

namespace {

// Values of the "transport" column. address() tests for kHttp and treats anything else as a local
// file.
const QString kHttp = QStringLiteral("http");
const QString kFile = QStringLiteral("file");

} // namespace

class tst_MPDMediaParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void streamInfos_data();
    void streamInfos();
    void isLive_data();
    void isLive();
    void loadsOnce();
    void failures_data();
    void failures();
    void noStreams_data();
    void noStreams();
    void stalledServer();
    void frameRate_data();
    void frameRate();
    void deepAndLargeDocuments();

private:
    QString address(const QString &transport, const QString &relative) const;
    QString writeManifest(const QByteArray &xml);
    QString downloadLog() const { return Logger::get(QStringLiteral("download"))->logFile(); }

    testsupport::ScopedWorkDir m_workDir;
    // Holds the fixtures, the copied hand-written manifests in "hand" and the output of
    // writeManifest in "written". It is removed together with the test object.
    QTemporaryDir m_streams;
    // One server serves all tests, so its hit counts and the special answers set for single paths
    // carry over from one test to the next.
    testsupport::HttpTestServer m_server;
    int m_written = 0;
};

void tst_MPDMediaParser::initTestCase()
{
    QVERIFY(m_workDir.isValid());
    QVERIFY(initializeDataFolder());
    QVERIFY(m_streams.isValid());
    // The helper returns an error text, empty on success, which QVERIFY2 prints if the fixtures
    // could not be made.
    const QString error = testsupport::makeStreamFixtures(m_streams.path());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(testsupport::copyTree(testsupport::sourceDataDir() + QStringLiteral("/app/data/dash"), m_streams.filePath("hand")));
    // Sharing the folder is what lets address() turn "hand/widths.mpd" into either a file path or
    // a server address for the same content.
    m_server.setRootFolder(m_streams.path());
    QVERIFY(m_server.start());
}

QString tst_MPDMediaParser::address(const QString &transport, const QString &relative) const
{
    if (transport == kHttp)
        return m_server.url(QLatin1Char('/') + relative).toString();
    return m_streams.filePath(relative);
}

QString tst_MPDMediaParser::writeManifest(const QByteArray &xml)
{
    // The counter goes up before use, so the files are 1.mpd, 2.mpd and so on, and no call
    // overwrites a manifest that an earlier data row still points to.
    const QString path = m_streams.filePath(QStringLiteral("written/%1.mpd").arg(++m_written));
    // Opening a file does not create its folder, so "written" has to be made first. On later calls
    // it exists already and mkpath has nothing to do.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A short write counts as a failure too. The caller then gets an empty path, which isLive()
    // rejects before it builds a parser.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return {};
    return path;
}

void tst_MPDMediaParser::streamInfos_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<StreamInfo>>("expected");

    // FFmpeg states the frame rate on the set, for all its representations.
    const QList<StreamInfo> ffmpegStatic = {
        {Resolution{320, 180}, QStringLiteral("avc1.42c00c"), 25.0},
        {Resolution{160, 90}, QStringLiteral("avc1.42c00b"), 25.0},
    };
    const QList<StreamInfo> ffmpegDynamic = {{Resolution{160, 90}, QStringLiteral("avc1.42c00b"), 25.0}};
    // The order matters, as lists are compared element by element. A missing codec or frame rate
    // is expected as nullopt, not as an empty text or 0.
    const QList<StreamInfo> videoSets = {
        {Resolution{1920, 1080}, QStringLiteral("avc1.640028"), std::nullopt},
        {Resolution{1280, 720}, QStringLiteral("avc1.64001f"), std::nullopt},
        {Resolution{320, 180}, QStringLiteral("avc1.42c01e"), std::nullopt},
        {Resolution{960, 540}, QStringLiteral("hev1.1.6.L93.B0"), std::nullopt},
        {Resolution{640, 360}, QStringLiteral("vp9"), std::nullopt},
        {Resolution{426, 240}, std::nullopt, std::nullopt},
    };
    // The first rate is a fraction, 30000/1001 or about 29.97, so it is computed here the same way
    // instead of being written as a rounded decimal.
    const QList<StreamInfo> frameRates = {
        {Resolution{720, 480}, std::nullopt, 30000.0 / 1001.0},
        {Resolution{720, 576}, std::nullopt, 25.0},
        {Resolution{640, 360}, std::nullopt, 50.0},
        {Resolution{320, 180}, std::nullopt, 12.5},
    };
    // A width of 0 is no width: the set's stands in for it, and without one the representation is not listed.
    const QList<StreamInfo> widths = {
        {Resolution{1280, 720}, std::nullopt, 25.0},
        {Resolution{1280, 480}, std::nullopt, std::nullopt},
        {Resolution{854, 720}, QStringLiteral("avc1.4d401e"), std::nullopt},
        {Resolution{640, std::nullopt}, QStringLiteral("avc1.42c01e"), std::nullopt},
    };
    // A representation's own attribute wins over its set's, its own MIME type in the video test too.
    const QList<StreamInfo> setAttributes = {
        {Resolution{1920, 1080}, QStringLiteral("avc1.640028"), 30000.0 / 1001.0},
        {Resolution{1280, 720}, QStringLiteral("avc1.64001f"), 25.0},
        {Resolution{960, 540}, QStringLiteral("avc1.640028"), 30000.0 / 1001.0},
        {Resolution{640, 360}, QStringLiteral("vp09.00.30.08"), std::nullopt},
    };

    // The six manifests below are each read over both transports, giving twelve rows with the same
    // expectations for file and HTTP.
    for (const QString &transport : {kFile, kHttp}) {
        // The return type is spelled out because a plain lambda would drop the reference, and
        // QTestData cannot be copied.
        auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s (%s)", name, qPrintable(transport)); };
        row("ffmpeg static") << transport << StreamFixtures::dashStatic << ffmpegStatic;
        row("ffmpeg dynamic") << transport << StreamFixtures::dashDynamic << ffmpegDynamic;
        row("video test, first period only") << transport << "hand/video_sets.mpd" << videoSets;
        row("frame rates") << transport << "hand/frame_rates.mpd" << frameRates;
        row("width 0, no width, no height") << transport << "hand/widths.mpd" << widths;
        row("attributes on the set") << transport << "hand/set_attributes.mpd" << setAttributes;
    }
    QTest::newRow("prefixed namespace") << kFile << "hand/prefixed_namespace.mpd"
                                        << QList<StreamInfo>{{Resolution{640, 360}, QStringLiteral("avc1.4d401e"), std::nullopt}};
    // Older packagers spell the namespace in capitals; the reader follows the root's own.
    QTest::newRow("namespace in capitals") << kFile << "hand/upper_case_namespace.mpd"
                                           << QList<StreamInfo>{{Resolution{1280, 720}, QStringLiteral("avc1.64001f"), 25.0},
                                                                {Resolution{640, 360}, QStringLiteral("avc1.42c01e"), std::nullopt}};
    // Players read on past a prefix that is never declared; such a name is taken as it stands.
    QTest::newRow("undeclared prefix in a later period")
        << kFile << "hand/undeclared_prefix_later_period.mpd"
        << QList<StreamInfo>{{Resolution{1920, 1080}, QStringLiteral("avc1.640028"), 25.0},
                             {Resolution{1280, 720}, QStringLiteral("avc1.640028"), 25.0}};
    QTest::newRow("undeclared prefixes, declarations on the element")
        << kFile << "hand/undeclared_prefixes.mpd"
        << QList<StreamInfo>{{Resolution{1280, 720}, QStringLiteral("avc1.4d401f"), std::nullopt},
                             {Resolution{640, 360}, QStringLiteral("avc1.4d401f"), std::nullopt}};
    QTest::newRow("no namespace") << kFile << "hand/no_namespace.mpd"
                                  << QList<StreamInfo>{{Resolution{256, 144}, std::nullopt, std::nullopt}};
    // A manifest without a period is valid: it loads, yields an empty list and logs nothing.
    QTest::newRow("no period") << kFile << "hand/no_period.mpd" << QList<StreamInfo>();
}

void tst_MPDMediaParser::streamInfos()
{
    QFETCH(QString, transport);
    QFETCH(QString, source);
    QFETCH(QList<StreamInfo>, expected);

    const testsupport::LogTail log(downloadLog());
    // Building the parser fetches nothing that is checked here; getStreamInfos() brings the
    // manifest in, which isLoaded() then confirms.
    MPDMediaParser parser(address(transport, source));
    QCOMPARE(parser.getStreamInfos(), expected);
    QVERIFY(parser.isLoaded());
    // Entries of all levels are compared, so even a warning for a valid manifest fails the row.
    QCOMPARE(log.entries(), QStringList());
}

void tst_MPDMediaParser::isLive_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("live");

    for (const QString &transport : {kFile, kHttp}) {
        QTest::addRow("ffmpeg static (%s)", qPrintable(transport)) << address(transport, StreamFixtures::dashStatic) << false;
        QTest::addRow("ffmpeg dynamic (%s)", qPrintable(transport)) << address(transport, StreamFixtures::dashDynamic) << true;
    }
    // Left open on purpose: each row appends its attributes and closes the element. The result has
    // no periods, which shows that the type can be told without any streams.
    const QByteArray head = "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\"";
    QTest::newRow("dynamic") << writeManifest(head + " type=\"dynamic\"/>") << true;
    // The value is compared with regard to case, so "Dynamic" does not count as live.
    QTest::newRow("capital Dynamic") << writeManifest(head + " type=\"Dynamic\"/>") << false;
    QTest::newRow("static") << writeManifest(head + " type=\"static\"/>") << false;
    // Without a type the answer is a definite false, not an unknown.
    QTest::newRow("no type") << writeManifest(head + "/>") << false;
    // An attribute that is only called "type" within another namespace must not be taken for the
    // manifest's own.
    QTest::newRow("type in another namespace")
        << writeManifest(head + " xmlns:x=\"urn:x\" x:type=\"dynamic\"/>") << false;
    QTest::newRow("prefixed namespace") << address(kFile, "hand/prefixed_namespace.mpd") << true;
    QTest::newRow("undeclared prefix") << address(kFile, "hand/undeclared_prefix_later_period.mpd") << false;
    // The type is read even where the stream list fails.
    QTest::newRow("first period without sets") << address(kFile, "hand/broken/first_period_without_sets.mpd") << true;
}

void tst_MPDMediaParser::isLive()
{
    QFETCH(QString, url);
    QFETCH(bool, live);

    // Catches a manifest that writeManifest could not store, which would otherwise look like a
    // parser error.
    QVERIFY(!url.isEmpty());
    const testsupport::LogTail log(downloadLog());
    MPDMediaParser parser(url);
    // The comparison is with a filled optional, so an empty one, meaning that the manifest could
    // not be read, fails the rows that expect false as well.
    QCOMPARE(parser.isLive(), std::optional<bool>(live));
    QCOMPARE(log.entries(), QStringList());
}

void tst_MPDMediaParser::loadsOnce()
{
    const QString path = QLatin1Char('/') + QLatin1String(StreamFixtures::dashStatic);
    // Earlier tests fetch this same manifest from the same server, so only the difference in hits
    // says anything.
    const int before = m_server.hits(path);
    MPDMediaParser parser(m_server.url(path).toString());
    QCOMPARE(parser.getStreamInfos().size(), 2);
    QCOMPARE(parser.isLive(), std::optional<bool>(false));
    QCOMPARE(parser.getStreamInfos().size(), 2);
    // Three calls on one parser, two for the streams and one for the type, must cost a single
    // request.
    QCOMPARE(m_server.hits(path), before + 1);
}

void tst_MPDMediaParser::failures_data()
{
    QTest::addColumn<QString>("url");
    // Splits the failures in two: false if no manifest could be had at all, true if it was read
    // but its streams could not be listed. The error counts in failures() follow from it.
    QTest::addColumn<bool>("loads");      // the manifest loads; only the stream list fails
    QTest::addColumn<QString>("errorClass");
    QTest::addColumn<QString>("reason"); // what the user is told

    const QString notManifest = QStringLiteral("This is not a DASH manifest");
    const QString damaged = QStringLiteral("The manifest has errors");
    const QString noStreams = QStringLiteral("No streams found");
    // The answers are set while the table is built, which Qt Test does before it runs the first
    // row.
    m_server.setStatus(QStringLiteral("/gone.mpd"), 404);
    m_server.setStatus(QStringLiteral("/broken.mpd"), 500);
    QTest::newRow("404") << m_server.url("/gone.mpd").toString() << false << "NetworkError"
                         << "The address answered 404";
    QTest::newRow("500") << m_server.url("/broken.mpd").toString() << false << "NetworkError"
                         << "The address answered 500";
    // The body never ends by itself, so the row passes only if the parser stops reading at a size
    // limit.
    m_server.setEndless(QStringLiteral("/endless.mpd"));
    QTest::newRow("endless body") << m_server.url("/endless.mpd").toString() << false << "NetworkError"
                                  << "The answer is too large to be read";
    QTest::newRow("missing file") << m_streams.filePath("nowhere.mpd") << false << "FileReadError"
                                  << "The file does not exist";
    // Nothing is expected to listen on port 1 of the local machine, so the connection is refused
    // at once instead of running into a timeout.
    QTest::newRow("refused connection") << "http://127.0.0.1:1/manifest.mpd" << false << "NetworkError"
                                        << "The server refused the connection";

    // The reason member is a reference to one of the three strings above, so those must outlive
    // the table. Streaming an entry into a row copies the text.
    const struct
    {
        const char *file;
        bool loads;
        const char *errorClass;
        const QString &reason;
    } broken[] = {
        {"first_period_without_sets.mpd", true, "ManifestSyntaxError", noStreams},
        {"set_without_representations.mpd", true, "ManifestSyntaxError", damaged},
        {"frame_rate_zero.mpd", true, "FrameRateError", damaged},
        {"frame_rate_skipped_representation.mpd", true, "FrameRateError", damaged},
        {"frame_rate_two_slashes.mpd", true, "FrameRateError", damaged},
        {"frame_rate_fraction_text.mpd", true, "FrameRateError", damaged},
        {"bad_width.mpd", false, "ManifestSyntaxError", damaged},
        {"not_mpd.mpd", false, "ManifestSyntaxError", notManifest},
        // Read under its own namespace like any root named MPD: its period has no sets.
        {"foreign_namespace.mpd", true, "ManifestSyntaxError", noStreams},
        // Breaks off inside the MPD.
        {"truncated.mpd", false, "ManifestSyntaxError", damaged},
        // Broken XML fails wherever it stands, in a period that is never read too.
        {"later_period_mismatched_tag.mpd", false, "ManifestSyntaxError", damaged},
        // An undeclared prefix leaves the root named "dash:MPD".
        {"undeclared_root_prefix.mpd", false, "ManifestSyntaxError", notManifest},
        // The root's start tag never ends: no MPD was seen.
        {"unterminated_attribute.mpd", false, "ManifestSyntaxError", notManifest},
        {"garbage.mpd", false, "ManifestSyntaxError", notManifest},
        {"empty.mpd", false, "ManifestSyntaxError", notManifest},
    };
    // Each broken manifest gives two rows, since its error class and reason must not depend on how
    // it was fetched.
    for (const auto &entry : broken) {
        const QString relative = QStringLiteral("hand/broken/") + QLatin1String(entry.file);
        QTest::addRow("%s (file)", entry.file) << address(kFile, relative) << entry.loads << entry.errorClass
                                               << entry.reason;
        QTest::addRow("%s (http)", entry.file) << address(kHttp, relative) << entry.loads << entry.errorClass
                                               << entry.reason;
    }
}

void tst_MPDMediaParser::failures()
{
    QFETCH(QString, url);
    QFETCH(bool, loads);
    QFETCH(QString, errorClass);
    QFETCH(QString, reason);

    const testsupport::LogTail log(downloadLog());
    MPDMediaParser parser(url);
    // A failure reaches the caller as an empty list; the exception behind it must not leave the
    // parser.
    QCOMPARE(parser.getStreamInfos(), QList<StreamInfo>());
    QCOMPARE(parser.isLoaded(), loads);
    // A manifest that could not be had tells nothing of the stream; one read
    // tells its type, whatever its streams.
    const std::optional<bool> live = parser.isLive();
    // For example, "frame_rate_zero.mpd" loads, so isLive() has a value although the stream list
    // failed. For "bad_width.mpd" it is empty.
    QCOMPARE(live.has_value(), loads);
    QCOMPARE(parser.isLoaded(), loads);

    const QStringList errors = log.entries(QStringLiteral("ERROR"));
    // With a loaded manifest only getStreamInfos() fails, which makes one entry. Without one,
    // getStreamInfos() and isLive() each log their own failure, which makes two.
    QCOMPARE(errors.size(), loads ? 1 : 2);
    for (const QString &entry : errors)
        QVERIFY2(entry.startsWith(errorClass + QStringLiteral(": ")), qPrintable(entry));
    // The unfiltered count is the same, so nothing was logged at another level.
    QCOMPARE(log.entries().size(), errors.size());

    // The list with its reason is logged like any other failed call.
    const StreamList list = parser.streamList();
    QCOMPARE(list.streams, QList<StreamInfo>());
    // QVERIFY leaves the test when it fails, so the failure is not dereferenced below while empty.
    QVERIFY(list.failure);
    // This is the wording for the user, separate from the error class at the start of the log
    // entry. Several classes can share one: "ManifestSyntaxError" and "FrameRateError" both lead
    // to "The manifest has errors".
    QCOMPARE(list.failure->text(), reason);
    // One more than before: two entries in all if the manifest loaded, three if it did not.
    QCOMPARE(log.entries(QStringLiteral("ERROR")).size(), errors.size() + 1);
}

void tst_MPDMediaParser::noStreams_data()
{
    QTest::addColumn<QString>("source");
    // True if the manifest is well formed but leaves nothing to list, such as one with audio and
    // text only.
    QTest::addColumn<bool>("none"); // told "No streams found"

    QTest::newRow("no period") << "hand/no_period.mpd" << true;
    QTest::newRow("audio and text only") << "hand/audio_only.mpd" << true;
    QTest::newRow("video without a width") << "hand/no_usable_video.mpd" << true;
    QTest::newRow("video") << "hand/video_sets.mpd" << false;
}

// A manifest that offers no video stream fails nothing, yet says so as a
// playlist without streams does.
void tst_MPDMediaParser::noStreams()
{
    QFETCH(QString, source);
    QFETCH(bool, none);

    const testsupport::LogTail log(downloadLog());
    MPDMediaParser parser(address(kHttp, source));
    const StreamList list = parser.streamList();
    QCOMPARE(list.streams.isEmpty(), none);
    // Compared before the text is read: if a failure is expected but absent, the test ends here
    // and does not dereference an empty optional.
    QCOMPARE(list.failure.has_value(), none);
    if (none)
        QCOMPARE(list.failure->text(), QStringLiteral("No streams found"));
    // The difference from failures(): the reason is returned to the caller, but no error is
    // logged.
    QCOMPARE(log.entries(QStringLiteral("ERROR")), QStringList());
}

void tst_MPDMediaParser::stalledServer()
{
    // The server keeps this request waiting, so only the parser's own time limit can end the call.
    m_server.setStall(QStringLiteral("/silent.mpd"));
    const testsupport::LogTail log(downloadLog());
    MPDMediaParser parser(m_server.url("/silent.mpd").toString());

    QElapsedTimer timer;
    timer.start();
    // An empty optional, because nothing was learned about the stream. False would claim that it
    // is not live.
    QCOMPARE(parser.isLive(), std::optional<bool>());
    const qint64 elapsed = timer.elapsed();
    // The lower bound shows that the call really waited for the limit and did not fail early for
    // another reason; 100 ms are allowed for a timer that fires slightly early. The upper bound
    // leaves 2 seconds for a slow machine.
    QVERIFY2(elapsed >= MPDMediaParser::kFetchTimeoutMs - 100, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < MPDMediaParser::kFetchTimeoutMs + 2000, qPrintable(QString::number(elapsed)));
    const QStringList errors = log.entries(QStringLiteral("ERROR"));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().startsWith(QStringLiteral("NetworkError: ")));
}

void tst_MPDMediaParser::frameRate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected"); // NaN: refused

    // NaN marks the rows that must throw, as the column holds a double. It is unequal even to
    // itself, so frameRate() tests it with qIsNaN and not by comparison.
    const double refused = qQNaN();
    QTest::newRow("fraction") << "30000/1001" << 30000.0 / 1001.0;
    QTest::newRow("whole") << "25" << 25.0;
    // A decimal is accepted as a whole value, but not as part of a fraction: "29.97/1" is refused
    // below.
    QTest::newRow("decimal") << "59.94" << 59.94;
    QTest::newRow("fraction of one") << "24/1" << 24.0;
    QTest::newRow("divide by zero") << "1/0" << refused;
    QTest::newRow("two slashes") << "60/1/1" << refused;
    QTest::newRow("decimal in fraction") << "29.97/1" << refused;
    // Split at the slash, "/25" has an empty numerator, which is refused and not read as 0.
    QTest::newRow("empty piece") << "/25" << refused;
    QTest::newRow("text") << "fast" << refused;
    QTest::newRow("empty") << "" << refused;
}

void tst_MPDMediaParser::frameRate()
{
    QFETCH(QString, text);
    QFETCH(double, expected);

    if (qIsNaN(expected)) {
        // Called directly, the function throws. Within a parser the same error ends up as a log
        // entry, as the "FrameRateError" rows of failures() show.
        QVERIFY_THROWS_EXCEPTION(FrameRateError, MPDMediaParser::parseFrameRate(text));
        return;
    }
    // QCOMPARE allows a tiny relative difference between doubles, so 30000/1001 need not match to
    // the last bit.
    QCOMPARE(MPDMediaParser::parseFrameRate(text), expected);
}

void tst_MPDMediaParser::deepAndLargeDocuments()
{
    // Deep nesting inside the first period: read without recursion, ignored.
    const int depth = 50000;
    // The one representation stands before the nested elements, so a reader that loses its place
    // among them could still be caught by the count or by the closing tags.
    QByteArray deep = "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"dynamic\"><Period>"
                      "<AdaptationSet contentType=\"video\"><Representation width=\"2\" height=\"1\"/>";
    // 50000 opening tags followed by as many closing ones keep the document well formed.
    deep += QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth);
    deep += "</AdaptationSet></Period></MPD>";
    const dash::Manifest manifest = dash::parseManifest(deep);
    // parseManifest and streamInfosOf are used directly here, without a file, a fetch or the log
    // in between.
    QCOMPARE(MPDMediaParser::streamInfosOf(manifest).size(), 1);

    // The same depth left open is refused, through the parser's containment.
    const testsupport::LogTail log(downloadLog());
    // Cutting before the first "</x>" keeps all the opening tags and drops every closing one, so
    // the document ends 50000 levels deep.
    MPDMediaParser unclosed(writeManifest(deep.left(deep.indexOf("</x>"))));
    QCOMPARE(unclosed.getStreamInfos(), QList<StreamInfo>());
    // One call, one entry: the error is caught and logged once, however many elements were left
    // open.
    QCOMPARE(log.entries(QStringLiteral("ERROR")).size(), 1);

    // A thousand representations keep their document order.
    QByteArray many = "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\"><Period><AdaptationSet contentType=\"video\">";
    // A single arg(i) fills both places marked %1, so id and width are equal and the width tells
    // the position in the document.
    for (int i = 1; i <= 1000; ++i)
        many += QStringLiteral("<Representation id=\"%1\" width=\"%1\" height=\"1\"/>").arg(i).toUtf8();
    many += "</AdaptationSet></Period></MPD>";
    const QList<StreamInfo> infos = MPDMediaParser::streamInfosOf(dash::parseManifest(many));
    QCOMPARE(infos.size(), 1000);
    // Widths 1 and 1000 at the two ends would change places if the list were sorted from the
    // largest down.
    QCOMPARE(infos.first().resolution->width, 1);
    QCOMPARE(infos.last().resolution->width, 1000);
}

QTEST_GUILESS_MAIN(tst_MPDMediaParser)
#include "tst_mpd_media_parser.moc"
