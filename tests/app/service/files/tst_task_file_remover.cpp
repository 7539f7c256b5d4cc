#include "app/service/files/task_file_remover.h"
#include "app/service/names/save_folder_rule.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/own_video_removal.h"

#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QtTest>

#include <cerrno>

using namespace cadmora;

class tst_TaskFileRemover : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void pendingNames_data();
    void pendingNames();
    void namesBegunBeside_data();
    void namesBegunBeside();
    void removesInBatches_data();
    void removesInBatches();
    void holdKeepsNamesPending();
    void folderInUseStays_data();
    void folderInUseStays();
    void videoThatCannotGoIsToldWhy();
    void outcomeTellsEachVideoOnce_data();
    void outcomeTellsEachVideoOnce();
    void outcomeTellsEachFileKeptOnce();
    void finishRemovesTheRestAtOnce();

private:
    // A finished or failed task of this name in the save folder, with its
    // video and its own temporary folder on disk.
    TaskPtr makeTask(const QString &name) const { return makeTask(name, save()); }
    TaskPtr makeTask(const QString &name, const QString &folder) const;
    QString save() const { return m_work.filePath(QStringLiteral("save")); }
    QString inSave(const QString &name) const { return QDir(save()).filePath(name); }
    // The folder a row names, below the work folder: "listed" lies on a disk
    // of no kind known to keep case (empty where the system gives no mounts),
    // "link" is a link to the save folder, "link elsewhere" one to
    // "elsewhere"; made at first need.
    QString folderOf(const QString &which) const;

    testsupport::ScopedWorkDir m_work;
};

void tst_TaskFileRemover::cleanupTestCase()
{
    testsupport::releaseMounts();
}

void tst_TaskFileRemover::init()
{
    QDir(save()).removeRecursively();
    QVERIFY(QDir().mkpath(save()));
}

TaskPtr tst_TaskFileRemover::makeTask(const QString &name, const QString &folder) const
{
    const QDir in(folder);
    auto task = std::make_shared<Task>();
    task->fileName = name;
    task->saveFolder = folder;
    task->status = TaskStatus::SUCCESS;
    testsupport::writeFile(in.filePath(name + ".mp4"), "video");
    // As the run's end took it.
    task->videoMark = fileMark(in.filePath(name + ".mp4"));
    QDir().mkpath(in.filePath(name));
    testsupport::writeFile(in.filePath(name + "/segment_0.ts"), "segment");
    task->ownsTmpFolder = true;
    task->tmpFolderMark = folderMark(in.filePath(name));
    return task;
}

QString tst_TaskFileRemover::folderOf(const QString &which) const
{
    const QString path = m_work.filePath(which);
    const QString elsewhere = m_work.filePath("elsewhere");
    QDir().mkpath(elsewhere);
    if (which == "listed") {
        QDir().mkpath(path);
        return SaveFolderRule::of(path).ignoresCase() || testsupport::mountListedDisk(path) ? path : QString();
    }
    if (which.startsWith("link") && !QFileInfo(path).isSymLink())
        QFile::link(which == "link" ? save() : elsewhere, path);
    return path;
}

void tst_TaskFileRemover::pendingNames_data()
{
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    // What the run of a download deleted as it ran made goes too.
    QTest::addColumn<bool>("runFiles");
    QTest::addColumn<bool>("isPending");
    QTest::newRow("the same name") << "trip" << "save" << "trip" << false << true;
    // Its files begin with the name and a dot: what a download of "trip" writes.
    QTest::newRow("a name with a dot after it") << "trip.part2" << "save" << "trip" << false << true;
    QTest::newRow("a shorter name") << "trip" << "save" << "trip.part2" << false << false;
    // "trip.part2.mp4" is among the entries named like "trip", yet a download
    // of "trip.part2" need not wait: what it writes stays (namesBegunBeside).
    QTest::newRow("a shorter name, what its run made") << "trip" << "save" << "trip.part2" << true << false;
    QTest::newRow("a name that only begins alike") << "trip2" << "save" << "trip" << false << false;
    QTest::newRow("a name that only begins alike, what its run made") << "trip" << "save" << "trip2" << true << false;
    QTest::newRow("another folder") << "trip" << "elsewhere" << "trip" << false << false;
    QTest::newRow("the folder spelled otherwise") << "trip" << "save/./" << "trip" << false << true;
    QTest::newRow("the folder by a link") << "trip" << "link" << "trip" << false << true;
    QTest::newRow("another folder by a link") << "trip" << "link elsewhere" << "trip" << false << false;
    QTest::newRow("another case, where case counts") << "Trip" << "save" << "trip" << false << false;
    // "listed": the task's folder and the one asked about are on a disk of no
    // kind known to keep case.
    QTest::newRow("another case, where case may be ignored") << "Trip.part2" << "listed" << "trip" << false << true;
    QTest::newRow("only begins alike, where case may be ignored") << "TRIP2" << "listed" << "trip" << false << false;
}

void tst_TaskFileRemover::pendingNames()
{
    QFETCH(QString, pending);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, runFiles);
    QFETCH(bool, isPending);
    const QString asked = folderOf(folder);
    if (asked.isEmpty())
        QSKIP("This system gives a program no mounts of its own");
    TaskFileRemover remover(nullptr);
    auto task = std::make_shared<Task>();
    task->fileName = pending;
    task->saveFolder = folder == "listed" ? asked : save();
    const TaskFileRemover::Parts parts = runFiles ? TaskFileRemover::TmpFolder | TaskFileRemover::RunFiles
                                                  : TaskFileRemover::Parts();
    const TaskFileRemover::Hold hold = remover.hold({task}, parts);
    QCOMPARE(remover.isPending(asked, name), isPending);
    // So while the removal itself is under way.
    TaskFileRemover queued(nullptr);
    queued.remove({task}, parts);
    QCOMPARE(queued.isPending(asked, name), isPending);
}

void tst_TaskFileRemover::namesBegunBeside_data()
{
    // The folder and name of a download begun while a run of "trip" in
    // "save" goes on, or its files wait to be removed once it has stopped.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("runFiles");
    // "running": the run goes on; "held": its downloader is still ending;
    // "queued": behind another removal; "under way": on the pool.
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("noted");
    QTest::newRow("a name beginning with its name and a dot") << "save" << "trip.part2" << true << "held" << true;
    QTest::newRow("the same, running") << "save" << "trip.part2" << true << "running" << true;
    QTest::newRow("the same, queued") << "save" << "trip.part2" << true << "queued" << true;
    QTest::newRow("the same, under way") << "save" << "trip.part2" << true << "under way" << true;
    QTest::newRow("by a link") << "link" << "trip.part2" << true << "held" << true;
    QTest::newRow("another case, where case counts") << "save" << "Trip.part2" << true << "held" << false;
    // "listed": the run's folder and the download's are on a disk of no kind
    // known to keep case.
    QTest::newRow("another case, where case may be ignored") << "listed" << "TRIP.part2" << true << "held" << true;
    QTest::newRow("only begins alike") << "save" << "trip2" << true << "held" << false;
    QTest::newRow("another folder") << "elsewhere" << "trip.part2" << true << "held" << false;
    QTest::newRow("not a removal of what a run made") << "save" << "trip.part2" << false << "held" << false;
}

// A download whose name the stopped run's touches may start at once: what it
// writes stays when what the run made goes.
void tst_TaskFileRemover::namesBegunBeside()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, runFiles);
    QFETCH(QString, when);
    QFETCH(bool, noted);
    const QString begunIn = folderOf(folder);
    if (begunIn.isEmpty())
        QSKIP("This system gives a program no mounts of its own");
    const QString runFolder = folder == "listed" ? begunIn : save();
    auto run = std::make_shared<Task>();
    run->fileName = "trip";
    run->saveFolder = runFolder;
    run->runStart = testsupport::startBeforeNextEntry(runFolder);
    // Merged as it stopped; where the disk keeps no birth time, it stays.
    QVERIFY(testsupport::writeFile(QDir(runFolder).filePath("trip.mp4"), "merged"));
    const TaskFileRemover::Parts parts =
        runFiles ? TaskFileRemover::TmpFolder | TaskFileRemover::RunFiles : TaskFileRemover::TmpFolder;
    TaskFileRemover remover(nullptr);
    QSignalSpy idle(&remover, &TaskFileRemover::idle);
    TaskFileRemover::Hold hold = when == "running" ? nullptr : remover.hold({run}, parts);
    if (when == "queued")
        remover.remove({makeTask("ahead")}, TaskFileRemover::Video);
    if (when == "queued" || when == "under way")
        remover.remove({run}, parts);

    auto begun = std::make_shared<Task>();
    begun->fileName = name;
    begun->saveFolder = begunIn;
    remover.runBegun(begun, when == "running" ? QList<TaskPtr>{run} : QList<TaskPtr>());
    if (when != "under way")
        QCOMPARE(run->namesBegunBeside, noted ? QStringList{name} : QStringList());
    // Its downloader writes only once it has been told.
    const QString video = QDir(begun->saveFolder).filePath(name + ".mp4");
    QVERIFY(testsupport::writeFile(video, "theirs"));
    if (when == "running" || when == "held")
        remover.remove({run}, parts);
    hold.reset();
    QVERIFY(idle.wait(30000));
    QVERIFY(QFileInfo::exists(video));
    QCOMPARE(QFileInfo::exists(QDir(runFolder).filePath("trip.mp4")), !runFiles || !run->runStart);
    QVERIFY(QFile::remove(video));
    QFile::remove(QDir(runFolder).filePath("trip.mp4"));
}

void tst_TaskFileRemover::removesInBatches_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("parts");
    QTest::newRow("one task, video") << 1 << int(TaskFileRemover::Video);
    QTest::newRow("one task, folder") << 1 << int(TaskFileRemover::TmpFolder);
    QTest::newRow("several batches, both")
        << TaskFileRemover::kBatchSize * 2 + 3 << int(TaskFileRemover::Video | TaskFileRemover::TmpFolder);
}

// Names stay pending until their own files are gone; the caller learns once,
// at the end, which folders went.
void tst_TaskFileRemover::removesInBatches()
{
    QFETCH(int, count);
    QFETCH(int, parts);
    const TaskFileRemover::Parts asked(parts);
    TaskFileRemover remover(nullptr);
    QSignalSpy idle(&remover, &TaskFileRemover::idle);
    QList<TaskPtr> tasks;
    for (int i = 0; i < count; ++i)
        tasks << makeTask(QStringLiteral("clip %1").arg(i));
    int calls = 0;
    QList<TaskPtr> removed;
    remover.remove(tasks, asked, [&](const TaskFileRemover::Outcome &outcome) {
        ++calls;
        removed = outcome.foldersRemoved;
    });
    QVERIFY(!remover.isIdle());
    QVERIFY(remover.isPending(save(), tasks.last()->fileName));

    QVERIFY(idle.wait(30000));
    QCOMPARE(calls, 1);
    QVERIFY(remover.isIdle());
    const bool folders = asked.testFlag(TaskFileRemover::TmpFolder);
    QCOMPARE(removed.size(), folders ? count : 0);
    for (const TaskPtr &task : std::as_const(tasks)) {
        QVERIFY(!remover.isPending(save(), task->fileName));
        QCOMPARE(QFileInfo::exists(inSave(task->fileName + ".mp4")), !asked.testFlag(TaskFileRemover::Video));
        QCOMPARE(QFileInfo::exists(inSave(task->fileName)), !folders);
        // A folder that went is no longer the task's.
        QCOMPARE(task->ownsTmpFolder, !folders);
        QCOMPARE(task->tmpFolderMark.isEmpty(), folders);
    }
}

void tst_TaskFileRemover::holdKeepsNamesPending()
{
    TaskFileRemover remover(nullptr);
    QSignalSpy released(&remover, &TaskFileRemover::released);
    QSignalSpy idle(&remover, &TaskFileRemover::idle);
    const TaskPtr task = makeTask("held");
    TaskFileRemover::Hold hold = remover.hold({task});
    TaskFileRemover::Hold copy = hold;
    QVERIFY(remover.isPending(save(), "held"));
    QVERIFY(!remover.isIdle());

    hold.reset();
    QVERIFY(remover.isPending(save(), "held"));
    copy.reset();
    QVERIFY(!remover.isPending(save(), "held"));
    QVERIFY(remover.isIdle());
    QCOMPARE(released.count(), 1);
    QCOMPARE(idle.count(), 1);
    // Holding removes nothing.
    QVERIFY(QFileInfo::exists(inSave("held.mp4")));
    QVERIFY(QFileInfo::exists(inSave("held")));
}

void tst_TaskFileRemover::folderInUseStays_data()
{
    // The name of a download of this program still working in the folder.
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("stays");
    // A failed run with no mark of a video owns none: nothing to tell of it.
    QTest::addColumn<bool>("failedWithoutVideo");
    QTest::newRow("the task's name") << "in use" << "save" << true << false;
    QTest::newRow("another case, where case counts") << "In Use" << "save" << false << false;
    // "listed": on a disk of no kind known to keep case.
    QTest::newRow("another case, where case may be ignored") << "In Use" << "listed" << true << false;
    // Writes "in use.part2.mp4" and works in "in use.part2".
    QTest::newRow("a name beginning with it and a dot") << "in use.part2" << "save" << false << false;
    QTest::newRow("the task's name, a failed task owning no video") << "in use" << "save" << true << true;
}

// Whatever a record claims, a folder a download works in stays, and so do
// the files of the video's names, which that download writes: a download of
// the task's very name, as its folder compares names.
void tst_TaskFileRemover::folderInUseStays()
{
    QFETCH(QString, inUse);
    QFETCH(QString, folder);
    QFETCH(bool, stays);
    QFETCH(bool, failedWithoutVideo);
    const QString in = folder == "listed" ? folderOf(folder) : save();
    if (in.isEmpty())
        QSKIP("This system gives a program no mounts of its own");
    QDir(QDir(in).filePath("in use")).removeRecursively();
    const TaskPtr task = makeTask("in use", in);
    // Its own by their marks, where the disk keeps any: only the download in
    // use keeps them. Where it keeps none, the video is still told as another
    // download's, not as one that cannot be told.
    QCOMPARE(task->videoMark.isEmpty(), folder == "listed");
    if (failedWithoutVideo) {
        task->status = TaskStatus::FAILED;
        task->videoMark.clear();
    }
    const bool folderStays = stays || task->tmpFolderMark.isEmpty();
    TaskFileRemover remover([task, inUse](const TaskPtr &asked) {
        return asked == task ? QStringList{inUse} : QStringList();
    });
    QSignalSpy idle(&remover, &TaskFileRemover::idle);
    QStringList notOwn;
    remover.remove({task}, TaskFileRemover::Video | TaskFileRemover::TmpFolder,
                   [&notOwn](const TaskFileRemover::Outcome &outcome) { notOwn = outcome.videosNotOwn(); });
    QVERIFY(idle.wait(30000));
    const QDir save(in);
    QCOMPARE(QFileInfo::exists(save.filePath("in use.mp4")), stays);
    QCOMPARE(notOwn, stays && !failedWithoutVideo ? QStringList{"in use"} : QStringList());
    QCOMPARE(QFileInfo::exists(save.filePath("in use/segment_0.ts")), folderStays);
    QCOMPARE(task->ownsTmpFolder, folderStays);
}

// A video that is the task's own but cannot be removed (a disk made read-only)
// is kept for that reason, in the system's words: it is not told as a file
// that is not the task's.
void tst_TaskFileRemover::videoThatCannotGoIsToldWhy()
{
    const QString in = m_work.filePath("read-only");
    QVERIFY(QDir().mkpath(in));
    const TaskPtr task = makeTask("cannot go", in);
    if (!testsupport::mountReadOnly(in))
        QSKIP("This system gives a program no mounts of its own");
    const auto unmount = qScopeGuard([] { testsupport::releaseMounts(); });
    TaskFileRemover remover(nullptr);
    QSignalSpy idle(&remover, &TaskFileRemover::idle);
    TaskFileRemover::Outcome told;
    remover.remove({task}, TaskFileRemover::Video, [&told](const TaskFileRemover::Outcome &outcome) { told = outcome; });
    QVERIFY(idle.wait(30000));
    QVERIFY(QFileInfo::exists(QDir(in).filePath("cannot go.mp4")));
    QCOMPARE(told.videosNotOwn(), QStringList());
    QCOMPARE(told.videosNotKnown(), QStringList());
    QCOMPARE(told.videosNotRemoved(), QStringList{"cannot go"});
    QCOMPARE(told.whyNotRemoved(), qt_error_string(EROFS));
}

void tst_TaskFileRemover::outcomeTellsEachVideoOnce_data()
{
    // Each video told: "<file>|<task's name>|<fate>|<failure>", the fate
    // one of "absent", "removed", "not own", "not known", "failed".
    QTest::addColumn<QStringList>("videos");
    // How many of them a first call told; the rest a second, taken in by add().
    QTest::addColumn<int>("firstCall");
    QTest::addColumn<QStringList>("notOwn");
    QTest::addColumn<QStringList>("notKnown");
    QTest::addColumn<QStringList>("notRemoved");
    QTest::addColumn<QString>("why");
    QTest::addColumn<bool>("kept");

    const QStringList none;
    QTest::newRow("nothing there") << QStringList{"v|a|absent|"} << 1 << none << none << none << QString() << false;
    QTest::newRow("one file of two tasks, kept as another's")
        << QStringList{"v|a|not own|", "v|b|not own|"} << 2 << QStringList{"a"} << none << none << QString() << true;
    QTest::newRow("one file, then removed by one of its tasks")
        << QStringList{"v|a|not own|", "v|b|removed|"} << 2 << none << none << none << QString() << false;
    QTest::newRow("one file removed, then kept by another task")
        << QStringList{"v|a|removed|", "v|b|not known|"} << 2 << none << none << none << QString() << false;
    QTest::newRow("one file: a failure outweighs not known")
        << QStringList{"v|a|not known|", "v|b|failed|read-only"} << 2 << none << none << QStringList{"b"}
        << "read-only" << true;
    QTest::newRow("one file: not known outweighs not own")
        << QStringList{"v|a|not own|", "v|b|not known|"} << 2 << none << QStringList{"b"} << none << QString() << true;
    QTest::newRow("two files, each told")
        << QStringList{"v|a|not own|", "w|b|not known|"} << 2 << QStringList{"a"} << QStringList{"b"} << none
        << QString() << true;
    QTest::newRow("the first failure's words")
        << QStringList{"v|a|failed|one", "w|b|failed|two"} << 2 << none << none << QStringList{"a", "b"} << "one"
        << true;
    QTest::newRow("across calls: removed by the later one")
        << QStringList{"v|a|not own|", "v|b|removed|"} << 1 << none << none << none << QString() << false;
    QTest::newRow("across calls: one file once")
        << QStringList{"v|a|not known|", "v|b|not known|", "w|c|not own|"} << 1 << QStringList{"c"}
        << QStringList{"a"} << none << QString() << true;
}

// A video counts by the file it names: once, however many tasks name it,
// for the strongest reason one of them kept it, and not at all once one of
// them removed it; also over the calls of one delete.
void tst_TaskFileRemover::outcomeTellsEachVideoOnce()
{
    QFETCH(QStringList, videos);
    QFETCH(int, firstCall);
    QFETCH(QStringList, notOwn);
    QFETCH(QStringList, notKnown);
    QFETCH(QStringList, notRemoved);
    QFETCH(QString, why);
    QFETCH(bool, kept);

    const QHash<QString, VideoRemoval> fates{{"absent", VideoRemoval::Absent},
                                             {"removed", VideoRemoval::Removed},
                                             {"not own", VideoRemoval::NotOwn},
                                             {"not known", VideoRemoval::NotKnown},
                                             {"failed", VideoRemoval::Failed}};
    TaskFileRemover::Outcome first;
    TaskFileRemover::Outcome second;
    for (int i = 0; i < videos.size(); ++i) {
        const QStringList parts = videos.at(i).split(QLatin1Char('|'));
        QCOMPARE(parts.size(), 4);
        QVERIFY(fates.contains(parts.at(2)));
        (i < firstCall ? first : second).addVideo(parts.at(0), parts.at(1), fates.value(parts.at(2)), parts.at(3));
    }
    first.add(second);
    QCOMPARE(first.videosNotOwn(), notOwn);
    QCOMPARE(first.videosNotKnown(), notKnown);
    QCOMPARE(first.videosNotRemoved(), notRemoved);
    QCOMPARE(first.whyNotRemoved(), why);
    QCOMPARE(first.sparedVideos(), kept);
}

// The files of a run's names kept at its removal are told apart from the
// videos, each once over the calls of one delete.
void tst_TaskFileRemover::outcomeTellsEachFileKeptOnce()
{
    TaskFileRemover::Outcome first;
    TaskFileRemover::Outcome second;
    first.addFilesSpared({"trip.fr.srt", "trip.fr.srt"});
    second.addFilesSpared({"trip.mix.mp3", "trip.fr.srt"});
    first.add(second);
    QCOMPARE(first.filesSpared(), (QStringList{"trip.fr.srt", "trip.mix.mp3"}));
    QVERIFY(!first.sparedVideos());
}

// At exit no event loop runs again: what is queued goes before finish() returns.
void tst_TaskFileRemover::finishRemovesTheRestAtOnce()
{
    TaskFileRemover remover(nullptr);
    QList<TaskPtr> tasks;
    for (int i = 0; i < TaskFileRemover::kBatchSize * 3; ++i)
        tasks << makeTask(QStringLiteral("late %1").arg(i));
    bool done = false;
    remover.remove(tasks, TaskFileRemover::Video | TaskFileRemover::TmpFolder,
                   [&done](const TaskFileRemover::Outcome &) { done = true; });
    remover.finish();
    QVERIFY(done);
    QVERIFY(remover.isIdle());
    for (const TaskPtr &task : std::as_const(tasks)) {
        QVERIFY(!QFileInfo::exists(inSave(task->fileName + ".mp4")));
        QVERIFY(!QFileInfo::exists(inSave(task->fileName)));
    }
}

TESTSUPPORT_MAIN_WITH_OWN_MOUNTS(tst_TaskFileRemover)
#include "tst_task_file_remover.moc"
