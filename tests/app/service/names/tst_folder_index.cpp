/*
 * Asks a FolderIndex for entries by name while the folders change beneath it, and holds its
 * answers to a fresh listing or to names written out. init() rebuilds the same small save folder
 * before each test and each data row, and change() makes one named alteration between two
 * questions to the same index. Links, mounts and extra folders stay in the shared work folder
 * until the end. Where the disk is not indexed or no mount can be made, the tests concerned skip
 * or go on with fewer paths.
 */
#include "app/service/names/folder_index.h"
#include "app/service/names/save_folder_rule.h"

#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QtTest>

using namespace cadmora;

// The index answers as a listing of the folder would, whatever happened to
// the folder since it was first asked about.
class tst_FolderIndex : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void answersAsAListing_data();
    void answersAsAListing();
    void keepsAFewFolders();
    void oneFolderByAnyPath();
    void listedFolder();

private:
    QString save() const { return m_work.filePath(QStringLiteral("save")); }
    QString inSave(const QString &name) const { return QDir(save()).filePath(name); }
    void change(const QString &change);

    testsupport::ScopedWorkDir m_work;
};

void tst_FolderIndex::init()
{
    // Files a row added, such as trip.de.srt, must be gone: the next row expects exactly three
    // entries for "trip".
    QDir(save()).removeRecursively();
    // A rename onto a folder that holds entries fails, so the place the save folder is moved to is
    // cleared too.
    QDir(m_work.filePath(QStringLiteral("elsewhere"))).removeRecursively();
    QVERIFY(QDir().mkpath(inSave(QStringLiteral("trip"))));
    // With the folder "trip", two of these answer to "trip": trip.mp4 and trip.en.srt. In
    // trip_old.mp4 an underscore follows the name, not a dot.
    for (const char *file : {"trip.mp4", "trip.en.srt", "trip_old.mp4", "other.mp4"})
        QVERIFY(testsupport::writeFile(inSave(file), "x"));
}

// The texts must match the data rows letter for letter. One without a branch changes nothing,
// which is what the empty text of the row "unchanged" relies on.
void tst_FolderIndex::change(const QString &change)
{
    if (change == "subtitle written") {
        testsupport::writeFile(inSave("trip.de.srt"), "x");
    } else if (change == "video removed") {
        QFile::remove(inSave("trip.mp4"));
    } else if (change == "folder removed") {
        QDir(inSave("trip")).removeRecursively();
    } else if (change == "renamed within") {
        // One rename takes an entry from "other" and gives one to "trip"; both names are asked
        // about afterwards.
        QFile::rename(inSave("other.mp4"), inSave("trip.ts"));
    } else if (change == "moved in") {
        // Written outside first, so that the file enters the save folder by a rename and not by
        // being created there.
        testsupport::writeFile(m_work.filePath("trip.fr.srt"), "x");
        QFile::rename(m_work.filePath("trip.fr.srt"), inSave("trip.fr.srt"));
    } else if (change == "moved out") {
        QFile::rename(inSave("trip.en.srt"), m_work.filePath("trip.en.srt"));
    } else if (change == "save folder made again") {
        // The path stays but the folder behind it is new, and holds trip.ja.srt alone.
        QDir(save()).removeRecursively();
        QDir().mkpath(save());
        testsupport::writeFile(inSave("trip.ja.srt"), "x");
    } else if (change == "save folder moved away, another moved in") {
        // The old folder lives on under another path with its files intact, so no entry in it was
        // removed.
        QDir().rename(save(), m_work.filePath("elsewhere"));
        QDir().mkpath(inSave("trip"));
    } else if (change == "save folder gone") {
        QDir(save()).removeRecursively();
    } else if (change == "many at once") {
        // No question comes between these changes, so the index meets them all at once: 3000 files
        // made, then the 1500 even ones removed. trip.1.srt stays, trip.0.srt goes.
        for (int i = 0; i < 3000; ++i)
            testsupport::writeFile(inSave(QStringLiteral("trip.%1.srt").arg(i)), "x");
        for (int i = 0; i < 3000; i += 2)
            QFile::remove(inSave(QStringLiteral("trip.%1.srt").arg(i)));
    }
}

void tst_FolderIndex::answersAsAListing_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"", "subtitle written", "video removed", "folder removed", "renamed within", "moved in",
                               "moved out", "save folder made again", "save folder moved away, another moved in",
                               "save folder gone", "many at once"})
        QTest::newRow(*change ? change : "unchanged") << change;
}

// The first question comes before the change, so that the second is put to an index that has met
// the folder already.
void tst_FolderIndex::answersAsAListing()
{
    QFETCH(QString, change);
    FolderIndex index;
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    QCOMPARE(sorted(index.entriesNamedLike(save(), "trip")), QStringList({"trip", "trip.en.srt", "trip.mp4"}));
    // QFETCH declared a local named change, which hides the method; hence this->.
    this->change(change);
    // "Trip": the index and the listing compare names alike.
    for (const QString &name :
         {QStringLiteral("trip"), QStringLiteral("other"), QStringLiteral("trip.en"), QStringLiteral("Trip")})
        QCOMPARE(sorted(index.entriesNamedLike(save(), name)), sorted(cadmora::entriesNamedLike(save(), name)));
}

void tst_FolderIndex::keepsAFewFolders()
{
    FolderIndex index;
    QStringList folders;
    // The bound is inclusive: one folder more than the index keeps, so that the last one pushes
    // out the first.
    for (int i = 0; i <= FolderIndex::kMaxFolders; ++i) {
        folders << m_work.filePath(QStringLiteral("folder %1").arg(i));
        QVERIFY(QDir().mkpath(folders.last()));
        QVERIFY(testsupport::writeFile(QDir(folders.last()).filePath("clip.mp4"), "x"));
        QCOMPARE(index.entriesNamedLike(folders.last(), "clip"), QStringList("clip.mp4"));
        if (i == 0 && !index.isIndexed(folders.first()))
            QSKIP("The temporary folder's file system is not one that is indexed");
    }
    QVERIFY(!index.isIndexed(folders.first()));
    QVERIFY(index.isIndexed(folders.last()));
    // A folder let go of is listed again when asked about.
    QVERIFY(testsupport::writeFile(QDir(folders.first()).filePath("clip.en.srt"), "x"));
    QStringList found = index.entriesNamedLike(folders.first(), "clip");
    found.sort();
    QCOMPARE(found, QStringList({"clip.en.srt", "clip.mp4"}));
}

// A folder reached by a link or a bind mount is the folder kept already: its
// names answer for every path, and it takes one place.
void tst_FolderIndex::oneFolderByAnyPath()
{
    const QString link = m_work.filePath(QStringLiteral("link"));
    if (!QFileInfo(link).isSymLink())
        QVERIFY(QFile::link(save(), link));
    QStringList paths{save(), link};
    const QString bound = m_work.filePath(QStringLiteral("bound"));
    QVERIFY(QDir().mkpath(bound));
    // Without a bind mount the test goes on with two paths, the folder and the link.
    if (SaveFolderRule::of(bound).isSameFolder(SaveFolderRule::of(save())) || testsupport::bindFolder(save(), bound))
        paths << bound;
    FolderIndex index;
    for (const QString &path : std::as_const(paths))
        QCOMPARE(index.entriesNamedLike(path, "trip.en"), QStringList("trip.en.srt"));
    if (!index.isIndexed(save()))
        QSKIP("The temporary folder's file system is not one that is indexed");
    for (const QString &path : std::as_const(paths))
        QVERIFY2(index.isIndexed(path), qPrintable(path));
    // The others fill the places left: the save folder holds one.
    for (int i = 1; i < FolderIndex::kMaxFolders; ++i) {
        // Counting from 1 gives kMaxFolders - 1 others, which with the save folder fill the index
        // exactly. Had the link taken a place of its own, there would be one folder too many.
        const QString other = m_work.filePath(QStringLiteral("other %1").arg(i));
        QVERIFY(QDir().mkpath(other));
        index.entriesNamedLike(other, "clip");
    }
    QVERIFY(index.isIndexed(link));
    QVERIFY(testsupport::writeFile(inSave("trip.de.srt"), "x"));
    // Written by the save folder's own path, asked for by the last of the others.
    QStringList found = index.entriesNamedLike(paths.last(), "trip.de");
    QCOMPARE(found, QStringList("trip.de.srt"));
}

// A folder on a disk that is not indexed is listed at each question, its
// names compared as that disk may: without case.
void tst_FolderIndex::listedFolder()
{
    const QString listed = m_work.filePath(QStringLiteral("listed"));
    QVERIFY(QDir().mkpath(listed));
    // A disk that ignores case already needs no mount.
    if (!SaveFolderRule::of(listed).ignoresCase() && !testsupport::mountListedDisk(listed))
        QSKIP("This system gives a program no mounts of its own");
    // Written after the mount, which would hide a file put there before it.
    QVERIFY(testsupport::writeFile(QDir(listed).filePath("Trip.MP4"), "x"));
    FolderIndex index;
    QCOMPARE(index.entriesNamedLike(listed, "trip"), QStringList("Trip.MP4"));
    QVERIFY(!index.namesBeginningWith(listed, "trip"));
    QVERIFY(!index.isIndexed(listed));
    QVERIFY(testsupport::writeFile(QDir(listed).filePath("trip.EN.srt"), "x"));
    QStringList found = index.entriesNamedLike(listed, "TRIP");
    found.sort();
    QCOMPARE(found, QStringList({"Trip.MP4", "trip.EN.srt"}));
}

void tst_FolderIndex::cleanupTestCase()
{
    // Runs while m_work still exists, since the test object is destroyed later.
    testsupport::releaseMounts();
}

TESTSUPPORT_MAIN_WITH_OWN_MOUNTS(tst_FolderIndex)
#include "tst_folder_index.moc"
