/*
 * Checks how a batch list with one "name,address" line per task is read, at three levels. Each
 * test writes its bytes to a file in a fresh temporary folder and hands over the path.
 * readBatchFile returns the entries nearly as written or throws BatchFileError; parse turns that
 * fault into an empty list and an error in the log; tasks also cleans the names, drops lines it
 * cannot use and counts them in skipped. A malformed line costs the whole file, while an unusable
 * name or address costs only its own line.
 */
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/service/batch_m3u8_file_parser.h"

#include "support/test_support.h"

#include <QtTest>

using namespace cadmora;

class tst_BatchFile : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void faults_data();
    void faults();
    void missingFile();
    void sizeBound_data();
    void sizeBound();
    void parserLogsAndYieldsNothing_data();
    void parserLogsAndYieldsNothing();
    void tasks_data();
    void tasks();

private:
    testsupport::ScopedWorkDir m_work;
};

void tst_BatchFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<BatchEntry>>("entries");

    const QList<BatchEntry> two{{"a", "http://h/a.m3u8"}, {"b", "http://h/b.mpd"}};
    QTest::newRow("empty file") << QByteArray() << QList<BatchEntry>{};
    QTest::newRow("LF, final line end") << QByteArray("a,http://h/a.m3u8\nb,http://h/b.mpd\n") << two;
    QTest::newRow("no final line end") << QByteArray("a,http://h/a.m3u8\nb,http://h/b.mpd") << two;
    QTest::newRow("CRLF") << QByteArray("a,http://h/a.m3u8\r\nb,http://h/b.mpd\r\n") << two;
    QTest::newRow("lone CR") << QByteArray("a,http://h/a.m3u8\rb,http://h/b.mpd") << two;
    // Blanks go only at the two ends of the line. Those beside the comma stay, so the name keeps
    // its last blank and the address its first; tasks() trims them later.
    QTest::newRow("outer blanks go, inner stay")
        << QByteArray("  name , http://h/a.m3u8 \t\n") << QList<BatchEntry>{{"name ", " http://h/a.m3u8"}};
    // The literal is in two parts because "a" is a hex digit: written together, it would be read
    // as part of the \xBF escape.
    QTest::newRow("BOM stays on first name")
        << QByteArray("\xEF\xBB\xBF" "a,u\n") << QList<BatchEntry>{{QString(QChar(0xFEFF)) + "a", "u"}};
    QTest::newRow("duplicates kept") << QByteArray("a,u\na,u\n") << QList<BatchEntry>{{"a", "u"}, {"a", "u"}};
    QTest::newRow("UTF-8 names") << QByteArray("caf\xC3\xA9,u\n") << QList<BatchEntry>{{QStringLiteral("café"), "u"}};
}

void tst_BatchFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<BatchEntry>, entries);
    QTemporaryDir dir;
    QFile file(dir.filePath("tasks.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what QFile still buffers; without it the reader, which opens the file by
    // name, could find it empty.
    file.close();
    QCOMPARE(readBatchFile(file.fileName()), entries);
}

void tst_BatchFile::faults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // One line end after the last entry is allowed, as read_data shows. The second one here makes
    // an empty third line, which is a fault.
    QTest::newRow("empty last line") << QByteArray("a,u\nb,v\n\n");
    QTest::newRow("blank line") << QByteArray("a,u\n   \nb,v\n");
    QTest::newRow("comma in address") << QByteArray("a,http://h/x.m3u8?a=1,2\n");
    QTest::newRow("no comma") << QByteArray("a,u\nhttp://h/x.m3u8\n");
    QTest::newRow("invalid UTF-8") << QByteArray("a\xFF,u\n");
    // \xC3 opens a two-byte character and the file ends before the second byte, so the fault shows
    // only once the input is known to be over.
    QTest::newRow("character cut off at the end") << QByteArray("a,u\nb,caf\xC3");
}

void tst_BatchFile::faults()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QFile file(dir.filePath("tasks.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY_THROWS_EXCEPTION(BatchFileError, readBatchFile(file.fileName()));
}

void tst_BatchFile::sizeBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    // The bound is inclusive: a file of exactly this many bytes is read, one byte more is refused.
    QTest::newRow("at the bound") << kMaxBatchFileBytes << true;
    QTest::newRow("beyond it") << kMaxBatchFileBytes + 1 << false;
}

// A log or a video named ".txt" dropped by mistake is refused unread; one
// line as long as the bound still counts.
void tst_BatchFile::sizeBound()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    QFile file(dir.filePath("tasks.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray line("a,http://h/a.m3u8?");
    QVERIFY(file.write(line) == line.size());
    // Growing the file leaves zero bytes between the start of the address and the final 'x', so a
    // file of any size holds one comma, no line end and thus one entry, without a large buffer
    // here.
    QVERIFY(file.resize(size - 1));
    QVERIFY(file.seek(size - 1));
    QVERIFY(file.putChar('x'));
    file.close();
    QCOMPARE(QFileInfo(file.fileName()).size(), size);
    if (read)
        QCOMPARE(readBatchFile(file.fileName()).size(), 1);
    else
        QVERIFY_THROWS_EXCEPTION(BatchFileError, readBatchFile(file.fileName()));
}

void tst_BatchFile::missingFile()
{
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(BatchFileError, readBatchFile(dir.filePath("none.txt")));
}

void tst_BatchFile::parserLogsAndYieldsNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("newLogLines");
    QTest::newRow("good file, no log") << QByteArray("a,u\nb,v\n") << 2 << 0;
    QTest::newRow("empty file, no log") << QByteArray() << 0 << 0;
    QTest::newRow("empty last line") << QByteArray("a,u\nb,v\n\n") << 0 << 1;
}

void tst_BatchFile::parserLogsAndYieldsNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    QFETCH(int, newLogLines);
    QTemporaryDir dir;
    QFile file(dir.filePath("tasks.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    const QString log = cadmora::Logger::get("download")->logFile();
    // Counts the error entries in the log; a log that cannot be opened, such as one not yet made,
    // counts as 0.
    auto errorEntries = [&log] {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(f.readAll().count(" - ERROR - "));
    };
    // The rows share one log, so only the difference between before and after tells what this
    // parse added.
    const int before = errorEntries();
    QCOMPARE(BatchM3U8FileParser().parse(file.fileName()).size(), entries);
    QCOMPARE(errorEntries() - before, newLogLines);
}

void tst_BatchFile::tasks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<BatchEntry>>("entries");
    QTest::addColumn<int>("skipped");

    QByteArray tenLines;
    QList<BatchEntry> eight;
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = i == 3 ? "." : i == 7 ? ".." : "video " + QByteArray::number(i);
        tenLines += name + ",http://h/" + QByteArray::number(i) + ".m3u8\n";
        if (i != 3 && i != 7)
            eight.append({"video_" + QString::number(i), "http://h/" + QString::number(i) + ".m3u8"});
    }
    QTest::newRow("dots for names") << tenLines << eight << 2;
    // The name is trimmed as well as cleaned: the colon and the question mark become underscores,
    // but the blank before the comma adds none.
    QTest::newRow("names made safe, addresses trimmed")
        << QByteArray("  a:b? , http://h/a.m3u8 \n") << QList<BatchEntry>{{"a_b_", "http://h/a.m3u8"}} << 0;
    QTest::newRow("byte-order mark before the first name")
        << QByteArray("\xEF\xBB\xBF" "a,u\n") << QList<BatchEntry>{{"a", "u"}} << 0;
    // Both bad lines have their one comma, so the reader accepts them; it is tasks() that drops
    // ",u" for its name and "b," for its address, and keeps the line after them.
    QTest::newRow("no name, blank address")
        << QByteArray(",u\nb,  \nc,w\n") << QList<BatchEntry>{{"c", "w"}} << 2;
    QTest::newRow("every line skipped") << QByteArray(".,u\n..,v\n") << QList<BatchEntry>{} << 2;
    // The reader refuses the whole file: no line is counted.
    QTest::newRow("faulty file") << QByteArray(".,u\nno comma\n") << QList<BatchEntry>{} << 0;
}

void tst_BatchFile::tasks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<BatchEntry>, entries);
    QFETCH(int, skipped);
    QTemporaryDir dir;
    const QString path = dir.filePath("tasks.txt");
    QVERIFY(testsupport::writeFile(path, bytes));
    const BatchTasks tasks = BatchM3U8FileParser().tasks(path);
    QCOMPARE(tasks.entries, entries);
    QCOMPARE(tasks.skipped, skipped);
}

QTEST_GUILESS_MAIN(tst_BatchFile)
#include "tst_batch_file.moc"
