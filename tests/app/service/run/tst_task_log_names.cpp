#include "app/common/logger.h"
#include "app/service/run/task_log_names.h"

#include "support/test_support.h"

#include <QtTest>

#include <QDir>
#include <QFile>

using namespace cadmora;

// The names of the task logs alone: no download runs here.
class tst_TaskLogNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void eachTaskGetsItsOwn_data();
    void eachTaskGetsItsOwn();

private:
    testsupport::ScopedWorkDir m_work;
};

void tst_TaskLogNames::initTestCase()
{
    QVERIFY(m_work.isValid());
}

void tst_TaskLogNames::init()
{
    QDir(LOG_FOLDER() + QStringLiteral("/Tasks")).removeRecursively();
    QVERIFY(QDir().mkpath(LOG_FOLDER() + QStringLiteral("/Tasks")));
}

void tst_TaskLogNames::eachTaskGetsItsOwn_data()
{
    QTest::addColumn<QStringList>("lying");   // logs there before, by name
    QTest::addColumn<QStringList>("stamps");  // the tasks' time stamps, in the order they start
    QTest::addColumn<QStringList>("expected"); // the names of their logs
    const QString a = QStringLiteral("2027-01-02_06-00-00");
    const QString b = QStringLiteral("2027-01-02_06-00-01");
    QTest::newRow("one a second") << QStringList() << QStringList{a, b} << QStringList{a, b};
    QTest::newRow("a batch within one second")
        << QStringList() << QStringList{a, a, a} << QStringList{a, a + "_2", a + "_3"};
    QTest::newRow("a later second starts again") << QStringList() << QStringList{a, a, b, b}
                                                 << QStringList{a, a + "_2", b, b + "_2"};
    // An earlier session's logs of that second stay as they are.
    QTest::newRow("logs there are passed over")
        << QStringList{a, a + "_2", a + "_4"} << QStringList{a, a, a}
        << QStringList{a + "_3", a + "_5", a + "_6"};
    QTest::newRow("back to an earlier second")
        << QStringList() << QStringList{a, b, a} << QStringList{a, b, a + "_2"};
}

void tst_TaskLogNames::eachTaskGetsItsOwn()
{
    QFETCH(QStringList, lying);
    QFETCH(QStringList, stamps);
    QFETCH(QStringList, expected);
    for (const QString &name : std::as_const(lying)) {
        QFile file(Logger::fileOf(QStringLiteral("Tasks/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TaskLogNames names;
    QList<std::shared_ptr<Logger>> logs; // held, as their runs hold them
    QStringList given;
    for (const QString &stamp : std::as_const(stamps)) {
        logs << names.open(stamp);
        given << QFileInfo(logs.last()->logFile()).completeBaseName();
        QCOMPARE(logs.last()->logFile(), Logger::fileOf(QStringLiteral("Tasks/") + given.last()));
    }
    QCOMPARE(given, expected);
}

QTEST_GUILESS_MAIN(tst_TaskLogNames)
#include "tst_task_log_names.moc"
