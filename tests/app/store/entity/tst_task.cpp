/*
 * Pins down how a Task starts out, which paths it derives from its names and flags, how it
 * compares with a copy, and how its fields are read and written by name. The tests build their own
 * tasks, so none depends on a task another has changed; what they share is the data folder that
 * initTestCase() prepares first. The last test covers EntityFactory, which turns a table name into
 * a new entity or refuses the name.
 */
#include "app/common/setting.h"
#include "app/store/entity/entity_factory.h"
#include "app/store/utils/errors.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace cadmora;

class tst_Task : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void identifiersDiffer();
    void videoPath_data();
    void videoPath();
    void videoNameTaken_data();
    void videoNameTaken();
    void coverPath();
    void pathsNeedNames_data();
    void pathsNeedNames();
    void statusOperations();
    void equalityAndCopy();
    void accessByName();
    void factory_data();
    void factory();

private:
    std::unique_ptr<testsupport::ScopedWorkDir> m_workDir;
};

void tst_Task::initTestCase()
{
    m_workDir = std::make_unique<testsupport::ScopedWorkDir>();
    QVERIFY(m_workDir->isValid());
    QVERIFY(initializeDataFolder());
}

void tst_Task::defaults()
{
    // The creation time is not known exactly, so it is bracketed by a clock reading on either
    // side.
    const QDateTime before = QDateTime::currentDateTime();
    const Task task;
    const QDateTime after = QDateTime::currentDateTime();

    // The id is a UUID written as 32 lowercase hex digits without dashes: 12 + 1 + 3 + 1 + 15. The
    // 13th digit, 1, is the version (time-based), and the 17th, 8 to b, is the variant.
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{12}1[0-9a-f]{3}[89ab][0-9a-f]{15}$"));
    QVERIFY2(uuid.match(task.id).hasMatch(), qPrintable(task.id));
    QCOMPARE(task.status, TaskStatus::RUNNING);
    QVERIFY(task.isRunning());
    QCOMPARE(task.size, QStringLiteral("0MB"));
    QVERIFY(!task.isLive && !task.isBinaryMerge && !task.isLiveRealTimeMerge);
    // Fields without a value read by name as an invalid QVariant, not as an empty text or a zero.
    for (const char *name : {"url", "pid", "fileName", "saveFolder", "command", "logFile"})
        QVERIFY2(!task.value(QLatin1String(name)).isValid(), name);
    QVERIFY(task.createTime >= before && task.createTime <= after);
    QCOMPARE(task.createTime.timeSpec(), Qt::LocalTime);
}

void tst_Task::identifiersDiffer()
{
    // The set drops duplicates, so a single repeated id would leave it with fewer than 1000
    // entries.
    QSet<QString> ids;
    QDateTime previous;
    for (int i = 0; i < 1000; ++i) {
        const Task task;
        ids.insert(task.id);
        // The first pass has no earlier time to compare with. Equal times are allowed, since many
        // tasks can be created within one millisecond.
        QVERIFY(!previous.isValid() || task.createTime >= previous);
        previous = task.createTime;
    }
    QCOMPARE(ids.size(), 1000);
}

// The live flag decides which merge flag counts: real-time merge for a live task, binary merge for
// one on demand. The ending is .ts when the flag that counts is set and .mp4 otherwise; the other
// flag changes nothing.
void tst_Task::videoPath_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("isLive");
    QTest::addColumn<bool>("realTimeMerge");
    QTest::addColumn<bool>("binaryMerge");
    QTest::addColumn<QString>("expected");

    // The name has dots of its own: the ending is added after ".1" and does not replace it.
    QTest::newRow("on demand") << "show.part.1" << false << false << false << "/videos/show.part.1.mp4";
    QTest::newRow("on demand, real-time flag ignored")
        << "show.part.1" << false << true << false << "/videos/show.part.1.mp4";
    QTest::newRow("on demand, binary merge") << "show.part.1" << false << true << true << "/videos/show.part.1.ts";
    QTest::newRow("live") << "show.part.1" << true << false << false << "/videos/show.part.1.mp4";
    QTest::newRow("live, binary flag ignored") << "show.part.1" << true << false << true << "/videos/show.part.1.mp4";
    QTest::newRow("live, real-time merge") << "show.part.1" << true << true << false << "/videos/show.part.1.ts";
    // Still inside the save folder, never the sibling "/videos.mp4".
    QTest::newRow("empty name") << "" << false << false << false << "/videos/.mp4";
}

void tst_Task::videoPath()
{
    QFETCH(QString, fileName);
    QFETCH(bool, isLive);
    QFETCH(bool, realTimeMerge);
    QFETCH(bool, binaryMerge);
    QFETCH(QString, expected);

    Task task;
    task.saveFolder = QStringLiteral("/videos");
    task.fileName = fileName;
    task.isLive = isLive;
    task.isLiveRealTimeMerge = realTimeMerge;
    task.isBinaryMerge = binaryMerge;
    QCOMPARE(task.videoPath(), expected);
}

void tst_Task::videoNameTaken_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("binaryMerge");
    QTest::addColumn<bool>("taken");

    QTest::newRow("both, ts predicted") << QStringList{".mp4", ".ts"} << true << true;
    // The file there has the other ending than videoPath() gives, and the name still counts as
    // taken.
    QTest::newRow("only ts, mp4 predicted") << QStringList{".ts"} << false << true;
    QTest::newRow("only mp4, ts predicted") << QStringList{".mp4"} << true << true;
    QTest::newRow("none, ts predicted") << QStringList{} << true << false;
    QTest::newRow("none, mp4 predicted") << QStringList{} << false << false;
    QTest::newRow("another ending only") << QStringList{".mkv"} << false << false;
}

// A download of the name would meet a video of either ending; the task's own
// video stays the one its flags name, whichever is there.
void tst_Task::videoNameTaken()
{
    QFETCH(QStringList, present);
    QFETCH(bool, binaryMerge);
    QFETCH(bool, taken);

    // Each row gets a fresh folder, removed when the function returns, so files made for one row
    // cannot make a name taken in the next.
    QTemporaryDir folder;
    Task task;
    task.saveFolder = folder.path();
    task.fileName = QStringLiteral("clip.v2");
    // The task is not live by default, so this flag alone picks between .ts and .mp4.
    task.isBinaryMerge = binaryMerge;
    for (const QString &suffix : present) {
        // Opening for writing creates an empty file, which is enough because only its presence
        // matters.
        QFile file(folder.filePath(task.fileName + suffix));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(task.isVideoNameTaken(), taken);
    QCOMPARE(task.videoPath(), folder.filePath(task.fileName + (binaryMerge ? ".ts" : ".mp4")));
}

void tst_Task::coverPath()
{
    Task a, b;
    // The cover path is built from the file name alone: tasks that share a name share clip.jpg,
    // whatever their save folder or kind.
    a.fileName = b.fileName = QStringLiteral("clip");
    a.saveFolder = QStringLiteral("/one");
    b.saveFolder = QStringLiteral("/two");
    b.isLive = true;
    QCOMPARE(a.coverPath(), QDir(COVER_FOLDER()).filePath(QStringLiteral("clip.jpg")));
    QCOMPARE(a.coverPath(), b.coverPath());
}

void tst_Task::pathsNeedNames_data()
{
    QTest::addColumn<bool>("withFileName");
    QTest::addColumn<bool>("withSaveFolder");
    QTest::newRow("no file name") << false << true;
    QTest::newRow("no save folder") << true << false;
}

void tst_Task::pathsNeedNames()
{
    QFETCH(bool, withFileName);
    QFETCH(bool, withSaveFolder);
    Task task;
    if (withFileName)
        task.fileName = QStringLiteral("clip");
    if (withSaveFolder)
        task.saveFolder = QStringLiteral("/videos");
    // A missing part is refused with an exception, so no path is ever built from half of the
    // names.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, task.videoPath());
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, task.isVideoNameTaken());
    // A cover needs no save folder, so here only a missing file name is an error.
    if (withFileName)
        QCOMPARE(task.coverPath(), QDir(COVER_FOLDER()).filePath(QStringLiteral("clip.jpg")));
    else
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, task.coverPath());
}

void tst_Task::statusOperations()
{
    Task task;
    task.success();
    QCOMPARE(task.status, TaskStatus::SUCCESS);
    QVERIFY(!task.isRunning());
    // A task already marked as a success can still become a failed one; the later call wins.
    task.error();
    QCOMPARE(task.status, TaskStatus::FAILED);
    QVERIFY(!task.isRunning());
}

void tst_Task::equalityAndCopy()
{
    Task task;
    task.url = QStringLiteral("https://example.org/a.m3u8");
    const TaskPtr copy = std::static_pointer_cast<Task>(task.copy());
    QVERIFY(*copy == task);
    // From here one field is changed at a time and put back before the next, so each inequality
    // can come only from the field just touched.
    copy->pid = 42;
    QVERIFY(*copy != task);
    // The original still has no pid, so the copy is a separate object and not a second handle to
    // the same task.
    QVERIFY(!task.pid);
    copy->pid.reset();
    // One millisecond is enough to make two records differ.
    copy->createTime = copy->createTime.addMSecs(1);
    QVERIFY(*copy != task);
    copy->createTime = task.createTime;
    QVERIFY(*copy == task);
    copy->ownsTmpFolder = true;
    QVERIFY(*copy != task);
    copy->ownsTmpFolder = false;
    copy->tmpFolderMark = QStringLiteral("12:34:-");
    QVERIFY(*copy != task);
    copy->tmpFolderMark = task.tmpFolderMark;
    copy->videoMark = QStringLiteral("56:78:-");
    QVERIFY(*copy != task);
    copy->videoMark = task.videoMark;
    copy->liveKnown = false;
    QVERIFY(*copy != task);
    copy->liveKnown = true;
    // When the run began, and what began beside it, are no part of the record.
    copy->videoMark = task.videoMark;
    copy->runStart = 1;
    copy->namesBegunBeside = QStringList{QStringLiteral("trip.part2")};
    QVERIFY(*copy == task);
}

void tst_Task::accessByName()
{
    Task task;
    // The fallback stands in for an unknown name, not for a missing value: url is a field without
    // a value and gives an invalid QVariant, while videoPath is a method and no field, so get()
    // returns the fallback and operator[] throws.
    QVERIFY(!task.get(QStringLiteral("url"), QStringLiteral("fallback")).isValid());
    QCOMPARE(task.get(QStringLiteral("videoPath"), QStringLiteral("fallback")), QVariant("fallback"));
    QVERIFY_THROWS_EXCEPTION(FieldLookupError, task[QStringLiteral("videoPath")]);

    // The status goes in and comes out as a plain number, and 1 is not the running state.
    task.setValue(QStringLiteral("status"), 1);
    QCOMPARE(task[QStringLiteral("status")], QVariant(1));
    QVERIFY(!task.isRunning());
    task.setValue(QStringLiteral("pid"), 7);
    QCOMPARE(task.pid, std::optional<qint64>(7));
    QCOMPARE(task[QStringLiteral("isLive")].typeId(), QMetaType::Bool);
    QCOMPARE(task[QStringLiteral("createTime")].typeId(), QMetaType::QDateTime);
    QCOMPARE(task[QStringLiteral("ownsTmpFolder")], QVariant(false));
    // A number is accepted for a bool field, which suits SQLite, where booleans are stored as
    // integers.
    task.setValue(QStringLiteral("ownsTmpFolder"), 1);
    QVERIFY(task.ownsTmpFolder);
    // No mark reads as no value, as a stored NULL.
    QVERIFY(!task[QStringLiteral("tmpFolderMark")].isValid());
    task.setValue(QStringLiteral("tmpFolderMark"), QStringLiteral("2049:12:34:-"));
    QCOMPARE(task.tmpFolderMark, QStringLiteral("2049:12:34:-"));
    task.setValue(QStringLiteral("tmpFolderMark"), QVariant());
    QVERIFY(task.tmpFolderMark.isNull());
    // Kept writes carry every field of the list by name.
    QVERIFY(task.fieldNames().contains(QStringLiteral("videoMark")));
    QVERIFY(!task[QStringLiteral("videoMark")].isValid());
    task.setValue(QStringLiteral("videoMark"), QStringLiteral("56:78:-"));
    QCOMPARE(task.videoMark, QStringLiteral("56:78:-"));
    QVERIFY(task.fieldNames().contains(QStringLiteral("liveKnown")));
    // Set to false first, so that the write without a value below has to turn it back to true and
    // cannot pass on the default.
    task.setValue(QStringLiteral("liveKnown"), false);
    QCOMPARE(task[QStringLiteral("liveKnown")], QVariant(false));
    // No value, as a record of an earlier version has, is a told kind.
    task.setValue(QStringLiteral("liveKnown"), QVariant());
    QVERIFY(task.liveKnown);
}

void tst_Task::factory_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("valid");
    QTest::newRow("task table") << "tbl_task" << true;
    // The table name is matched with its case, so capitals are refused like an unknown name.
    QTest::newRow("capitals") << "TBL_TASK" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_Task::factory()
{
    QFETCH(QString, table);
    QFETCH(bool, valid);
    if (valid) {
        // Two calls for one table must give separate entities, each with an id of its own.
        const EntityPtr a = EntityFactory::create(table);
        const EntityPtr b = EntityFactory::create(table);
        QVERIFY(std::dynamic_pointer_cast<Task>(a));
        QVERIFY(a->value(QStringLiteral("id")) != b->value(QStringLiteral("id")));
        return;
    }
    // Caught by hand because the message is checked as well as the type. If nothing is thrown,
    // QFAIL ends the test as failed; for the empty name the message has nothing between its
    // backticks.
    try {
        EntityFactory::create(table);
        QFAIL("illegal table accepted");
    } catch (const InvalidArgumentError &e) {
        QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("Table name `%1` is illegal").arg(table));
    }
}

QTEST_GUILESS_MAIN(tst_Task)
#include "tst_task.moc"
