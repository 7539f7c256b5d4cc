#include "app/common/platform/file_descriptor.h"
#include "app/service/names/folder_listing.h"
#include "app/service/names/save_folder_rule.h"

#include "support/test_support.h"

#include <QtTest>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using namespace cadmora;

// The one listing of a folder that the clash check, its index and a run's
// removals read: the names it gives, by their bytes, by a prefix as the
// folder compares names, and why it could not read a folder.
class tst_FolderListing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void byPrefix_data();
    void byPrefix();
    void failure_data();
    void failure();
    void leavesTheFolderAsItWas();

private:
    QString save() const { return m_work.filePath(QStringLiteral("save")); }
    FileDescriptor openSave() const
    {
        return FileDescriptor(::open(QFile::encodeName(save()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    // What Qt's removal cannot name goes by its bytes.
    void removeNotText() const;
    static QByteArrayList sorted(const FolderEntries &listed);

    testsupport::ScopedWorkDir m_work;
};

namespace {

// Not text in any encoding: it is acted on by its bytes alone.
const QByteArray kNotText = QByteArrayLiteral("trip\xff.ts");
const QByteArrayList kEntries{"trip", "trip.mp4", "Trip.en.srt", "trip_old.mp4", kNotText,
                              "other.mp4", "Stra\xc3\x9f" "e.mp4", "STRASSE.srt"};

} // namespace

void tst_FolderListing::removeNotText() const
{
    ::unlink((QFile::encodeName(save()) + '/' + kNotText).constData());
}

void tst_FolderListing::init()
{
    removeNotText();
    QDir(save()).removeRecursively();
    QVERIFY(QDir().mkpath(save()));
    QVERIFY(QDir().mkpath(QDir(save()).filePath(QStringLiteral("trip"))));
    for (const QByteArray &name : kEntries.mid(1)) {
        const QByteArray path = QFile::encodeName(save()) + '/' + name;
        QVERIFY(FileDescriptor(::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600)).isOpen());
    }
}

void tst_FolderListing::cleanupTestCase()
{
    removeNotText();
}

QByteArrayList tst_FolderListing::sorted(const FolderEntries &listed)
{
    QByteArrayList names;
    for (const std::string &name : listed.names)
        names << QByteArray::fromStdString(name);
    std::sort(names.begin(), names.end());
    return names;
}

void tst_FolderListing::byPrefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("ignoresCase");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("every entry where case counts") << "" << false << kEntries;
    QTest::newRow("every entry where it does not") << "" << true << kEntries;
    QTest::newRow("by its bytes where case counts")
        << "trip" << false << QByteArrayList{"trip", "trip.mp4", "trip_old.mp4", kNotText};
    QTest::newRow("by letters where it does not")
        << "TRIP" << true << QByteArrayList{"trip", "trip.mp4", "Trip.en.srt", "trip_old.mp4", kNotText};
    QTest::newRow("a name folded fully where it does not")
        << "strasse" << true << QByteArrayList{"Stra\xc3\x9f" "e.mp4", "STRASSE.srt"};
    QTest::newRow("a letter of another case where case counts") << "Trip" << false << QByteArrayList{"Trip.en.srt"};
    QTest::newRow("longer than every name") << "trip.mp4.part" << true << QByteArrayList{};
    QTest::newRow("none begins so") << "zz" << false << QByteArrayList{};
}

void tst_FolderListing::byPrefix()
{
    QFETCH(QString, prefix);
    QFETCH(bool, ignoresCase);
    QFETCH(QByteArrayList, expected);
    // A rule of no folder ignores case; the work folder's may keep it.
    const SaveFolderRule rule = ignoresCase ? SaveFolderRule() : SaveFolderRule::of(save());
    if (rule.ignoresCase() != ignoresCase)
        QSKIP("The temporary folder's file system ignores case");
    const FileDescriptor folder = openSave();
    QVERIFY(folder.isOpen());
    const FolderEntries listed = listFolderEntries(folder.get(), prefix, rule);
    QCOMPARE(listed.error, 0);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(sorted(listed), expected);
}

void tst_FolderListing::failure_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("error");
    QTest::newRow("a file, not a folder") << "file" << ENOTDIR;
    QTest::newRow("no descriptor") << "none" << EBADF;
}

void tst_FolderListing::failure()
{
    QFETCH(QString, what);
    QFETCH(int, error);
    FileDescriptor folder;
    if (what == "file") {
        folder = FileDescriptor(::open(QFile::encodeName(QDir(save()).filePath("trip.mp4")).constData(), O_RDONLY));
        QVERIFY(folder.isOpen());
    }
    const FolderEntries listed = listFolderEntries(folder.get());
    QCOMPARE(listed.error, error);
    QVERIFY(listed.names.empty());
}

// The caller's descriptor stays open and where it was: the rule, a watch
// and the removals that follow are read off it.
void tst_FolderListing::leavesTheFolderAsItWas()
{
    const FileDescriptor folder = openSave();
    QVERIFY(folder.isOpen());
    const QByteArrayList first = sorted(listFolderEntries(folder.get()));
    QCOMPARE(first.size(), kEntries.size());
    QCOMPARE(sorted(listFolderEntries(folder.get())), first);
    QVERIFY(::fcntl(folder.get(), F_GETFD) != -1);
}

QTEST_GUILESS_MAIN(tst_FolderListing)
#include "tst_folder_listing.moc"
