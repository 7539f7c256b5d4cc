#include "app/common/setting.h"
#include "app/service/ffmpeg_service.h"

#include "support/standin_scenario.h"
#include "support/test_support.h"

#include <QtTest>

using namespace cadmora;

namespace {

const QString kFFmpeg = QStringLiteral("/usr/bin/ffmpeg");

// A file that is missing or cannot be opened counts as no JPEG, so one check covers both existence
// and content.
bool isJpeg(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(3) == QByteArray("\xFF\xD8\xFF");
}

} // namespace

class tst_FFmpegService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void arguments();
    void writesCover();
    void coverNamedAsGiven_data();
    void coverNamedAsGiven();
    void failures_data();
    void failures();
    void hangingProgramIsKilled();
    void oldFileOutsideCoverFolderStays();

private:
    testsupport::ScopedWorkDir m_work;
    // Empty until initTestCase has run; failures_data may read it because Qt Test calls
    // initTestCase before any data function.
    QString m_video;
};

void tst_FFmpegService::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(initializeDataFolder());
    // The blank in the name shows that the path reaches ffmpeg as one argument.
    m_video = m_work.filePath(QStringLiteral("my clip.mp4"));
    QProcess make;
    make.setStandardInputFile(QProcess::nullDevice());
    make.start(kFFmpeg, {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-t", "1",
                         "-pix_fmt", "yuv420p", m_video});
    // False as well when the program could not be started. A failing ffmpeg still finishes, hence
    // the separate look at the exit code.
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
}

void tst_FFmpegService::arguments()
{
    // Both paths hold a blank and must stay single items without quotes. With "-update 1" ffmpeg
    // takes the output name literally instead of as a sequence pattern, which coverNamedAsGiven
    // depends on.
    const QStringList args = FFmpegService::coverArguments("/a b/v.mp4", "/c d/v.jpg");
    QCOMPARE(args, (QStringList{"-ss", "0", "-i", "/a b/v.mp4", "-loglevel", "quiet", "-vframes", "1", "-update", "1",
                                "/c d/v.jpg"}));
}

void tst_FFmpegService::writesCover()
{
    const QString cover = QDir(COVER_FOLDER()).filePath(QStringLiteral("my clip.jpg"));
    // An old cover is replaced, not refused by FFmpeg.
    QFile old(cover);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    FFmpegService::saveVideoCover(kFFmpeg, m_video, cover, FFmpegService::kCoverTimeoutMs);
    // The text "old" has no JPEG start, so this passes only if the file was written anew.
    QVERIFY(isJpeg(cover));
}

void tst_FFmpegService::coverNamedAsGiven_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("patternFile"); // what an image sequence would have made of it
    QTest::addColumn<bool>("clearFolder");

    QTest::newRow("sequence pattern") << "ep%d" << "ep1.jpg" << false;
    QTest::newRow("padded pattern") << "show %03d" << "show 001.jpg" << false;
    // An empty patternFile skips the last check in coverNamedAsGiven.
    QTest::newRow("plain percent") << "100% real" << QString() << false;
    QTest::newRow("cover folder cleared out") << "cleared" << QString() << true;
}

// The cover is the file the card looks for, whatever the name holds, and
// never another task's.
void tst_FFmpegService::coverNamedAsGiven()
{
    QFETCH(QString, name);
    QFETCH(QString, patternFile);
    QFETCH(bool, clearFolder);

    // Removes the folder itself, not just its contents, so the cover can only appear if the folder
    // is made again.
    if (clearFolder)
        QVERIFY(QDir(COVER_FOLDER()).removeRecursively());
    const QString cover = QDir(COVER_FOLDER()).filePath(name + QStringLiteral(".jpg"));
    FFmpegService::saveVideoCover(kFFmpeg, m_video, cover, FFmpegService::kCoverTimeoutMs);
    QVERIFY(isJpeg(cover));
    if (!patternFile.isEmpty())
        QVERIFY(!QFileInfo::exists(QDir(COVER_FOLDER()).filePath(patternFile)));
}

void tst_FFmpegService::failures_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("message");

    // An empty message means that only the exception type is checked.
    QTest::newRow("missing program") << m_work.filePath("no-ffmpeg") << m_video << QString();
    QTest::newRow("unreadable input") << kFFmpeg << m_work.filePath("none.mp4")
                                      << "ffmpeg error (see stderr output for detail)";
}

void tst_FFmpegService::failures()
{
    QFETCH(QString, program);
    QFETCH(QString, video);
    QFETCH(QString, message);
    // An empty file is enough here, since the test asks whether it is gone afterwards, even when
    // the program could not start.
    const QString cover = QDir(COVER_FOLDER()).filePath(QStringLiteral("failing.jpg"));
    QFile old(cover);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();

    try {
        FFmpegService::saveVideoCover(program, video, cover, FFmpegService::kCoverTimeoutMs);
        QFAIL("no error raised");
    } catch (const FFmpegError &e) {
        if (!message.isEmpty())
            QCOMPARE(QString::fromUtf8(e.what()), message);
    }
    // The old cover is gone before FFmpeg runs.
    QVERIFY(!QFileInfo::exists(cover));
}

void tst_FFmpegService::hangingProgramIsKilled()
{
    // A named object, so that the scenario lasts until the call below has returned.
    const testsupport::Scenario standin("hold");
    const QString cover = QDir(COVER_FOLDER()).filePath(QStringLiteral("hang.jpg"));
    QElapsedTimer timer;
    timer.start();
    QVERIFY_THROWS_EXCEPTION(FFmpegError,
                             FFmpegService::saveVideoCover(QStringLiteral(CADMORA_STANDIN_DOWNLOADER), m_video,
                                                           cover, 300));
    QVERIFY(timer.elapsed() < 30000);
}

void tst_FFmpegService::oldFileOutsideCoverFolderStays()
{
    // A cover path that leads out of the cover folder never deletes what lies there.
    const QString outside = m_work.filePath(QStringLiteral("precious.jpg"));
    QFile file(outside);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("precious");
    file.close();
    // Climbs two levels, so it meets `outside` only while the cover folder lies exactly two levels
    // below the work directory.
    const QString escaping = QDir(COVER_FOLDER()).filePath(QStringLiteral("../../precious.jpg"));
    QVERIFY_THROWS_EXCEPTION(FFmpegError, FFmpegService::saveVideoCover(kFFmpeg, m_video, escaping,
                                                                        FFmpegService::kCoverTimeoutMs));
    // Opening fails if the file was deleted; comparing the bytes catches one that was overwritten.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("precious"));
}

QTEST_GUILESS_MAIN(tst_FFmpegService)
#include "tst_ffmpeg_service.moc"
