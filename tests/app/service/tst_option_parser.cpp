/*
 * Feeds option lists to Z3I8ZECommandLineParser and pins down how they are read. parse() checks
 * the ParsedOptions fields and that the stored command splits back into the same items, refusals()
 * collects the lists that must end in an ArgumentError, and parseBuildsTask() follows one list
 * into a finished task. str2bool, tested last, is checked on its own with both bool and text
 * values. The tests share no state: each one makes its own parser.
 */
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_command_line_parser.h"

#include <QtTest>

#include <optional>

using namespace cadmora;

using OptText = std::optional<QString>;
// Lets an optional be a table column. An empty optional stands for an option that was not given,
// which must stay distinct from one given with an empty value.
Q_DECLARE_METATYPE(OptText)

class tst_OptionParser : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void refusals_data();
    void refusals();
    void parseBuildsTask();
    void str2boolValues_data();
    void str2boolValues();
};

void tst_OptionParser::parse_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<OptText>("url");
    QTest::addColumn<OptText>("fileName");
    QTest::addColumn<OptText>("saveFolder");
    QTest::addColumn<bool>("binaryMerge");
    QTest::addColumn<bool>("realTimeMerge");

    const OptText none;
    const QString addr = QStringLiteral("https://example.test/live/index.m3u8");

    QTest::newRow("empty list") << QStringList{} << none << none << none << false << false;
    // The temporary folder and the colour switch have no column here; they must be accepted
    // without disturbing the other fields.
    QTest::newRow("typical") << QStringList{addr, "--save-name=clip", "--tmp-dir=/t", "--save-dir=/videos",
                                            "--binary-merge=True", "--no-ansi-color"}
                             << OptText(addr) << OptText("clip") << OptText("/videos") << true << false;
    QTest::newRow("quoted value loses its quotes")
        << QStringList{addr, Z3I8ZECommand::SAVE_DIR.command("/home/me/My Videos")}
        << OptText(addr) << none << OptText("/home/me/My Videos") << false << false;
    QTest::newRow("TRUE") << QStringList{addr, "--binary-merge=TRUE"} << OptText(addr) << none << none << true << false;
    // Only the word "true", in any letter case, switches a merge option on; "1" and the empty
    // value both read as false.
    QTest::newRow("1 is false") << QStringList{addr, "--binary-merge=1"} << OptText(addr) << none << none << false << false;
    QTest::newRow("empty is false") << QStringList{addr, "--binary-merge="} << OptText(addr) << none << none << false << false;
    QTest::newRow("last wins") << QStringList{addr, "--save-name=a", "--save-name=b"}
                               << OptText(addr) << OptText("b") << none << false << false;
    QTest::newRow("empty value is not nothing") << QStringList{addr, "--save-name="}
                                                << OptText(addr) << OptText("") << none << false << false;
    // Only the first equals sign after the option name separates it from the value, so "a=b"
    // survives whole.
    QTest::newRow("value keeps further equals") << QStringList{addr, "--save-dir=a=b"}
                                                << OptText(addr) << none << OptText("a=b") << false << false;
    QTest::newRow("case-sensitive names") << QStringList{addr, "--SAVE-NAME=x"} << OptText(addr) << none << none << false << false;
    // The address has already filled url, so the later free item does not replace it, and the
    // option behind it is still read.
    QTest::newRow("second free item passed over")
        << QStringList{addr, "--select-video", "id=\"1\"", "--live-real-time-merge=true"}
        << OptText(addr) << none << none << false << true;
    QTest::newRow("separate value") << QStringList{addr, "--save-name", "clip"}
                                    << OptText(addr) << OptText("clip") << none << false << false;
    // A shortened name works while it fits one option: "--save-n" can only be the save name,
    // whereas "--save" in refusals_data is ambiguous.
    QTest::newRow("abbreviation") << QStringList{addr, "--save-n=x", "--bin", "True"}
                                  << OptText(addr) << OptText("x") << none << true << false;
    // The blank makes this unknown option a free item. As the first one it becomes the url, and
    // the real address after it is passed over.
    QTest::newRow("unknown option with blank is free-standing")
        << QStringList{"--header=a b", addr} << OptText("--header=a b") << none << none << false << false;
    QTest::newRow("negative number is free-standing") << QStringList{"-5", addr} << OptText("-5") << none << none << false << false;

    QStringList every{addr};
    // Takes in whatever members() returns, so an option added there is tried here without a new
    // row. Each gets the value "v", which is not "true"; both merge flags therefore stay false.
    for (const auto &member : Z3I8ZECommand::members())
        every.append(member.command("v"));
    QTest::newRow("every option") << every << OptText(addr) << OptText("v") << OptText("v") << false << false;
}

void tst_OptionParser::parse()
{
    QFETCH(QStringList, options);
    QFETCH(OptText, url);
    QFETCH(OptText, fileName);
    QFETCH(OptText, saveFolder);
    QFETCH(bool, binaryMerge);
    QFETCH(bool, realTimeMerge);

    Z3I8ZECommandLineParser parser;
    const ParsedOptions parsed = parser.parseOptions(options);
    QCOMPARE(parsed.url, url);
    QCOMPARE(parsed.fileName, fileName);
    QCOMPARE(parsed.saveFolder, saveFolder);
    QCOMPARE(parsed.isBinaryMerge, binaryMerge);
    QCOMPARE(parsed.isLiveRealTimeMerge, realTimeMerge);
    // The stored form: it splits back into the very items given.
    QCOMPARE(parsed.command, cadmora::joinStoredCommand(options));
    // The empty list is left out: only its joined form is checked, not how that splits.
    if (!options.isEmpty())
        QCOMPARE(cadmora::splitStoredCommand(parsed.command), options);
}

void tst_OptionParser::refusals_data()
{
    QTest::addColumn<QStringList>("options");
    // Each row begins with the valid free item "u", so the refusal must come from what follows it.
    QTest::newRow("save-name last") << QStringList{"u", "--save-name"};
    QTest::newRow("value is an option") << QStringList{"u", "--save-dir", "--no-ansi-color"};
    QTest::newRow("ambiguous --save=x") << QStringList{"u", "--save=x"};
    QTest::newRow("--help") << QStringList{"u", "--help"};
    // Help is refused in its shortened form too, and below also as a short option with text
    // attached.
    QTest::newRow("--he=x") << QStringList{"u", "--he=x"};
    QTest::newRow("-h") << QStringList{"u", "-h"};
    QTest::newRow("-hfoo") << QStringList{"u", "-hfoo"};
}

void tst_OptionParser::refusals()
{
    QFETCH(QStringList, options);
    Z3I8ZECommandLineParser parser;
    QVERIFY_THROWS_EXCEPTION(ArgumentError, parser.parseOptions(options));
}

void tst_OptionParser::parseBuildsTask()
{
    Z3I8ZECommandLineParser parser;
    const QStringList options{"http://h/a.m3u8", "--save-name=", "--live-real-time-merge=True"};
    const TaskPtr task = parser.parse(options);
    QCOMPARE(task->url, QStringLiteral("http://h/a.m3u8"));
    // Given but empty is not the same as absent.
    QVERIFY(!task->fileName.isNull());
    QVERIFY(task->fileName.isEmpty());
    // The save folder was not given at all, so it is null and not merely empty.
    QVERIFY(task->saveFolder.isNull());
    QVERIFY(task->isLiveRealTimeMerge);
    QVERIFY(!task->isBinaryMerge);
    // None of the items holds a blank, so the stored form is the same as a plain join.
    QCOMPARE(task->command, options.join(' '));
    // The task already counts as RUNNING when parse() returns it, although its pid is still unset.
    QCOMPARE(task->status, TaskStatus::RUNNING);
    QVERIFY(!task->pid);
    // The same list parsed twice gives two tasks with different ids.
    QVERIFY(parser.parse(options)->id != task->id);

    // Uses the same parser again, so a url left over from the earlier calls would show up here.
    const TaskPtr empty = parser.parse({});
    QVERIFY(empty->url.isNull());
    QCOMPARE(empty->command, QString());
}

void tst_OptionParser::str2boolValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("bool true") << QVariant(true) << true;
    QTest::newRow("bool false") << QVariant(false) << false;
    QTest::newRow("tRUe") << QVariant("tRUe") << true;
    QTest::newRow("yes") << QVariant("yes") << false;
    // Blanks around the word are not trimmed, so " true" is false.
    QTest::newRow("padded") << QVariant(" true") << false;
    QTest::newRow("empty") << QVariant("") << false;
}

void tst_OptionParser::str2boolValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    QCOMPARE(str2bool(value), expected);
}

QTEST_GUILESS_MAIN(tst_OptionParser)
#include "tst_option_parser.moc"
