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
    QTest::newRow("outer blanks go, inner stay")
        << QByteArray("  name , http://h/a.m3u8 \t\n") << QList<BatchEntry>{{"name ", " http://h/a.m3u8"}};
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
    const QString path = dir.filePath("tasks.txt");
    QVERIFY(testsupport::writeFile(path, bytes));
    QCOMPARE(readBatchFile(path), entries);
}

void tst_BatchFile::faults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason"); // told in the page's bar
    const QString empty = QStringLiteral("Line %1 is empty: each line must be \"file name,address\"");
    const QString notUtf8 = QStringLiteral("Line %1 is not UTF-8 text: save the file as UTF-8");
    QTest::newRow("empty last line") << QByteArray("a,u\nb,v\n\n") << 3 << empty.arg(3);
    QTest::newRow("blank line") << QByteArray("a,u\n   \nb,v\n") << 2 << empty.arg(2);
    QTest::newRow("comma in address")
        << QByteArray("a,http://h/x.m3u8?a=1,2\n") << 1
        << "Line 1 has 2 commas: it may have only the one between the file name and the address";
    QTest::newRow("no comma") << QByteArray("a,u\nhttp://h/x.m3u8\n") << 2
                              << "Line 2 has no comma between the file name and the address";
    QTest::newRow("invalid UTF-8") << QByteArray("a\xFF,u\n") << 1 << notUtf8.arg(1);
    QTest::newRow("invalid UTF-8 after CRLF lines") << QByteArray("a,u\r\nb,v\r\nc\xC3(,w\r\n") << 3 << notUtf8.arg(3);
    QTest::newRow("invalid UTF-8 after a lone CR") << QByteArray("a,u\rb,\xE2\x82\n") << 2 << notUtf8.arg(2);
    QTest::newRow("character cut off at the end") << QByteArray("a,u\nb,caf\xC3") << 2 << notUtf8.arg(2);
}

void tst_BatchFile::faults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("tasks.txt");
    QVERIFY(testsupport::writeFile(path, bytes));
    QVERIFY_THROWS_EXCEPTION(BatchFileError, readBatchFile(path));
    try {
        readBatchFile(path);
    } catch (const BatchFileError &error) {
        QCOMPARE(error.line(), line);
        QCOMPARE(error.reason(), reason);
    }
    // The page is told it with the file's nothing.
    const BatchTasks tasks = BatchM3U8FileParser().tasks(path);
    QVERIFY(tasks.entries.isEmpty());
    QCOMPARE(tasks.skips.fault, reason);
}

void tst_BatchFile::sizeBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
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
    QVERIFY(file.resize(size - 1));
    QVERIFY(file.seek(size - 1));
    QVERIFY(file.putChar('x'));
    file.close();
    QCOMPARE(QFileInfo(file.fileName()).size(), size);
    if (read)
        QCOMPARE(readBatchFile(file.fileName()).size(), 1);
    else
        QVERIFY_THROWS_EXCEPTION(BatchFileError, readBatchFile(file.fileName()));
    QCOMPARE(BatchM3U8FileParser().tasks(file.fileName()).skips.fault,
             read ? QString() : QStringLiteral("The file is larger than a batch file can be (32 MiB)"));
}

void tst_BatchFile::missingFile()
{
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(BatchFileError, readBatchFile(dir.filePath("none.txt")));
    QCOMPARE(BatchM3U8FileParser().tasks(dir.filePath("none.txt")).skips.fault,
             QStringLiteral("The batch file cannot be read: No such file or directory"));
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
    const QString path = dir.filePath("tasks.txt");
    QVERIFY(testsupport::writeFile(path, bytes));

    const QString log = cadmora::Logger::get("download")->logFile();
    auto errorEntries = [&log] {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(f.readAll().count(" - ERROR - "));
    };
    const int before = errorEntries();
    QCOMPARE(BatchM3U8FileParser().parse(path).size(), entries);
    QCOMPARE(errorEntries() - before, newLogLines);
}

void tst_BatchFile::tasks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<BatchEntry>>("entries");
    QTest::addColumn<QList<int>>("skipped"); // their line numbers
    QTest::addColumn<QList<int>>("tooLong"); // their line numbers

    QByteArray tenLines;
    QList<BatchEntry> eight;
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = i == 3 ? "." : i == 7 ? ".." : "video " + QByteArray::number(i);
        tenLines += name + ",http://h/" + QByteArray::number(i) + ".m3u8\n";
        if (i != 3 && i != 7)
            eight.append({"video_" + QString::number(i), "http://h/" + QString::number(i) + ".m3u8"});
    }
    const QList<int> none;
    QTest::newRow("dots for names") << tenLines << eight << QList<int>{4, 8} << none;
    QTest::newRow("names made safe, addresses trimmed")
        << QByteArray("  a:b? , http://h/a.m3u8 \n") << QList<BatchEntry>{{"a_b_", "http://h/a.m3u8"}} << none << none;
    QTest::newRow("byte-order mark before the first name")
        << QByteArray("\xEF\xBB\xBF" "a,u\n") << QList<BatchEntry>{{"a", "u"}} << none << none;
    QTest::newRow("no name, blank address")
        << QByteArray(",u\nb,  \nc,w\n") << QList<BatchEntry>{{"c", "w"}} << QList<int>{1, 2} << none;
    QTest::newRow("every line skipped") << QByteArray(".,u\n..,v\n") << QList<BatchEntry>{} << QList<int>{1, 2} << none;
    // The reader refuses the whole file, and tells the lines it would skip
    // once the one that breaks the format is mended.
    QTest::newRow("faulty file") << QByteArray(".,u\nno comma\n") << QList<BatchEntry>{} << QList<int>{1} << none;
    QTest::newRow("faulty file, lines after the fault")
        << QByteArray("a,u\nno comma\n..,v\nc,w,x\n,y\n") << QList<BatchEntry>{} << QList<int>{3, 5} << none;
    QTest::newRow("faulty file, nothing else to skip")
        << QByteArray("a,u\n\nb,v\n") << QList<BatchEntry>{} << none << none;
    // The disk would refuse them once the tasks were made.
    const int longest = SaveNameLimit().maxNewName();
    const QByteArray atLimit(longest, 'a');
    const QByteArray past(longest + 1, 'b');
    QTest::newRow("names too long for the save folder")
        << QByteArray(atLimit + ",u\n" + past + ",v\n.,w\n" + past + ",x\n")
        << QList<BatchEntry>{{QString::fromLatin1(atLimit), "u"}} << QList<int>{3} << QList<int>{2, 4};
    QTest::newRow("faulty file, a name too long")
        << QByteArray(past + ",v\nno comma\n" + atLimit + ",u\n") << QList<BatchEntry>{} << none << QList<int>{1};
    // Counted in bytes, as the disk counts: 67 characters of three bytes.
    QTest::newRow("a name of characters of three bytes")
        << QByteArray(QString(67, QChar(0x89c6)).toUtf8() + ",u\n") << QList<BatchEntry>{} << none << QList<int>{1};
}

void tst_BatchFile::tasks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<BatchEntry>, entries);
    QFETCH(QList<int>, skipped);
    QFETCH(QList<int>, tooLong);
    QTemporaryDir dir;
    const QString path = dir.filePath("tasks.txt");
    QVERIFY(testsupport::writeFile(path, bytes));
    const BatchTasks tasks = BatchM3U8FileParser().tasks(path, SaveNameLimit::of(dir.path()));
    QCOMPARE(tasks.entries, entries);
    QCOMPARE(tasks.skips.unusable, skipped);
    QCOMPARE(tasks.skips.tooLong, tooLong);
}

QTEST_GUILESS_MAIN(tst_BatchFile)
#include "tst_batch_file.moc"
