/*
 * Checks what is decided about a save folder, first from bare disk numbers and flags, then from
 * real folders: on the work disk, on a mounted disk that ignores case, and on an ext4 image made
 * here. initTestCase() tries that mount once and records it in m_listed, on which the rows that
 * ignore case depend; without it they skip. Each pair of names is put to the rule, to
 * NameQuestion, to a listing and to a new FolderIndex, so that the four cannot drift apart
 * unnoticed.
 */
#include "app/service/names/folder_index.h"
#include "app/service/names/save_folder_rule.h"

#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QtTest>

#include <optional>

#include <linux/fs.h>
#include <unistd.h>

using namespace cadmora;

namespace {

// The numbers by which Linux tells file systems apart. ext2 and ext3 share the one of ext4.
constexpr quint64 kExt4 = 0xEF53;
constexpr quint64 kF2fs = 0xF2F52010;
constexpr quint64 kTmpfs = 0x01021994;
constexpr quint64 kXfs = 0x58465342;
constexpr quint64 kBtrfs = 0x9123683E;
constexpr quint64 kVfat = 0x4d44;
constexpr quint64 kExfat = 0x2011BAB0;
constexpr quint64 kNtfs3 = 0x7366746e;
constexpr quint64 kFuse = 0x65735546;
constexpr quint64 kSmb2 = 0xFE534D42;
constexpr quint64 kNfs = 0x6969;
// Flags that could not be read.
constexpr int kUnread = -1;

} // namespace

// Every check of a download's names asks one rule of the save folder: which
// folder it is, and which names a download there touches.
class tst_SaveFolderRule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void caseOfTheDisk_data();
    void caseOfTheDisk();
    void caseFoldingFolder();
    void touchedNames_data();
    void touchedNames();
    void sameFolder_data();
    void sameFolder();

private:
    QString save() const { return m_work.filePath(QStringLiteral("save")); }

    testsupport::ScopedWorkDir m_work;
    // A folder on a disk of no kind known to keep case; empty without one.
    QString m_listed;
};

void tst_SaveFolderRule::initTestCase()
{
    QVERIFY(QDir().mkpath(save()));
    const QString listed = m_work.filePath(QStringLiteral("listed"));
    QVERIFY(QDir().mkpath(listed));
    // Set once the mount holds, so that an empty m_listed means there is no such disk. The folder
    // itself exists either way.
    if (testsupport::mountListedDisk(listed))
        m_listed = listed;
}

void tst_SaveFolderRule::caseOfTheDisk_data()
{
    QTest::addColumn<quint64>("disk");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("ignoresCase");
    // Whether the disk kind is one whose change notices can be relied on. In these rows it follows
    // the disk alone: a case-folding folder on ext4 still has true here.
    QTest::addColumn<bool>("notices");
    QTest::newRow("ext4") << kExt4 << 0 << false << true;
    QTest::newRow("ext4, case-folding folder (chattr +F)") << kExt4 << int(FS_CASEFOLD_FL) << true << true;
    QTest::newRow("f2fs, case-folding folder") << kF2fs << int(FS_CASEFOLD_FL) << true << true;
    QTest::newRow("tmpfs, case-folding folder") << kTmpfs << int(FS_CASEFOLD_FL) << true << true;
    // A folder whose flags cannot be read may fold case.
    QTest::newRow("ext4, flags unread") << kExt4 << kUnread << true << true;
    // Unread flags do no harm here, unlike on ext4 above: the answer for this disk does not hang
    // on them.
    QTest::newRow("xfs") << kXfs << kUnread << false << true;
    QTest::newRow("btrfs") << kBtrfs << 0 << false << true;
    // From here on the flags are 0 and case is ignored all the same, because the kind of disk
    // decides.
    QTest::newRow("FAT") << kVfat << 0 << true << false;
    QTest::newRow("exFAT") << kExfat << 0 << true << false;
    QTest::newRow("NTFS") << kNtfs3 << 0 << true << false;
    QTest::newRow("FUSE") << kFuse << 0 << true << false;
    QTest::newRow("SMB share") << kSmb2 << 0 << true << false;
    QTest::newRow("NFS share") << kNfs << 0 << true << false;
}

// The decision from what the disk tells: a folder that folds case on a disk
// that keeps it is one that ignores case.
void tst_SaveFolderRule::caseOfTheDisk()
{
    QFETCH(quint64, disk);
    QFETCH(int, flags);
    QFETCH(bool, ignoresCase);
    QFETCH(bool, notices);
    // The column holds a plain int, so -1 stands in for "no flags" and becomes an empty optional.
    // The second arm names its type because nullopt and an int have no common one.
    const std::optional<int> read = flags == kUnread ? std::nullopt : std::optional<int>(flags);
    QCOMPARE(SaveFolderRule::ignoresCase(disk, read), ignoresCase);
    QCOMPARE(SaveFolderRule::hasChangeNotices(disk), notices);
}

// A real case-folding folder on ext4, where the kernel can make one.
void tst_SaveFolderRule::caseFoldingFolder()
{
    // ext4 lists the feature here when the running kernel supports it.
    if (!QFileInfo::exists(QStringLiteral("/sys/fs/ext4/features/casefold")))
        QSKIP("This kernel folds no case (no CONFIG_UNICODE): the decision is tested on its own (caseOfTheDisk)");
    if (!testsupport::hasMountsOfItsOwn() || ::geteuid() != 0)
        QSKIP("Mounting a disk image needs root in mounts of its own");
    const QString image = m_work.filePath(QStringLiteral("folding.img"));
    const QString disk = m_work.filePath(QStringLiteral("folding"));
    QVERIFY(QDir().mkpath(disk));
    // True when the program ended by itself within 60 seconds with exit code 0. One that is not
    // installed gives false, which for mkfs.ext4 and mount leads to a skip and not a failure.
    const auto run = [](const QString &program, const QStringList &args) {
        QProcess process;
        process.start(program, args);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    };
    QFile file(image);
    // Resizing gives the image its 64 MiB without writing any data.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(64 * 1024 * 1024));
    file.close();
    // The casefold feature has to be in the file system from here on, or chattr +F below would be
    // refused. The mount is tried only if mkfs.ext4 succeeded.
    if (!run(QStringLiteral("mkfs.ext4"), {"-q", "-F", "-O", "casefold", image})
        || !run(QStringLiteral("mount"), {"-o", "loop", image, disk}))
        QSKIP("No case-folding ext4 disk could be made here");
    // Made once the mount holds, and run on every way out, a failed QVERIFY included. The rule and
    // the index are declared later and so are destroyed first, letting go of the disk before
    // umount.
    const auto unmount = qScopeGuard([&] { run(QStringLiteral("umount"), {disk}); });
    const QString folding = QDir(disk).filePath(QStringLiteral("save"));
    QVERIFY(QDir().mkpath(folding));
    // ext4 takes this flag on an empty folder only, so it comes before the first file.
    QVERIFY(run(QStringLiteral("chattr"), {"+F", folding}));
    QVERIFY(testsupport::writeFile(QDir(folding).filePath("Trip.MP4"), "x"));

    // Same disk, other answer: the flag belongs to the folder, so the disk's root still keeps
    // case.
    QVERIFY(!SaveFolderRule::of(disk).ignoresCase());
    const SaveFolderRule rule = SaveFolderRule::of(folding);
    QVERIFY(rule.ignoresCase());
    // The disk kind has change notices, yet a folder that folds case is not indexed; the question
    // below is answered all the same.
    QVERIFY(!rule.canBeIndexed());
    FolderIndex index;
    QCOMPARE(index.entriesNamedLike(folding, "trip"), QStringList("Trip.MP4"));
    QVERIFY(!index.isIndexed(folding));
}

// An entry is touched when it is the name itself or goes on with a dot after it; it is the same
// when the whole names agree. So "trip" touches trip.mp4, but the two are not the same name.
void tst_SaveFolderRule::touchedNames_data()
{
    QTest::addColumn<bool>("ignoring");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("touched");
    QTest::addColumn<bool>("same");
    // One letter, then the same letter as an e with a combining accent: in UTF-8 C3 A9 against 65
    // CC 81. They look alike but differ as bytes.
    const QString cafe = QStringLiteral("caf\u00e9");
    const QString cafeApart = QStringLiteral("cafe\u0301");
    QTest::newRow("the name") << false << "trip" << "trip" << true << true;
    QTest::newRow("its video") << false << "trip" << "trip.mp4" << true << false;
    QTest::newRow("its subtitle") << false << "trip" << "trip.en.srt" << true << false;
    QTest::newRow("the name and a dot") << false << "trip" << "trip." << true << false;
    QTest::newRow("a name with a dot") << false << "trip.en" << "trip.en.srt" << true << false;
    QTest::newRow("only begins alike") << false << "trip" << "trip2.mp4" << false << false;
    QTest::newRow("a renamed one") << false << "trip" << "trip_2024-01-01_10-00-00.mp4" << false << false;
    QTest::newRow("a shorter name") << false << "trip.en" << "trip.mp4" << false << false;
    QTest::newRow("another case, where case counts") << false << "trip" << "Trip.mp4" << false << false;
    QTest::newRow("another case of the name, where case counts") << false << "trip" << "TRIP" << false << false;
    QTest::newRow("accent apart, where names are bytes") << false << cafe << cafeApart + ".mp4" << false << false;
    QTest::newRow("another case, ignored") << true << "trip" << "Trip.MP4" << true << false;
    QTest::newRow("another case of the name, ignored") << true << "trip" << "TRIP" << true << true;
    QTest::newRow("accent apart and another case, ignored") << true << cafe << "CAFE\u0301.mp4" << true << false;
    // U+212A, the Kelvin sign, folds to a plain k.
    QTest::newRow("a sign that folds to a letter, ignored") << true << "kelvin" << "\u212Aelvin.mp4" << true << false;
    // A case-folding folder folds fully, as ext4 does: one letter may be two.
    QTest::newRow("a sharp s and two letters, ignored") << true << "stra\u00dfe" << "STRASSE.mp4" << true << false;
    QTest::newRow("two letters and a sharp s, ignored") << true << "strasse" << "STRA\u00dfE.mp4" << true << false;
    QTest::newRow("a capital sharp s, ignored") << true << "\u1e9einn" << "ssinn" << true << true;
    QTest::newRow("a ligature and its letters, ignored") << true << "\ufb01lm" << "FILM" << true << true;
    QTest::newRow("a sharp s and two letters, where case counts") << false << "stra\u00dfe" << "strasse.mp4" << false
                                                                    << false;
    // The entry ends before the name does: "tri" is no match for "trip".
    QTest::newRow("a shorter entry, ignored") << true << "trip" << "TRI" << false << false;
    QTest::newRow("only begins alike, ignored") << true << "trip" << "TRIP2.mp4" << false << false;
}

// The rule's answer is what a listing of the folder finds.
void tst_SaveFolderRule::touchedNames()
{
    QFETCH(bool, ignoring);
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QFETCH(bool, touched);
    QFETCH(bool, same);
    if (ignoring && m_listed.isEmpty())
        QSKIP("This system gives a program no mounts of its own");
    // A folder for each row, named by its tag, keeps one row's entry out of another's listing.
    // Tags must therefore differ and hold no slash.
    const QString folder = QDir(ignoring ? m_listed : save()).filePath(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    const SaveFolderRule rule = SaveFolderRule::of(folder);
    if (!ignoring && rule.ignoresCase())
        QSKIP("The temporary folder's disk is not one known to keep case");
    QCOMPARE(rule.ignoresCase(), ignoring);
    QCOMPARE(rule.touches(name, entry), touched);
    QCOMPARE(rule.isSameName(name, entry), same);
    // Being the same name holds both ways round. Touching does not: "trip" touches trip.mp4, but
    // trip.mp4 does not touch "trip".
    QCOMPARE(rule.isSameName(entry, name), same);
    // Asked of a pair, either way round.
    QCOMPARE(NameQuestion(folder, name, NameQuestion::Touched).matches(folder, entry), touched);
    // The same pair from the other side: the question is built on the entry and asks whether the
    // name touches it.
    QCOMPARE(NameQuestion(folder, entry, NameQuestion::Touching).matches(folder, name), touched);

    // The file is made only now: the answers above come from the names, with no such entry in the
    // folder.
    QVERIFY(testsupport::writeFile(QDir(folder).filePath(entry), "x"));
    QVERIFY(testsupport::writeFile(QDir(folder).filePath("other.mp4"), "x"));
    // A listing by beginning can hold more than is touched, as trip2.mp4 for "trip"; touchedBy()
    // narrows it down. The entry comes back as spelled on the disk, not as asked for.
    QCOMPARE(listNamesBeginningWith(folder, name).touchedBy(name), touched ? QStringList(entry) : QStringList());
    FolderIndex index;
    QCOMPARE(index.entriesNamedLike(folder, name), touched ? QStringList(entry) : QStringList());
}

void tst_SaveFolderRule::sameFolder_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("the same path") << "save" << true;
    // Resolving this path needs the folder "sub" to exist, which the test sees to.
    QTest::newRow("the path spelled otherwise") << "save/./sub/.." << true;
    QTest::newRow("a link to it") << "link" << true;
    QTest::newRow("a bind mount of it") << "bound" << true;
    QTest::newRow("another folder") << "elsewhere" << false;
    QTest::newRow("a link to another folder") << "link elsewhere" << false;
    // A folder that is not there equals no other, whichever of the two is asked.
    QTest::newRow("a folder not there") << "missing" << false;
}

// A save folder reached by two paths is one folder; two folders are two,
// whatever they hold.
void tst_SaveFolderRule::sameFolder()
{
    QFETCH(QString, other);
    QFETCH(bool, same);
    QVERIFY(QDir().mkpath(QDir(save()).filePath("sub")));
    QVERIFY(QDir().mkpath(m_work.filePath("elsewhere")));
    const QString path = m_work.filePath(other);
    if (other == "link" && !QFileInfo(path).isSymLink())
        QVERIFY(QFile::link(save(), path));
    if (other == "link elsewhere" && !QFileInfo(path).isSymLink())
        QVERIFY(QFile::link(m_work.filePath("elsewhere"), path));
    if (other == "bound") {
        QVERIFY(QDir().mkpath(path));
        // An earlier mount is used again; a new one is tried only where the two paths are still
        // two folders.
        if (!SaveFolderRule::of(path).isSameFolder(SaveFolderRule::of(save())) && !testsupport::bindFolder(save(), path))
            QSKIP("This system gives a program no mounts of its own");
    }

    const SaveFolderRule folder = SaveFolderRule::of(save());
    QVERIFY(folder.exists());
    QCOMPARE(folder.isSameFolder(SaveFolderRule::of(path)), same);
    QCOMPARE(SaveFolderRule::of(path).isSameFolder(folder), same);
    // Asked of a pair: the same name in that folder.
    QCOMPARE(NameQuestion(save(), "trip", NameQuestion::SameName).matches(path, "trip"), same);
    QVERIFY(!NameQuestion(save(), "trip", NameQuestion::SameName).matches(save(), "trip2"));
}

void tst_SaveFolderRule::cleanupTestCase()
{
    // Covers the disk mounted in initTestCase() and the bind mount. The ext4 image is unmounted by
    // its own test.
    testsupport::releaseMounts();
}

TESTSUPPORT_MAIN_WITH_OWN_MOUNTS(tst_SaveFolderRule)
#include "tst_save_folder_rule.moc"
