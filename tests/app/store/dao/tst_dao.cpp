/*
 * Exercises TaskDao and the DaoBase behaviour beneath it against real SQLite files, checking both
 * the exact SQL text and the rows it leaves behind. The slots share one named connection and one
 * DAO: init() builds them over a fresh database file before each test or data row, and cleanup()
 * takes them down again in an order the Qt SQL classes depend on. Table-driven slots get a
 * operation name, a condition and the expected outcome from their _data partner and dispatch on
 * the name. Failures are observed through return values, exception types and the text appended to
 * the cache log. Small DaoBase and Entity subclasses provide a missing table, a table with no
 * updatable columns and a record that throws while being bound.
 */
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/store/dao/dao.h"
#include "app/store/entity/entity_factory.h"
#include "app/store/tables/task_service.h"
#include "app/store/utils/errors.h"

#include "support/task_record.h"
#include "support/test_support.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

using namespace cadmora;
using testsupport::makeTask;

namespace {

// Qt keeps connections in a registry keyed by name, so tests can fetch this one again with
// QSqlDatabase::database() instead of storing a handle that would outlive cleanup().
const QString CONNECTION = QStringLiteral("dao-test");

// Returns the whole log as it stands now, or an empty string when it cannot be opened, for
// instance before anything was written. Callers take its size before an operation and cut that
// many characters off afterwards, which leaves only the newly appended text.
QString cacheLog()
{
    QFile file(LOG_FOLDER() + QStringLiteral("/cache.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A table whose class names a table that does not exist.
class MissingDao : public DaoBase
{
public:
    using DaoBase::DaoBase;
    QString table() const override { return QStringLiteral("tbl_missing"); }
};

// The task table seen through its key column alone.
class KeyOnlyDao : public DaoBase
{
public:
    using DaoBase::DaoBase;
    // Shares the real table that init() created, so a false result from this DAO comes from its
    // column list and not from a missing table.
    QString table() const override { return TaskDao::TABLE; }
};

// A record that lacks the creation time: binding it must fail.
class PartialEntity : public Entity
{
public:
    // The cut must still include createTime: the throw in value() is only reached if the insert
    // asks for that field by name.
    QStringList fieldNames() const override { return m_task.fieldNames().mid(0, 12); }
    QVariant value(const QString &name) const override
    {
        // The other fields resolve normally, so the failure comes while the record is being bound,
        // after earlier records of the same batch have already gone through.
        if (name == QLatin1String("createTime"))
            throw FieldLookupError(name);
        return m_task.value(name);
    }
    void setValue(const QString &name, const QVariant &value) override { m_task.setValue(name, value); }
    // Copies as PartialEntity, not as Task, so a copy keeps throwing for createTime.
    EntityPtr copy() const override { return std::make_shared<PartialEntity>(*this); }

private:
    Task m_task;
};

} // namespace

// Qt Test runs the private slots as tests, feeds a slot from the slot of the same name ending in
// _data, and calls init() and cleanup() around every data row. Each row therefore starts with an
// empty task table and may insert or delete freely.
class tst_Dao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void createTableIsIdempotent();
    void olderTableKeepsItsRows();
    void pagingIndexForEarlierTables();
    void statements_data();
    void statements();
    void illegalFieldsRefused_data();
    void illegalFieldsRefused();
    void emptyConditionRefused_data();
    void emptyConditionRefused();
    void roundTrip();
    void readsAndOrder();
    void duplicateInsertLogged();
    void batches_data();
    void batches();
    void batchAbortRollsBack();
    void keyOnlyTable();
    void countAndClear();
    void readsLeaveNoLock_data();
    void readsLeaveNoLock();
    void missingTable();
    void deleteByMultiFields_data();
    void deleteByMultiFields();
    void extraColumnFails();
    void baseCreateTableNotImplemented();
    void adjustText();

private:
    // Lives for the whole run, so the log grows across tests; this is why log checks compare
    // against a size taken beforehand.
    std::unique_ptr<testsupport::ScopedWorkDir> m_workDir;
    // Replaced for each row; holds database.db and any further database file a test creates.
    std::unique_ptr<QTemporaryDir> m_dataDir;
    // Holds a handle to the shared connection and must be gone before that connection is removed.
    std::unique_ptr<TaskDao> m_dao;
};

void tst_Dao::initTestCase()
{
    // The work directory is set up before the data folder is initialised, so that the folder is
    // created while the scoped directory is in force.
    m_workDir = std::make_unique<testsupport::ScopedWorkDir>();
    QVERIFY(initializeDataFolder());
}

void tst_Dao::init()
{
    m_dataDir = std::make_unique<QTemporaryDir>();
    // Adding a connection under a name that is still registered would replace the old one with a
    // warning, so this relies on cleanup() having removed it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CONNECTION);
    db.setDatabaseName(m_dataDir->filePath(QStringLiteral("database.db")));
    QVERIFY(db.open());
    // The database has to be open before the DAO is built on it, because createTable() runs SQL
    // straight away.
    m_dao = std::make_unique<TaskDao>(db);
    QVERIFY(m_dao->createTable());
}

// Order matters: the DAO goes first, then the connection is closed and removed, and the directory
// is deleted last, once no open file is left in it.
void tst_Dao::cleanup()
{
    m_dao.reset();
    QSqlDatabase::database(CONNECTION).close();
    // Qt warns and leaves remaining queries unusable if a QSqlDatabase or QSqlQuery on this
    // connection still exists here. The handle in the line above is a temporary and is already
    // destroyed.
    QSqlDatabase::removeDatabase(CONNECTION);
    m_dataDir.reset();
}

void tst_Dao::createTableIsIdempotent()
{
    // init() has already created the table, so the call below is the second one; the stored row
    // shows that it neither drops nor empties the table.
    QVERIFY(m_dao->insert(*makeTask("kept", 1)));
    QVERIFY(m_dao->createTable());
    QCOMPARE(m_dao->count(), 1);

    QSqlQuery info(QSqlDatabase::database(CONNECTION));
    QVERIFY(info.exec(QStringLiteral("PRAGMA table_info(tbl_task)")));
    QStringList columns;
    while (info.next())
        columns << info.value(1).toString() + QLatin1Char(' ') + info.value(2).toString();
    // Column order is part of the check, because the insert statement has no column list and
    // matches its values to columns by position.
    QCOMPARE(columns, (QStringList{"id CHAR(32)", "url TEXT", "isLive INTEGER", "fileName TEXT",
                                   "saveFolder TEXT", "size TEXT", "isBinaryMerge INTEGER",
                                   "isLiveRealTimeMerge INTEGER", "command TEXT", "status INTEGER",
                                   "logFile TEXT", "createTime TEXT"}));
}

// A file of the program before the folder ownership was kept: it opens with
// every row, each reading as owning no folder, and new rows keep theirs.
void tst_Dao::olderTableKeepsItsRows()
{
    const QString path = m_dataDir->filePath(QStringLiteral("older.db"));
    // A second connection name keeps this file apart from the one init() opened; the block below
    // ends the life of its handles, query and service before the name is removed.
    const QString name = QStringLiteral("dao-older");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery sql(db);
        // The schema is written out by hand rather than made by the DAO, so the test keeps its
        // starting point even when createTable() changes.
        QVERIFY(sql.exec(QStringLiteral("CREATE TABLE tbl_task(id CHAR(32) PRIMARY KEY, url TEXT, isLive INTEGER, "
                                        "fileName TEXT, saveFolder TEXT, size TEXT, isBinaryMerge INTEGER, "
                                        "isLiveRealTimeMerge INTEGER, command TEXT, status INTEGER, logFile TEXT, "
                                        "createTime TEXT)")));
        // The status value is also used to build the id and the file name, giving each row its own
        // key: status 1 yields id old1 and name "clip 1".
        for (int status : {TaskStatus::SUCCESS, TaskStatus::FAILED}) {
            // The twelve question marks are filled by addBindValue() in list order, so the list
            // must follow the column order of the CREATE TABLE above.
            QVERIFY(sql.prepare(QStringLiteral("INSERT INTO tbl_task VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")));
            for (const QVariant &value :
                 QVariantList{QStringLiteral("old%1").arg(status), QStringLiteral("https://example.org/a.m3u8"), 0,
                              QStringLiteral("clip %1").arg(status), QStringLiteral("/videos"), QStringLiteral("3MB"),
                              0, 0, QStringLiteral("https://example.org/a.m3u8 --save-name=clip"), status,
                              QStringLiteral("/logs/a.log"), QStringLiteral("2025-01-02T03:04:05.006")})
                sql.addBindValue(value);
            QVERIFY(sql.exec());
        }

        TaskService service(db);
        TaskDao &dao = *service.taskDao();
        // Run twice on purpose: the first call meets the older table, the second meets the result
        // of the first, and neither may fail or lose a row.
        QVERIFY(dao.createTable());
        QVERIFY(dao.createTable());
        QCOMPARE(dao.count(), 2);
        QSqlQuery info(db);
        QVERIFY(info.exec(QStringLiteral("PRAGMA table_info(tbl_task)")));
        QStringList columns;
        while (info.next())
            columns << info.value(1).toString();
        // Whatever createTable() did to the older file, its columns must equal the DAO's own field
        // list in name and order, since inserts go by position.
        QCOMPARE(columns, TaskDao::FIELDS);

        // Reads go through the service rather than the DAO, because the ownership flag is checked
        // together with the stored columns.
        for (int status : {TaskStatus::SUCCESS, TaskStatus::FAILED}) {
            const auto stored = std::dynamic_pointer_cast<Task>(service.findBy({{QStringLiteral("status"), status}}));
            QVERIFY(stored);
            QCOMPARE(stored->id, QStringLiteral("old%1").arg(status));
            QCOMPARE(stored->fileName, QStringLiteral("clip %1").arg(status));
            QCOMPARE(stored->command, QStringLiteral("https://example.org/a.m3u8 --save-name=clip"));
            // Expects the stored ISO text to be read as local time with its milliseconds: .006
            // becomes 6 ms.
            QCOMPARE(stored->createTime, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6)));
            QVERIFY(!stored->ownsTmpFolder);
        }

        // Both values are stored explicitly, so an added false is told apart from a flag that is
        // simply lost or always true.
        for (bool owns : {true, false}) {
            const TaskPtr task = makeTask(owns ? "owner" : "not owner", TaskStatus::FAILED);
            task->ownsTmpFolder = owns;
            QVERIFY(service.add(task));
            const auto stored = std::dynamic_pointer_cast<Task>(service.findBy({{QStringLiteral("id"), task->id}}));
            QVERIFY(stored);
            QCOMPARE(stored->ownsTmpFolder, owns);
            QVERIFY(*stored == *task);
        }
        // "old2" is the row with the failed status. Its flag read false above, so this shows that
        // ownership can also be set later on a row that predates it.
        QVERIFY(service.modify(QStringLiteral("old2"), QStringLiteral("ownsTmpFolder"), true));
        QVERIFY(std::dynamic_pointer_cast<Task>(service.findBy({{QStringLiteral("id"), QStringLiteral("old2")}}))
                    ->ownsTmpFolder);
    }
    QSqlDatabase::removeDatabase(name);
}

// A table made before the lists paged through it gets their index at the
// next start, and the pages are read through it.
void tst_Dao::pagingIndexForEarlierTables()
{
    QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    QSqlQuery query(db);
    // DROP INDEX fails for an index that does not exist, so this line also proves that init() had
    // created it.
    QVERIFY(query.exec(QStringLiteral("DROP INDEX tbl_task_status_createTime")));
    QVERIFY(m_dao->insert(*makeTask("kept", 1)));
    // The table exists but its index does not, which is the state of an earlier file;
    // createTable() has to add the index without touching the row.
    QVERIFY(m_dao->createTable());
    QCOMPARE(m_dao->count(), 1);

    // Equality on status plus a range and ordering on createTime is the shape the index serves:
    // SQLite can walk it backwards and stop after ten rows without sorting.
    QVERIFY(query.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT id FROM tbl_task WHERE status = 1 AND createTime <= ''"
                                      " ORDER BY createTime DESC LIMIT 10")));
    QStringList plan;
    // Column 3 of EXPLAIN QUERY PLAN is the readable detail text that names the chosen index.
    while (query.next())
        plan << query.value(3).toString();
    QVERIFY2(plan.join(' ').contains(QStringLiteral("USING INDEX tbl_task_status_createTime")), qPrintable(plan.join(' ')));
}

// Each row gives an operation, its condition, the exact SQL expected and the values bound to it.
// The SQL is compared character by character, so the two spaces after WHERE in some rows are
// significant.
void tst_Dao::statements_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<NamedParams>("condition");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("bound");

    // An empty list means that statements() skips the comparison of bound values, not that it
    // requires none.
    const QVariantList none;
    // orderBy, asc, desc and limit are control keys: they shape the end of the statement and never
    // become conditions or bound values.
    QTest::newRow("listBy status ascending")
        << "listBy" << NamedParams{{"status", 1}, {"orderBy", "createTime"}, {"asc", true}}
        << "SELECT * FROM tbl_task WHERE  status = ? ORDER BY createTime ASC" << QVariantList{1};
    // Without asc or desc no direction is written, which leaves SQLite's default, ascending.
    QTest::newRow("orderBy alone") << "listBy" << NamedParams{{"orderBy", "createTime"}}
                                   << "SELECT * FROM tbl_task ORDER BY createTime" << none;
    QTest::newRow("desc wins over asc")
        << "listBy" << NamedParams{{"asc", true}, {"desc", true}, {"orderBy", "createTime"}}
        << "SELECT * FROM tbl_task ORDER BY createTime DESC" << none;
    QTest::newRow("desc without orderBy") << "listBy" << NamedParams{{"desc", true}}
                                          << "SELECT * FROM tbl_task" << none;
    QTest::newRow("two keys in order") << "listBy" << NamedParams{{"fileName", "a"}, {"status", 2}}
                                       << "SELECT * FROM tbl_task WHERE  fileName = ? AND status = ?"
                                       << QVariantList{"a", 2};
    // Together with the row above this shows that conditions keep the order in which they were
    // given; sorting the keys would make both rows produce the same SQL.
    QTest::newRow("two keys swapped") << "listBy" << NamedParams{{"status", 2}, {"fileName", "a"}}
                                      << "SELECT * FROM tbl_task WHERE  status = ? AND fileName = ?"
                                      << QVariantList{2, "a"};
    QTest::newRow("limit") << "listBy" << NamedParams{{"status", 1}, {"limit", 5}}
                           << "SELECT * FROM tbl_task WHERE  status = ? LIMIT 5" << QVariantList{1};
    // A pair is offset and row count, in that order: {20, 10} skips 20 rows and returns at most
    // 10.
    QTest::newRow("limit pair") << "listBy" << NamedParams{{"limit", QVariantList{20, 10}}, {"status", 1}}
                                << "SELECT * FROM tbl_task WHERE  status = ? LIMIT 20,10" << QVariantList{1};
    // The limit is written into the SQL text instead of being bound, so only integers are taken; a
    // text, even "5", is dropped silently and the query runs unlimited.
    QTest::newRow("limit text adds nothing") << "listBy" << NamedParams{{"status", 1}, {"limit", "5"}}
                                             << "SELECT * FROM tbl_task WHERE  status = ?" << QVariantList{1};
    QTest::newRow("limit pair of texts adds nothing")
        << "listBy" << NamedParams{{"status", 1}, {"limit", QVariantList{"1", "2;"}}}
        << "SELECT * FROM tbl_task WHERE  status = ?" << QVariantList{1};
    // The clauses come out in the order SQL demands although the control keys were given before
    // the condition.
    QTest::newRow("order and limit after WHERE")
        << "listBy" << NamedParams{{"limit", 3}, {"desc", true}, {"orderBy", "status"}, {"url", "u"}}
        << "SELECT * FROM tbl_task WHERE  url = ? ORDER BY status DESC LIMIT 3" << QVariantList{"u"};
    // Conditions of a like search are joined with OR, unlike the AND of listBy, and each value is
    // wrapped in percent signs so that it matches anywhere in the column.
    QTest::newRow("like") << "listLike" << NamedParams{{"fileName", "abc"}, {"url", "abc"}}
                          << "SELECT * FROM tbl_task WHERE fileName like ? OR url like ?"
                          << QVariantList{"%abc%", "%abc%"};
    QTest::newRow("like integer") << "listLike" << NamedParams{{"status", 5}}
                                  << "SELECT * FROM tbl_task WHERE status like ?" << QVariantList{"%5%"};
    QTest::newRow("selectBy") << "selectBy" << NamedParams{{"id", "k"}}
                              << "SELECT * FROM tbl_task WHERE  id = ?" << QVariantList{"k"};
    QTest::newRow("first page") << "selectByPage" << NamedParams{} << "SELECT * FROM tbl_task LIMIT 0,10"
                                << none;
    // Page numbers start at 1 and the offset is (page - 1) * size: page 2 of size 10 gives LIMIT
    // 10,10. The caller's own limit of 3 is overwritten.
    QTest::newRow("second page replaces limit")
        << "selectByPage2" << NamedParams{{"limit", 3}} << "SELECT * FROM tbl_task LIMIT 10,10" << none;
    QTest::newRow("like page") << "selectLikePage" << NamedParams{{"url", "x"}}
                               << "SELECT * FROM tbl_task WHERE url like ? LIMIT 0,10" << QVariantList{"%x%"};
    // The condition column is unused here; statements() passes the literal arguments for this
    // operation itself, as it does for the other rows with an empty condition.
    QTest::newRow("listByFields") << "listByFields" << NamedParams{}
                                  << "SELECT * FROM tbl_task WHERE status IN (?,?)" << QVariantList{1, 2};
    QTest::newRow("listByIds") << "listByIds" << NamedParams{} << "SELECT * FROM tbl_task WHERE id IN (?)"
                               << QVariantList{"k"};
    QTest::newRow("listAll") << "listAll" << NamedParams{} << "SELECT * FROM tbl_task" << none;
    QTest::newRow("update") << "update" << NamedParams{} << "UPDATE tbl_task SET status = ? WHERE id = ?"
                            << QVariantList{2, "k"};
    QTest::newRow("updateByField") << "updateByField" << NamedParams{}
                                   << "UPDATE tbl_task SET status = ? WHERE status = ?" << QVariantList{2, 0};
    QTest::newRow("deleteById") << "deleteById" << NamedParams{} << "DELETE FROM tbl_task WHERE id = ?"
                                << QVariantList{"k"};
    QTest::newRow("deleteByIds") << "deleteByIds" << NamedParams{} << "DELETE FROM tbl_task WHERE id IN (?,?)"
                                 << QVariantList{"a", "b"};
    // The lists are read side by side, not as a cross product: position 0 gives (a, 1), position 1
    // gives (b, 2), and each position becomes one bracketed group.
    QTest::newRow("deleteByMultiFields")
        << "deleteByMultiFields" << NamedParams{{"fileName", QVariantList{"a", "b"}}, {"status", QVariantList{1, 2}}}
        << "DELETE FROM tbl_task WHERE (fileName = ? AND status = ?) OR (fileName = ? AND status = ?)"
        << QVariantList{"a", 1, "b", 2};
    QTest::newRow("deleteByMultiFields one key")
        << "deleteByMultiFields" << NamedParams{{"id", QVariantList{"a", "b", "c"}}}
        << "DELETE FROM tbl_task WHERE (id = ?) OR (id = ?) OR (id = ?)" << QVariantList{"a", "b", "c"};
    QTest::newRow("count") << "count" << NamedParams{} << "SELECT COUNT(*) from tbl_task" << none;
    QTest::newRow("clearTable") << "clearTable" << NamedParams{} << "DELETE FROM tbl_task" << none;
    // VALUES without a column list must supply exactly one value per table column in table order,
    // so a change of the table's columns has to be matched here.
    QTest::newRow("insert") << "insert" << NamedParams{}
                            << "INSERT INTO tbl_task VALUES (:id,:url,:isLive,:fileName,:saveFolder,:size,"
                               ":isBinaryMerge,:isLiveRealTimeMerge,:command,:status,:logFile,:createTime)"
                            << none;
    // The key appears only in WHERE and is not among the assigned columns; eleven assignments plus
    // the id make the twelve bound values counted in statements().
    QTest::newRow("updateById")
        << "updateById" << NamedParams{}
        << "UPDATE tbl_task SET url = :url,isLive = :isLive,fileName = :fileName,saveFolder = :saveFolder,"
           "size = :size,isBinaryMerge = :isBinaryMerge,isLiveRealTimeMerge = :isLiveRealTimeMerge,"
           "command = :command,status = :status,logFile = :logFile,createTime = :createTime WHERE id = :id"
        << none;
}

void tst_Dao::statements()
{
    QFETCH(QString, operation);
    QFETCH(NamedParams, condition);
    QFETCH(QString, sql);
    QFETCH(QVariantList, bound);

    const TaskPtr task = makeTask("clip", 1);
    // Stays true for the reads, whose results are not looked at here; only the writes report
    // through it.
    bool ran = true;
    if (operation == "listBy")
        m_dao->listBy(condition);
    else if (operation == "listLike")
        m_dao->listLike(condition);
    else if (operation == "selectBy")
        m_dao->selectBy(condition);
    else if (operation == "selectByPage")
        m_dao->selectByPage();
    else if (operation == "selectByPage2")
        m_dao->selectByPage(2, 10, condition);
    else if (operation == "selectLikePage")
        m_dao->selectLikePage(1, 10, condition);
    else if (operation == "listByFields")
        m_dao->listByFields("status", {1, 2});
    else if (operation == "listByIds")
        m_dao->listByIds({"k"});
    else if (operation == "listAll")
        m_dao->listAll();
    else if (operation == "update")
        ran = m_dao->update("k", "status", 2);
    else if (operation == "updateByField")
        ran = m_dao->updateByField("status", 0, 2);
    else if (operation == "deleteById")
        ran = m_dao->deleteById("k");
    else if (operation == "deleteByIds")
        ran = m_dao->deleteByIds({"a", "b"});
    else if (operation == "deleteByMultiFields")
        ran = m_dao->deleteByMultiFields(condition).value_or(false);
    else if (operation == "count")
        m_dao->count();
    else if (operation == "clearTable")
        ran = m_dao->clearTable();
    else if (operation == "insert")
        ran = m_dao->insert(*task);
    else if (operation == "updateById")
        ran = m_dao->updateById(*task);
    else
        QFAIL("unknown operation");

    // The table is empty, so the updates and deletes match no row; they must still report success,
    // as the flag tells whether the statement ran and not whether it changed anything.
    QVERIFY(ran);
    QCOMPARE(m_dao->query().lastBoundQuery(), sql);
    if (!bound.isEmpty())
        QCOMPARE(m_dao->query().boundValues(), bound);
    // Record statements use named placeholders, and the generated id and time are not known to the
    // data table, so the count and two telling values are checked instead of a full list.
    if (operation == "insert" || operation == "updateById") {
        const QVariantList values = m_dao->query().boundValues();
        QCOMPARE(values.size(), 12);
        QVERIFY(values.contains(QVariant(task->id)));
        QVERIFY(values.contains(QVariant(task->createTime)));
    }
}

// Column names cannot be bound as parameters and end up in the SQL text, so each must be one of
// the DAO's known fields. "pid" is a member of Task but not a stored column, which makes it
// illegal too.
void tst_Dao::illegalFieldsRefused_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<NamedParams>("condition");
    QTest::addColumn<QString>("field");

    QTest::newRow("listBy key") << "listBy" << NamedParams{{"pid", 1}} << "pid";
    QTest::newRow("listBy injected key") << "listBy" << NamedParams{{"status = 1 OR 1", 1}} << "status = 1 OR 1";
    QTest::newRow("orderBy") << "listBy" << NamedParams{{"status", 1}, {"orderBy", "pid"}} << "pid";
    QTest::newRow("orderBy injected")
        << "listBy" << NamedParams{{"orderBy", "createTime; DROP TABLE tbl_task"}} << "createTime; DROP TABLE tbl_task";
    QTest::newRow("selectBy key") << "selectBy" << NamedParams{{"videoPath", "x"}} << "videoPath";
    QTest::newRow("listLike key") << "listLike" << NamedParams{{"url) OR (1", "x"}} << "url) OR (1";
    QTest::newRow("listByFields") << "listByFields" << NamedParams{} << "pid";
    QTest::newRow("update") << "update" << NamedParams{} << "pid";
    QTest::newRow("updateByField") << "updateByField" << NamedParams{} << "pid";
    QTest::newRow("deleteByFields") << "deleteByFields" << NamedParams{} << "pid";
    QTest::newRow("deleteByMultiFields") << "deleteByMultiFields" << NamedParams{{"pid", QVariantList{1}}} << "pid";
}

void tst_Dao::illegalFieldsRefused()
{
    QFETCH(QString, operation);
    QFETCH(NamedParams, condition);
    QFETCH(QString, field);

    // The row is there to show at the end that a refused call has changed nothing.
    QVERIFY(m_dao->insert(*makeTask("kept", 1)));
    try {
        // No final else is needed: an operation that matches no branch falls through to QFAIL.
        if (operation == "listBy")
            m_dao->listBy(condition);
        else if (operation == "selectBy")
            m_dao->selectBy(condition);
        else if (operation == "listLike")
            m_dao->listLike(condition);
        else if (operation == "listByFields")
            m_dao->listByFields(field, {1});
        else if (operation == "update")
            m_dao->update("k", field, 1);
        else if (operation == "updateByField")
            m_dao->updateByField(field, 0, 1);
        else if (operation == "deleteByFields")
            m_dao->deleteByFields(field, {});
        else if (operation == "deleteByMultiFields")
            m_dao->deleteByMultiFields(condition);
        // Reached only if nothing was thrown; it ends the test as a failure.
        QFAIL("illegal field accepted");
    } catch (const InvalidArgumentError &e) {
        // The message must repeat the refused name unchanged, including spaces and punctuation.
        QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("field name `%1` is illegal").arg(field));
    }
    QCOMPARE(m_dao->count(), 1);
}

// An empty condition is an error for these calls and does not mean "every row"; listAll() serves
// that purpose. Paged reads do accept one, as the "first page" row of statements_data() shows.
void tst_Dao::emptyConditionRefused_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("selectBy") << "selectBy";
    QTest::newRow("listBy") << "listBy";
    QTest::newRow("listLike") << "listLike";
}

void tst_Dao::emptyConditionRefused()
{
    QFETCH(QString, operation);
    try {
        if (operation == "selectBy")
            m_dao->selectBy({});
        else if (operation == "listBy")
            m_dao->listBy({});
        else
            m_dao->listLike({});
        QFAIL("empty condition accepted");
    } catch (const InvalidArgumentError &e) {
        QCOMPARE(e.what(), std::string("At least one condition must be passed in"));
    }
}

// Checks the stored form with a raw query first and the loaded record second, so that two
// conversion mistakes which cancel each other out would still be noticed.
void tst_Dao::roundTrip()
{
    Task task;
    task.isLive = true;
    task.isBinaryMerge = false;
    task.isLiveRealTimeMerge = true;
    // pid is not a column: it is set here to show that saving does not fail on it and that loading
    // leaves it empty.
    task.pid = 4242;
    task.fileName = QStringLiteral("it's live");
    task.saveFolder = QStringLiteral("/videos");
    task.command = QStringLiteral("https://example.org/live.m3u8 --save-name=\"it's live\"");
    task.status = TaskStatus::SUCCESS;
    task.size = QStringLiteral("12.5MB");
    task.logFile = QStringLiteral("/logs/Tasks/x.log");
    task.createTime = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 891));
    QVERIFY(m_dao->insert(task));

    QSqlQuery raw(QSqlDatabase::database(CONNECTION));
    QVERIFY(raw.exec(QStringLiteral("SELECT isLive, isBinaryMerge, url, createTime, status FROM tbl_task")));
    QVERIFY(raw.next());
    QCOMPARE(raw.value(0).toInt(), 1);
    QCOMPARE(raw.value(1).toInt(), 0);
    // url was never assigned, and it has to be stored as NULL and not as an empty text.
    QVERIFY(raw.isNull(2));
    // The text form has fixed-width fields from year down to milliseconds, so comparing or sorting
    // it as text, as the createTime queries do, follows the time order.
    QCOMPARE(raw.value(3).toString(), QStringLiteral("2026-03-04T05:06:07.891"));
    QCOMPARE(raw.value(4).toInt(), 1);

    const QList<EntityPtr> rows = m_dao->listAll();
    QCOMPARE(rows.size(), 1);
    const TaskPtr loaded = std::dynamic_pointer_cast<Task>(rows.first());
    QVERIFY(loaded);
    QVERIFY(!loaded->pid);
    // Clears the one field that is not stored, so that the comparison covers everything that is.
    task.pid.reset();
    QVERIFY(*loaded == task);
    // SQLite returns the column as an integer 1, so the loader must turn it back into a real bool.
    QCOMPARE(loaded->value("isLive").typeId(), QMetaType::Bool);
    QCOMPARE(loaded->value("isBinaryMerge"), QVariant(false));
    QVERIFY(!loaded->value("url").isValid());
    QCOMPARE(loaded->createTime.time().msec(), 891);
    // An inactive query means that the finished read holds no open statement; readsLeaveNoLock()
    // checks the effect of that from a second connection.
    QVERIFY(!m_dao->query().isActive());
}

void tst_Dao::readsAndOrder()
{
    // Rows are inserted out of time order with offsets of 30, 0 and 10 seconds, so insertion order
    // cannot pass for sorted order.
    const QDateTime base(QDate(2026, 1, 1), QTime(12, 0));
    QVERIFY(m_dao->insert(*makeTask("newest", 1, base.addSecs(30))));
    QVERIFY(m_dao->insert(*makeTask("oldest", 1, base)));
    QVERIFY(m_dao->insert(*makeTask("failed", 2, base.addSecs(10))));

    QStringList names;
    for (const EntityPtr &row : m_dao->listBy({{"status", 1}, {"orderBy", "createTime"}, {"asc", true}}))
        names << row->value("fileName").toString();
    QCOMPARE(names, (QStringList{"oldest", "newest"}));

    // selectBy() returns a single record, so with several matches the ordering decides which:
    // newest first gives the row at 30 seconds.
    const EntityPtr newest = m_dao->selectBy({{"status", 1}, {"orderBy", "createTime"}, {"desc", true}});
    QVERIFY(newest);
    QCOMPARE(newest->value("fileName"), QVariant("newest"));
    // No match gives a null pointer rather than an exception.
    QVERIFY(!m_dao->selectBy({{"status", 9}}));
    // "est" occurs in "newest" and "oldest" but not in "failed".
    QCOMPARE(m_dao->listLike({{"fileName", "est"}}).size(), 2);
    QCOMPARE(m_dao->listByFields("status", {}).size(), 0);
    QCOMPARE(m_dao->listBySql(QStringLiteral("SELECT * FROM tbl_task WHERE status = 7")).size(), 0);
    // Three rows at two per page leave one for page 2.
    QCOMPARE(m_dao->selectByPage(2, 2).size(), 1);
}

void tst_Dao::duplicateInsertLogged()
{
    const TaskPtr task = makeTask("first", 1);
    QVERIFY(m_dao->insert(*task));
    const QString before = cacheLog();

    // The copy keeps the id, which is the primary key, so the insert collides although the file
    // name differs.
    Task clash = *task;
    clash.fileName = QStringLiteral("second");
    QVERIFY(!m_dao->insert(clash));

    const QString added = cacheLog().mid(before.size());
    // One failure writes exactly one line.
    QCOMPARE(added.count(QLatin1Char('\n')), 1);
    QVERIFY2(added.contains(QStringLiteral(" - ERROR - \"")), qPrintable(added));
    QVERIFY2(added.contains(QStringLiteral("\" for query \"INSERT INTO tbl_task VALUES (:id,:url,")), qPrintable(added));
    // The log shows the statement with its placeholders; the id, a bound value, must not appear in
    // it.
    QVERIFY(!added.contains(task->id));
    QCOMPARE(std::dynamic_pointer_cast<Task>(m_dao->listAll().first())->fileName, QStringLiteral("first"));
}

void tst_Dao::batches_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("withDuplicate");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("keptName");

    // With the duplicate the batch is a, clash, b. Only clash is rejected, so stored, a and b make
    // 3 rows and the old name stays.
    QTest::newRow("insert, duplicate fails alone") << "insertBatch" << true << 3 << "stored";
    QTest::newRow("insert or ignore keeps old row") << "insertBatchIgnore" << true << 3 << "stored";
    QTest::newRow("update rewrites rows") << "updateByIds" << false << 1 << "renamed";
}

void tst_Dao::batches()
{
    QFETCH(QString, operation);
    QFETCH(bool, withDuplicate);
    QFETCH(int, rows);
    QFETCH(QString, keptName);

    const TaskPtr stored = makeTask("stored", 1);
    QVERIFY(m_dao->insert(*stored));

    QList<EntityPtr> batch{makeTask("a", 1)};
    if (withDuplicate) {
        // copy() returns the base pointer type; the cast is valid because the copied object is
        // known to be a Task.
        const auto clash = std::static_pointer_cast<Task>(stored->copy());
        clash->fileName = QStringLiteral("clash");
        batch << clash;
    }
    batch << makeTask("b", 2);

    bool result = false;
    if (operation == "insertBatch") {
        result = m_dao->insertBatch(batch);
    } else if (operation == "insertBatchIgnore") {
        result = m_dao->insertBatch(batch, true);
    } else {
        const auto renamed = std::static_pointer_cast<Task>(stored->copy());
        renamed->fileName = QStringLiteral("renamed");
        // The second record matches no row. That is not a failure, and it must not be inserted
        // either: the count stays at 1.
        result = m_dao->updateByIds({renamed, makeTask("not stored", 1)});
    }
    // insertBatch() reports success even when a single record was rejected as a duplicate, so
    // callers cannot use the result to learn that every record was stored.
    QVERIFY(result);
    QCOMPARE(m_dao->count(), rows);
    const EntityPtr kept = m_dao->selectBy({{"id", stored->id}});
    QVERIFY(kept);
    QCOMPARE(kept->value("fileName"), QVariant(keptName));

    // Empty batches succeed and write nothing.
    QVERIFY(m_dao->insertBatch({}));
    QVERIFY(m_dao->updateByIds({}));
    QCOMPARE(m_dao->count(), rows);
}

void tst_Dao::batchAbortRollsBack()
{
    // The failing record sits in the middle: "a" has been inserted by the time it throws and must
    // be undone, while "b" is never reached.
    QList<EntityPtr> batch{makeTask("a", 1), std::make_shared<PartialEntity>(), makeTask("b", 1)};
    QVERIFY_THROWS_EXCEPTION(FieldLookupError, m_dao->insertBatch(batch));
    QCOMPARE(m_dao->count(), 0);
    // No transaction is left open: a new one can begin, and later writes stick.
    QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    // SQLite refuses to begin a transaction inside another one, so this call fails if the aborted
    // batch left its own open.
    QVERIFY(db.transaction());
    QVERIFY(db.rollback());
    QVERIFY(m_dao->insertBatch({makeTask("c", 1)}));
    QCOMPARE(m_dao->count(), 1);
}

void tst_Dao::keyOnlyTable()
{
    KeyOnlyDao dao(QSqlDatabase::database(CONNECTION));
    const TaskPtr task = makeTask("x", 1);
    // With only the key known there is nothing to assign in an UPDATE, so the call reports false
    // even for a complete record.
    QVERIFY(!dao.updateById(*task));
    QVERIFY(!dao.updateByIds({task}));
    // An empty list has no record that could fail, so it succeeds even for this table.
    QVERIFY(dao.updateByIds({}));
}

void tst_Dao::countAndClear()
{
    QCOMPARE(m_dao->count(), 0);
    QVERIFY(m_dao->insertBatch({makeTask("a", 1), makeTask("b", 2)}));
    QCOMPARE(m_dao->count(), 2);
    QVERIFY(m_dao->clearTable());
    QCOMPARE(m_dao->count(), 0);
    // Deleting or updating an absent id counts as success; the caller gets no hint that no row
    // matched.
    QVERIFY(m_dao->deleteById("absent"));
    QVERIFY(m_dao->update("absent", "status", 2));
}

void tst_Dao::readsLeaveNoLock_data()
{
    QTest::addColumn<int>("read");
    QTest::newRow("count") << 0;
    QTest::newRow("selectBy") << 1;
    QTest::newRow("listBy") << 2;
    QTest::newRow("listAll") << 3;
    QTest::newRow("selectBy with an illegal field") << 4;
}

void tst_Dao::readsLeaveNoLock()
{
    QFETCH(int, read);

    // Two rows share status 2, so selectBy() returns one record while another match is still
    // unread, the case where a query could stay open.
    QVERIFY(m_dao->insertBatch({makeTask("a", 1), makeTask("b", 2), makeTask("c", 2)}));
    switch (read) {
    case 0: QCOMPARE(m_dao->count(), 3); break;
    case 1: QVERIFY(m_dao->selectBy({{"status", 2}})); break;
    case 2: QCOMPARE(m_dao->listBy({{"status", 2}}).size(), 2); break;
    case 3: QCOMPARE(m_dao->listAll().size(), 3); break;
    // The exception path counts as a read as well: a refused field must not leave the query in a
    // state that blocks others.
    case 4: QVERIFY_THROWS_EXCEPTION(InvalidArgumentError, m_dao->selectBy({{"nope", 1}})); break;
    }

    // Another connection to the same file writes at once: no read is left open.
    const QString other = QStringLiteral("dao-writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(m_dataDir->filePath(QStringLiteral("database.db")));
        // Must be set before open(). With a timeout of 0 a held lock fails the write at once
        // instead of being hidden by a wait for it to clear.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(db.open());
        QSqlQuery write(db);
        // In SQLite's default rollback journal mode an unfinished read holds a shared lock, which
        // would stop this delete from committing.
        QVERIFY2(write.exec(QStringLiteral("DELETE FROM tbl_task WHERE fileName = 'a'")),
                 qPrintable(write.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(other);
    // Read through the first connection: one of three rows was removed by the other, and the DAO
    // must see that.
    QCOMPARE(m_dao->count(), 2);
}

void tst_Dao::missingTable()
{
    MissingDao dao(QSqlDatabase::database(CONNECTION));
    const QString before = cacheLog();
    // A refusal is no count.
    QCOMPARE(dao.count(), std::nullopt);
    // A failed listAll() looks the same as an empty table; only count() lets the caller tell the
    // two apart.
    QCOMPARE(dao.listAll().size(), 0);
    const QString added = cacheLog().mid(before.size());
    // Each entry carries the statement that failed as well as the driver's own error text.
    QVERIFY2(added.contains(QStringLiteral("for query \"SELECT COUNT(*) from tbl_missing\"")), qPrintable(added));
    QVERIFY(added.contains(QStringLiteral("no such table")));
}

void tst_Dao::deleteByMultiFields_data()
{
    // The three rows present are (a, 1), (b, 2) and (c, 3).
    QTest::addColumn<NamedParams>("condition");
    // The result has three states: -1 stands for no value, 0 for false and 1 for true.
    QTest::addColumn<int>("result"); // -1: no value
    QTest::addColumn<QStringList>("remaining");

    QTest::newRow("no parameters") << NamedParams{} << -1 << QStringList{"a", "b", "c"};
    QTest::newRow("pairs") << NamedParams{{"fileName", QVariantList{"a", "c"}}, {"status", QVariantList{1, 3}}}
                           << 1 << QStringList{"b"};
    // The first list sets the number of pairs: one name gives the pair (a, 1), and the surplus
    // status 2 is ignored, so b stays.
    QTest::newRow("first list shortest")
        << NamedParams{{"fileName", QVariantList{"a"}}, {"status", QVariantList{1, 2}}} << 1
        << QStringList{"b", "c"};
    // The second name has no status to go with it. The call returns false and deletes nothing, not
    // even the complete pair (a, 1).
    QTest::newRow("first list longest")
        << NamedParams{{"fileName", QVariantList{"a", "b"}}, {"status", QVariantList{1}}} << 0
        << QStringList{"a", "b", "c"};
}

void tst_Dao::deleteByMultiFields()
{
    QFETCH(NamedParams, condition);
    QFETCH(int, result);
    QFETCH(QStringList, remaining);

    QVERIFY(m_dao->insertBatch({makeTask("a", 1), makeTask("b", 2), makeTask("c", 3)}));
    const std::optional<bool> answer = m_dao->deleteByMultiFields(condition);
    // Presence is compared first, so that the value is only read when there is one.
    QCOMPARE(answer.has_value(), result >= 0);
    if (answer)
        QCOMPARE(int(*answer), result);
    QStringList names;
    // Sorting by name makes the comparison with the expected list independent of storage order.
    for (const EntityPtr &row : m_dao->listBy({{"orderBy", "fileName"}}))
        names << row->value("fileName").toString();
    QCOMPARE(names, remaining);
}

void tst_Dao::extraColumnFails()
{
    QVERIFY(m_dao->insert(*makeTask("a", 1)));
    // The column "extra" has no counterpart in the record, so loading the row throws rather than
    // dropping the value.
    QVERIFY_THROWS_EXCEPTION(FieldLookupError,
                             m_dao->listBySql(QStringLiteral("SELECT *, 1 AS extra FROM tbl_task")));
    QCOMPARE(m_dao->listAll().size(), 1); // the next statement resets the query
}

void tst_Dao::baseCreateTableNotImplemented()
{
    // The base class can be instantiated and knows its connection, but creating a table is left to
    // the subclasses.
    DaoBase dao(QSqlDatabase::database(CONNECTION));
    QCOMPARE(dao.connectionName(), CONNECTION);
    QCOMPARE(dao.getDatabase().connectionName(), CONNECTION);
    QVERIFY_THROWS_EXCEPTION(NotImplementedError, dao.createTable());
}

void tst_Dao::adjustText()
{
    // Every single quote is doubled, the SQL way of writing one inside a quoted text: the three
    // quotes here become six.
    QCOMPARE(DaoBase::adjustText(QStringLiteral("it's 'x'")), QStringLiteral("it''s ''x''"));
    QCOMPARE(DaoBase::adjustText(QStringLiteral("plain")), QStringLiteral("plain"));
}

// Runs without a GUI application object, so the tests need no display.
QTEST_GUILESS_MAIN(tst_Dao)
#include "tst_dao.moc"
