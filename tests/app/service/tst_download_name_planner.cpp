#include "app/store/entity/task.h"
#include "app/service/download_name_planner.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/task_file_paths.h"

#include "support/test_support.h"

#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QTranslator>

using namespace cadmora;

namespace {

const QString kStamp = QStringLiteral("2024-01-31_23-59-59");

// The earlier run's own: its folder, the video of a failed run (one a quit
// ended), or of a finished one; or entries of its name made after it. A
// recording's, the same of a failed recording's run (one a kill ended). An
// untold one's, the same of a run whose kind was never told.
enum class Rerun {
    None,
    OwnFolder,
    FolderMadeAgain,
    OwnVideo,
    OwnFolderAndVideo,
    FinishedVideo,
    VideoMadeAgain,
    RecordingsFolder,
    RecordingsVideo,
    RecordingsFolderAndVideo,
    UntoldsFolder,
    UntoldsFolderAndVideo
};

} // namespace

Q_DECLARE_METATYPE(Rerun)
Q_DECLARE_METATYPE(cadmora::DownloadNamePlanner::NameTaken)

// The name a start is given, from what lies in its save folder and what the
// program's other downloads work on; no downloader runs here.
class tst_DownloadNamePlanner : public QObject
{
    Q_OBJECT
private slots:
    void plan_data();
    void plan();
    void removalUnderWayIsWaitedFor();
    void nameTooLongForTheDisk();
    void renamedText_data();
    void renamedText();

private:
    testsupport::ScopedWorkDir m_work;
};

void tst_DownloadNamePlanner::plan_data()
{
    // Entries: "name/" a folder, "name@" a link that leads nowhere, else a file.
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("inUse");
    QTest::addColumn<Rerun>("restart");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("planned");
    QTest::addColumn<bool>("takesOver");
    // It saves under a name of its own and replaces the video its earlier
    // run left once saved.
    QTest::addColumn<bool>("replaces");
    // What took its name, where it got another: "file", "folder", "earlier"
    // (the folder its earlier run left), "earlier video" (the video it
    // replaces once saved) or "in use".
    QTest::addColumn<QString>("takenBy");

    const QString trip = QStringLiteral("trip");
    const QString renamed = trip + QLatin1Char('_') + kStamp;
    const QStringList none;
    QTest::newRow("a free name") << none << none << Rerun::None << trip << trip << false << false << "";
    QTest::newRow("a video of the name")
        << QStringList{"trip.mp4"} << none << Rerun::None << trip << renamed << false << false << "file";
    QTest::newRow("a video of the other ending") << QStringList{"trip.ts"} << none << Rerun::None << trip << renamed
                                                 << false << false << "file";
    QTest::newRow("a folder of the name")
        << QStringList{"trip/"} << none << Rerun::None << trip << renamed << false << false << "folder";
    QTest::newRow("a link of the name leading nowhere")
        << QStringList{"trip@"} << none << Rerun::None << trip << renamed << false << false << "file";
    QTest::newRow("a track of the name") << QStringList{"trip.en.srt"} << none << Rerun::None << trip << renamed
                                         << false << false << "file";
    QTest::newRow("names that only begin alike")
        << QStringList{"tripod.mp4", "trip_old/", "trip2.ts"} << none << Rerun::None << trip << trip
        << false << false << "";
    QTest::newRow("the stamped name taken too")
        << QStringList{"trip.mp4", renamed + ".mp4"} << none << Rerun::None << trip << renamed + "_2"
        << false << false << "file";
    QTest::newRow("the first numbered one taken too")
        << QStringList{"trip/", renamed + "/", renamed + "_2.en.srt"} << none << Rerun::None << trip << renamed + "_3"
        << false << false << "folder";
    QTest::newRow("a download of the name")
        << none << QStringList{trip} << Rerun::None << trip << renamed << false << false << "in use";
    // Its video "trip.part2.mp4" would be taken for one of trip's.
    QTest::newRow("a download whose name it touches")
        << none << QStringList{"trip.part2"} << Rerun::None << trip << renamed << false << false << "in use";
    QTest::newRow("a download whose name touches it")
        << none << QStringList{"tri"} << Rerun::None << trip << trip << false << false << "";
    QTest::newRow("a restart carries on in its own folder")
        << QStringList{"trip/"} << none << Rerun::OwnFolder << trip << trip << true << false << "";
    QTest::newRow("a restart whose folder is not the one it left")
        << QStringList{"trip/"} << none << Rerun::FolderMadeAgain << trip << renamed << false << false << "folder";
    QTest::newRow("a restart beside a video of its name")
        << QStringList{"trip/", "trip.mp4"} << none << Rerun::OwnFolder << trip << renamed << false << false << "file";
    QTest::newRow("a restart beside a track of its name")
        << QStringList{"trip/", "trip.en.srt"} << none << Rerun::OwnFolder << trip << renamed
        << false << false << "file";
    QTest::newRow("a restart while a download of its name runs")
        << QStringList{"trip/"} << QStringList{trip} << Rerun::OwnFolder << trip << renamed
        << false << false << "in use";
    // Written over, that video would be gone before the restart had saved
    // a thing: it stays until then, and so does the folder beside it.
    QTest::newRow("a restart replacing the video its failed run left")
        << QStringList{"trip.mp4"} << none << Rerun::OwnVideo << trip << renamed << false << true << "earlier video";
    QTest::newRow("a restart beside its folder, replacing its video")
        << QStringList{"trip/", "trip.mp4"} << none << Rerun::OwnFolderAndVideo << trip << renamed << false << true
        << "earlier video";
    QTest::newRow("a restart beside the video it was told saved")
        << QStringList{"trip.mp4"} << none << Rerun::FinishedVideo << trip << renamed << false << false << "file";
    QTest::newRow("a restart beside a video made after its run")
        << QStringList{"trip.mp4"} << none << Rerun::VideoMadeAgain << trip << renamed << false << false << "file";
    QTest::newRow("a restart over its video, one of the other ending beside")
        << QStringList{"trip.mp4", "trip.ts"} << none << Rerun::OwnVideo << trip << renamed << false << false << "file";
    QTest::newRow("a restart over its video, a track beside")
        << QStringList{"trip.mp4", "trip.en.srt"} << none << Rerun::OwnVideo << trip << renamed
        << false << false << "file";
    // What a recording recorded cannot be fetched again: it stays.
    QTest::newRow("a recording's restart beside its folder")
        << QStringList{"trip/"} << none << Rerun::RecordingsFolder << trip << renamed << false << false << "earlier";
    QTest::newRow("a recording's restart beside the video its failed run left")
        << QStringList{"trip.mp4"} << none << Rerun::RecordingsVideo << trip << renamed << false << false << "file";
    QTest::newRow("a recording's restart beside its folder and video")
        << QStringList{"trip/", "trip.mp4"} << none << Rerun::RecordingsFolderAndVideo << trip << renamed << false
        << false << "file";
    // A run whose kind was never told may have recorded: the same.
    QTest::newRow("an untold run's restart beside its folder")
        << QStringList{"trip/"} << none << Rerun::UntoldsFolder << trip << renamed << false << false << "earlier";
    QTest::newRow("an untold run's restart beside its folder and the video it left")
        << QStringList{"trip/", "trip.mp4"} << none << Rerun::UntoldsFolderAndVideo << trip << renamed << false
        << false << "file";
}

void tst_DownloadNamePlanner::plan()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, inUse);
    QFETCH(Rerun, restart);
    QFETCH(QString, name);
    QFETCH(QString, planned);
    QFETCH(bool, takesOver);
    QFETCH(bool, replaces);
    QFETCH(QString, takenBy);

    const QString folder = m_work.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    for (const QString &entry : std::as_const(entries)) {
        const QString path = QDir(folder).filePath(entry.chopped(entry.endsWith('/') || entry.endsWith('@') ? 1 : 0));
        if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
        } else if (entry.endsWith(QLatin1Char('@'))) {
            QVERIFY(QFile::link(folder + QStringLiteral("/nowhere"), path));
        } else {
            QVERIFY(testsupport::writeFile(path, {}));
        }
    }

    Task task;
    task.saveFolder = folder;
    task.fileName = name;
    Task earlier = task;
    earlier.isLive = restart == Rerun::RecordingsFolder || restart == Rerun::RecordingsVideo
        || restart == Rerun::RecordingsFolderAndVideo;
    earlier.liveKnown = restart != Rerun::UntoldsFolder && restart != Rerun::UntoldsFolderAndVideo;
    const bool withFolder = restart == Rerun::OwnFolder || restart == Rerun::FolderMadeAgain
        || restart == Rerun::OwnFolderAndVideo || restart == Rerun::RecordingsFolder
        || restart == Rerun::RecordingsFolderAndVideo || !earlier.liveKnown;
    if (withFolder) {
        earlier.ownsTmpFolder = true;
        const QString other = m_work.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(other));
        earlier.tmpFolderMark = folderMark(restart == Rerun::FolderMadeAgain ? other : taskTemporaryFolder(earlier));
        QVERIFY(!earlier.tmpFolderMark.isEmpty());
    }
    if (restart != Rerun::None && !withFolder) {
        const QString other = m_work.filePath(QStringLiteral("elsewhere.mp4"));
        QVERIFY(testsupport::writeFile(other, {}));
        earlier.videoMark = fileMark(restart == Rerun::VideoMadeAgain ? other : earlier.videoPath());
        QVERIFY(!earlier.videoMark.isEmpty());
    }
    if (restart == Rerun::OwnFolderAndVideo || restart == Rerun::RecordingsFolderAndVideo
        || restart == Rerun::UntoldsFolderAndVideo)
        earlier.videoMark = fileMark(earlier.videoPath());
    earlier.status = restart == Rerun::FinishedVideo ? TaskStatus::SUCCESS : TaskStatus::FAILED;

    TaskFileRemover remover([](const TaskPtr &) { return QStringList(); });
    DownloadNamePlanner planner(
        [&](const NameQuestion &question) {
            return std::any_of(inUse.cbegin(), inUse.cend(),
                               [&](const QString &running) { return question.matches(folder, running); });
        },
        &remover);
    const std::optional<DownloadNamePlanner::Plan> plan =
        planner.plan(task, restart != Rerun::None ? &earlier : nullptr, kStamp);
    QVERIFY(plan);
    QCOMPARE(plan->fileName, planned);
    QCOMPARE(plan->renamed, planned != name);
    QCOMPARE(plan->takesOver, takesOver);
    QCOMPARE(plan->replacesVideo, replaces);
    if (plan->renamed) {
        using Taken = DownloadNamePlanner::NameTaken;
        const QHash<QString, Taken> taken{{"file", Taken::File},
                                          {"folder", Taken::Folder},
                                          {"earlier", Taken::EarlierRunFolder},
                                          {"earlier video", Taken::EarlierRunVideo},
                                          {"in use", Taken::InUse}};
        QVERIFY(taken.contains(takenBy));
        QCOMPARE(int(plan->takenBy), int(taken.value(takenBy)));
    }
    QVERIFY(plan->fits());
}

void tst_DownloadNamePlanner::removalUnderWayIsWaitedFor()
{
    const QString folder = m_work.filePath(QStringLiteral("removal"));
    QVERIFY(QDir().mkpath(folder));
    const auto deleted = std::make_shared<Task>();
    deleted->saveFolder = folder;
    deleted->fileName = QStringLiteral("trip");

    TaskFileRemover remover([](const TaskPtr &) { return QStringList(); });
    DownloadNamePlanner planner([](const NameQuestion &) { return false; }, &remover);
    TaskFileRemover::Hold removal = remover.hold({deleted});
    QTimer::singleShot(50, &remover, [&removal] { removal.reset(); });
    // Once it is over, the name is free again: nothing of it stayed.
    QElapsedTimer waited;
    waited.start();
    const std::optional<DownloadNamePlanner::Plan> plan = planner.plan(*deleted, nullptr, kStamp);
    QVERIFY(plan);
    QVERIFY(!removal);
    // Its end ends the wait, not the longest wait's time running out.
    QVERIFY2(waited.elapsed() < DownloadNamePlanner::kRemovalWaitMs / 2, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(plan->fileName, deleted->fileName);
    QVERIFY(!plan->renamed);
}

void tst_DownloadNamePlanner::nameTooLongForTheDisk()
{
    const QString folder = m_work.filePath(QStringLiteral("long"));
    QVERIFY(QDir().mkpath(folder));
    Task task;
    task.saveFolder = folder;
    // The disk takes the name itself, but not with the endings the
    // downloader adds.
    const int longest = SaveNameLimit::kCommonNameMax - SaveNameLimit::kDownloaderEndingsRoom;
    task.fileName = QString(longest + 1, QLatin1Char('a'));

    TaskFileRemover remover([](const TaskPtr &) { return QStringList(); });
    DownloadNamePlanner planner([](const NameQuestion &) { return false; }, &remover);
    const std::optional<DownloadNamePlanner::Plan> plan = planner.plan(task, nullptr, kStamp);
    QVERIFY(plan);
    QCOMPARE(plan->limit.nameMax(), SaveNameLimit::kCommonNameMax);
    QVERIFY(!plan->fits());
    QCOMPARE(plan->fileName, task.fileName);
}

void tst_DownloadNamePlanner::renamedText_data()
{
    using NameTaken = DownloadNamePlanner::NameTaken;
    QTest::addColumn<QString>("locale");
    QTest::addColumn<NameTaken>("takenBy");
    QTest::addColumn<QStringList>("savedAs");
    QTest::addColumn<QString>("told");
    QTest::newRow("one, a folder") << "" << NameTaken::Folder << QStringList{"trip_1"}
                                   << "A folder of this name is already in the save folder: the video is saved as "
                                      "\"trip_1\"";
    // The first three by name, the rest left to the task page.
    QTest::newRow("four, files")
        << "" << NameTaken::File << QStringList{"a_1", "b_1", "c_1", "d_1"}
        << QString::fromUtf8("Files of these names are already in the save folder: 4 of the videos are saved as "
                             "\"a_1\", \"b_1\", \"c_1\", …");
    // Its words are in every catalogue, under the planner's name.
    QTest::newRow("one, another download, simplified Chinese")
        << "zh_CN" << NameTaken::InUse << QStringList{"trip_1"}
        << QString::fromUtf8("另一个下载正在使用此名称：视频保存为\"trip_1\"");
    QTest::newRow("two, the folders of their earlier runs, simplified Chinese")
        << "zh_CN" << NameTaken::EarlierRunFolder << QStringList{"a_1", "b_1"}
        << QString::fromUtf8("保存目录中仍留有它们上次运行的文件夹：其中 2 个视频保存为 \"a_1\", \"b_1\"");
    QTest::newRow("two, folders, traditional Chinese")
        << "zh_HK" << NameTaken::Folder << QStringList{"a_1", "b_1"}
        << QString::fromUtf8("保存目錄中已有同名資料夾：其中 2 個影片儲存為 \"a_1\", \"b_1\"");
    QTest::newRow("one, a file, traditional Chinese")
        << "zh_HK" << NameTaken::File << QStringList{"trip_1"}
        << QString::fromUtf8("保存目錄中已有同名檔案：影片儲存為\"trip_1\"");
}

// What a bar says took the names: one place for the words of every page.
void tst_DownloadNamePlanner::renamedText()
{
    QFETCH(QString, locale);
    QFETCH(DownloadNamePlanner::NameTaken, takenBy);
    QFETCH(QStringList, savedAs);
    QFETCH(QString, told);
    QTranslator translator;
    QVERIFY(testsupport::installAppCatalogue(translator, locale));
    const QString text = DownloadNamePlanner::renamedText(takenBy, savedAs);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(text, told);
}

QTEST_GUILESS_MAIN(tst_DownloadNamePlanner)
#include "tst_download_name_planner.moc"
