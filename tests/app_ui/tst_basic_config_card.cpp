/*
 * Tests a BasicConfigCard from the outside: the cases fill in its address and file name fields,
 * then check the Download button, the hint, the stream list and the command line that
 * parseOptions() builds. Stream lists reach the card in two ways: put in directly through
 * ProbeBasicCard, or fetched by the card from a local file or a test HTTP server, where the case
 * runs the event loop until the answer is in. Cards share the settings behind cfg(), so a case
 * that depends on a setting sets it before building its card, and m_settings is reset between
 * runs.
 */
#include "app/common/config.h"
#include "app/common/logger.h"
#include "app/common/stream/media_parser.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/config_cards/stream_list_notice.h"
#include "app/service/z3i8ze_command.h"
#include "config_card_fixture.h"
#include "support/http_test_server.h"
#include "support/log_tail.h"
#include "support/test_support.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/icon_widget.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/spin_box.h"

#include <QtTest>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <memory>
#include <optional>

#include <unistd.h>

using namespace cadmora;

namespace {

// The card with its list filler reachable, to put stream lists in directly.
class ProbeBasicCard : public BasicConfigCard
{
public:
    using BasicConfigCard::_onStreamInfosFetched;
};

// A resolution is made only from a width, with the height passed along as an optional: (1920,
// nullopt) gives a resolution without a height, while a height alone would be lost. Absent codecs
// and an empty codecs string stay different values, and streamItemTexts has a row for each.
StreamInfo stream(std::optional<int> width, std::optional<int> height, std::optional<QString> codecs,
                  std::optional<double> fps)
{
    StreamInfo info;
    if (width)
        info.resolution = Resolution{*width, height};
    info.codecs = codecs;
    info.frame_rate = fps;
    return info;
}

// A master playlist of three variants; the first is 1920 wide at 29.97 fps.
const QByteArray kThreeStreams = "#EXTM3U\n"
                                 "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080,CODECS=\"avc1.640028\","
                                 "FRAME-RATE=29.970\n"
                                 "hd.m3u8\n"
                                 "#EXT-X-STREAM-INF:BANDWIDTH=2000000,RESOLUTION=1280x720,CODECS=\"avc1.4d401f\"\n"
                                 "md.m3u8\n"
                                 "#EXT-X-STREAM-INF:BANDWIDTH=64000,CODECS=\"mp4a.40.2\"\n"
                                 "audio.m3u8\n";

// Waits for the card's fetch with `parser` to end, its answer delivered or
// dropped and its failure logged: until then the fetch and its answer hold
// the parser. (A second reader's answer comes sooner: it takes the load lock
// before the card's fetch has said how its load ended.)
bool waitForFetchEnd(const std::shared_ptr<MediaParser> &parser)
{
    // The count reaches 1 when the caller's own pointer is the last one, so the card must first
    // have been given another address or been deleted; a card still using the parser would keep
    // this waiting for the full 20 seconds. The pointer comes in by reference because a copy would
    // add one to the count. qWaitFor runs the event loop, which lets a queued answer arrive
    // meanwhile.
    return QTest::qWaitFor([&parser] { return parser.use_count() == 1; }, 20000);
}

// The longest name a new download may have in the test's save folder: what
// its disk holds, less the room for the endings a download adds.
int newNameMax()
{
    // A folder not made yet is on the disk of the one above it.
    QString folder = QFileInfo(cfg().get(cfg().saveFolder).toString()).absoluteFilePath();
    // pathconf() can only answer for a path that exists, so this climbs to the nearest folder that
    // does: for /tmp/w/save with only /tmp/w made, it stops at /tmp/w. The root is its own path(),
    // and the second condition ends the loop there.
    while (!QFileInfo(folder).isDir() && folder != QFileInfo(folder).path())
        folder = QFileInfo(folder).path();
    // The result is in bytes, not characters. If the disk took 255 and the two rooms came to 55
    // together, the longest name would be 200.
    return int(::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX)) - SaveNameLimit::kClashEndingRoom
        - SaveNameLimit::kDownloaderEndingsRoom;
}

} // namespace

// Qt Test runs the private slots as cases. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads its row with QFETCH; column names and
// types must therefore agree between the two.
class tst_BasicConfigCard : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all cases; if the settings cannot be started, Qt Test runs none of them.
    void initTestCase() { QVERIFY(m_settings.start()); }
    // Runs before each case and also before each data row, so a folder or thread count set for one
    // row is not left to the next by way of the fixture.
    void init() { m_settings.reset(); }

    void downloadEnabled_data();
    void downloadEnabled();
    void hintSaysWhy_data();
    void hintSaysWhy();
    void changedSaveName_data();
    void changedSaveName();
    void singleTaskOptions_data();
    void singleTaskOptions();
    void streamItemTexts_data();
    void streamItemTexts();
    void batchOptions_data();
    void batchOptions();
    void fetchFillsStreamList();
    void dashSetAttributes_data();
    void dashSetAttributes();
    void staleAnswerIsDropped();
    void cardDeletedDuringFetch();
    void typedAddressWaitsForAPause();
    void wholeAddressFetchedAtOnce_data();
    void wholeAddressFetchedAtOnce();
    void replacedAddressFailureIsANote();
    void chooseSaveFolder_data();
    void chooseSaveFolder();
    void threadCountWrites();

private:
    // Lives as long as the test object and so outlasts the cards the cases build. Besides the
    // settings it gives paths for test files and tells whether the settings were saved since the
    // last forgetSave().
    cardtest::SettingsFixture m_settings;
};

void tst_BasicConfigCard::downloadEnabled_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no name") << "a.m3u8" << "" << false;
    QTest::newRow("capital suffix with query") << "a.M3U8?x=1" << "n" << true;
    QTest::newRow("dash with blanks around") << "  http://h/live.mpd  " << "n" << true;
    QTest::newRow("batch file") << "list.txt" << "" << true;
    // As Windows programs often write it; the page's drop takes it too.
    QTest::newRow("batch file in capitals") << "LIST.TXT" << "" << true;
    QTest::newRow("no known suffix") << "http://h/a" << "n" << false;
    QTest::newRow("name of blanks") << "a.m3u8" << "  " << false;
    QTest::newRow("name of dots") << "a.m3u8" << ".." << false;
    QTest::newRow("empty address") << "" << "n" << false;
    // The limit is measured rather than fixed, so the two rows built from it lie exactly on both
    // sides of it whatever disk the test runs on: the limit itself is accepted, one byte more is
    // refused.
    const int longest = newNameMax();
    QTest::newRow("name as long as the save folder takes") << "a.m3u8" << QString(longest, 'n') << true;
    QTest::newRow("name too long for the save folder") << "a.m3u8" << QString(longest + 1, 'n') << false;
}

void tst_BasicConfigCard::downloadEnabled()
{
    QFETCH(QString, url);
    QFETCH(QString, fileName);
    QFETCH(bool, enabled);

    BasicConfigCard card;
    // An untouched card starts with the button off, so where a row expects it on, the two fields
    // must have turned it on.
    QVERIFY(!card.downloadButton()->isEnabled());
    card.fileNameLineEdit()->setText(fileName);
    card.urlLineEdit()->setText(url);
    QCOMPARE(card.downloadButton()->isEnabled(), enabled);
    // Either field re-evaluates the button.
    card.fileNameLineEdit()->setText(fileName + QStringLiteral("x"));
    // The detour over the added "x" makes both calls real changes, since QLineEdit does not signal
    // a text it already holds. In the "no name" row the name goes from "" to "x" and back, and the
    // button has to be off again at the end.
    card.fileNameLineEdit()->setText(fileName);
    QCOMPARE(card.downloadButton()->isEnabled(), enabled);
    // What enables Download also forms a task, and the other way round; a
    // batch file is read only at Download.
    if (!url.trimmed().endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        QCOMPARE(!card.parseOptions().isEmpty(), enabled);
}

void tst_BasicConfigCard::hintSaysWhy_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("refused"); // the warning mark, not the information one

    // The hints are compared whole, so these texts must match the card's to the letter. The rows
    // also fix the order of the checks: the address comes first, and the name is spoken of only
    // once the address is one that can be taken.
    const QString enterAddress = QStringLiteral("Enter an address ending in .m3u8, .m3u, .mpd, or the path of a .txt file");
    const QString notTaken = QStringLiteral("Only addresses ending in .m3u8, .m3u, .mpd, and .txt files, can be downloaded");
    const QString enterName = QStringLiteral("Enter a file name to start the download");
    const QString badName = QStringLiteral("This file name cannot be used: enter one that is not only dots");
    const QString ready = QStringLiteral("Click the download button to start downloading \U0001F449");
    QTest::newRow("nothing typed") << "" << "" << enterAddress << false;
    QTest::newRow("a name but no address") << "" << "clip" << enterAddress << false;
    QTest::newRow("a web page") << "https://example.org/watch.html" << "clip" << notTaken << true;
    QTest::newRow("no suffix") << "http://h/a" << "clip" << notTaken << true;
    QTest::newRow("no name") << "a.m3u8" << "" << enterName << false;
    QTest::newRow("name of blanks") << "a.m3u8" << "   " << enterName << false;
    QTest::newRow("name of two dots") << "a.m3u8" << ".." << badName << true;
    // Not refused, unlike "..": trimmed, the name still has a blank between its dots, and a blank
    // inside a name is turned into "_", which leaves a name that is more than dots.
    QTest::newRow("name of dots and blanks") << "a.mpd" << " . . " << ready << false;
    QTest::newRow("ready") << "a.M3U8?x=1" << "clip" << ready << false;
    QTest::newRow("batch file needs no name") << "LIST.TXT" << "" << ready << false;
    // Taken, it failed only once the downloader ran, told in its log alone.
    const int longest = newNameMax();
    const QString tooLong = QStringLiteral("This file name is too long for the save folder: it takes %1 bytes, at "
                                           "most %2 can be used");
    // At the limit itself the name still passes; the refusal starts one byte later.
    QTest::newRow("name as long as the save folder takes") << "a.m3u8" << QString(longest, 'n') << ready << false;
    // The message gives the bytes counted first and the limit second; 300 letters "n" are 300
    // bytes. This row and the next need a limit below 300 and below 201 to hold, as they expect a
    // refusal.
    QTest::newRow("name too long for the save folder")
        << "a.m3u8" << QString(300, 'n') << tooLong.arg(300).arg(longest) << true;
    // The disk counts bytes: 67 characters of three.
    QTest::newRow("characters of three bytes")
        << "a.m3u8" << QString(67, QChar(0x89c6)) << tooLong.arg(201).arg(longest) << true;
    // Counted as it is saved: each "/" becomes "_".
    const int pieces = longest / 3 + 1;
    // pieces makes the safe name the shortest multiple of three above the limit: with a limit of
    // 200 it is 200 / 3 + 1 = 67, and 67 times "ab_" is 201 bytes. The blanks at both ends are
    // trimmed before counting; counted in, they would make it 203 and the text would differ.
    QTest::newRow("too long once made safe")
        << "a.m3u8" << " " + QStringLiteral("ab/").repeated(pieces) + " " << tooLong.arg(3 * pieces).arg(longest)
        << true;
    // The same 300 letters that are refused with a single address pass here, because the name
    // field plays no part for a batch file.
    QTest::newRow("a batch file's names are the file's") << "list.txt" << QString(300, 'n') << ready << false;
}

// A grey Download says why beside it, and what to do.
void tst_BasicConfigCard::hintSaysWhy()
{
    QFETCH(QString, url);
    QFETCH(QString, fileName);
    QFETCH(QString, hint);
    QFETCH(bool, refused);

    BasicConfigCard card;
    card.urlLineEdit()->setText(url);
    card.fileNameLineEdit()->setText(fileName);
    QCOMPARE(card.hintLabel()->text(), hint);
    // This compares addresses, so the card has to hold the very icon object of InfoBarIcon and not
    // an equal copy.
    QCOMPARE(card.hintIcon()->storedIcon().sorvelIcon(),
             static_cast<const lumetta::SorvelIconBase *>(refused ? &lumetta::InfoBarIcon::WARNING
                                                                  : &lumetta::InfoBarIcon::INFORMATION));
    // Whatever the order the fields were filled in.
    BasicConfigCard other;
    // The first card got the address first, this one the name first. The hint must come out the
    // same, which it does only if a change in either field judges both again.
    other.fileNameLineEdit()->setText(fileName);
    other.urlLineEdit()->setText(url);
    QCOMPARE(other.hintLabel()->text(), hint);
    // The ready text and an enabled button go together in every row: any other hint means the
    // button is off.
    QCOMPARE(card.downloadButton()->isEnabled(), hint == QStringLiteral("Click the download button to start downloading \U0001F449"));
}

void tst_BasicConfigCard::changedSaveName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("changed");
    // Both the blank and the slash become "_", so the name cannot lead into a subfolder "season
    // 1".
    QTest::newRow("slash") << "a.m3u8" << "season 1/episode" << "season_1_episode";
    // An empty answer stands for "nothing changed", not for an empty name.
    QTest::newRow("kept as typed") << "a.m3u8" << "clip" << "";
}

void tst_BasicConfigCard::changedSaveName()
{
    QFETCH(QString, url);
    QFETCH(QString, fileName);
    QFETCH(QString, changed);
    BasicConfigCard card;
    card.urlLineEdit()->setText(url);
    card.fileNameLineEdit()->setText(fileName);
    QCOMPARE(card.changedSaveName(), changed);
    // The name reported as changed must be the one handed to the downloader. value() gives an
    // empty default where an entry is missing, so a card that forms no task fails the comparison
    // instead of stopping the whole test.
    if (!changed.isEmpty())
        QCOMPARE(card.parseOptions().value(0).value(1), QStringLiteral("--save-name=") + changed);
}

void tst_BasicConfigCard::singleTaskOptions_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QList<StreamInfo>>("streams");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("selection");

    const QList<StreamInfo> several{
        stream(1920, 1080, QStringLiteral("avc1"), 29.97), stream(1280, 720, std::nullopt, std::nullopt),
        stream(1920, 1080, std::nullopt, 0.0), stream(std::nullopt, std::nullopt, QStringLiteral("mp4a"), std::nullopt),
        stream(1920, std::nullopt, std::nullopt, 59.94)};
    // Picking a stream makes two arguments, the bare option and then the filter, while the default
    // is the single argument "--select-video=best". The expected lists therefore differ in length
    // as well as in text.
    const QString bare = Z3I8ZECommand::SELECT_VIDEO.command();
    const QStringList best{QStringLiteral("--select-video=best")};

    QTest::newRow("default stream") << "clip" << "clip" << "Videos" << QList<StreamInfo>() << 0 << best;
    // The frame rate in the filter is cut to its whole part, not rounded: 29.97 gives "29*",
    // although the list shows the same stream as 30.0. The height does not go into the filter.
    QTest::newRow("width and fps") << "clip" << "clip" << "Videos" << several << 0
                                   << QStringList{bare, QStringLiteral("res=\"1920*\":frame=\"29*\"")};
    // Stream 1 has no frame rate, so the filter is left with the width and has no frame part at
    // all.
    QTest::newRow("width alone") << "clip" << "clip"
                                 << "Videos" << several << 1 << QStringList{bare, QStringLiteral("res=\"1280*\"")};
    // With a single stream there is nothing to choose between, so no filter is made from it, even
    // though this one has a width and a frame rate.
    QTest::newRow("one stream counts as default") << "clip" << "clip"
                                                  << "Videos" << QList<StreamInfo>{several.first()} << 0 << best;
    QTest::newRow("folder with a blank") << "clip" << "clip" << "My Videos" << QList<StreamInfo>() << 0 << best;
}

void tst_BasicConfigCard::singleTaskOptions()
{
    QFETCH(QString, fileName);
    QFETCH(QString, saveName);
    QFETCH(QString, folderName);
    QFETCH(QList<StreamInfo>, streams);
    QFETCH(int, current);
    QFETCH(QStringList, selection);

    const QString folder = m_settings.filePath(folderName);
    QVERIFY(cfg().set(cfg().saveFolder, folder, false));
    cfg().set(cfg().threadCount, 8, false);

    ProbeBasicCard card;
    card.urlLineEdit()->setText(QStringLiteral("a.m3u8"));
    card.fileNameLineEdit()->setText(fileName);
    // The streams have to go in after the address is set, because a new address puts the list back
    // to "Default" and would take them away again.
    if (!streams.isEmpty())
        card._onStreamInfosFetched(streams);
    QCOMPARE(card.streamInfoComboBox()->currentIndex(), 0);
    card.streamInfoComboBox()->setCurrentIndex(current);

    // Quotes are put round the folder only when it contains a blank. The blank may also come from
    // the work folder's own path, hence the check on the full path and not on the row's folder
    // name.
    const QString quoted = folder.contains(QLatin1Char(' ')) ? QLatin1Char('"') + folder + QLatin1Char('"') : folder;
    const QStringList expected = QStringList{QStringLiteral("a.m3u8"), QStringLiteral("--save-name=") + saveName,
                                             QStringLiteral("--save-dir=") + quoted,
                                             QStringLiteral("--tmp-dir=") + quoted, QStringLiteral("--thread-count=8")}
                                 + selection;
    // One address makes one task, a list in fixed order: address, save name, save folder,
    // temporary folder, thread count, then the stream selection. Other cases rely on these places
    // when they use at(2) or mid(5).
    const QList<QStringList> tasks = card.parseOptions();
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(tasks.first(), expected);
    // The child sees the folder as one argument without the quotes.
    QCOMPARE(toProcessArguments(tasks.first()).at(2), QStringLiteral("--save-dir=") + folder);
    // Only the quotes round the folder are taken off for the child process; those inside the
    // filter, as in res="1920*", belong to its text and must stay.
    QCOMPARE(toProcessArguments(tasks.first()).mid(5), selection);
}

void tst_BasicConfigCard::streamItemTexts_data()
{
    QTest::addColumn<StreamInfo>("info");
    QTest::addColumn<QString>("text");
    QTest::newRow("all three") << stream(1920, 1080, QStringLiteral("avc1"), 30.0)
                               << QString::fromUtf8("Resolution: 1920 × 1080; Codecs: avc1; Fps: 30.0");
    QTest::newRow("codecs alone") << stream(std::nullopt, std::nullopt, QStringLiteral("avc1"), std::nullopt)
                                  << "Codecs: avc1";
    QTest::newRow("nothing") << stream(std::nullopt, std::nullopt, std::nullopt, std::nullopt) << "";
    QTest::newRow("empty codecs") << stream(std::nullopt, std::nullopt, QString(), std::nullopt) << "";
    // Without a height the text stops after the width, with no "×" left hanging.
    QTest::newRow("width without height")
        << stream(1920, std::nullopt, std::nullopt, std::nullopt) << "Resolution: 1920";
    // Rounded to one place, 29.97 becomes 30.0; this is the text only, the filter for the
    // downloader still uses 29.
    QTest::newRow("fps rounded to one place") << stream(std::nullopt, std::nullopt, std::nullopt, 29.97) << "Fps: 30.0";
    // A rate of zero is a value and is shown, in contrast to an absent one, which leaves the Fps
    // part out.
    QTest::newRow("fps zero shown") << stream(std::nullopt, std::nullopt, std::nullopt, 0.0) << "Fps: 0.0";
}

void tst_BasicConfigCard::streamItemTexts()
{
    QFETCH(StreamInfo, info);
    QFETCH(QString, text);

    ProbeBasicCard card;
    // A second stream is added because a list of one counts as the default choice; the stream
    // under test stays at index 0, the one selected at first.
    card._onStreamInfosFetched({info, stream(640, 360, std::nullopt, std::nullopt)});
    QCOMPARE(card.streamInfoComboBox()->count(), 2);
    QCOMPARE(card.streamInfoComboBox()->itemText(0), text);
    QCOMPARE(card.streamInfoComboBox()->currentIndex(), 0);
    // The item carries the whole stream as its data, so nothing has to be read back from the
    // rounded text.
    QCOMPARE(card.streamInfoComboBox()->itemData(0).value<StreamInfo>(), info);

    // An empty answer puts "Default" back, without stream data.
    card._onStreamInfosFetched({});
    QCOMPARE(card.streamInfoComboBox()->count(), 1);
    QCOMPARE(card.streamInfoComboBox()->currentText(), QStringLiteral("Default"));
    QVERIFY(!card.streamInfoComboBox()->currentData().isValid());
}

void tst_BasicConfigCard::batchOptions_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("tasks"); // "address|save name" per task

    QTest::newRow("two lines") << QByteArray("a b,http://h/1.m3u8\nc, http://h/2.mpd ")
                               << QStringList{"http://h/1.m3u8|a_b", "http://h/2.mpd|c"};
    // A well-formed line whose name or address comes to nothing is left out alone; the task on the
    // other line is still made.
    QTest::newRow("name that sanitises to nothing")
        << QByteArray(" .. ,http://h/1.m3u8\nc,http://h/2.m3u8") << QStringList{"http://h/2.m3u8|c"};
    QTest::newRow("blank address") << QByteArray("a, \nc,http://h/2.m3u8") << QStringList{"http://h/2.m3u8|c"};
    // A line that is not one name, one comma and one address refuses the entire file: the good
    // first line gives no task either. An empty line in the middle has the same effect.
    QTest::newRow("line with two commas") << QByteArray("a,http://h/1.m3u8\nb,c,d") << QStringList();
    QTest::newRow("empty line") << QByteArray("a,http://h/1.m3u8\n\nc,http://h/2.m3u8") << QStringList();
    // The byte 0xFF cannot occur in UTF-8, so the content as a whole cannot be read as text and no
    // task is formed.
    QTest::newRow("not utf-8") << QByteArray("a,http://h/\xff.m3u8") << QStringList();
    // As a Windows editor saves it: the mark is no part of the first name.
    QTest::newRow("byte-order mark, CRLF")
        << QByteArray("\xEF\xBB\xBF" "a,http://h/1.m3u8\r\nb,http://h/2.m3u8\r\n")
        << QStringList{"http://h/1.m3u8|a", "http://h/2.m3u8|b"};
}

void tst_BasicConfigCard::batchOptions()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, tasks);

    const QString folder = m_settings.filePath(QStringLiteral("Videos"));
    QVERIFY(cfg().set(cfg().saveFolder, folder, false));
    cfg().set(cfg().threadCount, 4, false);
    const QString path = m_settings.filePath(QStringLiteral("list.txt"));
    QVERIFY(testsupport::writeFile(path, content));

    ProbeBasicCard card;
    // This name must appear in none of the tasks, as each takes its name from its line in the
    // file.
    card.fileNameLineEdit()->setText(QStringLiteral("ignored"));
    // The blanks round the path check that it is trimmed before its suffix is judged and again
    // before the file is opened.
    card.urlLineEdit()->setText(QStringLiteral(" ") + path + QStringLiteral(" "));
    QVERIFY(card.downloadButton()->isEnabled());
    // A batch file has no single stream list to fetch, so there is no parser and the list keeps
    // its one "Default" item.
    QVERIFY(!card.mediaParser());
    QCOMPARE(card.streamInfoComboBox()->count(), 1);

    QList<QStringList> expected;
    for (const QString &task : tasks) {
        const QStringList parts = task.split(QLatin1Char('|'));
        // The folders are written here without quotes, which holds as long as the path of the work
        // folder has no blank in it.
        expected.append({parts[0], QStringLiteral("--save-name=") + parts[1], QStringLiteral("--save-dir=") + folder,
                         QStringLiteral("--tmp-dir=") + folder, QStringLiteral("--thread-count=4"),
                         QStringLiteral("--select-video=best")});
    }
    QCOMPARE(card.parseOptions(), expected);

    // The file is read anew at each parseOptions() call. With the file gone the same card gives no
    // tasks, rather than those of the earlier reading.
    QFile::remove(path);
    QCOMPARE(card.parseOptions(), QList<QStringList>());
}

void tst_BasicConfigCard::fetchFillsStreamList()
{
    const QString path = m_settings.filePath(QStringLiteral("three.m3u8"));
    QVERIFY(testsupport::writeFile(path, kThreeStreams));
    const QString empty = m_settings.filePath(QStringLiteral("empty.m3u8"));
    // This is a playlist of segments, valid but with no variants to choose from, so its stream
    // list is empty.
    QVERIFY(testsupport::writeFile(empty, "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4.0,\nseg0.ts\n#EXT-X-ENDLIST\n"));

    BasicConfigCard card;
    card.fileNameLineEdit()->setText(QStringLiteral("clip"));
    card.urlLineEdit()->setText(path);
    QVERIFY(card.mediaParser());
    QCOMPARE(card.mediaParser()->url(), path);
    // The fetch ends outside this call, so the case keeps the event loop running until the three
    // items are in. The limit of 20 seconds matters only when they never come.
    QTRY_COMPARE_WITH_TIMEOUT(card.streamInfoComboBox()->count(), 3, 20000);
    QCOMPARE(card.streamInfoComboBox()->itemText(0),
             QString::fromUtf8("Resolution: 1920 × 1080; Codecs: avc1.640028; Fps: 30.0"));
    // The third variant states no resolution and no frame rate, so its text has the codecs alone.
    QCOMPARE(card.streamInfoComboBox()->itemText(2), QStringLiteral("Codecs: mp4a.40.2"));
    QCOMPARE(card.parseOptions().first().mid(5),
             (QStringList{QStringLiteral("--select-video"), QStringLiteral("res=\"1920*\":frame=\"29*\"")}));

    // A playlist without variants: "Default" again.
    card.urlLineEdit()->setText(empty);
    QTRY_COMPARE_WITH_TIMEOUT(card.streamInfoComboBox()->count(), 1, 20000);
    QCOMPARE(card.streamInfoComboBox()->currentText(), QStringLiteral("Default"));

    // Anything unsupported drops the parser at once.
    card.urlLineEdit()->setText(path);
    // The list is filled once more so that the clearing below has something to remove; straight
    // after the empty playlist, a count of 1 would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(card.streamInfoComboBox()->count(), 3, 20000);
    card.urlLineEdit()->clear();
    QVERIFY(!card.mediaParser());
    QCOMPARE(card.streamInfoComboBox()->count(), 1);
    QVERIFY(!card.downloadButton()->isEnabled());
}

void tst_BasicConfigCard::dashSetAttributes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filter");

    // The third column is what the downloader gets and the second what the user sees: a rate of
    // 29.97 or the like reads 30.0 in one and 29 in the other.
    QTest::newRow("all from the set") << 0 << QString::fromUtf8("Resolution: 1920 × 1080; Codecs: avc1.640028; Fps: 30.0")
                                      << "res=\"1920*\":frame=\"29*\"";
    QTest::newRow("all its own") << 1 << QString::fromUtf8("Resolution: 1280 × 720; Codecs: avc1.64001f; Fps: 25.0")
                                 << "res=\"1280*\":frame=\"25*\"";
    // Values are merged one by one: this entry has its own size of 960 × 540 and still takes
    // codecs and frame rate from the set.
    QTest::newRow("size its own") << 2 << QString::fromUtf8("Resolution: 960 × 540; Codecs: avc1.640028; Fps: 30.0")
                                  << "res=\"960*\":frame=\"29*\"";
    // With no rate on either level, both the Fps part of the text and the frame part of the filter
    // are left out.
    QTest::newRow("no frame rate anywhere") << 3 << QString::fromUtf8("Resolution: 640 × 360; Codecs: vp09.00.30.08")
                                            << "res=\"640*\"";
}

// What a DASH set states for its representations reaches the choice and the
// filter handed to the downloader alike.
void tst_BasicConfigCard::dashSetAttributes()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, filter);

    BasicConfigCard card;
    card.fileNameLineEdit()->setText(QStringLiteral("clip"));
    card.urlLineEdit()->setText(testsupport::sourceDataDir() + QStringLiteral("/app/data/dash/set_attributes.mpd"));
    QTRY_COMPARE_WITH_TIMEOUT(card.streamInfoComboBox()->count(), 4, 20000);
    // The card is never shown, so isVisible() would be false whatever happened. isVisibleTo()
    // tells whether the notice would be seen if the card were.
    QVERIFY(!card.streamInfoNotice()->isVisibleTo(&card));
    card.streamInfoComboBox()->setCurrentIndex(index);
    QCOMPARE(card.streamInfoComboBox()->currentText(), text);
    QCOMPARE(card.parseOptions().first().mid(5), (QStringList{QStringLiteral("--select-video"), filter}));
}

void tst_BasicConfigCard::staleAnswerIsDropped()
{
    testsupport::HttpTestServer server;
    QVERIFY(server.start());
    server.setStall(QStringLiteral("/a.m3u8"));
    const QString b = m_settings.filePath(QStringLiteral("b.m3u8"));
    QVERIFY(testsupport::writeFile(b, kThreeStreams));

    BasicConfigCard card;
    card.fileNameLineEdit()->setText(QStringLiteral("clip"));
    card.urlLineEdit()->setText(server.url(QStringLiteral("/a.m3u8")).toString());
    // The parser has to be taken now, since the card gives up its own pointer to it as soon as the
    // next address is set.
    const std::shared_ptr<MediaParser> stalled = card.mediaParser();
    QVERIFY(stalled);
    // Waiting for the hit makes sure that the first fetch is really under way at the server before
    // its address is replaced.
    QTRY_COMPARE_WITH_TIMEOUT(server.hits(QStringLiteral("/a.m3u8")), 1, 20000);

    card.urlLineEdit()->setText(b);
    QTRY_COMPARE_WITH_TIMEOUT(card.streamInfoComboBox()->count(), 3, 20000);
    // The stalled address answers with an empty list after its time-out.
    QVERIFY(waitForFetchEnd(stalled));
    QCOMPARE(card.streamInfoComboBox()->count(), 3);
    // Nor is its failure said of the address in the field.
    QVERIFY(!card.streamInfoNotice()->isVisibleTo(&card));
    QCOMPARE(card.parseOptions().first().mid(5),
             (QStringList{QStringLiteral("--select-video"), QStringLiteral("res=\"1920*\":frame=\"29*\"")}));
}

void tst_BasicConfigCard::cardDeletedDuringFetch()
{
    testsupport::HttpTestServer server;
    QVERIFY(server.start());
    server.setStall(QStringLiteral("/a.m3u8"));

    // Made with new so that it can be destroyed in the middle of the case, while its fetch still
    // waits for the server.
    auto *card = new BasicConfigCard;
    QPointer<BasicConfigCard> guard(card);
    card->urlLineEdit()->setText(server.url(QStringLiteral("/a.m3u8")).toString());
    const std::shared_ptr<MediaParser> stalled = card->mediaParser();
    QVERIFY(stalled);
    QTRY_COMPARE_WITH_TIMEOUT(server.hits(QStringLiteral("/a.m3u8")), 1, 20000);
    delete card;
    QVERIFY(!guard);
    // The event loop goes on running here with the card gone, so a late answer that still reached
    // for it would do so now. It also keeps the server alive until the fetch has ended.
    QVERIFY(waitForFetchEnd(stalled));
}

// Typed key by key, the address passes through "….m3u" on its way to
// "….m3u8": only the address the typing rests at is fetched.
void tst_BasicConfigCard::typedAddressWaitsForAPause()
{
    testsupport::HttpTestServer server;
    QVERIFY(server.start());
    server.setBody(QStringLiteral("/live/a.m3u8"), kThreeStreams, "application/vnd.apple.mpegurl");
    // Opened before the typing starts, so that the entries checked further down are those this
    // case caused.
    testsupport::LogTail log(Logger::get(QStringLiteral("download"))->logFile());

    BasicConfigCard card;
    card.fileNameLineEdit()->setText(QStringLiteral("clip"));
    QTest::keyClicks(card.urlLineEdit(), server.url(QStringLiteral("/live/a.m3u8")).toString());
    // The parser of what is typed is at hand at once, for a Download pressed now.
    QVERIFY(card.mediaParser());
    QCOMPARE(card.mediaParser()->url(), server.url(QStringLiteral("/live/a.m3u8")).toString());
    // The parser is there already but the fetch is not: the running timer is the pause that typing
    // has to outlast.
    QVERIFY(card.streamListTimer()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(card.streamInfoComboBox()->count(), 3, 20000);
    QCOMPARE(server.hits(QStringLiteral("/live/a.m3u")), 0);
    QCOMPARE(server.hits(QStringLiteral("/live/a.m3u8")), 1);
    QCOMPARE(log.entries(QStringLiteral("ERROR")), QStringList());

    // A key more after the pause: the list of the address in the field, fetched anew.
    QTest::keyClicks(card.urlLineEdit(), QStringLiteral("?v=2"));
    // The old list goes at the first key, before the new one is fetched, so streams of the former
    // address cannot be chosen for the new one.
    QCOMPARE(card.streamInfoComboBox()->count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(card.streamInfoComboBox()->count(), 3, 20000);
    // The hits are counted by path without the query, so "?v=2" raises the same counter from 1 to
    // 2. That it is not 5 shows that the four keys led to a single fetch.
    QCOMPARE(server.hits(QStringLiteral("/live/a.m3u8")), 2);
}

void tst_BasicConfigCard::wholeAddressFetchedAtOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("pasted") << "paste";
    QTest::newRow("pasted over a selection") << "paste over";
    QTest::newRow("typed, then Enter") << "enter";
    QTest::newRow("opened or dropped (set by the program)") << "set";
}

// A paste is not typing: the address comes whole, and so it does from
// "Open File" and a drop; Enter ends the typing.
void tst_BasicConfigCard::wholeAddressFetchedAtOnce()
{
    QFETCH(QString, how);
    testsupport::HttpTestServer server;
    QVERIFY(server.start());
    server.setBody(QStringLiteral("/live/a.m3u8"), kThreeStreams, "application/vnd.apple.mpegurl");
    const QString address = server.url(QStringLiteral("/live/a.m3u8")).toString();

    BasicConfigCard card;
    card.fileNameLineEdit()->setText(QStringLiteral("clip"));
    if (how.startsWith(QLatin1String("paste"))) {
        QGuiApplication::clipboard()->setText(address);
        // Checks that the clipboard took the text, so that a platform without a working one fails
        // here and not as a fault of the paste.
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
        if (how == QLatin1String("paste over")) {
            // The typed address has none of the accepted suffixes, so it starts no fetch of its
            // own; the paste then replaces it whole because all of it is selected.
            QTest::keyClicks(card.urlLineEdit(), QStringLiteral("https://example.org/"));
            card.urlLineEdit()->selectAll();
        }
        QTest::keySequence(card.urlLineEdit(), QKeySequence::Paste);
    } else if (how == QLatin1String("enter")) {
        QTest::keyClicks(card.urlLineEdit(), address);
        // Shows that the typing alone left the fetch waiting, so it is the Enter key that ends the
        // wait.
        QVERIFY(card.streamListTimer()->isActive());
        QTest::keyClick(card.urlLineEdit(), Qt::Key_Return);
    } else {
        card.urlLineEdit()->setText(address);
    }
    QCOMPARE(card.urlLineEdit()->text(), address);
    QVERIFY(card.mediaParser());
    // Fetched now, not after a pause.
    QVERIFY(!card.streamListTimer()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(card.streamInfoComboBox()->count(), 3, 20000);
    QCOMPARE(server.hits(QStringLiteral("/live/a.m3u8")), 1);
    QCOMPARE(server.hits(QStringLiteral("/live/a.m3u")), 0);
}

// An address whose list was being fetched when the user typed on: that it
// could not be read is no error of the address in use.
void tst_BasicConfigCard::replacedAddressFailureIsANote()
{
    testsupport::HttpTestServer server;
    QVERIFY(server.start());
    server.setStatus(QStringLiteral("/live/a.m3u"), 404);
    // The delay holds back the 404 for a second, which leaves time to type the next key while the
    // request is still open.
    server.setDelay(QStringLiteral("/live/a.m3u"), 1000);
    server.setBody(QStringLiteral("/live/a.m3u8"), kThreeStreams, "application/vnd.apple.mpegurl");
    testsupport::LogTail log(Logger::get(QStringLiteral("download"))->logFile());

    BasicConfigCard card;
    card.fileNameLineEdit()->setText(QStringLiteral("clip"));
    card.urlLineEdit()->setText(server.url(QStringLiteral("/live/a.m3u")).toString());
    const std::shared_ptr<MediaParser> replaced = card.mediaParser();
    QVERIFY(replaced);
    QTRY_COMPARE_WITH_TIMEOUT(server.hits(QStringLiteral("/live/a.m3u")), 1, 20000);
    // Moves the cursor to the end without selecting, so the key is added and turns a.m3u into
    // a.m3u8.
    card.urlLineEdit()->end(false);
    QTest::keyClick(card.urlLineEdit(), '8');
    QCOMPARE(card.urlLineEdit()->text(), server.url(QStringLiteral("/live/a.m3u8")).toString());
    QVERIFY(replaced->isReplaced());

    QTRY_COMPARE_WITH_TIMEOUT(card.streamInfoComboBox()->count(), 3, 20000);
    const auto noted = [&] {
        return log.entries(QStringLiteral("INFO")).filter(QStringLiteral("an address since replaced")).size();
    };
    QTRY_COMPARE_WITH_TIMEOUT(noted(), 1, 20000);
    // The closing backquote is part of the search because "a.m3u" alone would also match an entry
    // about "a.m3u8".
    QVERIFY(log.entries(QStringLiteral("INFO")).filter(QStringLiteral("an address since replaced")).first().contains(
        server.url(QStringLiteral("/live/a.m3u")).toString() + QLatin1Char('`')));
    QCOMPARE(log.entries(QStringLiteral("ERROR")), QStringList());
    // Nor is its failure said beside the stream choice.
    QVERIFY(!card.streamInfoNotice()->isVisibleTo(&card));
}

void tst_BasicConfigCard::chooseSaveFolder_data()
{
    QTest::addColumn<QString>("answer"); // below the work folder; empty: cancelled
    QTest::addColumn<bool>("changes");
    QTest::newRow("cancelled") << "" << false;
    QTest::newRow("chosen") << "Chosen" << true;
    QTest::newRow("blank in name") << "My Chosen" << true;
    QTest::newRow("backslash kept") << "a\\b" << true;
}

void tst_BasicConfigCard::chooseSaveFolder()
{
    QFETCH(QString, answer);
    QFETCH(bool, changes);

    const QString before = m_settings.filePath(QStringLiteral("Before"));
    QVERIFY(cfg().set(cfg().saveFolder, before, false));
    // The dialog answers folders that exist.
    const QString chosen = answer.isEmpty() ? QString() : m_settings.filePath(answer);
    // On a Unix disk "a\b" is one folder name with a backslash in it, not a folder inside another.
    QVERIFY(chosen.isEmpty() || QDir().mkpath(chosen));

    BasicConfigCard card;
    QStringList asked;
    QWidget *askedParent = nullptr;
    // The chooser stands in for the real dialog, which would wait for a user. It notes each
    // question, so the comparison with one caption and one folder also proves that it was asked
    // just once.
    card.setFolderChooser([&](QWidget *parent, const QString &caption, const QString &dir) {
        asked << caption << dir;
        askedParent = parent;
        return chosen;
    });
    card.urlLineEdit()->setText(QStringLiteral("a.m3u8"));
    card.fileNameLineEdit()->setText(QStringLiteral("clip"));
    QCOMPARE(card.saveFolderGroup()->content(), before);
    // Forgets earlier saves so that saved() below speaks of the click alone; cancelling must not
    // write the settings.
    m_settings.forgetSave();

    QTest::mouseClick(card.saveFolderButton(), Qt::LeftButton);
    QCOMPARE(asked, (QStringList{QStringLiteral("Choose folder"), before}));
    QCOMPARE(askedParent, &card);
    const QString folder = changes ? chosen : before;
    QCOMPARE(card.saveFolderGroup()->content(), folder);
    // The folder item stores a backslash as a separator; the card keeps the chosen name.
    if (!folder.contains(QLatin1Char('\\')))
        QCOMPARE(cfg().get(cfg().saveFolder).toString(), folder);
    QCOMPARE(m_settings.saved(), changes);

    const QStringList argv = toProcessArguments(card.parseOptions().first());
    // Both folder arguments follow the choice, and "My Chosen" arrives without quotes, as the
    // child process is to see it.
    QCOMPARE(argv.at(2), QStringLiteral("--save-dir=") + folder);
    QCOMPARE(argv.at(3), QStringLiteral("--tmp-dir=") + folder);
}

void tst_BasicConfigCard::threadCountWrites()
{
    cfg().set(cfg().threadCount, 8, false);
    BasicConfigCard card;
    // Setting the value with false and building the card must not write the settings; the spin box
    // is filled from the setting and not the other way round.
    QVERIFY(!m_settings.saved());
    QCOMPARE(card.threadCountSpinBox()->value(), 8);

    for (int expected : {9, 10}) {
        // Cleared in each round, or the save from the step to 9 would still count for the step to
        // 10.
        m_settings.forgetSave();
        card.threadCountSpinBox()->stepUp();
        QVERIFY(m_settings.saved());
        QCOMPARE(m_settings.savedDownloaderGroup().value(QStringLiteral("ThreadCount")).toInt(), expected);
    }
    // Without an address there is no task, whatever the thread count; with both fields filled, the
    // last value, 10, is in the fifth place of the command line.
    QCOMPARE(card.parseOptions(), QList<QStringList>());
    card.urlLineEdit()->setText(QStringLiteral("a.m3u8"));
    card.fileNameLineEdit()->setText(QStringLiteral("clip"));
    QCOMPARE(card.parseOptions().first().at(4), QStringLiteral("--thread-count=10"));
}

// The cards are widgets and need a QApplication, which this main() creates. The .moc include after
// it is needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_BasicConfigCard)
#include "tst_basic_config_card.moc"
