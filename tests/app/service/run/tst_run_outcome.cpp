#include "app/store/entity/task.h"
#include "app/service/run/run_outcome.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/file_clock.h"
#include "app/service/files/run_video.h"

#include "support/test_support.h"

#include <QtTest>

#include <QDir>
#include <QFile>

#include <csignal>

using namespace cadmora;

Q_DECLARE_METATYPE(QProcess::ExitStatus)

// What a run made, decided from its end alone: no downloader runs here.
class tst_RunOutcome : public QObject
{
    Q_OBJECT
private slots:
    void decide_data();
    void decide();
    void videoAt_data();
    void videoAt();
    void videoOfAnUntoldLiveCheck_data();
    void videoOfAnUntoldLiveCheck();
    void videoOfAnEndingBothKindsGive();

private:
    testsupport::ScopedWorkDir m_work;
};

void tst_RunOutcome::decide_data()
{
    QTest::addColumn<QProcess::ExitStatus>("status");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("there");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("errorLine");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("finishedLine");
    QTest::addColumn<bool>("removesVideo");

    const auto normal = QProcess::NormalExit;
    const QString none;
    QTest::newRow("video, status 0") << normal << 0 << true << false << false << false << none << true << none
                                     << none << false;
    QTest::newRow("video, status 3: finished, told the status")
        << normal << 3 << true << false << false << false << QStringLiteral("a late error") << true << none
        << QStringLiteral("\"trip\" finished, though the downloader ended with status 3") << false;
    // Its merge may still write the file it leads to.
    QTest::newRow("a link where the video goes counts as one")
        << normal << 0 << true << false << true << false << none << true << none << none << false;
    QTest::newRow("a stopped recording that saved a video")
        << normal << 0 << true << false << false << true << none << true << none << none << false;
    QTest::newRow("empty video: failed, the file goes")
        << normal << 0 << true << true << false << false << none << false
        << QStringLiteral("the saved video is empty (0 bytes); the disk may be full") << none << true;
    QTest::newRow("empty behind a link: the link stays")
        << normal << 0 << true << true << true << false << none << false
        << QStringLiteral("the saved video is empty (0 bytes); the disk may be full") << none << false;
    QTest::newRow("a stopped recording without video")
        << normal << 0 << false << false << false << true << QStringLiteral("ignored") << false
        << QStringLiteral("the recording was stopped before any video was saved") << none << false;
    QTest::newRow("no video, with the last error line")
        << normal << 1 << false << false << false << false << QStringLiteral("HTTP 404") << false
        << QStringLiteral("the downloader ended with status 1: HTTP 404") << none << false;
    QTest::newRow("no video, no error line, status 0")
        << normal << 0 << false << false << false << false << none << false
        << QStringLiteral("the downloader ended with status 0 and saved no video") << none << false;
    // A crash's code is its signal; what it left is no finished video.
    QTest::newRow("crash beside a video")
        << QProcess::CrashExit << int(SIGSEGV) << true << false << false << false << QStringLiteral("HTTP 404")
        << false << QStringLiteral("the downloader was ended by signal 11 (SIGSEGV)") << none << false;
    QTest::newRow("crash by a signal without a name")
        << QProcess::CrashExit << 200 << false << false << false << false << none << false
        << QStringLiteral("the downloader was ended by signal 200") << none << false;
}

void tst_RunOutcome::decide()
{
    QFETCH(QProcess::ExitStatus, status);
    QFETCH(int, code);
    QFETCH(bool, there);
    QFETCH(bool, empty);
    QFETCH(bool, link);
    QFETCH(bool, stopped);
    QFETCH(QString, errorLine);
    QFETCH(bool, finished);
    QFETCH(QString, error);
    QFETCH(QString, finishedLine);
    QFETCH(bool, removesVideo);

    RunOutcome::Video video;
    video.there = there;
    video.empty = empty;
    video.link = link;
    const RunOutcome outcome = RunOutcome::decide(status, code, video, stopped, errorLine);
    QCOMPARE(outcome.finished(), finished);
    QCOMPARE(outcome.error(), error);
    QCOMPARE(outcome.finishedLine(QStringLiteral("trip")), finishedLine);
    QCOMPARE(outcome.videoEmpty(), empty && !finished && status == QProcess::NormalExit);
    QCOMPARE(outcome.removesEmptyVideo(), removesVideo);
}

void tst_RunOutcome::videoAt_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("removesVideo");
    QTest::newRow("nothing") << QString() << false << false;
    QTest::newRow("a video") << QStringLiteral("video") << true << false;
    QTest::newRow("an empty file") << QStringLiteral("empty") << false << true;
    QTest::newRow("a link to an empty file") << QStringLiteral("link to empty") << false << false;
    QTest::newRow("a link that leads nowhere") << QStringLiteral("dangling link") << true << false;
    // Only the ending its merge flags name is the run's.
    QTest::newRow("a video of the other ending") << QStringLiteral("other ending") << false << false;
}

void tst_RunOutcome::videoAt()
{
    QFETCH(QString, made);
    QFETCH(bool, finished);
    QFETCH(bool, removesVideo);

    const QString folder = m_work.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    Task task;
    task.saveFolder = folder;
    task.fileName = QStringLiteral("trip");
    const QString video = task.videoPath();
    QVERIFY(video.endsWith(QStringLiteral(".mp4")));
    if (made == QLatin1String("video")) {
        QVERIFY(testsupport::writeFile(video, "frames"));
    } else if (made == QLatin1String("empty")) {
        QVERIFY(testsupport::writeFile(video, {}));
    } else if (made == QLatin1String("link to empty")) {
        QVERIFY(testsupport::writeFile(folder + QStringLiteral("/elsewhere"), {}));
        QVERIFY(QFile::link(folder + QStringLiteral("/elsewhere"), video));
    } else if (made == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(folder + QStringLiteral("/nowhere"), video));
    } else if (made == QLatin1String("other ending")) {
        QVERIFY(testsupport::writeFile(folder + QStringLiteral("/trip.ts"), "frames"));
    }

    const RunOutcome outcome = RunOutcome::of(task, QProcess::NormalExit, 0, false, QString());
    QCOMPARE(outcome.finished(), finished);
    QCOMPARE(outcome.removesEmptyVideo(), removesVideo);
}

void tst_RunOutcome::videoOfAnUntoldLiveCheck_data()
{
    // What lies in the folder at the run's end: its names, made after the
    // run began, or before it ("before:"), or empty ("empty:"), or a part
    // made in its temporary folder before it began and renamed into place
    // since ("part:").
    QTest::addColumn<QStringList>("made");
    // Whether the live check told the task is live (else it guessed so).
    QTest::addColumn<bool>("told");
    // The names of the files its processes were seen holding open.
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<bool>("finished");
    // The task's video once the run is settled.
    QTest::addColumn<QString>("video");
    QTest::addColumn<bool>("removesVideo");
    const QStringList none;
    QTest::newRow("the on-demand video it saved") << QStringList{"trip.mp4"} << false << none << true << "trip.mp4"
                                                  << false;
    QTest::newRow("the recording it saved") << QStringList{"trip.ts"} << false << none << true << "trip.ts" << false;
    // Either may be the user's copy made meanwhile: both stay theirs.
    QTest::newRow("both endings, neither seen written")
        << QStringList{"trip.ts", "trip.mp4"} << false << none << false << "trip.ts" << false;
    QTest::newRow("both endings, the other seen written")
        << QStringList{"trip.ts", "trip.mp4"} << false << QStringList{"trip.mp4"} << true << "trip.mp4" << false;
    QTest::newRow("both endings, the one its flags name seen written")
        << QStringList{"trip.ts", "trip.mp4"} << false << QStringList{"trip.ts"} << true << "trip.ts" << false;
    // Its downloader carried on with the part an earlier run left.
    QTest::newRow("a part of an earlier run renamed into place")
        << QStringList{"part:trip.mp4"} << false << none << true << "trip.mp4" << false;
    QTest::newRow("a part seen written, renamed into place beside the user's copy")
        << QStringList{"part:trip.mp4", "trip.ts"} << false << QStringList{"trip.mp4"} << true << "trip.mp4" << false;
    QTest::newRow("a part renamed into place beside the user's copy, not seen")
        << QStringList{"part:trip.mp4", "trip.ts"} << false << none << false << "trip.ts" << false;
    QTest::newRow("the other ending there before it began")
        << QStringList{"before:trip.mp4"} << false << none << false << "trip.ts" << false;
    QTest::newRow("nothing") << QStringList() << false << none << false << "trip.ts" << false;
    QTest::newRow("an empty video of the other ending, its own")
        << QStringList{"empty:trip.mp4"} << false << none << false << "trip.mp4" << true;
    QTest::newRow("told live: the other ending is another's")
        << QStringList{"trip.mp4"} << true << QStringList{"trip.mp4"} << false << "trip.ts" << false;
}

// A live check that could not read the stream's variant tells no ending:
// the video is the file the run was seen writing, else the one it made, of
// either ending; of two it may have made, neither is taken for its own.
void tst_RunOutcome::videoOfAnUntoldLiveCheck()
{
    QFETCH(QStringList, made);
    QFETCH(bool, told);
    QFETCH(QStringList, seen);
    QFETCH(bool, finished);
    QFETCH(QString, video);
    QFETCH(bool, removesVideo);

    const QDir folder(m_work.filePath(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(folder.mkpath(QStringLiteral("trip")));
    Task task;
    task.saveFolder = folder.path();
    task.fileName = QStringLiteral("trip");
    task.isLive = true;
    task.isLiveRealTimeMerge = true;
    task.liveKnown = told;
    if (!testsupport::startBeforeNextEntry(folder.path()))
        QSKIP("This file system keeps no birth time");
    bool before = false;
    QStringList parts;
    for (const QString &entry : std::as_const(made)) {
        if (entry.startsWith(QLatin1String("before:")))
            before = testsupport::writeFile(folder.filePath(entry.mid(7)), "frames");
        if (entry.startsWith(QLatin1String("part:"))) {
            before = testsupport::writeFile(folder.filePath(QStringLiteral("trip/merged.part")), "frames");
            parts << entry.mid(5);
        }
    }
    // Stamped in the clock's tick of a start, a file may be either side of it.
    task.runStart = before ? std::optional<qint64>(fileClockAfterTick()) : testsupport::startBeforeNextEntry(folder.path());
    for (const QString &part : std::as_const(parts))
        QVERIFY(QFile::rename(folder.filePath(QStringLiteral("trip/merged.part")), folder.filePath(part)));
    for (const QString &entry : std::as_const(made)) {
        if (entry.startsWith(QLatin1String("empty:")))
            QVERIFY(testsupport::writeFile(folder.filePath(entry.mid(6)), {}));
        else if (!entry.contains(QLatin1Char(':')))
            QVERIFY(testsupport::writeFile(folder.filePath(entry), "frames"));
    }
    for (const QString &name : std::as_const(seen))
        task.videosHeldOpen << fileIdentity(folder.filePath(name));

    const RunOutcome outcome = RunOutcome::of(task, QProcess::NormalExit, 0, false, QString());
    QCOMPARE(outcome.finished(), finished);
    QCOMPARE(outcome.removesEmptyVideo(), removesVideo);
    const bool neither = !finished && made.size() == 2;
    // A run a quit ended, its kind still untold, owns the file its flags
    // name only when that is known to be the one it wrote.
    Task endedByQuit = task;
    RunOutcome::settleVideo(endedByQuit);
    QCOMPARE(!endedByQuit.videoMark.isEmpty(),
             !told && !neither && video == QLatin1String("trip.ts") && QFileInfo::exists(folder.filePath(video)));
    outcome.settleLive(task);
    QCOMPARE(task.videoPath(), folder.filePath(video));
    QCOMPARE(task.isLive, video.endsWith(QLatin1String(".ts")));
    // Only a video there tells its kind; of none, or of two, it stays untold.
    QCOMPARE(task.liveKnown, told || (!neither && QFileInfo::exists(folder.filePath(video))));
    if (!finished)
        QCOMPARE(outcome.error().isEmpty(), false);
    // Of two it may have made, it says which and that both stay.
    QCOMPARE(outcome.error().contains(QStringLiteral("both are kept")), neither);
    if (neither)
        QVERIFY2(outcome.error().contains(QStringLiteral("\"trip.ts\"")) && outcome.error().contains(QStringLiteral("\"trip.mp4\"")),
                 qPrintable(outcome.error()));
}

// Without real-time merge a recording's video is <name>.mp4, as an
// on-demand download's is: such a video tells no kind. A run that made it,
// ended by the program's end, is kept as a recording would be.
void tst_RunOutcome::videoOfAnEndingBothKindsGive()
{
    const QDir folder(m_work.filePath(QStringLiteral("one ending")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    Task task;
    task.saveFolder = folder.path();
    task.fileName = QStringLiteral("trip");
    task.liveKnown = false;
    QCOMPARE(untoldVideoPath(task), QString());
    task.runStart = testsupport::startBeforeNextEntry(folder.path());
    if (!task.runStart)
        QSKIP("This file system keeps no birth time");
    QVERIFY(testsupport::writeFile(folder.filePath(QStringLiteral("trip.mp4")), "frames"));

    const RunOutcome outcome = RunOutcome::of(task, QProcess::NormalExit, 0, true, QString());
    QVERIFY(outcome.finished());
    outcome.settleLive(task);
    RunOutcome::settleKind(task);
    QVERIFY(!task.liveKnown);
    QVERIFY(!task.isLive);
    RunOutcome::settleVideo(task);
    QVERIFY(!task.videoMark.isEmpty());
    QVERIFY(RunOutcome::cutRecordingFinishes(task));
    // Told on demand, the same video is a download's, cut short.
    task.liveKnown = true;
    QVERIFY(!RunOutcome::cutRecordingFinishes(task));
}

QTEST_GUILESS_MAIN(tst_RunOutcome)
#include "tst_run_outcome.moc"
