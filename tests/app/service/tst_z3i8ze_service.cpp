#include "app/common/config.h"
#include "app/store/database.h"
#include "app/store/entity/task_summary.h"
#include "app/store/tables/task_service.h"
#include "app/common/logger.h"
#include "app/common/stream/m3u8_media_parser.h"
#include "app/common/stream/media_parser.h"
#include "app/common/platform/open_file_limit.h"
#include "app/common/resource.h"
#include "app/common/setting.h"
#include "app/service/download_task_service.h"
#include "app/service/restart_queue.h"
#include "app/service/run_ender.h"
#include "app/service/process/process_guard.h"
#include "app/service/run/checked_outcome.h"
#include "app/service/run/run_journal.h"
#include "app/service/run/run_outcome.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/file_clock.h"
#include "app/service/files/task_file_paths.h"
#include "app/service/names/save_folder_rule.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_service.h"

#include "support/http_test_server.h"
#include "support/log_tail.h"
#include "support/private_mounts.h"
#include "support/recording_revealer.h"
#include "support/removals_done.h"
#include "support/runs_ended.h"
#include "support/standin_scenario.h"
#include "support/store_lock.h"
#include "support/store_thread.h"
#include "support/stored_rows.h"
#include "support/stream_fixtures.h"
#include "support/test_support.h"

#include <QtTest>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace cadmora;
using testsupport::removalsDone;
using testsupport::processRuns;
using testsupport::readText;
using testsupport::Scenario;
using testsupport::storedNumber;
using testsupport::storedStatus;
using testsupport::storedText;

namespace {

const QString kStandin = QStringLiteral(CADMORA_STANDIN_DOWNLOADER);

bool isJpeg(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(3) == QByteArray("\xFF\xD8\xFF");
}

// A parser handed in by the caller, answering the probe as told.
class ProbeParser : public MediaParser
{
public:
    enum Answer { Live, OnDemand, Throws };
    ProbeParser(const QString &url, Answer answer) : MediaParser(url), m_answer(answer) {}
    std::optional<bool> isLive() override
    {
        if (m_answer == Throws)
            throw std::runtime_error("probe failed");
        return m_answer == Live;
    }

private:
    Answer m_answer;
};

// Whether the spy on coverSaved has seen the task's cover (of that very
// record, or with `byId` of any record of the task).
bool coverSavedFor(const QSignalSpy &covered, const TaskPtr &task, bool byId = false)
{
    for (const QList<QVariant> &call : covered) {
        const TaskPtr saved = call.at(0).value<TaskPtr>();
        if (saved == task || (byId && saved && saved->id == task->id))
            return true;
    }
    return false;
}

// The ids of the tasks the spy on recordingsCut was told of.
QStringList cutIds(const QSignalSpy &cut)
{
    QStringList ids;
    for (const QList<QVariant> &call : cut) {
        for (const TaskPtr &task : call.at(0).value<QList<TaskPtr>>())
            ids << task->id;
    }
    return ids;
}

// Whether this process holds the file open.
bool isOpenHere(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    const QStringList entries = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&](const QString &fd) { return QFile::symLinkTarget(fds.filePath(fd)) == target; });
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int errorEntries(const QString &log)
{
    return readText(log).count(QStringLiteral(" - ERROR - "));
}

} // namespace

class tst_Z3I8ZEService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void endToEnd();
    void restartKeepsQuotedValuesWhole();
    void restartGivesTheSameArguments();
    void outcomes_data();
    void outcomes();
    void refusedRowIsReported_data();
    void refusedRowIsReported();
    void refusedRecoveredRunIsTold();
    void unreadableJournalIsTold_data();
    void unreadableJournalIsTold();
    void helpersEndWithTheirDownloader_data();
    void helpersEndWithTheirDownloader();
    void helpersOfEveryEndAreEnded_data();
    void helpersOfEveryEndAreEnded();
    void stopLiveRecording();
    void stopLiveRecordingWithoutVideo_data();
    void stopLiveRecordingWithoutVideo();
    void stopWithoutRealTimeMerge_data();
    void stopWithoutRealTimeMerge();
    void stoppedRecordingIsMarkedAsItEnded();
    void removeDownloadingTask();
    void deletedDownloadTakesWhatItMerged_data();
    void deletedDownloadTakesWhatItMerged();
    void laterFileOfItsNameStays_data();
    void laterFileOfItsNameStays();
    void theVideoIsTheOneItsFlagsName_data();
    void theVideoIsTheOneItsFlagsName();
    void filesGoOnceTheDownloaderHasEnded_data();
    void filesGoOnceTheDownloaderHasEnded();
    void stoppedRecordingsHelperIsEnded_data();
    void stoppedRecordingsHelperIsEnded();
    void laterDownloadWaitsForRemoval_data();
    void laterDownloadWaitsForRemoval();
    void userFolderSurvives_data();
    void userFolderSurvives();
    void nameClash();
    void entryNamedLikeTheDownloadStays_data();
    void entryNamedLikeTheDownloadStays();
    void nameOfNoSingleEntryIsRefused_data();
    void nameOfNoSingleEntryIsRefused();
    void restartTakesOverItsOwnFolder_data();
    void restartTakesOverItsOwnFolder();
    void restartKeepsOutOfAFolderBeingRemoved();
    void folderInUseStays();
    void emptyVideoFails_data();
    void emptyVideoFails();
    void emptyVideoRestartCarriesOn_data();
    void emptyVideoRestartCarriesOn();
    void sameNameAtOnce();
    void nameInUseByAnyPath_data();
    void nameInUseByAnyPath();
    void clashInAListedFolder_data();
    void clashInAListedFolder();
    void logOfItsOwnWithinOneSecond();
    void endedTaskClosesItsLog();
    void refusals_data();
    void refusals();
    void downloaderThatCannotStart_data();
    void downloaderThatCannotStart();
    void failureEndsItsOwnLog_data();
    void failureEndsItsOwnLog();
    void finishedLogEndsWithItsStatus_data();
    void finishedLogEndsWithItsStatus();
    void environmentAndFolder_data();
    void environmentAndFolder();
    void splitCharacterStaysWhole();
    void lateFinishOfAnotherProcessIsIgnored();
    void endRuns_data();
    void endRuns();
    void quitSavesRecordings_data();
    void quitSavesRecordings();
    void killedRecordingKeepsWhatItRecorded_data();
    void killedRecordingKeepsWhatItRecorded();
    void untoldRestartAfterANewStart_data();
    void untoldRestartAfterANewStart();
    void secretsStayOutOfLogs();
    void givenParserDecidesLiveness_data();
    void givenParserDecidesLiveness();
    void untoldLiveCheck_data();
    void untoldLiveCheck();
    void kindToldByTheDownloader_data();
    void kindToldByTheDownloader();
    void videoIsTheFileItsRunWrote_data();
    void videoIsTheFileItsRunWrote();
    void deletedUntoldDownloadKeepsTheUsersCopy_data();
    void deletedUntoldDownloadKeepsTheUsersCopy();
    void failedCoverIsLogged();
    void coverUsesProgramSetWhenDownloadEnds_data();
    void coverUsesProgramSetWhenDownloadEnds();
    void removeStoredTasks_data();
    void removeStoredTasks();
    void guardThatCannotRunIsWarnedOnce();
    void nothingStartsOnceTheQuitHasBegun_data();
    void nothingStartsOnceTheQuitHasBegun();
    void endsLeaveTheMuxerToItsDownloader_data();
    void endsLeaveTheMuxerToItsDownloader();
    void quitKeepsADownloadFetchedWhole_data();
    void quitKeepsADownloadFetchedWhole();
    void restartReplacesOnlyOnceSaved_data();
    void restartReplacesOnlyOnceSaved();
    void deleteDuringMergeKeepsTheRecording_data();
    void deleteDuringMergeKeepsTheRecording();
    void quitKeepsOnlyTheVideoItsRunWrote_data();
    void quitKeepsOnlyTheVideoItsRunWrote();
    void unplayableVideoFails_data();
    void unplayableVideoFails();
    void recordingWithACutMergeFails_data();
    void recordingWithACutMergeFails();
    void endedWhileItsVideoIsRead_data();
    void endedWhileItsVideoIsRead();
    void quitBoundHoldsWhileVideosAreRead_data();
    void quitBoundHoldsWhileVideosAreRead();

private:
    TaskPtr startAndWait(QStringList options, QSignalSpy &created);
    // 1 when the task's row is stored as owning its temporary folder, 0 when
    // not, -1 when there is no row.
    int storedOwnership(const QString &id)
    {
        return storedNumber(QStringLiteral("SELECT IFNULL(f.ownsTmpFolder, 0) FROM tbl_task t "
                                           "LEFT JOIN tbl_task_folder f ON f.id = t.id WHERE t.id = ?"),
                            {id});
    }
    // Runs the statement over a connection of the test's own.
    static bool runSql(const QString &statement);
    QString saveDir() const { return m_work.filePath(QStringLiteral("My Videos")); }
    // A link to the save folder.
    QString linkDir() const { return m_work.filePath(QStringLiteral("Linked Videos")); }
    // The folder ("save", "link", "listed") a row names.
    QString folderOf(const QString &which) const
    {
        return which == "link" ? linkDir() : which == "listed" ? m_listedDir : saveDir();
    }
    QStringList baseOptions(const QString &address, const QString &name) const { return optionsIn(address, name, saveDir()); }
    QStringList optionsIn(const QString &address, const QString &name, const QString &folder) const;
    // Of a recording of the live stream with real-time merge, or of the local video.
    QStringList liveOrOnDemand(bool live, const QString &name) const;
    // Of a recording of the live stream without real-time merge: its video
    // is written as its downloader ends.
    QStringList mergedAtItsEnd(const QString &name) const
    {
        return liveOrOnDemand(true, name).replaceInStrings(Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true),
                                                           Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(false));
    }
    // A live check of a master under `prefix` whose first variant answers
    // 503: it tells no kind.
    std::shared_ptr<M3U8MediaParser> untoldCheck(const QString &prefix) const;
    // Deletes the downloading tasks with their files; true once their
    // processes are gone and their files with them.
    static bool removeDownloadingTasks(const QList<TaskPtr> &tasks);
    // Restarts the task with the downloader holding: the new run records
    // under another name, which the caller is told, and is deleted once its
    // folder is there.
    static void restartUnderAnotherName(const TaskPtr &task);
    static bool refuseStoring();
    static bool storeAgain();
    QStringList receivedArguments() const { return readText(m_argsFile).split('\n', Qt::SkipEmptyParts); }

    testsupport::ScopedWorkDir m_work;
    testsupport::HttpTestServer *m_server = nullptr;
    std::unique_ptr<testsupport::StoreThread> m_store;
    QString m_localVideo;
    // What a recording with real-time merge saves of the live stream.
    QString m_recordedVideo;
    QString m_argsFile;
    // A save folder on a disk that is listed, not indexed; empty without one.
    QString m_listedDir;
    static constexpr rlim_t kStartFileLimit = 512;
    rlim_t m_startFileLimit = 0;
};

void tst_Z3I8ZEService::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY(initializeDataFolder());
    initializeSettings();
    QVERIFY(QDir().mkpath(saveDir()));
    QVERIFY(QFile::link(saveDir(), linkDir()));
    const QString listed = m_work.filePath(QStringLiteral("Listed Videos"));
    QVERIFY(QDir().mkpath(listed));
    if (testsupport::mountListedDisk(listed))
        m_listedDir = listed;
    const QString streams = m_work.filePath(QStringLiteral("streams"));
    QVERIFY(QDir().mkpath(streams));
    const QString made = testsupport::makeStreamFixtures(streams);
    QVERIFY2(made.isEmpty(), qPrintable(made));
    m_server = new testsupport::HttpTestServer(streams);
    QVERIFY(m_server->start());

    m_localVideo = m_work.filePath(QStringLiteral("source.mp4"));
    QProcess make;
    make.setStandardInputFile(QProcess::nullDevice());
    make.start(testsupport::ffmpegProgram(), {"-loglevel", "error", "-f", "lavfi", "-i",
                                              "testsrc=size=160x120:rate=10", "-t", "1", "-pix_fmt", "yuv420p",
                                              m_localVideo});
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
    m_recordedVideo = m_work.filePath(QStringLiteral("recorded.ts"));
    make.start(testsupport::ffmpegProgram(), {"-loglevel", "error", "-i", m_localVideo, "-c", "copy", "-f", "mpegts",
                                              m_recordedVideo});
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);

    cfg().set(cfg().z3i8zePath, kStandin);
    cfg().set(cfg().ffmpegPath, testsupport::ffmpegProgram());
    z3i8zeService()->processGuard()->setProgram(QStringLiteral(CADMORA_PROCESS_GUARD));

    QVERIFY(DBInitializer::init());
    m_store = std::make_unique<testsupport::StoreThread>();

    // A program started under a low open-file limit raises its own; the
    // downloaders still get the low one.
    rlimit files{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &files), 0);
    if (files.rlim_max > kStartFileLimit) {
        files.rlim_cur = kStartFileLimit;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &files), 0);
        m_startFileLimit = kStartFileLimit;
    } else {
        m_startFileLimit = files.rlim_cur;
    }
    raiseOpenFileLimit();

    m_argsFile = m_work.filePath(QStringLiteral("args.txt"));
    qputenv("STANDIN_ARGS_FILE", m_argsFile.toUtf8());
}

void tst_Z3I8ZEService::cleanupTestCase()
{
    QVERIFY(testsupport::endRuns());
    m_store.reset();
    delete m_server;
    testsupport::releaseMounts();
}

QStringList tst_Z3I8ZEService::optionsIn(const QString &address, const QString &name, const QString &folder) const
{
    return {address, Z3I8ZECommand::SAVE_NAME.command(name), Z3I8ZECommand::SAVE_DIR.command(folder),
            Z3I8ZECommand::TMP_DIR.command(folder), Z3I8ZECommand::THREAD_COUNT.command(4),
            Z3I8ZECommand::BINARY_MERGE.command(false)};
}

QStringList tst_Z3I8ZEService::liveOrOnDemand(bool live, const QString &name) const
{
    if (!live)
        return baseOptions(m_localVideo, name);
    return baseOptions(m_server->url("/" + QString::fromLatin1(testsupport::StreamFixtures::hlsLive)).toString(), name)
        << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true);
}

std::shared_ptr<M3U8MediaParser> tst_Z3I8ZEService::untoldCheck(const QString &prefix) const
{
    m_server->setBody(prefix + "/master.m3u8", testsupport::kOneVariantMaster);
    m_server->setStatus(prefix + "/variant.m3u8", 503);
    return std::make_shared<M3U8MediaParser>(m_server->url(prefix + "/master.m3u8").toString());
}

TaskPtr tst_Z3I8ZEService::startAndWait(QStringList options, QSignalSpy &created)
{
    if (!z3i8zeService()->startRun(options) || created.isEmpty())
        return nullptr;
    return created.takeFirst().at(0).value<TaskPtr>();
}

bool tst_Z3I8ZEService::removeDownloadingTasks(const QList<TaskPtr> &tasks)
{
    QList<QPointer<QProcess>> processes;
    for (const TaskPtr &task : tasks) {
        processes << z3i8zeService()->processMap().value(*task->pid);
        downloadTaskService()->removeDownloadingTask(task, true);
    }
    return QTest::qWaitFor([&processes] {
        return std::all_of(processes.cbegin(), processes.cend(), [](const QPointer<QProcess> &p) { return p.isNull(); });
    }, 10000) && removalsDone();
}

void tst_Z3I8ZEService::restartUnderAnotherName(const TaskPtr &task)
{
    Scenario hold("hold");
    QSignalSpy restarted(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QString renamedTo;
    QVERIFY(downloadTaskService()->restart(task, nullptr, &renamedTo));
    QVERIFY(!restarted.isEmpty());
    const TaskPtr again = restarted.takeLast().at(0).value<TaskPtr>();
    QVERIFY(again->fileName != task->fileName);
    QCOMPARE(renamedTo, again->fileName);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(taskTemporaryFolder(*again)).isDir(), 10000);
    QVERIFY(removeDownloadingTasks({again}));
}

bool tst_Z3I8ZEService::runSql(const QString &statement)
{
    bool ran = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "statement");
        db.setDatabaseName(DB_PATH());
        ran = db.open() && QSqlQuery(db).exec(statement);
    }
    QSqlDatabase::removeDatabase("statement");
    return ran;
}

void tst_Z3I8ZEService::endToEnd()
{
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy progress(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                           &Z3I8ZEService::progressChanged));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    int statusSeenByReceiver = -1;
    auto c = connect(z3i8zeService(), &Z3I8ZEService::taskEnded, this,
                     [&](const TaskPtr &t, bool, const QString &) { statusSeenByReceiver = t->status; });

    const QString address = m_server->url("/" + QString::fromLatin1(testsupport::StreamFixtures::hlsVod)).toString();
    QStringList options = baseOptions(address, "clip one");
    QVERIFY(z3i8zeService()->startRun(options));
    QCOMPARE(created.count(), 1);
    const TaskPtr task = created.at(0).at(0).value<TaskPtr>();
    QVERIFY(!task->isLive);
    // The caller's list holds the fixed options now, and the command is that list.
    QCOMPARE(options.mid(options.size() - 4),
             (QStringList{"--no-ansi-color", "--disable-update-check", "--select-audio=all", "--select-subtitle=all"}));
    QCOMPARE(task->command, options.join(' '));
    QCOMPARE(task->fileName, QStringLiteral("clip one"));
    QCOMPARE(task->saveFolder, saveDir());
    QVERIFY(task->pid && *task->pid > 0);
    QVERIFY(z3i8zeService()->processMap().contains(*task->pid));

    QVERIFY(finished.wait(60000));
    disconnect(c);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QCOMPARE(finished.at(0).at(2).toString(), QString());
    QCOMPARE(statusSeenByReceiver, TaskStatus::RUNNING);
    QCOMPARE(task->status, TaskStatus::SUCCESS);
    QVERIFY(!progress.isEmpty());
    const auto last = progress.last().at(1).value<VODDownloadProgressInfo>();
    QCOMPARE(last.totalChunks, 3);
    QCOMPARE(task->size, last.totalSize);
    QVERIFY(QFileInfo::exists(QDir(saveDir()).filePath("clip one.mp4")));

    // The downloader saw the bare value, without the rendered quotes.
    QVERIFY(receivedArguments().contains("--save-dir=" + saveDir()));

    QTRY_VERIFY_WITH_TIMEOUT(!covered.isEmpty(), 60000);
    QCOMPARE(covered.at(0).at(0).value<TaskPtr>(), task);
    QVERIFY(isJpeg(task->coverPath()));
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::SUCCESS, 10000);

    const QString taskLog = readText(task->logFile);
    QVERIFY(taskLog.section('\n', 0, 0).contains(QStringLiteral("Add download task：") + kStandin + " " + address));
    QVERIFY(task->logFile.endsWith(task->createTime.toString("yyyy-MM-dd_hh-mm-ss") + ".log"));
}

void tst_Z3I8ZEService::restartKeepsQuotedValuesWhole()
{
    // A stored task of a previous run, its video still in place.
    QVERIFY(QFileInfo::exists(QDir(saveDir()).filePath("clip one.mp4")));
    auto old = std::make_shared<Task>();
    QStringList stored = baseOptions(m_localVideo, "clip one");
    old->command = z3i8zeService()->generateCommand(stored).join(' ');

    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QVERIFY(downloadTaskService()->restart(old));
    QCOMPARE(created.count(), 1);
    const TaskPtr task = created.at(0).at(0).value<TaskPtr>();
    QVERIFY(task->id != old->id);
    // The old video stays; the new one gets the time-stamped name.
    QCOMPARE(task->fileName, "clip one_" + task->createTime.toString("yyyy-MM-dd_hh-mm-ss"));
    QCOMPARE(task->saveFolder, saveDir());
    const QStringList fixed{QStringLiteral("--no-ansi-color"), QStringLiteral("--disable-update-check"),
                            QStringLiteral("--select-audio=all"), QStringLiteral("--select-subtitle=all")};
    // Each fixed option once, however often the task is run again.
    for (const QString &option : fixed)
        QCOMPARE(task->command.count(option), 1);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QVERIFY(QFileInfo::exists(QDir(saveDir()).filePath(task->fileName + ".mp4")));
    QVERIFY(receivedArguments().contains("--save-dir=" + saveDir()));
    for (const QString &option : fixed)
        QCOMPARE(receivedArguments().count(option), 1);
}

void tst_Z3I8ZEService::restartGivesTheSameArguments()
{
    // A local playlist under a folder with a blank, and a header whose value holds quotes.
    QVERIFY(QDir().mkpath(m_work.filePath("local lists")));
    const QString address = m_work.filePath("local lists/source copy.mp4");
    QVERIFY(QFile::exists(address) || QFile::copy(m_localVideo, address));
    QStringList options = baseOptions(address, "restart arguments");
    const QString header = Z3I8ZECommand::HEADER.command(QStringLiteral("Cookie: pref=\"a b\""));
    options << header;

    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    const TaskPtr first = startAndWait(options, created);
    QVERIFY(first);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    const QStringList before = receivedArguments();
    QCOMPARE(before.value(0), address);
    QVERIFY2(before.contains(QStringLiteral("--header=Cookie: pref=\"a b\"")), qPrintable(before.join('|')));

    QVERIFY(downloadTaskService()->restart(first));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 60000);
    const QStringList after = receivedArguments();
    // Every argument comes back whole; only the clashing name changes.
    QCOMPARE(after.value(0), address);
    for (const QString &argument : before) {
        if (!argument.startsWith(QStringLiteral("--save-name=")))
            QVERIFY2(after.contains(argument), qPrintable(argument));
    }
    QCOMPARE(created.count(), 1);
    const TaskPtr second = created.at(0).at(0).value<TaskPtr>();
    QTRY_VERIFY_WITH_TIMEOUT(coverSavedFor(covered, first) && coverSavedFor(covered, second), 60000);
}

void tst_Z3I8ZEService::outcomes_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("errorText");
    QTest::addColumn<bool>("progress");

    QTest::newRow("exit 1 with video is success") << QByteArray("vod") << QByteArray("1") << true << false << true;
    QTest::newRow("exit 0 without video fails") << QByteArray("novideo") << QByteArray("0") << false << true << true;
    QTest::newRow("tool failure") << QByteArray("fail") << QByteArray("1") << false << true << false;
    QTest::newRow("crash carries error text") << QByteArray("crash") << QByteArray("0") << false << true << false;
    QTest::newRow("warning chunk yields no progress") << QByteArray("warn") << QByteArray("0") << true << false << false;
}

void tst_Z3I8ZEService::outcomes()
{
    QFETCH(QByteArray, scenario);
    QFETCH(QByteArray, exitCode);
    QFETCH(bool, success);
    QFETCH(bool, errorText);
    QFETCH(bool, progress);

    Scenario standin(scenario, {{"STANDIN_EXIT_CODE", exitCode}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);

    const QString name = QString::fromLatin1("outcome-" + scenario + "-" + exitCode);
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, name), created);
    QVERIFY(task);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toBool(), success);
    QCOMPARE(finished.at(0).at(2).toString().isEmpty(), !errorText);
    QCOMPARE(task->status, success ? TaskStatus::SUCCESS : TaskStatus::FAILED);
    QCOMPARE(!records.isEmpty(), progress);
    if (!progress)
        QCOMPARE(task->size, QStringLiteral("0MB"));
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), task->status, 10000);
    // The cover may already have come while the status was awaited.
    if (success)
        QTRY_VERIFY_WITH_TIMEOUT(coverSavedFor(covered, task), 60000);
}

void tst_Z3I8ZEService::refusedRowIsReported_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<QString>("store");
    QTest::newRow("finished, stored") << QByteArray("vod") << "writable";
    QTest::newRow("finished, refused") << QByteArray("vod") << "refusing";
    QTest::newRow("failed, refused") << QByteArray("fail") << "refusing";
    QTest::newRow("finished while another program locks the store") << QByteArray("vod") << "locked";
}

// A row the store refuses for good (a full disk, a read-only file; a
// trigger stands in for them) is told of with SQLite's reason, so the task is
// not lost unheard. A store locked by another program is waited for: the
// row lands once the lock goes, and nothing is told.
void tst_Z3I8ZEService::refusedRowIsReported()
{
    QFETCH(QByteArray, scenario);
    QFETCH(QString, store);

    if (store == "refusing")
        QVERIFY(refuseStoring());
    const auto dropTrigger = qScopeGuard([] { storeAgain(); });
    std::optional<testsupport::StoreLock> lock;
    bool waitTold = false;
    QObject context;
    if (store == "locked") {
        lock.emplace(DB_PATH());
        QVERIFY(lock->taken());
        connect(m_store->thread(), &DatabaseThread::storeLockWaiting, &context, [&waitTold] { waitTold = true; });
    }

    Scenario standin(scenario);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy notStored(z3i8zeService(), &Z3I8ZEService::taskNotStored);
    const QString name = QString::fromLatin1("refused-" + scenario) + store;
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, name), created);
    QVERIFY(task);
    QVERIFY(finished.wait(60000));
    if (lock) {
        // SQLite has given up on the lock a few times by the time the wait
        // is told; the row waits on.
        QTRY_VERIFY_WITH_TIMEOUT(waitTold, 30000);
        lock->release();
    }
    // Answers come in the order asked: once this one is in, the row's has been.
    bool counted = false;
    sqlRequest(this, "taskService", "count", [&](const QVariant &) { counted = true; });
    QTRY_VERIFY_WITH_TIMEOUT(counted, 30000);
    const bool refused = store == "refusing";
    QCOMPARE(notStored.count(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(notStored.first().first().value<TaskPtr>(), task);
        QCOMPARE(notStored.first().at(1).toString(), QStringLiteral("disk is full"));
    }
    QCOMPARE(storedStatus(task->id), refused ? -1 : task->status);
}

// A download that a program that ended left running, refused for good at the
// next start, is told of and stays kept; the start after stores it.
void tst_Z3I8ZEService::refusedRecoveredRunIsTold()
{
    Scenario standin("hold");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, "refused recovered run"), created);
    QVERIFY(task);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(QDir(saveDir()).filePath(task->fileName)).isDir(), 10000);
    QVERIFY(testsupport::endRuns());

    QVERIFY(refuseStoring());
    auto dropTrigger = qScopeGuard([] { storeAgain(); });
    QSignalSpy notStored(z3i8zeService(), &Z3I8ZEService::recoveredTaskNotStored);
    z3i8zeService()->recoverRuns();
    QVERIFY(notStored.wait(10000));
    QCOMPARE(notStored.first().first().value<TaskPtr>()->id, task->id);
    QCOMPARE(notStored.first().at(1).toString(), QStringLiteral("disk is full"));
    QCOMPARE(storedStatus(task->id), -1);

    dropTrigger.dismiss();
    QVERIFY(storeAgain());
    z3i8zeService()->recoverRuns();
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::FAILED, 10000);
    QCOMPARE(notStored.count(), 1);
    // Told once in its log, however often it was tried.
    QCOMPARE(readText(task->logFile).count(QStringLiteral("the program was closed while the download ran")), 1);
}

void tst_Z3I8ZEService::unreadableJournalIsTold_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("nothing but garbage") << "only garbage";
    QTest::newRow("garbage after a record") << "garbage";
}

// A file of runs that a start cannot read is told with where it was set
// aside; what can be read of it is stored.
void tst_Z3I8ZEService::unreadableJournalIsTold()
{
    QFETCH(QString, damage);
    const QString folder = QDir(CONFIG_FOLDER()).filePath(QStringLiteral("Runs"));
    auto task = std::make_shared<Task>();
    task->fileName = QStringLiteral("unreadable record");
    task->saveFolder = saveDir();
    // Beside those of the service's own runs.
    const auto files = [&folder] { return QDir(folder).entryList({QStringLiteral("*.runs")}, QDir::Files); };
    const QStringList before = files();
    {
        RunJournal journal(folder);
        journal.begun(*task);
        journal.close();
    }
    QStringList made = files();
    made.removeIf([&before](const QString &name) { return before.contains(name); });
    QCOMPARE(made.size(), 1);
    const QString file = QDir(folder).filePath(made.first());
    QFile damaged(file);
    QVERIFY(damaged.open(damage == "only garbage" ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append));
    QVERIFY(damaged.write(QByteArray("\x00\x00garbage\n", 10)) == 10);
    damaged.close();

    QSignalSpy told(z3i8zeService(), &Z3I8ZEService::journalUnreadable);
    z3i8zeService()->recoverRuns();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().at(0).toString(), file);
    QVERIFY(!told.first().at(1).toString().isEmpty());
    const QString aside = told.first().at(2).toString();
    QVERIFY2(QFileInfo(aside).isFile(), qPrintable(aside));
    QCOMPARE(told.first().at(3).toBool(), damage != "only garbage");
    if (damage == "garbage")
        QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::FAILED, 10000);
    // Set aside, it is not read again.
    z3i8zeService()->recoverRuns();
    QCOMPARE(told.size(), 1);
    QVERIFY(QFile::remove(aside));
}

// A trigger stands in for a store that refuses for good (a full disk).
bool tst_Z3I8ZEService::refuseStoring()
{
    return runSql("CREATE TRIGGER refuse BEFORE INSERT ON tbl_task BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
}

bool tst_Z3I8ZEService::storeAgain()
{
    return runSql("DROP TRIGGER IF EXISTS refuse");
}

void tst_Z3I8ZEService::helpersEndWithTheirDownloader_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<bool>("success");

    QTest::newRow("downloader ends normally") << QByteArray("vod") << true;
    QTest::newRow("downloader fails") << QByteArray("fail") << false;
    QTest::newRow("downloader crashes") << QByteArray("crash") << false;
}

void tst_Z3I8ZEService::helpersEndWithTheirDownloader()
{
    QFETCH(QByteArray, scenario);
    QFETCH(bool, success);

    // A helper the downloader started (a merger) outlives it unless the service ends it.
    const QString grandchild = m_work.filePath(QStringLiteral("helper-%1.pid").arg(QString::fromLatin1(scenario)));
    Scenario standin(scenario, {{"STANDIN_GRANDCHILD_PID_FILE", grandchild.toUtf8()}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, "helper " + QString::fromLatin1(scenario)), created);
    QVERIFY(task);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(grandchild) && !readText(grandchild).trimmed().isEmpty(), 10000);
    const qint64 helperPid = readText(grandchild).trimmed().toLongLong();
    QVERIFY(helperPid > 0);

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QCOMPARE(finished.at(0).at(1).toBool(), success);
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(helperPid), 10000);
    if (success)
        QTRY_VERIFY_WITH_TIMEOUT(coverSavedFor(covered, task), 60000);
}

void tst_Z3I8ZEService::helpersOfEveryEndAreEnded_data()
{
    // How the run ends: "finished" (by itself), "deleted" or "stopped".
    QTest::addColumn<QByteArray>("end");
    // STANDIN_HELPER_LEAVES: how its helper leaves the downloader's group.
    QTest::addColumn<QByteArray>("leaves");
    QTest::addColumn<bool>("ignoresTerm");
    // How long the downloader goes on once asked to end (STANDIN_WRITE_AFTER_TERM).
    QTest::addColumn<int>("endsAfterTermMs");

    QTest::newRow("finished, its helper ignores the request") << QByteArray("finished") << QByteArray() << true << 0;
    QTest::newRow("finished, its helper left the group")
        << QByteArray("finished") << QByteArray("group") << false << 0;
    QTest::newRow("finished, its helper left as an orphan in a session of its own, ignoring the request")
        << QByteArray("finished") << QByteArray("orphan") << true << 0;
    QTest::newRow("deleted, its helper left the session, ignoring the request")
        << QByteArray("deleted") << QByteArray("session") << true << 0;
    QTest::newRow("stopped, its helper left the group") << QByteArray("stopped") << QByteArray("group") << false << 0;
    // The helper ends before its downloader: a zombie of the downloader,
    // then of this program, which is the last run's end.
    QTest::newRow("stopped, its helper left the session and ends at once")
        << QByteArray("stopped") << QByteArray("session") << false << 1000;
    QTest::newRow("deleted, its helper left the session and ends at once")
        << QByteArray("deleted") << QByteArray("session") << false << 1000;
}

// Whatever a run leaves behind, in its group or out of it, is ended within
// the grace at every end, and reaped, before the run is said to be over.
void tst_Z3I8ZEService::helpersOfEveryEndAreEnded()
{
    QFETCH(QByteArray, end);
    QFETCH(QByteArray, leaves);
    QFETCH(bool, ignoresTerm);
    QFETCH(int, endsAfterTermMs);

    const QString tag = QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(','));
    const QString pidFile = m_work.filePath(QStringLiteral("left helper %1.pid").arg(tag));
    QList<QPair<QByteArray, QByteArray>> settings{{"STANDIN_GRANDCHILD_PID_FILE", pidFile.toUtf8()},
                                                  {"STANDIN_HELPER_LEAVES", leaves}};
    if (ignoresTerm)
        settings.append(qMakePair(QByteArray("STANDIN_HELPER_IGNORES_TERM"), QByteArray("1")));
    if (endsAfterTermMs > 0)
        settings.append(qMakePair(QByteArray("STANDIN_WRITE_AFTER_TERM"), QByteArray::number(endsAfterTermMs)));
    // A stream that ends by itself, after about a second.
    if (end == "finished")
        settings.append(qMakePair(QByteArray("STANDIN_LIVE_LINES"), QByteArray("10")));
    Scenario standin("live", settings);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const TaskPtr task = startAndWait(liveOrOnDemand(true, "left helper " + tag), created);
    QVERIFY(task);
    QTRY_VERIFY_WITH_TIMEOUT(!readText(pidFile).trimmed().isEmpty(), 10000);
    const qint64 helper = readText(pidFile).trimmed().toLongLong();
    QVERIFY(processRuns(helper));

    if (end == "finished") {
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        QVERIFY(finished.at(0).at(1).toBool());
    } else if (end == "deleted") {
        downloadTaskService()->removeDownloadingTask(task, true);
    } else {
        downloadTaskService()->finishLiveRecordingTask(task);
    }
    bool ended = false;
    bool helperThen = true;
    z3i8zeService()->whenGone(task, [&] {
        ended = true;
        helperThen = testsupport::processExists(helper);
    });
    QTRY_VERIFY_WITH_TIMEOUT(ended, Z3I8ZEService::kEndGraceMs + 10000);
    QVERIFY(!helperThen);
    QVERIFY(!testsupport::processExists(helper));
}

void tst_Z3I8ZEService::stopLiveRecording()
{
    const QString grandchild = m_work.filePath("live-grandchild.pid");
    Scenario standin("live", {{"STANDIN_GRANDCHILD_PID_FILE", grandchild.toUtf8()}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);

    const QString address = m_server->url("/" + QString::fromLatin1(testsupport::StreamFixtures::hlsLive)).toString();
    QStringList options = baseOptions(address, "live show");
    options << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true);
    const TaskPtr task = startAndWait(options, created);
    QVERIFY(task);
    QVERIFY(task->isLive);
    QVERIFY(records.wait(60000));
    const auto record = records.first().at(1).value<LiveDownloadProgressInfo>();
    QCOMPARE(record.status, LiveDownloadStatus::RECORDING);
    QCOMPARE(record.speed, QStringLiteral("-"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(grandchild), 10000);
    const qint64 grandchildPid = readText(grandchild).trimmed().toLongLong();
    QVERIFY(processRuns(grandchildPid));
    const QString tmpFolder = QDir(saveDir()).filePath("live show");
    QVERIFY(QFileInfo(tmpFolder).isDir());
    QPointer<QProcess> process = z3i8zeService()->processMap().value(*task->pid);
    QVERIFY(process);
    // Until its stop, as its downloader's lines tell.
    QCOMPARE(z3i8zeService()->recordingPhase(task, true), RecordingPhase::Recording);
    QCOMPARE(z3i8zeService()->recordingPhase(task, false), RecordingPhase::Waiting);

    QVERIFY(downloadTaskService()->finishLiveRecordingTask(task));
    // Handled once the recorder has ended, like a normal end: reported,
    // marked and stored. Meanwhile it is stopping, and is not stopped twice.
    QCOMPARE(finished.count(), 0);
    QVERIFY(z3i8zeService()->isStopping(task));
    QCOMPARE(z3i8zeService()->recordingPhase(task, true), RecordingPhase::Stopping);
    QVERIFY(!downloadTaskService()->finishLiveRecordingTask(task));
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QVERIFY(!z3i8zeService()->isStopping(task));
    QCOMPARE(task->status, TaskStatus::SUCCESS);
    QVERIFY(QFileInfo::exists(QDir(saveDir()).filePath("live show.ts")));
    QVERIFY(!z3i8zeService()->processMap().contains(*task->pid));

    // The whole group ends, and the real finish changes nothing; then the
    // folder goes.
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(grandchildPid), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 10000);
    QCOMPARE(finished.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(tmpFolder), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::SUCCESS, 10000);
    // Its folder is gone: a folder of that name later is not the task's.
    // The folder goes on the pool; the task hears of it after.
    QTRY_VERIFY_WITH_TIMEOUT(!task->ownsTmpFolder, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(storedOwnership(task->id), 0, 10000);
    // Its cover may have come while the rest was waited for.
    QTRY_VERIFY_WITH_TIMEOUT(coverSavedFor(covered, task), 60000);

    // A second stop does nothing.
    QVERIFY(!downloadTaskService()->finishLiveRecordingTask(task));
    QCOMPARE(finished.count(), 1);
}

void tst_Z3I8ZEService::stopLiveRecordingWithoutVideo_data()
{
    // Its recorder made its video as it began, as one that merges as it goes
    // does, and holds it open: empty, in its first second.
    QTest::addColumn<bool>("videoMade");
    QTest::newRow("no video") << false;
    QTest::newRow("its video made, empty") << true;
}

// A recording whose segments never arrive has no video when it is stopped:
// it ends as failed, saying so (not that the disk may be full), the empty
// video it made goes, and its temporary folder, all there is of it, stays.
void tst_Z3I8ZEService::stopLiveRecordingWithoutVideo()
{
    QFETCH(bool, videoMade);
    const QString streams = m_work.filePath(QStringLiteral("streams"));
    const QString playlist = QStringLiteral("hls/gone/index.m3u8");
    QVERIFY(QDir().mkpath(QFileInfo(QDir(streams).filePath(playlist)).absolutePath()));
    QFile file(QDir(streams).filePath(playlist));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n"
               "#EXTINF:2.0,\nmissing0.ts\n#EXTINF:2.0,\nmissing1.ts\n");
    file.close();

    // FFmpeg itself would wait for the segments for good; a reader that gives
    // up at once stands in for it.
    QList<QPair<QByteArray, QByteArray>> settings{{"STANDIN_FFMPEG", "false"}};
    if (videoMade)
        settings.append(qMakePair(QByteArray("STANDIN_HOLD_VIDEO"), QByteArray("1")));
    Scenario standin("live", settings);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const QString name = QStringLiteral("gone show") + (videoMade ? QStringLiteral(", its video made") : QString());
    QStringList options = baseOptions(m_server->url("/" + playlist).toString(), name);
    options << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true);
    const TaskPtr task = startAndWait(options, created);
    QVERIFY(task);
    QVERIFY(task->isLive);
    QVERIFY(records.wait(60000));
    const QString tmpFolder = QDir(saveDir()).filePath(name);
    QVERIFY(QFileInfo(tmpFolder).isDir());
    QCOMPARE(task->isVideoNameTaken(), videoMade);
    if (videoMade)
        QCOMPARE(QFileInfo(task->videoPath()).size(), 0);

    QVERIFY(downloadTaskService()->finishLiveRecordingTask(task));
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toBool(), false);
    // Stopped by the user, the recorder's status tells of the request only.
    const QString error = finished.at(0).at(2).toString();
    QCOMPARE(error, QStringLiteral("the recording was stopped before any video was saved"));
    QCOMPARE(task->status, TaskStatus::FAILED);
    QVERIFY(!task->isVideoNameTaken());
    QVERIFY(QFileInfo::exists(QDir(tmpFolder).filePath("segment_0.part")));
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::FAILED, 10000);
    // What the recorder still writes after its stop does not hide why.
    QCOMPARE(RunOutcome::toldFailure(*task), RunOutcome::failureMessage(task->fileName, error));
}

void tst_Z3I8ZEService::stopWithoutRealTimeMerge_data()
{
    // How long its merge takes once it has been asked to end.
    QTest::addColumn<int>("mergeMs");
    QTest::addColumn<bool>("withVideo");
    QTest::newRow("its merge takes a moment") << 1500 << true;
    QTest::newRow("its merge saves no video") << 300 << false;
}

// Without real-time merging a recorder writes its video only once it has
// been asked to end: the stop's outcome waits for the downloader's end, and
// is then told as it is, with nothing of the run running any more.
void tst_Z3I8ZEService::stopWithoutRealTimeMerge()
{
    QFETCH(int, mergeMs);
    QFETCH(bool, withVideo);
    QList<QPair<QByteArray, QByteArray>> settings{{"STANDIN_MERGE_AT_END_MS", QByteArray::number(mergeMs)}};
    // A merger that cannot read the stream saves nothing.
    if (!withVideo)
        settings.append(qMakePair(QByteArray("STANDIN_FFMPEG"), QByteArray("false")));
    Scenario standin("live", settings);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const QString name = QStringLiteral("merged at its end ") + QTest::currentDataTag();
    const TaskPtr task = startAndWait(liveOrOnDemand(true, name).replaceInStrings(
                                          Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true),
                                          Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(false)),
                                      created);
    QVERIFY(task);
    QVERIFY(task->isLive);
    QVERIFY(records.wait(60000));
    const QString video = QDir(saveDir()).filePath(name + ".mp4");
    QCOMPARE(task->videoPath(), video);
    QVERIFY(!QFileInfo::exists(video));
    const qint64 pid = *task->pid;
    bool ranWhenTold = true;
    connect(z3i8zeService(), &Z3I8ZEService::taskEnded, this,
            [&](const TaskPtr &ended) { ranWhenTold = ended == task && processRuns(pid); });

    QVERIFY(downloadTaskService()->finishLiveRecordingTask(task));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(task->status, TaskStatus::RUNNING);
    QVERIFY(z3i8zeService()->isStopping(task));
    QVERIFY(finished.wait(mergeMs + 30000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!ranWhenTold);
    QCOMPARE(finished.at(0).at(1).toBool(), withVideo);
    QCOMPARE(QFileInfo::exists(video), withVideo);
    QCOMPARE(task->status, withVideo ? TaskStatus::SUCCESS : TaskStatus::FAILED);
    if (!withVideo)
        QCOMPARE(finished.at(0).at(2).toString(),
                 QStringLiteral("the recording was stopped before any video was saved"));
    else
        QCOMPARE(task->videoMark, settledFileMark(video));
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), task->status, 10000);
    // A finished stop's folder goes; without a video it is all there is.
    QVERIFY(removalsDone());
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo::exists(QDir(saveDir()).filePath(name)), !withVideo, 10000);
    disconnect(z3i8zeService(), &Z3I8ZEService::taskEnded, this, nullptr);
}

// A stopped recorder still ends its video: the task's mark holds the video
// as it was left then, and a file copied over it later is the user's.
void tst_Z3I8ZEService::stoppedRecordingIsMarkedAsItEnded()
{
    Scenario standin("live", {{"STANDIN_MERGE_ON_TERM", "1"}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    QSignalSpy kept(downloadTaskService(), &DownloadTaskService::videosSpared);
    const TaskPtr task = startAndWait(liveOrOnDemand(true, "stopped and copied over"), created);
    QVERIFY(task);
    QVERIFY(records.wait(60000));
    QPointer<QProcess> process = z3i8zeService()->processMap().value(*task->pid);
    QVERIFY(downloadTaskService()->finishLiveRecordingTask(task));
    QTRY_COMPARE_WITH_TIMEOUT(task->status, TaskStatus::SUCCESS, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 10000);
    QVERIFY(removalsDone());
    const QString video = task->videoPath();
    QVERIFY(readText(video).endsWith("merged as it stopped\n"));
    QCOMPARE(task->videoMark, settledFileMark(video));
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM tbl_task_folder WHERE id = ? AND videoMark = '%1'")
                               .arg(task->videoMark);
    QTRY_COMPARE_WITH_TIMEOUT(storedNumber(stored, {task->id}), 1, 10000);

    // cp mine.ts over it, past the file clock's tick of its end.
    const std::optional<qint64> ended = fileBirthNs(video);
    QVERIFY(QTest::qWaitFor([&] { return !ended || testsupport::startBeforeNextEntry(saveDir()) >= ended; }, 1000));
    {
        QFile file(video);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("my own video");
    }
    downloadTaskService()->removedSuccessTask(task, true);
    QVERIFY(removalsDone());
    QCOMPARE(readText(video), QStringLiteral("my own video"));
    QTRY_COMPARE_WITH_TIMEOUT(kept.count(), 1, 10000);
    QCOMPARE(kept.at(0).at(0).toStringList(), QStringList{task->fileName});
    QVERIFY(QFile::remove(video));
}

void tst_Z3I8ZEService::removeDownloadingTask()
{
    const QString grandchild = m_work.filePath("hold-grandchild.pid");
    Scenario standin("hold", {{"STANDIN_GRANDCHILD_PID_FILE", grandchild.toUtf8()}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);

    const TaskPtr task = startAndWait(baseOptions(m_localVideo, "held"), created);
    QVERIFY(task);
    QVERIFY(records.wait(30000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(grandchild), 10000);
    const qint64 grandchildPid = readText(grandchild).trimmed().toLongLong();
    QPointer<QProcess> process = z3i8zeService()->processMap().value(*task->pid);
    QVERIFY(process);
    QVERIFY(task->ownsTmpFolder);

    downloadTaskService()->removeDownloadingTask(task);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QDir(saveDir()).filePath("held")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(grandchildPid), 10000);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(task->status, TaskStatus::RUNNING);
    QCOMPARE(storedStatus(task->id), -1);
}

void tst_Z3I8ZEService::deletedDownloadTakesWhatItMerged_data()
{
    QTest::addColumn<QByteArray>("scenario");
    // What else is named like the download: "moved in" (a file of the
    // user's made before the download began, moved beside it meanwhile),
    // "another download" (one of this program whose name begins with the
    // download's and a dot, still running), "by a link" (the same, into the
    // save folder by a link to it), "finished" (the same, started and
    // finished while the download ran), "while it ends" (the same, started
    // and finished while the deleted download's downloader still ends),
    // "another program" (a download of another copy of the program, or of
    // any other, named like it: its working folder and its video made while
    // the download ran), "user's folder" (a folder of the user's named like
    // it, made while it ran), "user's tracks" (a subtitle and a mix of the
    // user's named like its tracks, made while it ran), "held open" (a track
    // its downloader writes from its start, held open while it runs).
    QTest::addColumn<QString>("beside");
    QTest::newRow("on demand") << QByteArray("hold") << "";
    QTest::newRow("live recording") << QByteArray("live") << "";
    QTest::newRow("a file of the user's moved in") << QByteArray("hold") << "moved in";
    QTest::newRow("another download named like it") << QByteArray("hold") << "another download";
    QTest::newRow("another download named like it, by a link") << QByteArray("hold") << "by a link";
    QTest::newRow("another download named like it, finished") << QByteArray("hold") << "finished";
    QTest::newRow("another download named like it, while it ends") << QByteArray("hold") << "while it ends";
    QTest::newRow("another program's download named like it") << QByteArray("hold") << "another program";
    QTest::newRow("a folder of the user's named like it") << QByteArray("hold") << "user's folder";
    QTest::newRow("tracks of the user's named like its own") << QByteArray("hold") << "user's tracks";
    QTest::newRow("a track it held open") << QByteArray("hold") << "held open";
}

// A downloader asked to end merges what it has into the video, beside its
// subtitle tracks: deleting the download with its files takes these along
// once it has ended, and nothing that its run did not make.
void tst_Z3I8ZEService::deletedDownloadTakesWhatItMerged()
{
    QFETCH(QByteArray, scenario);
    QFETCH(QString, beside);
    const bool live = scenario == "live";
    const QString name = "merged " + QString::fromLatin1(QTest::currentDataTag()).remove('\'');
    const QString mine = m_work.filePath(name + ".notes.txt");
    QVERIFY(testsupport::writeFile(mine, "mine"));
    // Its downloader writes a while on after the request to end.
    const QByteArray writesOn = beside == "while it ends" ? "2000" : "0";
    Scenario standin(scenario, {{"STANDIN_MERGE_ON_TERM", "1"},
                                {"STANDIN_SUBTITLES", "en"},
                                {"STANDIN_OPEN_TRACKS", beside == "held open" ? "de" : ""},
                                {"STANDIN_WRITE_AFTER_TERM", writesOn}});
    QSignalSpy told(downloadTaskService(), &DownloadTaskService::videosSpared);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    QSignalSpy liveRecords(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                              &Z3I8ZEService::progressChanged));
    const TaskPtr task = startAndWait(liveOrOnDemand(live, name), created);
    QVERIFY(task);
    QCOMPARE(task->fileName, name);
    QVERIFY(live ? liveRecords.wait(60000) : records.wait(30000));
    QStringList kept;
    // Of those, the ones told as kept.
    QStringList toldKept;
    TaskPtr other;
    if (beside == "user's tracks") {
        toldKept << name + ".fr.srt" << name + ".mix.mp3";
        for (const QString &track : std::as_const(toldKept))
            QVERIFY(testsupport::writeFile(QDir(saveDir()).filePath(track), "mine"));
        kept = toldKept;
    } else if (beside == "held open") {
        QTRY_VERIFY_WITH_TIMEOUT(!task->tracksHeldOpen.isEmpty(), 10000);
        QCOMPARE(task->tracksHeldOpen, QStringList{fileMark(QDir(saveDir()).filePath(name + ".de.srt"))});
    } else if (beside == "moved in") {
        kept << name + ".notes.txt";
        QVERIFY(QFile::rename(mine, QDir(saveDir()).filePath(kept.last())));
    } else if (beside == "another program") {
        kept << name + ".part2" << name + ".part2.en.srt" << name + ".part2.mp4";
        QVERIFY(QDir(saveDir()).mkdir(name + ".part2"));
        QVERIFY(testsupport::writeFile(QDir(saveDir()).filePath(name + ".part2/segment_0.ts"), "theirs"));
        QVERIFY(testsupport::writeFile(QDir(saveDir()).filePath(name + ".part2.mp4"), "theirs"));
        QVERIFY(testsupport::writeFile(QDir(saveDir()).filePath(name + ".part2.en.srt"), "theirs"));
    } else if (beside == "user's folder") {
        kept << name + ".extras";
        QVERIFY(QDir(saveDir()).mkdir(name + ".extras"));
        QVERIFY(testsupport::writeFile(QDir(saveDir()).filePath(name + ".extras/notes.txt"), "mine"));
    } else if (beside == "another download" || beside == "by a link") {
        other = startAndWait(optionsIn(m_localVideo, name + ".part2", beside == "by a link" ? linkDir() : saveDir()),
                             created);
        QVERIFY(other);
        QCOMPARE(other->fileName, name + ".part2");
        kept << other->fileName;
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(saveDir()).filePath(kept.last() + "/segment_0.part")), 10000);
    }
    // A download of "<name>.part2" that runs to its end.
    const auto startOther = [&] {
        Scenario finishing("vod");
        other = startAndWait(baseOptions(m_localVideo, name + ".part2"), created);
    };
    const auto finishOther = [&] {
        QVERIFY(other);
        QCOMPARE(other->fileName, name + ".part2");
        QVERIFY(finished.wait(60000));
        QCOMPARE(other->status, TaskStatus::SUCCESS);
        QTRY_VERIFY_WITH_TIMEOUT(!z3i8zeService()->isNameInUse(saveDir(), other->fileName), 10000);
        finished.clear();
        kept = entriesNamedLike(saveDir(), other->fileName);
        kept.sort();
        QVERIFY(kept.contains(other->fileName + ".mp4"));
    };
    if (beside == "finished") {
        startOther();
        finishOther();
        QVERIFY(!QTest::currentTestFailed());
    }
    QPointer<QProcess> process = z3i8zeService()->processMap().value(*task->pid);
    QVERIFY(process);

    downloadTaskService()->removeDownloadingTask(task, true);
    if (beside == "while it ends") {
        startOther();
        // At once: it waits for no removal of the deleted one's.
        QVERIFY(process);
        finishOther();
        QVERIFY(!QTest::currentTestFailed());
    }
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), Z3I8ZEService::kEndGraceMs + 10000);
    QVERIFY(removalsDone());
    QStringList left = entriesNamedLike(saveDir(), name);
    left.sort();
    QCOMPARE(left, kept);
    QCOMPARE(finished.count(), 0);
    if (toldKept.isEmpty()) {
        QCOMPARE(told.count(), 0);
    } else {
        QCOMPARE(told.count(), 1);
        QStringList files = told.at(0).at(4).toStringList();
        files.sort();
        QCOMPARE(files, toldKept);
        QCOMPARE(told.at(0).at(0).toStringList(), QStringList());
    }
    QCOMPARE(storedStatus(task->id), -1);
    if (other && other->isRunning()) {
        QVERIFY(z3i8zeService()->processMap().contains(*other->pid));
        QVERIFY(removeDownloadingTasks({other}));
    } else if (other) {
        for (const QString &entry : std::as_const(kept))
            QVERIFY(QFile::remove(QDir(saveDir()).filePath(entry)));
    } else if (beside == "user's tracks") {
        for (const QString &entry : std::as_const(kept))
            QVERIFY(QFile::remove(QDir(saveDir()).filePath(entry)));
    } else if (beside == "another program" || beside == "user's folder") {
        QVERIFY(QFileInfo::exists(QDir(saveDir()).filePath(kept.first() + (beside == "user's folder" ? "/notes.txt"
                                                                                                      : "/segment_0.ts"))));
        for (const QString &entry : std::as_const(kept)) {
            const QString path = QDir(saveDir()).filePath(entry);
            QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
        }
    }
    QFile::remove(QDir(saveDir()).filePath(name + ".notes.txt"));
}

void tst_Z3I8ZEService::laterFileOfItsNameStays_data()
{
    QTest::addColumn<QString>("later");
    // The video was deleted outside, and a download of the name saved
    // another; a recording's was moved away and the recording restarted; the
    // user converted the video to a .ts and deleted it.
    QTest::newRow("a later download of the name") << "download";
    QTest::newRow("a restarted recording") << "recording";
    QTest::newRow("the user's conversion") << "conversion";
}

// "Remove file" of a finished task removes the video it saved, never a
// later file of that name: the later one stays, and the delete says so.
void tst_Z3I8ZEService::laterFileOfItsNameStays()
{
    QFETCH(QString, later);
    const bool live = later == "recording";
    const QString name = "later " + later;
    const QDir save(saveDir());
    Scenario standin(live ? "live" : "vod");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy liveRecords(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                              &Z3I8ZEService::progressChanged));
    QSignalSpy kept(downloadTaskService(), &DownloadTaskService::videosSpared);
    const QString video = save.filePath(name + (live ? ".ts" : ".mp4"));

    const TaskPtr first = startAndWait(liveOrOnDemand(live, name), created);
    QVERIFY(first);
    if (live) {
        QVERIFY(liveRecords.wait(60000));
        QPointer<QProcess> process = z3i8zeService()->processMap().value(*first->pid);
        downloadTaskService()->finishLiveRecordingTask(first);
        QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 10000);
        QVERIFY(removalsDone());
    } else {
        QVERIFY(finished.wait(60000));
    }
    QCOMPARE(first->status, TaskStatus::SUCCESS);
    QVERIFY(!first->videoMark.isEmpty());
    TaskPtr second;
    QString remaining = video;
    if (later == "conversion") {
        remaining = save.filePath(name + ".ts");
        QVERIFY(testsupport::writeFile(remaining, "converted"));
        QVERIFY(QFile::remove(video));
    } else {
        if (live)
            QVERIFY(QFile::rename(video, m_work.filePath(name + " moved.ts")));
        else
            QVERIFY(QFile::remove(video));
        finished.clear();
        QVERIFY(downloadTaskService()->restart(first));
        second = created.takeFirst().at(0).value<TaskPtr>();
        QCOMPARE(second->fileName, name);
        if (live)
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(video), 60000);
        else
            QVERIFY(finished.wait(60000));
    }

    downloadTaskService()->removedSuccessTask(first, true);
    QVERIFY(removalsDone());
    QVERIFY(QFileInfo::exists(remaining));
    // A file of the other ending is never the task's: nothing to tell of.
    const int told = later == "conversion" ? 0 : 1;
    QCOMPARE(kept.count(), told);
    if (told) {
        QCOMPARE(kept.at(0).at(0).toStringList(), QStringList{name});
        QCOMPARE(kept.at(0).at(1).toStringList(), QStringList());
    }
    if (live) {
        // The recording goes on writing it, and ends as finished.
        QVERIFY(z3i8zeService()->processMap().contains(*second->pid));
        QVERIFY(downloadTaskService()->finishLiveRecordingTask(second));
        QTRY_COMPARE_WITH_TIMEOUT(second->status, TaskStatus::SUCCESS, 30000);
    }
    if (second) {
        // The later task's own video goes with it.
        QTRY_VERIFY_WITH_TIMEOUT(!z3i8zeService()->isNameInUse(saveDir(), name), 10000);
        downloadTaskService()->removedSuccessTask(second, true);
        QVERIFY(removalsDone());
        QVERIFY(!QFileInfo::exists(video));
        QCOMPARE(kept.count(), told);
    }
    QFile::remove(remaining);
}

void tst_Z3I8ZEService::theVideoIsTheOneItsFlagsName_data()
{
    QTest::addColumn<bool>("binaryMerge");
    QTest::addColumn<QByteArray>("scenario");
    // The ending of the user's copy put beside the download while it runs.
    QTest::addColumn<QString>("usersEnding");
    QTest::addColumn<bool>("success");
    QTest::newRow("binary merge, the user's mp4 beside it") << true << QByteArray("vod") << ".mp4" << true;
    QTest::newRow("an mp4 saved, the user's ts beside it") << false << QByteArray("vod") << ".ts" << true;
    QTest::newRow("binary merge saved nothing, the user's mp4 there") << true << QByteArray("novideo") << ".mp4"
                                                                      << false;
}

// The file a run saved is the one its merge flags name: its mark, its cover,
// its reveal and its removal all take that one, never the user's file of
// the other ending that came meanwhile.
void tst_Z3I8ZEService::theVideoIsTheOneItsFlagsName()
{
    QFETCH(bool, binaryMerge);
    QFETCH(QByteArray, scenario);
    QFETCH(QString, usersEnding);
    QFETCH(bool, success);
    const QString name = QStringLiteral("flags %1").arg(QTest::currentDataTag()).remove(QLatin1Char('\''));
    const QString users = QDir(saveDir()).filePath(name + usersEnding);
    Scenario standin(scenario);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    QSignalSpy kept(downloadTaskService(), &DownloadTaskService::videosSpared);
    // Copied in once the run has begun: no clash check saw it.
    auto copy = connect(z3i8zeService(), &Z3I8ZEService::taskCreated, this,
                        [&] { QVERIFY(testsupport::writeFile(users, "the user's own")); });
    QStringList options = baseOptions(m_localVideo, name);
    options.replace(options.indexOf(Z3I8ZECommand::BINARY_MERGE.command(false)),
                    Z3I8ZECommand::BINARY_MERGE.command(binaryMerge));
    const TaskPtr task = startAndWait(options, created);
    disconnect(copy);
    QVERIFY(task);
    QCOMPARE(task->fileName, name);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(1).toBool(), success);
    const QString own = task->videoPath();
    QCOMPARE(QFileInfo(own).fileName(), name + (binaryMerge ? ".ts" : ".mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), task->status, 10000);
    if (success) {
        QCOMPARE(task->videoMark, settledFileMark(own));
        QVERIFY(task->videoMark != fileMark(users));
        QVERIFY(covered.count() == 1 || covered.wait(30000));
        QVERIFY(isJpeg(task->coverPath()));

        QStringList revealed;
        setFileRevealer(std::make_unique<testsupport::RecordingRevealer>(&revealed));
        const auto restore = qScopeGuard([] { setFileRevealer(nullptr); });
        QVERIFY(downloadTaskService()->showInFolder(task));
        QCOMPARE(revealed, QStringList{QFileInfo(own).absoluteFilePath()});

        downloadTaskService()->removedSuccessTask(task, true);
    } else {
        QVERIFY(task->videoMark.isEmpty());
        downloadTaskService()->removeFailedTask(task, true);
    }
    QVERIFY(removalsDone());
    QVERIFY(!QFileInfo::exists(own));
    QCOMPARE(readText(users), QStringLiteral("the user's own"));
    // What is there is not the task's: nothing to tell of.
    QCOMPARE(kept.count(), 0);
    QVERIFY(QFile::remove(users));
}

void tst_Z3I8ZEService::filesGoOnceTheDownloaderHasEnded_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<QByteArray>("afterTerm");
    // Writes for a moment after the request, making its folder again if gone.
    QTest::newRow("deleted, writes on") << QByteArray("hold") << QByteArray("write");
    // Killed with its helper after the grace.
    QTest::newRow("deleted, ignores the request") << QByteArray("hold") << QByteArray("ignore");
    QTest::newRow("recording stopped, writes on") << QByteArray("live") << QByteArray("write");
}

// A downloader still writing after the request to end must neither leave a
// folder behind nor write into a half-removed one: the folder goes once
// nothing of the task's process group runs.
void tst_Z3I8ZEService::filesGoOnceTheDownloaderHasEnded()
{
    QFETCH(QByteArray, scenario);
    QFETCH(QByteArray, afterTerm);
    const QString grandchild = m_work.filePath("ending-grandchild-" + QString::fromLatin1(QTest::currentDataTag()));
    QFile::remove(grandchild);
    QList<QPair<QByteArray, QByteArray>> settings{{"STANDIN_GRANDCHILD_PID_FILE", grandchild.toUtf8()}};
    settings << (afterTerm == "write" ? qMakePair(QByteArray("STANDIN_WRITE_AFTER_TERM"), QByteArray("400"))
                                      : qMakePair(QByteArray("STANDIN_IGNORE_TERM"), QByteArray("1")));
    Scenario standin(scenario, settings);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    QSignalSpy liveRecords(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                              &Z3I8ZEService::progressChanged));
    const bool live = scenario == "live";
    const QString name = "still writing " + QString::fromLatin1(QTest::currentDataTag()).remove(',');
    QStringList options = baseOptions(
        live ? m_server->url("/" + QString::fromLatin1(testsupport::StreamFixtures::hlsLive)).toString() : m_localVideo,
        name);
    if (live)
        options << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true);
    const TaskPtr task = startAndWait(options, created);
    QVERIFY(task);
    QVERIFY(live ? liveRecords.wait(60000) : records.wait(30000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(grandchild), 10000);
    const qint64 grandchildPid = readText(grandchild).trimmed().toLongLong();
    const qint64 pid = *task->pid;
    const QString folder = QDir(saveDir()).filePath(task->fileName);
    QVERIFY(QFileInfo(folder).isDir());

    if (live) {
        QVERIFY(downloadTaskService()->finishLiveRecordingTask(task));
    } else {
        downloadTaskService()->removeDownloadingTask(task, true);
    }
    // Nothing goes while the downloader may still write.
    QVERIFY(QFileInfo(folder).isDir());
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(pid) && !processRuns(grandchildPid),
                             Z3I8ZEService::kEndGraceMs + 10000);
    if (live)
        QTRY_COMPARE_WITH_TIMEOUT(task->status, TaskStatus::SUCCESS, 10000);
    QVERIFY(removalsDone());
    QVERIFY2(!QFileInfo::exists(folder), qPrintable(testsupport::treeOf(folder).join('\n')));
    if (live) {
        QTRY_COMPARE_WITH_TIMEOUT(storedOwnership(task->id), 0, 10000);
        QVERIFY(QFileInfo::exists(QDir(saveDir()).filePath(task->fileName + ".ts")));
    }
}

void tst_Z3I8ZEService::stoppedRecordingsHelperIsEnded_data()
{
    // How long the downloader itself writes on after the request to end.
    QTest::addColumn<int>("writesOnMs");
    QTest::newRow("its helper ignores the request") << 0;
    QTest::newRow("its downloader merges past the grace, its helper ignores the request")
        << Z3I8ZEService::kEndGraceMs + 1000;
}

// A stopped recording's downloader is waited for as long as it writes, but a
// helper of its group that ignores the request is killed a few seconds after
// it: the ending is over, the folder goes and the name is free again.
void tst_Z3I8ZEService::stoppedRecordingsHelperIsEnded()
{
    QFETCH(int, writesOnMs);
    const QString grandchild = m_work.filePath("trapping-helper-" + QString::number(writesOnMs));
    QFile::remove(grandchild);
    Scenario standin("live", {{"STANDIN_GRANDCHILD_PID_FILE", grandchild.toUtf8()},
                              {"STANDIN_HELPER_IGNORES_TERM", "1"},
                              {"STANDIN_WRITE_AFTER_TERM", QByteArray::number(writesOnMs)}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy liveRecords(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                              &Z3I8ZEService::progressChanged));
    const QString name = "trapped helper " + QString::number(writesOnMs);
    const TaskPtr task = startAndWait(liveOrOnDemand(true, name), created);
    QVERIFY(task);
    QVERIFY(liveRecords.wait(60000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(grandchild), 10000);
    const qint64 helper = readText(grandchild).trimmed().toLongLong();
    const qint64 downloader = *task->pid;
    const QString folder = QDir(saveDir()).filePath(name);
    QVERIFY(QFileInfo(folder).isDir());

    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(downloadTaskService()->finishLiveRecordingTask(task));
    qint64 endedAfter = -1;
    z3i8zeService()->whenGone(task, [&] { endedAfter = elapsed.elapsed(); });
    const int within = writesOnMs + Z3I8ZEService::kEndGraceMs;
    QTRY_VERIFY_WITH_TIMEOUT(endedAfter >= 0, within + 10000);
    QCOMPARE(task->status, TaskStatus::SUCCESS);
    QVERIFY(!processRuns(downloader));
    QVERIFY(!processRuns(helper));
    // The grace begins once the downloader has ended, not at the request.
    QVERIFY2(endedAfter >= within - 500, qPrintable(QString::number(endedAfter)));
    QVERIFY(removalsDone());
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(!z3i8zeService()->fileRemover()->isPending(saveDir(), name));
    QVERIFY(!z3i8zeService()->isNameInUse(saveDir(), name));
    QVERIFY(QFile::remove(QDir(saveDir()).filePath(name + ".ts")));
}

void tst_Z3I8ZEService::laterDownloadWaitsForRemoval_data()
{
    QTest::addColumn<QByteArray>("removed");
    // The later download's save folder: "save", or "link" to it.
    QTest::addColumn<QString>("laterIn");
    QTest::newRow("finished task's video") << QByteArray("finished") << "save";
    QTest::newRow("deleted download's folder") << QByteArray("downloading") << "save";
    QTest::newRow("deleted download's folder, by a link to the save folder") << QByteArray("downloading") << "link";
}

// A download of the name of a task whose files are still on their way out
// waits for them: it keeps the name, and no removal meets its files.
void tst_Z3I8ZEService::laterDownloadWaitsForRemoval()
{
    QFETCH(QByteArray, removed);
    QFETCH(QString, laterIn);
    const QString name = "again " + QString::fromLatin1(removed) + " " + laterIn;
    const QString video = QDir(saveDir()).filePath(name + ".mp4");
    const QString folder = QDir(saveDir()).filePath(name);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    TaskPtr earlier;
    if (removed == "finished") {
        earlier = startAndWait(baseOptions(m_localVideo, name), created);
        QVERIFY(earlier);
        QTRY_COMPARE_WITH_TIMEOUT(earlier->status, TaskStatus::SUCCESS, 60000);
        QVERIFY(QFileInfo::exists(video));
        // Many more ahead of it, as when a long history is deleted.
        QList<TaskPtr> history;
        for (int i = 0; i < TaskFileRemover::kBatchSize * 2; ++i) {
            auto old = std::make_shared<Task>();
            old->saveFolder = saveDir();
            old->fileName = QStringLiteral("history %1").arg(i);
            old->status = TaskStatus::SUCCESS;
            QVERIFY(testsupport::writeFile(QDir(saveDir()).filePath(old->fileName + ".mp4"), "video"));
            history << old;
        }
        downloadTaskService()->removeFinishedTasks(history << earlier, true);
    } else {
        Scenario standin("hold", {{"STANDIN_WRITE_AFTER_TERM", "300"}});
        earlier = startAndWait(baseOptions(m_localVideo, name), created);
        QVERIFY(earlier);
        QVERIFY(records.wait(30000));
        downloadTaskService()->removeDownloadingTask(earlier, true);
    }
    finished.clear();

    const TaskPtr later = startAndWait(optionsIn(m_localVideo, name, folderOf(laterIn)), created);
    QVERIFY(later);
    QCOMPARE(later->fileName, name);
    QVERIFY(!z3i8zeService()->fileRemover()->isPending(saveDir(), name));
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QVERIFY(removalsDone());
    QVERIFY(QFileInfo::exists(video));
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_Z3I8ZEService::userFolderSurvives_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::newRow("failed task") << QByteArray("fail");
    QTest::newRow("downloading task") << QByteArray("hold");
    QTest::newRow("live recording") << QByteArray("live");
}

// A folder of the user's that is named like the download is no temporary
// folder of it: deleting the task with its files leaves it and its content.
void tst_Z3I8ZEService::userFolderSurvives()
{
    QFETCH(QByteArray, scenario);
    const QString name = "Holiday " + QString::fromLatin1(scenario);
    const QString photo = QDir(saveDir()).filePath(name + "/beach.jpg");
    QVERIFY(QDir().mkpath(QFileInfo(photo).absolutePath()));
    QVERIFY(testsupport::writeFile(photo, "sand"));

    Scenario standin(scenario);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    QSignalSpy liveRecords(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                              &Z3I8ZEService::progressChanged));
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    const bool live = scenario == "live";
    const QString address =
        live ? m_server->url("/" + QString::fromLatin1(testsupport::StreamFixtures::hlsLive)).toString() : m_localVideo;
    QStringList options = baseOptions(address, name);
    if (live)
        options << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true);
    const TaskPtr task = startAndWait(options, created);
    QVERIFY(task);
    // The download takes a name of its own, with a folder of its own.
    QVERIFY2(task->fileName.startsWith(name + "_"), qPrintable(task->fileName));
    QVERIFY(task->ownsTmpFolder);
    QPointer<QProcess> process = z3i8zeService()->processMap().value(*task->pid);

    if (scenario == "fail") {
        QVERIFY(finished.wait(30000));
        QCOMPARE(task->status, TaskStatus::FAILED);
        downloadTaskService()->removeFailedTask(task, true);
    } else if (scenario == "hold") {
        QVERIFY(records.wait(30000));
        downloadTaskService()->removeDownloadingTask(task, true);
    } else {
        QVERIFY(liveRecords.wait(60000));
        QVERIFY(downloadTaskService()->finishLiveRecordingTask(task));
        QTRY_COMPARE_WITH_TIMEOUT(task->status, TaskStatus::SUCCESS, 30000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QDir(saveDir()).filePath(task->fileName)), 10000);
    QVERIFY(QFileInfo::exists(photo));
    QCOMPARE(readText(photo), QStringLiteral("sand"));
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 10000);
    QVERIFY(QFileInfo::exists(photo));
    if (live)
        QTRY_VERIFY_WITH_TIMEOUT(coverSavedFor(covered, task), 60000);
}

void tst_Z3I8ZEService::nameClash()
{
    QFile existing(QDir(saveDir()).filePath("dup.ts"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, "dup"), created);
    QVERIFY(task);
    const QString renamed = "dup_" + task->createTime.toString("yyyy-MM-dd_hh-mm-ss");
    QCOMPARE(task->fileName, renamed);
    QVERIFY(task->command.contains("--save-name=" + renamed + " "));
    QVERIFY(!task->command.contains("--save-name=dup "));
    QVERIFY(readText(task->logFile).contains("--save-name=" + renamed));
    QVERIFY(finished.wait(60000));
    QVERIFY(receivedArguments().contains("--save-name=" + renamed));
    QVERIFY(QFileInfo::exists(QDir(saveDir()).filePath(renamed + ".mp4")));
}

void tst_Z3I8ZEService::entryNamedLikeTheDownloadStays_data()
{
    QTest::addColumn<QString>("name");
    // The user's entry in the save folder, a folder when it ends in "/".
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("clash");
    QTest::newRow("folder of the user's") << "fastTrip2" << "fastTrip2/" << true;
    QTest::newRow("file of the user's") << "fastTrip2 file" << "fastTrip2 file" << true;
    // The downloader writes the subtitle tracks beside the video, under its name.
    QTest::newRow("subtitle of the user's") << "trip" << "trip.en.srt" << true;
    QTest::newRow("other file named like the download") << "trip two" << "trip two.notes.txt" << true;
    QTest::newRow("file that only begins like the name") << "trip three" << "trip three2.en.srt" << false;
}

// The downloader works in <save folder>/<file name>/ and removes it when done,
// and writes <file name>.<language>.srt beside the video: a folder or file of
// the user's at one of those places is a clash like a video.
void tst_Z3I8ZEService::entryNamedLikeTheDownloadStays()
{
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QFETCH(bool, clash);
    const bool folder = entry.endsWith('/');
    const QString path = QDir(saveDir()).filePath(entry);
    const QString mine = folder ? QDir(path).filePath("notes.txt") : path;
    QVERIFY(QDir().mkpath(QFileInfo(mine).absolutePath()));
    QVERIFY(testsupport::writeFile(mine, "mine"));

    Scenario standin("vod", {{"STANDIN_SUBTITLES", "en"}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const TaskPtr task =
        startAndWait(baseOptions(m_localVideo, name) << Z3I8ZECommand::DEL_AFTER_DONE.command(true), created);
    QVERIFY(task);
    const QString renamed = clash ? name + "_" + task->createTime.toString("yyyy-MM-dd_hh-mm-ss") : name;
    QCOMPARE(task->fileName, renamed);
    QVERIFY(task->ownsTmpFolder);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QVERIFY(receivedArguments().contains("--save-name=" + renamed));
    QVERIFY(QFileInfo::exists(QDir(saveDir()).filePath(renamed + ".mp4")));
    QVERIFY(QFileInfo::exists(QDir(saveDir()).filePath(renamed + ".en.srt")));
    QCOMPARE(readText(mine), QStringLiteral("mine"));
    QCOMPARE(QFileInfo(path).isDir(), folder);
    // Its own folder went with the downloader's end.
    QVERIFY(!QFileInfo::exists(QDir(saveDir()).filePath(renamed)));
}

void tst_Z3I8ZEService::nameOfNoSingleEntryIsRefused_data()
{
    QTest::addColumn<QString>("name");
    // The user's entries of the save folder that such a download would meet.
    QTest::addColumn<QStringList>("entries");
    // The downloader is given the name up to the NUL: "cut".
    QTest::newRow("a NUL inside") << QStringLiteral("cut") + QChar(0) + QStringLiteral("short")
                                  << QStringList{"cut.mp4", "cut/notes.txt"};
    QTest::newRow("a separator") << "sub/cut" << QStringList{"sub/cut/notes.txt", "sub/cut.en.srt"};
    // Its temporary folder would be the save folder itself.
    QTest::newRow("empty") << "" << QStringList{"notes.txt"};
}

// Every check of a download's names looks at one entry of the save folder
// by its name: a name that the downloader takes for another entry, or for
// none, is refused before anything runs.
void tst_Z3I8ZEService::nameOfNoSingleEntryIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    const QDir save(m_work.filePath(QStringLiteral("names of no entry")));
    for (const QString &entry : std::as_const(entries)) {
        QVERIFY(QDir().mkpath(QFileInfo(save.filePath(entry)).absolutePath()));
        QVERIFY(testsupport::writeFile(save.filePath(entry), "mine"));
    }
    Scenario standin("vod", {{"STANDIN_SUBTITLES", "en"}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    const QString log = z3i8zeService()->downloadLogFile();
    const int before = errorEntries(log);

    QVERIFY(!z3i8zeService()->startRun(optionsIn(m_localVideo, name, save.path())
                                     << Z3I8ZECommand::DEL_AFTER_DONE.command(true)));
    QCOMPARE(created.count(), 0);
    QCOMPARE(errorEntries(log) - before, 1);
    QVERIFY(readText(log).contains("names no single entry of its save folder"));
    for (const QString &entry : std::as_const(entries))
        QCOMPARE(readText(save.filePath(entry)), QStringLiteral("mine"));
}

void tst_Z3I8ZEService::restartTakesOverItsOwnFolder_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<bool>("takesOver");
    // The failed run made the folder and left its segments there.
    QTest::newRow("its own folder") << "own" << true;
    // A stored task of a store that did not know who made the folder.
    QTest::newRow("folder of unknown origin") << "unknown" << false;
    // A first restart works in it still, and owns it now.
    QTest::newRow("taken by an earlier restart") << "taken" << false;
    // The user removed the run's folder and made their own of that name.
    QTest::newRow("folder made again by the user") << "made again" << false;
    // An earlier version stored the ownership, but not which folder it was.
    QTest::newRow("ownership stored without its mark") << "no mark" << false;
}

void tst_Z3I8ZEService::restartTakesOverItsOwnFolder()
{
    QFETCH(QString, earlier);
    QFETCH(bool, takesOver);
    const QString name = "restart of " + earlier;
    const QString folder = QDir(saveDir()).filePath(name);
    const QString leftover = QDir(folder).filePath("00001.ts");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);

    TaskPtr old;
    if (earlier == "unknown") {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(testsupport::writeFile(leftover, "segment"));
        old = std::make_shared<Task>();
        old->fileName = name;
        old->saveFolder = saveDir();
        QStringList stored = baseOptions(m_localVideo, name);
        old->command = z3i8zeService()->generateCommand(stored).join(' ');
        old->status = TaskStatus::FAILED;
    } else {
        Scenario standin("fail");
        old = startAndWait(baseOptions(m_localVideo, name), created);
        QVERIFY(old);
        QVERIFY(finished.wait(30000));
        QCOMPARE(old->status, TaskStatus::FAILED);
        QVERIFY(old->ownsTmpFolder);
        QTRY_COMPARE_WITH_TIMEOUT(storedOwnership(old->id), 1, 10000);
        if (earlier == "made again")
            QVERIFY(QDir(folder).removeRecursively() && QDir().mkpath(folder));
        else if (earlier == "no mark")
            old->tmpFolderMark.clear();
        QVERIFY(testsupport::writeFile(leftover, "segment"));
    }
    // Claims of the folder that no longer hold stay as they are.
    const bool claimsFolder = earlier == "made again" || earlier == "no mark";

    Scenario standin("hold");
    TaskPtr first;
    if (earlier == "taken") {
        QVERIFY(downloadTaskService()->restart(old));
        first = created.takeFirst().at(0).value<TaskPtr>();
        QCOMPARE(first->fileName, name);
        QVERIFY(first->ownsTmpFolder);
        QVERIFY(!old->ownsTmpFolder);
    }
    QVERIFY(downloadTaskService()->restart(old));
    const TaskPtr restart = created.takeFirst().at(0).value<TaskPtr>();
    QCOMPARE(restart->fileName == name, takesOver);
    QVERIFY(restart->ownsTmpFolder);
    QCOMPARE(old->ownsTmpFolder, claimsFolder);
    if (earlier == "own" || earlier == "taken")
        QTRY_COMPARE_WITH_TIMEOUT(storedOwnership(old->id), 0, 10000);

    // Deleting the earlier task with its files while the restart works in the folder.
    downloadTaskService()->removeFailedTask(old, true);
    QVERIFY(removalsDone());
    QCOMPARE(readText(leftover), QStringLiteral("segment"));
    if (first)
        QVERIFY(z3i8zeService()->processMap().contains(*first->pid));
    QVERIFY(z3i8zeService()->processMap().contains(*restart->pid));

    // What the restart took over goes with it; the rest stays.
    const QString restartFolder = QDir(saveDir()).filePath(restart->fileName);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(restartFolder).filePath("segment_0.part")), 10000);
    QVERIFY(removeDownloadingTasks({restart}));
    QVERIFY(!QFileInfo::exists(restartFolder));
    QCOMPARE(QFileInfo::exists(leftover), !takesOver);
    if (first) {
        QVERIFY(removeDownloadingTasks({first}));
        QVERIFY(!QFileInfo::exists(folder));
    }
    QDir(folder).removeRecursively();
}

// A restart that has waited its longest for the removal of its earlier run's
// folder does not carry on in it: the folder may be going on the pool while
// the downloader works in it. It gets another name, as for a name taken.
void tst_Z3I8ZEService::restartKeepsOutOfAFolderBeingRemoved()
{
    const QString name = "restart while removed";
    const QString folder = QDir(saveDir()).filePath(name);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    TaskPtr old;
    {
        Scenario standin("fail");
        old = startAndWait(baseOptions(m_localVideo, name), created);
        QVERIFY(old);
        QVERIFY(finished.wait(30000));
        QCOMPARE(old->status, TaskStatus::FAILED);
        QVERIFY(old->ownsTmpFolder);
    }
    // Its removal has not come to an end, as when many go before it.
    TaskFileRemover::Hold removal = z3i8zeService()->fileRemover()->hold({old});

    Scenario standin("hold");
    QVERIFY(downloadTaskService()->restart(old));
    const TaskPtr restart = created.takeFirst().at(0).value<TaskPtr>();
    QVERIFY2(restart->fileName != name, qPrintable(restart->fileName));
    QVERIFY(old->ownsTmpFolder);
    removal.reset();
    QVERIFY(removeDownloadingTasks({restart}));
    QVERIFY(!QFileInfo::exists(QDir(saveDir()).filePath(restart->fileName)));
    QDir(folder).removeRecursively();
}

// Whatever a record claims, a folder a running download works in stays.
void tst_Z3I8ZEService::folderInUseStays()
{
    Scenario standin("hold");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    const TaskPtr running = startAndWait(baseOptions(m_localVideo, "in use"), created);
    QVERIFY(running);
    const QString folder = QDir(saveDir()).filePath("in use");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(folder).filePath("segment_0.part")), 10000);
    // Another record of that name that holds itself the owner, of that very folder.
    const auto claim = std::static_pointer_cast<Task>(running->copy());
    claim->id = Task().id;
    claim->error();
    claim->tmpFolderMark = folderMark(folder);
    QVERIFY(claim->ownsTmpFolder);

    downloadTaskService()->removeFailedTask(claim, true);
    QVERIFY(removalsDone());
    QVERIFY(QFileInfo::exists(QDir(folder).filePath("segment_0.part")));
    QVERIFY(z3i8zeService()->processMap().contains(*running->pid));
    QVERIFY(removeDownloadingTasks({running}));
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_Z3I8ZEService::emptyVideoFails_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("English") << QString() << QByteArray("0")
                             << QStringLiteral("the saved video is empty (0 bytes); the disk may be full");
    QTest::newRow("simplified Chinese, exit code 1")
        << QStringLiteral("zh_CN") << QByteArray("1") << QStringLiteral("保存的视频为空（0 字节），磁盘可能已满");
    QTest::newRow("traditional Chinese")
        << QStringLiteral("zh_HK") << QByteArray("0") << QStringLiteral("儲存的影片是空的（0 位元組），磁碟可能已滿");
}

// A full disk: the downloader ends normally and leaves a video of 0 bytes.
void tst_Z3I8ZEService::emptyVideoFails()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, exitCode);
    QFETCH(QString, message);
    QVERIFY(initResources());
    QTranslator translator;
    if (!locale.isEmpty()) {
        QVERIFY(translator.load(QLocale(locale), "app", ".", ":/app/i18n"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const auto untranslate = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });

    Scenario standin("empty", {{"STANDIN_EXIT_CODE", exitCode}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    const QString name = "empty video " + (locale.isEmpty() ? QStringLiteral("en") : locale);
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, name), created);
    QVERIFY(task);
    QVERIFY(finished.wait(60000));
    // The run's video of nothing goes with its end.
    QVERIFY(!QFileInfo(QDir(saveDir()).filePath(name + ".mp4")).exists());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toBool(), false);
    QCOMPARE(finished.at(0).at(2).toString(), message);
    QCOMPARE(task->status, TaskStatus::FAILED);
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::FAILED, 10000);
    QVERIFY(readText(z3i8zeService()->downloadLogFile()).contains("`" + name + "` failed: its video"));
    QVERIFY(!coverSavedFor(covered, task));
}

void tst_Z3I8ZEService::emptyVideoRestartCarriesOn_data()
{
    QTest::addColumn<bool>("binaryMerge");
    QTest::newRow("mp4") << false;
    QTest::newRow("ts") << true;
}

// A Restart of a run that left a video of nothing carries on in the task's own
// folder, under its own name.
void tst_Z3I8ZEService::emptyVideoRestartCarriesOn()
{
    QFETCH(bool, binaryMerge);
    const QString name = QStringLiteral("empty then restarted ") + QTest::currentDataTag();
    const QString folder = QDir(saveDir()).filePath(name);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QStringList options = baseOptions(m_localVideo, name);
    options.replace(options.size() - 1, Z3I8ZECommand::BINARY_MERGE.command(binaryMerge));

    TaskPtr old;
    {
        Scenario standin("empty");
        old = startAndWait(options, created);
        QVERIFY(old);
        QVERIFY(finished.wait(30000));
    }
    QCOMPARE(old->status, TaskStatus::FAILED);
    for (const QString &suffix : {QStringLiteral(".mp4"), QStringLiteral(".ts")})
        QVERIFY2(!QFileInfo::exists(QDir(saveDir()).filePath(name + suffix)), qPrintable(suffix));
    QVERIFY(QFileInfo::exists(QDir(folder).filePath("segment_0.part")));
    QVERIFY(old->ownsTmpFolder);
    QTRY_COMPARE_WITH_TIMEOUT(storedOwnership(old->id), 1, 10000);

    Scenario standin("hold");
    QVERIFY(downloadTaskService()->restart(old));
    const TaskPtr restart = created.takeFirst().at(0).value<TaskPtr>();
    QCOMPARE(restart->fileName, name);
    QVERIFY(restart->ownsTmpFolder);
    QVERIFY(!old->ownsTmpFolder);
    QVERIFY(removeDownloadingTasks({restart}));
    QVERIFY(!QFileInfo::exists(folder));
}

// A batch that names one file three times: each download gets a name, and so
// a temporary folder and a video, of its own.
void tst_Z3I8ZEService::sameNameAtOnce()
{
    Scenario standin("hold");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QList<TaskPtr> tasks;
    for (int i = 0; i < 3; ++i) {
        const TaskPtr task = startAndWait(baseOptions(m_localVideo, "twice"), created);
        QVERIFY(task);
        tasks << task;
    }
    QCOMPARE(tasks.at(0)->fileName, QStringLiteral("twice"));
    QSet<QString> names;
    for (const TaskPtr &task : std::as_const(tasks)) {
        names << task->fileName;
        QVERIFY2(task->command.contains("--save-name=" + task->fileName + " "), qPrintable(task->command));
        const QString stamp = "twice_" + task->createTime.toString("yyyy-MM-dd_hh-mm-ss");
        QVERIFY2(task == tasks.at(0) || task->fileName == stamp || task->fileName == stamp + "_2",
                 qPrintable(task->fileName));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(saveDir()).filePath(task->fileName + "/segment_0.part")),
                                 10000);
        QVERIFY(task->ownsTmpFolder);
    }
    QCOMPARE(names.size(), 3);

    QVERIFY(removeDownloadingTasks(tasks));
    for (const TaskPtr &task : std::as_const(tasks))
        QVERIFY(!QFileInfo::exists(QDir(saveDir()).filePath(task->fileName)));
}

void tst_Z3I8ZEService::nameInUseByAnyPath_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("firstIn");
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<QString>("secondIn");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("the save folder by a link") << "linked" << "save" << "linked" << "link" << true;
    QTest::newRow("another case, where case counts") << "Cased" << "save" << "cased" << "save" << false;
    // "listed": a disk of no kind known to keep case.
    QTest::newRow("another case, where case may be ignored") << "Cased" << "listed" << "cased" << "listed" << true;
    // The first one writes "pair.part2.mp4", which the second counts as taken.
    QTest::newRow("a name the second one's files begin") << "pair.part2" << "save" << "pair" << "save" << true;
    QTest::newRow("a name that only begins alike") << "pair2" << "save" << "pair" << "save" << false;
}

// A download of this program that is still starting makes no entry yet: its
// name is taken by the one rule of the save folder all the same.
void tst_Z3I8ZEService::nameInUseByAnyPath()
{
    QFETCH(QString, firstName);
    QFETCH(QString, firstIn);
    QFETCH(QString, secondName);
    QFETCH(QString, secondIn);
    QFETCH(bool, renamed);
    if ((firstIn == "listed" || secondIn == "listed") && m_listedDir.isEmpty())
        QSKIP("This system gives a program no mounts of its own");
    Scenario standin("hold");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    const TaskPtr first = startAndWait(optionsIn(m_localVideo, firstName, folderOf(firstIn)), created);
    QVERIFY(first);
    QCOMPARE(first->fileName, firstName);
    const TaskPtr second = startAndWait(optionsIn(m_localVideo, secondName, folderOf(secondIn)), created);
    QVERIFY(second);
    QCOMPARE(second->fileName != secondName, renamed);
    if (renamed)
        QCOMPARE(second->fileName, secondName + "_" + second->createTime.toString("yyyy-MM-dd_hh-mm-ss"));
    QVERIFY(removeDownloadingTasks({first, second}));
    // A ramfs keeps neither birth time nor generation: a folder there is
    // never known to be a run's own, and stays.
    for (const auto &[task, in] : {std::pair{first, firstIn}, std::pair{second, secondIn}}) {
        const QString folder = QDir(folderOf(in)).filePath(task->fileName);
        if (in == "listed")
            QDir(folder).removeRecursively();
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    }
}

void tst_Z3I8ZEService::clashInAListedFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("clash");
    QTest::newRow("a video in another case") << "listed trip" << "LISTED TRIP.mp4" << true;
    // Such a disk may fold "ß" to "ss", as a case-folding ext4 folder does.
    QTest::newRow("a video whose name folds to this one") << "listed stra\u00dfe" << "LISTED STRASSE.mp4" << true;
    QTest::newRow("a subtitle of the user's") << "listed track" << "listed track.en.srt" << true;
    QTest::newRow("a file that only begins like the name") << "listed other" << "listed other2.mp4" << false;
}

// A save folder that is not indexed (a share, a FUSE or FAT disk) is listed
// for the clash check, its names compared as such a disk may: without case;
// away from the window's thread, which goes on meanwhile.
void tst_Z3I8ZEService::clashInAListedFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QFETCH(bool, clash);
    if (m_listedDir.isEmpty())
        QSKIP("This system gives a program no mounts of its own");
    const QString mine = QDir(m_listedDir).filePath(entry);
    QVERIFY(testsupport::writeFile(mine, "mine"));
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    int turns = 0;
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, [&turns] { ++turns; });
    turn.start();
    const TaskPtr task = startAndWait(optionsIn(m_localVideo, name, m_listedDir), created);
    turn.stop();
    QVERIFY(task);
    QVERIFY2(turns > 0, "the window's thread was held while the folder was listed");
    const QString renamed = clash ? name + "_" + task->createTime.toString("yyyy-MM-dd_hh-mm-ss") : name;
    QCOMPARE(task->fileName, renamed);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QVERIFY(QFileInfo::exists(QDir(m_listedDir).filePath(renamed + ".mp4")));
    QCOMPARE(readText(mine), QStringLiteral("mine"));
}

// A batch starts many downloads within one second: each writes a log of its
// own, which the failed card opens later.
void tst_Z3I8ZEService::logOfItsOwnWithinOneSecond()
{
    Scenario standin("hold");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QList<TaskPtr> tasks;
    QHash<qint64, int> perSecond;
    bool sharedSecond = false;
    for (int i = 0; i < 10 && !sharedSecond; ++i) {
        const TaskPtr task = startAndWait(baseOptions(m_localVideo, QStringLiteral("own log %1").arg(i)), created);
        QVERIFY(task);
        tasks << task;
        sharedSecond = ++perSecond[task->createTime.toSecsSinceEpoch()] > 1;
    }
    QVERIFY(sharedSecond);

    QSet<QString> logs;
    for (const TaskPtr &task : std::as_const(tasks)) {
        logs << task->logFile;
        QVERIFY(task->logFile.contains(task->createTime.toString("yyyy-MM-dd_hh-mm-ss")));
    }
    QCOMPARE(logs.size(), tasks.size());

    QVERIFY(removeDownloadingTasks(tasks));
    for (const TaskPtr &task : std::as_const(tasks)) {
        const QString text = readText(task->logFile);
        QCOMPARE(text.count(QStringLiteral("Add download task")), 1);
        QVERIFY2(text.contains("--save-name=\"" + task->fileName + "\""), qPrintable(text));
    }
}

// A session of thousands of downloads: one that has ended lets go of its log.
void tst_Z3I8ZEService::endedTaskClosesItsLog()
{
    Scenario standin("novideo");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, "closes its log"), created);
    QVERIFY(task);
    QVERIFY(isOpenHere(task->logFile));
    QVERIFY(finished.wait(30000));
    QTRY_VERIFY_WITH_TIMEOUT(!isOpenHere(task->logFile), 10000);
    QVERIFY(readText(task->logFile).contains(QStringLiteral("Add download task")));
}

void tst_Z3I8ZEService::refusals_data()
{
    QTest::addColumn<QStringList>("options");
    // "standin", or a downloader that cannot be run: "missing", "folder", "norunbit"
    QTest::addColumn<QString>("downloader");
    QTest::addColumn<int>("logEntries");

    const QStringList task{"http://h/a.m3u8", "--save-name=a"};
    QTest::newRow("downloader missing") << task << "missing" << 0;
    // Started anyway, these would only come back as failed tasks.
    QTest::newRow("downloader is a folder") << task << "folder" << 0;
    QTest::newRow("downloader without its run bit") << task << "norunbit" << 0;
    QTest::newRow("address like an option") << QStringList{"--save-dir=/etc", "--save-name=a"} << "standin" << 1;
    QTest::newRow("empty list") << QStringList{} << "standin" << 1;
    QTest::newRow("help request") << QStringList{"http://h/a", "--help"} << "standin" << 1;
    QTest::newRow("ambiguous option") << QStringList{"http://h/a", "--save=x"} << "standin" << 1;
    QTest::newRow("no save name") << QStringList{"http://h/a", "--save-dir=/tmp"} << "standin" << 1;
}

void tst_Z3I8ZEService::refusals()
{
    QFETCH(QStringList, options);
    QFETCH(QString, downloader);
    QFETCH(int, logEntries);
    const bool downloaderPresent = downloader == "standin";
    if (downloader == "missing") {
        cfg().set(cfg().z3i8zePath, m_work.filePath("no-downloader"));
    } else if (downloader == "folder") {
        const QString folder = m_work.filePath("downloader-folder");
        QVERIFY(QDir().mkpath(folder));
        cfg().set(cfg().z3i8zePath, folder);
    } else if (downloader == "norunbit") {
        const QString copy = m_work.filePath("downloader-without-run-bit");
        QVERIFY(QFile::exists(copy) || QFile::copy(kStandin, copy));
        QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        cfg().set(cfg().z3i8zePath, copy);
    }
    QCOMPARE(z3i8zeService()->isAvailable(), downloaderPresent);
    const QString log = z3i8zeService()->downloadLogFile();
    const int before = readText(log).count(" - ERROR - ");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    const QStringList given = options;
    const int registered = z3i8zeService()->processMap().size();

    QVERIFY(!z3i8zeService()->startRun(options));
    cfg().set(cfg().z3i8zePath, kStandin);
    QCOMPARE(created.count(), 0);
    QCOMPARE(z3i8zeService()->processMap().size(), registered);
    QCOMPARE(readText(log).count(" - ERROR - ") - before, logEntries);
    if (!downloaderPresent)
        QCOMPARE(options, given);
}

void tst_Z3I8ZEService::downloaderThatCannotStart_data()
{
    QTest::addColumn<bool>("removedAtOnce");
    // A folder or a file without its run bit is refused before (refusals).
    QTest::newRow("plain text file with its run bit") << false;
    QTest::newRow("removed before the refusal arrives") << true;
}

void tst_Z3I8ZEService::downloaderThatCannotStart()
{
    QFETCH(bool, removedAtOnce);
    const QString notExecutable = m_work.filePath("not-a-program");
    {
        QFile f(notExecutable);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("plain text");
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
    cfg().set(cfg().z3i8zePath, notExecutable);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);

    // The start is not waited for: the refusal arrives as the task's end.
    const bool started = z3i8zeService()->startRun(baseOptions(m_localVideo, "never"));
    cfg().set(cfg().z3i8zePath, kStandin);
    QVERIFY(started);
    QCOMPARE(created.count(), 1);
    const TaskPtr task = created.at(0).at(0).value<TaskPtr>();
    QVERIFY(task->pid && *task->pid > 0);
    QVERIFY(!z3i8zeService()->processMap().contains(0));
    QPointer<QProcess> process = z3i8zeService()->processMap().value(*task->pid);
    QVERIFY(process);

    if (removedAtOnce) {
        downloadTaskService()->removeDownloadingTask(task);
        QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 10000);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(task->status, TaskStatus::RUNNING);
        QCOMPARE(storedStatus(task->id), -1);
        return;
    }

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(finished.at(0).at(0).value<TaskPtr>(), task);
    QCOMPARE(finished.at(0).at(1).toBool(), false);
    QVERIFY(!finished.at(0).at(2).toString().isEmpty());
    QCOMPARE(task->status, TaskStatus::FAILED);
    QVERIFY(!z3i8zeService()->processMap().contains(*task->pid));
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::FAILED, 10000);
    QCOMPARE(finished.count(), 1);
}

void tst_Z3I8ZEService::failureEndsItsOwnLog_data()
{
    QTest::addColumn<QByteArray>("scenario"); // "notaprogram": a file with its run bit that is no program
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<bool>("killed");         // ended from outside while it downloads
    QTest::addColumn<QString>("reason");      // a part of the reason told; empty: none is
    QTest::newRow("cannot be started") << QByteArray("notaprogram") << QByteArray() << false << "Exec format error";
    QTest::newRow("empty video") << QByteArray("empty") << QByteArray() << false << "the saved video is empty";
    // By which signal it ended: the stand-in's crash is a SIGKILL of its own.
    QTest::newRow("crashed") << QByteArray("crash") << QByteArray() << false
                             << "the downloader was ended by signal 9 (SIGKILL)";
    QTest::newRow("killed") << QByteArray("hold") << QByteArray() << true
                            << "the downloader was ended by signal 9 (SIGKILL)";
    // The downloader's own reason and its status, also when more lines follow the reason.
    QTest::newRow("address not found")
        << QByteArray("notfound") << QByteArray() << false
        << "the downloader ended with status 1: The remote server returned an error: (404) Not Found.";
    QTest::newRow("reason two lines above the end")
        << QByteArray("fail") << QByteArray("3") << false << "the downloader ended with status 3: Could not load the stream";
    QTest::newRow("no video, no reason printed")
        << QByteArray("novideo") << QByteArray("0") << false << "the downloader ended with status 0 and saved no video";
}

// Without a tray nothing else tells why: the task's own log ends with it, in
// the words the tray gets.
void tst_Z3I8ZEService::failureEndsItsOwnLog()
{
    QFETCH(QByteArray, scenario);
    QFETCH(QByteArray, exitCode);
    QFETCH(bool, killed);
    QFETCH(QString, reason);
    if (scenario == "notaprogram") {
        const QString text = m_work.filePath("downloader-that-is-text");
        QVERIFY(testsupport::writeFile(text, "plain text"));
        QVERIFY(QFile::setPermissions(text, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        cfg().set(cfg().z3i8zePath, text);
    }
    Scenario standin(scenario, exitCode.isEmpty() ? QList<QPair<QByteArray, QByteArray>>()
                                                  : QList<QPair<QByteArray, QByteArray>>{{"STANDIN_EXIT_CODE", exitCode}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    const QString name = QStringLiteral("told in its log ") + QTest::currentDataTag();
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, name), created);
    cfg().set(cfg().z3i8zePath, kStandin);
    QVERIFY(task);
    const testsupport::LogTail log(task->logFile);
    if (killed) {
        QVERIFY(records.wait(30000));
        QCOMPARE(::kill(pid_t(*task->pid), SIGKILL), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(finished.at(0).at(1).toBool(), false);
    const QString error = finished.at(0).at(2).toString();
    QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(error.isEmpty(), reason.isEmpty());

    const QString told = '"' + name + '"' + QStringLiteral("download failed") + (error.isEmpty() ? "" : ": " + error);
    QCOMPARE(RunOutcome::failureMessage(task->fileName, error), told);
    const QStringList entries = log.entries();
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.last(), told);
    QCOMPARE(log.entries(QStringLiteral("ERROR")), QStringList{told});
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::FAILED, 10000);
    // Where a failed card reads it back, also after a restart.
    QCOMPARE(RunOutcome::toldFailure(*task), told);
}

void tst_Z3I8ZEService::finishedLogEndsWithItsStatus_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("status 0") << QByteArray("vod") << 0;
    QTest::newRow("status 3") << QByteArray("vod") << 3;
    QTest::newRow("status 1 after a warning") << QByteArray("warn") << 1;
}

// A video counts as finished whatever the downloader's status; a status
// other than 0 is the last line of the task's log.
void tst_Z3I8ZEService::finishedLogEndsWithItsStatus()
{
    QFETCH(QByteArray, scenario);
    QFETCH(int, exitCode);
    Scenario standin(scenario, {{"STANDIN_EXIT_CODE", QByteArray::number(exitCode)}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const QString name = QStringLiteral("status told ") + QTest::currentDataTag();
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, name), created);
    QVERIFY(task);
    const testsupport::LogTail log(task->logFile);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QCOMPARE(task->status, TaskStatus::SUCCESS);
    const QStringList entries = log.entries();
    QVERIFY(!entries.isEmpty());
    const QString told = RunOutcome::finishedWithStatus(name, exitCode);
    QCOMPARE(told, '"' + name + QStringLiteral("\" finished, though the downloader ended with status ")
                       + QString::number(exitCode));
    if (exitCode == 0) {
        QVERIFY(!entries.contains(told));
    } else {
        QCOMPARE(entries.last(), told);
        QCOMPARE(log.entries(QStringLiteral("WARNING")).last(), told);
    }
    // Nothing of it is a failure that a card would read.
    QCOMPARE(RunOutcome::toldFailure(*task), QString());
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::SUCCESS, 10000);
}

void tst_Z3I8ZEService::environmentAndFolder_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("value");
    QTest::newRow("kept") << true << "1";
    QTest::newRow("not kept") << false << "<unset>";
}

void tst_Z3I8ZEService::environmentAndFolder()
{
    QFETCH(bool, keep);
    QFETCH(QString, value);
    const QString envFile = m_work.filePath("env.txt");
    Scenario standin("novideo", {{"STANDIN_ENV_FILE", envFile.toUtf8()}});
    cfg().set(cfg().keepImageSegments, keep);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QVERIFY(z3i8zeService()->startRun(baseOptions(m_localVideo, "env")));
    QVERIFY(finished.wait(30000));
    cfg().set(cfg().keepImageSegments, false);
    const QString text = readText(envFile);
    QVERIFY2(text.contains("RE_KEEP_IMAGE_SEGMENTS=" + value + "\n"), qPrintable(text));
    QVERIFY(text.contains("cwd=" + QFileInfo(kStandin).absolutePath()));
    QVERIFY2(text.contains(QStringLiteral("nofile=%1\n").arg(m_startFileLimit)), qPrintable(text));
}

void tst_Z3I8ZEService::splitCharacterStaysWhole()
{
    Scenario standin("utf8");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, "utf8"), created);
    QVERIFY(task);
    QVERIFY(finished.wait(30000));
    const QString log = readText(task->logFile);
    QVERIFY(log.contains(QStringLiteral("é fertig")) || log.contains(QStringLiteral("café fertig")));
    QVERIFY(!log.contains(QChar(QChar::ReplacementCharacter)));
}

// Only the process registered for a task ends it: the downloader of a
// deleted download that ends later tells no end, neither of its own task
// nor of the download that runs beside it.
void tst_Z3I8ZEService::lateFinishOfAnotherProcessIsIgnored()
{
    Scenario standin("hold");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const TaskPtr deleted = startAndWait(baseOptions(m_localVideo, "reused"), created);
    QVERIFY(deleted);
    const TaskPtr beside = startAndWait(baseOptions(m_localVideo, "reused beside"), created);
    QVERIFY(beside);

    QPointer<QProcess> process = z3i8zeService()->processMap().value(*deleted->pid);
    QVERIFY(process);
    z3i8zeService()->terminateRun(deleted);
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 10000);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(deleted->status, TaskStatus::RUNNING);
    QVERIFY(z3i8zeService()->processMap().contains(*beside->pid));
    QVERIFY(beside->isRunning());

    process = z3i8zeService()->processMap().value(*beside->pid);
    z3i8zeService()->terminateRun(beside);
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 10000);
    QCOMPARE(finished.count(), 0);
}

void tst_Z3I8ZEService::endRuns_data()
{
    QTest::addColumn<bool>("ignoresTerm");
    QTest::addColumn<bool>("live");
    // The downloader merges what it has into the video as it is ended.
    QTest::addColumn<bool>("merges");
    // STANDIN_HELPER_LEAVES of the helper, which then ignores SIGTERM itself.
    QTest::addColumn<QByteArray>("helperLeaves");
    QTest::newRow("downloaders that end when asked") << false << false << false << QByteArray();
    // Killed after the grace time, with the helper it started.
    QTest::newRow("a downloader that ignores SIGTERM") << true << false << false << QByteArray();
    QTest::newRow("downloaders that merge as they end") << false << false << true << QByteArray();
    // Its video is written as it records.
    QTest::newRow("recordings") << false << true << false << QByteArray();
    QTest::newRow("a helper that left its session and ignores SIGTERM") << false << false << false
                                                                        << QByteArray("session");
}

// At the quit every download is ended, and kept for the next start as a
// failed task that says why and owns what its run made: a Restart carries
// on under its own name, and "Remove file" takes it. A recording is ended
// as a stop is: finished, its folder gone, as it saved its video.
void tst_Z3I8ZEService::endRuns()
{
    QFETCH(bool, ignoresTerm);
    QFETCH(bool, live);
    QFETCH(bool, merges);
    QFETCH(QByteArray, helperLeaves);

    const QString grandchild = m_work.filePath(QStringLiteral("clear-grandchild-%1.pid").arg(QTest::currentDataTag()));
    QList<QPair<QByteArray, QByteArray>> env{{"STANDIN_GRANDCHILD_PID_FILE", grandchild.toUtf8()}};
    if (ignoresTerm)
        env.append(qMakePair(QByteArrayLiteral("STANDIN_IGNORE_TERM"), QByteArrayLiteral("1")));
    if (merges)
        env.append(qMakePair(QByteArrayLiteral("STANDIN_MERGE_ON_TERM"), QByteArrayLiteral("1")));
    if (!helperLeaves.isEmpty()) {
        env.append(qMakePair(QByteArrayLiteral("STANDIN_HELPER_LEAVES"), helperLeaves));
        env.append(qMakePair(QByteArrayLiteral("STANDIN_HELPER_IGNORES_TERM"), QByteArrayLiteral("1")));
    }
    Scenario standin(live ? "live" : "hold", env);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy liveRecords(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                              &Z3I8ZEService::progressChanged));
    const QString prefix = QStringLiteral("clear %1 ").arg(QTest::currentDataTag());
    const TaskPtr first = startAndWait(liveOrOnDemand(live, prefix + "a"), created);
    const TaskPtr second = startAndWait(liveOrOnDemand(live, prefix + "b"), created);
    QVERIFY(first && second);
    QPointer<QProcess> a = z3i8zeService()->processMap().value(*first->pid);
    QPointer<QProcess> b = z3i8zeService()->processMap().value(*second->pid);
    const qint64 firstPid = *first->pid;

    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(grandchild), 10000);
    const qint64 grandchildPid = readText(grandchild).trimmed().toLongLong();
    const QDir save(saveDir());
    for (const TaskPtr &task : {first, second}) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(save.filePath(task->fileName)).isDir(), 10000);
        // Something recorded: a recording quit before it had any ends as failed.
        if (live)
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(task->videoPath()).size() > 0, 60000);
    }

    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(testsupport::endRuns());
    QVERIFY(z3i8zeService()->processMap().isEmpty());
    // Out of the group, it is still ended, killed after the grace, and reaped.
    if (!helperLeaves.isEmpty())
        QVERIFY(!testsupport::processExists(grandchildPid));
    if (ignoresTerm) {
        // Gone when the quit is over, after about the grace time.
        QVERIFY(!processRuns(firstPid));
        QVERIFY(!processRuns(grandchildPid));
        QVERIFY2(elapsed.elapsed() >= Z3I8ZEService::kEndGraceMs - 200, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY2(elapsed.elapsed() < Z3I8ZEService::kEndGraceMs + 5000, qPrintable(QString::number(elapsed.elapsed())));
    }
    QTRY_VERIFY_WITH_TIMEOUT(a.isNull() && b.isNull(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(grandchildPid), 10000);
    // Nothing is told at the quit, and nothing more written to the store:
    // the next start stores the tasks.
    QCOMPARE(finished.count(), 0);
    QCOMPARE(storedStatus(first->id), -1);
    z3i8zeService()->recoverRuns();
    const QString told = RunOutcome::failureMessage(
        first->fileName, QStringLiteral("the program was closed while the download ran"));
    const bool withVideo = live || merges;
    for (const TaskPtr &task : {first, second}) {
        const int status = live ? TaskStatus::SUCCESS : TaskStatus::FAILED;
        QCOMPARE(task->status, status);
        QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), status, 10000);
        QCOMPARE(RunOutcome::toldFailure(*task),
                 live ? QString()
                      : RunOutcome::failureMessage(task->fileName,
                                                      QStringLiteral("the program was closed while the download ran")));
        // A finished recording's folder went, as at a stop.
        QCOMPARE(task->ownsTmpFolder, !live);
        QCOMPARE(QFileInfo::exists(save.filePath(task->fileName)), !live);
        QCOMPARE(task->tmpFolderMark, live ? QString() : folderMark(save.filePath(task->fileName)));
        QCOMPARE(storedOwnership(task->id), live ? 0 : 1);
        QCOMPARE(task->videoMark.isEmpty(), !withVideo);
        if (withVideo)
            QCOMPARE(task->videoMark, settledFileMark(task->videoPath()));
    }
    if (!live)
        QCOMPARE(RunOutcome::toldFailure(*first), told);

    // Restart carries on in its folder, under its own name. Beside the
    // video its run merged it saves under a name of its own, that video
    // left as it was until its own is saved, and says nothing of the name;
    // a finished recording's video stays, so that one starts under another.
    QSignalSpy restarted(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QString renamedTo;
    QVERIFY(downloadTaskService()->restart(first, nullptr, &renamedTo));
    const TaskPtr again = restarted.takeLast().at(0).value<TaskPtr>();
    QCOMPARE(again->fileName == first->fileName, !live && !merges);
    QCOMPARE(renamedTo, live ? again->fileName : QString());
    if (merges)
        QVERIFY(isFileOfMark(first->videoPath(), first->videoMark));
    QTRY_COMPARE_WITH_TIMEOUT(storedOwnership(first->id), merges ? 1 : 0, 10000);
    QVERIFY(removeDownloadingTasks({again}));

    // "Remove file" takes its folder and the video its run wrote.
    if (live)
        downloadTaskService()->removedSuccessTask(second, true);
    else
        downloadTaskService()->removeFailedTask(second, true);
    QVERIFY(removalsDone());
    QVERIFY(!QFileInfo::exists(save.filePath(second->fileName)));
    QVERIFY(!QFileInfo::exists(second->videoPath()));
    if (live)
        downloadTaskService()->removedSuccessTask(first, true);
    else
        downloadTaskService()->removeFailedTask(first, true);
    QVERIFY(removalsDone());
    QCOMPARE(entriesNamedLike(saveDir(), first->fileName), QStringList());
    // An empty register: the quit is over at once.
    QSignalSpy ended(z3i8zeService(), &Z3I8ZEService::runsEnded);
    z3i8zeService()->endRuns();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!z3i8zeService()->isQuitting());
}

void tst_Z3I8ZEService::quitSavesRecordings_data()
{
    QTest::addColumn<bool>("realTimeMerge");
    // How long its merge takes once it has been asked to end (without
    // real-time merge); -1: it ignores the request instead.
    QTest::addColumn<int>("mergeMs");
    QTest::addColumn<int>("saveLimitMs");
    // What the task is kept as: finished, and with its folder (cut short).
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("cut");
    // Neither its live check (one 503) nor its downloader (lines of no
    // known form) told that it records.
    QTest::addColumn<bool>("untold");
    for (const bool untold : {false, true}) {
        const char *kind = untold ? ", its kind untold" : "";
        // Longer than the grace every other download has.
        QTest::addRow("its merge outlasts the grace%s", kind)
            << false << Z3I8ZEService::kEndGraceMs + 1500 << Z3I8ZEService::kQuitSaveLimitMs << true << false << untold;
        QTest::addRow("its merge outlasts the quit's limit%s", kind)
            << false << 60000 << 1500 << false << true << untold;
        // What it wrote as it recorded is what it recorded until the kill.
        QTest::addRow("a recorder that ignores the request, its video written as it records%s", kind)
            << true << -1 << 1500 << true << true << untold;
    }
    // Ended as asked, it saved what it wrote as it recorded, whose ending
    // tells that it was a recording.
    QTest::newRow("a recorder that ends as asked, its kind untold")
        << true << -2 << Z3I8ZEService::kQuitSaveLimitMs << true << false << true;
}

// A quit ends a recording as a stop does: it waits for its merge, within a
// limit of its own, and says so while it waits; the recording is saved,
// with its cover at the next start. What the limit cuts stays with the task,
// its folder and what it had written, and is told at the next start; its
// Restart records under another name.
void tst_Z3I8ZEService::quitSavesRecordings()
{
    QFETCH(bool, realTimeMerge);
    QFETCH(int, mergeMs);
    QFETCH(int, saveLimitMs);
    QFETCH(bool, finished);
    QFETCH(bool, cut);
    QFETCH(bool, untold);
    QList<QPair<QByteArray, QByteArray>> settings;
    if (mergeMs >= 0)
        settings.append(qMakePair(QByteArray("STANDIN_MERGE_AT_END_MS"), QByteArray::number(mergeMs)));
    else if (mergeMs == -1)
        settings.append(qMakePair(QByteArray("STANDIN_IGNORE_TERM"), QByteArray("1")));
    // A recorder that merges as it goes holds its video open: its run is
    // seen writing it.
    if (realTimeMerge)
        settings.append(qMakePair(QByteArray("STANDIN_HOLD_VIDEO"), QByteArray("1")));
    if (untold)
        settings.append(qMakePair(QByteArray("STANDIN_PLAIN_PROGRESS"), QByteArray("1")));
    Scenario standin("live", settings);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    const QString name =
        QStringLiteral("saved at the quit ") + QString::fromLatin1(QTest::currentDataTag()).remove(',');
    QStringList options = liveOrOnDemand(true, name);
    if (!realTimeMerge)
        options.replaceInStrings(Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true),
                                 Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(false));
    TaskPtr task;
    if (untold) {
        QVERIFY(z3i8zeService()->startRun(options, untoldCheck("/quit")));
        QCOMPARE(created.count(), 1);
        task = created.takeFirst().at(0).value<TaskPtr>();
        QVERIFY(!task->liveKnown);
    } else {
        task = startAndWait(options, created);
        QVERIFY(task);
        QVERIFY(records.wait(60000));
    }
    // Where its kind is untold, that of the video it records.
    const QString video = QDir(saveDir()).filePath(name + (realTimeMerge ? ".ts" : ".mp4"));
    const QString folder = QDir(saveDir()).filePath(name);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(folder).isDir(), 10000);
    if (realTimeMerge)
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(video).size() > 0, 60000);
    const QByteArray recorded = realTimeMerge ? testsupport::readText(video).toUtf8() : QByteArray();

    testsupport::LogTail downloadLog(z3i8zeService()->downloadLogFile());
    QList<int> told;
    QElapsedTimer elapsed;
    elapsed.start();
    const QMetaObject::Connection telling =
        connect(z3i8zeService(), &Z3I8ZEService::savingAtQuit, this, [&told](int saving) { told << saving; });
    QVERIFY(testsupport::endRuns(saveLimitMs));
    disconnect(telling);
    QVERIFY(z3i8zeService()->processMap().isEmpty());
    // Told while it waited, and only then.
    QVERIFY(!told.isEmpty());
    QVERIFY(std::all_of(told.cbegin(), told.cend(), [](int saving) { return saving == 1; }));
    if (mergeMs > Z3I8ZEService::kEndGraceMs && !cut)
        QVERIFY2(elapsed.elapsed() >= mergeMs - 500, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(task->status, finished ? TaskStatus::SUCCESS : TaskStatus::FAILED);
    QCOMPARE(QFileInfo::exists(video), finished);
    if (realTimeMerge)
        QCOMPARE(testsupport::readText(video).toUtf8(), recorded);
    if (untold)
        QCOMPARE(records.count(), 0);
    // Its kind is what its video's ending tells; <name>.mp4 is the video of
    // a recording without real-time merge and of an on-demand download alike.
    QCOMPARE(task->liveKnown, !untold || (realTimeMerge && finished));
    QCOMPARE(task->isLive, task->liveKnown);
    QCOMPARE(task->videoPath(), video);
    if (finished)
        QVERIFY(isFileOfMark(video, task->videoMark));
    // A saved one's folder goes, as at a stop; a cut one's is the task's.
    QCOMPARE(QFileInfo::exists(folder), cut);
    QCOMPARE(task->ownsTmpFolder, cut);
    const QStringList kills = downloadLog.entries(QStringLiteral("WARNING")).filter(QStringLiteral("Killing"));
    if (cut) {
        QCOMPARE(kills.size(), 1);
        QVERIFY2(kills.first().contains(QStringLiteral("still being saved")), qPrintable(kills.first()));
    } else {
        QCOMPARE(kills, QStringList());
    }
    if (finished && cut) {
        QCOMPARE(RunOutcome::toldFailure(*task), QString());
        QVERIFY(readText(task->logFile).contains(RunOutcome::cutRecordingLine(task->fileName, true)));
    } else if (!finished) {
        // Not known to have been a recording, it is not told as one.
        QCOMPARE(RunOutcome::toldFailure(*task),
                 RunOutcome::failureMessage(task->fileName,
                                            untold ? QStringLiteral("the program was closed while the download ran")
                                                   : QStringLiteral("the program was closed before the recording was "
                                                                    "saved; what was recorded stays in its folder")));
    }

    // The next start stores it, cuts the cover of a saved one and tells of
    // a cut one.
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    QSignalSpy cutTold(z3i8zeService(), &Z3I8ZEService::recordingsCut);
    z3i8zeService()->recoverRuns();
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), task->status, 10000);
    QCOMPARE(storedOwnership(task->id), cut ? 1 : 0);
    QCOMPARE(cutIds(cutTold), cut && task->isLive ? QStringList{task->id} : QStringList());
    if (finished) {
        QTRY_VERIFY_WITH_TIMEOUT(coverSavedFor(covered, task, true), 60000);
        QVERIFY(isJpeg(task->coverPath()));
    }

    // Its Restart records beside it, under another name.
    restartUnderAnotherName(task);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(QFileInfo::exists(video), finished);
    if (realTimeMerge)
        QCOMPARE(testsupport::readText(video).toUtf8(), recorded);
    QCOMPARE(QFileInfo::exists(folder), cut);

    // "Remove file" takes what is the task's, its folder too.
    if (finished)
        downloadTaskService()->removedSuccessTask(task, true);
    else
        downloadTaskService()->removeFailedTask(task, true);
    QVERIFY(removalsDone());
    QCOMPARE(entriesNamedLike(saveDir(), task->fileName), QStringList());
}

void tst_Z3I8ZEService::killedRecordingKeepsWhatItRecorded_data()
{
    // What the journal entry of its run holds: the mark of the video it wrote as
    // it recorded, of its folder; what the video holds at the next start.
    QTest::addColumn<bool>("videoMarked");
    QTest::addColumn<QByteArray>("videoHolds");
    QTest::addColumn<bool>("finished");
    // Neither its live check nor its downloader told its kind: the journal
    // entry of its run marks the video its processes were seen writing, whose
    // ending tells that it records.
    QTest::addColumn<bool>("untold");
    // A line its downloader said, in its log.
    QTest::addColumn<QString>("said");
    // Why it failed.
    QTest::addColumn<QString>("reason");
    const QByteArray recorded = readBytes(m_recordedVideo);
    QVERIFY(!recorded.isEmpty());
    const QString killed = QStringLiteral("the program ended while the download ran");
    QTest::newRow("its video has what it recorded") << true << recorded << true << false << "" << "";
    // Without real-time merge nothing is merged before its end.
    QTest::newRow("no video, its parts in its folder") << false << QByteArray() << false << false << "" << killed;
    QTest::newRow("its video is empty") << true << QByteArray("") << false << false << "" << killed;
    QTest::newRow("its video has what it recorded, its kind untold") << true << recorded << true << true << ""
                                                                       << "";
    QTest::newRow("its video is empty, its kind untold") << true << QByteArray("") << false << true << "" << killed;
    // What no player reads is no video.
    const QString unreadable = QStringLiteral("Invalid data found when processing input");
    QTest::newRow("its video cannot be played") << true << QByteArray("recorded until the kill") << false << false
                                                << "" << CheckedOutcome::notPlayable(unreadable, false);
    QTest::newRow("its video cannot be played, its disk full")
        << true << QByteArray("recorded until the kill") << false << false
        << "ERROR: No space left on device : '/videos/x.ts'" << CheckedOutcome::notPlayable(unreadable, true);
}

// A recording that a kill of the program ended is kept at the next start
// with what it recorded as a stop would have left it: finished with its
// video, its log saying how it ended, its folder with it; without a video it
// is failed, its folder kept. It is told of, and its Restart records under
// another name, never over what it recorded.
void tst_Z3I8ZEService::killedRecordingKeepsWhatItRecorded()
{
    QFETCH(bool, videoMarked);
    QFETCH(QByteArray, videoHolds);
    QFETCH(bool, finished);
    QFETCH(bool, untold);
    QFETCH(QString, said);
    QFETCH(QString, reason);
    const QString name = QStringLiteral("killed recording ") + QString::fromLatin1(QTest::currentDataTag()).remove(',');
    QStringList options = liveOrOnDemand(true, name);
    z3i8zeService()->generateCommand(options);
    const TaskPtr task = Z3I8ZECommandLineParser().parse(options);
    task->command = joinStoredCommand(options);
    QVERIFY(task->isLiveRealTimeMerge);
    task->isLive = true;
    const QString video = task->videoPath();
    // As a run whose live check told nothing starts: taken for neither kind.
    task->isLive = !untold;
    task->liveKnown = !untold;
    task->logFile = Logger::fileOf(QStringLiteral("Tasks/") + name);
    Logger::get(QStringLiteral("Tasks/") + name, false)->info(QStringLiteral("Add download task"));
    if (!said.isEmpty())
        Logger::get(QStringLiteral("Tasks/") + name, false)->info(said);
    const QString folder = taskTemporaryFolder(*task);
    QVERIFY(QDir().mkpath(folder));
    const QString part = QDir(folder).filePath(QStringLiteral("00042.ts"));
    QVERIFY(testsupport::writeFile(part, "not merged yet"));
    task->ownsTmpFolder = true;
    task->tmpFolderMark = folderMark(folder);
    if (videoMarked) {
        QVERIFY(testsupport::writeFile(video, videoHolds));
        if (untold)
            task->videosHeldOpen << fileIdentity(video);
        else
            task->videoMark = fileMark(video);
    }
    // As the program left it, killed while the run went on.
    {
        const QString runs = QDir(CONFIG_FOLDER()).filePath(QStringLiteral("Runs"));
        RunJournal journal(runs);
        journal.begun(*task);
        if (untold && videoMarked) {
            // Looked for now and then while it runs.
            const QString mark = fileMark(video);
            const auto recorded = [&] {
                journal.takeMarks(*task);
                const QStringList files = QDir(runs).entryList({QStringLiteral("*.runs")}, QDir::Files);
                return std::any_of(files.cbegin(), files.cend(), [&](const QString &file) {
                    return readText(QDir(runs).filePath(file)).contains(mark);
                });
            };
            QTRY_VERIFY_WITH_TIMEOUT(recorded(), 10000);
        }
        journal.close();
    }

    QSignalSpy cutTold(z3i8zeService(), &Z3I8ZEService::recordingsCut);
    z3i8zeService()->recoverRuns();
    const int status = finished ? TaskStatus::SUCCESS : TaskStatus::FAILED;
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), status, 10000);
    QCOMPARE(storedOwnership(task->id), 1);
    QCOMPARE(cutIds(cutTold), QStringList{task->id});
    const QString ended = readText(task->logFile);
    if (finished) {
        QVERIFY(ended.contains(RunOutcome::cutRecordingLine(name, false)));
        QCOMPARE(RunOutcome::toldFailure(*task), QString());
    } else {
        QCOMPARE(RunOutcome::toldFailure(*task), RunOutcome::failureMessage(name, reason));
    }

    // Its kind as its video told it.
    QCOMPARE(storedNumber(QStringLiteral("SELECT isLive FROM tbl_task WHERE id = ?"), {task->id}), 1);

    // The task as the lists read it, with its marks.
    task->status = status;
    task->isLive = true;
    task->liveKnown = true;
    if (finished)
        task->videoMark = settledFileMark(video);
    QCOMPARE(task->fileName, name);
    restartUnderAnotherName(task);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(readText(part), QStringLiteral("not merged yet"));
    if (videoMarked)
        QCOMPARE(readBytes(video), videoHolds);
    QVERIFY(QDir(folder).removeRecursively());
    QFile::remove(video);
}

void tst_Z3I8ZEService::untoldRestartAfterANewStart_data()
{
    QTest::addColumn<int>("status");
    // Its video (<name>.mp4, without real-time merge) is there, marked.
    QTest::addColumn<bool>("video");
    QTest::newRow("failed, its folder") << int(TaskStatus::FAILED) << false;
    QTest::newRow("failed, its folder and its video") << int(TaskStatus::FAILED) << true;
    // Kept as a cut recording is, its video since removed by the user.
    QTest::newRow("finished, its folder") << int(TaskStatus::SUCCESS) << false;
}

// A run whose kind was never told may have recorded: once the program has
// been started again, its task as the store keeps it still says so, and its
// Restart takes over neither the folder it left nor its video. It records
// under another name, and both stay as they were.
void tst_Z3I8ZEService::untoldRestartAfterANewStart()
{
    QFETCH(int, status);
    QFETCH(bool, video);
    const QString name = QStringLiteral("untold restarted ") + QString::fromLatin1(QTest::currentDataTag()).remove(',');
    QStringList options = liveOrOnDemand(true, name);
    options.replaceInStrings(Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true),
                             Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(false));
    z3i8zeService()->generateCommand(options);
    const TaskPtr task = Z3I8ZECommandLineParser().parse(options);
    task->command = joinStoredCommand(options);
    task->isLive = false;
    task->liveKnown = false;
    task->status = status;
    const QString folder = taskTemporaryFolder(*task);
    QVERIFY(QDir().mkpath(folder));
    const QString part = QDir(folder).filePath(QStringLiteral("00042.ts"));
    QVERIFY(testsupport::writeFile(part, "not merged yet"));
    task->ownsTmpFolder = true;
    task->tmpFolderMark = folderMark(folder);
    QVERIFY(testsupport::writeFile(task->videoPath(), "recorded"));
    task->videoMark = fileMark(task->videoPath());
    QVERIFY(!task->videoMark.isEmpty());
    if (!video)
        QVERIFY(QFile::remove(task->videoPath()));

    // Stored, and read back as the next start reads it, over a connection
    // opened anew.
    TaskPtr stored;
    for (const QString &connection : {QStringLiteral("this start"), QStringLiteral("the next start")}) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
            db.setDatabaseName(DB_PATH());
            QVERIFY(db.open());
            TaskService service(db);
            if (!stored)
                QVERIFY(service.add(task));
            stored = std::dynamic_pointer_cast<Task>(service.findBy({{"id", task->id}}));
        }
        QSqlDatabase::removeDatabase(connection);
        QVERIFY(stored);
    }
    QVERIFY(!stored->liveKnown);
    QCOMPARE(*stored, *task);

    QCOMPARE(stored->fileName, name);
    restartUnderAnotherName(stored);
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(readText(part), QStringLiteral("not merged yet"));
    QCOMPARE(QFileInfo::exists(task->videoPath()), video);
    if (video)
        QCOMPARE(readText(task->videoPath()), QStringLiteral("recorded"));
    QVERIFY(QDir(folder).removeRecursively());
    QFile::remove(task->videoPath());
}

void tst_Z3I8ZEService::secretsStayOutOfLogs()
{
    Scenario standin("novideo");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QStringList options = baseOptions(m_localVideo, "secret");
    options << Z3I8ZECommand::KEY.command("kid:0123456789abcdef")
            << Z3I8ZECommand::HEADER.command("Cookie: session=topsecret")
            << Z3I8ZECommand::CUSTOM_PROXY.command("http://bob:hunter2@127.0.0.1:9");
    const TaskPtr task = startAndWait(options, created);
    QVERIFY(task);
    QVERIFY(finished.wait(30000));
    for (const QString &log : {task->logFile, z3i8zeService()->downloadLogFile()}) {
        const QString text = readText(log);
        QVERIFY(!text.contains("0123456789abcdef"));
        QVERIFY(!text.contains("topsecret"));
        QVERIFY(!text.contains("hunter2"));
    }
    // The stored command keeps them for a restart.
    QVERIFY(task->command.contains("--key=kid:0123456789abcdef"));
    QVERIFY(receivedArguments().contains("--header=Cookie: session=topsecret"));
}

void tst_Z3I8ZEService::givenParserDecidesLiveness_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("live");
    QTest::newRow("live") << int(ProbeParser::Live) << true;
    QTest::newRow("on demand") << int(ProbeParser::OnDemand) << false;
    // A failing probe must not keep the start waiting for ever; it told nothing.
    QTest::newRow("probe fails") << int(ProbeParser::Throws) << false;
}

void tst_Z3I8ZEService::givenParserDecidesLiveness()
{
    QFETCH(int, answer);
    QFETCH(bool, live);
    Scenario standin("novideo");
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    // The address has no known suffix: only the given parser can probe it.
    auto parser = std::make_shared<ProbeParser>(m_localVideo, ProbeParser::Answer(answer));
    QVERIFY(z3i8zeService()->startRun(baseOptions(m_localVideo, "probe"), parser));
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).value<TaskPtr>()->isLive, live);
    QCOMPARE(created.at(0).at(0).value<TaskPtr>()->liveKnown, answer != int(ProbeParser::Throws));
    QVERIFY(finished.wait(30000));
}

void tst_Z3I8ZEService::untoldLiveCheck_data()
{
    QTest::addColumn<bool>("live");
    // The user saves a copy of the other ending beside it while it runs.
    QTest::addColumn<bool>("userCopy");
    QTest::newRow("an on-demand video") << false << false;
    QTest::newRow("a recording") << true << false;
    QTest::newRow("a recording beside the user's copy") << true << true;
}

// The live check could not read the stream's first variant (one 503): the
// download that saved its video is finished by the video it saved, of
// either ending, and owns that file only.
void tst_Z3I8ZEService::untoldLiveCheck()
{
    QFETCH(bool, live);
    QFETCH(bool, userCopy);
    const QString name = QStringLiteral("untold ") + QString::fromLatin1(QTest::currentDataTag()).remove('\'');
    const QDir save(saveDir());
    const auto parser = untoldCheck("/busy");
    // A recording that ends by itself, as a stream that ends does.
    Scenario standin(live ? "live" : "vod", {{"STANDIN_LIVE_LINES", "10"}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy liveRecords(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                              &Z3I8ZEService::progressChanged));
    QSignalSpy kept(downloadTaskService(), &DownloadTaskService::videosSpared);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    const QString log = z3i8zeService()->downloadLogFile();
    const int errorsBefore = errorEntries(log);
    // As the download page asks, live real-time merge on.
    QStringList options = liveOrOnDemand(live, name);
    if (!live)
        options << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true);
    QVERIFY(z3i8zeService()->startRun(options, parser));
    QCOMPARE(created.count(), 1);
    const TaskPtr task = created.takeFirst().at(0).value<TaskPtr>();
    QVERIFY(!task->liveKnown);
    const QString copy = save.filePath(name + ".mp4");
    if (userCopy) {
        QVERIFY(liveRecords.wait(60000));
        QVERIFY(testsupport::writeFile(copy, "the user's copy"));
    }
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QCOMPARE(task->status, TaskStatus::SUCCESS);
    QCOMPARE(task->isLive, live);
    const QString video = save.filePath(name + (live ? ".ts" : ".mp4"));
    QCOMPARE(task->videoPath(), video);
    QVERIFY(!task->videoMark.isEmpty());
    QCOMPARE(readText(task->logFile).contains("saved no video"), false);
    // Its cover is cut from it (a second of a recording may give none).
    QTRY_VERIFY_WITH_TIMEOUT(coverSavedFor(covered, task) || errorEntries(log) > errorsBefore, 30000);

    // "Remove file" takes the video it saved, and nothing else.
    downloadTaskService()->removedSuccessTask(task, true);
    QVERIFY(removalsDone());
    QVERIFY(!QFileInfo::exists(video));
    QCOMPARE(QFileInfo::exists(copy), userCopy);
    QCOMPARE(kept.count(), 0);
    QFile::remove(copy);
}

void tst_Z3I8ZEService::kindToldByTheDownloader_data()
{
    // What the live check met: "503" (the first variant), "404", "silent" (no
    // answer a moment ago) or "page" (not a playlist).
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("live");
    for (const char *source : {"503", "404", "silent", "page"}) {
        QTest::addRow("%s, an on-demand download", source) << QString::fromLatin1(source) << false;
        QTest::addRow("%s, a recording", source) << QString::fromLatin1(source) << true;
    }
}

// A live check that failed tells nothing: the download is what its
// downloader's first progress line says it is, a recording or not, and is
// shown, sized, stored and finished as that. The downloader gets the
// command it would have got.
void tst_Z3I8ZEService::kindToldByTheDownloader()
{
    QFETCH(QString, source);
    QFETCH(bool, live);
    const QString name = QStringLiteral("told ") + QString::fromLatin1(QTest::currentDataTag()).remove(',');
    QString check;
    if (source == "503") {
        m_server->setBody("/told/master.m3u8", testsupport::kOneVariantMaster);
        m_server->setStatus("/told/variant.m3u8", 503);
        check = "/told/master.m3u8";
    } else if (source == "404") {
        m_server->setStatus("/told/gone.m3u8", 404);
        check = "/told/gone.m3u8";
    } else if (source == "silent") {
        m_server->setStall("/told/silent.m3u8");
        check = "/told/silent.m3u8";
    } else {
        m_server->setBody("/told/page.m3u8", "<!DOCTYPE html><html><body>Sign in</body></html>", "text/html");
        check = "/told/page.m3u8";
    }
    const auto parser = std::make_shared<M3U8MediaParser>(m_server->url(check).toString());
    if (source == "silent")
        QCOMPARE(parser->getStreamInfos(), QList<StreamInfo>()); // as the home page's list did
    Scenario standin(live ? "live" : "vod", {{"STANDIN_LIVE_LINES", "10"}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy vodRecords(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                             &Z3I8ZEService::progressChanged));
    QSignalSpy liveRecords(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                              &Z3I8ZEService::progressChanged));
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    QStringList options = liveOrOnDemand(live, name);
    if (!live)
        options << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true);
    QElapsedTimer started;
    started.start();
    QVERIFY(z3i8zeService()->startRun(options, parser));
    // Those of the check are written by now.
    const QString log = z3i8zeService()->downloadLogFile();
    const int errorsBefore = errorEntries(log);
    // The silence of a moment ago is not waited for again.
    if (source == "silent")
        QVERIFY2(started.elapsed() < M3U8MediaParser::kFetchTimeoutMs / 2, qPrintable(QString::number(started.elapsed())));
    QCOMPARE(created.count(), 1);
    const TaskPtr task = created.takeFirst().at(0).value<TaskPtr>();
    QVERIFY(!task->liveKnown);
    QVERIFY(!task->isLive);

    QSignalSpy &told = live ? liveRecords : vodRecords;
    QVERIFY(told.wait(60000));
    QVERIFY(task->liveKnown);
    QCOMPARE(task->isLive, live);
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QCOMPARE(task->status, TaskStatus::SUCCESS);
    QCOMPARE((live ? vodRecords : liveRecords).count(), 0);
    QCOMPARE(task->videoPath(), QDir(saveDir()).filePath(name + (live ? ".ts" : ".mp4")));
    QVERIFY(!task->videoMark.isEmpty());
    // The stand-in's on-demand lines tell 1.50MB in all.
    const QString size = live ? QStringLiteral("0MB") : QStringLiteral("1.50MB");
    QCOMPARE(task->size, size);
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::SUCCESS, 10000);
    QCOMPARE(storedNumber(QStringLiteral("SELECT isLive FROM tbl_task WHERE id = ?"), {task->id}), live ? 1 : 0);
    QCOMPARE(storedText(QStringLiteral("SELECT size FROM tbl_task WHERE id = ?"), {task->id}), size);
    QCOMPARE(receivedArguments(), toProcessArguments(options));
    // Its cover is cut from it (a second of a recording may give none).
    QTRY_VERIFY_WITH_TIMEOUT(coverSavedFor(covered, task) || errorEntries(log) > errorsBefore, 30000);
}

void tst_Z3I8ZEService::videoIsTheFileItsRunWrote_data()
{
    // How the downloader writes its video (STANDIN_WRITE_VIDEO): "part" as a
    // Restart that carries on with the part its earlier run left in its
    // temporary folder, "held" where it goes, "" at its end, unseen.
    QTest::addColumn<QByteArray>("writes");
    // The user copies a video to <name>.ts while it runs.
    QTest::addColumn<bool>("userCopy");
    QTest::addColumn<bool>("finished");
    QTest::newRow("a Restart carrying on with its part, beside the user's copy") << QByteArray("part") << true << true;
    QTest::newRow("written where it goes, beside the user's copy") << QByteArray("held") << true << true;
    QTest::newRow("written at its end, beside the user's copy") << QByteArray() << true << false;
    QTest::newRow("written at its end, alone") << QByteArray() << false << true;
}

// Its downloader tells progress in lines of neither known form, and its
// live check told nothing: which ending it saved is known only by the file
// its processes were seen writing, renamed into place or not, else by what
// was written while it ran. Of two files it may have written, neither is
// taken for its own: both stay, and it says so.
void tst_Z3I8ZEService::videoIsTheFileItsRunWrote()
{
    QFETCH(QByteArray, writes);
    QFETCH(bool, userCopy);
    QFETCH(bool, finished);
    const QString name = QStringLiteral("wrote ") + QString::fromLatin1(QTest::currentDataTag()).remove('\'').remove(',');
    const QDir save(saveDir());
    const auto check = [this] { return untoldCheck("/wrote"); };
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finishedSpy(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    QSignalSpy kept(downloadTaskService(), &DownloadTaskService::videosSpared);
    // As the download page asks, live real-time merge on.
    const QStringList options = baseOptions(m_localVideo, name) << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true);

    TaskPtr earlier;
    QString partMark;
    if (writes == "part") {
        // The earlier run was cut short, its part left in its folder. Its
        // downloader told it was no recording: a run of a kind never told
        // leaves its Restart nothing to carry on in.
        Scenario cut("vod", {{"STANDIN_WRITE_VIDEO", "part-cut"}});
        QVERIFY(z3i8zeService()->startRun(QStringList(options), check()));
        earlier = created.takeFirst().at(0).value<TaskPtr>();
        QVERIFY(finishedSpy.wait(60000));
        QCOMPARE(earlier->status, TaskStatus::FAILED);
        QVERIFY(earlier->liveKnown);
        partMark = fileMark(save.filePath(name + "/merged.part"));
        QVERIFY(!partMark.isEmpty());
        finishedSpy.clear();
    }
    Scenario standin("vod", {{"STANDIN_PLAIN_PROGRESS", "1"}, {"STANDIN_WRITE_VIDEO", writes}});
    QVERIFY(z3i8zeService()->startRun(earlier ? splitStoredCommand(earlier->command) : QStringList(options),
                                    check(), earlier));
    QCOMPARE(created.count(), 1);
    const TaskPtr task = created.takeFirst().at(0).value<TaskPtr>();
    QVERIFY(!task->liveKnown);
    const QString video = save.filePath(name + ".mp4");
    const QString copy = save.filePath(name + ".ts");
    if (userCopy) {
        fileClockAfterTick(); // a copy made during the run, as its times tell
        QVERIFY(QFile::copy(m_localVideo, copy));
    }
    QVERIFY(finishedSpy.wait(60000));
    QCOMPARE(finishedSpy.at(0).at(1).toBool(), finished);
    QVERIFY(QFileInfo::exists(video));
    QCOMPARE(QFileInfo::exists(copy), userCopy);
    if (finished) {
        QCOMPARE(task->status, TaskStatus::SUCCESS);
        QCOMPARE(task->videoPath(), video);
        QVERIFY(!task->isLive);
        QVERIFY(isFileOfMark(video, task->videoMark));
        if (!partMark.isEmpty())
            QVERIFY(task->videoMark.startsWith(partMark + ':'));
        QTRY_VERIFY_WITH_TIMEOUT(coverSavedFor(covered, task), 30000);
        // "Remove file" takes the video it saved, never the user's copy.
        downloadTaskService()->removedSuccessTask(task, true);
    } else {
        QCOMPARE(task->status, TaskStatus::FAILED);
        QVERIFY(task->videoMark.isEmpty());
        const QString told = finishedSpy.at(0).at(2).toString();
        QVERIFY2(told.contains('"' + name + ".mp4\"") && told.contains('"' + name + ".ts\"")
                     && told.contains("both are kept"),
                 qPrintable(told));
        QCOMPARE(RunOutcome::toldFailure(*task), RunOutcome::failureMessage(task->fileName, told));
        downloadTaskService()->removeFailedTask(task, true);
    }
    QVERIFY(removalsDone());
    QCOMPARE(QFileInfo::exists(video), !finished);
    QCOMPARE(QFileInfo::exists(copy), userCopy);
    QCOMPARE(kept.count(), 0);
    QFile::remove(video);
    QFile::remove(copy);
    if (earlier)
        downloadTaskService()->removeFailedTask(earlier, true);
    QVERIFY(removalsDone());
}

void tst_Z3I8ZEService::deletedUntoldDownloadKeepsTheUsersCopy_data()
{
    // Its downloader merges <name>.mp4, the ending its flags name, as it is
    // asked to end.
    QTest::addColumn<bool>("mergesOnTerm");
    // The user copies a video to <name>.ts, the other ending, while it runs.
    QTest::addColumn<bool>("userCopy");
    QTest::newRow("the user's copy of the other ending, nothing merged") << false << true;
    QTest::newRow("the user's copy beside the video it merged as it stopped") << true << true;
    QTest::newRow("the video it merged as it stopped, alone") << true << false;
}

// A running download whose kind neither its live check nor its downloader
// told is deleted with its files: what goes is its video as the rule of its
// end tells it, the one it wrote as it stopped; a copy of the other ending
// made while it ran stays, and the bar names it.
void tst_Z3I8ZEService::deletedUntoldDownloadKeepsTheUsersCopy()
{
    QFETCH(bool, mergesOnTerm);
    QFETCH(bool, userCopy);
    const QString name =
        QStringLiteral("deleted untold ") + QString::fromLatin1(QTest::currentDataTag()).remove('\'').remove(',');
    const QDir save(saveDir());
    Scenario standin("hold", {{"STANDIN_PLAIN_PROGRESS", "1"}, {"STANDIN_MERGE_ON_TERM", mergesOnTerm ? "1" : ""}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy told(downloadTaskService(), &DownloadTaskService::videosSpared);
    // As the download page asks, live real-time merge on: a recording's
    // video would be <name>.ts.
    QVERIFY(z3i8zeService()->startRun(
        baseOptions(m_localVideo, name) << Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true), untoldCheck("/deleted")));
    QCOMPARE(created.count(), 1);
    const TaskPtr task = created.takeFirst().at(0).value<TaskPtr>();
    QVERIFY(!task->liveKnown);
    const QString video = save.filePath(name + ".mp4");
    const QString copy = save.filePath(name + ".ts");
    QCOMPARE(task->videoPath(), video);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(taskTemporaryFolder(*task)).isDir(), 10000);
    if (userCopy) {
        fileClockAfterTick(); // made during the run, as its times tell
        QVERIFY(QFile::copy(m_localVideo, copy));
    }
    QPointer<QProcess> process = z3i8zeService()->processMap().value(*task->pid);
    QVERIFY(process);

    downloadTaskService()->removeDownloadingTask(task, true);
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), Z3I8ZEService::kEndGraceMs + 10000);
    QVERIFY(removalsDone());
    QVERIFY(!task->liveKnown);
    QCOMPARE(entriesNamedLike(saveDir(), name), userCopy ? QStringList{name + ".ts"} : QStringList());
    if (userCopy) {
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(4).toStringList(), QStringList{name + ".ts"});
        QVERIFY(QFile::remove(copy));
    } else {
        QCOMPARE(told.count(), 0);
    }
}

void tst_Z3I8ZEService::failedCoverIsLogged()
{
    Scenario standin("vod");
    cfg().set(cfg().ffmpegPath, m_work.filePath("no-ffmpeg"));
    const QString log = z3i8zeService()->downloadLogFile();
    const int before = errorEntries(log);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, "no cover"), created);
    QVERIFY(task);
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(errorEntries(log) - before, 1, 30000);
    cfg().set(cfg().ffmpegPath, testsupport::ffmpegProgram());
    QCOMPARE(covered.count(), 0);
    QCOMPARE(task->status, TaskStatus::SUCCESS);
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::SUCCESS, 10000);
}

void tst_Z3I8ZEService::coverUsesProgramSetWhenDownloadEnds_data()
{
    QTest::addColumn<bool>("workingAtEnd");
    QTest::newRow("working program, changed afterwards") << true;
    QTest::newRow("missing program, mended afterwards") << false;
}

void tst_Z3I8ZEService::coverUsesProgramSetWhenDownloadEnds()
{
    QFETCH(bool, workingAtEnd);
    const QString working = testsupport::ffmpegProgram();
    const QString missing = m_work.filePath("no-ffmpeg");

    Scenario standin("vod");
    cfg().set(cfg().ffmpegPath, workingAtEnd ? working : missing);
    const QString log = z3i8zeService()->downloadLogFile();
    const int before = errorEntries(log);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    // The setting changes as soon as the end is announced, while the cover is still being cut.
    auto c = connect(z3i8zeService(), &Z3I8ZEService::taskEnded, this,
                     [&] { cfg().set(cfg().ffmpegPath, workingAtEnd ? missing : working); });
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, workingAtEnd ? "cover kept" : "cover lost"), created);
    QVERIFY(task);
    QVERIFY(finished.wait(30000));
    disconnect(c);
    if (workingAtEnd) {
        QVERIFY(covered.count() == 1 || covered.wait(30000));
        QVERIFY(isJpeg(task->coverPath()));
        QCOMPARE(errorEntries(log), before);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(errorEntries(log) - before, 1, 30000);
        QCOMPARE(covered.count(), 0);
    }
    cfg().set(cfg().ffmpegPath, working);
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::SUCCESS, 10000);
}

void tst_Z3I8ZEService::removeStoredTasks_data()
{
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<bool>("deleteFile");
    // "row": read by id; "summary": as the lists read it after a restart;
    // "selection": so, and removed with the selected tasks.
    QTest::addColumn<QString>("readBack");
    // What an older version stored of the ownership: "no ownership" (stored
    // before there was any) or "no mark" (not which folder it was).
    QTest::addColumn<QString>("olderStore");
    // The user makes <save>/<name>/ after the end, removing the run's own first.
    QTest::addColumn<bool>("userFolder");
    QTest::addColumn<bool>("folderRemains");
    QTest::newRow("finished, files deleted") << QByteArray("vod") << true << "" << "" << false << false;
    QTest::newRow("finished, files kept") << QByteArray("vod") << false << "" << "" << false << false;
    // Which file its video is is stored with it; an older version's row
    // without it owns the video its run made.
    QTest::newRow("finished, after a restart") << QByteArray("vod") << true << "summary" << "" << false << false;
    QTest::newRow("finished, after a restart, of a selection")
        << QByteArray("vod") << true << "selection" << "" << false << false;
    QTest::newRow("finished, stored without its video's mark")
        << QByteArray("vod") << true << "summary" << "no video mark" << false << false;
    QTest::newRow("failed, files deleted") << QByteArray("fail") << true << "" << "" << false << false;
    QTest::newRow("failed, files kept") << QByteArray("fail") << false << "" << "" << false << true;
    // Whether the task's run made its folder is stored with it.
    QTest::newRow("failed, read back from the database") << QByteArray("fail") << true << "row" << "" << false
                                                         << false;
    QTest::newRow("failed, after a restart") << QByteArray("fail") << true << "summary" << "" << false << false;
    QTest::newRow("failed, after a restart, of a selection")
        << QByteArray("fail") << true << "selection" << "" << false << false;
    // Stored before the ownership was: not known, so kept.
    QTest::newRow("failed, stored by an older version")
        << QByteArray("fail") << true << "summary" << "no ownership" << false << true;
    QTest::newRow("failed, ownership stored without its mark")
        << QByteArray("fail") << true << "summary" << "no mark" << false << true;
    // A 404 makes no folder: the name is not the task's.
    QTest::newRow("failed before making its folder") << QByteArray("notfound") << true << "" << "" << true << true;
    QTest::newRow("failed before making its folder, after a restart")
        << QByteArray("notfound") << true << "summary" << "" << true << true;
    // Only the very folder its run ended with is the task's.
    QTest::newRow("failed, folder made again by the user") << QByteArray("fail") << true << "" << "" << true << true;
    QTest::newRow("failed, folder made again by the user, after a restart")
        << QByteArray("fail") << true << "summary" << "" << true << true;
    QTest::newRow("failed, folder made again by the user, of a selection")
        << QByteArray("fail") << true << "selection" << "" << true << true;
}

void tst_Z3I8ZEService::removeStoredTasks()
{
    QFETCH(QByteArray, scenario);
    QFETCH(bool, deleteFile);
    QFETCH(QString, readBack);
    QFETCH(QString, olderStore);
    QFETCH(bool, userFolder);
    QFETCH(bool, folderRemains);
    Scenario standin(scenario);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    const QString name = QString::fromLatin1("stored-" + scenario + (deleteFile ? "-del" : "-keep")) + "-"
        + QString::fromLatin1(QTest::currentDataTag()).section(',', -1).simplified().replace(' ', '-');
    TaskPtr task = startAndWait(baseOptions(m_localVideo, name), created);
    QVERIFY(task);
    QVERIFY(finished.wait(30000));
    const bool success = finished.at(0).at(1).toBool();
    if (success)
        QTRY_VERIFY_WITH_TIMEOUT(!covered.isEmpty(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), task->status, 10000);
    const QString video = QDir(saveDir()).filePath(name + ".mp4");
    const QString tmpFolder = QDir(saveDir()).filePath(name);
    const QString photo = QDir(tmpFolder).filePath("beach.jpg");
    QCOMPARE(QFileInfo::exists(video), success);
    const bool leftFolder = scenario == "fail";
    QCOMPARE(QFileInfo::exists(tmpFolder), leftFolder);
    QCOMPARE(task->ownsTmpFolder, leftFolder);
    QCOMPARE(storedOwnership(task->id), int(leftFolder));
    if (userFolder) {
        QVERIFY(QDir(tmpFolder).removeRecursively());
        QVERIFY(QDir().mkpath(tmpFolder) && testsupport::writeFile(photo, "sand"));
    }
    if (olderStore == "no ownership")
        QVERIFY(runSql("DELETE FROM tbl_task_folder WHERE id = '" + task->id + "'"));
    else if (olderStore == "no mark")
        QVERIFY(runSql("UPDATE tbl_task_folder SET tmpFolderMark = NULL WHERE id = '" + task->id + "'"));
    else if (olderStore == "no video mark")
        QVERIFY(runSql("DELETE FROM tbl_task_folder WHERE id = '" + task->id + "'"));

    // A summary leaves the log out.
    const QString logFile = task->logFile;
    if (readBack == "row") {
        TaskPtr stored;
        sqlRequest(this, QStringLiteral("taskService"), QStringLiteral("findBy"),
                   [&stored](const QVariant &answer) { stored = answer.value<TaskPtr>(); },
                   {{QStringLiteral("id"), task->id}});
        QTRY_VERIFY_WITH_TIMEOUT(stored, 10000);
        Task expected = *task;
        expected.pid.reset(); // never stored
        QVERIFY(*stored == expected);
        task = stored;
    } else if (readBack == "summary" || readBack == "selection") {
        TaskPtr summary;
        sqlRequest(
            this, QStringLiteral("taskService"), QStringLiteral("listSummaries"),
            [&summary, &task](const QVariant &answer) {
                for (const TaskSummary &row : answer.value<QList<TaskSummary>>()) {
                    if (row.id == task->id)
                        summary = row.toTask();
                }
            },
            {{QStringLiteral("status"), task->status}, {QStringLiteral("limit"), 1000}, {QStringLiteral("after"), {}}});
        QTRY_VERIFY_WITH_TIMEOUT(summary, 10000);
        QVERIFY(TaskSummary::isSummaryOf(*summary));
        task = summary;
    }
    if (success && readBack == "selection")
        downloadTaskService()->removeFinishedTasks({task}, deleteFile);
    else if (success)
        downloadTaskService()->removedSuccessTask(task, deleteFile);
    else if (readBack == "selection")
        downloadTaskService()->removeFailedTasks({task}, deleteFile);
    else
        downloadTaskService()->removeFailedTask(task, deleteFile);
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), -1, 10000);
    // Answers come in the order of the requests: once this one is in, so is
    // every answer the removal waited for.
    bool answered = false;
    sqlRequest(this, QStringLiteral("taskService"), QStringLiteral("count"),
               [&answered](const QVariant &) { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QVERIFY(removalsDone());
    if (success) {
        QCOMPARE(QFileInfo::exists(video), !deleteFile);
        QVERIFY(QFileInfo::exists(task->coverPath()));
        QVERIFY(QFileInfo::exists(logFile));
    } else {
        QCOMPARE(QFileInfo::exists(tmpFolder), folderRemains);
    }
    if (userFolder)
        QCOMPARE(readText(photo), QStringLiteral("sand"));
    QDir(tmpFolder).removeRecursively();
}

// A guard that dies or cannot be found costs one warning; the downloads go
// on, and the next one starts the guard again.
void tst_Z3I8ZEService::guardThatCannotRunIsWarnedOnce()
{
    ProcessGuard *guard = z3i8zeService()->processGuard();
    const QString log = z3i8zeService()->downloadLogFile();
    auto warnings = [&log] { return readText(log).count(QStringLiteral(" - WARNING - No process guard")); };
    const int before = warnings();
    Scenario standin("novideo");
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QVERIFY(z3i8zeService()->startRun(baseOptions(m_localVideo, "guarded")));
    const qint64 first = guard->processId();
    QVERIFY(first > 0);
    QVERIFY(processRuns(first));

    const QString working = guard->program();
    guard->setProgram(m_work.filePath(QStringLiteral("no-guard")));
    QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
    QTRY_COMPARE_WITH_TIMEOUT(guard->processId(), 0, 10000);
    QVERIFY(z3i8zeService()->startRun(baseOptions(m_localVideo, "unguarded a")));
    QVERIFY(z3i8zeService()->startRun(baseOptions(m_localVideo, "unguarded b")));
    QCOMPARE(guard->processId(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 30000);
    QCOMPARE(warnings() - before, 1);

    guard->setProgram(working);
    QVERIFY(z3i8zeService()->startRun(baseOptions(m_localVideo, "guarded again")));
    QVERIFY(guard->processId() > 0);
    QVERIFY(guard->processId() != first);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 4, 30000);
    QCOMPARE(warnings() - before, 1);
}

void tst_Z3I8ZEService::nothingStartsOnceTheQuitHasBegun_data()
{
    // What asks for a start while the quit waits: "start" (a new download),
    // "restart" (a Restart of a stored task, whose row is read first and
    // answered while the quit waits).
    QTest::addColumn<QString>("asker");
    QTest::newRow("a download asked for") << "start";
    QTest::newRow("a Restart answered") << "restart";
}

// Once a quit has begun nothing starts: a start asked for while it waits for
// a recording's merge is refused and logged, and the quit is over once that
// merge is done, with nothing of a later run left.
void tst_Z3I8ZEService::nothingStartsOnceTheQuitHasBegun()
{
    QFETCH(QString, asker);
    constexpr int kMergeMs = 2000;
    const QString name = "merging at the quit, " + asker;
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    TaskPtr stored;
    if (asker == "restart") {
        Scenario failing("fail");
        const TaskPtr failed = startAndWait(baseOptions(m_localVideo, name + " earlier"), created);
        QVERIFY(failed);
        QVERIFY(finished.wait(30000));
        QTRY_COMPARE_WITH_TIMEOUT(storedStatus(failed->id), TaskStatus::FAILED, 10000);
        // As the failed list holds it: its command is read by id.
        stored = TaskSummary::of(*failed).toTask();
        QVERIFY(TaskSummary::isSummaryOf(*stored));
    }
    Scenario standin("live", {{"STANDIN_MERGE_AT_END_MS", QByteArray::number(kMergeMs)}});
    const TaskPtr recording = startAndWait(mergedAtItsEnd(name), created);
    QVERIFY(recording);
    QVERIFY(records.wait(60000));

    testsupport::LogTail log(z3i8zeService()->downloadLogFile());
    QSignalSpy ended(z3i8zeService(), &Z3I8ZEService::runsEnded);
    RestartQueue restarts;
    QSignalSpy restarted(&restarts, &RestartQueue::restarted);
    bool started = false;
    QElapsedTimer elapsed;
    elapsed.start();
    z3i8zeService()->endRuns();
    QVERIFY(z3i8zeService()->isQuitting());
    // The quit waits for it to save what it recorded.
    QCOMPARE(z3i8zeService()->recordingPhase(recording, true), RecordingPhase::Saving);
    if (asker == "start")
        QTimer::singleShot(200, this, [&] { started = z3i8zeService()->startRun(baseOptions(m_localVideo, name)); });
    else
        QVERIFY(restarts.add(stored));
    QVERIFY(ended.wait(kMergeMs + 30000));
    QVERIFY2(elapsed.elapsed() >= kMergeMs - 500, qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(!z3i8zeService()->isQuitting());
    QVERIFY(!started);
    if (asker == "restart") {
        QCOMPARE(restarted.count(), 1);
        QVERIFY(!restarted.first().at(0).toBool());
    }
    QCOMPARE(created.count(), 0);
    QCOMPARE(log.entries(QStringLiteral("WARNING")).filter(QStringLiteral("not started: the program is quitting")).size(),
             1);
    QVERIFY(z3i8zeService()->processMap().isEmpty());
    // What it waited for was saved.
    QCOMPARE(recording->status, TaskStatus::SUCCESS);
    QVERIFY(QFile::remove(recording->videoPath()));
}

void tst_Z3I8ZEService::endsLeaveTheMuxerToItsDownloader_data()
{
    // How the recording ends: "stopped", "deleted" (without "Remove file")
    // or "quit".
    QTest::addColumn<QString>("end");
    QTest::newRow("stopped") << "stopped";
    QTest::newRow("deleted, its files kept") << "deleted";
    QTest::newRow("ended by a quit") << "quit";
}

// Without real-time merging a recorder's muxer writes the video's index as
// it ends, once its downloader asks it to; asked a second time meanwhile,
// it drops the index. Every end asks the downloader alone, and its video is
// saved whole.
void tst_Z3I8ZEService::endsLeaveTheMuxerToItsDownloader()
{
    QFETCH(QString, end);
    Scenario standin("live", {{"STANDIN_MUXER_FINISH_MS", "500"}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    const QString name = "muxed, " + QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(','));
    const TaskPtr task = startAndWait(mergedAtItsEnd(name), created);
    QVERIFY(task);
    QVERIFY(records.wait(60000));
    const QString video = task->videoPath();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(video).size() > 0, 10000);

    if (end == "stopped") {
        QVERIFY(downloadTaskService()->finishLiveRecordingTask(task));
        QVERIFY(finished.wait(30000));
        QCOMPARE(task->status, TaskStatus::SUCCESS);
    } else if (end == "deleted") {
        downloadTaskService()->removeDownloadingTask(task, false);
        bool gone = false;
        z3i8zeService()->whenGone(task, [&gone] { gone = true; });
        QTRY_VERIFY_WITH_TIMEOUT(gone, 30000);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(storedStatus(task->id), -1);
    } else {
        QVERIFY(testsupport::endRuns());
        QCOMPARE(task->status, TaskStatus::SUCCESS);
    }
    QVERIFY(removalsDone());
    // With its index: FFmpeg reads it.
    const VideoCheck::Answer read = VideoCheck::of(testsupport::ffmpegProgram(), video, QDeadlineTimer(30000));
    QVERIFY2(read.verdict == VideoCheck::Verdict::Playable, qPrintable(read.reason));
    QVERIFY(QFile::remove(video));
    QDir(taskTemporaryFolder(*task)).removeRecursively();
}

void tst_Z3I8ZEService::quitKeepsADownloadFetchedWhole_data()
{
    // Its downloader's last progress line told all of it fetched.
    QTest::addColumn<bool>("whole");
    QTest::newRow("its downloader told all of it fetched") << true;
    QTest::newRow("its downloader had fetched part of it") << false;
}

// A download whose downloader had fetched all of it, and saves its video as
// the quit asks it to end, is finished as at its own end, its cover cut at
// the next start; one that had fetched part of it fails, the quit its
// reason, owning the video its downloader merged as it ended.
void tst_Z3I8ZEService::quitKeepsADownloadFetchedWhole()
{
    QFETCH(bool, whole);
    const QString name = QStringLiteral("fetched at the quit, ") + (whole ? "whole" : "in part");
    Scenario standin(whole ? "vod" : "hold",
                     {{whole ? "STANDIN_MERGE_AFTER_MS" : "STANDIN_MERGE_ON_TERM", whole ? "60000" : "1"}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    const TaskPtr task = startAndWait(baseOptions(m_localVideo, name), created);
    QVERIFY(task);
    // Its last line so far, in its log as it came.
    QTRY_VERIFY_WITH_TIMEOUT(readText(task->logFile).contains(whole ? "3/3 " : "1/100 "), 30000);

    QVERIFY(testsupport::endRuns());
    QCOMPARE(task->status, whole ? TaskStatus::SUCCESS : TaskStatus::FAILED);
    QCOMPARE(RunOutcome::toldFailure(*task),
             whole ? QString()
                   : RunOutcome::failureMessage(name, QStringLiteral("the program was closed while the download ran")));
    QVERIFY(!task->videoMark.isEmpty());
    QCOMPARE(task->videoMark, settledFileMark(task->videoPath()));

    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    z3i8zeService()->recoverRuns();
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), task->status, 10000);
    if (whole) {
        QTRY_VERIFY_WITH_TIMEOUT(coverSavedFor(covered, task, true), 60000);
        downloadTaskService()->removedSuccessTask(task, true);
    } else {
        downloadTaskService()->removeFailedTask(task, true);
    }
    QVERIFY(removalsDone());
    QCOMPARE(entriesNamedLike(saveDir(), name), QStringList());
}

void tst_Z3I8ZEService::restartReplacesOnlyOnceSaved_data()
{
    // What the Restart's downloader does: "notfound" (the stream is gone),
    // "vod" (it saves the video anew).
    QTest::addColumn<QByteArray>("scenario");
    // The earlier run's downloader saved a video no player reads (cut to 48
    // bytes), so that its task failed; else its task is one a quit failed.
    QTest::addColumn<bool>("earlierUnplayable");
    // The Restart's video is cut so too.
    QTest::addColumn<bool>("restartUnplayable");
    QTest::newRow("the restart saves nothing") << QByteArray("notfound") << false << false;
    QTest::newRow("the restart saves its video") << QByteArray("vod") << false << false;
    QTest::newRow("the restart saves a video no player reads") << QByteArray("vod") << false << true;
    QTest::newRow("an earlier video no player reads, the restart saves nothing")
        << QByteArray("notfound") << true << false;
    QTest::newRow("an earlier video no player reads, the restart saves its video")
        << QByteArray("vod") << true << false;
}

// A failed download owns the video its run left (as one a quit ended, or
// one that no player reads). Its Restart saves under a name of its own and
// its video takes that one's place only once saved, as a video FFmpeg
// reads, the task taking that name again; a Restart that saves nothing, or
// nothing that plays, leaves that video as it was.
void tst_Z3I8ZEService::restartReplacesOnlyOnceSaved()
{
    QFETCH(QByteArray, scenario);
    QFETCH(bool, earlierUnplayable);
    QFETCH(bool, restartUnplayable);
    const bool saves = scenario == "vod" && !restartUnplayable;
    const QString name = QStringLiteral("replaced once saved, ")
        + QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(','));
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    TaskPtr earlier;
    if (earlierUnplayable) {
        Scenario cut("vod", {{"STANDIN_CUT_VIDEO", "48"}});
        earlier = startAndWait(baseOptions(m_localVideo, name), created);
        QVERIFY(earlier);
        QVERIFY(finished.wait(60000));
        QCOMPARE(earlier->status, TaskStatus::FAILED);
        finished.clear();
    } else {
        QStringList options = baseOptions(m_localVideo, name);
        z3i8zeService()->generateCommand(options);
        earlier = Z3I8ZECommandLineParser().parse(options);
        earlier->command = joinStoredCommand(options);
        earlier->error();
        QVERIFY(testsupport::writeFile(earlier->videoPath(), "what the earlier run saved"));
        earlier->videoMark = settledFileMark(earlier->videoPath());
    }
    const QString video = earlier->videoPath();
    const QByteArray left = readBytes(video);
    const QString identity = fileIdentity(video);
    QVERIFY(!left.isEmpty() && !earlier->videoMark.isEmpty() && !identity.isEmpty());
    QVERIFY(isFileOfMark(video, earlier->videoMark));

    QList<QPair<QByteArray, QByteArray>> settings;
    if (restartUnplayable)
        settings.append(qMakePair(QByteArray("STANDIN_CUT_VIDEO"), QByteArray("48")));
    Scenario standin(scenario, settings);
    QString renamedTo;
    QVERIFY(downloadTaskService()->restart(earlier, nullptr, &renamedTo));
    QCOMPARE(created.count(), 1);
    const TaskPtr again = created.takeFirst().at(0).value<TaskPtr>();
    const QString own = again->fileName;
    QVERIFY(own != name);
    // It ends under the task's name, or not at all: nothing to tell.
    QCOMPARE(renamedTo, QString());
    QCOMPARE(readBytes(video), left);
    QVERIFY(finished.wait(60000));
    QCOMPARE(again->status, saves ? TaskStatus::SUCCESS : TaskStatus::FAILED);
    if (saves) {
        QCOMPARE(again->fileName, name);
        QCOMPARE(again->videoPath(), video);
        QVERIFY(fileIdentity(video) != identity);
        QVERIFY(readText(video).toUtf8() != left);
        QVERIFY(isFileOfMark(video, again->videoMark));
        QCOMPARE(z3i8zeService()->saveNameOf(splitStoredCommand(again->command)), name);
        QVERIFY(earlier->videoMark.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(storedText(QStringLiteral("SELECT fileName FROM tbl_task WHERE id = ?"), {again->id}),
                                  name, 10000);
    } else {
        QCOMPARE(fileIdentity(video), identity);
        QCOMPARE(readBytes(video), left);
        QVERIFY(isFileOfMark(video, earlier->videoMark));
    }
    if (restartUnplayable) {
        // What it saved stays with it, under its own name.
        QCOMPARE(again->fileName, own);
        QVERIFY(isFileOfMark(again->videoPath(), again->videoMark));
        QCOMPARE(QFileInfo(again->videoPath()).size(), qint64(48));
        QVERIFY(QFile::remove(again->videoPath()));
    }
    QCOMPARE(entriesNamedLike(saveDir(), own), QStringList());
    QVERIFY(QFile::remove(video));
}

void tst_Z3I8ZEService::deleteDuringMergeKeepsTheRecording_data()
{
    QTest::addColumn<bool>("removeFile");
    // The quit's limit, when the program quits while it merges; 0: none.
    QTest::addColumn<int>("quitLimitMs");
    QTest::newRow("without Remove file") << false << 0;
    QTest::newRow("with Remove file") << true << 0;
    QTest::newRow("without Remove file, the program quitting meanwhile") << false << 1500;
}

// A recording stopped, then deleted while its downloader merges (without
// real-time merging): without "Remove file" its merge finishes, past the
// grace, and its video stays where the stop would have left it, or is cut
// at the quit's limit should the program quit meanwhile; with it everything
// goes at the grace. The task is never told nor stored.
void tst_Z3I8ZEService::deleteDuringMergeKeepsTheRecording()
{
    QFETCH(bool, removeFile);
    QFETCH(int, quitLimitMs);
    const int mergeMs = quitLimitMs > 0 ? 60000 : Z3I8ZEService::kEndGraceMs + 1500;
    Scenario standin("live", {{"STANDIN_MERGE_AT_END_MS", QByteArray::number(mergeMs)}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    const QString name = "deleted while it merges, " + QString::fromLatin1(QTest::currentDataTag()).remove(',');
    const TaskPtr task = startAndWait(mergedAtItsEnd(name), created);
    QVERIFY(task);
    QVERIFY(records.wait(60000));
    const QString video = task->videoPath();
    const QString folder = taskTemporaryFolder(*task);

    testsupport::LogTail log(z3i8zeService()->downloadLogFile());
    QVERIFY(downloadTaskService()->finishLiveRecordingTask(task));
    QVERIFY(z3i8zeService()->isStopping(task));
    downloadTaskService()->removeDownloadingTask(task, removeFile);
    bool gone = false;
    z3i8zeService()->whenGone(task, [&gone] { gone = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    if (quitLimitMs > 0)
        QVERIFY(testsupport::endRuns(quitLimitMs));
    QTRY_VERIFY_WITH_TIMEOUT(gone, mergeMs + 30000);
    QVERIFY(removalsDone());
    const QStringList kills = log.entries(QStringLiteral("WARNING")).filter(QStringLiteral("Killing"));
    QCOMPARE(finished.count(), 0);
    QCOMPARE(storedStatus(task->id), -1);
    if (quitLimitMs > 0) {
        QVERIFY2(elapsed.elapsed() < quitLimitMs + 2 * Z3I8ZEService::kEndGraceMs,
                 qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(kills.size(), 1);
        QVERIFY2(kills.first().contains(QStringLiteral("still being saved")), qPrintable(kills.first()));
        QVERIFY(!QFileInfo::exists(video));
        QVERIFY(QFileInfo::exists(folder));
    } else if (removeFile) {
        QCOMPARE(kills.size(), 1);
        QVERIFY(!QFileInfo::exists(video));
        QVERIFY(!QFileInfo::exists(folder));
    } else {
        QCOMPARE(kills, QStringList());
        QVERIFY(QFileInfo(video).size() > 0);
        QVERIFY(QFileInfo::exists(folder));
    }
    QFile::remove(video);
    QDir(folder).removeRecursively();
}

void tst_Z3I8ZEService::quitKeepsOnlyTheVideoItsRunWrote_data()
{
    QTest::addColumn<bool>("realTimeMerge");
    // Without real-time merge its run writes no video before it ends: a
    // file of the user's comes to that place meanwhile. With it, a copy of
    // the user's takes the place of the video its run was writing.
    QTest::newRow("a file of the user's where its video would go") << false;
    QTest::newRow("a copy of the user's over the video it wrote") << true;
}

// A recording that the quit's limit cut short keeps as its video only the
// file its run was seen writing, by the mark the journal entry of its run
// took while it ran: a file that came to that place otherwise is the user's,
// left as it is, and the recording fails, what it recorded in its folder.
void tst_Z3I8ZEService::quitKeepsOnlyTheVideoItsRunWrote()
{
    QFETCH(bool, realTimeMerge);
    // Its downloader ignores the request: the quit's limit cuts it.
    QList<QPair<QByteArray, QByteArray>> settings{{"STANDIN_IGNORE_TERM", "1"}};
    if (!realTimeMerge)
        settings.append(qMakePair(QByteArray("STANDIN_MERGE_AT_END_MS"), QByteArray("0")));
    Scenario standin("live", settings);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    const QString name = QStringLiteral("not its video, ") + (realTimeMerge ? "merged as it went" : "merged at its end");
    const TaskPtr task = startAndWait(realTimeMerge ? liveOrOnDemand(true, name) : mergedAtItsEnd(name), created);
    QVERIFY(task);
    QVERIFY(records.wait(60000));
    const QString video = task->videoPath();
    if (realTimeMerge) {
        // Once the journal entry of its run holds the mark of what it wrote.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(video).size() > 0, 60000);
        const QString mark = fileMark(video);
        const QString runs = QDir(CONFIG_FOLDER()).filePath(QStringLiteral("Runs"));
        const auto recorded = [&] {
            const QStringList files = QDir(runs).entryList({QStringLiteral("*.runs")}, QDir::Files);
            return std::any_of(files.cbegin(), files.cend(),
                               [&](const QString &file) { return readText(QDir(runs).filePath(file)).contains(mark); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(recorded(), 10000);
    }
    // The user's, written beside and moved into place.
    const QString mine = m_work.filePath(QStringLiteral("mine.mp4"));
    QVERIFY(testsupport::writeFile(mine, "mine"));
    QVERIFY(::rename(QFile::encodeName(mine).constData(), QFile::encodeName(video).constData()) == 0);

    QVERIFY(testsupport::endRuns(1500));
    QCOMPARE(task->status, TaskStatus::FAILED);
    QCOMPARE(RunOutcome::toldFailure(*task),
             RunOutcome::failureMessage(name, QStringLiteral("the program was closed before the recording was saved; "
                                                             "what was recorded stays in its folder")));
    QCOMPARE(readText(video), QStringLiteral("mine"));
    QVERIFY(!isFileOfMark(video, task->videoMark));
    QVERIFY(task->ownsTmpFolder);
    QVERIFY(QFile::remove(video));
    QVERIFY(QDir(taskTemporaryFolder(*task)).removeRecursively());
}

void tst_Z3I8ZEService::unplayableVideoFails_data()
{
    // How many bytes of the video its merge left; -1: all of it.
    QTest::addColumn<int>("cutTo");
    QTest::addColumn<bool>("binaryMerge");
    QTest::addColumn<bool>("noSpace");
    // "working", "unset" or "missing".
    QTest::addColumn<QString>("ffmpeg");
    QTest::addColumn<bool>("finished");
    // What FFmpeg's reason holds.
    QTest::addColumn<QString>("reasonHas");
    QTest::newRow("cut without its index on a full disk")
        << 2048 << false << true << "working" << false << "moov atom not found";
    QTest::newRow("48 bytes of it") << 48 << false << false << "working" << false << "moov atom not found";
    // Short but readable: a success, as any video that plays.
    QTest::newRow("cut short, still playable") << 4000 << true << false << "working" << true << "";
    QTest::newRow("whole, on a full disk") << -1 << false << true << "working" << true << "";
    QTest::newRow("48 bytes, no FFmpeg set") << 48 << false << false << "unset" << true << "";
    QTest::newRow("48 bytes, FFmpeg not there") << 48 << false << false << "missing" << true << "";
}

// A video FFmpeg reads no stream of plays in no player: its task fails for
// that reason, with the downloader's full disk where it said so, and the file
// stays with it. What FFmpeg reads stays finished, and where there is no
// FFmpeg nothing is judged.
void tst_Z3I8ZEService::unplayableVideoFails()
{
    QFETCH(int, cutTo);
    QFETCH(bool, binaryMerge);
    QFETCH(bool, noSpace);
    QFETCH(QString, ffmpeg);
    QFETCH(bool, finished);
    QFETCH(QString, reasonHas);
    QList<QPair<QByteArray, QByteArray>> settings;
    if (cutTo >= 0)
        settings.append(qMakePair(QByteArray("STANDIN_CUT_VIDEO"), QByteArray::number(cutTo)));
    if (noSpace)
        settings.append(qMakePair(QByteArray("STANDIN_NO_SPACE"), QByteArray("1")));
    Scenario standin("vod", settings);
    cfg().set(cfg().ffmpegPath, ffmpeg == "unset"     ? QString()
                                : ffmpeg == "missing" ? m_work.filePath("no-ffmpeg")
                                                      : testsupport::ffmpegProgram());
    const auto working = qScopeGuard([] { cfg().set(cfg().ffmpegPath, testsupport::ffmpegProgram()); });
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy ended(z3i8zeService(), &Z3I8ZEService::taskEnded);
    QSignalSpy covered(z3i8zeService(), &Z3I8ZEService::coverSaved);
    const QString name = QStringLiteral("read ") + QString::fromLatin1(QTest::currentDataTag()).remove(',');
    QStringList options = baseOptions(m_localVideo, name);
    options.replaceInStrings(Z3I8ZECommand::BINARY_MERGE.command(false),
                             Z3I8ZECommand::BINARY_MERGE.command(binaryMerge));
    const TaskPtr task = startAndWait(options, created);
    QVERIFY(task);
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.first().at(1).toBool(), finished);
    QCOMPARE(task->status, finished ? TaskStatus::SUCCESS : TaskStatus::FAILED);
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), task->status, 10000);
    // The file stays as its run left it, with its task.
    const QString video = task->videoPath();
    if (cutTo >= 0)
        QCOMPARE(QFileInfo(video).size(), qint64(cutTo));
    QVERIFY(!task->videoMark.isEmpty());
    QCOMPARE(task->videoMark, settledFileMark(video));
    const QString error = ended.first().at(2).toString();
    if (finished) {
        QCOMPARE(error, QString());
        QCOMPARE(RunOutcome::toldFailure(*task), QString());
        return;
    }
    const QString told = CheckedOutcome::notPlayable(QString(), noSpace);
    QVERIFY2(error.startsWith(told) && error.contains(reasonHas), qPrintable(error));
    QVERIFY2(!error.contains(video), qPrintable(error));
    QCOMPARE(RunOutcome::toldFailure(*task), RunOutcome::failureMessage(name, error));
    // No cover is cut of what no player reads (a cover of an earlier case's
    // task may come meanwhile).
    QVERIFY(std::none_of(covered.cbegin(), covered.cend(),
                         [&task](const QList<QVariant> &cover) { return cover.first().value<TaskPtr>() == task; }));
}

void tst_Z3I8ZEService::recordingWithACutMergeFails_data()
{
    // Ended by a stop, or by a quit as a stop.
    QTest::addColumn<bool>("quit");
    // How many bytes of the video its merge left; -1: all of it.
    QTest::addColumn<int>("cutTo");
    QTest::newRow("stopped, its merge cut to 48 bytes") << false << 48;
    QTest::newRow("stopped, its merge whole") << false << -1;
    QTest::newRow("closed, its merge cut to 48 bytes") << true << 48;
    QTest::newRow("closed, its merge whole") << true << -1;
}

// A recording whose merge was cut left a video no player reads: it fails
// for that reason, its video and its temporary folder (what it recorded)
// stay with its task. One whose video plays is finished, its folder gone.
void tst_Z3I8ZEService::recordingWithACutMergeFails()
{
    QFETCH(bool, quit);
    QFETCH(int, cutTo);
    QList<QPair<QByteArray, QByteArray>> settings{{"STANDIN_MERGE_AT_END_MS", "0"}};
    if (cutTo >= 0)
        settings.append(qMakePair(QByteArray("STANDIN_CUT_VIDEO"), QByteArray::number(cutTo)));
    Scenario standin("live", settings);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    QSignalSpy ended(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const QString name = QStringLiteral("merge ") + QString::fromLatin1(QTest::currentDataTag()).remove(',');
    const TaskPtr task = startAndWait(liveOrOnDemand(true, name).replaceInStrings(
                                          Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(true),
                                          Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(false)),
                                      created);
    QVERIFY(task);
    QVERIFY(records.wait(60000));
    const QString folder = taskTemporaryFolder(*task);
    QVERIFY(QFileInfo(folder).isDir());

    if (quit) {
        QVERIFY(testsupport::endRuns());
    } else {
        QVERIFY(downloadTaskService()->finishLiveRecordingTask(task));
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.first().at(1).toBool(), cutTo < 0);
        // Once nothing of it runs, and what a stop removes is removed.
        bool gone = false;
        z3i8zeService()->whenGone(task, [&gone] { gone = true; });
        QTRY_VERIFY_WITH_TIMEOUT(gone, 30000);
        QVERIFY(removalsDone());
    }
    const bool finished = cutTo < 0;
    QCOMPARE(task->status, finished ? TaskStatus::SUCCESS : TaskStatus::FAILED);
    const QString video = task->videoPath();
    QVERIFY(QFileInfo::exists(video));
    if (!finished)
        QCOMPARE(QFileInfo(video).size(), qint64(cutTo));
    QCOMPARE(QFileInfo::exists(folder), !finished);
    QCOMPARE(task->ownsTmpFolder, !finished);
    if (!finished) {
        QVERIFY(QFileInfo::exists(QDir(folder).filePath("segment_0.part")));
        const QString error = RunOutcome::toldFailure(*task);
        QVERIFY2(error.startsWith(RunOutcome::failureMessage(name, CheckedOutcome::notPlayable(QString(), false)))
                     && error.contains("moov atom not found"),
                 qPrintable(error));
    }
    if (quit) {
        // The next start stores it, and tells of what stays in its folder.
        QSignalSpy cutTold(z3i8zeService(), &Z3I8ZEService::recordingsCut);
        z3i8zeService()->recoverRuns();
        QCOMPARE(cutIds(cutTold), finished ? QStringList() : QStringList{task->id});
    }
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), task->status, 10000);
    // A removed folder is given up in the stored row once the removal is through.
    QTRY_COMPARE_WITH_TIMEOUT(storedOwnership(task->id), finished ? 0 : 1, 10000);
}

void tst_Z3I8ZEService::endedWhileItsVideoIsRead_data()
{
    // What comes while FFmpeg has not answered yet: "delete", "quit" or
    // "stop" (of a recording that ended by itself).
    QTest::addColumn<QString>("then");
    QTest::newRow("deleted") << "delete";
    QTest::newRow("closed") << "quit";
    QTest::newRow("stopped") << "stop";
}

// A download whose downloader has ended runs on until FFmpeg has read its
// video: deleted meanwhile, it is told and stored nowhere; a quit meanwhile
// ends it as FFmpeg answers then; a recording stopped meanwhile ends as a
// stopped one, its folder gone once its video is read.
void tst_Z3I8ZEService::endedWhileItsVideoIsRead()
{
    QFETCH(QString, then);
    // An FFmpeg that answers once it is let go.
    const QString letGo = m_work.filePath(QStringLiteral("let FFmpeg go"));
    const QString slow = m_work.filePath(QStringLiteral("slow ffmpeg"));
    QVERIFY(testsupport::writeProgram(slow, QStringLiteral("while [ ! -e '%1' ]; do sleep 0.02; done\n"
                                                           "exec '%2' \"$@\"\n")
                                                .arg(letGo, testsupport::ffmpegProgram())
                                                .toUtf8()));
    cfg().set(cfg().ffmpegPath, slow);
    const auto working = qScopeGuard([&letGo] {
        cfg().set(cfg().ffmpegPath, testsupport::ffmpegProgram());
        QFile::remove(letGo);
    });

    // The recording ends by itself, as a stream that ends.
    const bool recording = then == "stop";
    Scenario standin(recording ? "live" : "vod",
                     {{recording ? "STANDIN_LIVE_LINES" : "STANDIN_CUT_VIDEO", recording ? "2" : "48"}});
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy ended(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const QString name = QStringLiteral("read when ") + QTest::currentDataTag();
    const TaskPtr task = startAndWait(liveOrOnDemand(recording, name), created);
    QVERIFY(task);
    const qint64 pid = *task->pid;
    QTRY_VERIFY_WITH_TIMEOUT(!z3i8zeService()->processMap().contains(pid), 60000);
    QVERIFY(task->isRunning());
    QCOMPARE(ended.count(), 0);
    // Its name is still its run's.
    QVERIFY(z3i8zeService()->isNameInUse(saveDir(), name));

    if (then == "stop") {
        const QString folder = taskTemporaryFolder(*task);
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(downloadTaskService()->finishLiveRecordingTask(task));
        QVERIFY(z3i8zeService()->isStopping(task));
        QVERIFY(!downloadTaskService()->finishLiveRecordingTask(task));
        QVERIFY(testsupport::writeFile(letGo, QByteArray()));
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.first().at(1).toBool(), true);
        QVERIFY(!z3i8zeService()->isStopping(task));
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(storedOwnership(task->id), 0, 10000);
        return;
    }
    if (then == "delete") {
        downloadTaskService()->removeDownloadingTask(task, false);
        QVERIFY(testsupport::writeFile(letGo, QByteArray()));
        QTRY_VERIFY_WITH_TIMEOUT(!z3i8zeService()->isNameInUse(saveDir(), name), 60000);
        QCOMPARE(ended.count(), 0);
        QVERIFY(task->isRunning());
        // Nothing of it is stored, now or at the next start: answers come
        // in the order asked.
        z3i8zeService()->recoverRuns();
        bool counted = false;
        sqlRequest(this, "taskService", "count", [&](const QVariant &) { counted = true; });
        QTRY_VERIFY_WITH_TIMEOUT(counted, 30000);
        QCOMPARE(storedStatus(task->id), -1);
        return;
    }
    QVERIFY(testsupport::writeFile(letGo, QByteArray()));
    QVERIFY(testsupport::endRuns());
    QVERIFY(!z3i8zeService()->isNameInUse(saveDir(), name));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.first().at(1).toBool(), false);
    QCOMPARE(task->status, TaskStatus::FAILED);
    QVERIFY2(RunOutcome::toldFailure(*task).contains("moov atom not found"),
             qPrintable(RunOutcome::toldFailure(*task)));
    z3i8zeService()->recoverRuns();
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), TaskStatus::FAILED, 10000);
}

void tst_Z3I8ZEService::quitBoundHoldsWhileVideosAreRead_data()
{
    // Whose video is read: "recording" (one the quit stops, merging at its
    // end), or "download" (one that had ended before the quit).
    QTest::addColumn<QString>("run");
    QTest::addColumn<int>("saveLimitMs");
    // When the quit is over at the latest, from its begin.
    QTest::addColumn<int>("overByMs");
    // Its video is cut to 48 bytes, as a merge on a full disk leaves it.
    QTest::addColumn<bool>("cut");
    // Time for its merge, and for the checks less than their own limit.
    const int limit = 4000;
    const int grace = Z3I8ZEService::kEndGraceMs;
    QTest::newRow("a recording the quit stopped, within the quit's limit")
        << "recording" << limit << limit + 2 * grace << false;
    // Its merge is done in a moment: the checks' own limit ends the wait.
    QTest::newRow("a recording the quit stopped, within the checks' limit")
        << "recording" << Z3I8ZEService::kQuitSaveLimitMs << 2 * grace + RunEnder::kVideoCheckLimitMs << false;
    QTest::newRow("a download that had ended, within the quit's limit")
        << "download" << limit << limit + 2 * grace << false;
    QTest::newRow("a recording the quit stopped, its video cut")
        << "recording" << limit << limit + 2 * grace << true;
    QTest::newRow("a download that had ended, its video cut") << "download" << limit << limit + 2 * grace << true;
}

// FFmpeg reads the videos of a quit within its bound: one that gives no
// answer in time judges nothing, and is killed. The task is finished as its
// downloader left it; a recording keeps its temporary folder, told as cut
// at the next start. The next start reads such a video: one no player
// reads fails there, its file and a recording's folder staying with it.
void tst_Z3I8ZEService::quitBoundHoldsWhileVideosAreRead()
{
    QFETCH(QString, run);
    QFETCH(int, saveLimitMs);
    QFETCH(int, overByMs);
    QFETCH(bool, cut);
    // An FFmpeg that never answers, and says who it is.
    const QString pids = m_work.filePath(QStringLiteral("silent ffmpeg.pids"));
    const QString silent = m_work.filePath(QStringLiteral("silent ffmpeg"));
    QFile::remove(pids);
    QVERIFY(testsupport::writeProgram(silent, QStringLiteral("echo $$ >> '%1'\nexec sleep 120\n").arg(pids).toUtf8()));
    cfg().set(cfg().ffmpegPath, silent);
    const auto working = qScopeGuard([] { cfg().set(cfg().ffmpegPath, testsupport::ffmpegProgram()); });

    const bool recording = run == "recording";
    QList<QPair<QByteArray, QByteArray>> settings{{"STANDIN_MERGE_AT_END_MS", "0"}};
    if (cut)
        settings.append(qMakePair(QByteArray("STANDIN_CUT_VIDEO"), QByteArray("48")));
    Scenario standin(recording ? "live" : "vod", settings);
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    QSignalSpy ended(z3i8zeService(), &Z3I8ZEService::taskEnded);
    const QString name = QStringLiteral("read at the quit, ") + QString::fromLatin1(QTest::currentDataTag()).remove(',');
    const TaskPtr task = startAndWait(recording ? mergedAtItsEnd(name) : liveOrOnDemand(false, name), created);
    QVERIFY(task);
    const QString folder = taskTemporaryFolder(*task);
    if (recording) {
        QVERIFY(records.wait(60000));
    } else {
        // Ended, FFmpeg asked.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pids).size() > 0, 60000);
        QVERIFY(task->isRunning());
    }

    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(testsupport::endRuns(saveLimitMs));
    // The bound's timer may come a little late on a busy machine.
    QVERIFY2(elapsed.elapsed() < overByMs + 1500, qPrintable(QString::number(elapsed.elapsed())));
    // FFmpeg was asked, and is gone with the quit.
    const QStringList asked = readText(pids).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(asked.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(asked.first().toInt()), 0) != 0, 10000);
    QCOMPARE(task->status, TaskStatus::SUCCESS);
    QCOMPARE(RunOutcome::toldFailure(*task), QString());
    QCOMPARE(ended.count(), recording ? 0 : 1);
    QSignalSpy cutTold(z3i8zeService(), &Z3I8ZEService::recordingsCut);
    cfg().set(cfg().ffmpegPath, testsupport::ffmpegProgram());
    z3i8zeService()->recoverRuns();
    QTRY_COMPARE_WITH_TIMEOUT(storedStatus(task->id), cut ? TaskStatus::FAILED : TaskStatus::SUCCESS, 10000);
    if (cut) {
        QCOMPARE(QFileInfo(task->videoPath()).size(), qint64(48));
        const QString told = testsupport::readText(task->logFile);
        QVERIFY2(told.contains(RunOutcome::failureMessage(name, CheckedOutcome::notPlayable(QString(), false)))
                     && told.contains(QStringLiteral("moov atom not found")),
                 qPrintable(told));
    }
    if (recording) {
        // What it recorded is not known to be in its video.
        QVERIFY(QFileInfo::exists(folder));
        QVERIFY(task->ownsTmpFolder);
        QCOMPARE(cutIds(cutTold), QStringList{task->id});
        QVERIFY(QDir(folder).removeRecursively());
    }
    QVERIFY(QFile::remove(task->videoPath()));
}

TESTSUPPORT_MAIN_WITH_OWN_MOUNTS(tst_Z3I8ZEService)
#include "tst_z3i8ze_service.moc"
