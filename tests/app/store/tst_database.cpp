#include "app/store/connection_settings.h"
#include "app/store/database.h"
#include "app/store/kept_writes/kept_writes_sync.h"
#include "app/store/kept_writes/kept_writes_file.h"
#include "app/store/store_reader.h"
#include "app/common/logger.h"
#include "app/common/setting.h"

#include "support/file_write_counter.h"
#include "support/kept_writes.h"
#include "support/log_tail.h"
#include "support/store_lock.h"
#include "support/task_record.h"
#include "support/test_support.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace cadmora;
using testsupport::keptWrites;
using testsupport::makeTask;

namespace {

QString storeLog()
{
    QFile file(LOG_FOLDER() + QStringLiteral("/database.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

int storedRows()
{
    QSqlQuery query(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM tbl_task")) && query.next() ? query.value(0).toInt() : -1;
}

// Entries of the store's log that say the store was locked (for statements
// that hold `statement`).
int lockedEntries(const testsupport::LogTail &cache, const QString &statement = QString())
{
    return int(
        cache.entries(QStringLiteral("ERROR")).filter(QStringLiteral("database is locked")).filter(statement).size());
}

// The entries of the store's log that tell of a wait for a lock once it is
// over, of the request `what` (as the log names requests) when given: their
// count of tries, in their order.
QList<int> waitEntries(const testsupport::LogTail &cache, const QString &what = QString())
{
    static const QRegularExpression entry(
        QStringLiteral("^(.+) waited \\d+\\.\\d s for another program's lock on the store "
                       "\\(database is locked\\), (\\d+) tries: .+$"));
    QList<int> tries;
    for (const QString &message : cache.entries(QStringLiteral("WARNING"))) {
        const QRegularExpressionMatch match = entry.match(message);
        if (match.hasMatch() && (what.isEmpty() || match.captured(1).startsWith(what)))
            tries << match.captured(2).toInt();
    }
    return tries;
}

// Hands the store thread's signals to the test's thread before they are
// spied on: QSignalSpy records on the emitting thread and is not thread-safe.
class Relay : public QObject
{
    Q_OBJECT

signals:
    void answered(const cadmora::SqlResponse &response);
    void refused(const QString &message);
    void lockWaiting(int tasks);
    void lockEnded();
    void readWaiting(bool waiting);
    void keptFileTrouble(const QString &path, const QString &why);
};

QStringList storedNames()
{
    QSqlQuery query(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    QStringList names;
    if (query.exec(QStringLiteral("SELECT fileName FROM tbl_task ORDER BY fileName"))) {
        while (query.next())
            names << query.value(0).toString();
    }
    return names;
}

QString keptFilePath()
{
    return QDir(CONFIG_FOLDER()).filePath(QStringLiteral("pending_writes.json"));
}

// A copy of the program of its own: the requests it is given, not those of
// this process's one channel.
std::unique_ptr<DatabaseThread> otherCopy(const QSqlDatabase &db, const QString &keptPath)
{
    auto thread = std::make_unique<DatabaseThread>(db);
    QObject::disconnect(sqlSignalBus(), nullptr, thread.get(), nullptr);
    thread->keepWritesIn(keptPath);
    return thread;
}

// Waits for the answer to a read the copy is given: what it queued before,
// the reading of its kept file among them, is through. A read goes by
// another program's lock on a store that keeps a write-ahead log.
bool readThrough(DatabaseThread &copy)
{
    bool answered = false;
    QObject context;
    copy.onFetchData(SqlRequest(QStringLiteral("taskService"), QStringLiteral("count"),
                                [&answered](const QVariant &) { answered = true; }, {}, &context));
    return QTest::qWaitFor([&answered] { return answered; }, 30000);
}

SqlRequest addOf(const TaskPtr &task)
{
    return SqlRequest(QStringLiteral("taskService"), QStringLiteral("add"), {},
                      {{QStringLiteral("task"), QVariant::fromValue(task)}});
}

// The names of a list's stored tasks, page by page as the task page reads
// them; "no answer" when a page does not come.
QStringList pagedNames(int status, int limit, const std::function<void(const SqlRequest &)> &send = {})
{
    QStringList names;
    QVariant after;
    for (;;) {
        QList<TaskSummary> page;
        bool answered = false;
        SqlRequest request(
            QStringLiteral("taskService"), QStringLiteral("listSummaries"),
            [&](const QVariant &data) {
                page = data.value<QList<TaskSummary>>();
                answered = true;
            },
            {{QStringLiteral("status"), status}, {QStringLiteral("limit"), limit}, {QStringLiteral("after"), after}});
        if (send)
            send(request);
        else
            emit sqlSignalBus()->fetchDataSig(request);
        if (!QTest::qWaitFor([&] { return answered; }, 10000))
            return names << QStringLiteral("no answer");
        for (const TaskSummary &summary : std::as_const(page))
            names << summary.fileName;
        if (page.size() < limit)
            return names;
        after = QVariantList{page.last().createTimeText, page.last().id};
    }
}

// The messages said while it lives, handed on as they come.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        said().clear();
        m_before = qInstallMessageHandler(&MessageRecorder::record);
        handOn() = m_before;
    }
    ~MessageRecorder() { qInstallMessageHandler(m_before); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    static QStringList &said()
    {
        static QStringList messages;
        return messages;
    }

private:
    static QtMessageHandler &handOn()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        said() << message;
        if (handOn())
            handOn()(type, context, message);
    }

    QtMessageHandler m_before;
};

// Lets go of the lock after `ms` unless told first: a case whose thread
// would wait for it forever ends all the same, and fails on its time.
class LockRescue
{
public:
    LockRescue(testsupport::StoreLock &lock, int ms)
        : m_thread([this, &lock, ms] {
            std::unique_lock<std::mutex> guard(m_mutex);
            if (!m_done.wait_for(guard, std::chrono::milliseconds(ms), [this] { return m_finished; }))
                lock.release();
        })
    {
    }
    ~LockRescue()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace

class tst_Database : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void initFailsOnUnusableFile_data();
    void initFailsOnUnusableFile();
    void initSaysWhenTheFileCannotBeMade();
    void initCreatesTable();
    void initUnderALockPutsItsTidyUpOff();
    void init();
    void cleanup();
    void requestsAnsweredInOrder();
    void answerWithoutSlotAndListBy();
    void unknownNamesRefused_data();
    void unknownNamesRefused();
    void failingOperationGetsNoAnswer_data();
    void failingOperationGetsNoAnswer();
    void slotDroppedWithItsContext();
    void destructionServesQueuedRequests();
    void lockedStoreIsWaitedFor();
    void lockWaitIsOneLogEntry_data();
    void lockWaitIsOneLogEntry();
    void lockedStoreAtQuit_data();
    void lockedStoreAtQuit();
    void droppedRequestsAreNamed();
    void shutdownDrainsThenRefuses_data();
    void shutdownDrainsThenRefuses();
    void recordsCopiedWhenRequested_data();
    void recordsCopiedWhenRequested();
    void workerKeepsToItsOwnConnection();
    void setDatabaseReachesTheWorker_data();
    void setDatabaseReachesTheWorker();
    void everyEndHasALimit_data();
    void everyEndHasALimit();
    void lockWaitIsTold();
    void ownDeleteLeavesTheWaitsCount_data();
    void ownDeleteLeavesTheWaitsCount();
    void keptWritesStoredAtTheNextStart_data();
    void keptWritesStoredAtTheNextStart();
    void unreadableKeptFileIsSetAside();
    void keptFileLockedAtTheStart();
    void keptFileWaitIsSaidOnce();
    void keptWritesAreSaidAsTheyWereKept_data();
    void keptWritesAreSaidAsTheyWereKept();
    void keptReadDuringAChangeStays();
    void keptFileDamagedMeanwhileSaysWhy();
    void keptTaskRefusedAgainIsTold();
    void laterKeptWritesStayBehindARefusedOne();
    void waitingWritesAreKeptAtOnce_data();
    void waitingWritesAreKeptAtOnce();
    void refusedWriteIsKeptAtOnce_data();
    void refusedWriteIsKeptAtOnce();
    void keptFileTroubleIsTold_data();
    void keptFileTroubleIsTold();
    void givenUpWritesStayKept_data();
    void givenUpWritesStayKept();
    void quitNeverWaitsForTheKeptFilesLock_data();
    void quitNeverWaitsForTheKeptFilesLock();
    void twoCopiesKeepTheirWrites();
    void writeStoredByBothCopiesIsNoRefusal();
    void taskStoredAlreadyIsStoredOnce_data();
    void taskStoredAlreadyIsStoredOnce();
    void deleteByAnotherCopyIsFinal_data();
    void deleteByAnotherCopyIsFinal();
    void deleteByAnotherCopyIsTold_data();
    void deleteByAnotherCopyIsTold();
    void deleteByAnotherCopyLeavesEveryWaitingList_data();
    void deleteByAnotherCopyLeavesEveryWaitingList();
    void listReadsGoAheadOfWaitingWrites_data();
    void listReadsGoAheadOfWaitingWrites();
    void taskReadsGoAheadOfWaitingWrites_data();
    void taskReadsGoAheadOfWaitingWrites();
    void readThatWaitsIsTold_data();
    void readThatWaitsIsTold();
    void listReadThatFailsSaysWhy_data();
    void listReadThatFailsSaysWhy();
    void failuresAreInTheLog_data();
    void failuresAreInTheLog();

private:
    // A thread as the program makes it: answers relayed, quits kept in `path`.
    void startThread(const QString &keptFilePath);

    std::unique_ptr<testsupport::ScopedWorkDir> m_workDir;
    std::unique_ptr<DatabaseThread> m_thread;
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<Relay> m_relay;
};

void tst_Database::initTestCase()
{
    m_workDir = std::make_unique<testsupport::ScopedWorkDir>();
    QVERIFY(initializeDataFolder());
}

void tst_Database::initFailsOnUnusableFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString notValid = QStringLiteral("it is not a valid database file");
    QTest::newRow("a folder") << "folder" << "it is a folder";
    QTest::newRow("random bytes") << "bytes" << notValid;
    QTest::newRow("text") << "text" << notValid;
    QTest::newRow("a database cut short") << "truncated" << notValid;
}

void tst_Database::initFailsOnUnusableFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    const QString path = DBInitializer::STORE_FILE();
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "truncated") {
        // A real task store with rows, then cut to its first pages.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE tbl_task(id CHAR(32) PRIMARY KEY, url TEXT)")));
            for (int i = 0; i < 400; ++i)
                QVERIFY(query.exec(QStringLiteral("INSERT INTO tbl_task VALUES('%1', '%2')")
                                       .arg(i)
                                       .arg(QString(200, QLatin1Char('x')))));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
        QFile file(path);
        QVERIFY(file.size() > 3 * 4096);
        QVERIFY(file.resize(2 * 4096));
    } else {
        QVERIFY(testsupport::writeFile(path, kind == "text" ? QByteArray("not a task store\n").repeated(200)
                                                            : testsupport::noiseBytes(8192)));
    }

    const QString before = storeLog();
    QString why;
    QVERIFY(!DBInitializer::init(&why));
    QCOMPARE(why, reason);
    const QString added = storeLog().mid(before.size());
    QVERIFY2(added.contains(QStringLiteral(" - ERROR - Database connection failed")), qPrintable(added));
    QVERIFY(!QSqlDatabase::database(DBInitializer::CONNECTION_NAME, false).isOpen());
    if (kind == "folder")
        QVERIFY(QDir().rmdir(path));
    else
        QVERIFY(QFile::remove(path));
}

// The data folder has gone (the user removed it while the program started):
// the reason is the system's.
void tst_Database::initSaysWhenTheFileCannotBeMade()
{
    QVERIFY(QDir(CONFIG_FOLDER()).removeRecursively());
    QString why;
    QVERIFY(!DBInitializer::init(&why));
    QCOMPARE(why, QStringLiteral("it cannot be created (No such file or directory)"));
    QVERIFY(!QSqlDatabase::database(DBInitializer::CONNECTION_NAME, false).isOpen());
    QVERIFY(!QFileInfo::exists(DBInitializer::STORE_FILE()));
}

void tst_Database::initCreatesTable()
{
    QCOMPARE(DBInitializer::STORE_FILE(), QDir(CONFIG_FOLDER()).filePath(QStringLiteral("database.db")));
    const QString before = storeLog();
    QVERIFY(DBInitializer::init());
    QVERIFY(QFile::exists(DBInitializer::STORE_FILE()));
    const QSqlDatabase db = QSqlDatabase::database(DBInitializer::CONNECTION_NAME);
    QVERIFY(db.isOpen());
    QCOMPARE(db.databaseName(), DBInitializer::STORE_FILE());
    QCOMPARE(db.tables(), (QStringList{"tbl_task", "tbl_task_folder", "tbl_task_deleted"}));
    QCOMPARE(storedRows(), 0);
    QCOMPARE(storeLog(), before);
}

// A start while another program holds the store's lock puts its tidy-up of
// the ownership entries of tasks gone off until a write of its own gets
// through that lock, said once as a note, not as a failure at each start;
// nothing waits for it meanwhile.
void tst_Database::initUnderALockPutsItsTidyUpOff()
{
    {
        QSqlDatabase db = QSqlDatabase::database(DBInitializer::CONNECTION_NAME, false);
        if (!db.isOpen())
            QVERIFY(DBInitializer::init());
        QSqlQuery query(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
        QVERIFY(query.exec(QStringLiteral("DELETE FROM tbl_task")));
        // An entry of a task deleted by a version that left its entries.
        QVERIFY(query.exec(QStringLiteral("INSERT OR REPLACE INTO tbl_task_folder (id, ownsTmpFolder) VALUES "
                                          "('gone', 1)")));
        query.finish();
        QSqlDatabase::database(DBInitializer::CONNECTION_NAME).close();
    }
    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    const auto folderEntries = [] {
        QSqlQuery query(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
        return query.exec(QStringLiteral("SELECT count(*) FROM tbl_task_folder WHERE id = 'gone'")) && query.next()
            ? query.value(0).toInt()
            : -1;
    };
    m_relay = std::make_unique<Relay>();
    m_receiver = std::make_unique<QObject>();
    connect(sqlSignalBus(), &SqlSignalBus::dataFetched, m_receiver.get(),
            [](const SqlResponse &response) { response.invoke(); });
    QSignalSpy told(m_relay.get(), &Relay::lockWaiting);
    {
        testsupport::StoreLock lock(DB_PATH());
        QVERIFY(lock.taken());
        QVERIFY(DBInitializer::init());
        startThread(QString());
        QVERIFY(readThrough(*m_thread));
        sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("behind", 1))}});
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 30000);
        QCOMPARE(told.first().first().toInt(), 1);
        QCOMPARE(folderEntries(), 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(storedNames(), QStringList{"behind"}, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(folderEntries(), 0, 30000);
    m_thread.reset();
    m_receiver.reset();
    m_relay.reset();
    QCOMPARE(cache.entries(QStringLiteral("ERROR")), QStringList());
    QCOMPARE(cache.entries(QStringLiteral("INFO")).filter(QStringLiteral("tidy-up")),
             QStringList{QStringLiteral("Another program holds the store's lock: its tidy-up waits for the first "
                                        "write that gets through")});
    // The write's wait alone.
    QCOMPARE(waitEntries(cache).size(), 1);
}

void tst_Database::init()
{
    if (QByteArray(QTest::currentTestFunction()).startsWith("init"))
        return;
    // Opened by initCreatesTable in a whole run; a case run alone opens it here.
    if (!QSqlDatabase::database(DBInitializer::CONNECTION_NAME, false).isOpen()) {
        QVERIFY(initializeDataFolder());
        QVERIFY(DBInitializer::init());
    }
    QVERIFY(QSqlDatabase::database(DBInitializer::CONNECTION_NAME).isOpen());
    QSqlQuery(QSqlDatabase::database(DBInitializer::CONNECTION_NAME)).exec(QStringLiteral("DELETE FROM tbl_task"));
    m_thread = std::make_unique<DatabaseThread>(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    // Connected first, so that a spy has its entry once the answer's slot has run.
    m_relay = std::make_unique<Relay>();
    connect(sqlSignalBus(), &SqlSignalBus::dataFetched, m_relay.get(), &Relay::answered);
    connect(m_thread.get(), &DatabaseThread::errorOccurred, m_relay.get(), &Relay::refused);
    connect(m_thread.get(), &DatabaseThread::storeLockWaiting, m_relay.get(), &Relay::lockWaiting);
    connect(m_thread.get(), &DatabaseThread::storeLockEnded, m_relay.get(), &Relay::lockEnded);
    connect(m_thread.get(), &DatabaseThread::storeReadWaiting, m_relay.get(), &Relay::readWaiting);
    m_receiver = std::make_unique<QObject>();
    // Stands in for the main window's answer handler.
    connect(sqlSignalBus(), &SqlSignalBus::dataFetched, m_receiver.get(),
            [](const SqlResponse &response) { response.invoke(); });
}

void tst_Database::cleanup()
{
    m_receiver.reset();
    m_thread.reset();
    m_relay.reset();
}

void tst_Database::requestsAnsweredInOrder()
{
    struct Answer
    {
        int index;
        QVariant data;
        QThread *thread;
    };
    QList<Answer> answers;
    for (int i = 0; i < 10; ++i) {
        const auto slot = [&answers, i](const QVariant &data) { answers.append({i, data, QThread::currentThread()}); };
        if (i % 2 == 0)
            sqlRequest("taskService", "add", slot, {{"task", QVariant::fromValue(makeTask(QString::number(i), 1))}});
        else
            sqlRequest("taskService", "count", slot);
    }
    QVERIFY(answers.isEmpty()); // never called inside sqlRequest
    QTRY_COMPARE(answers.size(), 10);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(answers.at(i).index, i);
        QCOMPARE(answers.at(i).thread, QThread::currentThread());
        QCOMPARE(answers.at(i).data, i % 2 == 0 ? QVariant(true) : QVariant((i + 1) / 2));
    }
    QCOMPARE(storedRows(), 5);
}

void tst_Database::answerWithoutSlotAndListBy()
{
    QSignalSpy answers(m_relay.get(), &Relay::answered);
    const QDateTime base(QDate(2026, 2, 1), QTime(8, 0, 0, 250));
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("late", TaskStatus::SUCCESS, base.addSecs(60)))}});
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("failed", TaskStatus::FAILED, base))}});
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("early", TaskStatus::SUCCESS, base))}});

    QList<TaskPtr> tasks;
    bool loaded = false;
    sqlRequest("taskService", "listBy",
               [&](const QVariant &data) {
                   tasks = data.value<QList<TaskPtr>>();
                   loaded = true;
               },
               {{"status", TaskStatus::SUCCESS}, {"orderBy", "createTime"}, {"asc", true}});
    QTRY_VERIFY(loaded);
    QCOMPARE(answers.size(), 4);
    QCOMPARE(answers.first().first().value<SqlResponse>().data, QVariant(true));
    QCOMPARE(tasks.size(), 2);
    QCOMPARE(tasks.at(0)->fileName, QStringLiteral("early"));
    QCOMPARE(tasks.at(0)->createTime, base);
    QCOMPARE(tasks.at(1)->fileName, QStringLiteral("late"));
}

void tst_Database::unknownNamesRefused_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("method");
    QTest::newRow("service") << "userService" << "count";
    QTest::newRow("operation") << "taskService" << "dropTable";
}

void tst_Database::unknownNamesRefused()
{
    QFETCH(QString, service);
    QFETCH(QString, method);

    QSignalSpy errors(m_relay.get(), &Relay::refused);
    QSignalSpy answers(m_relay.get(), &Relay::answered);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Database request refused"));
    bool called = false;
    sqlRequest(service, method, [&](const QVariant &) { called = true; });
    QCOMPARE(errors.size(), 1); // refused at once, on the requester's thread

    bool counted = false;
    sqlRequest("taskService", "count", [&](const QVariant &) { counted = true; });
    QTRY_VERIFY(counted);
    QCOMPARE(answers.size(), 1);
    QVERIFY(!called);
}

void tst_Database::failingOperationGetsNoAnswer_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<NamedParams>("params");
    QTest::addColumn<QString>("message");

    QTest::newRow("wrong parameter name") << "add" << NamedParams{{"entity", QVariant::fromValue(makeTask("x", 1))}}
                                          << "add() got an unexpected parameter `entity`";
    QTest::newRow("empty conditions") << "listBy" << NamedParams{} << "At least one condition must be passed in";
    QTest::newRow("illegal column") << "listBy" << NamedParams{{"pid", 1}} << "field name `pid` is illegal";
}

void tst_Database::failingOperationGetsNoAnswer()
{
    QFETCH(QString, method);
    QFETCH(NamedParams, params);
    QFETCH(QString, message);

    QSignalSpy errors(m_relay.get(), &Relay::refused);
    QSignalSpy answers(m_relay.get(), &Relay::answered);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(message)));
    bool failedCalled = false;
    sqlRequest("taskService", method, [&](const QVariant &) { failedCalled = true; }, params);
    QVariant next;
    sqlRequest("taskService", "count", [&](const QVariant &data) { next = data; });
    QTRY_VERIFY(next.isValid());
    QCOMPARE(next, QVariant(0));
    QCOMPARE(answers.size(), 1);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().first().toString().endsWith(message), qPrintable(errors.first().first().toString()));
    QVERIFY(!failedCalled);
}

void tst_Database::slotDroppedWithItsContext()
{
    QSignalSpy answers(m_relay.get(), &Relay::answered);
    auto context = std::make_unique<QObject>();
    bool called = false;
    sqlRequest(context.get(), "taskService", "count", [&](const QVariant &) { called = true; });
    context.reset();
    QVERIFY(answers.wait());
    QVERIFY(!called);
}

void tst_Database::destructionServesQueuedRequests()
{
    for (int i = 0; i < 3; ++i)
        sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask(QString::number(i), 2))}});
    m_thread.reset();
    QCOMPARE(storedRows(), 3);
    QVERIFY(QSqlDatabase::database(DBInitializer::CONNECTION_NAME).isOpen());
}

// Another program holds the store's write lock far longer than SQLite waits
// for it: the write is tried again until the lock goes, once, and the
// requests behind it keep their turn.
void tst_Database::lockedStoreIsWaitedFor()
{
    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    QSignalSpy told(m_relay.get(), &Relay::lockWaiting);
    QVariantList answers;
    const auto answered = [&answers](const QVariant &data) { answers << data; };
    sqlRequest("taskService", "add", answered, {{"task", QVariant::fromValue(makeTask("first", 1))}});
    sqlRequest("taskService", "add", answered, {{"task", QVariant::fromValue(makeTask("second", 1))}});
    sqlRequest("taskService", "count", answered);

    // SQLite has given up on the lock a few times by the time the wait is told.
    QVERIFY(told.wait(30000));
    QVERIFY(answers.isEmpty());
    lock.release();
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 3, 20000);
    QCOMPARE(answers, (QVariantList{true, true, 2}));
    // The wait is one entry of the log, with its count of tries; no refusal
    // of a try has one of its own.
    QCOMPARE(lockedEntries(cache), 0);
    const QList<int> waits = waitEntries(cache);
    QCOMPARE(waits.size(), 1);
    QVERIFY2(waits.first() >= 2, qPrintable(QString::number(waits.first())));
    QCOMPARE(waitEntries(cache, QStringLiteral("`taskService.add` of task `first`")), waits);
    QSqlQuery query(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    QVERIFY(query.exec(QStringLiteral("SELECT fileName FROM tbl_task ORDER BY fileName")));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    QCOMPARE(names, (QStringList{"first", "second"}));
}

void tst_Database::lockWaitIsOneLogEntry_data()
{
    // The write that waits, on a stored task when it takes one, and how the
    // log names it ("%1": the task's id).
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("named");
    QTest::newRow("a finished task's add") << "add" << "`taskService.add` of task `waits` (id %1)";
    QTest::newRow("a delete of tasks") << "removeBatch" << "`taskService.removeBatch` of 2 tasks";
    QTest::newRow("a delete of a task") << "removeById" << "`taskService.removeById` of task id %1";
}

// However often a write is refused while another program holds the store,
// its wait is one entry of the log once it is over, with its count of tries.
void tst_Database::lockWaitIsOneLogEntry()
{
    QFETCH(QString, method);
    QFETCH(QString, named);
    const TaskPtr task = makeTask("waits", 1);
    const TaskPtr other = makeTask("waits too", 1);
    if (method != QLatin1String("add")) {
        QVERIFY(TaskService(QSqlDatabase::database(DBInitializer::CONNECTION_NAME)).add(task));
        QVERIFY(TaskService(QSqlDatabase::database(DBInitializer::CONNECTION_NAME)).add(other));
    }
    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    QSignalSpy told(m_relay.get(), &Relay::lockWaiting);
    QSignalSpy ended(m_relay.get(), &Relay::lockEnded);
    QVariant answer;
    const auto answered = [&answer](const QVariant &data) { answer = data; };
    if (method == QLatin1String("add"))
        sqlRequest("taskService", "add", answered, {{"task", QVariant::fromValue(task)}});
    else if (method == QLatin1String("removeBatch"))
        sqlRequest("taskService", "removeBatch", answered, {{"ids", QStringList{task->id, other->id}}});
    else
        sqlRequest("taskService", "removeById", answered, {{"id", task->id}});
    QVERIFY(told.wait(30000));
    lock.release();
    QTRY_VERIFY_WITH_TIMEOUT(answer.isValid(), 30000);
    // The wait's entry is written once the write has been answered; its end
    // is told after it.
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
    QCOMPARE(storedRows(), method == QLatin1String("removeBatch") ? 0 : 1);
    QCOMPARE(lockedEntries(cache), 0);
    // The entry names the write's task.
    const QList<int> waits = waitEntries(cache, named.arg(task->id));
    QCOMPARE(waits.size(), 1);
    QVERIFY2(waits.first() >= 2, qPrintable(QString::number(waits.first())));
    QCOMPARE(waitEntries(cache).size(), 1);
    // And how the wait ended.
    const QStringList wait = cache.entries(QStringLiteral("WARNING")).filter(QStringLiteral("another program's lock"));
    QCOMPARE(wait.size(), 1);
    QVERIFY2(wait.first().endsWith(QStringLiteral(" tries: it went through")), qPrintable(wait.first()));
}

void tst_Database::lockedStoreAtQuit_data()
{
    QTest::addColumn<bool>("letGo");
    QTest::newRow("let go as the quit begins: stored") << true;
    QTest::newRow("held past the quit's limit: given up in time") << false;
}

// A write that waits for a locked store when the program quits goes on
// being tried, but only for as long as the quit may take.
void tst_Database::lockedStoreAtQuit()
{
    QFETCH(bool, letGo);

    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    QSignalSpy told(m_relay.get(), &Relay::lockWaiting);
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("waiting", 1))}});
    // It is being tried.
    QVERIFY(told.wait(30000));

    constexpr int quitLimitMs = 2000;
    if (letGo)
        lock.release();
    QElapsedTimer elapsed;
    elapsed.start();
    const bool whole = m_thread->shutdown(quitLimitMs);
    const qint64 took = elapsed.elapsed();
    QCOMPARE(whole, letGo);
    // The try under way when the quit came may take its own wait to the end.
    QVERIFY2(took < quitLimitMs + kStoreBusyWaitMs + 1000, qPrintable(QString::number(took)));
    lock.release();
    QCOMPARE(storedRows(), letGo ? 1 : 0);
}

// What a quit gives up is named in the log, each request on its own: a
// finished task's row by the task's name and id.
void tst_Database::droppedRequestsAreNamed()
{
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    QSignalSpy told(m_relay.get(), &Relay::lockWaiting);
    const TaskPtr waiting = makeTask("waiting", 1);
    const TaskPtr behind = makeTask("behind", 1);
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(waiting)}});
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(behind)}});
    sqlRequest("taskService", "count", [](const QVariant &) {});
    // It is being tried.
    QVERIFY(told.wait(30000));

    const QString dropped = QStringLiteral("Database request dropped at quit: ");
    QTest::ignoreMessage(QtCriticalMsg,
                         qPrintable(dropped + "`taskService.add` of task `waiting` (id " + waiting->id
                                    + "), the store was still busy when the quit's time was up"));
    for (const QString &request : {"`taskService.add` of task `behind` (id " + behind->id + ")",
                                   QStringLiteral("`taskService.count`")})
        QTest::ignoreMessage(QtCriticalMsg,
                             qPrintable(dropped + request + ", the quit's time was up before its turn"));
    QTest::ignoreMessage(QtCriticalMsg, "The database closed with 3 requests unserved");
    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    QVERIFY(!m_thread->shutdown(500));
    lock.release();
    QCOMPARE(storedRows(), 0);
    // In the log too, where it is looked for once the program has gone.
    const QStringList errors = cache.entries(QStringLiteral("ERROR"));
    QCOMPARE(errors.filter(dropped).size(), 3);
    QCOMPARE(errors.filter(QStringLiteral("The database closed with 3 requests unserved")).size(), 1);

    // One that comes after the quit is refused, and named the same way.
    const TaskPtr late = makeTask("late", 1);
    QTest::ignoreMessage(QtCriticalMsg, qPrintable("Database request refused: the database is closing "
                                                   "(`taskService.add` of task `late` (id "
                                                   + late->id + "))"));
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(late)}});
}

void tst_Database::shutdownDrainsThenRefuses_data()
{
    QTest::addColumn<int>("queued");
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("time enough: every write lands") << 20 << 30000;
    // Far more than a millisecond's work: the rest is dropped, not waited for.
    QTest::newRow("bounded: the rest is dropped") << 3000 << 1;
}

void tst_Database::shutdownDrainsThenRefuses()
{
    QFETCH(int, queued);
    QFETCH(int, timeoutMs);

    QSignalSpy refused(m_relay.get(), &Relay::refused);
    for (int i = 0; i < queued; ++i)
        sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask(QString::number(i), 1))}});
    QElapsedTimer elapsed;
    elapsed.start();
    const bool whole = m_thread->shutdown(timeoutMs);
    QVERIFY(m_thread->isFinished());
    if (timeoutMs > 1) {
        QVERIFY(whole);
        QCOMPARE(storedRows(), queued);
    } else {
        QVERIFY(!whole);
        QVERIFY(storedRows() < queued);
        QVERIFY2(elapsed.elapsed() < 20000, qPrintable(QString::number(elapsed.elapsed())));
    }

    const int rows = storedRows();
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("late", 1))}});
    QTRY_COMPARE(refused.size(), 1);
    QCOMPARE(storedRows(), rows);
}

void tst_Database::recordsCopiedWhenRequested_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("one record") << false;
    QTest::newRow("record list") << true;
}

void tst_Database::recordsCopiedWhenRequested()
{
    QFETCH(bool, batch);

    const TaskPtr task = makeTask(QStringLiteral("asked"), TaskStatus::RUNNING);
    bool stored = false;
    const auto slot = [&stored](const QVariant &data) { stored = data.toBool(); };
    if (batch)
        sqlRequest("taskService", "addBatch", slot, {{"users", QVariant::fromValue(QList<TaskPtr>{task})}});
    else
        sqlRequest("taskService", "add", slot, {{"task", QVariant::fromValue(task)}});
    // The requester goes on with its own record while the request waits.
    task->fileName = QStringLiteral("changed later");
    task->success();
    QTRY_VERIFY(stored);

    QSqlQuery query(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    QVERIFY(query.exec(QStringLiteral("SELECT fileName, status FROM tbl_task")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("asked"));
    QCOMPARE(query.value(1).toInt(), TaskStatus::RUNNING);
    QVERIFY(!query.next());
}

void tst_Database::workerKeepsToItsOwnConnection()
{
    QVariant counted;
    sqlRequest("taskService", "count", [&](const QVariant &data) { counted = data; });
    QTRY_VERIFY(counted.isValid());
    // The registry of the requester's thread is never pointed at the worker's connection.
    QCOMPARE(m_thread->database()->taskService()->taskDao()->connectionName(), DBInitializer::CONNECTION_NAME);
    QCOMPARE(m_thread->database()->taskService()->count(), 0);

    m_thread.reset();
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList{DBInitializer::CONNECTION_NAME});
}

void tst_Database::setDatabaseReachesTheWorker_data()
{
    QTest::addColumn<bool>("asRequest");
    QTest::newRow("the thread's registry re-pointed") << false;
    QTest::newRow("a setDatabase request") << true;
}

void tst_Database::setDatabaseReachesTheWorker()
{
    QFETCH(bool, asRequest);

    const QString otherName = QStringLiteral("other");
    QTemporaryDir folder;
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherName);
    other.setDatabaseName(folder.filePath(QStringLiteral("other.db")));
    QVERIFY(other.open());
    QVERIFY(TaskService(other).createTable());

    int answers = 0;
    const auto counted = [&answers](const QVariant &) { ++answers; };
    sqlRequest("taskService", "add", counted, {{"task", QVariant::fromValue(makeTask("before", 1))}});
    if (asRequest)
        sqlRequest("taskService", "setDatabase", counted, {{"db", QVariant::fromValue(other)}});
    else
        m_thread->database()->setDatabase(other);
    sqlRequest("taskService", "add", counted, {{"task", QVariant::fromValue(makeTask("after", 1))}});
    QTRY_COMPARE(answers, asRequest ? 3 : 2);

    // Requests made before the change stay with the old store, later ones go to the new one.
    QCOMPARE(storedRows(), 1);
    QSqlQuery there(other);
    QVERIFY(there.exec(QStringLiteral("SELECT fileName FROM tbl_task")));
    QVERIFY(there.next());
    QCOMPARE(there.value(0).toString(), QStringLiteral("after"));
    QVERIFY(!there.next());
    there.finish();
    QCOMPARE(m_thread->database()->taskService()->taskDao()->connectionName(), otherName);

    // The worker's own connections are gone with it.
    m_thread.reset();
    QCOMPARE(QSqlDatabase::connectionNames().size(), 2);
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(otherName);
}

void tst_Database::startThread(const QString &keptFilePath)
{
    m_thread = std::make_unique<DatabaseThread>(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    connect(m_thread.get(), &DatabaseThread::errorOccurred, m_relay.get(), &Relay::refused);
    connect(m_thread.get(), &DatabaseThread::storeLockWaiting, m_relay.get(), &Relay::lockWaiting);
    m_thread->keepWritesIn(keptFilePath);
}

void tst_Database::everyEndHasALimit_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("destroyed without a shutdown") << "destroyed";
    QTest::newRow("a shutdown with a negative limit") << "negative";
}

// A write that waits for a lock held to the end does not hold the end
// forever, however the thread ends.
void tst_Database::everyEndHasALimit()
{
    QFETCH(QString, end);

    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    QSignalSpy told(m_relay.get(), &Relay::lockWaiting);
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("waiting", 1))}});
    // It is being tried.
    QVERIFY(told.wait(30000));

    constexpr int rescueMs = 60000;
    QElapsedTimer elapsed;
    {
        LockRescue rescue(lock, rescueMs);
        elapsed.start();
        if (end == "destroyed")
            m_thread.reset();
        else
            QVERIFY(!m_thread->shutdown(-1));
    }
    const qint64 took = elapsed.elapsed();
    const int limit = end == "destroyed" ? kStoreEndLimitMs : 0;
    QVERIFY2(took < limit + kStoreBusyWaitMs + 2000, qPrintable(QString::number(took)));
    lock.release();
    QCOMPARE(storedRows(), 0);
}

// A write that waits for another program's lock is told of once it has
// waited a while, with the finished tasks that wait, and no more once through.
void tst_Database::lockWaitIsTold()
{
    QSignalSpy waiting(m_relay.get(), &Relay::lockWaiting);
    QSignalSpy ended(m_relay.get(), &Relay::lockEnded);
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    QElapsedTimer elapsed;
    elapsed.start();
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("first", 1))}});
    sqlRequest("taskService", "removeById", nullptr, {{"id", "no such task"}});
    QTRY_COMPARE_WITH_TIMEOUT(waiting.size(), 1, 30000);
    QVERIFY2(elapsed.elapsed() >= kStoreLockNoticeMs, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(waiting.first().first().toInt(), 1);

    // Those that end meanwhile are counted in.
    sqlRequest("taskService", "addBatch", nullptr,
               {{"users", QVariant::fromValue(QList<TaskPtr>{makeTask("second", 1), makeTask("third", 2)})}});
    QTRY_COMPARE_WITH_TIMEOUT(waiting.size(), 2, 30000);
    QCOMPARE(waiting.last().first().toInt(), 3);
    QVERIFY(ended.isEmpty());

    lock.release();
    QTRY_COMPARE_WITH_TIMEOUT(storedRows(), 3, 30000);
    QTRY_COMPARE(ended.size(), 1);
    QCOMPARE(waiting.size(), 2);
}

void tst_Database::ownDeleteLeavesTheWaitsCount_data()
{
    // The delete of this program that comes while the finished tasks wait.
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("waiting");
    QTest::newRow("one of them, by its id") << "removeById" << 1;
    QTest::newRow("both, in one delete") << "removeBatch" << 0;
    QTest::newRow("every task") << "clearTable" << 0;
}

// The finished tasks that wait in the kept file for another program's lock
// are counted no more once this program deletes them: their adds will store
// nothing.
void tst_Database::ownDeleteLeavesTheWaitsCount()
{
    QFETCH(QString, method);
    QFETCH(int, waiting);
    startThread(QDir(CONFIG_FOLDER()).filePath(QStringLiteral("own delete.json")));
    QSignalSpy told(m_relay.get(), &Relay::lockWaiting);
    const TaskPtr first = makeTask("first", 1);
    const TaskPtr second = makeTask("second", 1);
    {
        testsupport::StoreLock lock(DB_PATH());
        QVERIFY(lock.taken());
        for (const TaskPtr &task : {first, second})
            sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(task)}});
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 30000);
        QCOMPARE(told.last().first().toInt(), 2);
        if (method == "removeById")
            sqlRequest("taskService", method, nullptr, {{"id", first->id}});
        else if (method == "removeBatch")
            sqlRequest("taskService", method, nullptr, {{"ids", QStringList{first->id, second->id}}});
        else
            sqlRequest("taskService", method);
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 30000);
        QCOMPARE(told.last().first().toInt(), waiting);
    }
    QTRY_COMPARE_WITH_TIMEOUT(storedRows(), waiting, 30000);
}

void tst_Database::keptWritesStoredAtTheNextStart_data()
{
    QTest::addColumn<bool>("storedMeanwhile");
    QTest::newRow("kept, then stored at the next start") << false;
    // A start that stored them ended before it could say so.
    QTest::newRow("one stored already") << true;
}

// Writes still waiting for another program's lock at a quit are kept, and
// the next start stores them before anything else, in their order and once;
// then the file goes.
void tst_Database::keptWritesStoredAtTheNextStart()
{
    QFETCH(bool, storedMeanwhile);

    const QString keptPath = QDir(CONFIG_FOLDER()).filePath(QStringLiteral("pending_writes.json"));
    startThread(keptPath);
    const TaskPtr removedLater = makeTask("removed while it waited", 1);
    const TaskPtr finished = makeTask("finished", 1);
    const TaskPtr failed = makeTask("failed", 2);
    const TaskPtr stored = makeTask("stored before", 1);
    bool ready = false;
    sqlRequest("taskService", "add", [&](const QVariant &) { ready = true; },
               {{"task", QVariant::fromValue(stored)}});
    QTRY_VERIFY(ready);

    {
        testsupport::StoreLock lock(DB_PATH());
        QVERIFY(lock.taken());
        sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(removedLater)}});
        sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(finished)}});
        sqlRequest("taskService", "addBatch", nullptr, {{"users", QVariant::fromValue(QList<TaskPtr>{failed})}});
        sqlRequest("taskService", "removeById", nullptr, {{"id", removedLater->id}});
        sqlRequest("taskService", "removeById", nullptr, {{"id", stored->id}});
        // A read's answer would reach nobody at the next start.
        sqlRequest("taskService", "count", [](const QVariant &) {});
        // Refused for the lock: the writes that wait are kept from then on.
        QTRY_COMPARE_WITH_TIMEOUT(keptWrites(keptPath).size(), 5, 30000);
        QTest::ignoreMessage(QtCriticalMsg,
                             "Database request dropped at quit: `taskService.count`, the quit's time was up before "
                             "its turn");
        QTest::ignoreMessage(QtCriticalMsg, "The database closed with 6 requests unserved");
        QVERIFY(!m_thread->shutdown(300));
        m_thread.reset();
    }
    QVERIFY(QFileInfo::exists(keptPath));
    QCOMPARE(QFile::permissions(keptPath) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    QCOMPARE(storedNames(), QStringList{"stored before"});
    if (storedMeanwhile)
        QVERIFY(TaskService(QSqlDatabase::database(DBInitializer::CONNECTION_NAME)).add(finished));

    // The next start: the kept writes go first, the list's read after them.
    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    startThread(keptPath);
    QList<TaskPtr> listed;
    bool loaded = false;
    sqlRequest("taskService", "listBy",
               [&](const QVariant &data) {
                   listed = data.value<QList<TaskPtr>>();
                   loaded = true;
               },
               {{"orderBy", "fileName"}});
    QTRY_VERIFY(loaded);
    QCOMPARE(listed.size(), 2);
    QCOMPARE(*listed.at(0), *failed);
    QCOMPARE(*listed.at(1), *finished);
    QVERIFY(!QFileInfo::exists(keptPath));
    QCOMPARE(cache.entries(QStringLiteral("ERROR")), QStringList());

    // Once: a later start finds nothing to store again.
    m_thread.reset();
    startThread(keptPath);
    m_thread.reset();
    QCOMPARE(storedNames(), (QStringList{"failed", "finished"}));
}

// A kept file that cannot be read is moved aside and named, never removed,
// and the next quit keeps its writes in a file of its own.
void tst_Database::unreadableKeptFileIsSetAside()
{
    const QString keptPath = QDir(CONFIG_FOLDER()).filePath(QStringLiteral("pending_writes.json"));
    const QString aside = keptPath + QStringLiteral(".unreadable");
    QFile::remove(aside);
    const QByteArray damaged = R"({"kind": "cadmora-pending-writes", "version": 1, "wri)";
    QVERIFY(testsupport::writeFile(keptPath, damaged));
    QTest::ignoreMessage(QtCriticalMsg,
                         QRegularExpression(QStringLiteral("The writes kept at the last quit in %1 cannot be read "
                                                           "\\(.+\\): the file was moved to %2$")
                                                .arg(QRegularExpression::escape(keptPath),
                                                     QRegularExpression::escape(aside))));
    m_thread = std::make_unique<DatabaseThread>(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    QSignalSpy told(m_thread.get(), &DatabaseThread::keptWritesUnreadable);
    m_thread->keepWritesIn(keptPath);
    // Told where the user looks, too.
    QTRY_COMPARE(told.size(), 1);
    QVERIFY(!QFileInfo::exists(keptPath));
    QCOMPARE(testsupport::readText(aside).toUtf8(), damaged);
    QCOMPARE(told.first().at(0).toString(), keptPath);
    QVERIFY(!told.first().at(1).toString().isEmpty());
    QCOMPARE(told.first().at(2).toString(), aside);

    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("waiting", 1))}});
    // Refused for the lock: kept from then on.
    QTRY_COMPARE_WITH_TIMEOUT(keptWrites(keptPath), QStringList{"add waiting"}, 30000);
    QTest::ignoreMessage(QtCriticalMsg, "The database closed with 1 requests unserved");
    QVERIFY(!m_thread->shutdown(300));
    lock.release();
    QList<SqlRequest> kept;
    QCOMPARE(KeptWritesFile(keptPath).load(&kept), KeptWritesFile::Load::Loaded);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(testsupport::readText(aside).toUtf8(), damaged);
    QVERIFY(QFile::remove(aside));
    QVERIFY(QFile::remove(keptPath));
}

// A start that finds another copy holding the kept file's lock neither waits
// for it nor takes the file for unreadable: the file stays as it is, the
// requests go on, and once the lock goes its writes are stored, in the same
// run.
void tst_Database::keptFileLockedAtTheStart()
{
    const QString keptPath = keptFilePath();
    const QString aside = keptPath + QStringLiteral(".unreadable");
    QFile::remove(aside);
    QVERIFY(KeptWritesFile(keptPath).keep({addOf(makeTask("kept", 1))}).isEmpty());
    const QString before = testsupport::readText(keptPath);
    testsupport::KeptFileLock held(keptPath);
    QVERIFY(held.taken());

    QElapsedTimer elapsed;
    elapsed.start();
    m_thread = std::make_unique<DatabaseThread>(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
    QSignalSpy unreadable(m_thread.get(), &DatabaseThread::keptWritesUnreadable);
    m_thread->keepWritesIn(keptPath);
    QVERIFY2(elapsed.elapsed() < 500, qPrintable(QString::number(elapsed.elapsed())));
    // Served meanwhile; the file waits, whole, where it is.
    QVERIFY(readThrough(*m_thread));
    QCOMPARE(storedNames(), QStringList());
    QCOMPARE(testsupport::readText(keptPath), before);

    held.release();
    QTRY_COMPARE_WITH_TIMEOUT(storedNames(), QStringList{"kept"}, 30000);
    QTRY_VERIFY(!QFileInfo::exists(keptPath));
    QCOMPARE(unreadable.size(), 0);
    QVERIFY(!QFileInfo::exists(aside));
}

// The log says once that the kept file waits for another copy's lock, not
// at each read again while it waits; a wait after it has been read is said
// again.
void tst_Database::keptFileWaitIsSaidOnce()
{
    const QString keptPath = keptFilePath();
    const auto removeFile = qScopeGuard([&] { QFile::remove(keptPath); });
    QVERIFY(KeptWritesFile(keptPath).keep({addOf(makeTask("kept", 1))}).isEmpty());
    KeptWritesSync sync;
    sync.setPath(keptPath);
    MessageRecorder recorder;
    const testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    const auto waitsSaid = [] { return MessageRecorder::said().filter(QStringLiteral("wait to be read")).size(); };
    // Also where it is read once the program has gone.
    const auto waitsLogged = [&] { return cache.entries(QStringLiteral("INFO")).filter(QStringLiteral("wait to be read")).size(); };
    // Read again when due, as the worker does.
    const auto due = [&] {
        const std::optional<QDeadlineTimer> readDue = sync.readDue();
        return readDue && readDue->hasExpired();
    };
    {
        testsupport::KeptFileLock held(keptPath);
        QVERIFY(held.taken());
        for (int read = 0; read < 3; ++read) {
            QVERIFY(!sync.read());
            QTRY_VERIFY_WITH_TIMEOUT(due(), 5000);
            QVERIFY(sync.takeDueRead());
        }
        QCOMPARE(waitsSaid(), 1);
        QCOMPARE(waitsLogged(), 1);
    }
    const std::optional<QList<KeptWrite>> writes = sync.read();
    QVERIFY(writes);
    QCOMPARE(writes->size(), 1);
    // Kept, here, by no quit.
    QCOMPARE(cache.entries(QStringLiteral("INFO")).filter(QStringLiteral("Storing the 1 write kept in ")).size(), 1);
    testsupport::KeptFileLock held(keptPath);
    QVERIFY(held.taken());
    QVERIFY(!sync.read());
    QCOMPARE(waitsSaid(), 2);
}

void tst_Database::keptWritesAreSaidAsTheyWereKept_data()
{
    // How each entry came into the file: "quit" (left by this program's
    // quit, while it waited for another program's lock), "wait" (kept while
    // it waited, by a copy that runs on or was killed), "wait, then quit"
    // (so, then read by this program, which quit while it waited again).
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("said");
    const QString waited = QStringLiteral("while the store was locked, by a copy of the program that still runs or "
                                          "ended without its quit");
    QTest::newRow("left by a quit") << QStringList{"quit"} << "Storing the 1 write kept at the last quit in %1";
    QTest::newRow("kept while it waited") << QStringList{"wait", "wait"}
                                          << "Storing the 2 writes kept in %1 " + waited;
    QTest::newRow("read, then left by a quit")
        << QStringList{"wait, then quit"} << "Storing the 1 write kept at the last quit in %1";
    // A copy killed while it waited, after the quit.
    QTest::newRow("both") << QStringList{"quit", "wait"}
                          << "Storing the 2 writes kept in %1: 1 at the last quit, 1 " + waited;
}

// The log says of the writes a start stores from the kept file what kept
// them: only those a quit left are said to be kept at the last quit.
void tst_Database::keptWritesAreSaidAsTheyWereKept()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, said);
    const QString keptPath = keptFilePath();
    QStringList names;
    for (const QString &entry : std::as_const(entries)) {
        const TaskPtr task = makeTask(QStringLiteral("kept %1").arg(names.size()), 1);
        names << task->fileName;
        if (entry == QLatin1String("wait")) {
            QVERIFY(KeptWritesFile(keptPath).keep({addOf(task)}).isEmpty());
            continue;
        }
        if (entry == QLatin1String("wait, then quit"))
            QVERIFY(KeptWritesFile(keptPath).keep({addOf(task)}).isEmpty());
        testsupport::StoreLock lock(DB_PATH());
        QVERIFY(lock.taken());
        startThread(keptPath);
        if (entry == QLatin1String("quit"))
            sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(task)}});
        QTRY_COMPARE_WITH_TIMEOUT(keptWrites(keptPath).filter(task->fileName).size(), 1, 30000);
        // The worker has the write in hand, waiting for the lock, as the quit ends.
        QTest::ignoreMessage(QtCriticalMsg, "The database closed with 1 requests unserved");
        QVERIFY(!m_thread->shutdown(300));
        m_thread.reset();
    }
    QCOMPARE(storedNames(), QStringList());
    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    startThread(keptPath);
    QTRY_COMPARE_WITH_TIMEOUT(storedNames(), names, 30000);
    QCOMPARE(cache.entries(QStringLiteral("INFO")).filter(QStringLiteral("Storing the ")), QStringList{said.arg(keptPath)});
    QTRY_VERIFY(!QFileInfo::exists(keptPath));
}

// The worker reads the kept file (another copy let go of it) while the
// window's thread brings the file up to date at a quit's start: what was
// read then was not among what that change wanted, and stays in the file.
void tst_Database::keptReadDuringAChangeStays()
{
    const QString keptPath = keptFilePath();
    const auto removeFile = qScopeGuard([&] { QFile::remove(keptPath); });
    QVERIFY(KeptWritesFile(keptPath).keep({addOf(makeTask("read meanwhile", 1))}).isEmpty());
    QList<KeptWrite> inFile;
    QCOMPARE(KeptWritesFile(keptPath).load(&inFile), KeptWritesFile::Load::Loaded);
    QCOMPARE(inFile.size(), 1);

    KeptWritesSync sync;
    sync.setPath(keptPath);
    const KeptWrite waiting{KeptWritesFile::newKey(), addOf(makeTask("waiting", 1))};
    sync.bringUpToDate([&] {
        sync.taken(inFile);
        return QList<KeptWrite>{waiting};
    });
    QCOMPARE(keptWrites(keptPath), (QStringList{"add read meanwhile", "add waiting"}));
    QVERIFY(sync.isInFile(inFile.first().key));
    QVERIFY(sync.isInFile(waiting.key));
}

// A kept file found damaged while writes wait is moved aside, told with why
// it could not be read, and the waiting writes are kept in a new one.
void tst_Database::keptFileDamagedMeanwhileSaysWhy()
{
    const QString keptPath = keptFilePath();
    const QString aside = keptPath + QStringLiteral(".unreadable");
    const auto removeFiles = qScopeGuard([&] {
        m_thread.reset();
        QFile::remove(keptPath);
        QFile::remove(aside);
    });
    startThread(keptPath);
    QStringList told;
    connect(m_thread.get(), &DatabaseThread::keptWritesUnreadable, m_receiver.get(),
            [&told](const QString &, const QString &why, const QString &movedTo) { told << why << movedTo; });
    QSignalSpy waiting(m_relay.get(), &Relay::lockWaiting);
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("first", 1))}});
    QTRY_COMPARE_WITH_TIMEOUT(waiting.size(), 1, 30000);
    QCOMPARE(keptWrites(keptPath), QStringList{"add first"});

    const QByteArray damaged = R"({"kind": "cadmora-pending-writes", "version": 2, "wri)";
    QVERIFY(testsupport::writeFile(keptPath, damaged));
    QString why;
    QCOMPARE(KeptWritesFile(keptPath).load(static_cast<QList<SqlRequest> *>(nullptr), &why),
             KeptWritesFile::Load::Unreadable);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("could not be read")));
    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("second", 1))}});
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 30000);
    QCOMPARE(told, (QStringList{why, aside}));
    // In the log too.
    QCOMPARE(cache.entries(QStringLiteral("ERROR"))
                 .filter(QStringLiteral("The kept writes in %1 could not be read (%2): the file was moved to %3")
                             .arg(keptPath, why, aside))
                 .size(),
             1);
    QCOMPARE(testsupport::readText(aside).toUtf8(), damaged);
    QTRY_COMPARE(keptWrites(keptPath), (QStringList{"add first", "add second"}));
}

// A task kept at the last quit that the store refuses again for good (a full
// disk) is told, and stays kept for the start after.
void tst_Database::keptTaskRefusedAgainIsTold()
{
    const QString keptPath = QDir(CONFIG_FOLDER()).filePath(QStringLiteral("pending_writes.json"));
    const TaskPtr refused = makeTask("refused again", 1);
    const TaskPtr stored = makeTask("stored now", 1);
    QVERIFY(KeptWritesFile(keptPath)
                .keep({SqlRequest("taskService", "add", {}, {{"task", QVariant::fromValue(refused)}}),
                       SqlRequest("taskService", "add", {}, {{"task", QVariant::fromValue(stored)}})})
                .isEmpty());
    QSqlDatabase db = QSqlDatabase::database(DBInitializer::CONNECTION_NAME);
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tbl_task "
                                              "WHEN NEW.fileName = 'refused again' "
                                              "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
    const auto dropTrigger = qScopeGuard([&db] { QSqlQuery(db).exec(QStringLiteral("DROP TRIGGER refuse")); });

    m_thread = std::make_unique<DatabaseThread>(db);
    QSignalSpy told(m_thread.get(), &DatabaseThread::keptTaskRefused);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("A write kept at the last quit was refused again")));
    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    m_thread->keepWritesIn(keptPath);
    QTRY_COMPARE(told.count(), 1);
    // In the log too, with what it was.
    QCOMPARE(cache.entries(QStringLiteral("ERROR"))
                 .filter(QStringLiteral("A write kept at the last quit was refused again, and is kept on in ") + keptPath)
                 .filter(refused->fileName)
                 .size(),
             1);
    QCOMPARE(told.at(0).at(0).value<TaskPtr>()->id, refused->id);
    QVERIFY(told.at(0).at(1).toString().contains(QStringLiteral("database or disk is full")));
    QTRY_COMPARE(storedNames(), QStringList{"stored now"});
    m_thread.reset();

    QList<SqlRequest> kept;
    QCOMPARE(KeptWritesFile(keptPath).load(&kept), KeptWritesFile::Load::Loaded);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().params.value(QStringLiteral("task")).value<TaskPtr>()->id, refused->id);
    QVERIFY(QFile::remove(keptPath));
}

// A task finished and then deleted while another program held the store:
// both writes are kept. Its store refused again at the next start, the
// removal stays kept behind it, so that the task does not come back.
void tst_Database::laterKeptWritesStayBehindARefusedOne()
{
    const QString keptPath = QDir(CONFIG_FOLDER()).filePath(QStringLiteral("pending_writes.json"));
    const TaskPtr deleted = makeTask("deleted meanwhile", 1);
    const TaskPtr other = makeTask("another one", 1);
    QVERIFY(KeptWritesFile(keptPath)
                .keep({SqlRequest("taskService", "add", {}, {{"task", QVariant::fromValue(deleted)}}),
                       SqlRequest("taskService", "add", {}, {{"task", QVariant::fromValue(other)}}),
                       SqlRequest("taskService", "removeById", {}, {{"id", deleted->id}})})
                .isEmpty());
    QSqlDatabase db = QSqlDatabase::database(DBInitializer::CONNECTION_NAME);
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tbl_task "
                                              "WHEN NEW.fileName = 'deleted meanwhile' "
                                              "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
    {
        const auto dropTrigger = qScopeGuard([&db] { QSqlQuery(db).exec(QStringLiteral("DROP TRIGGER refuse")); });
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("A write kept at the last quit was refused again")));
        startThread(keptPath);
        QTRY_COMPARE(storedNames(), QStringList{"another one"});
        m_thread.reset();
    }
    QList<SqlRequest> kept;
    QCOMPARE(KeptWritesFile(keptPath).load(&kept), KeptWritesFile::Load::Loaded);
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.at(0).method, QStringLiteral("add"));
    QCOMPARE(kept.at(1).method, QStringLiteral("removeById"));

    // The store takes it now: stored, then removed, in their order.
    startThread(keptPath);
    QTRY_VERIFY(!QFileInfo::exists(keptPath));
    m_thread.reset();
    QCOMPARE(storedNames(), QStringList{"another one"});
}

void tst_Database::waitingWritesAreKeptAtOnce_data()
{
    QTest::addColumn<bool>("atAQuit");
    QTest::newRow("once the wait is told") << false;
    // Ending the downloads may take seconds, and the session kills soon after.
    QTest::newRow("as a quit begins") << true;
}

// A write that waits for another program's lock is in the kept file from the
// moment the wait is told (or a quit begins): a kill from then on loses
// nothing. Once through, it leaves the file again.
void tst_Database::waitingWritesAreKeptAtOnce()
{
    QFETCH(bool, atAQuit);

    const QString keptPath = keptFilePath();
    startThread(keptPath);
    QSignalSpy waiting(m_relay.get(), &Relay::lockWaiting);
    QStringList keptWhenTold;
    connect(m_relay.get(), &Relay::lockWaiting, m_receiver.get(), [&] { keptWhenTold = keptWrites(keptPath); });
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    const TaskPtr finished = makeTask("finished", 1);
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(finished)}});
    sqlRequest("taskService", "removeById", nullptr, {{"id", "deleted"}});
    const QStringList expected{"add finished", "removeById deleted"};
    if (atAQuit) {
        m_thread->keepWaitingWrites();
        QVERIFY(waiting.isEmpty());
        QCOMPARE(keptWrites(keptPath), expected);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(waiting.size(), 1, 30000);
        QCOMPARE(keptWhenTold, expected);
    }

    // Tasks that finish while the wait goes on are in the file at once, in
    // whatever phase of its tries the wait is: spread over several tries.
    QStringList later;
    QElapsedTimer span;
    span.start();
    constexpr int kSpanMs = 3000;
    constexpr int kKeptWithinMs = 500;
    for (int i = 0; span.elapsed() < kSpanMs; ++i) {
        const QString name = QStringLiteral("later %1").arg(i);
        sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask(name, 1))}});
        later << name;
        QTRY_VERIFY2_WITH_TIMEOUT(keptWrites(keptPath).contains("add " + name), qPrintable(keptWrites(keptPath).join(", ")), kKeptWithinMs);
        // Paced, so that the next one comes in another phase of the tries
        // and their pauses.
        QTest::qWait(kSpanMs / 15);
    }

    lock.release();
    QStringList stored = QStringList{"finished"} + later;
    stored.sort();
    QTRY_COMPARE_WITH_TIMEOUT(storedNames(), stored, 30000);
    QTRY_VERIFY(!QFileInfo::exists(keptPath));
}

void tst_Database::refusedWriteIsKeptAtOnce_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("a finished task") << "add";
    QTest::newRow("tasks that ended together") << "addBatch";
    QTest::newRow("a delete") << "removeBatch";
    QTest::newRow("a folder let go of") << "modify";
}

// A write the store refuses for another program's lock is in the kept file
// at once, well before the wait is told: a kill a second after a task
// finished loses nothing. The user is told only once the wait has lasted.
void tst_Database::refusedWriteIsKeptAtOnce()
{
    QFETCH(QString, method);

    const QString keptPath = keptFilePath();
    startThread(keptPath);
    QSignalSpy waiting(m_relay.get(), &Relay::lockWaiting);
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    const TaskPtr task = makeTask("finished", 1);
    NamedParams params;
    if (method == "add")
        params = {{"task", QVariant::fromValue(task)}};
    else if (method == "addBatch")
        params = {{"users", QVariant::fromValue(QList<TaskPtr>{task})}};
    else if (method == "removeBatch")
        params = {{"ids", QStringList{task->id}}};
    else
        params = {{"id", task->id}, {"field", "ownsTmpFolder"}, {"value", false}};
    QElapsedTimer elapsed;
    elapsed.start();
    sqlRequest("taskService", method, nullptr, params);
    QTRY_VERIFY_WITH_TIMEOUT(keptWrites(keptPath).size() == 1, 30000);
    const qint64 keptAfter = elapsed.elapsed();
    QVERIFY2(keptAfter < 1000, qPrintable(QString::number(keptAfter)));
    QVERIFY(keptWrites(keptPath).first().startsWith(method + QLatin1Char(' ')));
    QCOMPARE(waiting.size(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(waiting.size(), 1, 30000);
    QVERIFY2(elapsed.elapsed() >= kStoreLockNoticeMs, qPrintable(QString::number(elapsed.elapsed())));
    lock.release();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(keptPath), 30000);
}

void tst_Database::keptFileTroubleIsTold_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<QString>("why");
    QTest::newRow("its lock cannot be made") << "folder" << "its lock could not be taken (Is a directory)";
    QTest::newRow("another copy holds its lock")
        << "held" << "its lock could not be taken (another copy of the program holds its lock)";
}

// A write that waits but cannot be put in the kept file is told at once,
// with why: a kill would lose it. It is tried again, and once it is in the
// file that is told too.
void tst_Database::keptFileTroubleIsTold()
{
    QFETCH(QString, trouble);
    QFETCH(QString, why);

    const QString keptPath = keptFilePath();
    const QString lockPath = keptPath + QStringLiteral(".lock");
    std::optional<testsupport::KeptFileLock> held;
    if (trouble == "folder") {
        QFile::remove(lockPath);
        QVERIFY(QDir().mkpath(lockPath));
    } else {
        held.emplace(keptPath);
        QVERIFY(held->taken());
    }
    const auto mend = [&] {
        if (trouble == "folder")
            QDir().rmdir(lockPath);
        held.reset();
    };
    const auto mendAtTheEnd = qScopeGuard(mend);
    startThread(keptPath);
    connect(m_thread.get(), &DatabaseThread::keptFileTrouble, m_relay.get(), &Relay::keptFileTrouble);
    QSignalSpy told(m_relay.get(), &Relay::keptFileTrouble);
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    QTest::ignoreMessage(QtCriticalMsg, qPrintable("The waiting writes could not be kept in " + keptPath + ": " + why));
    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("finished", 1))}});
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 30000);
    QCOMPARE(told.first().at(0).toString(), keptPath);
    QCOMPARE(told.first().at(1).toString(), why);
    QVERIFY(!QFileInfo::exists(keptPath));
    // In the log too, where a kill leaves it to be read.
    QCOMPARE(cache.entries(QStringLiteral("ERROR"))
                 .filter(QStringLiteral("The waiting writes could not be kept in ") + keptPath + ": " + why)
                 .size(),
             1);

    mend();
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 30000);
    QCOMPARE(told.last().at(1).toString(), QString());
    QCOMPARE(keptWrites(keptPath), QStringList{"add finished"});
    lock.release();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(keptPath), 30000);
    QCOMPARE(storedNames(), QStringList{"finished"});
}

void tst_Database::givenUpWritesStayKept_data()
{
    QTest::addColumn<QString>("keptWhen");
    QTest::newRow("once the wait was told") << "told";
    QTest::newRow("as the quit began") << "quit";
    QTest::newRow("at the last quit") << "last quit";
}

// A write the quit gives up at its limit stays in the kept file all along:
// a kill in the rest of the quit, or a file that cannot be written then,
// loses nothing.
void tst_Database::givenUpWritesStayKept()
{
    QFETCH(QString, keptWhen);

    const QString keptPath = keptFilePath();
    const auto removeKept = qScopeGuard([&] {
        m_thread.reset();
        QFile::remove(keptPath);
    });
    const TaskPtr finished = makeTask("finished", 1);
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    QSignalSpy waiting(m_relay.get(), &Relay::lockWaiting);
    if (keptWhen == "last quit") {
        QVERIFY(KeptWritesFile(keptPath).keep({addOf(finished)}).isEmpty());
        startThread(keptPath);
    } else {
        startThread(keptPath);
        sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(finished)}});
    }
    // The write is being tried: kept at its first refusal, told after a while.
    if (keptWhen == "quit") {
        QTRY_COMPARE_WITH_TIMEOUT(keptWrites(keptPath), QStringList{"add finished"}, 30000);
        m_thread->keepWaitingWrites();
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(waiting.size(), 1, 30000);
    }
    QCOMPARE(keptWrites(keptPath), QStringList{"add finished"});

    testsupport::FileWriteCounter removals(keptPath, IN_DELETE | IN_MOVED_FROM);
    QVERIFY(removals.isValid());
    QTest::ignoreMessage(QtCriticalMsg, "The database closed with 1 requests unserved");
    QVERIFY(!m_thread->shutdown(300));
    QCOMPARE(removals.count(), 0);
    QCOMPARE(keptWrites(keptPath), QStringList{"add finished"});
    m_thread.reset();

    lock.release();
    startThread(keptPath);
    QTRY_COMPARE(storedNames(), QStringList{"finished"});
    QTRY_VERIFY(!QFileInfo::exists(keptPath));
}

void tst_Database::quitNeverWaitsForTheKeptFilesLock_data()
{
    QTest::addColumn<bool>("lockGoes");
    QTest::newRow("the lock goes before the end") << true;
    QTest::newRow("the lock is held to the end") << false;
}

// In a quit the window's thread never waits for another copy's lock on the
// kept file, however many writes come, and the quit keeps to its limit; the
// worker tries again meanwhile: what the file takes once the lock goes is
// kept, and what it could not take by the end is named in the log with why.
void tst_Database::quitNeverWaitsForTheKeptFilesLock()
{
    QFETCH(bool, lockGoes);
    const QString keptPath = keptFilePath();
    const auto removeKept = qScopeGuard([&] {
        m_thread.reset();
        QFile::remove(keptPath);
    });
    startThread(keptPath);
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("first", 1))}});
    QTRY_COMPARE_WITH_TIMEOUT(keptWrites(keptPath), QStringList{"add first"}, 30000);

    std::optional<testsupport::KeptFileLock> held(std::in_place, keptPath);
    QVERIFY(held->taken());
    const QString why = QStringLiteral("its lock could not be taken (another copy of the program holds its lock)");
    QTest::ignoreMessage(QtCriticalMsg, qPrintable("The waiting writes could not be kept in " + keptPath + ": " + why));
    QStringList names{"second"};
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask("second", 1))}});
    QElapsedTimer quit;
    quit.start();
    m_thread->keepWaitingWrites();
    for (int i = 0; i < 5; ++i) {
        names << QStringLiteral("ended by the quit %1").arg(i);
        sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(makeTask(names.last(), 2))}});
    }
    const qint64 windowHeld = quit.elapsed();
    QVERIFY2(windowHeld < 250, qPrintable(QString::number(windowHeld)));

    QStringList expected{"add first"};
    if (lockGoes) {
        held.reset();
        for (const QString &name : std::as_const(names))
            expected << "add " + name;
        QTRY_COMPARE_WITH_TIMEOUT(keptWrites(keptPath), expected, 2000);
    } else {
        for (const QString &name : std::as_const(names)) {
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression(QStringLiteral("^Database request dropped at quit: "
                                                                   "`taskService.add` of task `%1` .*; it could not "
                                                                   "be kept in %2 \\(%3\\)$")
                                                        .arg(QRegularExpression::escape(name),
                                                             QRegularExpression::escape(keptPath),
                                                             QRegularExpression::escape(why))));
        }
    }
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("The database closed with %1 requests unserved")
                                                       .arg(names.size() + 1)));
    QElapsedTimer end;
    end.start();
    {
        MessageRecorder messages;
        testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
        QVERIFY(!m_thread->shutdown(300));
        const qint64 ended = end.elapsed();
        QVERIFY2(ended < 800, qPrintable(QString::number(ended)));
        // The one in the file is kept, and said to be, in the log.
        QCOMPARE(MessageRecorder::said().filter("dropped at quit: `taskService.add` of task `first`").size(), 0);
        const QStringList kept = cache.entries(QStringLiteral("WARNING")).filter("kept for the next start");
        QCOMPARE(kept.filter("of task `first`").size(), 1);
        QCOMPARE(kept.size(), lockGoes ? int(names.size()) + 1 : 1);
    }
    m_thread.reset();
    held.reset();
    QCOMPARE(keptWrites(keptPath), expected);
}

// Two copies of the program on one data folder (two sessions) keep their
// writes in one file: neither puts its own over the other's, a start takes
// out only what it read, and every write is stored once.
void tst_Database::twoCopiesKeepTheirWrites()
{
    const QString keptPath = keptFilePath();
    const QSqlDatabase db = QSqlDatabase::database(DBInitializer::CONNECTION_NAME);
    const TaskPtr first = makeTask("first copy's", 1);
    const TaskPtr second = makeTask("second copy's", 1);
    const TaskPtr later = makeTask("kept meanwhile", 1);
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    {
        auto one = otherCopy(db, keptPath);
        auto other = otherCopy(db, keptPath);
        // Both have read the file, with nothing in it, before either keeps.
        QVERIFY(readThrough(*one));
        QVERIFY(readThrough(*other));
        one->onFetchData(addOf(first));
        other->onFetchData(addOf(second));
        QTest::ignoreMessage(QtCriticalMsg, "The database closed with 1 requests unserved");
        QTest::ignoreMessage(QtCriticalMsg, "The database closed with 1 requests unserved");
        QVERIFY(!one->shutdown(300));
        QVERIFY(!other->shutdown(300));
    }
    // Each kept its own as it was refused, in whichever order.
    QStringList keptByBoth = keptWrites(keptPath);
    keptByBoth.sort();
    QCOMPARE(keptByBoth, (QStringList{"add first copy's", "add second copy's"}));

    // A start reads both; another copy keeps one more before they are stored.
    auto start = otherCopy(db, keptPath);
    Relay startRelay;
    connect(start.get(), &DatabaseThread::storeLockWaiting, &startRelay, &Relay::lockWaiting);
    QSignalSpy startWaits(&startRelay, &Relay::lockWaiting);
    // It has read them once it tries to store them.
    QVERIFY(startWaits.wait(30000));
    {
        // Its start reads the two as well, and keeps them on as it quits.
        auto other = otherCopy(db, keptPath);
        other->onFetchData(addOf(later));
        QTest::ignoreMessage(QtCriticalMsg, "The database closed with 3 requests unserved");
        QVERIFY(!other->shutdown(300));
    }
    lock.release();
    QTRY_COMPARE_WITH_TIMEOUT(storedNames(), (QStringList{"first copy's", "second copy's"}), 30000);
    start.reset();
    QCOMPARE(keptWrites(keptPath), QStringList{"add kept meanwhile"});

    startThread(keptPath);
    QTRY_COMPARE(storedNames(), (QStringList{"first copy's", "kept meanwhile", "second copy's"}));
    QTRY_VERIFY(!QFileInfo::exists(keptPath));
}

// A copy that starts while another's finished task waits for the lock reads
// that task from the kept file too, and both store it once the lock goes:
// whichever comes second finds it stored, and neither tells of a refusal.
void tst_Database::writeStoredByBothCopiesIsNoRefusal()
{
    const QString keptPath = keptFilePath();
    const QSqlDatabase db = QSqlDatabase::database(DBInitializer::CONNECTION_NAME);
    const TaskPtr finished = makeTask("finished", 1);
    QStringList told;
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    auto waiting = otherCopy(db, keptPath);
    connect(waiting.get(), &DatabaseThread::storeLockWaiting, m_relay.get(), &Relay::lockWaiting);
    QSignalSpy waitTold(m_relay.get(), &Relay::lockWaiting);
    SqlRequest request = addOf(finished);
    request.context = m_receiver.get();
    request.hasContext = true;
    request.reply = [&told](const QVariant &stored, const QString &why) {
        told << QStringLiteral("answered %1 %2").arg(stored.toBool() ? "stored" : "refused", why).trimmed();
    };
    waiting->onFetchData(request);
    QTRY_COMPARE_WITH_TIMEOUT(waitTold.size(), 1, 30000);
    QCOMPARE(keptWrites(keptPath), QStringList{"add finished"});

    auto started = otherCopy(db, keptPath);
    connect(started.get(), &DatabaseThread::storeLockWaiting, m_relay.get(), &Relay::lockWaiting);
    connect(started.get(), &DatabaseThread::keptTaskRefused, m_receiver.get(),
            [&told](const TaskPtr &, const QString &why) { told << "kept task refused " + why; });
    // Both try it now.
    QTRY_COMPARE_WITH_TIMEOUT(waitTold.size(), 2, 30000);
    lock.release();
    QTRY_COMPARE_WITH_TIMEOUT(storedNames(), QStringList{"finished"}, 30000);
    QVERIFY(started->shutdown(30000));
    QVERIFY(waiting->shutdown(30000));
    // What the copies said before they ended is on its way to this thread.
    QCoreApplication::processEvents();
    QCOMPARE(told, QStringList{"answered stored"});
    QVERIFY(!QFileInfo::exists(keptPath));
}

void tst_Database::taskStoredAlreadyIsStoredOnce_data()
{
    // Where the task's row came from before its add.
    QTest::addColumn<bool>("kept");
    QTest::newRow("kept at the last quit, then stored from the record of runs") << true;
    QTest::newRow("stored by another copy") << false;
}

// A finished task stored by two ways (the kept file and the record of the
// runs of a program that ended, say) is stored once: the second add is
// answered as stored and said as a note, not tried for SQLite to refuse it
// as a failure.
void tst_Database::taskStoredAlreadyIsStoredOnce()
{
    QFETCH(bool, kept);
    const QString keptPath = keptFilePath();
    const TaskPtr task = makeTask("recovered", 1);
    if (kept)
        QVERIFY(KeptWritesFile(keptPath).keep({addOf(task)}).isEmpty());
    else
        QVERIFY(TaskService(QSqlDatabase::database(DBInitializer::CONNECTION_NAME)).add(task));
    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    startThread(keptPath);
    std::optional<QPair<bool, QString>> answer;
    QObject context;
    sqlRequestWithError(
        &context, QStringLiteral("taskService"), QStringLiteral("add"),
        [&answer](const QVariant &stored, const QString &why) { answer.emplace(stored.toBool(), why); },
        {{QStringLiteral("task"), QVariant::fromValue(task)}});
    QTRY_VERIFY_WITH_TIMEOUT(answer, 30000);
    QCOMPARE(*answer, qMakePair(true, QString()));
    QCOMPARE(storedNames(), QStringList{"recovered"});
    QCOMPARE(cache.entries(QStringLiteral("ERROR")), QStringList());
    QCOMPARE(cache.entries(QStringLiteral("INFO")).filter(QStringLiteral("stored already")),
             QStringList{QStringLiteral("`taskService.add` of task `recovered` (id %1) found what it stores stored "
                                        "already: it is stored once")
                             .arg(task->id)});
}

void tst_Database::deleteByAnotherCopyIsFinal_data()
{
    // What comes of the add after the other copy's delete went through.
    QTest::addColumn<QString>("after");
    QTest::newRow("the copy that kept it tries it again") << "retried";
    QTest::newRow("that copy keeps it again as it quits, and a start reads it") << "kept again";
}

// Copy A finishes a task while another program holds the store: its add is
// kept. Copy B starts, shows it from the kept file and deletes it; once the
// lock goes B stores the add and then the delete. An add of that task that
// comes after (A's own, tried again, or kept again by A's quit and read by a
// start) stores nothing: a delete is final, whichever copy made it.
void tst_Database::deleteByAnotherCopyIsFinal()
{
    QFETCH(QString, after);

    const QString keptPath = keptFilePath();
    const QSqlDatabase db = QSqlDatabase::database(DBInitializer::CONNECTION_NAME);
    const TaskPtr deleted = makeTask("dx", TaskStatus::SUCCESS);
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    auto a = otherCopy(db, keptPath);
    QVERIFY(readThrough(*a));
    a->onFetchData(addOf(deleted));
    QTRY_COMPARE_WITH_TIMEOUT(keptWrites(keptPath), QStringList{"add dx"}, 30000);

    auto b = otherCopy(db, keptPath);
    QCOMPARE(pagedNames(TaskStatus::SUCCESS, 100, [&b](const SqlRequest &read) { b->onFetchData(read); }),
             QStringList{"dx"});
    b->onFetchData(SqlRequest("taskService", "removeBatch", {}, {{"ids", QStringList{deleted->id}}}));
    QTRY_COMPARE_WITH_TIMEOUT(keptWrites(keptPath), (QStringList{"add dx", "removeBatch "}), 30000);
    // A goes on trying only when the case says so.
    QTest::ignoreMessage(QtCriticalMsg, "The database closed with 1 requests unserved");
    QVERIFY(!a->shutdown(300));
    a.reset();

    lock.release();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(keptPath), 30000);
    QCOMPARE(storedNames(), QStringList());
    b.reset();

    if (after == "retried") {
        auto again = otherCopy(db, QString());
        QVariant answer;
        QObject context;
        again->onFetchData(SqlRequest("taskService", "add", [&answer](const QVariant &data) { answer = data; },
                                      {{"task", QVariant::fromValue(deleted)}}, &context));
        QTRY_VERIFY_WITH_TIMEOUT(answer.isValid(), 30000);
        // Nothing to tell the user of: the task is where they put it.
        QCOMPARE(answer, QVariant(true));
    } else {
        QVERIFY(KeptWritesFile(keptPath).keep({addOf(deleted)}).isEmpty());
        startThread(keptPath);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(keptPath), 30000);
        m_thread.reset();
    }
    QCOMPARE(storedNames(), QStringList());
}

void tst_Database::deleteByAnotherCopyIsTold_data()
{
    // When the other copy's delete is stored: while the store is held
    // again at once, so that the write still waits; before the write goes
    // through; or after, while that copy's delete still waits in the kept
    // file.
    QTest::addColumn<QString>("when");
    QTest::newRow("the store held again after the delete") << "held again";
    QTest::newRow("the write goes through after the delete") << "before";
    QTest::newRow("the delete stored after the write went through") << "after";
}

// Two finished tasks wait for the store, which another copy of the program
// holds; that copy read them from the kept file and deletes one of them. Once
// its delete is stored, that task is told as deleted (the lists drop it), is
// no longer counted as waiting, and stays deleted.
void tst_Database::deleteByAnotherCopyIsTold()
{
    QFETCH(QString, when);

    const QString keptPath = keptFilePath();
    const TaskPtr deleted = makeTask("deleted", TaskStatus::SUCCESS);
    const TaskPtr kept = makeTask("kept", TaskStatus::SUCCESS);
    auto copy = otherCopy(QSqlDatabase::database(DBInitializer::CONNECTION_NAME), keptPath);
    QVERIFY(readThrough(*copy));
    connect(copy.get(), &DatabaseThread::storeLockWaiting, m_relay.get(), &Relay::lockWaiting);
    connect(copy.get(), &DatabaseThread::storeLockEnded, m_relay.get(), &Relay::lockEnded);
    QSignalSpy waitTold(m_relay.get(), &Relay::lockWaiting);
    QSignalSpy waitEnded(m_relay.get(), &Relay::lockEnded);
    QStringList told;
    connect(copy.get(), &DatabaseThread::tasksDeletedElsewhere, m_receiver.get(),
            [&told](const QStringList &ids) { told << ids; });
    // That copy's delete waits in the kept file until it is stored.
    const KeptWrite otherDelete{KeptWritesFile::newKey(),
                                SqlRequest("taskService", "removeBatch", {}, {{"ids", QStringList{deleted->id}}})};
    const auto storeOtherDelete = [&](testsupport::StoreWriter &other, bool holdAgain) {
        return TaskDao(QSqlDatabase::database(other.connectionName())).deleteWithFolderOwnership({deleted->id})
            && other.commit(holdAgain) && KeptWritesFile(keptPath).update({}, {otherDelete.key}).isEmpty();
    };
    std::optional<testsupport::StoreWriter> other;
    other.emplace(DB_PATH());
    QVERIFY(other->taken());
    QVERIFY(KeptWritesFile(keptPath).update({otherDelete}).isEmpty());
    copy->onFetchData(SqlRequest("taskService", "addBatch", {},
                                 {{"users", QVariant::fromValue(QList<TaskPtr>{deleted, kept})}}));
    QTRY_COMPARE_WITH_TIMEOUT(waitTold.size(), 1, 30000);
    QCOMPARE(waitTold.last().first().toInt(), 2);

    if (when == "after") {
        other->release();
        QTRY_COMPARE_WITH_TIMEOUT(waitEnded.size(), 1, 30000);
        QCOMPARE(storedNames(), (QStringList{"deleted", "kept"}));
        other.emplace(DB_PATH());
        QVERIFY(other->taken());
    }
    QVERIFY(storeOtherDelete(*other, when == "held again"));
    if (when == "held again") {
        QTRY_COMPARE_WITH_TIMEOUT(waitTold.last().first().toInt(), 1, 30000);
        QCOMPARE(storedRows(), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(told, QStringList{deleted->id}, 30000);
    other.reset();
    QVERIFY(readThrough(*copy));
    QCOMPARE(storedNames(), QStringList{"kept"});
    QCOMPARE(told, QStringList{deleted->id});
    copy.reset();
    QVERIFY(!QFileInfo::exists(keptPath));
}

void tst_Database::deleteByAnotherCopyLeavesEveryWaitingList_data()
{
    // The finished tasks copy A keeps, each an add of its own, in their
    // order; the other copy deletes "dx".
    QTest::addColumn<QStringList>("adds");
    // Whether the lock goes once both copies told their wait, or as soon
    // as the delete waits.
    QTest::addColumn<bool>("told");
    // Which copy goes through first is the store's: each order is run a
    // few times, the quick ones more often.
    for (int run = 1; run <= 3; ++run) {
        for (const bool told : {false, true}) {
            if (told && run > 1)
                continue;
            const char *when = told ? "told" : "at once";
            QTest::addRow("another task waits ahead of it, %s, %d", when, run) << QStringList{"ky", "dx"} << told;
            QTest::addRow("it waits ahead of another task, %s, %d", when, run) << QStringList{"dx", "ky"} << told;
            QTest::addRow("it waits alone, %s, %d", when, run) << QStringList{"dx"} << told;
        }
    }
}

// Copy A keeps finished tasks while another program holds the store; copy B
// starts, shows them from the kept file and deletes "dx". Once the lock
// goes, whichever copy stores first, "dx" is told as deleted to A (its list
// drops it), the rest is stored, and neither copy says a task still waits.
void tst_Database::deleteByAnotherCopyLeavesEveryWaitingList()
{
    QFETCH(QStringList, adds);
    QFETCH(bool, told);

    const QString keptPath = keptFilePath();
    const QSqlDatabase db = QSqlDatabase::database(DBInitializer::CONNECTION_NAME);
    QHash<QString, TaskPtr> tasks;
    for (const QString &name : std::as_const(adds))
        tasks.insert(name, makeTask(name, TaskStatus::SUCCESS));
    const QString deleted = tasks.value(QStringLiteral("dx"))->id;
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    auto a = otherCopy(db, keptPath);
    QVERIFY(readThrough(*a));
    // What each copy says waits: its last notice, 0 once it ended, -1 while
    // it said nothing.
    Relay relayA;
    Relay relayB;
    QHash<const Relay *, int> waits{{&relayA, -1}, {&relayB, -1}};
    for (Relay *relay : {&relayA, &relayB}) {
        connect(relay, &Relay::lockWaiting, m_receiver.get(), [&waits, relay](int n) { waits[relay] = n; });
        connect(relay, &Relay::lockEnded, m_receiver.get(), [&waits, relay] { waits[relay] = 0; });
    }
    connect(a.get(), &DatabaseThread::storeLockWaiting, &relayA, &Relay::lockWaiting);
    connect(a.get(), &DatabaseThread::storeLockEnded, &relayA, &Relay::lockEnded);
    QStringList toldA;
    connect(a.get(), &DatabaseThread::tasksDeletedElsewhere, m_receiver.get(),
            [&toldA](const QStringList &ids) { toldA << ids; });
    QStringList kept;
    for (const QString &name : std::as_const(adds)) {
        a->onFetchData(addOf(tasks.value(name)));
        kept << QStringLiteral("add ") + name;
    }
    QTRY_COMPARE_WITH_TIMEOUT(keptWrites(keptPath), kept, 30000);

    auto b = otherCopy(db, keptPath);
    connect(b.get(), &DatabaseThread::storeLockWaiting, &relayB, &Relay::lockWaiting);
    connect(b.get(), &DatabaseThread::storeLockEnded, &relayB, &Relay::lockEnded);
    QStringList shown = adds;
    shown.sort();
    QStringList listed = pagedNames(TaskStatus::SUCCESS, 100, [&b](const SqlRequest &read) { b->onFetchData(read); });
    listed.sort();
    QCOMPARE(listed, shown);
    b->onFetchData(SqlRequest("taskService", "removeBatch", {}, {{"ids", QStringList{deleted}}}));
    QTRY_COMPARE_WITH_TIMEOUT(keptWrites(keptPath), kept + QStringList{"removeBatch "}, 30000);
    // B's own delete of "dx" leaves its count; A counts it until it finds it deleted.
    if (told)
        QTRY_VERIFY_WITH_TIMEOUT(waits.value(&relayA) == adds.size() && waits.value(&relayB) == adds.size() - 1,
                                 30000);

    lock.release();
    QStringList left = adds;
    left.removeOne(QStringLiteral("dx"));
    left.sort();
    QTRY_COMPARE_WITH_TIMEOUT(storedNames(), left, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(keptPath), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(waits.value(&relayA) <= 0 && waits.value(&relayB) <= 0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(toldA, QStringList{deleted}, 10000);
    QVERIFY(readThrough(*a) && readThrough(*b));
    QCOMPARE(toldA, QStringList{deleted});
    QCOMPARE(storedNames(), left);
    QVERIFY(a->shutdown(30000));
    QVERIFY(b->shutdown(30000));
}

void tst_Database::listReadsGoAheadOfWaitingWrites_data()
{
    // Each write: "add NAME MINUTES-AGO", "remove NAME" or "clear".
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<int>("limit");
    QTest::newRow("a task kept from the last session") << QStringList{"add kept 0"} << 100;
    QTest::newRow("a stored task deleted") << QStringList{"remove s2"} << 100;
    QTest::newRow("pages across the changes")
        << QStringList{"add newest 0", "remove s1", "add between 25", "remove s4", "remove between"} << 2;
    QTest::newRow("cleared, then one stored") << QStringList{"clear", "add after 0"} << 2;
}

// The lists' reads do not wait behind writes that another program's lock
// holds up, and answer, page by page, as they would have in their turn.
void tst_Database::listReadsGoAheadOfWaitingWrites()
{
    QFETCH(QStringList, writes);
    QFETCH(int, limit);

    const QDateTime now = QDateTime::currentDateTime();
    QList<EntityPtr> stored;
    QHash<QString, QString> ids;
    for (int i = 0; i < 6; ++i) {
        const TaskPtr task = makeTask(QStringLiteral("s%1").arg(i), TaskStatus::SUCCESS, now.addSecs(-600 * (i + 1)));
        ids.insert(task->fileName, task->id);
        stored << task;
    }
    stored << makeTask("failed", TaskStatus::FAILED, now);
    QVERIFY(TaskService(QSqlDatabase::database(DBInitializer::CONNECTION_NAME)).addBatch(stored));

    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    for (const QString &write : std::as_const(writes)) {
        const QStringList words = write.split(QLatin1Char(' '));
        if (words.first() == "add") {
            const TaskPtr task = makeTask(words.at(1), TaskStatus::SUCCESS, now.addSecs(-60 * words.at(2).toInt()));
            ids.insert(task->fileName, task->id);
            sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(task)}});
        } else if (words.first() == "remove") {
            sqlRequest("taskService", "removeBatch", nullptr, {{"ids", QStringList{ids.value(words.at(1))}}});
        } else {
            sqlRequest("taskService", "clearTable", nullptr);
        }
    }
    const QStringList ahead = pagedNames(TaskStatus::SUCCESS, limit);
    QVERIFY(!ahead.contains("no answer"));
    QCOMPARE(storedRows(), 7);

    lock.release();
    bool through = false;
    sqlRequest("taskService", "count", [&](const QVariant &) { through = true; });
    QTRY_VERIFY_WITH_TIMEOUT(through, 30000);
    QCOMPARE(ahead, pagedNames(TaskStatus::SUCCESS, limit));
}

void tst_Database::taskReadsGoAheadOfWaitingWrites_data()
{
    // The write after the finished task's that waits, and the task read.
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("read");
    // The name the read answers ("none": no task), and whether it comes
    // while the lock is held.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ahead");
    QTest::newRow("a stored task") << "" << "stored" << "stored" << true;
    QTest::newRow("the waiting task") << "" << "waits" << "waits" << true;
    QTest::newRow("a stored task deleted") << "remove stored" << "stored" << "none" << true;
    QTest::newRow("the waiting task deleted") << "remove waits" << "waits" << "none" << true;
    QTest::newRow("a stored task whose folder is given up, in its turn")
        << "release stored" << "stored" << "stored" << false;
}

// A card's read of its task by id (its log, a restart) does not wait behind
// writes that another program's lock holds up, and answers as it would have
// in its turn; behind a change it cannot tell it keeps its turn.
void tst_Database::taskReadsGoAheadOfWaitingWrites()
{
    QFETCH(QString, write);
    QFETCH(QString, read);
    QFETCH(QString, answer);
    QFETCH(bool, ahead);

    QHash<QString, TaskPtr> tasks{{"stored", makeTask("stored", TaskStatus::FAILED)},
                                  {"waits", makeTask("waits", TaskStatus::SUCCESS)}};
    QVERIFY(TaskService(QSqlDatabase::database(DBInitializer::CONNECTION_NAME)).add(tasks.value("stored")));
    QSignalSpy waitTold(m_relay.get(), &Relay::lockWaiting);
    testsupport::StoreLock lock(DB_PATH());
    QVERIFY(lock.taken());
    sqlRequest("taskService", "add", nullptr, {{"task", QVariant::fromValue(tasks.value("waits"))}});
    const QStringList words = write.split(QLatin1Char(' '));
    if (words.first() == "remove")
        sqlRequest("taskService", "removeBatch", nullptr, {{"ids", QStringList{tasks.value(words.at(1))->id}}});
    else if (words.first() == "release")
        sqlRequest("taskService", "modify", nullptr,
                   {{"id", tasks.value(words.at(1))->id}, {"field", "ownsTmpFolder"}, {"value", false}});
    std::optional<QString> told;
    QObject context;
    sqlRequest(&context, "taskService", "findBy",
               [&told](const QVariant &data) {
                   const TaskPtr task = data.value<TaskPtr>();
                   told = task ? task->fileName : QStringLiteral("none");
               },
               {{"id", tasks.value(read)->id}});
    if (ahead) {
        QTRY_VERIFY_WITH_TIMEOUT(told, 10000);
        QCOMPARE(storedRows(), 1);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!waitTold.isEmpty(), 30000);
        QVERIFY(!told);
    }
    lock.release();
    QTRY_VERIFY_WITH_TIMEOUT(told, 30000);
    QCOMPARE(*told, answer);
}

void tst_Database::readThatWaitsIsTold_data()
{
    QTest::addColumn<bool>("behindAWrite");
    // A list's read, or a task's by id (a card's button).
    QTest::addColumn<bool>("taskRead");
    // The program quits while it waits.
    QTest::addColumn<bool>("quit");
    QTest::newRow("read in its turn") << false << false << false;
    QTest::newRow("read ahead of a write") << true << false << false;
    QTest::newRow("a task's read ahead of a write") << true << true << false;
    QTest::newRow("a task's read ahead of a write, given up at a quit") << true << true << true;
}

// A store that keeps no write-ahead log (WAL cannot work on every file
// system) is held for readers too by another program's exclusive lock: a
// list read waits for it, says so, and is answered once it goes.
void tst_Database::readThatWaitsIsTold()
{
    QFETCH(bool, behindAWrite);
    QFETCH(bool, taskRead);
    QFETCH(bool, quit);

    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    const QString path = QDir(m_workDir->path()).filePath(QStringLiteral("rollback.db"));
    QFile::remove(path);
    const QString name = QStringLiteral("rollback");
    const TaskPtr stored = makeTask("stored", TaskStatus::SUCCESS, QDateTime::currentDateTime().addSecs(-60));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        QVERIFY(TaskService(db).createTable());
        QVERIFY(TaskService(db).add(stored));
    }
    const auto dropConnection = qScopeGuard([&name] { QSqlDatabase::removeDatabase(name); });
    auto thread = otherCopy(QSqlDatabase::database(name), QString());
    connect(thread.get(), &DatabaseThread::storeReadWaiting, m_relay.get(), &Relay::readWaiting);
    QSignalSpy waiting(m_relay.get(), &Relay::readWaiting);
    // Made sure of its table before the lock.
    bool ready = false;
    thread->onFetchData(SqlRequest("taskService", "count", [&](const QVariant &) { ready = true; }));
    QTRY_VERIFY(ready);

    testsupport::StoreLock lock(path, true);
    QVERIFY(lock.taken());
    QStringList names;
    bool answered = false;
    if (behindAWrite)
        thread->onFetchData(addOf(makeTask("waits", TaskStatus::SUCCESS)));
    if (taskRead) {
        thread->onFetchData(SqlRequest(
            "taskService", "findBy",
            [&](const QVariant &data) {
                if (const TaskPtr task = data.value<TaskPtr>())
                    names << task->fileName;
                answered = true;
            },
            {{"id", stored->id}}));
    } else {
        thread->onFetchData(SqlRequest(
            "taskService", "listSummaries",
            [&](const QVariant &data) {
                for (const TaskSummary &summary : data.value<QList<TaskSummary>>())
                    names << summary.fileName;
                answered = true;
            },
            {{"status", TaskStatus::SUCCESS}, {"limit", 100}, {"after", QVariant()}}));
    }
    QTRY_COMPARE_WITH_TIMEOUT(waiting.size(), 1, 30000);
    QCOMPARE(waiting.first().first().toBool(), true);
    QVERIFY(!answered);

    if (quit) {
        // Nothing a button asked goes without a word.
        MessageRecorder recorder;
        QVERIFY(!thread->shutdown(300));
        const QString dropped = QStringLiteral("Database request dropped at quit: `taskService.findBy` of task id %1, "
                                               "the quit came before the store let it be read")
                                    .arg(stored->id);
        QVERIFY2(MessageRecorder::said().contains(dropped), qPrintable(MessageRecorder::said().join('\n')));
        // In the log too.
        QCOMPARE(cache.entries(QStringLiteral("ERROR")).filter(dropped).size(), 1);
        QCoreApplication::processEvents();
        QVERIFY(!answered);
        thread.reset();
        return;
    }
    lock.release();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
    QCOMPARE(names, behindAWrite && !taskRead ? (QStringList{"waits", "stored"}) : QStringList{"stored"});
    QTRY_COMPARE(waiting.size(), 2);
    QCOMPARE(waiting.last().first().toBool(), false);
    thread.reset();
    // Its wait is one entry of the log, as a write's is.
    QCOMPARE(lockedEntries(cache), 0);
    const QString read =
        taskRead ? QStringLiteral("`taskService.findBy`") : QStringLiteral("`taskService.listSummaries`");
    const QList<int> waits = waitEntries(cache, read);
    QCOMPARE(waits.size(), 1);
    QVERIFY2(waits.first() >= 1, qPrintable(QString::number(waits.first())));
}

void tst_Database::listReadThatFailsSaysWhy_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("ahead");
    QTest::addColumn<QString>("reason");
    const struct
    {
        const char *row;
        const char *damage;
        const char *reason;
    } kinds[] = {
        {"not a database", "bytes", "file is not a database"},
        {"cut short", "truncated", "database disk image is malformed"},
        {"its table gone", "table", "no such table: tbl_task"},
        {"a folder, which cannot be opened", "folder", "unable to open database file"},
    };
    for (const auto &kind : kinds) {
        QTest::addRow("%s, read in its turn", kind.row) << kind.damage << false << kind.reason;
        QTest::addRow("%s, read ahead of a write", kind.row) << kind.damage << true << kind.reason;
    }
}

// A list read that fails for another reason than a lock is answered as
// failed, with SQLite's reason and no rows (none of the writes it went ahead
// of either), never as a list without tasks; the store's log has the reason.
// Once the file is mended, the next read shows the list.
void tst_Database::listReadThatFailsSaysWhy()
{
    QFETCH(QString, damage);
    QFETCH(bool, ahead);
    QFETCH(QString, reason);

    const QString path = QDir(m_workDir->path()).filePath(QStringLiteral("damaged.db"));
    const auto removeFile = [&path] {
        QFile::remove(path);
        QDir(path).removeRecursively();
        for (const char *suffix : {"-wal", "-shm", "-journal"})
            QFile::remove(path + QLatin1String(suffix));
    };
    // One clock for the case: the write that waits is newer than the stored
    // history however long the case takes.
    const QDateTime now = QDateTime::currentDateTime();
    // A store with a history, as the program makes it.
    const auto makeStore = [&path, &now](int tasks, const QString &dropped = QString()) {
        const QString maker = QStringLiteral("maker");
        bool made = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), maker);
            db.setDatabaseName(path);
            QList<EntityPtr> history;
            for (int i = 0; i < tasks; ++i)
                history << makeTask(QString(200, QLatin1Char('x')) + QString::number(i), TaskStatus::SUCCESS,
                                    now.addSecs(-60 - i));
            made = db.open() && TaskService(db).createTable() && TaskService(db).addBatch(history)
                && (dropped.isEmpty() || QSqlQuery(db).exec(QStringLiteral("DROP TABLE ") + dropped));
            db.close();
        }
        QSqlDatabase::removeDatabase(maker);
        return made;
    };
    removeFile();
    const QString name = QStringLiteral("damaged");
    const auto cleanUp = qScopeGuard([&] {
        QSqlDatabase::removeDatabase(name);
        removeFile();
    });
    if (damage == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (damage == "bytes") {
        QVERIFY(testsupport::writeFile(path, testsupport::noiseBytes(8192)));
    } else {
        QVERIFY(makeStore(400));
        if (damage == "truncated") {
            QFile file(path);
            QVERIFY(file.size() > 8 * 4096);
            QVERIFY(file.resize(2 * 4096));
        }
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
    }
    const std::unique_ptr<DatabaseThread> thread = otherCopy(QSqlDatabase::database(name, false), QString());
    StoreReader reader;
    WritesAhead writes;
    QVERIFY(writes.add(addOf(makeTask("waits", TaskStatus::SUCCESS, now))));
    const auto settings = std::make_shared<const StoreConnectionSettings>(QSqlDatabase::database(name, false));
    // Served by its thread as the program does, or by the reader ahead of a waiting write.
    const auto read = [&](QStringList *names, QString *why) {
        bool answered = false;
        SqlRequest request("taskService", "listSummaries", {},
                           {{"status", TaskStatus::SUCCESS}, {"limit", 100}, {"after", QVariant()}});
        request.reply = [&](const QVariant &data, const QString &storeError) {
            for (const TaskSummary &summary : data.value<QList<TaskSummary>>())
                *names << summary.fileName;
            *why = storeError;
            answered = true;
        };
        if (ahead)
            reader.read(StoreReader::Read{request, writes, settings});
        else
            thread->onFetchData(request);
        return QTest::qWaitFor([&] { return answered; }, 30000);
    };
    if (damage == "table") {
        // Gone after the program made sure of it (another program dropped it).
        QStringList names;
        QString why;
        QVERIFY(read(&names, &why));
        QCOMPARE(why, QString());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dropper"));
            db.setDatabaseName(path);
            QVERIFY(db.open() && QSqlQuery(db).exec(QStringLiteral("DROP TABLE tbl_task")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("dropper"));
    }

    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    QStringList names;
    QString why;
    QVERIFY(read(&names, &why));
    QCOMPARE(why, reason);
    QCOMPARE(names, QStringList());
    QVERIFY2(!cache.entries(QStringLiteral("ERROR")).filter(reason).isEmpty(),
             qPrintable(cache.entries().join(QLatin1Char('\n'))));

    removeFile();
    QVERIFY(makeStore(1));
    names.clear();
    QVERIFY(read(&names, &why));
    QCOMPARE(why, QString());
    const QString stored = QString(200, QLatin1Char('x')) + QLatin1Char('0');
    QCOMPARE(names, ahead ? (QStringList{"waits", stored}) : QStringList{stored});
}

void tst_Database::failuresAreInTheLog_data()
{
    QTest::addColumn<QString>("failure");
    // The entry, as a pattern: on the console as a critical message, in the
    // "cache" log as an error.
    QTest::addColumn<QString>("entry");
    const auto exactly = [](const QString &text) { return QStringLiteral("^") + QRegularExpression::escape(text) + '$'; };
    QTest::newRow("a service that is not there")
        << "no service" << exactly(QStringLiteral("Database request refused: no service `userService`"));
    QTest::newRow("an operation that is not there")
        << "no operation"
        << exactly(QStringLiteral("Database request refused: service `taskService` has no operation `dropTable`"));
    QTest::newRow("an operation that fails")
        << "fails" << exactly(QStringLiteral("Database operation `taskService.listBy` failed: At least one condition "
                                             "must be passed in"));
    QTest::newRow("a read ahead of the writes that fails")
        << "read fails"
        << exactly(QStringLiteral("Database operation `taskService.listSummaries` failed: listSummaries() got an "
                                  "unexpected parameter `extra`"));
    QTest::newRow("a connection that cannot be opened")
        << "no connection" << QStringLiteral("^The database thread could not open its connection: .+");
    QTest::newRow("a kept file unreadable at the start")
        << "kept file" << QStringLiteral("^The writes kept at the last quit in %1 cannot be read \\(.+\\): the file "
                                         "was moved to %2$")
                              .arg(QRegularExpression::escape(keptFilePath()),
                                   QRegularExpression::escape(keptFilePath() + QStringLiteral(".unreadable")));
}

// What the store could not do is written to the program's log as well as
// to the console: it is looked for there once the program has gone.
void tst_Database::failuresAreInTheLog()
{
    QFETCH(QString, failure);
    QFETCH(QString, entry);
    const QRegularExpression pattern(entry);
    QVERIFY(pattern.isValid());
    const QString aside = keptFilePath() + QStringLiteral(".unreadable");
    const QString folder = QDir(m_workDir->path()).filePath(QStringLiteral("a folder.db"));
    const auto removeFiles = qScopeGuard([&] {
        QFile::remove(keptFilePath());
        QFile::remove(aside);
        QDir().rmdir(folder);
    });
    QTest::ignoreMessage(QtCriticalMsg, pattern);
    testsupport::LogTail cache(LOG_FOLDER() + QStringLiteral("/cache.log"));
    std::unique_ptr<DatabaseThread> other;
    StoreReader reader;
    if (failure == "no service") {
        sqlRequest("userService", "count");
    } else if (failure == "no operation") {
        sqlRequest("taskService", "dropTable");
    } else if (failure == "fails") {
        sqlRequest("taskService", "listBy");
    } else if (failure == "read fails") {
        const auto settings = std::make_shared<const StoreConnectionSettings>(
            QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
        reader.read(StoreReader::Read{SqlRequest("taskService", "listSummaries", {},
                                                 {{"status", TaskStatus::SUCCESS}, {"limit", 10},
                                                  {"after", QVariant()}, {"extra", 1}}),
                                      WritesAhead(), settings});
    } else if (failure == "no connection") {
        QVERIFY(QDir().mkpath(folder));
        const QString name = QStringLiteral("a folder");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(folder);
        }
        other = otherCopy(QSqlDatabase::database(name, false), QString());
        // Each request tries it anew: one entry for them all.
        for (int i = 0; i < 3; ++i)
            QVERIFY(readThrough(*other));
        other.reset();
        QSqlDatabase::removeDatabase(name);
    } else {
        const QByteArray damaged = R"({"kind": "cadmora-pending-writes", "version": 2, "wri)";
        QVERIFY(testsupport::writeFile(keptFilePath(), damaged));
        other = otherCopy(QSqlDatabase::database(DBInitializer::CONNECTION_NAME), keptFilePath());
        QVERIFY(readThrough(*other));
        QVERIFY(QFileInfo::exists(aside));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!cache.entries(QStringLiteral("ERROR")).filter(pattern).isEmpty(), 10000);
    QCOMPARE(cache.entries(QStringLiteral("ERROR")).filter(pattern).size(), 1);
}

QTEST_GUILESS_MAIN(tst_Database)
#include "tst_database.moc"
