/*
 * Checks the command line arguments that the option structs build from plain field values,
 * comparing whole lists so that order and quoting count as much as content. Qt Test runs each slot
 * once per row of the table filled by the slot of the same name with "_data" at its end. The slot
 * fetches the row's columns, sets a fresh struct's fields and compares what its methods return.
 * Only the batch rows touch the disk, through a work folder that all rows share. The constants and
 * helpers at the top hold the expectations common to many rows, so a change there moves a whole
 * table.
 */
#include "app/service/download_options.h"

#include "support/test_support.h"

#include <QtTest>

#include <optional>

using namespace cadmora;

namespace {

// A height reaches the result only beside a width, since it lives inside the resolution:
// stream(std::nullopt, 720, 30.0) would give a frame rate and no resolution at all.
StreamInfo stream(std::optional<int> width, std::optional<int> height, std::optional<double> fps)
{
    StreamInfo info;
    if (width)
        info.resolution = Resolution{*width, height};
    info.frame_rate = fps;
    return info;
}

// The switches of the advanced card, in row order, all in one state or
// in the states they take by default.
QList<SwitchOption> advanceSwitches(std::optional<bool> all = std::nullopt)
{
    // With no argument each switch keeps the default named at its place. With false, the two that
    // default to true, DEL_AFTER_DONE and CHECK_SEGMENTS_COUNT, are turned off as well.
    const auto state = [&all](bool byDefault) { return all.value_or(byDefault); };
    // The order must stay that of kAdvanceSwitches: the option list is compared item by item, so
    // two swapped rows fail even with the right states.
    return {{Z3I8ZECommand::AUTO_SELECT, state(false)},       {Z3I8ZECommand::BINARY_MERGE, state(false)},
            {Z3I8ZECommand::DEL_AFTER_DONE, state(true)},     {Z3I8ZECommand::CHECK_SEGMENTS_COUNT, state(true)},
            {Z3I8ZECommand::APPEND_URL_PARAMS, state(false)}, {Z3I8ZECommand::NO_DATE_INFO, state(false)},
            {Z3I8ZECommand::CONCURRENT_DOWNLOAD, state(false)}};
}

// These are the values that advanceOptionList() sets for every row: 100, 3 and SRT. Change them in
// both places together.
const QStringList kAdvanceHead{"--http-request-timeout=100", "--download-retry-count=3", "--sub-format=SRT"};
// The default states, as advanceSwitches() gives them without an argument. The row with all
// switches off takes its option names from here too.
const QStringList kAdvanceSwitches{"--auto-select=False",         "--binary-merge=False",
                                   "--del-after-done=True",       "--check-segments-count=True",
                                   "--append-url-params=False",   "--no-date-info=False",
                                   "--concurrent-download=False"};

} // namespace

// The option lists of the home page's cards, built from plain values.
class tst_DownloadOptions : public QObject
{
    Q_OBJECT

private slots:
    void singleTask_data();
    void singleTask();
    void batchTasks_data();
    void batchTasks();
    void changedSaveName_data();
    void changedSaveName();
    void advanceOptionList_data();
    void advanceOptionList();
    void refusedHeader_data();
    void refusedHeader();
    void proxyOptionList_data();
    void proxyOptionList();
    void recordLimit_data();
    void recordLimit();
    void liveOptionList();
    void decryptionOptionList_data();
    void decryptionOptionList();
    void muxOptionList_data();
    void muxOptionList();

private:
    // One folder for the whole run, not one per row, so a file written for one row is still there
    // for the next unless removed.
    testsupport::ScopedWorkDir m_work;
};

// ---------------------------------------------------------------- basic

void tst_DownloadOptions::singleTask_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("chosen"); // a stream chosen from the list, not its default
    QTest::addColumn<StreamInfo>("stream");
    QTest::addColumn<QStringList>("expected"); // empty: no task

    // A filter follows the bare option as a list item of its own, while "best" is joined to it by
    // an equals sign in a single item. The rows below depend on that difference.
    const QString bare = Z3I8ZECommand::SELECT_VIDEO.command();
    const QStringList best{QStringLiteral("--select-video=best")};
    // Builds the full expected list: address, name, the folder twice (for saving and for temporary
    // files), threads, then the stream selection. Folder and name are put in as given, so a row
    // has to pass them already quoted or sanitised.
    const auto task = [](const QString &saveName, const QString &folder, const QStringList &selection) {
        return QStringList{"a.m3u8", "--save-name=" + saveName, "--save-dir=" + folder, "--tmp-dir=" + folder,
                           "--thread-count=8"}
               + selection;
    };
    const StreamInfo none;

    QTest::newRow("default stream") << "a.m3u8" << "clip" << "/v" << false << none << task("clip", "/v", best);
    // The width gets a wildcard after it and the frame rate is cut, not rounded: 29.97 gives 29*,
    // where rounding would give 30*. The height takes no part in the filter.
    QTest::newRow("width and fps") << "a.m3u8" << "clip" << "/v" << true << stream(1920, 1080, 29.97)
                                   << task("clip", "/v", {bare, "res=\"1920*\":frame=\"29*\""});
    QTest::newRow("width alone") << "a.m3u8" << "clip" << "/v" << true << stream(1280, 720, std::nullopt)
                                 << task("clip", "/v", {bare, "res=\"1280*\""});
    // A frame rate of zero counts as unknown. A filter of frame="0*" would ask for a rate that the
    // stream does not have, so only the width is left.
    QTest::newRow("fps zero") << "a.m3u8" << "clip" << "/v" << true << stream(1920, 1080, 0.0)
                              << task("clip", "/v", {bare, "res=\"1920*\""});
    // A stream was chosen but offers neither width nor frame rate, so the selection falls back to
    // best instead of passing an empty filter.
    QTest::newRow("nothing to filter by") << "a.m3u8" << "clip" << "/v" << true
                                          << stream(std::nullopt, std::nullopt, std::nullopt)
                                          << task("clip", "/v", best);
    QTest::newRow("width without height") << "a.m3u8" << "clip" << "/v" << true
                                          << stream(1920, std::nullopt, 59.94)
                                          << task("clip", "/v", {bare, "res=\"1920*\":frame=\"59*\""});
    // Infinity cannot be converted to an integer with a defined result in C++, so it must be left
    // out before the cut to a whole number. With no width either, best remains.
    QTest::newRow("fps without a whole part to give")
        << "a.m3u8" << "clip" << "/v" << true << stream(std::nullopt, std::nullopt, qInf())
        << task("clip", "/v", best);
    // The outer blanks are trimmed first, then the colon and the blank after it become one
    // underscore together, not two.
    QTest::newRow("name sanitised") << "a.m3u8" << " my: clip " << "/v" << false << none
                                    << task("my_clip", "/v", best);
    // The quotes are part of the argument's text and enclose the value alone, not the option's
    // name. Both folder options carry them.
    QTest::newRow("folder with a blank") << "a.m3u8" << "clip" << "/My Videos" << false << none
                                         << task("clip", "\"/My Videos\"", best);
    QTest::newRow("blanks around the address") << "  a.m3u8 " << "clip" << "/v" << false << none
                                               << task("clip", "/v", best);
    // An address of blanks is trimmed to nothing and yields no task, just as a missing name does
    // in the next row.
    QTest::newRow("no address") << "  " << "clip" << "/v" << false << none << QStringList();
    QTest::newRow("no name") << "a.m3u8" << "" << "/v" << false << none << QStringList();
    QTest::newRow("name of dots") << "a.m3u8" << ".." << "/v" << false << none << QStringList();
    // The limit is asked of the same default SaveNameLimit that singleTask() passes, so the two
    // rows below sit exactly on the boundary and one past it, whatever its value. The letter n is
    // one byte in UTF-8, so counting bytes or characters gives the same length.
    const int longest = SaveNameLimit().maxNewName();
    QTest::newRow("name as long as the folder takes")
        << "a.m3u8" << QString(longest, 'n') << "/v" << false << none << task(QString(longest, 'n'), "/v", best);
    // One character too many refuses the task; the name is not shortened to fit.
    QTest::newRow("name too long for the folder")
        << "a.m3u8" << QString(longest + 1, 'n') << "/v" << false << none << QStringList();
}

void tst_DownloadOptions::singleTask()
{
    QFETCH(QString, url);
    QFETCH(QString, fileName);
    QFETCH(QString, folder);
    QFETCH(bool, chosen);
    // This local hides the helper function of the same name for the rest of the slot, so the
    // helper cannot be called here.
    QFETCH(StreamInfo, stream);
    QFETCH(QStringList, expected);

    BasicOptions options;
    options.url = url;
    options.fileName = fileName;
    options.saveFolder = folder;
    options.threadCount = 8;
    // Left unset for the default stream, which is not the same as setting an empty StreamInfo: the
    // row with nothing to filter by covers that second case.
    if (chosen)
        options.stream = stream;

    // Both calls must agree: wherever tasks() gives nothing for these rows, isSingleTask() has to
    // say no.
    QCOMPARE(options.isSingleTask(SaveNameLimit()), !expected.isEmpty());
    BatchSkips skips;
    // A leftover from an earlier call, put in on purpose: tasks() must clear it even when the
    // address is no batch file. The last check of this slot would fail if it only ever added to
    // the struct.
    skips.fault = QStringLiteral("from before");
    const QList<QStringList> tasks = options.tasks(SaveNameLimit(), &skips);
    // No task means an empty outer list, not a list holding one empty task.
    QCOMPARE(tasks, expected.isEmpty() ? QList<QStringList>() : QList<QStringList>{expected});
    // A single address has no lines to skip.
    QVERIFY(skips.isEmpty());
    QVERIFY(skips.fault.isEmpty());
}

void tst_DownloadOptions::batchTasks_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file there
    QTest::addColumn<QStringList>("tasks");  // "address|save name" per task
    QTest::addColumn<QList<int>>("unusable");
    QTest::addColumn<bool>("fault");

    // Each line is a name, a comma and an address. The name is sanitised, a b to a_b, and the
    // blanks around the address in the second line are dropped.
    QTest::newRow("two lines") << QByteArray("a b,http://h/1.m3u8\nc, http://h/2.mpd ")
                               << QStringList{"http://h/1.m3u8|a_b", "http://h/2.mpd|c"} << QList<int>() << false;
    QTest::newRow("name that sanitises to nothing")
        << QByteArray(" .. ,http://h/1.m3u8\nc,http://h/2.m3u8") << QStringList{"http://h/2.m3u8|c"}
        << QList<int>{1} << false;
    // A malformed line refuses the whole file: the good first line gives no task either, and the
    // fault is told instead of a list of skipped lines.
    QTest::newRow("line with two commas")
        << QByteArray("a,http://h/1.m3u8\nb,c,d") << QStringList() << QList<int>() << true;
    QTest::newRow("no file") << QByteArray() << QStringList() << QList<int>() << true;
}

void tst_DownloadOptions::batchTasks()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, tasks);
    QFETCH(QList<int>, unusable);
    QFETCH(bool, fault);

    const QString path = m_work.filePath(QStringLiteral("list.txt"));
    // The row without a file would otherwise read the list that the row before it left in the
    // shared folder.
    QFile::remove(path);
    if (!content.isEmpty())
        QVERIFY(testsupport::writeFile(path, content));

    BasicOptions options;
    // The blanks show that the path is trimmed before the file is looked up.
    options.url = QStringLiteral(" ") + path + QStringLiteral(" ");
    // The file gives the names: the typed one is no part of a batch.
    options.fileName = QStringLiteral("ignored");
    options.saveFolder = QStringLiteral("/v");
    options.threadCount = 4;
    options.stream = stream(1920, 1080, 30.0);
    // The path of a list is neither a stream address nor a single task, whatever the file holds
    // and even when it is not there.
    QVERIFY(!options.isStream());
    QVERIFY(!options.isSingleTask(SaveNameLimit()));
    QCOMPARE(options.changedSaveName(), QString());

    QList<QStringList> expected;
    for (const QString &task : tasks) {
        const QStringList parts = task.split(QLatin1Char('|'));
        expected.append({parts[0], "--save-name=" + parts[1], "--save-dir=/v", "--tmp-dir=/v", "--thread-count=4",
                         "--select-video", "res=\"1920*\":frame=\"30*\""});
    }
    BatchSkips skips;
    QCOMPARE(options.tasks(SaveNameLimit(), &skips), expected);
    QCOMPARE(skips.unusable, unusable);
    // Only whether there is a fault is compared, so its wording can change without touching this
    // table.
    QCOMPARE(!skips.fault.isEmpty(), fault);
    // Without a place for them, the skips go untold.
    QCOMPARE(options.tasks(SaveNameLimit()), expected);
}

void tst_DownloadOptions::changedSaveName_data()
{
    // An empty "changed" column means that there is nothing to tell the user, not that the name
    // becomes empty.
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("changed");
    // The blank and the slash are replaced one by one here, as they do not stand side by side.
    QTest::newRow("slash") << "a.m3u8" << "season 1/episode" << "season_1_episode";
    QTest::newRow("leading dot") << "a.m3u8" << ".clip" << "_clip";
    QTest::newRow("kept as typed") << "a.m3u8" << "clip" << "";
    // Trimming alone is not reported, though the name in use does differ from the typed text.
    QTest::newRow("blanks around are no change") << "a.m3u8" << "  clip " << "";
    // The name a/b would be changed for a single address, but with a list file the field is not
    // used, so no change is told.
    QTest::newRow("batch names are the file's") << "list.txt" << "a/b" << "";
}

void tst_DownloadOptions::changedSaveName()
{
    QFETCH(QString, url);
    QFETCH(QString, fileName);
    QFETCH(QString, changed);

    BasicOptions options;
    options.url = url;
    options.fileName = fileName;
    QCOMPARE(options.changedSaveName(), changed);
    // The second item of the first task is the save name, so the name that was announced must be
    // the one passed on. value() returns an empty default when there is no such item, which makes
    // a missing task a failed comparison and not a crash.
    if (!changed.isEmpty())
        QCOMPARE(options.tasks(SaveNameLimit()).value(0).value(1), QStringLiteral("--save-name=") + changed);
}

// ---------------------------------------------------------------- advanced

void tst_DownloadOptions::advanceOptionList_data()
{
    QTest::addColumn<QString>("headers");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("adKeyword");
    QTest::addColumn<bool>("switchesOff");
    QTest::addColumn<QStringList>("expected");

    const QStringList defaults = kAdvanceHead + kAdvanceSwitches;
    QStringList allOff;
    // Keeps what stands before the first equals sign: --del-after-done=True becomes
    // --del-after-done=False.
    for (const QString &option : kAdvanceSwitches)
        allOff << option.section('=', 0, 0) + "=False";

    // A speed of -1 means no limit and leaves the option out, and so does 0 in a later row. From 1
    // up the number is joined to its unit.
    QTest::newRow("defaults") << "" << -1 << "Mbps" << "" << false << defaults;
    // Each line becomes an option of its own, in the order typed. Quotes appear only because these
    // values contain a blank; A:b in the next row goes without.
    QTest::newRow("two headers")
        << "User-Agent: iOS\nCookie: a=b" << -1 << "Mbps" << "" << false
        << kAdvanceHead + QStringList{"--header=\"User-Agent: iOS\"", "--header=\"Cookie: a=b\""} + kAdvanceSwitches;
    QTest::newRow("blank header lines skipped")
        << "\nA:b\n  \n\n" << -1 << "Mbps" << "" << false << kAdvanceHead + QStringList{"--header=A:b"}
                                                                   + kAdvanceSwitches;
    QTest::newRow("header of blanks") << "  \n \n" << -1 << "Mbps" << "" << false << defaults;
    // The line is passed on even though hasRefusedHeader() reports it: building the list and
    // judging the text are separate steps.
    QTest::newRow("header without colon passed on")
        << "nonsense" << -1 << "Mbps" << "" << false << kAdvanceHead + QStringList{"--header=nonsense"}
                                                            + kAdvanceSwitches;
    QTest::newRow("one kilobit") << "" << 1 << "Kbps" << "" << false
                                 << kAdvanceHead + QStringList{"--max-speed=1Kbps"} + kAdvanceSwitches;
    QTest::newRow("speed zero") << "" << 0 << "Kbps" << "" << false << defaults;
    // Trimmed first and quoted after, so the outer blanks are gone and only the inner one calls
    // for quotes.
    QTest::newRow("ad keyword trimmed") << "" << -1 << "Mbps" << " a b " << false
                                        << kAdvanceHead + QStringList{"--ad-keyword=\"a b\""} + kAdvanceSwitches;
    QTest::newRow("ad keyword of blanks") << "" << -1 << "Mbps" << "   " << false << defaults;
    // Fixes the order of the optional items: headers, speed, then ad keyword, all between the
    // fixed head and the switches.
    QTest::newRow("everything, in order")
        << "X: 1" << 5 << "Mbps" << "ad" << false
        << kAdvanceHead + QStringList{"--header=\"X: 1\"", "--max-speed=5Mbps", "--ad-keyword=ad"} + kAdvanceSwitches;
    QTest::newRow("all switches off") << "" << -1 << "Mbps" << "" << true << kAdvanceHead + allOff;
}

void tst_DownloadOptions::advanceOptionList()
{
    QFETCH(QString, headers);
    QFETCH(int, speed);
    QFETCH(QString, unit);
    QFETCH(QString, adKeyword);
    QFETCH(bool, switchesOff);
    QFETCH(QStringList, expected);

    AdvanceOptions options;
    options.requestTimeout = 100;
    options.retryCount = 3;
    options.subtitleFormat = QStringLiteral("SRT");
    options.headers = headers;
    options.maxSpeed = speed;
    options.speedUnit = unit;
    options.adKeyword = adKeyword;
    options.switches = switchesOff ? advanceSwitches(false) : advanceSwitches();
    QCOMPARE(options.optionList(), expected);
}

void tst_DownloadOptions::refusedHeader_data()
{
    QTest::addColumn<QString>("headers");
    QTest::addColumn<bool>("refused");
    QTest::newRow("none") << "" << false;
    QTest::newRow("headers") << "User-Agent: iOS\nCookie: a=b" << false;
    // Blank lines are not judged, in keeping with the option list, which skips them.
    QTest::newRow("blank lines") << "\n  \n" << false;
    QTest::newRow("line without colon") << "nonsense" << true;
    // One bad line is enough to report the whole text, even after a good one.
    QTest::newRow("one bad line of two") << "A: b\nnonsense" << true;
}

void tst_DownloadOptions::refusedHeader()
{
    QFETCH(QString, headers);
    QFETCH(bool, refused);
    QCOMPARE(AdvanceOptions::hasRefusedHeader(headers), refused);
}

// ---------------------------------------------------------------- proxy

void tst_DownloadOptions::proxyOptionList_data()
{
    QTest::addColumn<bool>("systemProxy");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<bool>("refused");

    const QString off = "--use-system-proxy=False";
    // With the system proxy on, the list is empty: the typed address is ignored, and the switch
    // itself is written only when it is off.
    QTest::newRow("system proxy") << true << "http://127.0.0.1:8080" << QStringList() << "" << false;
    QTest::newRow("system proxy, a refused address") << true << "127.0.0.1:8080" << QStringList() << "" << true;
    QTest::newRow("off, empty") << false << "" << QStringList{off} << "" << false;
    QTest::newRow("off, blanks") << false << "   " << QStringList{off} << "" << false;
    // The option and the proxy in use are both trimmed. The check gets the text with its blanks
    // still around it and must accept it all the same.
    QTest::newRow("off, trimmed") << false << "  http://127.0.0.1:8080  "
                                  << QStringList{off, "--custom-proxy=http://127.0.0.1:8080"}
                                  << "http://127.0.0.1:8080" << false;
    QTest::newRow("with user info") << false << "socks5://u:p@127.0.0.1:1080"
                                    << QStringList{off, "--custom-proxy=socks5://u:p@127.0.0.1:1080"}
                                    << "socks5://u:p@127.0.0.1:1080" << false;
    // A lone slash is accepted and kept as typed; the row with /x shows that a longer path is
    // refused.
    QTest::newRow("root path") << false << "http://127.0.0.1:8080/"
                               << QStringList{off, "--custom-proxy=http://127.0.0.1:8080/"}
                               << "http://127.0.0.1:8080/" << false;
    // Refused means reported, not dropped: the address still goes into the option list and still
    // counts as the proxy in use.
    QTest::newRow("no scheme") << false << "127.0.0.1:8080" << QStringList{off, "--custom-proxy=127.0.0.1:8080"}
                               << "127.0.0.1:8080" << true;
    // By URL syntax the text before the first colon is the scheme, so this reads as scheme
    // localhost with path 8080 and no host. A check for the mere presence of a scheme would let it
    // through.
    QTest::newRow("host name as scheme") << false << "localhost:8080"
                                         << QStringList{off, "--custom-proxy=localhost:8080"} << "localhost:8080"
                                         << true;
    QTest::newRow("with a path") << false << "http://127.0.0.1:8080/x"
                                 << QStringList{off, "--custom-proxy=http://127.0.0.1:8080/x"}
                                 << "http://127.0.0.1:8080/x" << true;
    QTest::newRow("with a query") << false << "http://127.0.0.1:8080?a=b"
                                  << QStringList{off, "--custom-proxy=http://127.0.0.1:8080?a=b"}
                                  << "http://127.0.0.1:8080?a=b" << true;
}

void tst_DownloadOptions::proxyOptionList()
{
    QFETCH(bool, systemProxy);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QString, inUse);
    QFETCH(bool, refused);

    ProxyOptions options;
    options.useSystemProxy = systemProxy;
    options.customProxy = text;
    QCOMPARE(options.optionList(), expected);
    QCOMPARE(options.proxyInUse(), inUse);
    // Told of the field whatever the switch: it is kept for when the switch is off.
    QCOMPARE(ProxyOptions::isRefusedProxy(text), refused);
}

// ---------------------------------------------------------------- live

void tst_DownloadOptions::recordLimit_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    // All three at zero mean no limit: the text is empty and recordLimit() then expects no option
    // for it.
    QTest::newRow("no limit") << 0 << 0 << 0 << "";
    QTest::newRow("an hour and a half") << 1 << 30 << 0 << "01:30:00";
    QTest::newRow("seconds only") << 0 << 0 << 5 << "00:00:05";
    // Two digits are a minimum width, not a maximum: 5 is padded to 05, but 100000 is not cut.
    QTest::newRow("hours keep their digits") << 100000 << 0 << 0 << "100000:00:00";
    QTest::newRow("most of everything") << 99 << 59 << 59 << "99:59:59";
}

void tst_DownloadOptions::recordLimit()
{
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, text);

    const RecordLimit limit{hours, minutes, seconds};
    QCOMPARE(limit.text(), text);

    LiveOptions options;
    options.switches = {{Z3I8ZECommand::LIVE_REAL_TIME_MERGE, true}, {Z3I8ZECommand::LIVE_PIPE_MUX, false}};
    options.recordLimit = limit;
    // The limit comes after the switches, so it is appended only once they are in place.
    QStringList expected{"--live-real-time-merge=True", "--live-pipe-mux=False"};
    if (!text.isEmpty())
        expected << "--live-record-limit=" + text;
    QCOMPARE(options.optionList(), expected);
}

void tst_DownloadOptions::liveOptionList()
{
    // The switches in the order given, each in its state.
    LiveOptions options;
    options.switches = {{Z3I8ZECommand::LIVE_FIX_VTT_BY_AUDIO, true},
                        {Z3I8ZECommand::LIVE_KEEP_SEGMENTS, false},
                        {Z3I8ZECommand::LIVE_REAL_TIME_MERGE, true}};
    QCOMPARE(options.optionList(), (QStringList{"--live-fix-vtt-by-audio=True", "--live-keep-segments=False",
                                                "--live-real-time-merge=True"}));
    // Without switches and without a limit nothing is written, so a default struct adds no
    // arguments.
    QCOMPARE(LiveOptions().optionList(), QStringList());
}

// ---------------------------------------------------------------- decryption

void tst_DownloadOptions::decryptionOptionList_data()
{
    QTest::addColumn<bool>("realTime");
    QTest::addColumn<QString>("keyFile"); // empty: none chosen
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("expectedTail"); // after the engine path

    // Even with no key at all the three leading options are still expected; only the tail is
    // empty.
    QTest::newRow("nothing chosen") << true << "" << "" << QStringList();
    QTest::newRow("not in real time") << false << "" << "" << QStringList();
    QTest::newRow("key file") << true << "/k/keys.txt" << "" << QStringList{"--key-text-file=/k/keys.txt"};
    QTest::newRow("key file with a blank")
        << true << "/k/my keys.txt" << "" << QStringList{"--key-text-file=\"/k/my keys.txt\""};
    // The trailing line feed must not produce an empty --key option at the end.
    QTest::newRow("two keys, trailing line feed")
        << true << "" << "k1:v1\nk2:v2\n" << QStringList{"--key=k1:v1", "--key=k2:v2"};
    QTest::newRow("line feed only") << true << "" << "\n" << QStringList();
    // The key file comes before the typed keys, and having one does not suppress the other.
    QTest::newRow("key with a blank") << true << "/k/keys.txt" << "k1: v1"
                                      << QStringList{"--key-text-file=/k/keys.txt", "--key=\"k1: v1\""};
}

void tst_DownloadOptions::decryptionOptionList()
{
    QFETCH(bool, realTime);
    QFETCH(QString, keyFile);
    QFETCH(QString, keys);
    QFETCH(QStringList, expectedTail);

    DecryptionOptions options;
    options.realTimeDecryption = realTime;
    options.engine = QStringLiteral("SHAKA_PACKAGER");
    options.binaryPath = QStringLiteral("/opt/tools/packager");
    // The field stays unset when no file is chosen, so that case is told apart from a path that
    // was given.
    if (!keyFile.isEmpty())
        options.keyTextFile = keyFile;
    options.keys = keys;
    QCOMPARE(options.optionList(),
             QStringList({realTime ? "--mp4-real-time-decryption=True" : "--mp4-real-time-decryption=False",
                          "--decryption-engine=SHAKA_PACKAGER", "--decryption-binary-path=/opt/tools/packager"})
                 + expectedTail);
}

// ---------------------------------------------------------------- mux

void tst_DownloadOptions::muxOptionList_data()
{
    QTest::addColumn<QString>("afterDone");
    QTest::addColumn<QString>("imports");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("inUse");

    QTest::newRow("empty") << "" << "" << QStringList() << "";
    QTest::newRow("blanks") << "   " << "" << QStringList() << "";
    QTest::newRow("trimmed") << " format=mp4 " << "" << QStringList{"--mux-after-done=format=mp4"} << "format=mp4";
    // The whole value gets outer quotes because of its blank, and the quotes already inside stay
    // as they are, without escaping. afterDoneInUse() gives the text without the outer pair.
    QTest::newRow("blank inside") << "format=mp4:muxer=ffmpeg:bin_path=\"/a b\""
                                  << "" << QStringList{"--mux-after-done=\"format=mp4:muxer=ffmpeg:bin_path=\"/a b\"\""}
                                  << "format=mp4:muxer=ffmpeg:bin_path=\"/a b\"";
    // One option per line, with the typed quotes untouched and none added, as neither line holds a
    // blank. The last line feed adds no empty import.
    QTest::newRow("imports as typed") << ""
        << "path=\"aud.m4a\":lang=eng:name=\"Audio\"\npath=\"eng.vtt\":lang=eng:name=\"English\"\n"
        << QStringList{"--mux-import=path=\"aud.m4a\":lang=eng:name=\"Audio\"",
                       "--mux-import=path=\"eng.vtt\":lang=eng:name=\"English\""} << "";
    QTest::newRow("imports of blanks") << "" << "   " << QStringList() << "";
    QTest::newRow("both, in order") << "format=mkv" << "path=a.m4a"
                                    << QStringList{"--mux-after-done=format=mkv", "--mux-import=path=a.m4a"}
                                    << "format=mkv";
}

void tst_DownloadOptions::muxOptionList()
{
    QFETCH(QString, afterDone);
    QFETCH(QString, imports);
    QFETCH(QStringList, expected);
    QFETCH(QString, inUse);

    MuxOptions options;
    options.afterDone = afterDone;
    options.imports = imports;
    QCOMPARE(options.optionList(), expected);
    // The text in use is trimmed but not quoted, so it can differ from what stands after the
    // equals sign in the option.
    QCOMPARE(options.afterDoneInUse(), inUse);
}

// Generates main(), which runs the slots in the order they are declared. The class sits in a
// source file, so the moc output has to be included after it for its meta-object code to be built.
QTEST_MAIN(tst_DownloadOptions)
#include "tst_download_options.moc"
