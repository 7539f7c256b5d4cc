/*
 * Checks SqlQuery against an SQLite database file in a scratch folder, both by its results and by
 * what it adds to cache.log. A table with the single row (1, 'one') is created up front, and the
 * tests reach it through one named connection. Log checks compare the file before and after a
 * call, so lines from earlier calls do not count.
 */
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/store/dao/sql_query.h"

#include "support/test_support.h"

#include <QFile>
#include <QSqlDatabase>
#include <QtTest>

#include <memory>

using namespace cadmora;

namespace {

const QString CONNECTION = QStringLiteral("query-test");

// A log file that cannot be opened reads as empty text, so a log not yet created counts as having
// no lines.
QString cacheLog()
{
    QFile file(LOG_FOLDER() + QStringLiteral("/cache.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class tst_SqlQuery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void execution_data();
    void execution();
    void checkWithoutErrorLogsNothing();

private:
    std::unique_ptr<testsupport::ScopedWorkDir> m_workDir;
};

void tst_SqlQuery::initTestCase()
{
    m_workDir = std::make_unique<testsupport::ScopedWorkDir>();
    QVERIFY(initializeDataFolder());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CONNECTION);
    db.setDatabaseName(m_workDir->filePath(QStringLiteral("query.db")));
    QVERIFY(db.open());
    SqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO t VALUES (1, 'one')")));
}

void tst_SqlQuery::cleanupTestCase()
{
    // The handle here is a temporary that is gone by the end of the statement; removeDatabase()
    // wants no handle to the connection left in use.
    QSqlDatabase::database(CONNECTION).close();
    QSqlDatabase::removeDatabase(CONNECTION);
}

void tst_SqlQuery::execution_data()
{
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<QVariant>("bound");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("lastQuery");
    QTest::addColumn<QString>("logged");

    QTest::newRow("text") << QString() << QVariant() << "SELECT name FROM t" << true << "SELECT name FROM t"
                          << QString();
    QTest::newRow("empty text runs the prepared statement")
        << "SELECT name FROM t WHERE id = ?" << QVariant(1) << "" << true << "SELECT name FROM t WHERE id = ?"
        << QString();
    QTest::newRow("failing text") << QString() << QVariant() << "SELECT nope FROM t" << false
                                  << "SELECT nope FROM t" << "\" for query \"SELECT nope FROM t\"";
    // The bound 1 goes to :id and collides with the stored row's primary key, so prepare()
    // succeeds and only exec() fails.
    QTest::newRow("failing prepared statement keeps its placeholders")
        << "INSERT INTO t VALUES (:id, :name)" << QVariant(1) << "" << false
        << "INSERT INTO t VALUES (:id, :name)" << "\" for query \"INSERT INTO t VALUES (:id, :name)\"";
}

void tst_SqlQuery::execution()
{
    QFETCH(QString, prepared);
    QFETCH(QVariant, bound);
    QFETCH(QString, text);
    QFETCH(bool, success);
    QFETCH(QString, lastQuery);
    QFETCH(QString, logged);

    SqlQuery query(QSqlDatabase::database(CONNECTION));
    if (!prepared.isEmpty()) {
        QVERIFY(query.prepare(prepared));
        query.addBindValue(bound);
        // Binding goes by position: :id has taken the first value, so :name takes this second one.
        if (prepared.contains(QLatin1String(":name")))
            query.addBindValue(QStringLiteral("secret value"));
    }
    const QString before = cacheLog();
    QCOMPARE(query.exec(text), success);
    QCOMPARE(query.lastBoundQuery(), lastQuery);
    const QString added = cacheLog().mid(before.size());
    // An empty expected log text also marks the rows that must succeed and return 'one'.
    if (logged.isEmpty()) {
        QVERIFY2(added.isEmpty(), qPrintable(added));
        QVERIFY(query.next());
        QCOMPARE(query.value(0), QVariant("one"));
    } else {
        QCOMPARE(added.count(QLatin1Char('\n')), 1);
        // Only the start and end of the line are fixed; the error text between them is left open.
        QVERIFY2(added.contains(QStringLiteral(" - ERROR - \"")) && added.trimmed().endsWith(logged), qPrintable(added));
        QVERIFY(!added.contains(QStringLiteral("secret value")));
    }
}

void tst_SqlQuery::checkWithoutErrorLogsNothing()
{
    SqlQuery query(QSqlDatabase::database(CONNECTION));
    const QString before = cacheLog();
    // check() hands its argument back; false with no error set on the query adds no log line.
    QVERIFY(!query.check(false));
    QVERIFY(query.check(true));
    QCOMPARE(cacheLog(), before);
}

QTEST_GUILESS_MAIN(tst_SqlQuery)
#include "tst_sql_query.moc"
