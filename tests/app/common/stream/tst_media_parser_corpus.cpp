/*
 * Feeds each corpus file first as raw bytes to the fuzz entry point of its format, then as a file
 * on disk to the parser that MediaParser chooses. The data function makes one row per file, and
 * the folder name decides the format. No parsed content is compared: a row passes if the calls
 * return and the error log stays short.
 */
#include "app/common/logger.h"
#include "app/common/stream/m3u8_media_parser.h"
#include "app/common/stream/mpd_media_parser.h"
#include "app/common/setting.h"

#include "app/fuzz/fuzz_inputs.h"
#include "log_tail.h"
#include "test_support.h"

#include <QDir>
#include <QtTest>

using namespace cadmora;

// Replays the fuzz targets' seed corpus (and every finding kept beside it)
// through the same entry points, and through the parser objects that read
// files from disk.
class tst_MediaParserCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void replay_data();
    void replay();

private:
    testsupport::ScopedWorkDir m_workDir;
};

void tst_MediaParserCorpus::initTestCase()
{
    QVERIFY(m_workDir.isValid());
    QVERIFY(initializeDataFolder());
}

void tst_MediaParserCorpus::replay_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("hls");

    int rows = 0;
    for (const QString &kind : {QStringLiteral("m3u8"), QStringLiteral("mpd")}) {
        const QDir folder(testsupport::sourceDataDir() + QStringLiteral("/app/fuzz/corpus/") + kind);
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name)) {
            QTest::addRow("%s/%s", qPrintable(kind), qPrintable(file.fileName()))
                << file.absoluteFilePath() << (kind == QLatin1String("m3u8"));
            ++rows;
        }
    }
    // entryInfoList gives an empty list for a folder that does not exist, so a wrong path is
    // caught here instead of replaying nothing.
    QVERIFY(rows > 0);
}

void tst_MediaParserCorpus::replay()
{
    QFETCH(QString, path);
    QFETCH(bool, hls);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (hls)
        fuzzinputs::playlist(bytes);
    else
        fuzzinputs::manifest(bytes);

    // Corpus files have arbitrary names; the parser objects get a copy with the right suffix.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(hls ? QStringLiteral("input.m3u8") : QStringLiteral("input.mpd"));
    // MediaParser::parse goes by suffix, so without the renamed copy it could return null for a
    // corpus file.
    QVERIFY(QFile::copy(path, copy));
    const testsupport::LogTail log(Logger::get(QStringLiteral("download"))->logFile());
    const std::shared_ptr<MediaParser> parser = MediaParser::parse(copy);
    QVERIFY(parser);
    parser->getStreamInfos();
    parser->isLive();
    // Corpus input may be broken, so errors are allowed: up to two entries, for the two calls
    // above.
    QVERIFY(log.entries(QStringLiteral("ERROR")).size() <= 2);
}

QTEST_GUILESS_MAIN(tst_MediaParserCorpus)
#include "tst_media_parser_corpus.moc"
