/*
 * Checks the logger: the format of an entry in the file and on the console, reading the last
 * matching message back, one shared logger per name, writing from several threads, and where and
 * with which permissions the file is made. Logger::get() hands out a shared_ptr, and tests read
 * the file through fileLines. StderrCapture redirects the process's standard error, so console
 * output can be checked as lines too. The tests share one log folder and logs are appended to, so
 * names must differ between tests and rows or line counts go wrong.
 */
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "support/test_support.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unistd.h>

using cadmora::Logger;

namespace {

// Drops one trailing newline before splitting, so two written lines give two items and not a third
// empty one. A missing or empty file gives an empty list.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Sends standard error to a file for the object's lifetime.
class StderrCapture
{
public:
    StderrCapture()
        : m_path(m_dir.filePath(QStringLiteral("stderr.txt")))
    {
        std::fflush(stderr);
        // The duplicate keeps the original target open so that restore() can put it back.
        m_saved = ::dup(STDERR_FILENO);
        FILE *sink = std::fopen(m_path.toLocal8Bit().constData(), "w");
        ::dup2(::fileno(sink), STDERR_FILENO);
        // Descriptor 2 now refers to the file as well, so closing the stream doesn't end the
        // redirection.
        std::fclose(sink);
    }
    ~StderrCapture() { restore(); }

    // Ends the capture before reading: restore() flushes stderr into the file, and later output
    // goes to the original target. A second call reads the same file again.
    QStringList lines()
    {
        restore();
        return fileLines(m_path);
    }

private:
    // Takes effect once: m_saved becomes -1 after the first pass, so the destructor changes
    // nothing after lines().
    void restore()
    {
        if (m_saved < 0)
            return;
        // Flushed while descriptor 2 still points at the file, or buffered lines would miss the
        // capture.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    // Has to stay declared before m_path, whose initializer uses it; members are built in
    // declaration order.
    QTemporaryDir m_dir;
    QString m_path;
    int m_saved = -1;
};

const QString fileStamp = QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
// The console stamp adds three digits after a comma: a time of 08:15:02 in the file may read
// 08:15:02,123 on the console.
const QString consoleStamp = fileStamp + QStringLiteral(",\\d{3}");

// The level names match the text in the entry; a name outside the first four goes to critical(),
// so a misspelt one would log as critical.
void writeAt(Logger &logger, const QString &level, const QString &msg)
{
    if (level == QLatin1String("DEBUG"))
        logger.debug(msg);
    else if (level == QLatin1String("INFO"))
        logger.info(msg);
    else if (level == QLatin1String("WARNING"))
        logger.warning(msg);
    else if (level == QLatin1String("ERROR"))
        logger.error(msg);
    else
        logger.critical(msg);
}

} // namespace

class tst_Logger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // A failure here keeps the test functions from running, so none of them goes on with a
        // configuration folder outside m_work.
        QCOMPARE(cadmora::CONFIG_FOLDER(), m_work.filePath(QStringLiteral("AppData")));
    }

    void lineFormat_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("inFile");

        const QString red = QStringLiteral("\x1b[31m");
        const QString reset = QStringLiteral("\x1b[0m");
        QTest::newRow("debug") << "DEBUG" << "plain text" << "plain text";
        QTest::newRow("info keeps percent") << "INFO" << "100% done %s" << "100% done %s";
        QTest::newRow("warning utf8") << "WARNING" << QStringLiteral("视频 ✓") << QStringLiteral("视频 ✓");
        QTest::newRow("error colour") << "ERROR" << red + "failed" + reset << "failed";
        // Parameters and the final letter go with the sequence: both [1;32m and [K vanish and only
        // "ok end" is left.
        QTest::newRow("critical bold colour")
            << "CRITICAL" << QStringLiteral("\x1b[1;32mok\x1b[K end") << "ok end";
        QTest::newRow("two-char escapes") << "INFO" << QStringLiteral("a\x1bMb\x1b\\c\x1b^d\x1b_") << "abcd";
        // The literal is split because a and b are hex digits, which \x1b would otherwise take in.
        // Escape and a lower-case letter don't form a pair to remove, so the text stays as it is.
        QTest::newRow("lower-case escape stays") << "INFO" << QStringLiteral("a\x1b" "ab") << QStringLiteral("a\x1b" "ab");
    }
    void lineFormat()
    {
        QFETCH(QString, level);
        QFETCH(QString, message);
        QFETCH(QString, inFile);

        const QString name = QStringLiteral("format_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        QStringList console;
        QString logFile;
        {
            StderrCapture capture;
            std::shared_ptr<Logger> logger = Logger::get(name);
            logFile = logger->logFile();
            writeAt(*logger, level, message);
            console = capture.lines();
        }
        QCOMPARE(logFile, cadmora::LOG_FOLDER() + '/' + name + ".log");

        const QStringList lines = fileLines(logFile);
        QCOMPARE(lines.size(), 1);
        const QString fileRest = QStringLiteral(" - ") + level + QStringLiteral(" - ") + inFile;
        // Cutting the known ending off leaves just the stamp, which has to match from start to
        // end. In the debug row the ending is " - DEBUG - plain text".
        QVERIFY2(QRegularExpression('^' + fileStamp + '$').match(lines[0].chopped(fileRest.size())).hasMatch(),
                 qPrintable(lines[0]));
        QVERIFY(lines[0].endsWith(fileRest));

        QCOMPARE(console.size(), 1);
        // The console shows the message with its escape sequences, so this compares with message
        // and not inFile.
        const QString consoleRest = QStringLiteral(" - ") + level + QStringLiteral(" - ") + message;
        QVERIFY(console[0].endsWith(consoleRest));
        QVERIFY2(QRegularExpression('^' + consoleStamp + '$').match(console[0].chopped(consoleRest.size())).hasMatch(),
                 qPrintable(console[0]));
    }

    // How a failed task's end is read back from its log.
    void lastMessage_data()
    {
        QTest::addColumn<QStringList>("entries"); // level, message, level, message...
        QTest::addColumn<qint64>("tail");
        QTest::addColumn<QString>("found");
        const QString told = QStringLiteral("\"clip\"download failed: status 1");
        QTest::newRow("the last entry") << QStringList{"INFO", "Add download task", "ERROR", told} << qint64(16384)
                                        << told;
        // The text ERROR: x begins a line of the INFO message; without a stamp it's no entry and
        // mustn't hide the real one.
        QTest::newRow("output after it") << QStringList{"ERROR", told, "INFO", "late\noutput\nERROR: x"}
                                         << qint64(16384) << told;
        QTest::newRow("the later of two") << QStringList{"ERROR", "\"clip\"old", "ERROR", told} << qint64(16384)
                                          << told;
        // The searched prefix includes the closing quote, so "clip" doesn't match "clip2".
        QTest::newRow("another name") << QStringList{"ERROR", "\"clip2\"download failed"} << qint64(16384) << "";
        QTest::newRow("another level") << QStringList{"INFO", told} << qint64(16384) << "";
        // The second line has a stamp but no " - " around the level, so it isn't taken for an
        // entry.
        QTest::newRow("in the output only") << QStringList{"INFO", "x\n2025-01-01 10:00:00 ERROR " + told}
                                            << qint64(16384) << "";
        // The 200 letters after the error fill the last 100 bytes, so the entry lies before the
        // part that is read.
        QTest::newRow("beyond the tail") << QStringList{"ERROR", told, "INFO", QString(200, 'y')} << qint64(100)
                                         << "";
        QTest::newRow("no entries") << QStringList{} << qint64(16384) << "";
    }
    void lastMessage()
    {
        QFETCH(QStringList, entries);
        QFETCH(qint64, tail);
        QFETCH(QString, found);
        const QString name = QStringLiteral("last_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        QString logFile;
        {
            std::shared_ptr<Logger> logger = Logger::get(name, false);
            logFile = logger->logFile();
            for (int i = 0; i + 1 < entries.size(); i += 2)
                writeAt(*logger, entries.at(i), entries.at(i + 1));
        }
        QCOMPARE(cadmora::lastLogMessage(logFile, cadmora::LogLevel::Error, QStringLiteral("\"clip\""), tail), found);
        QCOMPARE(cadmora::lastLogMessage(logFile + ".missing", cadmora::LogLevel::Error, QString()), QString());
    }

    void oneLoggerPerName()
    {
        std::shared_ptr<Logger> first = Logger::get(QStringLiteral("shared"));
        // first still holds the logger, so the second call returns the same object; its different
        // console argument makes no new one.
        std::shared_ptr<Logger> second = Logger::get(QStringLiteral("shared"), false);
        QCOMPARE(first.get(), second.get());
        first->info(QStringLiteral("one"));
        second->info(QStringLiteral("two"));
        const QStringList lines = fileLines(first->logFile());
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(" - INFO - one"));
        QVERIFY(lines[1].endsWith(" - INFO - two"));
    }

    // The choice of console output made first for a name lasts, and a logger
    // made again after release writes each entry once.
    void consoleChoiceAndRecreation_data()
    {
        QTest::addColumn<bool>("firstConsole");
        QTest::addColumn<bool>("laterConsole");
        QTest::newRow("quiet stays quiet") << false << true;
        QTest::newRow("loud stays loud") << true << false;
    }
    void consoleChoiceAndRecreation()
    {
        QFETCH(bool, firstConsole);
        QFETCH(bool, laterConsole);
        const QString name = QStringLiteral("Tasks/choice_%1").arg(QTest::currentDataTag()).replace(' ', '_');

        StderrCapture capture;
        std::weak_ptr<Logger> released;
        {
            std::shared_ptr<Logger> logger = Logger::get(name, firstConsole);
            logger->info(QStringLiteral("first"));
            released = logger;
        }
        // Expired means that no other owner kept the logger alive, so the next get() has to make a
        // new object.
        QVERIFY(released.expired());
        std::shared_ptr<Logger> again = Logger::get(name, laterConsole);
        again->info(QStringLiteral("second"));
        const QStringList console = capture.lines();

        // Two lines, not three: the recreated logger mustn't write its entry a second time through
        // leftovers of the first.
        QCOMPARE(fileLines(again->logFile()).size(), 2);
        QCOMPARE(console.size(), firstConsole ? 2 : 0);
        QCOMPARE(QFileInfo(again->logFile()).absolutePath(), cadmora::LOG_FOLDER() + "/Tasks");
    }

    void appendsToExistingFile()
    {
        const QString path = cadmora::LOG_FOLDER() + QStringLiteral("/earlier.log");
        QVERIFY(QDir().mkpath(cadmora::LOG_FOLDER()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("from an earlier run\n");
        file.close();

        Logger::get(QStringLiteral("earlier"), false)->warning(QStringLiteral("now"));
        const QStringList lines = fileLines(path);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("from an earlier run"));
        QVERIFY(lines[1].endsWith(" - WARNING - now"));
    }

    // The file cleans the message of colour sequences, never the trace.
    void errorWithException_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QString>("inFile");
        QTest::addColumn<QString>("traceEnd");
        QTest::newRow("plain") << "caught" << QByteArray("bad input") << "caught"
                               << "invalid_argument: bad input";
        QTest::newRow("colours") << "\x1b[1mcaught\x1b[0m" << QByteArray("\x1b[31mbad\x1b[0m input") << "caught"
                                 << "invalid_argument: \x1b[31mbad\x1b[0m input";
    }
    void errorWithException()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, what);
        QFETCH(QString, inFile);
        QFETCH(QString, traceEnd);
        std::shared_ptr<Logger> logger =
            Logger::get(QStringLiteral("traced_") + QString::fromLatin1(QTest::currentDataTag()), false);
        try {
            throw std::invalid_argument(what.toStdString());
        } catch (...) {
            // The exception isn't passed along; the call has to be made inside the handler, where
            // it's the current one.
            logger->error(message, true);
        }
        logger->error(QStringLiteral("no info"), false);

        const QStringList lines = fileLines(logger->logFile());
        QVERIFY(lines.size() >= 3);
        QVERIFY(lines.first().endsWith(" - ERROR - " + inFile));
        QCOMPARE(lines.at(lines.size() - 2), traceEnd);
        QVERIFY(lines.last().endsWith(" - ERROR - no info"));
        const QRegularExpression stamped('^' + fileStamp);
        // Lines between the first and last entry belong to the trace, so none may start with a
        // stamp; a stamp would mean a separate entry.
        for (int i = 1; i < lines.size() - 1; ++i)
            QVERIFY2(!stamped.match(lines[i]).hasMatch(), qPrintable(lines[i]));
    }

    void entriesFromThreadsStayWhole()
    {
        std::shared_ptr<Logger> logger = Logger::get(QStringLiteral("threads"), false);
        constexpr int threadCount = 4;
        constexpr int perThread = 200;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back(QThread::create([logger, t] {
                // Each entry repeats its text eight times, so a piece of another thread's entry
                // inside it breaks the pattern below.
                for (int i = 0; i < perThread; ++i)
                    logger->info(QStringLiteral("thread %1 entry %2 ").arg(t).arg(i).repeated(8));
            }));
            threads.back()->start();
        }
        // The threads must finish before the file is read, or the count could fall short of 4 *
        // 200 = 800 lines.
        for (auto &thread : threads)
            QVERIFY(thread->wait());

        const QStringList lines = fileLines(logger->logFile());
        QCOMPARE(lines.size(), threadCount * perThread);
        const QRegularExpression whole('^' + fileStamp + R"( - INFO - (thread \d entry \d+ ){8}$)");
        for (const QString &line : lines)
            QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
    }

    void folderThatCannotBeMade()
    {
        QVERIFY(QDir().mkpath(cadmora::LOG_FOLDER()));
        // A plain file takes the path that blocked/inner needs as a folder, so get() has to throw.
        QFile blocker(cadmora::LOG_FOLDER() + QStringLiteral("/blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Logger::get(QStringLiteral("blocked/inner")));
        QVERIFY(blocker.remove());
        // The same name has to work once the obstacle is gone: the failed attempt may leave
        // nothing that blocks it.
        std::shared_ptr<Logger> logger = Logger::get(QStringLiteral("blocked/inner"), false);
        logger->info(QStringLiteral("works now"));
        QCOMPARE(fileLines(logger->logFile()).size(), 1);
    }

    void nameStaysInTheLogFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file"); // below the log folder
        QTest::addColumn<bool>("warned");

        QTest::newRow("task logger") << "Tasks/2024-01-31_08-15-02" << "Tasks/2024-01-31_08-15-02.log" << false;
        // Just the last part of a climbing name is kept, so the file lands directly in the log
        // folder.
        QTest::newRow("climbs out") << "../../escaped" << "escaped.log" << true;
        QTest::newRow("climbs out from a subfolder") << "Tasks/../../../escaped-too" << "escaped-too.log" << true;
        QTest::newRow("absolute") << "/tmp/cadmora-absolute-log" << "cadmora-absolute-log.log" << true;
        QTest::newRow("nothing after the climb") << "Tasks/.." << "unnamed.log" << true;
    }

    void nameStaysInTheLogFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(bool, warned);

        // Must be registered before get() is called. It also fails the test if the warning never
        // appears.
        if (warned)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("would leave the log folder"));
        std::shared_ptr<Logger> logger = Logger::get(name, false);
        logger->info(QStringLiteral("confined"));
        const QString expected = cadmora::LOG_FOLDER() + QLatin1Char('/') + file;
        QCOMPARE(logger->logFile(), expected);
        QCOMPARE(fileLines(expected).size(), 1);
        QVERIFY(!QFileInfo::exists(m_work.filePath(QStringLiteral("escaped.log"))));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/cadmora-absolute-log.log")));
        // Nothing lands where the name itself points.
        const QString unconfined = QDir::cleanPath(QDir(cadmora::LOG_FOLDER()).absoluteFilePath(name + QStringLiteral(".log")));
        // Equal for a name that stays inside, such as the task logger row, where the file is meant
        // to exist; the absence check applies to the other rows.
        if (unconfined != expected)
            QVERIFY2(!QFileInfo::exists(unconfined), qPrintable(unconfined));
        QFile::remove(expected);
    }

    void fileIsOwnerOnly()
    {
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther;
        std::shared_ptr<Logger> fresh = Logger::get(QStringLiteral("private"), false);
        fresh->info(QStringLiteral("x"));
        QCOMPARE(QFile::permissions(fresh->logFile()) & others, QFileDevice::Permissions());

        // A log file of an earlier run, readable by all, is tightened and appended to.
        const QString older = cadmora::LOG_FOLDER() + QStringLiteral("/older.log");
        QFile file(older);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier\n");
        file.close();
        // Set explicitly since the permissions of a new file depend on the umask; without group
        // and other read here the tightening would go unproved.
        QVERIFY(QFile::setPermissions(older, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        std::shared_ptr<Logger> again = Logger::get(QStringLiteral("older"), false);
        again->info(QStringLiteral("now"));
        QCOMPARE(QFile::permissions(older) & others, QFileDevice::Permissions());
        QCOMPARE(fileLines(older).size(), 2);
    }

private:
    testsupport::ScopedWorkDir m_work;
};

QTEST_GUILESS_MAIN(tst_Logger)
#include "tst_logger.moc"
