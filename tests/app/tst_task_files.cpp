/*
 * Runs three functions against a real directory tree: folderMark, entriesNamedLike and
 * removeMarkedChildFolder. The save folder is rebuilt before each data row, with one folder "run"
 * holding one file. The mark and removal cases take a mark of "run", let change() alter what is at
 * that path, then compare the outcome with the row. The listing case lays out its own entries and
 * may mount a disk for them, which stays until cleanupTestCase().
 */
#include "app/service/save_folder_rule.h"
#include "app/service/task_files.h"

#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QtTest>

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

private:
    QString save() const { return m_work.filePath(QStringLiteral("save")); }
    QString inSave(const QString &name) const { return QDir(save()).filePath(name); }
    // Makes `change` to the folder "run" and answers what is at its place now.
    QString change(const QString &change);

    testsupport::ScopedWorkDir m_work;
};

void tst_TaskFiles::init()
{
    // Qt Test calls init() before each data row, so leftovers such as "away" or a link at "run"
    // never reach the next one. Only the save folder is cleared, not "listed" beside it.
    QDir(save()).removeRecursively();
    QVERIFY(QDir().mkpath(inSave(QStringLiteral("run"))));
    QVERIFY(testsupport::writeFile(inSave(QStringLiteral("run/segment_0.ts")), "segment"));
}

QString tst_TaskFiles::change(const QString &change)
{
    const QString run = inSave(QStringLiteral("run"));
    if (change == "written to") {
        // One entry comes and one goes, so the content differs while the folder itself is still
        // the same one.
        testsupport::writeFile(QDir(run).filePath("segment_1.ts"), "more");
        QFile::remove(QDir(run).filePath("segment_0.ts"));
    } else if (change == "made again") {
        // The file system hands the freed inode number out again at once.
        QDir(run).removeRecursively();
        // With the number reused, a mark made of the inode number alone could come out equal for
        // the new folder.
        QDir().mkpath(run);
        testsupport::writeFile(QDir(run).filePath("mine.txt"), "mine");
    } else if (change == "another moved in") {
        // The first folder lives on as "away" while "other" is made, so the two exist at once and
        // cannot share an inode number.
        QDir().rename(run, inSave("away"));
        QDir().mkpath(inSave("other"));
        QDir().rename(inSave("other"), run);
    } else if (change == "link to it") {
        // The link leads to the very folder that was marked; a lookup that followed it would find
        // the old mark again.
        QDir().rename(run, inSave("away"));
        QFile::link(inSave("away"), run);
    } else if (change == "file") {
        QDir(run).removeRecursively();
        testsupport::writeFile(run, "a file");
    } else if (change == "gone") {
        QDir(run).removeRecursively();
    }
    // The path is the same whatever happened. An empty change matches no branch and leaves the
    // folder as init() made it.
    return run;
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
    // Without this check a "same" row would pass when both marks are empty.
    QVERIFY(!before.isEmpty());
    // The fetched local hides the method of the same name, hence the explicit this.
    const QString after = cadmora::folderMark(this->change(change));
    if (expected == "same")
        QCOMPARE(after, before);
    else if (expected == "other")
        QVERIFY2(!after.isEmpty() && after != before, qPrintable(before + " / " + after));
    else
        QCOMPARE(after, QString());
}

void tst_TaskFiles::entriesNamedLike_data()
{
    // On a disk that ignores case, or of a kind not known to keep it.
    QTest::addColumn<bool>("ignoring");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    // An entry counts when it is the name itself or the name followed by a dot, so "trip_old.mp4",
    // "atrip.mp4" and ".trip" stay out.
    QTest::newRow("folder, video and tracks") << false << "trip" << QStringList{"trip", "trip.", "trip.en.srt", "trip.mp4"};
    QTest::newRow("a name with a dot") << false << "trip.en" << QStringList{"trip.en.srt"};
    // "trip2_old.mp4" begins with "trip2", but an underscore follows instead of a dot.
    QTest::newRow("names that only begin alike") << false << "trip2" << QStringList{};
    // QFileInfo::exists() is false for a dangling link, yet its name is taken and must be listed.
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
    // The folder for the mount lies beside the save folder, so the mount does not cover what
    // init() rebuilds.
    const QString folder = ignoring ? m_work.filePath(QStringLiteral("listed")) : save();
    QVERIFY(QDir().mkpath(folder));
    if (ignoring && !SaveFolderRule::of(folder).ignoresCase() && !testsupport::mountListedDisk(folder))
        QSKIP("This system gives a program no mounts of its own");
    // Asked again after a possible mount: the expected names only hold if the disk treats case as
    // the row says.
    QCOMPARE(SaveFolderRule::of(folder).ignoresCase(), ignoring);
    const QDir in(folder);
    QDir(inSave("run")).removeRecursively();
    QVERIFY(QDir().mkpath(in.filePath("trip")));
    for (const char *file :
         {"trip.mp4", "trip.en.srt", "trip.", "trip2_old.mp4", "trip_old.mp4", "my trip.ts", ".trip", "atrip.mp4"})
        QVERIFY(testsupport::writeFile(in.filePath(file), "x"));
    // QFile::link() fails when the name is already there.
    QFile::remove(in.filePath("gone.mp4"));
    QVERIFY(QFile::link(in.filePath("nowhere"), in.filePath("gone.mp4")));

    QStringList found = cadmora::entriesNamedLike(folder, name);
    // The row fixes which names are found, not the order they come in.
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
    // The folder is untouched here. An empty mark is also what folderMark() gives when there is no
    // folder, so it must never count as a match.
    QTest::newRow("no mark") << "" << true << false;
}

void tst_TaskFiles::removeMarkedChildFolder()
{
    QFETCH(QString, change);
    QFETCH(bool, emptyMark);
    QFETCH(bool, removed);
    const QString mark = emptyMark ? QString() : cadmora::folderMark(inSave("run"));
    const QString run = this->change(change);
    // Taken after the change, so a difference found later can only come from the removal call.
    const QStringList before = testsupport::treeOf(save());

    QCOMPARE(cadmora::removeMarkedChildFolder(save(), "run", mark), removed);
    if (removed) {
        QVERIFY(!QFileInfo::exists(run));
    } else {
        // Compares the whole save folder, not just "run": deleting through the link would show up
        // as files lost from "away".
        QCOMPARE(testsupport::treeOf(save()), before);
    }
}

void tst_TaskFiles::cleanupTestCase()
{
    // Runs while m_work still exists, so the mounts go before its folder does.
    testsupport::releaseMounts();
}

TESTSUPPORT_MAIN_WITH_OWN_MOUNTS(tst_TaskFiles)
#include "tst_task_files.moc"
