/*
 * Checks that the process can raise its own open-file limit and that a child can still be given
 * the lower one it began with. initTestCase lowers the soft limit to 256, has it raised and
 * records the result in m_raised, which the later slots compare against.
 */
#include "app/common/platform/open_file_limit.h"

#include <QtTest>

#include <memory>
#include <sys/resource.h>
#include <vector>

class tst_OpenFileLimit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsMoreFilesThanItStartedWith();
    void childrenGetTheStartLimit_data();
    void childrenGetTheStartLimit();

private:
    static constexpr rlim_t kStartLimit = 256;
    static constexpr int kFiles = 400;
    rlimit m_raised{};
};

void tst_OpenFileLimit::initTestCase()
{
    rlimit files{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &files), 0);
    // The hard limit must exceed 256 + 400 = 656, so that the 400 files fit beside the descriptors
    // already open.
    if (files.rlim_max <= kStartLimit + kFiles)
        QSKIP("the hard open-file limit leaves no room to raise");
    files.rlim_cur = kStartLimit;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &files), 0);
    cadmora::raiseOpenFileLimit();
    cadmora::raiseOpenFileLimit(); // once is what counts: the start limit stays known
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &m_raised), 0);
}

// As a batch holds a pipe and a log for each of hundreds of downloads.
void tst_OpenFileLimit::holdsMoreFilesThanItStartedWith()
{
    // Without a hard limit the expected soft limit is 1 << 20 = 1048576; otherwise it is the hard
    // limit itself.
    QCOMPARE(m_raised.rlim_cur, m_raised.rlim_max == RLIM_INFINITY ? rlim_t(1) << 20 : m_raised.rlim_max);
    std::vector<std::unique_ptr<QFile>> open;
    for (int i = 0; i < kFiles; ++i) {
        open.push_back(std::make_unique<QFile>(QStringLiteral("/dev/null")));
        QVERIFY2(open.back()->open(QIODevice::ReadOnly), qPrintable(QString::number(i)));
    }
}

void tst_OpenFileLimit::childrenGetTheStartLimit_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<qulonglong>("limit");
    QTest::newRow("started with the modifier") << true << qulonglong(kStartLimit);
    // Qt Test calls this after initTestCase, so m_raised is filled by now. Without the modifier
    // the shell inherits the raised soft limit.
    QTest::newRow("started without") << false << qulonglong(m_raised.rlim_cur);
}

void tst_OpenFileLimit::childrenGetTheStartLimit()
{
    QFETCH(bool, restore);
    QFETCH(qulonglong, limit);
    QProcess shell;
    if (restore)
        shell.setChildProcessModifier(cadmora::restoreOpenFileLimitInChild);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("ulimit -n")});
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.readAllStandardOutput().trimmed().toULongLong(), limit);
}

QTEST_GUILESS_MAIN(tst_OpenFileLimit)
#include "tst_open_file_limit.moc"
