#include "app/common/setting.h"
#include "app/service/download_task_service.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/z3i8ze_service.h"
#include "app/store/database.h"

#include "support/removals_done.h"
#include "support/store_thread.h"
#include "support/test_support.h"

#include <QtTest>

using namespace cadmora;
using testsupport::removalsDone;
using testsupport::touch;

namespace {

} // namespace

class tst_DownloadTaskService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void removeSuccessTask_data();
    void removeSuccessTask();
    void removeTemporaryFolder_data();
    void removeTemporaryFolder();
    void temporaryFolderStaysInside_data();
    void temporaryFolderStaysInside();
    void showInFolderNeedsVideo();

private:
    // A task of this session whose own run made its temporary folder (the
    // one there now), unless told otherwise.
    TaskPtr makeTask(const QString &fileName, bool ownsTmpFolder = true) const;
    QString save() const { return m_work.filePath("save"); }

    testsupport::ScopedWorkDir m_work;
    std::unique_ptr<testsupport::StoreThread> m_store;
};

void tst_DownloadTaskService::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(initializeDataFolder());
    // A deleted task's files go once the store has dropped its record.
    QVERIFY(DBInitializer::init());
    m_store = std::make_unique<testsupport::StoreThread>();
}

void tst_DownloadTaskService::init()
{
    QDir(save()).removeRecursively();
    QVERIFY(QDir().mkpath(save()));
}

TaskPtr tst_DownloadTaskService::makeTask(const QString &fileName, bool ownsTmpFolder) const
{
    auto task = std::make_shared<Task>();
    task->fileName = fileName;
    task->saveFolder = save();
    task->ownsTmpFolder = ownsTmpFolder;
    if (ownsTmpFolder)
        task->tmpFolderMark = folderMark(QDir(save()).filePath(fileName));
    // As a run gives it: unlike a stored row's summary, it holds all it knows.
    task->command = QStringLiteral("https://example.org/a.m3u8 --save-name=") + fileName;
    task->logFile = m_work.filePath(QStringLiteral("task.log"));
    return task;
}

void tst_DownloadTaskService::removeSuccessTask_data()
{
    QTest::addColumn<QStringList>("present");
    // How the task was merged: "" (an .mp4 predicted), "binary" or "live
    // real-time" (a .ts predicted).
    QTest::addColumn<QString>("merge");
    QTest::addColumn<bool>("deleteFile");
    // What happened after the task's end: "replaced" (its video deleted, a
    // later download saved one of its name), "converted" (the user wrote a
    // .ts of it and deleted it); "no mark" (stored without the video's mark,
    // as by an earlier version), "no mark, later" (so, and the file was made
    // after the task's log ended), "no mark, no log" (so, its log gone).
    QTest::addColumn<QString>("since");
    QTest::addColumn<QStringList>("remaining");
    // What the delete's bar tells of: "" (nothing), "not own", "not known",
    // "changed".
    QTest::addColumn<QString>("kept");

    QTest::newRow("mp4 first") << QStringList{"v.mp4", "v.ts", "v/seg"} << "" << true << "" << QStringList{"v.ts", "v/seg"}
                               << "";
    // The task's video is the one its flags name: a file of the other ending is another's.
    QTest::newRow("only a ts, an mp4 saved") << QStringList{"v.ts"} << "" << true << "" << QStringList{"v.ts"} << "";
    QTest::newRow("files kept") << QStringList{"v.mp4"} << "" << false << "" << QStringList{"v.mp4"} << "";
    QTest::newRow("nothing there") << QStringList{} << "" << true << "" << QStringList{} << "";
    // Neither was there when the run began: the one it did not make is a
    // later copy, as the user's conversion of the video.
    QTest::newRow("ts made, the user's mp4 beside it")
        << QStringList{"v.ts", "v.mp4"} << "binary" << true << "" << QStringList{"v.mp4"} << "";
    QTest::newRow("recording made, the user's mp4 beside it")
        << QStringList{"v.ts", "v.mp4"} << "live real-time" << true << "" << QStringList{"v.mp4"} << "";
    QTest::newRow("only an mp4, a ts saved") << QStringList{"v.mp4"} << "binary" << true << "" << QStringList{"v.mp4"}
                                             << "";
    QTest::newRow("only an mp4, a recording saved")
        << QStringList{"v.mp4"} << "live real-time" << true << "" << QStringList{"v.mp4"} << "";
    // A recording that the end of the program cut short owns its folder,
    // which holds what its video does not.
    QTest::newRow("a recording cut short, its folder")
        << QStringList{"v.ts", "v/seg"} << "live real-time" << true << "" << QStringList{} << "";
    // Only the file the task saved goes, never a later one of its name.
    QTest::newRow("a later download's video of its name")
        << QStringList{"v.mp4"} << "" << true << "replaced" << QStringList{"v.mp4"} << "not own";
    // The very file as its run left it, but for its time (a touch): kept,
    // told as changed; written over in place, it is another video.
    QTest::newRow("its time alone changed") << QStringList{"v.mp4"} << "" << true << "retimed"
                                            << QStringList{"v.mp4"} << "changed";
    QTest::newRow("written over in place")
        << QStringList{"v.mp4"} << "" << true << "written over" << QStringList{"v.mp4"} << "not own";
    // Of the other ending: never the task's, so nothing to tell of.
    QTest::newRow("the user's conversion, the video deleted")
        << QStringList{"v.mp4"} << "" << true << "converted" << QStringList{"v.ts"} << "";
    QTest::newRow("stored without a mark, made within its run")
        << QStringList{"v.mp4"} << "" << true << "no mark" << QStringList{} << "";
    QTest::newRow("stored without a mark, made after its run")
        << QStringList{"v.mp4"} << "" << true << "no mark, later" << QStringList{"v.mp4"} << "not own";
    QTest::newRow("stored without a mark, its log gone")
        << QStringList{"v.mp4"} << "" << true << "no mark, no log" << QStringList{"v.mp4"} << "not known";
}

void tst_DownloadTaskService::removeSuccessTask()
{
    QFETCH(QStringList, present);
    QFETCH(QString, merge);
    QFETCH(bool, deleteFile);
    QFETCH(QString, since);
    QFETCH(QStringList, remaining);
    QFETCH(QString, kept);
    const QDir folder(save());
    for (const QString &name : present)
        touch(folder.filePath(name));
    const TaskPtr task = makeTask("v");
    task->isBinaryMerge = merge == "binary";
    task->isLive = merge == "live real-time";
    task->isLiveRealTimeMerge = task->isLive;
    task->status = TaskStatus::SUCCESS;
    // As the run's end takes it: of the video its flags name.
    const QString own = task->videoPath();
    task->videoMark = fileMark(own);
    QCOMPARE(task->videoMark.isEmpty(), !QFileInfo::exists(own));
    touch(task->coverPath());
    const QDateTime now = QDateTime::currentDateTime();
    if (since == "retimed" || since == "written over") {
        // As the run's end takes it of a video it saw to its end.
        task->videoMark = settledFileMark(own);
        QFile video(own);
        QVERIFY(video.open(QIODevice::ReadWrite));
        if (since == "written over")
            QVERIFY(video.write("another video") > 0);
        QVERIFY(video.setFileTime(now.addSecs(-3600), QFileDevice::FileModificationTime));
    } else if (since == "replaced") {
        QVERIFY(QFile::remove(folder.filePath("v.mp4")));
        touch(folder.filePath("v.mp4"));
    } else if (since == "converted") {
        touch(folder.filePath("v.ts"));
        QVERIFY(QFile::remove(folder.filePath("v.mp4")));
    } else if (since.startsWith("no mark")) {
        task->videoMark.clear();
        // The run began before the file was made; its log ended after it or,
        // for a later file, before.
        task->createTime = now.addSecs(-60);
        touch(task->logFile);
        QFile log(task->logFile);
        QVERIFY(log.open(QIODevice::ReadWrite));
        QVERIFY(log.setFileTime(now.addSecs(since == "no mark, later" ? -30 : 30), QFileDevice::FileModificationTime));
        log.close();
        if (since == "no mark, no log")
            QVERIFY(QFile::remove(task->logFile));
    }
    QSignalSpy keptSpy(downloadTaskService(), &DownloadTaskService::videosSpared);

    downloadTaskService()->removedSuccessTask(task, deleteFile);
    QVERIFY(removalsDone());
    for (const QString &name : present + remaining)
        QCOMPARE(QFileInfo::exists(folder.filePath(name)), remaining.contains(name));
    QVERIFY(QFileInfo::exists(task->coverPath()));
    QCOMPARE(keptSpy.count(), kept.isEmpty() ? 0 : 1);
    if (!kept.isEmpty()) {
        QCOMPARE(keptSpy.at(0).at(0).toStringList(), kept == "not own" ? QStringList{"v"} : QStringList());
        QCOMPARE(keptSpy.at(0).at(1).toStringList(), kept == "not known" ? QStringList{"v"} : QStringList());
        QCOMPARE(keptSpy.at(0).at(5).toStringList(), kept == "changed" ? QStringList{"v"} : QStringList());
    }
    QFile::remove(task->logFile);
}

void tst_DownloadTaskService::removeTemporaryFolder_data()
{
    QTest::addColumn<bool>("downloading");
    QTest::addColumn<bool>("deleteFile");
    QTest::addColumn<bool>("ownsTmpFolder");
    // "made again": the user removed the run's folder and made one of that
    // name; "no mark": owned as an earlier version stored it.
    QTest::addColumn<QString>("since");
    QTest::addColumn<bool>("removed");

    QTest::newRow("failed, made by its run") << false << true << true << "" << true;
    QTest::newRow("failed, files kept") << false << false << true << "" << false;
    // The user's own folder, named like the download: never removed.
    QTest::newRow("failed, folder was there before") << false << true << false << "" << false;
    QTest::newRow("failed, folder made again since") << false << true << true << "made again" << false;
    QTest::newRow("failed, ownership stored without its mark") << false << true << true << "no mark" << false;
    QTest::newRow("downloading, made by its run") << true << true << true << "" << true;
    QTest::newRow("downloading, folder was there before") << true << true << false << "" << false;
    QTest::newRow("downloading, folder made again since") << true << true << true << "made again" << false;
}

void tst_DownloadTaskService::removeTemporaryFolder()
{
    QFETCH(bool, downloading);
    QFETCH(bool, deleteFile);
    QFETCH(bool, ownsTmpFolder);
    QFETCH(QString, since);
    QFETCH(bool, removed);
    touch(QDir(save()).filePath("f/part/seg1"));
    touch(QDir(save()).filePath("f.mp4"));
    const TaskPtr task = makeTask("f", ownsTmpFolder);
    if (since == "made again")
        QVERIFY(QDir(QDir(save()).filePath("f")).removeRecursively());
    else if (since == "no mark")
        task->tmpFolderMark.clear();
    touch(QDir(save()).filePath("f/letter.txt"));
    if (downloading)
        downloadTaskService()->removeDownloadingTask(task, deleteFile);
    else
        downloadTaskService()->removeFailedTask(task, deleteFile);
    QVERIFY(removalsDone());
    QCOMPARE(QFileInfo::exists(QDir(save()).filePath("f")), !removed);
    QCOMPARE(QFileInfo::exists(QDir(save()).filePath("f/letter.txt")), !removed);
    QVERIFY(QFileInfo::exists(QDir(save()).filePath("f.mp4"))); // a partial video stays
}

void tst_DownloadTaskService::temporaryFolderStaysInside_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("empty name") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("separator") << "x/../..";
    QTest::newRow("link out") << "linked";
    QTest::newRow("file, not folder") << "plain";
}

void tst_DownloadTaskService::temporaryFolderStaysInside()
{
    QFETCH(QString, fileName);
    const QString outside = m_work.filePath("outside");
    touch(QDir(outside).filePath("keep.txt"));
    touch(QDir(save()).filePath("other/keep.txt"));
    touch(QDir(save()).filePath("plain"));
    QVERIFY(QFile::link(outside, QDir(save()).filePath("linked")));

    downloadTaskService()->removeTmpFolder(makeTask(fileName));
    QVERIFY(removalsDone());
    QVERIFY(QFileInfo::exists(QDir(outside).filePath("keep.txt")));
    QVERIFY(QFileInfo::exists(QDir(save()).filePath("other/keep.txt")));
    QVERIFY(QFileInfo::exists(QDir(save()).filePath("plain")));
    QVERIFY(QFileInfo(save()).isDir());
}

void tst_DownloadTaskService::showInFolderNeedsVideo()
{
    QVERIFY(!downloadTaskService()->showInFolder(makeTask("missing")));
}

QTEST_GUILESS_MAIN(tst_DownloadTaskService)
#include "tst_download_task_service.moc"
