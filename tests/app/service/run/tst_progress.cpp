/*
 * Checks how the downloader's console output is read, from literal chunks and with no downloader
 * started. The on-demand parser, the live parser and the test for the kind of download each get a
 * single chunk per call. The readers of error lines and of a full disk are objects fed chunk after
 * chunk, since a line may arrive in pieces. Each _data() function fills the rows its namesake
 * fetches by column name, so names and types must agree in both.
 */
#include "app/service/run/download_progress_info.h"

#include <QtTest>

using namespace cadmora;

using OptVod = std::optional<VODDownloadProgressInfo>;
using OptLive = std::optional<LiveDownloadProgressInfo>;
// An empty optional is a column value like any other, which lets a row expect that nothing was
// parsed.
Q_DECLARE_METATYPE(OptVod)
Q_DECLARE_METATYPE(OptLive)

class tst_Progress : public QObject
{
    Q_OBJECT
private slots:
    void vod_data();
    void vod();
    void live_data();
    void live();
    void kindOfTheFirstLine_data();
    void kindOfTheFirstLine();
    void warning_data();
    void warning();
    void errorLines_data();
    void errorLines();
    void diskFull_data();
    void diskFull();
};

void tst_Progress::vod_data()
{
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<OptVod>("record");

    VODDownloadProgressInfo worked{12, 345, "2.50MB/s", "00:01:10", "1.20MB", "34.50MB"};
    QTest::newRow("worked example") << "Vid 1920x1080 | 12/345   3.48%   1.20MB/34.50MB   2.50MBps 00:01:10"
                                    << OptVod(worked);
    VODDownloadProgressInfo bps{1, 2, "512.00Bps", "00:00:01", "0.01KB", "1.00KB"};
    QTest::newRow("Bps stays") << "1/2 50.00% 0.01KB/1.00KB 512.00Bps 00:00:01" << OptVod(bps);
    VODDownloadProgressInfo gb{5, 9, "1.00GB/s", "--:--:--", "1.00GB", "2.00GB"};
    QTest::newRow("GBps") << "5/9 55.55% 1.00GB/2.00GB 1.00GBps --:--:--" << OptVod(gb);
    VODDownloadProgressInfo first{1, 10, "1.00KB/s", "00:00:09", "1.00MB", "10.00MB"};
    QTest::newRow("two lines: first counts")
        << "1/10 10.00% 1.00MB/10.00MB 1.00KBps 00:00:09\n2/10 20.00% 2.00MB/10.00MB 1.00KBps 00:00:08\n"
        << OptVod(first);
    // The chunk ends inside the time 00:00:09, and the piece 00:0 is taken as it stands. The rest,
    // in the next row, has no counts and gives no record.
    VODDownloadProgressInfo truncated{1, 10, "1.00KB/s", "00:0", "1.00MB", "10.00MB"};
    QTest::newRow("split line: shortened last field") << "1/10 10.00% 1.00MB/10.00MB 1.00KBps 00:0" << OptVod(truncated);
    QTest::newRow("split line: second piece") << "0:09\n" << OptVod();
    // Sizes in bare B are not matched, though a speed in Bps is.
    QTest::newRow("bytes unit") << "1/10 10.00% 100B/1000B 1.00KBps 00:00:09" << OptVod();
    QTest::newRow("live line") << "02m15s/10m00s 27/120 Recording  22% -" << OptVod();
    QTest::newRow("nothing") << "INFO : Loading URL" << OptVod();
}

void tst_Progress::vod()
{
    QFETCH(QString, chunk);
    QFETCH(OptVod, record);
    QCOMPARE(parseVodProgress(chunk), record);
}

void tst_Progress::live_data()
{
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<OptLive>("record");

    // 22 comes from the percentage; the pair 27/120 is not kept, and a speed of - passes through
    // unchanged.
    LiveDownloadProgressInfo worked{LiveDownloadStatus::RECORDING, "-", 22, "02m15s", "10m00s"};
    QTest::newRow("worked example") << "02m15s/10m00s 27/120 Recording   22% -" << OptLive(worked);
    LiveDownloadProgressInfo waiting{LiveDownloadStatus::WAITING, "1.50MB/s", 5, "00m03s", "01m00s"};
    QTest::newRow("waiting with speed") << "Vid 00m03s/01m00s 1/20 Waiting 5% 1.50MBps" << OptLive(waiting);
    QTest::newRow("vod line") << "12/345 3.48% 1.20MB/34.50MB 2.50MBps 00:01:10" << OptLive();
    // Minutes need two digits: 2m15s gives no record, 02m15s does.
    QTest::newRow("one-digit minutes") << "2m15s/10m00s 27/120 Recording 22% -" << OptLive();
}

void tst_Progress::live()
{
    QFETCH(QString, chunk);
    QFETCH(OptLive, record);
    QCOMPARE(parseLiveProgress(chunk), record);
}

void tst_Progress::kindOfTheFirstLine_data()
{
    QTest::addColumn<QString>("chunk");
    // "live", "on demand" or "none".
    QTest::addColumn<QString>("kind");
    const QString vod = QStringLiteral("1/10 10.00% 1.00MB/10.00MB 1.00KBps 00:00:09\n");
    const QString live = QStringLiteral("00m03s/01m00s 1/20 Recording 5% 1.50MBps\n");
    QTest::newRow("an on-demand line") << QStringLiteral("INFO : Start\n") + vod << "on demand";
    QTest::newRow("a recording line") << live << "live";
    QTest::newRow("a waiting recording") << "00m00s/01m00s 0/20 Waiting 0% -" << "live";
    // With both kinds in one chunk the earlier line decides, whichever kind it is, as this row and
    // the next show.
    QTest::newRow("a recording line first") << live + vod << "live";
    QTest::newRow("an on-demand line first") << vod + live << "on demand";
    QTest::newRow("no progress line") << "INFO : Loading URL\nProgress: 1 of 3\n" << "none";
}

void tst_Progress::kindOfTheFirstLine()
{
    QFETCH(QString, chunk);
    QFETCH(QString, kind);
    const std::optional<bool> live = firstProgressIsLive(chunk);
    // The empty optional is ruled out first, because reading *live without a value is undefined.
    QCOMPARE(!live ? QStringLiteral("none") : *live ? QStringLiteral("live") : QStringLiteral("on demand"), kind);
}

void tst_Progress::warning_data()
{
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<bool>("warning");
    QTest::newRow("WARN") << "WARN : retry\n1/2 50.00% 1.00MB/2.00MB 1.00MBps 00:00:01" << true;
    QTest::newRow("WARNING inside") << "xWARNINGx" << true;
    QTest::newRow("lower case") << "warn" << false;
}

void tst_Progress::warning()
{
    QFETCH(QString, chunk);
    QFETCH(bool, warning);
    QCOMPARE(isWarningChunk(chunk), warning);
}

void tst_Progress::errorLines_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QString>("reason");
    const QString long400(400, QLatin1Char('x'));
    QTest::newRow("none") << QStringList{"INFO : Loading URL\n", "1/2 50.00% 1.00MB/2.00MB 1.00MBps 00:00:01\n"}
                          << "";
    QTest::newRow("lines after it") << QStringList{"ERROR: HTTP Error 404\nINFO : Done\n"} << "HTTP Error 404";
    QTest::newRow("the last of two") << QStringList{"ERROR: first\n", "ERROR: second\n"} << "second";
    // The three pieces join to "ERROR: Could not load", so neither the marker nor the reason has
    // to arrive whole.
    QTest::newRow("cut between chunks") << QStringList{"ERR", "OR: Could not ", "load\n"} << "Could not load";
    QTest::newRow("last line not ended") << QStringList{"INFO : x\nERROR : the end"} << "the end";
    QTest::newRow("after a clock time") << QStringList{"12:00:01.234 ERROR: refused\r\n"} << "refused";
    QTest::newRow("beside a warning") << QStringList{"WARN : retry\nERROR: gave up\n"} << "gave up";
    // NOERROR and ERRORS both contain the word but are no marker: ERROR must stand as a word of
    // its own.
    QTest::newRow("inside a word") << QStringList{"NOERROR: fine\n", "An ERRORS: list\n"} << "";
    QTest::newRow("nothing after the colon") << QStringList{"ERROR:   \n"} << "";
    // The first kMaxReasonLength - 1 characters are kept and an ellipsis takes the last place, so
    // the result is exactly kMaxReasonLength long. The row relies on that limit being under 400.
    QTest::newRow("long reason is cut")
        << QStringList{"ERROR: " + long400 + "\n"}
        << long400.left(DownloaderErrorLines::kMaxReasonLength - 1) + QChar(0x2026);
}

void tst_Progress::errorLines()
{
    QFETCH(QStringList, chunks);
    QFETCH(QString, reason);
    // One reader serves the whole row, as it has to carry an unfinished line from one chunk to the
    // next.
    DownloaderErrorLines lines;
    for (const QString &chunk : std::as_const(chunks))
        lines.read(chunk);
    QCOMPARE(lines.last(), reason);
}

void tst_Progress::diskFull_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<bool>("said");
    QTest::newRow("none") << QStringList{"INFO : Loading URL\n", "1/2 50.00% 1.00MB/2.00MB 1.00MBps 00:00:01\n"}
                          << false;
    QTest::newRow("in an error line")
        << QStringList{"ERROR: Merging failed: No space left on device : '/v/a.mp4'\nINFO : Done\n"} << true;
    // Unlike a reason, the phrase needs no ERROR before it: a warning counts, and so does the bare
    // line two rows below.
    QTest::newRow("in a warning") << QStringList{"WARN : write: No space left on device\n"} << true;
    QTest::newRow("cut between chunks") << QStringList{"ERROR: No spa", "ce left on", " device\n"} << true;
    // Once the phrase was read, said() stays true: the INFO line after it does not clear it.
    QTest::newRow("before more output") << QStringList{"No space left on device\n", "INFO : Done\n"} << true;
    QTest::newRow("other words of a disk") << QStringList{"ERROR: Disk quota exceeded\n"} << false;
}

void tst_Progress::diskFull()
{
    QFETCH(QStringList, chunks);
    QFETCH(bool, said);
    DiskFullLines lines;
    for (const QString &chunk : std::as_const(chunks))
        lines.read(chunk);
    QCOMPARE(lines.said(), said);
}

QTEST_GUILESS_MAIN(tst_Progress)
#include "tst_progress.moc"
