/*
 * Tests the free functions that clean file names, read files and JSON, open and reveal paths, run
 * child processes and find the system proxy, mostly with one table per function. Two recorders
 * take the place of the desktop: m_urls collects opened URLs and m_revealed the paths shown in a
 * folder. init() empties both before each row, so a check sees its own row only. Tests that use
 * files make a ScopedWorkDir first, and rows with relative paths rely on it being the current
 * folder. Many slots bear the name of the function they test, so the calls need the cadmora::
 * prefix to avoid calling the slot itself.
 */
#include "app/common/platform/file_revealer.h"
#include "app/common/stream/system_proxy.h"
#include "app/common/utils.h"
#include "support/recording_revealer.h"
#include "support/test_support.h"
#include "support/url_catcher.h"

#include <QtTest>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <csignal>
#include <memory>
#include <optional>

using namespace cadmora;
using testsupport::writeFile;

class tst_Utils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The recorder is handed over for the whole run and writes through the pointer into
        // m_revealed, so the tests read the list without holding the recorder.
        setFileRevealer(std::make_unique<testsupport::RecordingRevealer>(&m_revealed));
    }
    void init()
    {
        m_urls.urls.clear();
        m_revealed.clear();
    }

    void adjustFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The outer blanks go first, leaving "a:b?..", then the dots at the end, leaving "a:b?";
        // last, the colon and the question mark each become an underscore.
        QTest::newRow("blanks colon question dots") << "  a:b?..  " << "a_b_";
        QTest::newRow("dots only") << "...." << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("white space only") << " \t " << "";
        QTest::newRow("two blanks") << "my  video" << "my_video";
        QTest::newRow("slash then backslash") << "a/\\b" << "a_b";
        QTest::newRow("tab") << "a\tb" << "a_b";
        QTest::newRow("no-break space") << QStringLiteral("a\u00a0b") << "a_b";
        QTest::newRow("ideographic space") << QStringLiteral("a\u3000b") << "a_b";
        // Shows the order of the steps: the last dot is dropped after the blanks were trimmed, so
        // the blank it uncovers is not trimmed any more but becomes the underscore.
        QTest::newRow("dot blank dot") << "name. ." << "name._";
        // Never a hidden file.
        QTest::newRow("leading dot") << ".hidden" << "_hidden";
        // A run of leading dots gives a single underscore, just as one dot does.
        QTest::newRow("leading dots") << "..hidden" << "_hidden";
        QTest::newRow("leading dot after blanks") << "  .a.b" << "_a.b";
        // The leading dot and the slash are replaced separately, hence two underscores, although a
        // run of separators gives only one.
        QTest::newRow("leading dot before a separator") << "./x" << "__x";
        QTest::newRow("every reserved") << "a*b\"c<d>e|f\r\ng" << "a_b_c_d_e_f_g";
        QTest::newRow("mixed run") << "a :* b" << "a_b";
        QTest::newRow("unicode kept") << QStringLiteral("第1集") << QStringLiteral("第1集");
        QTest::newRow("NUL") << QStringLiteral("cut") + QChar(0) + QStringLiteral("short") << "cut_short";
        // The two adjacent control characters become one underscore. The printable rest of the
        // escape sequence, "[0m", stays.
        QTest::newRow("control characters") << "a\x01\x1b[0mb\x7f" << "a_[0mb_";
    }
    void adjustFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(cadmora::adjustFileName(name), expected);
    }

    void readFile()
    {
        testsupport::ScopedWorkDir dir;
        // A missing file reads as an empty string and throws nothing; only bytes that are not
        // UTF-8 are an error.
        QCOMPARE(cadmora::readFile(dir.filePath("missing.txt")), QString());
        QVERIFY(writeFile(dir.filePath("utf8.txt"), QStringLiteral("名字,http://a/b.m3u8\n").toUtf8()));
        QCOMPARE(cadmora::readFile(dir.filePath("utf8.txt")), QStringLiteral("名字,http://a/b.m3u8\n"));
        // In UTF-8 the byte E9 opens a sequence of three bytes, and here the file ends right after
        // it.
        QVERIFY(writeFile(dir.filePath("latin1.txt"), QByteArray("caf\xe9")));
        QVERIFY_THROWS_EXCEPTION(UnicodeDecodeError, cadmora::readFile(dir.filePath("latin1.txt")));
        // A byte-order mark is text like any other: it is not skipped.
        QVERIFY(writeFile(dir.filePath("bom.txt"), QByteArray("\xef\xbb\xbfname,url")));
        QCOMPARE(cadmora::readFile(dir.filePath("bom.txt")), QStringLiteral("\ufeffname,url"));
    }

    void loadJsonData_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QJsonValue>("expected");
        // Rows that fail carry an empty expected value, which is never compared.
        QTest::addColumn<bool>("fails");
        QTest::newRow("object") << QByteArray(R"({"tag_name": "v1.2.3"})")
                                << QJsonValue(QJsonObject{{"tag_name", "v1.2.3"}}) << false;
        QTest::newRow("array") << QByteArray("[1, \"a\"]") << QJsonValue(QJsonArray{1, "a"}) << false;
        // Single values count as whole documents too, not just objects and arrays.
        QTest::newRow("text") << QByteArray("\"x\"") << QJsonValue("x") << false;
        QTest::newRow("number") << QByteArray(" 2.5 ") << QJsonValue(2.5) << false;
        QTest::newRow("boolean") << QByteArray("true") << QJsonValue(true) << false;
        QTest::newRow("null") << QByteArray("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("empty") << QByteArray("") << QJsonValue() << true;
        // Would be valid between brackets, as [1, 2], but is not one JSON value by itself.
        QTest::newRow("two values") << QByteArray("1, 2") << QJsonValue() << true;
        QTest::newRow("malformed") << QByteArray("{\"a\":") << QJsonValue() << true;
        // Between brackets this becomes "[1], [2]", where every bracket has its partner although
        // it still is not a single value.
        QTest::newRow("bracket trick") << QByteArray("1], [2") << QJsonValue() << true;
        // What follows the mark is a valid object, so the mark alone causes the error.
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf{}") << QJsonValue() << true;
    }
    void loadJsonData()
    {
        QFETCH(QByteArray, content);
        QFETCH(QJsonValue, expected);
        QFETCH(bool, fails);
        testsupport::ScopedWorkDir dir;
        QVERIFY(writeFile(dir.filePath("data.json"), content));
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(JsonParseError, cadmora::loadJsonData(dir.filePath("data.json")));
            return;
        }
        QCOMPARE(cadmora::loadJsonData(dir.filePath("data.json")), expected);
    }

    void loadJsonDataOfMissingFile()
    {
        // A missing file ends in the same error as an empty one, whereas readFile() returns an
        // empty string for it.
        QVERIFY_THROWS_EXCEPTION(JsonParseError, cadmora::loadJsonData(QStringLiteral("no/such/file.json")));
    }

    void removeFile()
    {
        testsupport::ScopedWorkDir dir;
        QVERIFY(QDir().mkdir(dir.filePath("folder")));
        QVERIFY(writeFile(dir.filePath("folder/inner.txt"), "x"));
        QVERIFY(writeFile(dir.filePath("cover.jpg"), "x"));

        // Neither a missing path nor a folder may raise an error, and the folder must keep its
        // contents; only the plain file goes.
        cadmora::removeFile(dir.filePath("missing.jpg"));
        cadmora::removeFile(dir.filePath("folder"));
        QVERIFY(QFile::exists(dir.filePath("folder/inner.txt")));
        cadmora::removeFile(dir.filePath("cover.jpg"));
        QVERIFY(!QFile::exists(dir.filePath("cover.jpg")));
    }

    void openUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opener");
        QTest::addColumn<OpenResult>("result");
        // An empty string means that no URL may arrive; a leading "@" marks a path below the work
        // folder, which is known only when the test runs.
        QTest::addColumn<QString>("opened");
        const auto opened = OpenResult::Opened;
        const auto missing = OpenResult::Missing;
        QTest::newRow("https") << "https://example.org/help" << true << opened << "https://example.org/help";
        QTest::newRow("http not checked") << "http://127.0.0.1:1/none" << true << opened << "http://127.0.0.1:1/none";
        // No scheme: no handler sees it, and nothing opens it.
        QTest::newRow("http prefix only") << "httpdocs" << true << OpenResult::NoOpener << "";
        QTest::newRow("https, no browser") << "https://example.org/help" << false << OpenResult::NoOpener << "";
        // The check for a web address minds the case, so this is looked up as a local path and is
        // missing.
        QTest::newRow("capital HTTP is a path") << "HTTP://example.org" << true << missing << "";
        QTest::newRow("missing path") << "no/such/file.log" << true << missing << "";
        QTest::newRow("existing folder") << "folder" << true << opened << "@folder";
        QTest::newRow("existing file") << "folder/download.log" << true << opened << "@folder/download.log";
        QTest::newRow("file, no opener") << "folder/download.log" << false << OpenResult::NoOpener << "";
        // Existence is checked before an opener is sought: the answer is Missing, not NoOpener.
        QTest::newRow("missing, no opener") << "no/such/file.log" << false << missing << "";
    }
    void openUrl()
    {
        QFETCH(QString, url);
        QFETCH(bool, opener);
        QFETCH(OpenResult, result);
        QFETCH(QString, opened);
        testsupport::ScopedWorkDir dir;
        QVERIFY(QDir().mkdir(dir.filePath("folder")));
        QVERIFY(writeFile(dir.filePath("folder/download.log"), "x"));

        std::optional<testsupport::NoOpener> none;
        if (!opener)
            none.emplace(&m_urls, QStringList{QStringLiteral("file"), QStringLiteral("https")});
        QCOMPARE(cadmora::openUrl(url), result);
        if (opened.isEmpty()) {
            QVERIFY(m_urls.urls.isEmpty());
            return;
        }
        // The rows give relative paths, but the URL handed on must hold the absolute one.
        const QUrl expected = opened.startsWith('@') ? QUrl::fromLocalFile(dir.filePath(opened.mid(1))) : QUrl(opened);
        QCOMPARE(m_urls.urls, QList<QUrl>{expected});
    }

    void showInFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("revealed");
        QTest::newRow("absolute file") << "@video.mp4" << true << "video.mp4";
        QTest::newRow("relative file") << "video.mp4" << true << "video.mp4";
        // Both characters are legal in a Linux file name. They would expose code that quotes the
        // path badly or takes the backslash for a separator.
        QTest::newRow("folder") << "odd \"name\\" << true << "odd \"name\\";
        QTest::newRow("quote and backslash") << "@odd \"name\\/clip.mp4" << true << "odd \"name\\/clip.mp4";
        QTest::newRow("missing") << "@gone.mp4" << false << "";
        QTest::newRow("empty") << "" << false << "";
        // The test creates this folder, so the refusal comes from the name and not from a missing
        // path; here capital letters count as a web address too.
        QTest::newRow("web-like local name") << "HTTPfolder" << false << "";
    }
    void showInFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, result);
        QFETCH(QString, revealed);
        testsupport::ScopedWorkDir dir;
        QVERIFY(writeFile(dir.filePath("video.mp4"), "x"));
        QVERIFY(QDir().mkpath(dir.filePath("odd \"name\\")));
        QVERIFY(QDir().mkpath(dir.filePath("HTTPfolder")));
        QVERIFY(writeFile(dir.filePath("odd \"name\\/clip.mp4"), "x"));

        const QString given = path.startsWith('@') ? dir.filePath(path.mid(1)) : path;
        QCOMPARE(cadmora::showInFolder(given), result);
        // What is revealed is an absolute path even when the given one was relative, and a refused
        // path reveals nothing.
        QCOMPARE(m_revealed, revealed.isEmpty() ? QStringList() : QStringList{dir.filePath(revealed)});
        QVERIFY(m_urls.urls.isEmpty());
    }

    void revealerFallsBackWithoutBus_data()
    {
        QTest::addColumn<bool>("opener");
        QTest::newRow("folder opened") << true;
        QTest::newRow("no opener") << false;
    }
    // Without a bus the folder that holds the item opens instead; when that
    // cannot start either, the caller hears of it.
    void revealerFallsBackWithoutBus()
    {
        QFETCH(bool, opener);
        testsupport::ScopedWorkDir dir;
        QVERIFY(writeFile(dir.filePath("video.mp4"), "x"));
        // No connection was ever registered under this name, so the object is not connected and
        // the tester's own session bus stays out of the test.
        DBusFileRevealer revealer(QDBusConnection(QStringLiteral("not-connected")));
        int failures = 0;
        {
            std::optional<testsupport::NoOpener> none;
            if (!opener)
                none.emplace(&m_urls, QStringList{QStringLiteral("file")});
            // The weights tell count and kind apart: one failure that never started gives 1, two
            // give 2, and one reported as started adds 100.
            revealer.reveal(dir.filePath("video.mp4"), [&failures](const OpenFailure &failure) { failures += failure.started() ? 100 : 1; });
        }
        QCOMPARE(failures, opener ? 0 : 1);
        // The folder is opened, not the video in it, which would start a player.
        QCOMPARE(m_urls.urls, opener ? QList<QUrl>{QUrl::fromLocalFile(dir.path())} : QList<QUrl>{});
    }

    void runProcess_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stdout only") << "printf 'out\\n'; printf 'err' >&2" << "out\n";
        // The octal escapes are the three UTF-8 bytes of the expected character, so the script
        // itself stays plain ASCII.
        QTest::newRow("utf8") << "printf '\\346\\226\\207'" << QStringLiteral("文");
        QTest::newRow("working folder") << "basename \"$PWD\"" << "work\n";
        // The exit status 3 is not passed on; the caller gets just the empty output.
        QTest::newRow("nothing") << "exit 3" << "";
    }
    void runProcess()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        testsupport::ScopedWorkDir dir;
        QVERIFY(QDir().mkdir(dir.filePath("work")));
        QCOMPARE(cadmora::runProcess("/bin/sh", {"-c", script}, 5000, dir.filePath("work")), expected);
    }

    void runProcessMissingProgram()
    {
        QCOMPARE(cadmora::runProcess("/no/such/program"), QString());
    }

    void runProcessTimeoutKillsChild()
    {
        QElapsedTimer timer;
        timer.start();
        // $$ is the shell's process id, and exec lets sleep take over that same id. The printed
        // number therefore names the process that must be gone, and it has to be returned although
        // the time ran out.
        const QString output = cadmora::runProcess("/bin/sh", {"-c", "echo $$; exec sleep 30"}, 300);
        // Far above the limit of 300 ms, to allow for a slow machine, yet well below the 30
        // seconds of the sleep.
        QVERIFY(timer.elapsed() < 10000);
        bool ok = false;
        const int pid = output.trimmed().toInt(&ok);
        QVERIFY2(ok, qPrintable(output));
        // Signal 0 is not delivered; it only asks whether the process exists. A child that was
        // killed but not waited for would still answer 0, so -1 shows that it was reaped as well.
        QCOMPARE(::kill(pid, 0), -1);
    }

    void runDetachedProcess()
    {
        testsupport::ScopedWorkDir dir;
        QVERIFY(QDir().mkdir(dir.filePath("work")));
        // The path is written under another name and then renamed, so here.txt never exists
        // half-written. The loop below waits only for the file to exist and could otherwise read
        // it empty.
        cadmora::runDetachedProcess("/bin/sh", {"-c", "pwd > here.tmp && mv here.tmp here.txt"}, dir.filePath("work"));
        QTRY_VERIFY(QFile::exists(dir.filePath("work/here.txt")));
        QCOMPARE(cadmora::readFile(dir.filePath("work/here.txt")).trimmed(), QDir(dir.filePath("work")).canonicalPath());
    }

    void proxyFromReport_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");
        // HTTPS is enabled here without a host or port. That must neither change the result nor
        // raise the missing-key error.
        const QString http = QStringLiteral("<dictionary> {\n  HTTPEnable : 1\n  HTTPPort : 7890\n"
                                            "  HTTPProxy : 127.0.0.1\n  HTTPSEnable : 1\n}\n");
        QTest::newRow("http") << http << "-" << "http://127.0.0.1:7890";
        QTest::newRow("auto config") << "  ProxyAutoConfigEnable : 1\n  ProxyAutoConfigURLString : http://x/p.pac\n"
                                     << "-" << "http://x/p.pac";
        QTest::newRow("http wins over auto config")
            << http + "  ProxyAutoConfigEnable : 1\n  ProxyAutoConfigURLString : http://x/p.pac\n" << "-"
            << "http://127.0.0.1:7890";
        // An entry that is switched off is passed over even though its host and port are complete.
        QTest::newRow("disabled uses fallback") << "  HTTPEnable : 0\n  HTTPProxy : h\n  HTTPPort : 1\n"
                                                << "http://env:8080" << "http://env:8080";
        QTest::newRow("nothing at all") << "" << "-" << "-";
        // The second HTTPPort replaces 7890 although it stands in a nested dictionary: nesting is
        // ignored and the last value counts.
        QTest::newRow("later key wins") << http + "  <dictionary> {\n    HTTPPort : 1080\n  }\n" << "-"
                                        << "http://127.0.0.1:1080";
        QTest::newRow("key must start the line") << "x HTTPEnable : 1\n" << "-" << "-";
        QTest::newRow("lower-case key ignored") << "  hTTPEnable : 1\n" << "-" << "-";
    }
    void proxyFromReport()
    {
        QFETCH(QString, report);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        // The table holds plain strings, so "-" stands for no value at all, which is different
        // from an empty string.
        const auto asOptional = [](const QString &v) { return v == "-" ? std::optional<QString>() : v; };
        QCOMPARE(cadmora::proxyFromReport(report, asOptional(fallback)), asOptional(expected));
    }

    void proxyReportMissingKey_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("key");
        // Each row enables a proxy but leaves out one key it needs; the error must name exactly
        // that key.
        QTest::newRow("no port") << "  HTTPEnable : 1\n  HTTPProxy : h\n" << "HTTPPort";
        QTest::newRow("no host") << "  HTTPEnable : 1\n  HTTPPort : 1\n" << "HTTPProxy";
        QTest::newRow("no pac url") << "  ProxyAutoConfigEnable : 1\n" << "ProxyAutoConfigURLString";
    }
    void proxyReportMissingKey()
    {
        QFETCH(QString, report);
        QFETCH(QString, key);
        try {
            cadmora::proxyFromReport(report, std::nullopt);
            // Reached only when nothing was thrown; without it a report that is wrongly accepted
            // would pass the test.
            QFAIL("no error");
        } catch (const MissingKeyError &e) {
            QCOMPARE(QString::fromStdString(e.what()), key);
        }
    }

    void getSystemProxyFallsBackToEnvironment()
    {
        // qgetenv() gives an empty array for an unset variable and for an empty one, so whether it
        // was set is kept separately to put back the exact state.
        const QByteArray saved = qgetenv("http_proxy");
        const bool wasSet = qEnvironmentVariableIsSet("http_proxy");
        qunsetenv("http_proxy");
        QCOMPARE(cadmora::getSystemProxy(), std::optional<QString>());
        qputenv("http_proxy", "http://proxy.local:3128");
        QCOMPARE(cadmora::getSystemProxy(), std::optional<QString>(QStringLiteral("http://proxy.local:3128")));
        if (wasSet)
            qputenv("http_proxy", saved);
        else
            qunsetenv("http_proxy");
    }

private:
    // Catches these schemes for as long as the test object lives, so that no row starts a real
    // browser or file manager.
    testsupport::UrlCatcher m_urls{{"http", "https", "file", "HTTP"}};
    QStringList m_revealed;
};

QTEST_GUILESS_MAIN(tst_Utils)
#include "tst_utils.moc"
