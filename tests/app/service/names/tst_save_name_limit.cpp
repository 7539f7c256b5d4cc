#include "app/service/names/save_name_limit.h"

#include "support/test_support.h"

#include <QtTest>

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace cadmora;

namespace {

constexpr quint64 kExt4 = 0xEF53;
constexpr quint64 kTmpfs = 0x01021994;
constexpr quint64 kVfat = 0x4d44;
constexpr quint64 kExfat = 0x2011BAB0;
constexpr quint64 kNtfs3 = 0x7366746e;
constexpr quint64 kSmb2 = 0xFE534D42;

using Unit = SaveNameLimit::Unit;

// What a download adds to its name at the most: the clash rule's ending and
// the longest of the downloader's.
const QString kClashEnding = QStringLiteral("_2024-01-31_23-59-59_99");
const QString kTrackEnding = QStringLiteral(".zh-Hans.srt");

} // namespace

Q_DECLARE_METATYPE(cadmora::SaveNameLimit::Unit)

// A name the save folder's disk cannot hold is refused before a task is made.
class tst_SaveNameLimit : public QObject
{
    Q_OBJECT
private slots:
    void ofTheDisk_data();
    void ofTheDisk();
    void countsAsTheDisk_data();
    void countsAsTheDisk();
    void realFolder_data();
    void realFolder();
    void texts_data();
    void texts();

private:
    testsupport::ScopedWorkDir m_work;
};

void tst_SaveNameLimit::ofTheDisk_data()
{
    QTest::addColumn<quint64>("disk");
    QTest::addColumn<long>("reported");
    QTest::addColumn<int>("nameMax");
    QTest::addColumn<Unit>("unit");
    QTest::newRow("ext4") << kExt4 << 255L << 255 << Unit::Bytes;
    QTest::newRow("tmpfs") << kTmpfs << 255L << 255 << Unit::Bytes;
    // FAT and exFAT tell it in the longest encoding of their 255 units.
    QTest::newRow("vfat") << kVfat << 1530L << 255 << Unit::Utf16;
    QTest::newRow("msdos, short names only") << kVfat << 72L << 12 << Unit::Utf16;
    QTest::newRow("exfat") << kExfat << 1530L << 255 << Unit::Utf16;
    QTest::newRow("ntfs3") << kNtfs3 << 255L << 255 << Unit::Utf16;
    // A share counted in bytes: never shorter than in the server's units.
    QTest::newRow("a share") << kSmb2 << 255L << 255 << Unit::Bytes;
    QTest::newRow("a disk that tells none") << kExt4 << 0L << SaveNameLimit::kCommonNameMax << Unit::Bytes;
}

void tst_SaveNameLimit::ofTheDisk()
{
    QFETCH(quint64, disk);
    QFETCH(long, reported);
    QFETCH(int, nameMax);
    QFETCH(Unit, unit);
    const SaveNameLimit limit = SaveNameLimit::forDisk(disk, reported);
    QCOMPARE(limit.nameMax(), nameMax);
    QCOMPARE(limit.unit(), unit);
}

void tst_SaveNameLimit::countsAsTheDisk_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("newName");
    QTest::addColumn<bool>("startName");

    const int roomNew = SaveNameLimit::kClashEndingRoom + SaveNameLimit::kDownloaderEndingsRoom;
    const int roomStart = SaveNameLimit::kDownloaderEndingsRoom;
    const QString han = QStringLiteral("\u89c6"); // three bytes, one unit
    const QString emoji = QStringLiteral("\U0001F3AC"); // four bytes, two units
    QTest::newRow("letters at the new name's limit") << Unit::Bytes << QString(255 - roomNew, 'a') << 255 - roomNew
                                                     << true << true;
    QTest::newRow("a letter past it") << Unit::Bytes << QString(256 - roomNew, 'a') << 256 - roomNew << false << true;
    QTest::newRow("a letter past the start's limit") << Unit::Bytes << QString(256 - roomStart, 'a')
                                                     << 256 - roomStart << false << false;
    // 67 characters, but 201 bytes: the disk counts the bytes.
    QTest::newRow("characters of three bytes") << Unit::Bytes << han.repeated(67) << 201 << false << true;
    QTest::newRow("characters of three bytes that fit") << Unit::Bytes << han.repeated(66) << 198 << true << true;
    QTest::newRow("the same on a disk of units") << Unit::Utf16 << han.repeated(199) << 199 << true << true;
    QTest::newRow("a character of two units") << Unit::Utf16 << emoji.repeated(100) << 200 << false << true;
    QTest::newRow("four bytes each") << Unit::Bytes << emoji.repeated(50) << 200 << false << true;
}

void tst_SaveNameLimit::countsAsTheDisk()
{
    QFETCH(Unit, unit);
    QFETCH(QString, name);
    QFETCH(int, length);
    QFETCH(bool, newName);
    QFETCH(bool, startName);
    const SaveNameLimit limit(255, unit);
    QCOMPARE(limit.length(name), length);
    QCOMPARE(limit.fitsNewName(name), newName);
    QCOMPARE(limit.fitsStartName(name), startName);
}

void tst_SaveNameLimit::realFolder_data()
{
    QTest::addColumn<QString>("folder"); // under the work folder
    QTest::newRow("a folder that is there") << "videos";
    // The downloader makes it: the disk of the folder above holds it.
    QTest::newRow("a folder not made yet") << "videos/not/yet";
}

// What the folder's own disk says, and what it then takes: the longest new
// name with the longest endings a download adds is made there, one byte more
// is refused by the disk itself.
void tst_SaveNameLimit::realFolder()
{
    QFETCH(QString, folder);
    const QString videos = m_work.filePath(QStringLiteral("videos"));
    QVERIFY(QDir().mkpath(videos));
    const SaveNameLimit limit = SaveNameLimit::of(m_work.filePath(folder));
    QCOMPARE(long(limit.nameMax()), ::pathconf(QFile::encodeName(videos).constData(), _PC_NAME_MAX));
    QCOMPARE(limit.unit(), Unit::Bytes); // the test's folder is on a disk of this system's kind

    const QString longest = QString(limit.maxNewName(), QLatin1Char('v'));
    QVERIFY(limit.fitsNewName(longest));
    QVERIFY(testsupport::writeFile(QDir(videos).filePath(longest + kClashEnding + kTrackEnding), "x"));
    const QString past = QString(limit.nameMax() + 1, QLatin1Char('v'));
    QVERIFY(!limit.fitsStartName(past));
    QVERIFY(!QFile(QDir(videos).filePath(past)).open(QIODevice::WriteOnly));
}

void tst_SaveNameLimit::texts_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("bytes") << Unit::Bytes
                           << "This file name is too long for the save folder: it takes 201 bytes, at most 199 can be "
                              "used";
    QTest::newRow("characters") << Unit::Utf16
                                << "This file name is too long for the save folder: it has 250 characters, at most "
                                   "199 can be used";
}

void tst_SaveNameLimit::texts()
{
    QFETCH(Unit, unit);
    QFETCH(QString, text);
    const QString name = unit == Unit::Bytes ? QString(201, 'a') : QString(250, 'a');
    QCOMPARE(SaveNameLimit(255, unit).tooLongText(name), text);
}

QTEST_GUILESS_MAIN(tst_SaveNameLimit)
#include "tst_save_name_limit.moc"
