/*
 * Checks that fetching a URL or reading a local file stops once the content passes a byte bound,
 * and that content of exactly the bound still comes through. initTestCase starts one HTTP server
 * that the URL rows share, so it must run before m_server.url() is used. In both tests the _data
 * function supplies the rows; a call that returns must belong to a row that expects success, and a
 * call that throws must belong to one that expects a refusal.
 */
#include "app/common/stream/network_fetch.h"

#include "http_test_server.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace cadmora;

class tst_NetworkFetch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bodySizeBound_data();
    void bodySizeBound();
    void localFileSizeBound_data();
    void localFileSizeBound();

private:
    testsupport::HttpTestServer m_server;
    QTemporaryDir m_dir;
};

void tst_NetworkFetch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_server.start());
    m_server.setEndless(QStringLiteral("/endless"));
    // 1 GiB (1073741824 bytes) is sixteen times the 64 MiB named in the refusal text, so the
    // announced size alone is over the default bound.
    m_server.setEndless(QStringLiteral("/announced"), qint64(1) << 30, false);
    m_server.setBody(QStringLiteral("/ten"), QByteArray(10, 'x'));
    m_server.setBody(QStringLiteral("/eleven"), QByteArray(11, 'x'));
}

void tst_NetworkFetch::bodySizeBound_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("maxBytes");
    // Empty: the fetch succeeds.
    QTest::addColumn<QString>("error");

    const QString defaultRefusal = QStringLiteral("is larger than 64 MiB; refused");
    QTest::newRow("endless body") << "/endless" << kMaxFetchBodyBytes << defaultRefusal;
    // Refused on the head alone, long before the deadline.
    QTest::newRow("announced size above the bound") << "/announced" << kMaxFetchBodyBytes << defaultRefusal;
    QTest::newRow("one byte over a small bound") << "/eleven" << qint64(10) << "is larger than";
    QTest::newRow("exactly the bound") << "/ten" << qint64(10) << "";
    // Zero turns the bound off: the same eleven bytes that are refused at 10 arrive whole here.
    QTest::newRow("no bound") << "/eleven" << qint64(0) << "";
}

void tst_NetworkFetch::bodySizeBound()
{
    QFETCH(QString, path);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, error);

    FetchOptions options;
    options.totalTimeoutMs = 60000;
    options.maxBodyBytes = maxBytes;
    QElapsedTimer timer;
    timer.start();
    try {
        const FetchedSource fetched = fetchUrl(m_server.url(path), options);
        QVERIFY2(error.isEmpty(), "the fetch should have failed");
        QCOMPARE(fetched.body, QByteArray(path == "/ten" ? 10 : 11, 'x'));
    } catch (const NetworkError &e) {
        QVERIFY2(!error.isEmpty(), e.what());
        QVERIFY2(QString::fromUtf8(e.what()).contains(error), e.what());
        // Half of totalTimeoutMs: a failure this early can't be the total timeout running out.
        QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
    }
}

void tst_NetworkFetch::localFileSizeBound_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("refused");

    const QString file = m_dir.filePath(QStringLiteral("ten.m3u8"));
    QVERIFY(testsupport::writeFile(file, QByteArray(10, 'x')));

    QTest::newRow("file at the bound") << file << qint64(10) << false;
    // Ten bytes against a bound of 9: one byte over is enough for a refusal.
    QTest::newRow("file over the bound") << file << qint64(9) << true;
    // A device tells no size and never ends.
    QTest::newRow("endless device") << "/dev/zero" << qint64(1 << 20) << true;
}

void tst_NetworkFetch::localFileSizeBound()
{
    QFETCH(QString, path);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, refused);

    try {
        const FetchedSource read = readLocalFile(path, maxBytes);
        // Reached only when nothing was thrown, so a row that expects a refusal fails here.
        QVERIFY(!refused);
        QCOMPARE(read.body.size(), 10);
    } catch (const FileReadError &e) {
        QVERIFY2(refused, e.what());
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("refused")), e.what());
    }
}

QTEST_GUILESS_MAIN(tst_NetworkFetch)
#include "tst_network_fetch.moc"
