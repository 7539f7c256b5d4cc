#include "app/store/entity/task.h"
#include "app/service/run/run_outcome.h"
#include "app/service/names/save_folder_rule.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/entry_removal.h"
#include "app/service/files/file_clock.h"
#include "app/service/files/task_file_paths.h"
#include "app/service/files/run_video.h"
#include "app/service/files/own_video_removal.h"
#include "app/service/files/run_output_removal.h"

#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cadmora;

class tst_TaskFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void folderMark_data();
    void folderMark();
    void entriesNamedLike_data();
    void entriesNamedLike();
    void removeMarkedChildFolder_data();
    void removeMarkedChildFolder();
    void fileMark_data();
    void fileMark();
    void removeChildEntry_data();
    void removeChildEntry();
    void removeOwnVideo_data();
    void removeOwnVideo();
    void removeRunEntries_data();
    void removeRunEntries();
    void removeRunEntriesOfAnUntoldLiveCheck_data();
    void removeRunEntriesOfAnUntoldLiveCheck();
    void folderRemovalStaysOnItsMount();
    void removalKeepsToTheFolderItChecked();

private:
    QString save() const { return m_work.filePath(QStringLiteral("save")); }
    QString inSave(const QString &name) const { return QDir(save()).filePath(name); }
    // Makes `change` to the folder "run" and answers what is at its place now.
    QString change(const QString &change);
    // `expected`: "same" (the mark stays), "other" (another one), "none".
    static void compareMarks(const QString &before, const QString &after, const QString &expected);

    testsupport::ScopedWorkDir m_work;
};

void tst_TaskFiles::init()
{
    QDir(save()).removeRecursively();
    QVERIFY(QDir().mkpath(inSave(QStringLiteral("run"))));
    QVERIFY(testsupport::writeFile(inSave(QStringLiteral("run/segment_0.ts")), "segment"));
}

QString tst_TaskFiles::change(const QString &change)
{
    const QString run = inSave(QStringLiteral("run"));
    if (change == "written to") {
        testsupport::writeFile(QDir(run).filePath("segment_1.ts"), "more");
        QFile::remove(QDir(run).filePath("segment_0.ts"));
    } else if (change == "made again") {
        // The file system hands the freed inode number out again at once.
        QDir(run).removeRecursively();
        QDir().mkpath(run);
        testsupport::writeFile(QDir(run).filePath("mine.txt"), "mine");
    } else if (change == "another moved in") {
        QDir().rename(run, inSave("away"));
        QDir().mkpath(inSave("other"));
        QDir().rename(inSave("other"), run);
    } else if (change == "link to it") {
        QDir().rename(run, inSave("away"));
        QFile::link(inSave("away"), run);
    } else if (change == "file") {
        QDir(run).removeRecursively();
        testsupport::writeFile(run, "a file");
    } else if (change == "gone") {
        QDir(run).removeRecursively();
    }
    return run;
}

void tst_TaskFiles::compareMarks(const QString &before, const QString &after, const QString &expected)
{
    if (expected == "same")
        QCOMPARE(after, before);
    else if (expected == "other")
        QVERIFY2(!after.isEmpty() && after != before, qPrintable(before + " / " + after));
    else
        QCOMPARE(after, QString());
}

void tst_TaskFiles::folderMark_data()
{
    QTest::addColumn<QString>("change");
    // "same": the mark stays; "other": another one; "none": no folder to mark.
    QTest::addColumn<QString>("expected");
    QTest::newRow("unchanged") << "" << "same";
    QTest::newRow("written to") << "written to" << "same";
    QTest::newRow("removed and made again") << "made again" << "other";
    QTest::newRow("another folder moved in") << "another moved in" << "other";
    QTest::newRow("a link to it in its place") << "link to it" << "none";
    QTest::newRow("a file in its place") << "file" << "none";
    QTest::newRow("gone") << "gone" << "none";
}

void tst_TaskFiles::folderMark()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    const QString before = cadmora::folderMark(inSave("run"));
    QVERIFY(!before.isEmpty());
    compareMarks(before, cadmora::folderMark(this->change(change)), expected);
}

void tst_TaskFiles::entriesNamedLike_data()
{
    // On a disk that ignores case, or of a kind not known to keep it.
    QTest::addColumn<bool>("ignoring");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("folder, video and tracks") << false << "trip" << QStringList{"trip", "trip.", "trip.en.srt", "trip.mp4"};
    QTest::newRow("a name with a dot") << false << "trip.en" << QStringList{"trip.en.srt"};
    QTest::newRow("names that only begin alike") << false << "trip2" << QStringList{};
    QTest::newRow("a link that leads nowhere") << false << "gone" << QStringList{"gone.mp4"};
    QTest::newRow("nothing of that name") << false << "trap" << QStringList{};
    // A disk may ignore case: the downloader's "Trip.mp4" would be "trip.mp4".
    QTest::newRow("the same name in another case")
        << true << "Trip" << QStringList{"trip", "trip.", "trip.en.srt", "trip.mp4"};
    // Where case counts, "Trip" is another name.
    QTest::newRow("the same name in another case, where case counts") << false << "Trip" << QStringList{};
    QTest::newRow("a name with a blank") << false << "my trip" << QStringList{"my trip.ts"};
}

void tst_TaskFiles::entriesNamedLike()
{
    QFETCH(bool, ignoring);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    const QString folder = ignoring ? m_work.filePath(QStringLiteral("listed")) : save();
    QVERIFY(QDir().mkpath(folder));
    if (ignoring && !SaveFolderRule::of(folder).ignoresCase() && !testsupport::mountListedDisk(folder))
        QSKIP("This system gives a program no mounts of its own");
    QCOMPARE(SaveFolderRule::of(folder).ignoresCase(), ignoring);
    const QDir in(folder);
    QDir(inSave("run")).removeRecursively();
    QVERIFY(QDir().mkpath(in.filePath("trip")));
    for (const char *file :
         {"trip.mp4", "trip.en.srt", "trip.", "trip2_old.mp4", "trip_old.mp4", "my trip.ts", ".trip", "atrip.mp4"})
        QVERIFY(testsupport::writeFile(in.filePath(file), "x"));
    QFile::remove(in.filePath("gone.mp4"));
    QVERIFY(QFile::link(in.filePath("nowhere"), in.filePath("gone.mp4")));

    QStringList found = cadmora::entriesNamedLike(folder, name);
    found.sort();
    QCOMPARE(found, expected);
    QCOMPARE(cadmora::entriesNamedLike(in.filePath("missing"), name), QStringList());
}

void tst_TaskFiles::removeMarkedChildFolder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("emptyMark");
    QTest::addColumn<bool>("removed");
    QTest::newRow("the folder of the mark") << "" << false << true;
    QTest::newRow("written to since") << "written to" << false << true;
    QTest::newRow("made again since") << "made again" << false << false;
    QTest::newRow("another folder moved in") << "another moved in" << false << false;
    QTest::newRow("a link to it in its place") << "link to it" << false << false;
    QTest::newRow("no mark") << "" << true << false;
}

void tst_TaskFiles::removeMarkedChildFolder()
{
    QFETCH(QString, change);
    QFETCH(bool, emptyMark);
    QFETCH(bool, removed);
    const QString mark = emptyMark ? QString() : cadmora::folderMark(inSave("run"));
    const QString run = this->change(change);
    const QStringList before = testsupport::treeOf(save());

    QCOMPARE(cadmora::removeMarkedChildFolder(save(), "run", mark), removed);
    if (removed) {
        QVERIFY(!QFileInfo::exists(run));
    } else {
        QCOMPARE(testsupport::treeOf(save()), before);
    }
}

void tst_TaskFiles::fileMark_data()
{
    QTest::addColumn<QString>("change");
    // "same": the mark stays; "other": another one; "none": no file to mark.
    QTest::addColumn<QString>("expected");
    QTest::newRow("unchanged") << "" << "same";
    QTest::newRow("written to") << "written to" << "same";
    QTest::newRow("moved away and back") << "moved back" << "same";
    // A part its downloader wrote in its temporary folder, renamed into place.
    QTest::newRow("renamed into place") << "renamed into place" << "same";
    // A later download of the name, or a conversion written over it.
    QTest::newRow("removed and written again") << "written again" << "other";
    QTest::newRow("another file moved over it") << "moved over" << "other";
    QTest::newRow("a link to it in its place") << "link to it" << "none";
    QTest::newRow("a folder in its place") << "folder" << "none";
    QTest::newRow("gone") << "gone" << "none";
}

void tst_TaskFiles::fileMark()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    const QString video = inSave("v.mp4");
    const QString first = change == "renamed into place" ? inSave("run/merged.part") : video;
    QVERIFY(testsupport::writeFile(first, "video"));
    const QString before = cadmora::fileMark(first);
    QVERIFY(!before.isEmpty());
    QCOMPARE(cadmora::folderMark(first), QString());
    const QString identityBefore = cadmora::fileIdentity(first);
    const qint64 changedBefore = fileClockAfterTick();
    if (change == "renamed into place") {
        QVERIFY(QFile::rename(first, video));
        // Its change time tells it came into place now.
        QVERIFY(cadmora::fileChangeNs(video) && *cadmora::fileChangeNs(video) > changedBefore);
    } else if (change == "written to") {
        QFile file(video);
        QVERIFY(file.open(QIODevice::Append));
        file.write("more");
    } else if (change == "moved back") {
        QVERIFY(QFile::rename(video, inSave("away.mp4")) && QFile::rename(inSave("away.mp4"), video));
    } else if (change == "written again") {
        // The file system hands the freed inode number out again at once.
        QVERIFY(QFile::remove(video) && testsupport::writeFile(video, "later"));
    } else if (change == "moved over") {
        QVERIFY(testsupport::writeFile(inSave("converted.mp4"), "converted"));
        QVERIFY(::rename(QFile::encodeName(inSave("converted.mp4")), QFile::encodeName(video)) == 0);
    } else if (change == "link to it") {
        QVERIFY(QFile::rename(video, inSave("away.mp4")) && QFile::link(inSave("away.mp4"), video));
    } else if (change == "folder") {
        QVERIFY(QFile::remove(video) && QDir().mkpath(video));
    } else if (change == "gone") {
        QVERIFY(QFile::remove(video));
    }
    compareMarks(before, cadmora::fileMark(video), expected);
    // Its identity while this program runs tells the same, where birth times are kept.
    if (!identityBefore.isEmpty())
        compareMarks(identityBefore, cadmora::fileIdentity(video), expected);
}

void tst_TaskFiles::removeChildEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("fate");
    QTest::newRow("a file taken") << "file" << true << int(Removal::Removed);
    QTest::newRow("a file refused") << "file" << false << int(Removal::Kept);
    QTest::newRow("a folder taken") << "folder" << true << int(Removal::Removed);
    // The link goes, never what it leads to.
    QTest::newRow("a folder with a link out of it") << "folder with link" << true << int(Removal::Removed);
    QTest::newRow("a link") << "link" << true << int(Removal::Kept);
    QTest::newRow("a pipe") << "pipe" << true << int(Removal::Kept);
    QTest::newRow("nothing") << "" << true << int(Removal::Absent);
    QTest::newRow("an unsafe name") << "../outside" << true << int(Removal::Absent);
    // The system would be given "entry", a file of that name beside it.
    QTest::newRow("a name cut by a NUL") << QStringLiteral("entry") + QChar(0) + QStringLiteral("x") << true
                                         << int(Removal::Absent);
}

void tst_TaskFiles::removeChildEntry()
{
    QFETCH(QString, entry);
    QFETCH(bool, taken);
    QFETCH(int, fate);
    const QString outside = m_work.filePath("outside");
    QVERIFY(QDir().mkpath(outside) && testsupport::writeFile(QDir(outside).filePath("keep.txt"), "keep"));
    const bool unsafe = entry.startsWith("..") || entry.contains(QChar(0));
    const QString name = unsafe ? entry : QStringLiteral("entry");
    const QString path = inSave(name);
    if (entry == "file" || entry.contains(QChar(0))) {
        QVERIFY(testsupport::writeFile(inSave("entry"), "video"));
    } else if (entry.startsWith("folder")) {
        QVERIFY(QDir().mkpath(path + "/deeper") && testsupport::writeFile(path + "/deeper/segment.ts", "x"));
        if (entry == "folder with link")
            QVERIFY(QFile::link(outside, path + "/deeper/out"));
    } else if (entry == "link") {
        QVERIFY(QFile::link(QDir(outside).filePath("keep.txt"), path));
    } else if (entry == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    int asked = 0;
    const Removal result = cadmora::removeChildEntry(save(), name, [&](const EntryFacts &facts) {
        ++asked;
        // Read off the entry itself.
        if (entry.startsWith("folder"))
            return taken && facts.isFolder && facts.mark == cadmora::folderMark(path);
        return taken && !facts.isFolder && facts.mark == cadmora::fileMark(path) && facts.birthNs.has_value();
    });
    QCOMPARE(int(result), fate);
    QCOMPARE(asked, entry == "file" || entry.startsWith("folder") ? 1 : 0);
    if (!unsafe)
        QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), result == Removal::Kept);
    else if (entry.contains(QChar(0)))
        QCOMPARE(testsupport::readText(inSave("entry")), QStringLiteral("video"));
    QCOMPARE(testsupport::readText(QDir(outside).filePath("keep.txt")), QStringLiteral("keep"));
}

void tst_TaskFiles::removeOwnVideo_data()
{
    // The mark as the run left the video, or as stored without its content
    // (by an earlier version).
    QTest::addColumn<bool>("settled");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("fate");
    QTest::newRow("as the run left it") << true << "" << int(VideoRemoval::Removed);
    // cp mine.mp4 over it: the same entry, another content.
    QTest::newRow("another file copied over it") << true << "copied over" << int(VideoRemoval::NotOwn);
    QTest::newRow("the same size copied over it") << true << "same size" << int(VideoRemoval::NotOwn);
    QTest::newRow("written to since") << true << "written to" << int(VideoRemoval::NotOwn);
    // touch -d: the very file, its time alone changed.
    QTest::newRow("its time set since") << true << "time set" << int(VideoRemoval::Changed);
    QTest::newRow("an earlier mark, its time set since") << false << "time set" << int(VideoRemoval::Removed);
    QTest::newRow("removed and written again") << true << "written again" << int(VideoRemoval::NotOwn);
    QTest::newRow("an earlier mark, as the run left it") << false << "" << int(VideoRemoval::Removed);
    QTest::newRow("an earlier mark, copied over") << false << "copied over" << int(VideoRemoval::Removed);
    QTest::newRow("an earlier mark, written again") << false << "written again" << int(VideoRemoval::NotOwn);
    QTest::newRow("a mark of no known form") << false << "mangled" << int(VideoRemoval::NotOwn);
}

// Only the video as its run left it goes with its task: one written over in
// place since is the user's, and is told as not the task's.
void tst_TaskFiles::removeOwnVideo()
{
    QFETCH(bool, settled);
    QFETCH(QString, change);
    QFETCH(int, fate);
    Task task;
    task.fileName = "trip";
    task.saveFolder = save();
    task.status = TaskStatus::SUCCESS;
    const QString video = task.videoPath();
    QVERIFY(testsupport::writeFile(video, "the video"));
    if (settled) {
        RunOutcome::settleVideo(task);
    } else {
        task.videoMark = cadmora::fileMark(video);
        if (change == "mangled")
            task.videoMark += QStringLiteral(":7");
    }
    const std::optional<qint64> written = fileBirthNs(video);
    if (task.videoMark.isEmpty() || !written)
        QSKIP("This file system keeps no marks or no birth time");
    // Past the file clock's tick of the run's end: a write within it may be
    // stamped with the same time.
    QVERIFY(QTest::qWaitFor([&] { return testsupport::startBeforeNextEntry(save()) >= written; }, 1000));
    if (change == "copied over" || change == "same size") {
        QFile file(video);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(change == "same size" ? "the movie" : "my own video, longer");
    } else if (change == "written to") {
        QFile file(video);
        QVERIFY(file.open(QIODevice::Append));
        file.write("more");
    } else if (change == "written again") {
        QVERIFY(QFile::remove(video) && testsupport::writeFile(video, "later"));
    } else if (change == "time set") {
        QFile file(video);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    }
    QCOMPARE(int(cadmora::removeOwnVideo(task)), fate);
    QCOMPARE(QFileInfo::exists(video), fate != int(VideoRemoval::Removed));
}

void tst_TaskFiles::removeRunEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("isFolder");
    // Made before the run began, else by it.
    QTest::addColumn<bool>("before");
    // The name of another download of this program still writing there.
    QTest::addColumn<QString>("inUse");
    // The name of one that began beside the run (Task::namesBegunBeside).
    QTest::addColumn<QString>("begun");
    // A name the downloader gives what it writes for "trip" (isRunOutputName).
    QTest::addColumn<bool>("named");
    // What tells it was the run's: "stop" (born after its stop was asked),
    // "held" (its downloader was seen holding it open), "ended" (born after
    // its downloader had ended, its stop asked before), else nothing.
    QTest::addColumn<QString>("seen");
    QTest::addColumn<bool>("removed");
    QTest::newRow("its video") << "trip.mp4" << false << false << "" << "" << true << "" << true;
    QTest::newRow("its subtitle track, merged as it stopped")
        << "trip.en.srt" << false << false << "" << "" << true << "stop" << true;
    QTest::newRow("its audio track, a language of a region, held open")
        << "trip.pt-BR.m4a" << false << false << "" << "" << true << "held" << true;
    // The user's subtitle and mix, made while it ran.
    QTest::newRow("a subtitle track made while it ran") << "trip.en.srt" << false << false << "" << "" << true << ""
                                                        << false;
    QTest::newRow("an audio track made while it ran") << "trip.mix.mp3" << false << false << "" << "" << true << ""
                                                      << false;
    QTest::newRow("a track made once its downloader had ended")
        << "trip.en.srt" << false << false << "" << "" << true << "ended" << false;
    QTest::newRow("there before the run") << "trip.mp4" << false << true << "" << "" << true << "" << false;
    // Only its mark tells whether the run owns it.
    QTest::newRow("its temporary folder") << "trip" << true << false << "" << "" << false << "" << false;
    QTest::newRow("only begins alike") << "trip2.mp4" << false << false << "" << "" << false << "" << false;
    // Never a folder, nor into one: another program's download of "trip.part2"
    // works in its own, the user keeps theirs.
    QTest::newRow("a folder named like a track") << "trip.en" << true << false << "" << "" << false << "" << false;
    QTest::newRow("another program's working folder") << "trip.part2" << true << false << "" << "" << false << "" << false;
    QTest::newRow("a folder of the user's") << "trip.extras" << true << false << "" << "" << false << "" << false;
    QTest::newRow("a folder named like its video") << "trip.mp4" << true << false << "" << "" << true << "" << false;
    // Named otherwise than what the downloader writes for "trip".
    QTest::newRow("the other video ending") << "trip.ts" << false << false << "" << "" << false << "" << false;
    QTest::newRow("a file of the user's") << "trip.extras.txt" << false << false << "" << "" << false << "" << false;
    QTest::newRow("another program's video") << "trip.part2.mp4" << false << false << "" << "" << false << "" << false;
    QTest::newRow("another program's subtitle") << "trip.part2.en.srt" << false << false << "" << "" << false
                                                << "" << false;
    QTest::newRow("a track of no language") << "trip.part2.srt" << false << false << "" << "" << false << "" << false;
    // A track name that another download's name begins: that one's, not the run's.
    QTest::newRow("a track named like another download's") << "trip.en.srt" << false << false << "trip.en" << ""
                                                            << true << "stop" << false;
    QTest::newRow("a track named like one begun beside it") << "trip.en.srt" << false << false << "" << "trip.en"
                                                             << true << "stop" << false;
    // The save folder keeps case: "TRIP.EN" writes no "trip.en.srt".
    QTest::newRow("another case of a download, where case counts")
        << "trip.en.srt" << false << false << "TRIP.EN" << "" << true << "stop" << true;
    QTest::newRow("another download's video") << "trip.part2.mp4" << false << false << "trip.part2" << "" << false
                                              << "" << false;
}

// What a stopped run wrote beside its folder goes; what it did not make,
// what another download writes or wrote, and every folder stay.
void tst_TaskFiles::removeRunEntries()
{
    QFETCH(QString, entry);
    QFETCH(bool, isFolder);
    QFETCH(bool, before);
    QFETCH(QString, inUse);
    QFETCH(QString, begun);
    QFETCH(bool, named);
    QFETCH(QString, seen);
    QFETCH(bool, removed);
    if (SaveFolderRule::of(save()).ignoresCase())
        QSKIP("The temporary folder's disk is not one known to keep case");
    const QString path = inSave(entry);
    const auto make = [&] {
        return isFolder ? QDir().mkpath(path) && testsupport::writeFile(QDir(path).filePath("segment_0.ts"), "x")
                        : testsupport::writeFile(path, "video");
    };
    Task task;
    task.fileName = "trip";
    task.saveFolder = save();
    if (!begun.isEmpty())
        task.namesBegunBeside << begun;
    QCOMPARE(isRunOutputName(task, entry, SaveFolderRule::of(save())), named);
    if (before) {
        QVERIFY(make());
        task.runStart = cadmora::fileClockNow();
    } else {
        task.runStart = testsupport::startBeforeNextEntry(save());
        if (!task.runStart)
            QSKIP("This file system keeps no birth time");
        if (seen == "stop" || seen == "ended")
            task.runStopAsked = testsupport::startBeforeNextEntry(save());
        if (seen == "ended")
            task.runEnd = testsupport::startBeforeNextEntry(save());
        QVERIFY(make());
        if (seen == "held")
            task.tracksHeldOpen << cadmora::fileMark(path);
    }
    int asked = 0;
    const QStringList kept = cadmora::removeRunEntries(task, [&] {
        ++asked;
        return inUse.isEmpty() ? QStringList() : QStringList{inUse};
    });
    QCOMPARE(QFileInfo::exists(path), !removed);
    // Told as kept: a file of the names its downloader writes, but another's.
    const bool told = named && !removed && !isFolder && inUse.isEmpty() && begun.isEmpty();
    QCOMPARE(kept, told ? QStringList{entry} : QStringList());
    if (isFolder && !removed)
        QVERIFY(QFileInfo::exists(QDir(path).filePath("segment_0.ts")));
    // Asked for each of the names its downloader writes, before it goes.
    QCOMPARE(asked, named ? 1 : 0);
}

void tst_TaskFiles::removeRunEntriesOfAnUntoldLiveCheck_data()
{
    // What its run left, all made after it began: while it ran, or, with
    // "stop:", after the delete asked its downloader to end (as it merged),
    // or, with "seen:", while it ran, seen written by its processes.
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("left");
    // What is answered as kept: not known to be its own.
    QTest::addColumn<QStringList>("kept");
    const QStringList none;
    QTest::newRow("the on-demand video it saved") << QStringList{"trip.mp4"} << none << none;
    QTest::newRow("the recording it saved") << QStringList{"trip.ts"} << none << none;
    // Either may be the user's copy: both stay, and are told.
    QTest::newRow("both endings, neither seen written")
        << QStringList{"trip.mp4", "trip.ts"} << QStringList{"trip.mp4", "trip.ts"}
        << QStringList{"trip.mp4", "trip.ts"};
    // Its flags' ending is not there: the other one, not seen written and
    // made before the delete, is the user's copy.
    QTest::newRow("the other ending made while it ran, before the delete")
        << QStringList{"trip.mp4", "stop:"} << QStringList{"trip.mp4"} << QStringList{"trip.mp4"};
    QTest::newRow("the other ending merged as it stopped") << QStringList{"stop:trip.mp4"} << none << none;
    QTest::newRow("the other ending seen written") << QStringList{"seen:trip.mp4", "stop:"} << none << none;
    QTest::newRow("its flags' ending merged as it stopped, beside a copy of the other")
        << QStringList{"trip.mp4", "stop:trip.ts"} << QStringList{"trip.mp4"} << QStringList{"trip.mp4"};
    QTest::newRow("the other ending seen written, beside a copy of its flags' ending")
        << QStringList{"trip.ts", "seen:trip.mp4"} << QStringList{"trip.ts"} << QStringList{"trip.ts"};
}

// A deleted download whose live check could not tell the ending owns the
// one video of either ending that the rule of its end takes for its own:
// the file its processes were seen writing, else the one it wrote while it
// could unseen (from the delete on, as it merged). What else of its names
// is there stays, and is told.
void tst_TaskFiles::removeRunEntriesOfAnUntoldLiveCheck()
{
    QFETCH(QStringList, made);
    QFETCH(QStringList, left);
    QFETCH(QStringList, kept);
    Task task;
    task.fileName = "trip";
    task.saveFolder = save();
    task.isLive = true;
    task.isLiveRealTimeMerge = true;
    task.liveKnown = false;
    QCOMPARE(QFileInfo(untoldVideoPath(task)).fileName(), QStringLiteral("trip.mp4"));
    task.runStart = testsupport::startBeforeNextEntry(save());
    if (!task.runStart)
        QSKIP("This file system keeps no birth time");
    for (const QString &entry : std::as_const(made)) {
        if (entry.startsWith(QLatin1String("stop:"))) {
            // As a delete asks it: what was made before is stamped no later.
            if (!task.runStopAsked)
                task.runStopAsked = fileClockAfterTick();
            if (entry.size() > 5)
                QVERIFY(testsupport::writeFile(inSave(entry.mid(5)), "video"));
            continue;
        }
        const bool seen = entry.startsWith(QLatin1String("seen:"));
        const QString name = seen ? entry.mid(5) : entry;
        QVERIFY(testsupport::writeFile(inSave(name), "video"));
        if (seen)
            task.videosHeldOpen << fileIdentity(inSave(name));
    }
    if (task.runStopAsked)
        task.runEnd = fileClockAfterTick();
    QStringList told = cadmora::removeRunEntries(task, {});
    told.sort();
    QCOMPARE(told, kept);
    QStringList there = cadmora::entriesNamedLike(save(), "trip");
    there.removeAll("run");
    there.sort();
    QCOMPARE(there, left);
    task.liveKnown = true;
    QCOMPARE(untoldVideoPath(task), QString());
}

// A disk or another folder mounted inside the folder is never entered: its
// files stay, and so does the folder.
void tst_TaskFiles::folderRemovalStaysOnItsMount()
{
    const QString outside = m_work.filePath("mounted");
    QVERIFY(QDir().mkpath(outside) && testsupport::writeFile(QDir(outside).filePath("keep.txt"), "keep"));
    const QString run = inSave("run");
    const QString target = QDir(run).filePath("bound");
    QVERIFY(QDir().mkpath(target));
    if (!testsupport::bindFolder(outside, target))
        QSKIP("This system gives a program no mounts of its own");
    // Gone before the next case's start empties the save folder.
    const auto unmount = qScopeGuard([&target] { ::umount2(QFile::encodeName(target).constData(), MNT_DETACH); });

    QVERIFY(!cadmora::removeMarkedChildFolder(save(), "run", cadmora::folderMark(run)));
    QCOMPARE(testsupport::readText(QDir(target).filePath("keep.txt")), QStringLiteral("keep"));
    QVERIFY(!QFileInfo::exists(QDir(run).filePath("segment_0.ts")));
}

// The folder's place is taken by a link to another folder while it is being
// removed: what goes is what was checked, never what the link leads to.
void tst_TaskFiles::removalKeepsToTheFolderItChecked()
{
    constexpr int kRounds = 300;
    const QString other = m_work.filePath("other");
    const QString run = inSave("run");
    const QString aside = inSave("aside");
    int lost = 0;
    for (int round = 0; round < kRounds && lost == 0; ++round) {
        QDir(aside).removeRecursively();
        QFile::remove(run);
        QDir(run).removeRecursively();
        QVERIFY(QDir().mkpath(other) && QDir().mkpath(run));
        for (int i = 0; i < 7; ++i) {
            QVERIFY(testsupport::writeFile(QDir(other).filePath(QString::number(i)), "theirs"));
            QVERIFY(testsupport::writeFile(QDir(run).filePath(QString::number(i)), "ours"));
        }
        const QString mark = cadmora::folderMark(run);
        std::atomic<bool> go{false};
        // Each round puts the link in a little later, across the removal.
        const auto delay = std::chrono::microseconds(round % 150);
        std::thread swapper([&] {
            while (!go.load())
                ;
            const auto until = std::chrono::steady_clock::now() + delay;
            while (std::chrono::steady_clock::now() < until)
                ;
            if (::rename(QFile::encodeName(run).constData(), QFile::encodeName(aside).constData()) == 0)
                ::symlink(QFile::encodeName(other).constData(), QFile::encodeName(run).constData());
        });
        go = true;
        cadmora::removeMarkedChildFolder(save(), "run", mark);
        swapper.join();
        lost = 7 - int(QDir(other).entryList(QDir::Files).size());
    }
    QCOMPARE(lost, 0);
}

void tst_TaskFiles::cleanupTestCase()
{
    testsupport::releaseMounts();
}

TESTSUPPORT_MAIN_WITH_OWN_MOUNTS(tst_TaskFiles)
#include "tst_task_files.moc"
