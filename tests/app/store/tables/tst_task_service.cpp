#include "app/store/kept_writes/kept_writes_file.h"
#include "app/store/tables/service.h"
#include "app/store/store_writes.h"
#include "app/store/utils/errors.h"
#include "app/common/setting.h"

#include "support/store_lock.h"
#include "support/task_record.h"
#include "support/test_support.h"

#include <QSqlDatabase>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QtTest>

#include <memory>
#include <optional>

using namespace cadmora;
using testsupport::makeTask;

namespace {

const QString CONNECTION = QStringLiteral("service-test");

QVariant taskVariant(const TaskPtr &task)
{
    return QVariant::fromValue(task);
}

// The store's writes that delete tasks, as the table of writes names them:
// a new one is tested with the others.
QStringList deletingWrites()
{
    QStringList names;
    for (const StoreWrite &write : StoreWrites::all()) {
        if (write.notesDeleted())
            names << QString(write.method);
    }
    return names;
}

// `task` as `write` names it: by its record, in a list, by its id or in a
// list of ids; nothing for a write of every task. A change of one field
// needs its `field` and `value` besides.
NamedParams naming(const StoreWrite &write, const TaskPtr &task)
{
    switch (write.names) {
    case StoreWrite::Names::Task:
        return {{QStringLiteral("task"), QVariant::fromValue(task)}};
    case StoreWrite::Names::Tasks:
        return {{QStringLiteral("users"), QVariant::fromValue(QList<TaskPtr>{task})}};
    case StoreWrite::Names::Id:
        return {{QStringLiteral("id"), task->id}};
    case StoreWrite::Names::Ids:
        return {{QStringLiteral("ids"), QVariantList{task->id}}};
    case StoreWrite::Names::Nothing:
        break;
    }
    return {};
}

NamedParams naming(const QString &method, const TaskPtr &task)
{
    return naming(*StoreWrites::of(SqlRequest(QStringLiteral("taskService"), method)), task);
}

// The task table as every version of the program makes it. Earlier versions
// insert into it by position, with exactly these columns.
const QString EARLIER_CREATE = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS tbl_task(id CHAR(32) PRIMARY KEY, url TEXT, isLive INTEGER, fileName TEXT, "
    "saveFolder TEXT, size TEXT, isBinaryMerge INTEGER, isLiveRealTimeMerge INTEGER, command TEXT, "
    "status INTEGER, logFile TEXT, createTime TEXT)");
const QStringList EARLIER_COLUMNS = {
    "id CHAR(32) PRIMARY KEY", "url TEXT", "isLive INTEGER", "fileName TEXT", "saveFolder TEXT", "size TEXT",
    "isBinaryMerge INTEGER", "isLiveRealTimeMerge INTEGER", "command TEXT", "status INTEGER", "logFile TEXT",
    "createTime TEXT"};
const QStringList EARLIER_FIELDS = {"id",   "url",     "isLive", "fileName", "saveFolder", "size", "isBinaryMerge",
                                    "isLiveRealTimeMerge", "command", "status", "logFile", "createTime"};

// The folder table as the first versions that kept it made it, and how they
// stored a task's ownership: without the folder's mark.
const QString EARLIER_FOLDER_CREATE =
    QStringLiteral("CREATE TABLE IF NOT EXISTS tbl_task_folder(id CHAR(32) PRIMARY KEY, ownsTmpFolder INTEGER)");
const QString EARLIER_FOLDER_STORE = QStringLiteral(
    "INSERT OR REPLACE INTO tbl_task_folder (id, ownsTmpFolder) SELECT id, 1 FROM tbl_task WHERE id = ?");
// The folder table as the version before this one made it, with the video's
// mark, and how that version stores, reads and releases an entry.
const QString PREVIOUS_FOLDER_CREATE = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS tbl_task_folder(id CHAR(32) PRIMARY KEY, ownsTmpFolder INTEGER, tmpFolderMark TEXT, "
    "videoMark TEXT)");
const QString PREVIOUS_FOLDER_STORE =
    QStringLiteral("INSERT OR REPLACE INTO tbl_task_folder (id, ownsTmpFolder, tmpFolderMark, videoMark) "
                   "SELECT id, ?, ?, ? FROM tbl_task WHERE id = ?");
const QString PREVIOUS_FOLDER_READ =
    QStringLiteral("SELECT id, ownsTmpFolder, tmpFolderMark, videoMark FROM tbl_task_folder WHERE id IN (?)");
const QStringList PREVIOUS_FOLDER_RELEASE = {
    QStringLiteral("UPDATE tbl_task_folder SET ownsTmpFolder = 0, tmpFolderMark = NULL WHERE id = ?"),
    QStringLiteral("DELETE FROM tbl_task_folder WHERE id = ? AND videoMark IS NULL")};
// Marks as folderMark gives them: inode, generation, birth time.
const QString MARK = QStringLiteral("5727418:3458422204:1798800012.287446255");
const QString OTHER_MARK = QStringLiteral("5727419:7750484:-");
// As fileMark gives it.
const QString VIDEO_MARK = QStringLiteral("5727501:1290533981:1798800102.004113871");

// Stores the task as an earlier version of the program does.
bool storeAsEarlierVersion(const QSqlDatabase &db, const Task &task)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("INSERT INTO tbl_task VALUES (:id,:url,:isLive,:fileName,:saveFolder,:size,"
                                      ":isBinaryMerge,:isLiveRealTimeMerge,:command,:status,:logFile,:createTime)")))
        return false;
    for (const QString &field : EARLIER_FIELDS)
        query.bindValue(QLatin1Char(':') + field, task.value(field));
    return query.exec();
}

// Runs the statement on `db` with these values bound in order.
bool runBound(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!query.prepare(statement))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// Each column of the table as declared: name, type and key.
QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery info(db);
    QStringList columns;
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return columns;
    while (info.next()) {
        QString column = info.value(1).toString() + QLatin1Char(' ') + info.value(2).toString();
        if (info.value(3).toBool())
            column += QStringLiteral(" NOT NULL");
        if (!info.value(4).isNull())
            column += QStringLiteral(" DEFAULT ") + info.value(4).toString();
        if (info.value(5).toInt() > 0)
            column += QStringLiteral(" PRIMARY KEY");
        columns << column;
    }
    return columns;
}

} // namespace

class tst_TaskService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void operationNames();
    void writesAreWhatTheTableSays_data();
    void writesAreWhatTheTableSays();
    void addFindRemove();
    void refusedCountIsNoCount_data();
    void refusedCountIsNoCount();
    void emptyListsAnswerAtOnce_data();
    void emptyListsAnswerAtOnce();
    void badParametersRefused_data();
    void badParametersRefused();
    void listByOrdersAndFilters();
    void writesByName();
    void summaryPages_data();
    void summaryPages();
    void summaryPagesOverStoredTimes_data();
    void summaryPagesOverStoredTimes();
    void summaryLeavesHeavyColumnsOut();
    void removeBatch_data();
    void removeBatch();
    void setDatabaseAnswersNothing();
    void baseProvidesNothing();
    void folderOwnershipIsStored_data();
    void folderOwnershipIsStored();
    void removalTakesOwnershipAlong_data();
    void removalTakesOwnershipAlong();
    void removalIsOneOperation_data();
    void removalIsOneOperation();
    void deleteIsFinal_data();
    void deleteIsFinal();
    void deleteOfManyIsFinal_data();
    void deleteOfManyIsFinal();
    void ownershipOfManyTasks();
    void summaryKeepsOwnership_data();
    void summaryKeepsOwnership();
    void earlierVersionStillStores_data();
    void earlierVersionStillStores();
    void batchIsWrittenWholeOrNotAtAll_data();
    void batchIsWrittenWholeOrNotAtAll();
    void writeOutsideItsOwnTransactionRefused_data();
    void writeOutsideItsOwnTransactionRefused();
    void refusedReleaseOfTheFolderWritesNothing_data();
    void refusedReleaseOfTheFolderWritesNothing();
    void folderTableOfAnEarlierVersion();
    void storeWithoutItsFolderTable_data();
    void storeWithoutItsFolderTable();
    void videoMarkIsStored_data();
    void videoMarkIsStored();
    void untoldKindIsStored_data();
    void untoldKindIsStored();
    void folderTableOfThePreviousVersion();

private:
    std::unique_ptr<testsupport::ScopedWorkDir> m_workDir;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    std::unique_ptr<TaskService> m_service;
};

void tst_TaskService::initTestCase()
{
    m_workDir = std::make_unique<testsupport::ScopedWorkDir>();
    QVERIFY(initializeDataFolder());
}

void tst_TaskService::init()
{
    m_dataDir = std::make_unique<QTemporaryDir>();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CONNECTION);
    db.setDatabaseName(m_dataDir->filePath(QStringLiteral("database.db")));
    QVERIFY(db.open());
    m_service = std::make_unique<TaskService>(db);
    QCOMPARE(m_service->call("createTable", {}), QVariant(true));
}

void tst_TaskService::cleanup()
{
    m_service.reset();
    QSqlDatabase::database(CONNECTION).close();
    QSqlDatabase::removeDatabase(CONNECTION);
}

void tst_TaskService::operationNames()
{
    QStringList names = m_service->operationNames();
    names.sort();
    QCOMPARE(names, (QStringList{"add", "addBatch", "clearTable", "count", "createTable", "findBy", "listAll",
                                 "listBy", "listByIds", "listLike", "listSummaries", "modify", "modifyById",
                                 "modifyByIds", "removeBatch", "removeById", "removeByIds", "setDatabase", "tidyUp"}));
}

void tst_TaskService::writesAreWhatTheTableSays_data()
{
    QTest::addColumn<QString>("method");
    for (const StoreWrite &write : StoreWrites::all())
        QTest::newRow(write.method.data()) << QString(write.method);
}

// The table of the store's writes (StoreWrites) agrees with the service:
// each write is an operation that takes the parameters the table names, does
// to the stored tasks what the table says, can be kept in the file of
// waiting writes, and the deleted-ids record notes just what the table says.
// A task is written by each while another stays stored beside it.
void tst_TaskService::writesAreWhatTheTableSays()
{
    QFETCH(QString, method);
    using Effect = StoreWrite::Effect;
    const StoreWrite *write = StoreWrites::of(SqlRequest(QStringLiteral("taskService"), method));
    QVERIFY(write);
    const TaskPtr task = makeTask("written", TaskStatus::SUCCESS);
    const TaskPtr beside = makeTask("beside", TaskStatus::SUCCESS);
    QVERIFY(m_service->add(beside));
    if (write->effect != Effect::Add)
        QVERIFY(m_service->add(task));

    TaskPtr named = task;
    if (write->effect == Effect::Change) {
        named = std::static_pointer_cast<Task>(task->copy());
        named->fileName = QStringLiteral("renamed");
    }
    NamedParams params = naming(*write, named);
    if (write->effect == Effect::ChangeField) {
        params.insert(QStringLiteral("field"), QStringLiteral("fileName"));
        params.insert(QStringLiteral("value"), QStringLiteral("renamed"));
    }
    const SqlRequest request(QStringLiteral("taskService"), method, {}, params);
    QVERIFY(KeptWritesFile::canKeep(request));
    QCOMPARE(m_service->call(method, params), QVariant(true));
    QVERIFY(!m_service->storeError().isValid());

    const TaskPtr found = std::dynamic_pointer_cast<Task>(m_service->findBy({{QStringLiteral("id"), task->id}}));
    const bool besideStays = bool(m_service->findBy({{QStringLiteral("id"), beside->id}}));
    switch (write->effect) {
    case Effect::Add:
        QVERIFY(found);
        QCOMPARE(StoreWrites::storedTasks(request).size(), 1);
        QCOMPARE(StoreWrites::storedTasks(request).first()->id, task->id);
        break;
    case Effect::Change:
    case Effect::ChangeField:
        QVERIFY(found);
        QCOMPARE(found->fileName, QStringLiteral("renamed"));
        break;
    case Effect::Delete:
    case Effect::Clear:
        QVERIFY(!found);
        break;
    }
    QCOMPARE(besideStays, write->effect != Effect::Clear);
    if (write->effect != Effect::Add)
        QVERIFY(StoreWrites::storedTasks(request).isEmpty());

    // The deleted-ids record notes what the table says the write deletes.
    QCOMPARE(m_service->taskDao()->isDeleted(task->id), std::optional<bool>(write->notesDeleted()));
    QCOMPARE(m_service->taskDao()->isDeleted(beside->id), std::optional<bool>(write->effect == Effect::Clear));
    const std::optional<QStringList> deleted = StoreWrites::deletedIds(request);
    QCOMPARE(deleted.has_value(), write->effect != Effect::Clear);
    if (deleted)
        QCOMPARE(*deleted, write->notesDeleted() ? QStringList{task->id} : QStringList());

    const std::optional<QSet<QString>> touched = StoreWrites::touchedIds(request);
    QCOMPARE(touched.has_value(), write->effect != Effect::Clear);
    if (touched)
        QCOMPARE(*touched, QSet<QString>{task->id});
}

void tst_TaskService::addFindRemove()
{
    const TaskPtr task = makeTask("clip", TaskStatus::SUCCESS);
    QCOMPARE(m_service->call("add", {{"task", taskVariant(task)}}), QVariant(true));

    const TaskPtr clash = std::static_pointer_cast<Task>(task->copy());
    clash->fileName = QStringLiteral("other");
    QCOMPARE(m_service->call("add", {{"task", taskVariant(clash)}}), QVariant(false));

    const TaskPtr found = m_service->call("findBy", {{"id", task->id}}).value<TaskPtr>();
    QVERIFY(found);
    QCOMPARE(found->fileName, QStringLiteral("clip"));
    QVERIFY(!m_service->call("findBy", {{"id", "absent"}}).isValid());

    QCOMPARE(m_service->call("removeById", {{"id", "absent"}}), QVariant(true));
    QCOMPARE(m_service->call("count", {}), QVariant(1));
    QCOMPARE(m_service->call("removeById", {{"id", task->id}}), QVariant(true));
    QCOMPARE(m_service->call("count", {}), QVariant(0));
}

void tst_TaskService::refusedCountIsNoCount_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the table gone") << "no table" << "no such table: tbl_task";
    // Where the store keeps no write-ahead log, a writer holds readers out too.
    QTest::newRow("another program holds the store whole") << "locked" << "database is locked";
}

// A count the store refused answers no value, with why, not a count of 0: a
// store that was not read is not an empty one.
void tst_TaskService::refusedCountIsNoCount()
{
    QFETCH(QString, refusal);
    QFETCH(QString, reason);
    const QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    QVERIFY(m_service->add(makeTask("stored", TaskStatus::SUCCESS)));
    QCOMPARE(m_service->count(), std::optional<int>(1));
    std::optional<testsupport::StoreLock> lock;
    if (refusal == "no table") {
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("ALTER TABLE tbl_task RENAME TO tbl_task_aside")));
    } else {
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 0")));
        lock.emplace(db.databaseName(), true);
        QVERIFY(lock->taken());
    }
    QCOMPARE(m_service->call("count", {}), QVariant());
    QCOMPARE(SqlQuery::reasonOf(m_service->storeError()), reason);
    QCOMPARE(m_service->count(), std::nullopt);
}

void tst_TaskService::emptyListsAnswerAtOnce_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<NamedParams>("params");
    QTest::addColumn<QVariant>("answer");

    QTest::newRow("addBatch") << "addBatch" << NamedParams{{"users", QVariant::fromValue(QList<TaskPtr>{})}}
                              << QVariant(true);
    QTest::newRow("modifyByIds") << "modifyByIds" << NamedParams{{"users", QVariantList{}}} << QVariant(true);
    QTest::newRow("removeByIds") << "removeByIds" << NamedParams{{"ids", QVariantList{}}} << QVariant(true);
    QTest::newRow("listByIds") << "listByIds" << NamedParams{{"ids", QVariantList{}}}
                               << QVariant::fromValue(QList<TaskPtr>{});
    QTest::newRow("count") << "count" << NamedParams{} << QVariant(0);
}

void tst_TaskService::emptyListsAnswerAtOnce()
{
    QFETCH(QString, method);
    QFETCH(NamedParams, params);
    QFETCH(QVariant, answer);
    const QVariant result = m_service->call(method, params);
    QCOMPARE(result.metaType(), answer.metaType());
    if (answer.metaType() == QMetaType::fromType<QList<TaskPtr>>())
        QVERIFY(result.value<QList<TaskPtr>>().isEmpty());
    else
        QCOMPARE(result, answer);
}

void tst_TaskService::badParametersRefused_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<NamedParams>("params");
    QTest::addColumn<QString>("message");

    QTest::newRow("add with entity") << "add" << NamedParams{{"entity", taskVariant(makeTask("x", 1))}}
                                     << "add() got an unexpected parameter `entity`";
    QTest::newRow("add without task") << "add" << NamedParams{} << "add() is missing the parameter `task`";
    QTest::newRow("count with extra") << "count" << NamedParams{{"x", 1}} << "count() got an unexpected parameter `x`";
    QTest::newRow("add with text") << "add" << NamedParams{{"task", "not a task"}} << "A record was expected, got QString";
    QTest::newRow("findBy empty") << "findBy" << NamedParams{} << "At least one condition must be passed in";
    QTest::newRow("listBy empty") << "listBy" << NamedParams{} << "At least one condition must be passed in";
    QTest::newRow("listLike empty") << "listLike" << NamedParams{} << "At least one condition must be passed in";
    QTest::newRow("unknown operation") << "dropTable" << NamedParams{} << "The service has no operation `dropTable`";
}

void tst_TaskService::badParametersRefused()
{
    QFETCH(QString, method);
    QFETCH(NamedParams, params);
    QFETCH(QString, message);
    try {
        m_service->call(method, params);
        QFAIL("call accepted");
    } catch (const InvalidArgumentError &e) {
        QCOMPARE(QString::fromStdString(e.what()), message);
    }
    QCOMPARE(m_service->count(), 0);
}

void tst_TaskService::listByOrdersAndFilters()
{
    const QDateTime base(QDate(2026, 5, 1), QTime(9, 0));
    const TaskPtr late = makeTask("late", TaskStatus::SUCCESS);
    late->createTime = base.addSecs(5);
    const TaskPtr early = makeTask("early", TaskStatus::SUCCESS);
    early->createTime = base;
    const TaskPtr failed = makeTask("failed", TaskStatus::FAILED);
    failed->createTime = base.addSecs(1);
    QCOMPARE(m_service->call("addBatch", {{"users", QVariant::fromValue(QList<TaskPtr>{late, failed, early})}}),
             QVariant(true));

    const auto names = [this](const NamedParams &params) {
        QStringList result;
        for (const TaskPtr &task : m_service->call("listBy", params).value<QList<TaskPtr>>())
            result << task->fileName;
        return result;
    };
    QCOMPARE(names({{"status", TaskStatus::SUCCESS}, {"orderBy", "createTime"}, {"asc", true}}),
             (QStringList{"early", "late"}));
    QCOMPARE(names({{"orderBy", "createTime"}}), (QStringList{"early", "failed", "late"}));
    QCOMPARE(names({{"status", TaskStatus::RUNNING}}), QStringList());
    QCOMPARE(m_service->call("listLike", {{"fileName", "ate"}, {"status", TaskStatus::FAILED}}).value<QList<TaskPtr>>().size(), 2);
    QCOMPARE(m_service->call("listAll", {}).value<QList<TaskPtr>>().size(), 3);
    QCOMPARE(m_service->call("listByIds", {{"ids", QVariantList{late->id, early->id}}}).value<QList<TaskPtr>>().size(), 2);
}

void tst_TaskService::writesByName()
{
    const TaskPtr task = makeTask("clip", TaskStatus::SUCCESS);
    QVERIFY(m_service->add(task));

    QCOMPARE(m_service->call("modify", {{"id", task->id}, {"field", "status"}, {"value", TaskStatus::FAILED}}),
             QVariant(true));
    QCOMPARE(m_service->findBy({{"id", task->id}})->value("status"), QVariant(TaskStatus::FAILED));

    task->fileName = QStringLiteral("renamed");
    QCOMPARE(m_service->call("modifyById", {{"task", taskVariant(task)}}), QVariant(true));
    QCOMPARE(m_service->findBy({{"id", task->id}})->value("fileName"), QVariant("renamed"));

    QCOMPARE(m_service->call("removeByIds", {{"ids", QVariantList{task->id}}}), QVariant(true));
    QCOMPARE(m_service->call("clearTable", {}), QVariant(true));
    QCOMPARE(m_service->count(), 0);
}

void tst_TaskService::summaryPages_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("changeBetweenPages");
    QTest::newRow("one page") << 100 << false;
    QTest::newRow("pages of 3") << 3 << false;
    QTest::newRow("pages of 1") << 1 << false;
    QTest::newRow("stored and removed between pages") << 4 << true;
}

// The lists page through one status newest first; rows of the same time
// come by id, and rows stored or removed between two pages neither repeat
// nor hide the others.
void tst_TaskService::summaryPages()
{
    QFETCH(int, limit);
    QFETCH(bool, changeBetweenPages);
    const QDateTime base(QDate(2026, 5, 1), QTime(9, 0));
    QList<TaskPtr> stored;
    for (int i = 0; i < 12; ++i) {
        const TaskPtr task = makeTask(QStringLiteral("t%1").arg(i), i % 4 ? TaskStatus::SUCCESS : TaskStatus::FAILED);
        // Pairs of the same millisecond.
        task->createTime = base.addSecs(i / 2);
        stored << task;
    }
    QVERIFY(m_service->addBatch({stored.begin(), stored.end()}));

    QList<TaskPtr> expected;
    for (const TaskPtr &task : std::as_const(stored)) {
        if (task->status == TaskStatus::SUCCESS)
            expected << task;
    }
    std::sort(expected.begin(), expected.end(), [](const TaskPtr &a, const TaskPtr &b) {
        return a->createTime != b->createTime ? a->createTime > b->createTime : a->id > b->id;
    });

    QStringList read;
    QVariant after;
    int pages = 0;
    for (;;) {
        const auto page = m_service->call("listSummaries", {{"status", TaskStatus::SUCCESS}, {"limit", limit},
                                                            {"after", after}})
                              .value<QList<TaskSummary>>();
        QVERIFY(page.size() <= limit);
        for (const TaskSummary &summary : page)
            read << summary.id;
        if (page.size() < limit)
            break;
        ++pages;
        after = QVariantList{page.last().createTime, page.last().id};
        if (changeBetweenPages && pages == 1) {
            // A newer task ends, and one not read yet is deleted.
            const TaskPtr newer = makeTask("newer", TaskStatus::SUCCESS);
            newer->createTime = base.addDays(1);
            QVERIFY(m_service->add(newer));
            const TaskPtr gone = expected.takeLast();
            QVERIFY(m_service->removeById(gone->id));
        }
    }
    QStringList ids;
    for (const TaskPtr &task : std::as_const(expected))
        ids << task->id;
    QCOMPARE(read, ids);
}

// Rows whose creation time does not read back as it is stored (hand-edited,
// written in another form, or a local time the clock skipped since the time
// zone changed) page like any other: each once, in the stored order.
void tst_TaskService::summaryPagesOverStoredTimes_data()
{
    QTest::addColumn<QStringList>("times"); // a null text stores NULL
    QTest::addColumn<int>("limit");

    const QStringList unreadable{"2025-01-01T10:00:00.000", "not a time", "2025-01-02T10:00:00.000",
                                 "2025-01-03T10:00:00.000", "2025-01-02T10:00:00.000junk"};
    const QStringList otherForm{"2025-01-01 10:00:00", "2025-01-01T09:00:00.000", "2025-01-01T11:00:00.000",
                                "2025-01-01 12:00:00.5", "2025-01-01T10:00:00"};
    const QStringList untimed{QString(), "2025-01-01T10:00:00.000", QString(), QString(), "2025-01-02T10:00:00.000"};
    for (int limit : {1, 2, 3}) {
        QTest::addRow("unreadable time, pages of %d", limit) << unreadable << limit;
        QTest::addRow("another form, pages of %d", limit) << otherForm << limit;
        QTest::addRow("no time, pages of %d", limit) << untimed << limit;
    }
}

void tst_TaskService::summaryPagesOverStoredTimes()
{
    QFETCH(QStringList, times);
    QFETCH(int, limit);

    QSqlQuery sql(QSqlDatabase::database(CONNECTION));
    QList<TaskPtr> tasks;
    for (qsizetype i = 0; i < times.size(); ++i)
        tasks << makeTask(QStringLiteral("t%1").arg(i), TaskStatus::SUCCESS);
    QVERIFY(m_service->addBatch({tasks.begin(), tasks.end()}));
    for (qsizetype i = 0; i < times.size(); ++i) {
        QVERIFY(sql.prepare(QStringLiteral("UPDATE tbl_task SET createTime = ? WHERE id = ?")));
        sql.addBindValue(times.at(i).isNull() ? QVariant() : QVariant(times.at(i)));
        sql.addBindValue(tasks.at(i)->id);
        QVERIFY(sql.exec());
    }
    QStringList expected;
    QVERIFY(sql.exec(QStringLiteral("SELECT id FROM tbl_task ORDER BY createTime DESC, id DESC")));
    while (sql.next())
        expected << sql.value(0).toString();
    sql.finish();

    QStringList read;
    QVariant after;
    for (int pages = 0; pages <= times.size(); ++pages) {
        const auto page = m_service->call("listSummaries", {{"status", TaskStatus::SUCCESS}, {"limit", limit},
                                                            {"after", after}})
                              .value<QList<TaskSummary>>();
        for (const TaskSummary &summary : page)
            read << summary.id;
        if (page.size() < limit)
            break;
        after = QVariantList{page.last().createTimeText, page.last().id};
    }
    QCOMPARE(read, expected);
}

void tst_TaskService::summaryLeavesHeavyColumnsOut()
{
    const TaskPtr task = makeTask("clip", TaskStatus::FAILED);
    task->url = QStringLiteral("https://media.example.org/clip/index.m3u8");
    task->command = QStringLiteral("--save-name clip ") + QString(1000, QLatin1Char('x'));
    task->logFile = QStringLiteral("/logs/clip.log");
    task->saveFolder = QStringLiteral("/videos");
    task->size = QStringLiteral("12.5MB");
    task->isLive = true;
    task->isLiveRealTimeMerge = true;
    task->createTime = QDateTime(QDate(2026, 5, 1), QTime(9, 0, 0, 123));
    QVERIFY(m_service->add(task));

    const auto page = m_service->call("listSummaries", {{"status", TaskStatus::FAILED}, {"limit", 10}, {"after", {}}})
                          .value<QList<TaskSummary>>();
    QCOMPARE(page.size(), 1);
    const TaskPtr made = page.first().toTask();
    QVERIFY(TaskSummary::isSummaryOf(*made));
    QVERIFY(!TaskSummary::isSummaryOf(*task));
    // Every column a summary reads matches; the heavy ones are left out.
    auto expected = std::static_pointer_cast<Task>(task->copy());
    expected->url = QString();
    expected->command = QString();
    expected->logFile = QString();
    QCOMPARE(*made, *expected);
    QCOMPARE(made->videoPath(), task->videoPath());
}

void tst_TaskService::removeBatch_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("removed");
    QTest::newRow("none") << 3 << 0;
    QTest::newRow("one statement") << 10 << 7;
    // More ids than one statement may bind.
    QTest::newRow("many statements") << 40000 << 39990;
}

void tst_TaskService::removeBatch()
{
    QFETCH(int, stored);
    QFETCH(int, removed);
    QList<TaskPtr> tasks;
    for (int i = 0; i < stored; ++i)
        tasks << makeTask(QString::number(i), TaskStatus::SUCCESS);
    QVERIFY(m_service->addBatch({tasks.begin(), tasks.end()}));
    QVariantList ids;
    for (int i = 0; i < removed; ++i)
        ids << tasks.at(i)->id;
    ids << QStringLiteral("never stored");
    QCOMPARE(m_service->call("removeBatch", {{"ids", ids}}), QVariant(true));
    QCOMPARE(m_service->count(), stored - removed);
    QVERIFY(m_service->findBy({{"id", tasks.last()->id}}));
}

void tst_TaskService::setDatabaseAnswersNothing()
{
    QTemporaryDir other;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("service-other"));
    db.setDatabaseName(other.filePath(QStringLiteral("other.db")));
    QVERIFY(db.open());
    QVERIFY(!m_service->call("setDatabase", {{"db", QVariant::fromValue(db)}}).isValid());
    QCOMPARE(m_service->taskDao()->connectionName(), QStringLiteral("service-other"));
    QVERIFY(m_service->createTable());
    QVERIFY(m_service->add(makeTask("there", 1)));
    QCOMPARE(m_service->count(), 1);
    m_service->setDatabase(QSqlDatabase::database(CONNECTION));
    QCOMPARE(m_service->count(), 0);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("service-other"));
}

void tst_TaskService::baseProvidesNothing()
{
    ServiceBase base;
    QVERIFY(base.hasOperation("count"));
    QVERIFY_THROWS_EXCEPTION(NotImplementedError, base.call("count", {}));
    QVERIFY_THROWS_EXCEPTION(NotImplementedError, base.call("listBy", {{"status", 1}}));
    QVERIFY_THROWS_EXCEPTION(NotImplementedError, base.add(makeTask("x", 1)));
}

void tst_TaskService::folderOwnershipIsStored_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("owns");
    QTest::addColumn<bool>("ownerTableRefuses");
    for (const char *write : {"add", "addBatch", "modify", "modifyById", "modifyByIds"}) {
        QTest::addRow("%s, owns", write) << write << true << false;
        QTest::addRow("%s, owns nothing", write) << write << false << false;
    }
    // Whatever becomes of the ownership, the finished task is stored.
    QTest::newRow("add, ownership refused") << "add" << true << true;
    QTest::newRow("addBatch, ownership refused") << "addBatch" << true << true;
}

// Whether a task owns its temporary folder is stored with it and read back
// with its full record, by every read; the other tasks keep theirs.
void tst_TaskService::folderOwnershipIsStored()
{
    QFETCH(QString, write);
    QFETCH(bool, owns);
    QFETCH(bool, ownerTableRefuses);
    const QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    if (ownerTableRefuses)
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tbl_task_folder "
                                                  "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
    const TaskPtr task = makeTask("clip", TaskStatus::FAILED);
    const TaskPtr other = makeTask("film", TaskStatus::FAILED);
    other->ownsTmpFolder = !owns;
    other->tmpFolderMark = !owns ? OTHER_MARK : QString();
    const bool stored = write == "add" || write == "addBatch";
    if (!stored) {
        task->ownsTmpFolder = !owns;
        QVERIFY(m_service->addBatch({task, other}));
    }
    task->ownsTmpFolder = owns;
    // Which folder it is goes along, but for "modify", which names the ownership only.
    task->tmpFolderMark = owns && write != "modify" ? MARK : QString();
    const QList<TaskPtr> written = stored ? QList<TaskPtr>{task, other} : QList<TaskPtr>{task};
    if (write == "add") {
        QCOMPARE(m_service->call("add", {{"task", taskVariant(task)}}), QVariant(true));
        QCOMPARE(m_service->call("add", {{"task", taskVariant(other)}}), QVariant(true));
    } else if (write == "addBatch" || write == "modifyByIds") {
        QCOMPARE(m_service->call(write, {{"users", QVariant::fromValue(written)}}), QVariant(true));
    } else if (write == "modifyById") {
        QCOMPARE(m_service->call(write, {{"task", taskVariant(task)}}), QVariant(true));
    } else {
        QCOMPARE(m_service->call(write, {{"id", task->id}, {"field", "ownsTmpFolder"}, {"value", owns}}),
                 QVariant(true));
    }
    if (ownerTableRefuses) {
        task->ownsTmpFolder = other->ownsTmpFolder = false;
        task->tmpFolderMark.clear();
        other->tmpFolderMark.clear();
    }

    QCOMPARE(m_service->count(), 2);
    const auto found = m_service->call("findBy", {{"id", task->id}}).value<TaskPtr>();
    QVERIFY(found);
    QCOMPARE(*found, *task);
    const QList<QPair<QString, NamedParams>> reads{{"listByIds", {{"ids", QVariantList{task->id, other->id}}}},
                                                   {"listBy", {{"status", TaskStatus::FAILED}}},
                                                   {"listLike", {{"fileName", "i"}}},
                                                   {"listAll", {}}};
    for (const auto &[method, params] : reads) {
        const auto tasks = m_service->call(method, params).value<QList<TaskPtr>>();
        QCOMPARE(tasks.size(), 2);
        for (const TaskPtr &read : tasks)
            QCOMPARE(*read, read->id == task->id ? *task : *other);
    }
}

void tst_TaskService::removalTakesOwnershipAlong_data()
{
    QTest::addColumn<QString>("removal");
    for (const QString &removal : deletingWrites())
        QTest::newRow(qPrintable(removal)) << removal;
    // Removed by an earlier version, which knows nothing of the ownership,
    // and opened by this one again.
    QTest::newRow("removed by an earlier version") << "earlier";
}

// A removed task's ownership goes with it: a row of that id stored later
// (by an earlier version) owns no folder.
void tst_TaskService::removalTakesOwnershipAlong()
{
    QFETCH(QString, removal);
    const QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    const TaskPtr task = makeTask("clip", TaskStatus::FAILED);
    const TaskPtr kept = makeTask("kept", TaskStatus::FAILED);
    task->ownsTmpFolder = kept->ownsTmpFolder = true;
    QVERIFY(m_service->add(task));
    QVERIFY(m_service->add(kept));

    if (removal == "earlier") {
        QSqlQuery sql(db);
        QVERIFY(sql.prepare(QStringLiteral("DELETE FROM tbl_task WHERE id = ?")));
        sql.addBindValue(task->id);
        QVERIFY(sql.exec());
        // As the next start does.
        TaskService start(db);
        QVERIFY(start.createTable());
        QCOMPARE(start.call("tidyUp", {}), QVariant(true));
    } else {
        QCOMPARE(m_service->call(removal, naming(removal, task)), QVariant(true));
    }
    QVERIFY(!m_service->findBy({{"id", task->id}}));

    QVERIFY(storeAsEarlierVersion(db, *task));
    const auto found = m_service->call("findBy", {{"id", task->id}}).value<TaskPtr>();
    QVERIFY(found);
    QVERIFY(!found->ownsTmpFolder);
    const auto stillKept = m_service->call("findBy", {{"id", kept->id}}).value<TaskPtr>();
    // A clear takes the other task along.
    const StoreWrite *write = StoreWrites::of(SqlRequest(QStringLiteral("taskService"), removal));
    QCOMPARE(bool(stillKept), !write || write->effect != StoreWrite::Effect::Clear);
    if (stillKept)
        QVERIFY(stillKept->ownsTmpFolder);
}

void tst_TaskService::removalIsOneOperation_data()
{
    QTest::addColumn<QString>("removal");
    for (const QString &removal : deletingWrites())
        QTest::newRow(qPrintable(removal)) << removal;
}

// A removal that cannot take the ownership along removes nothing: a task row
// gone without it would leave an entry that a later row of that id inherits.
void tst_TaskService::removalIsOneOperation()
{
    QFETCH(QString, removal);
    const TaskPtr task = makeTask("clip", TaskStatus::FAILED);
    task->ownsTmpFolder = true;
    QVERIFY(m_service->add(task));
    QVERIFY(QSqlQuery(QSqlDatabase::database(CONNECTION))
                .exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON tbl_task_folder "
                                     "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));

    const NamedParams params = naming(removal, task);
    QCOMPARE(m_service->call(removal, params), QVariant(false));
    QVERIFY(m_service->storeError().isValid());
    const auto found = m_service->call("findBy", {{"id", task->id}}).value<TaskPtr>();
    QVERIFY(found);
    QVERIFY(found->ownsTmpFolder);
    // Nor is it noted as deleted: the task may be stored again as it was.
    QCOMPARE(m_service->taskDao()->isDeleted(task->id), std::optional<bool>(false));
}

void tst_TaskService::deleteIsFinal_data()
{
    QTest::addColumn<QString>("removal");
    QTest::addColumn<bool>("storedBefore");
    QTest::addColumn<QString>("store");
    QTest::addColumn<bool>("tableThere");
    for (const QString &removal : deletingWrites())
        QTest::addRow("%s of a stored task, added again", qPrintable(removal)) << removal << true << "add" << true;
    // Deleted while its add waited elsewhere (kept, or in another copy of
    // the program): the add comes after.
    QTest::newRow("removeBatch of a task not stored yet, then its add") << "removeBatch" << false << "add" << true;
    QTest::newRow("removeBatch of a task not stored yet, then a batch with it")
        << "removeBatch" << false << "addBatch" << true;
    // A store of a version that kept no deleted ids: the first delete makes the table.
    QTest::newRow("a store without the table of deleted ids") << "removeBatch" << true << "add" << false;
}

// A delete is final: an add of a task deleted once stores nothing, answers
// as stored, and the other tasks of its batch are stored.
void tst_TaskService::deleteIsFinal()
{
    QFETCH(QString, removal);
    QFETCH(bool, storedBefore);
    QFETCH(QString, store);
    QFETCH(bool, tableThere);
    const QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    if (!tableThere) {
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE tbl_task_deleted")));
        const TaskPtr before = makeTask("before", TaskStatus::SUCCESS);
        QVERIFY(m_service->add(before));
        QVERIFY(m_service->removeById(before->id));
    }
    const TaskPtr task = makeTask("dx", TaskStatus::SUCCESS);
    const TaskPtr other = makeTask("other", TaskStatus::SUCCESS);
    if (storedBefore)
        QVERIFY(m_service->add(task));
    const NamedParams params = naming(removal, task);
    QCOMPARE(m_service->call(removal, params), QVariant(true));
    QCOMPARE(m_service->taskDao()->isDeleted(task->id), std::optional<bool>(true));

    if (store == "add")
        QCOMPARE(m_service->call("add", {{"task", taskVariant(task)}}), QVariant(true));
    else
        QCOMPARE(m_service->call("addBatch", {{"users", QVariant::fromValue(QList<TaskPtr>{other, task})}}),
                 QVariant(true));
    QVERIFY(!m_service->storeError().isValid());
    QVERIFY(!m_service->findBy({{"id", task->id}}));
    QCOMPARE(m_service->count(), store == "add" ? 0 : 1);
    QCOMPARE(m_service->taskDao()->isDeleted(other->id), std::optional<bool>(false));
}

void tst_TaskService::deleteOfManyIsFinal_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("stored");
    QTest::newRow("one more than a statement binds, stored") << 501 << true;
    QTest::newRow("many, stored") << 1300 << true;
    QTest::newRow("many, not stored yet") << 1300 << false;
}

// A delete of more tasks than one statement may bind notes every one of
// them as deleted, the last statement's as the first's: none of them is
// stored again by a later add.
void tst_TaskService::deleteOfManyIsFinal()
{
    QFETCH(int, count);
    QFETCH(bool, stored);
    QList<TaskPtr> tasks;
    QVariantList ids;
    for (int i = 0; i < count; ++i) {
        tasks << makeTask(QString::number(i), TaskStatus::SUCCESS);
        ids << tasks.last()->id;
    }
    if (stored)
        QVERIFY(m_service->addBatch({tasks.begin(), tasks.end()}));
    QCOMPARE(m_service->call("removeBatch", {{"ids", ids}}), QVariant(true));
    QCOMPARE(m_service->count(), 0);
    for (const int i : {0, 499, 500, count - 1})
        QCOMPARE(m_service->taskDao()->isDeleted(ids.at(i)), std::optional<bool>(true));

    QCOMPARE(m_service->call("addBatch", {{"users", QVariant::fromValue(QList<TaskPtr>{tasks.first(), tasks.last()})}}),
             QVariant(true));
    QVERIFY(!m_service->storeError().isValid());
    QCOMPARE(m_service->count(), 0);
}

// Ownership is read for the tasks asked, also for more of them than one
// statement may bind.
void tst_TaskService::ownershipOfManyTasks()
{
    QList<TaskPtr> tasks;
    QVariantList ids;
    for (int i = 0; i < 1300; ++i) {
        tasks << makeTask(QString::number(i), TaskStatus::FAILED);
        tasks.last()->ownsTmpFolder = i % 3 == 0;
        ids << tasks.last()->id;
    }
    QVERIFY(m_service->addBatch({tasks.begin(), tasks.end()}));
    for (const auto &[method, params] : QList<QPair<QString, NamedParams>>{{"listAll", {}}, {"listByIds", {{"ids", ids}}}}) {
        const auto read = m_service->call(method, params).value<QList<TaskPtr>>();
        QCOMPARE(read.size(), tasks.size());
        for (const TaskPtr &task : read)
            QCOMPARE(task->ownsTmpFolder, task->fileName.toInt() % 3 == 0);
    }
}

void tst_TaskService::summaryKeepsOwnership_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("modifyById") << "modifyById";
    QTest::newRow("modifyByIds") << "modifyByIds";
}

// A list's summary knows nothing of the folder: written back, it leaves the
// stored ownership as it is, and the folder of a failed task stays its own.
void tst_TaskService::summaryKeepsOwnership()
{
    QFETCH(QString, write);
    const TaskPtr task = makeTask("clip", TaskStatus::FAILED);
    task->ownsTmpFolder = true;
    QVERIFY(m_service->add(task));
    const auto page = m_service->call("listSummaries", {{"status", TaskStatus::FAILED}, {"limit", 10}, {"after", {}}})
                          .value<QList<TaskSummary>>();
    QCOMPARE(page.size(), 1);
    const TaskPtr summary = page.first().toTask();
    QVERIFY(!summary->ownsTmpFolder);
    summary->size = QStringLiteral("3.2MB");

    if (write == "modifyById")
        QCOMPARE(m_service->call(write, {{"task", taskVariant(summary)}}), QVariant(true));
    else
        QCOMPARE(m_service->call(write, {{"users", QVariant::fromValue(QList<TaskPtr>{summary})}}), QVariant(true));
    const auto found = m_service->call("findBy", {{"id", task->id}}).value<TaskPtr>();
    QVERIFY(found);
    QCOMPARE(found->size, QStringLiteral("3.2MB"));
    QVERIFY(found->ownsTmpFolder);
}

void tst_TaskService::earlierVersionStillStores_data()
{
    QTest::addColumn<bool>("earlierStore");
    QTest::newRow("store made by this version") << false;
    QTest::newRow("store of an earlier version") << true;
}

// An earlier version opens the same store (a user who went back a version,
// or an older copy on the same data folder): after this version has used it,
// the task table is as it was, and that version's inserts by position still
// store every task it finishes.
void tst_TaskService::earlierVersionStillStores()
{
    QFETCH(bool, earlierStore);
    QTemporaryDir folder;
    const QString name = QStringLiteral("shared-store");
    const auto removeConnection = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(folder.filePath(QStringLiteral("database.db")));
        QVERIFY(db.open());
        const TaskPtr older = makeTask("older", TaskStatus::FAILED);
        if (earlierStore) {
            QVERIFY(QSqlQuery(db).exec(EARLIER_CREATE));
            QVERIFY(storeAsEarlierVersion(db, *older));
        }
        TaskService service(db);
        QVERIFY(service.createTable());
        // As a session uses it: tasks that own their folder or not, a
        // restart's takeover, removals one by one and of a selection.
        const TaskPtr owner = makeTask("owner", TaskStatus::FAILED);
        owner->ownsTmpFolder = true;
        const TaskPtr taken = makeTask("taken over", TaskStatus::FAILED);
        taken->ownsTmpFolder = true;
        QVERIFY(service.add(owner));
        QVERIFY(service.add(taken));
        QVERIFY(service.add(makeTask("finished", TaskStatus::SUCCESS)));
        QVERIFY(service.modify(taken->id, QStringLiteral("ownsTmpFolder"), false));
        const TaskPtr removed = makeTask("removed", TaskStatus::FAILED);
        removed->ownsTmpFolder = true;
        QVERIFY(service.add(removed));
        QVERIFY(service.removeById(removed->id));
        QVERIFY(service.removeBatch({taken->id}));

        QCOMPARE(columnsOf(db, QStringLiteral("tbl_task")), EARLIER_COLUMNS);
        const TaskPtr later = makeTask("stored by an earlier version", TaskStatus::SUCCESS);
        later->url = QStringLiteral("https://example.org/a.m3u8");
        later->saveFolder = QStringLiteral("/videos");
        later->command = QStringLiteral("https://example.org/a.m3u8 --save-name=later");
        later->logFile = QStringLiteral("/logs/later.log");
        QVERIFY(storeAsEarlierVersion(db, *later));

        // Their rows read as any other, owning no folder; the others keep theirs.
        QCOMPARE(service.count(), earlierStore ? 4 : 3);
        for (const TaskPtr &task : {later, older, owner}) {
            const auto read = std::dynamic_pointer_cast<Task>(service.findBy({{"id", task->id}}));
            QCOMPARE(bool(read), task != older || earlierStore);
            if (read)
                QCOMPARE(*read, *task);
        }
    }
}

void tst_TaskService::batchIsWrittenWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("refusal");
    // One row of three is refused: a row of that id is stored already, or
    // the store refuses it (a trigger stands in for a full disk).
    QTest::newRow("addBatch, a row stored already") << "addBatch" << "stored";
    QTest::newRow("addBatch, a row refused") << "addBatch" << "refused";
    QTest::newRow("modifyByIds, a row refused") << "modifyByIds" << "refused";
}

// A batch that cannot be written whole changes nothing, so that a try again
// (after a lock, say) meets none of its own rows.
void tst_TaskService::batchIsWrittenWholeOrNotAtAll()
{
    QFETCH(QString, write);
    QFETCH(QString, refusal);
    const QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    QList<TaskPtr> tasks{makeTask("first", TaskStatus::SUCCESS), makeTask("second", TaskStatus::SUCCESS),
                         makeTask("third", TaskStatus::SUCCESS)};
    const bool modify = write == "modifyByIds";
    if (modify) {
        QVERIFY(m_service->addBatch({tasks.begin(), tasks.end()}));
        for (const TaskPtr &task : tasks)
            task->fileName += QStringLiteral(" renamed");
    } else if (refusal == "stored") {
        QVERIFY(m_service->add(tasks.at(1)));
    }
    if (refusal == "refused")
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON tbl_task "
                                                  "WHEN NEW.fileName LIKE 'second%' "
                                                  "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")
                                       .arg(modify ? "UPDATE" : "INSERT")));
    const std::optional<int> before = m_service->count();

    QCOMPARE(m_service->call(write, {{"users", QVariant::fromValue(tasks)}}), QVariant(false));
    QVERIFY(m_service->storeError().isValid());
    QCOMPARE(m_service->count(), before);
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT fileName FROM tbl_task ORDER BY fileName")));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    const QStringList kept = modify ? QStringList{"first", "second", "third"}
                                    : (refusal == "stored" ? QStringList{"second"} : QStringList());
    QCOMPARE(names, kept);
}

void tst_TaskService::writeOutsideItsOwnTransactionRefused_data()
{
    QTest::addColumn<QString>("write");
    for (const char *write : {"add", "modifyById", "addBatch", "modifyByIds"})
        QTest::newRow(write) << write;
}

// A write that cannot begin its own transaction writes nothing: its row
// would otherwise go with whatever the other transaction does.
void tst_TaskService::writeOutsideItsOwnTransactionRefused()
{
    QFETCH(QString, write);
    const QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    const TaskPtr task = makeTask("clip", TaskStatus::SUCCESS);
    const bool modify = write.startsWith("modify");
    if (modify) {
        QVERIFY(m_service->add(task));
        task->fileName = QStringLiteral("renamed");
    }
    QSqlQuery outer(db);
    QVERIFY(outer.exec(QStringLiteral("BEGIN")));
    const QVariant params = QVariant::fromValue(task);
    const QVariant list = QVariant::fromValue(QList<TaskPtr>{task});
    QCOMPARE(m_service->call(write, {{write.endsWith("Ids") || write == "addBatch" ? "users" : "task",
                                      write.endsWith("Ids") || write == "addBatch" ? list : params}}),
             QVariant(false));
    QVERIFY(outer.exec(QStringLiteral("COMMIT")));
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT fileName FROM tbl_task")));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    QCOMPARE(names, modify ? QStringList("clip") : QStringList());
}

void tst_TaskService::refusedReleaseOfTheFolderWritesNothing_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("modifyById") << "modifyById";
    QTest::newRow("modifyByIds") << "modifyByIds";
}

// A task rewritten as owning its folder no more, whose entry the store keeps
// (refused), would still own it and take it along one day: nothing of the
// rewrite is written.
void tst_TaskService::refusedReleaseOfTheFolderWritesNothing()
{
    QFETCH(QString, write);
    const QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    const TaskPtr task = makeTask("clip", TaskStatus::FAILED);
    task->ownsTmpFolder = true;
    QVERIFY(m_service->add(task));
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON tbl_task_folder "
                                              "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
    const TaskPtr rewritten = std::static_pointer_cast<Task>(task->copy());
    rewritten->ownsTmpFolder = false;
    rewritten->fileName = QStringLiteral("renamed");

    const QVariant answer = write == "modifyById"
        ? m_service->call(write, {{"task", taskVariant(rewritten)}})
        : m_service->call(write, {{"users", QVariant::fromValue(QList<TaskPtr>{rewritten})}});
    QCOMPARE(answer, QVariant(false));
    const auto read = m_service->call("findBy", {{"id", task->id}}).value<TaskPtr>();
    QVERIFY(read);
    QCOMPARE(*read, *task);
}

// A folder table made before the folder's mark was kept gets its column; the
// ownership it holds, and what an earlier version stores there later, reads
// as owning no folder that is known.
void tst_TaskService::folderTableOfAnEarlierVersion()
{
    QTemporaryDir folder;
    const QString name = QStringLiteral("earlier-folder-table");
    const auto removeConnection = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(folder.filePath(QStringLiteral("database.db")));
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(EARLIER_CREATE));
        QVERIFY(QSqlQuery(db).exec(EARLIER_FOLDER_CREATE));
        const TaskPtr older = makeTask("older", TaskStatus::FAILED);
        QVERIFY(storeAsEarlierVersion(db, *older));
        QSqlQuery own(db);
        QVERIFY(own.prepare(EARLIER_FOLDER_STORE));
        own.addBindValue(older->id);
        QVERIFY(own.exec());

        TaskService service(db);
        QVERIFY(service.createTable());
        QVERIFY(columnsOf(db, QStringLiteral("tbl_task_folder")).contains(QStringLiteral("tmpFolderMark TEXT")));
        auto read = std::dynamic_pointer_cast<Task>(service.findBy({{"id", older->id}}));
        QVERIFY(read);
        QVERIFY(read->ownsTmpFolder);
        QCOMPARE(read->tmpFolderMark, QString());

        // Stored by this version with its mark, then again by an earlier one.
        const TaskPtr owner = makeTask("owner", TaskStatus::FAILED);
        owner->ownsTmpFolder = true;
        owner->tmpFolderMark = MARK;
        QVERIFY(service.add(owner));
        read = std::dynamic_pointer_cast<Task>(service.findBy({{"id", owner->id}}));
        QVERIFY(read);
        QCOMPARE(*read, *owner);
        QSqlQuery again(db);
        QVERIFY(again.prepare(EARLIER_FOLDER_STORE));
        again.addBindValue(owner->id);
        QVERIFY(again.exec());
        read = std::dynamic_pointer_cast<Task>(service.findBy({{"id", owner->id}}));
        QVERIFY(read);
        QVERIFY(read->ownsTmpFolder);
        QCOMPARE(read->tmpFolderMark, QString());
        // Made again on a store that has the columns already: nothing changes.
        QVERIFY(TaskService(db).createTable());
        QCOMPARE(columnsOf(db, QStringLiteral("tbl_task_folder")).count(QStringLiteral("tmpFolderMark TEXT")), 1);
        QCOMPARE(columnsOf(db, QStringLiteral("tbl_task_folder")).count(QStringLiteral("videoMark TEXT")), 1);
    }
}

void tst_TaskService::storeWithoutItsFolderTable_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("owns");
    QTest::newRow("add, owns nothing") << "add" << false;
    QTest::newRow("add, owns its folder") << "add" << true;
    QTest::newRow("addBatch, owns nothing") << "addBatch" << false;
    // A restart takes the folder over from the earlier run.
    QTest::newRow("modify, owns no more") << "modify" << false;
    QTest::newRow("removeById") << "removeById" << false;
    QTest::newRow("removeBatch") << "removeBatch" << false;
    QTest::newRow("clearTable") << "clearTable" << false;
}

// A store of an earlier version opened while another program holds its lock
// gets no folder table for that session; every task that ends there is
// stored all the same, owning no folder, and a task deleted there goes.
void tst_TaskService::storeWithoutItsFolderTable()
{
    QFETCH(QString, write);
    QFETCH(bool, owns);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("database.db"));
    const QString name = QStringLiteral("store-without-folder-table");
    const auto removeConnection = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(EARLIER_CREATE));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 0")));
        TaskService service(db);
        {
            testsupport::StoreLock lock(path);
            QVERIFY(lock.taken());
            // The task table is there: the result is its own.
            QVERIFY(service.createTable());
        }
        QVERIFY(!columnsOf(db, QStringLiteral("tbl_task")).isEmpty());
        QVERIFY(columnsOf(db, QStringLiteral("tbl_task_folder")).isEmpty());

        const TaskPtr task = makeTask("clip", owns ? TaskStatus::FAILED : TaskStatus::SUCCESS);
        task->ownsTmpFolder = owns;
        task->tmpFolderMark = owns ? MARK : QString();
        QVariant written;
        if (write == "add") {
            written = service.call(write, {{"task", taskVariant(task)}});
        } else if (write == "addBatch") {
            written = service.call(write, {{"users", QVariant::fromValue(QList<TaskPtr>{task})}});
        } else {
            QVERIFY(storeAsEarlierVersion(db, *task));
            if (write == "modify")
                written = service.call(write, {{"id", task->id}, {"field", "ownsTmpFolder"}, {"value", false}});
            else if (write == "removeById")
                written = service.call(write, {{"id", task->id}});
            else if (write == "removeBatch")
                written = service.call(write, {{"ids", QVariantList{task->id}}});
            else
                written = service.call(write, {});
        }
        QCOMPARE(written, QVariant(true));
        const auto read = std::dynamic_pointer_cast<Task>(service.findBy({{"id", task->id}}));
        if (write.startsWith("remove") || write == "clearTable") {
            QVERIFY(!read);
        } else {
            QVERIFY(read);
            QVERIFY(!read->ownsTmpFolder);
        }
    }
}

void tst_TaskService::videoMarkIsStored_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("owns");
    // "no column": a folder table that could not be given the video's column
    // (another program held the lock at the start).
    QTest::addColumn<QString>("store");
    for (const char *write : {"add", "addBatch", "modifyById"}) {
        QTest::addRow("%s, finished", write) << write << false << "";
        QTest::addRow("%s, owns its folder too", write) << write << true << "";
    }
    // A restart takes the folder over: the video stays the task's.
    QTest::newRow("modify, owns its folder no more") << "modify" << false << "";
    QTest::newRow("add, no column for it") << "add" << false << "no column";
    QTest::newRow("add, owns its folder, no column for it") << "add" << true << "no column";
}

// Which file a finished task's video is goes with its row and comes back with
// its full record, whatever becomes of the folder; a store that cannot keep
// it stores the task all the same.
void tst_TaskService::videoMarkIsStored()
{
    QFETCH(QString, write);
    QFETCH(bool, owns);
    QFETCH(QString, store);
    const QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    if (store == "no column")
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("ALTER TABLE tbl_task_folder DROP COLUMN videoMark")));
    const TaskPtr task = makeTask("clip", TaskStatus::SUCCESS);
    task->videoMark = VIDEO_MARK;
    task->ownsTmpFolder = owns || write == "modify";
    task->tmpFolderMark = task->ownsTmpFolder ? MARK : QString();
    if (write == "add")
        QCOMPARE(m_service->call(write, {{"task", taskVariant(task)}}), QVariant(true));
    else if (write == "addBatch")
        QCOMPARE(m_service->call(write, {{"users", QVariant::fromValue(QList<TaskPtr>{task})}}), QVariant(true));
    if (write == "modifyById") {
        const TaskPtr earlier = std::static_pointer_cast<Task>(task->copy());
        earlier->videoMark.clear();
        QVERIFY(m_service->add(earlier));
        QCOMPARE(m_service->call(write, {{"task", taskVariant(task)}}), QVariant(true));
    } else if (write == "modify") {
        QVERIFY(m_service->add(task));
        QCOMPARE(m_service->call(write, {{"id", task->id}, {"field", "ownsTmpFolder"}, {"value", false}}),
                 QVariant(true));
        task->ownsTmpFolder = false;
        task->tmpFolderMark.clear();
    }
    if (store == "no column")
        task->videoMark.clear();

    const auto found = m_service->call("findBy", {{"id", task->id}}).value<TaskPtr>();
    QVERIFY(found);
    QCOMPARE(*found, *task);
    const auto listed = m_service->call("listByIds", {{"ids", QVariantList{task->id}}}).value<QList<TaskPtr>>();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(*listed.first(), *task);
}

void tst_TaskService::untoldKindIsStored_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("owns");
    QTest::addColumn<bool>("videoMarked");
    QTest::addColumn<bool>("told");
    // "no column": a folder table that could not be given the kind's column
    // (another program held the lock at the start).
    QTest::addColumn<QString>("store");
    const int failed = TaskStatus::FAILED;
    const int finished = TaskStatus::SUCCESS;
    for (const char *write : {"add", "addBatch", "modifyById"}) {
        QTest::addRow("%s, failed, owns its folder", write) << write << failed << true << false << false << "";
        QTest::addRow("%s, failed, owns nothing", write) << write << failed << false << false << false << "";
        QTest::addRow("%s, finished with its video", write) << write << finished << false << true << false << "";
    }
    QTest::newRow("add, finished with its video and folder") << "add" << finished << true << true << false << "";
    // Its folder removed, or taken over: the kind stays untold.
    QTest::newRow("modify, owns its folder no more") << "modify" << finished << false << true << false << "";
    QTest::newRow("modify, owns nothing any more") << "modify" << failed << false << false << false << "";
    // A told kind needs no entry.
    QTest::newRow("add, told, owns nothing") << "add" << failed << false << false << true << "";
    QTest::newRow("add, told, owns its folder") << "add" << failed << true << true << true << "";
    // Kept neither: what it left stays when it goes, and no Restart takes
    // it over.
    QTest::newRow("add, owns its folder, no column for it") << "add" << failed << true << true << false << "no column";
}

// Whether a task's kind was told goes with its row, through every write,
// and comes back with its full record once the store has been closed and
// opened again, as at the next start; an entry only where it is untold. A
// store that cannot keep it stores the task owning neither its folder nor
// its video.
void tst_TaskService::untoldKindIsStored()
{
    QFETCH(QString, write);
    QFETCH(int, status);
    QFETCH(bool, owns);
    QFETCH(bool, videoMarked);
    QFETCH(bool, told);
    QFETCH(QString, store);
    QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    if (store == "no column")
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("ALTER TABLE tbl_task_folder DROP COLUMN liveKnown")));
    const TaskPtr task = makeTask("clip", status);
    task->liveKnown = told;
    task->ownsTmpFolder = owns || write == "modify";
    task->tmpFolderMark = task->ownsTmpFolder ? MARK : QString();
    task->videoMark = videoMarked ? VIDEO_MARK : QString();
    const TaskPtr other = makeTask("film", status);
    QVERIFY(m_service->add(other));
    if (write == "add") {
        QCOMPARE(m_service->call(write, {{"task", taskVariant(task)}}), QVariant(true));
    } else if (write == "addBatch") {
        QCOMPARE(m_service->call(write, {{"users", QVariant::fromValue(QList<TaskPtr>{task})}}), QVariant(true));
    } else if (write == "modifyById") {
        const TaskPtr earlier = std::static_pointer_cast<Task>(task->copy());
        earlier->liveKnown = true;
        QVERIFY(m_service->add(earlier));
        QCOMPARE(m_service->call(write, {{"task", taskVariant(task)}}), QVariant(true));
    } else {
        QVERIFY(m_service->add(task));
        QCOMPARE(m_service->call(write, {{"id", task->id}, {"field", "ownsTmpFolder"}, {"value", false}}),
                 QVariant(true));
        task->ownsTmpFolder = false;
        task->tmpFolderMark.clear();
    }
    if (store == "no column") {
        task->ownsTmpFolder = false;
        task->tmpFolderMark.clear();
        task->videoMark.clear();
        task->liveKnown = true;
    }

    m_service.reset();
    db.close();
    QVERIFY(db.open());
    m_service = std::make_unique<TaskService>(db);
    QVERIFY(m_service->createTable());
    const auto found = m_service->call("findBy", {{"id", task->id}}).value<TaskPtr>();
    QVERIFY(found);
    QCOMPARE(found->liveKnown, task->liveKnown);
    QCOMPARE(*found, *task);
    const auto listed =
        m_service->call("listByIds", {{"ids", QVariantList{task->id, other->id}}}).value<QList<TaskPtr>>();
    QCOMPARE(listed.size(), 2);
    for (const TaskPtr &read : listed)
        QCOMPARE(*read, read->id == task->id ? *task : *other);
    QSqlQuery entries(db);
    QVERIFY(entries.exec(QStringLiteral("SELECT count(*) FROM tbl_task_folder")) && entries.next());
    QCOMPARE(entries.value(0).toInt(), task->ownsTmpFolder || !task->videoMark.isEmpty() || !task->liveKnown ? 1 : 0);
}

// The folder table of the version before this one gets the kind's column,
// its entries read as they were, of a told kind; that version, sharing the
// store, still stores, reads and releases its entries there.
void tst_TaskService::folderTableOfThePreviousVersion()
{
    QTemporaryDir folder;
    const QString name = QStringLiteral("previous-folder-table");
    const auto removeConnection = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(folder.filePath(QStringLiteral("database.db")));
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(EARLIER_CREATE));
        QVERIFY(QSqlQuery(db).exec(PREVIOUS_FOLDER_CREATE));
        const TaskPtr owner = makeTask("owner", TaskStatus::FAILED);
        owner->ownsTmpFolder = true;
        owner->tmpFolderMark = MARK;
        const TaskPtr finished = makeTask("finished", TaskStatus::SUCCESS);
        finished->videoMark = VIDEO_MARK;
        for (const TaskPtr &task : {owner, finished}) {
            QVERIFY(storeAsEarlierVersion(db, *task));
            QVERIFY(runBound(db, PREVIOUS_FOLDER_STORE,
                             {task->ownsTmpFolder ? 1 : 0, task->ownsTmpFolder ? QVariant(MARK) : QVariant(),
                              task->videoMark.isEmpty() ? QVariant() : QVariant(task->videoMark), task->id}));
        }

        TaskService service(db);
        QVERIFY(service.createTable());
        QCOMPARE(columnsOf(db, QStringLiteral("tbl_task_folder")),
                 (QStringList{"id CHAR(32) PRIMARY KEY", "ownsTmpFolder INTEGER", "tmpFolderMark TEXT",
                              "videoMark TEXT", "liveKnown INTEGER"}));
        for (const TaskPtr &task : {owner, finished}) {
            const auto read = std::dynamic_pointer_cast<Task>(service.findBy({{"id", task->id}}));
            QVERIFY(read);
            QVERIFY(read->liveKnown);
            QCOMPARE(*read, *task);
        }

        // This version keeps an untold kind there.
        const TaskPtr untold = makeTask("untold", TaskStatus::FAILED);
        untold->liveKnown = false;
        untold->ownsTmpFolder = true;
        untold->tmpFolderMark = MARK;
        QVERIFY(service.add(untold));
        auto read = std::dynamic_pointer_cast<Task>(service.findBy({{"id", untold->id}}));
        QVERIFY(read);
        QCOMPARE(*read, *untold);

        // The version before goes on as it did: it stores a task of its
        // own, reads the entries, releases one.
        const TaskPtr its = makeTask("its own", TaskStatus::FAILED);
        QVERIFY(storeAsEarlierVersion(db, *its));
        QVERIFY(runBound(db, PREVIOUS_FOLDER_STORE, {1, MARK, VIDEO_MARK, its->id}));
        QSqlQuery look(db);
        QVERIFY(look.prepare(PREVIOUS_FOLDER_READ));
        look.addBindValue(its->id);
        QVERIFY(look.exec() && look.next());
        QCOMPARE(look.value(2).toString(), MARK);
        QCOMPARE(look.value(3).toString(), VIDEO_MARK);
        look.finish();
        for (const QString &statement : PREVIOUS_FOLDER_RELEASE)
            QVERIFY(runBound(db, statement, {owner->id}));
        owner->ownsTmpFolder = false;
        owner->tmpFolderMark.clear();
        read = std::dynamic_pointer_cast<Task>(service.findBy({{"id", its->id}}));
        QVERIFY(read);
        QVERIFY(read->liveKnown);
        QVERIFY(read->ownsTmpFolder);
        QCOMPARE(read->videoMark, VIDEO_MARK);
        read = std::dynamic_pointer_cast<Task>(service.findBy({{"id", owner->id}}));
        QVERIFY(read);
        QCOMPARE(*read, *owner);
        // Made again on a store that has the column already: nothing changes.
        QVERIFY(TaskService(db).createTable());
        QCOMPARE(columnsOf(db, QStringLiteral("tbl_task_folder")).count(QStringLiteral("liveKnown INTEGER")), 1);
    }
}

QTEST_GUILESS_MAIN(tst_TaskService)
#include "tst_task_service.moc"
