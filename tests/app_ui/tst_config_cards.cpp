/*
 * Builds the config cards, singly or as a whole page, changes them as a user would, and compares
 * the widgets, the options from parseOptions and what was saved. Many tests take their rows from a
 * function with the same name plus _data. The tests share the global cfg() and one settings
 * fixture, so a test puts its starting values in place with set(..., false), which does not save,
 * before it builds a card. After that, saved() tells whether the card itself wrote something, and
 * forgetSave() clears that answer between two steps.
 */
#include "app/common/config.h"
#include "app/common/icon.h"
#include "app/components/config_cards/advance_config_card.h"
#include "app/components/config_cards/decryption_config_card.h"
#include "app/components/config_cards/live_config_card.h"
#include "app/components/config_cards/mux_config_card.h"
#include "app/components/config_cards/proxy_config_card.h"
#include "app/components/config_cards/time_spin_box.h"
#include "app/service/z3i8ze_command.h"
#include "config_card_fixture.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/spin_box.h"
#include "toolkit/components/widgets/switch_button.h"

#include <QtTest>

#include <QDir>
#include <QTranslator>

#include <functional>
#include <memory>

using namespace cadmora;

namespace {

// The order is part of the expectation. Tests cut the list at index 3, because header, speed and
// ad keyword options come between the first three entries and the seven switches.
const QStringList kAdvanceDefaults{"--http-request-timeout=100",  "--download-retry-count=3",  "--sub-format=SRT",
                                   "--auto-select=False",         "--binary-merge=False",      "--del-after-done=True",
                                   "--check-segments-count=True", "--append-url-params=False", "--no-date-info=False",
                                   "--concurrent-download=False"};
// Listed in the row order of the card, so that entry i belongs to switch i in
// switchRowsStartFromTheirItems.
const QStringList kLiveDefaults{"--live-real-time-merge=True", "--live-keep-segments=False", "--live-pipe-mux=False",
                                "--live-fix-vtt-by-audio=False"};

QString programFolder()
{
    return QDir::currentPath();
}

// A function rather than a constant, because the path depends on the current folder at run time.
// Tests address the engine as entry 1 and its program as entry 2.
QStringList decryptionDefaults()
{
    return {"--mp4-real-time-decryption=True", "--decryption-engine=FFMPEG",
            "--decryption-binary-path=" + programFolder() + "/tools/ffmpeg"};
}

// QIcon has no comparison of its own, so two icons count as equal when they render to the same 20
// by 20 image.
QImage pictureOf(const QIcon &icon)
{
    return icon.pixmap(QSize(20, 20)).toImage();
}

// The rows of a card that carry a switch, in row order.
QList<SwitchButton *> switchesOf(QWidget *card)
{
    // The order is that of the card's child objects. Tests pick switches by index, so a new row in
    // the middle of a card shifts them.
    return card->findChildren<SwitchButton *>();
}

} // namespace

class tst_ConfigCards : public QObject
{
    Q_OBJECT

private slots:
    // If this check fails, QtTest runs none of the test functions, so no card is built on settings
    // that did not start.
    void initTestCase() { QVERIFY(m_settings.start()); }
    // QtTest calls this before each test function and again before each data row, so a row does
    // not inherit the settings of the row before.
    void init() { m_settings.reset(); }

    void switchRowsStartFromTheirItems_data();
    void switchRowsStartFromTheirItems();
    void switchWritesEveryChange();
    void switchTextsTranslated_data();
    void switchTextsTranslated();

    void advanceOptions_data();
    void advanceOptions();
    void headerErrorMark_data();
    void headerErrorMark();
    void proxyOptions_data();
    void proxyOptions();
    void proxyFieldFollowsSwitch();
    void liveOptions_data();
    void liveOptions();
    void decryptionOptions_data();
    void decryptionOptions();
    void decryptionEngineChoice();
    void decryptionFileChoices();
    void muxOptions_data();
    void muxOptions();

    void spinBoxesKeepRanges_data();
    void spinBoxesKeepRanges();
    void boundFieldsWriteTheirItems_data();
    void boundFieldsWriteTheirItems();
    void storedValuesArriveCorrected_data();
    void storedValuesArriveCorrected();
    void pageDefaults();
    void writesOnlyWhereStored();

private:
    cardtest::SettingsFixture m_settings;
};

// ---------------------------------------------------------------- switch rows

void tst_ConfigCards::switchRowsStartFromTheirItems_data()
{
    // The rows write their JSON with single quotes, which the fixture's load accepts and which
    // need no escaping in C++.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QList<bool>>("states");
    QTest::newRow("defaults") << QByteArray("{}") << QList<bool>{true, false, false, false};
    // Only two of the four items are stored; the other two keep their defaults, which gives off,
    // off, on, off.
    QTest::newRow("stored") << QByteArray("{'Z3I8ZE': {'LiveRealTimeMerge': false, 'LivePipeMux': true}}")
                            << QList<bool>{false, false, true, false};
    // A string in place of a boolean reads as true: 'yes' turns on keep segments, which is off by
    // default.
    QTest::newRow("not a boolean") << QByteArray("{'Z3I8ZE': {'LiveKeepSegments': 'yes'}}")
                                   << QList<bool>{true, true, false, false};
}

void tst_ConfigCards::switchRowsStartFromTheirItems()
{
    QFETCH(QByteArray, json);
    QFETCH(QList<bool>, states);
    QVERIFY(m_settings.load(json.constData()));

    LiveConfigCard card;
    // Building a card only reads its items. A write here would save settings the user never
    // touched.
    QVERIFY(!m_settings.saved());
    const QList<SwitchButton *> switches = switchesOf(&card);
    // Compares pointers, which ties each index used below to a named switch.
    QCOMPARE(switches, (QList<SwitchButton *>{card.realtimeMergeButton(), card.keepSegmentButton(), card.pipeMuxButton(),
                                              card.fixVttButton()}));
    QStringList expected;
    for (int i = 0; i < switches.size(); ++i) {
        QCOMPARE(switches[i]->isChecked(), states[i]);
        QCOMPARE(switches[i]->getText(), states[i] ? QStringLiteral("On") : QStringLiteral("Off"));
        QCOMPARE(switches[i]->indicatorPos, lumetta::IndicatorPosition::RIGHT);
        // Keeps the part before the equals sign and adds the expected state:
        // "--live-pipe-mux=False" becomes "--live-pipe-mux=True" in the row that stores true.
        expected << kLiveDefaults[i].section('=', 0, 0) + (states[i] ? "=True" : "=False");
    }
    // The switch carries its option name and its config item as dynamic properties. The item is
    // compared by address, so another item with the same value would not pass.
    QCOMPARE(switches[2]->property("command").toString(), QStringLiteral("--live-pipe-mux"));
    QCOMPARE(switches[2]->property("config").value<lumetta::ConfigItem *>(), &cfg().livePipeMux);
    QCOMPARE(card.parseOptions(), expected);
}

void tst_ConfigCards::switchWritesEveryChange()
{
    AdvanceConfigCard card;
    // Index 1, because index 0 is the image-segments switch, which gives no option. The property
    // check below catches a changed row order.
    SwitchButton *autoSelect = switchesOf(&card).at(1);
    QCOMPARE(autoSelect->property("command").toString(), QStringLiteral("--auto-select"));

    // The state it has already: nothing to write.
    autoSelect->setChecked(false);
    QVERIFY(!m_settings.saved());

    autoSelect->setChecked(true);
    QVERIFY(m_settings.saved());
    QCOMPARE(m_settings.savedDownloaderGroup().value("AutoSelect").toBool(), true);
    // Without this the save made by setChecked would still count, and the mouse click could go
    // unsaved unnoticed.
    m_settings.forgetSave();
    QTest::mouseClick(autoSelect->indicator, Qt::LeftButton);
    QVERIFY(!autoSelect->isChecked());
    QVERIFY(m_settings.saved());
    QCOMPARE(cfg().get(cfg().autoSelect).toBool(), false);
    QCOMPARE(autoSelect->getText(), QStringLiteral("Off"));

    // The switch does not follow its item afterwards.
    cfg().set(cfg().autoSelect, true, false);
    QVERIFY(!autoSelect->isChecked());
}

void tst_ConfigCards::switchTextsTranslated_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("title");
    QTest::newRow("zh_CN") << "zh_CN" << QString::fromUtf8("启用") << QString::fromUtf8("关闭")
                           << QString::fromUtf8("直播设置");
    QTest::newRow("zh_HK") << "zh_HK" << QString::fromUtf8("啟用") << QString::fromUtf8("關閉")
                           << QString::fromUtf8("直播設置");
}

void tst_ConfigCards::switchTextsTranslated()
{
    QFETCH(QString, locale);
    QFETCH(QString, on);
    QFETCH(QString, off);
    QFETCH(QString, title);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/app/i18n/app.%1.qm").arg(locale)));
    // The cards take their texts while they are built, so the translator has to be installed
    // first. It is gone before the checks, which shows that the texts stay as they were built.
    QCoreApplication::installTranslator(&translator);
    LiveConfigCard live;
    DecryptionConfigCard decryption;
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(live.getTitle(), title);
    // Real-time merge is on by default and keep segments is off, so one untouched card shows both
    // texts.
    QCOMPARE(live.realtimeMergeButton()->getText(), on);
    QCOMPARE(live.keepSegmentButton()->getText(), off);
    QCOMPARE(decryption.mp4RealTimeDecryptionButton()->getOnText(), on);
    QCOMPARE(decryption.mp4RealTimeDecryptionButton()->getOffText(), off);
}

// ---------------------------------------------------------------- advanced card

void tst_ConfigCards::advanceOptions_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("adKeyword");
    QTest::addColumn<bool>("switchesOff");
    QTest::addColumn<QStringList>("expected");

    // Splits the defaults where the optional entries belong: timeout, retries and subtitle format
    // go before them, the switches after.
    const QStringList head = kAdvanceDefaults.mid(0, 3);
    const QStringList switches = kAdvanceDefaults.mid(3);
    // Gives each switch option the value False whatever its default: "--del-after-done=True"
    // becomes "--del-after-done=False".
    QStringList allOff;
    for (const QString &option : switches)
        allOff << option.section('=', 0, 0) + "=False";

    // A speed of -1 means no limit, so neither the number nor its unit gives an option. An empty
    // header box and an empty ad keyword add nothing either.
    QTest::newRow("defaults") << "" << -1 << "Mbps" << "" << false << kAdvanceDefaults;
    QTest::newRow("two headers")
        << "User-Agent: iOS\nCookie: a=b" << -1 << "Mbps" << "" << false
        << head + QStringList{"--header=\"User-Agent: iOS\"", "--header=\"Cookie: a=b\""} + switches;
    QTest::newRow("one kilobit")
        << "" << 1 << "Kbps" << "" << false << head + QStringList{"--max-speed=1Kbps"} + switches;
    // The blanks at both ends go, the one inside stays and makes the value quoted: " a b " becomes
    // "a b" in quotes, while "ad" further down stays bare.
    QTest::newRow("ad keyword trimmed")
        << "" << -1 << "Mbps" << " a b " << false << head + QStringList{"--ad-keyword=\"a b\""} + switches;
    QTest::newRow("everything, in order")
        << "X: 1" << 5 << "Mbps" << "ad" << false
        << head + QStringList{"--header=\"X: 1\"", "--max-speed=5Mbps", "--ad-keyword=ad"} + switches;
    QTest::newRow("all switches off") << "" << -1 << "Mbps" << "" << true << head + allOff;
}

void tst_ConfigCards::advanceOptions()
{
    QFETCH(QString, header);
    QFETCH(int, speed);
    QFETCH(QString, unit);
    QFETCH(QString, adKeyword);
    QFETCH(bool, switchesOff);
    QFETCH(QStringList, expected);

    AdvanceConfigCard card;
    // All fields are set in code, so the expected lists depend on the row alone and not on stored
    // settings.
    card.httpHeaderEdit()->setPlainText(header);
    card.speedSpinBox()->setValue(speed);
    card.speedComboBox()->setCurrentText(unit);
    card.adLineEdit()->setText(adKeyword);
    const QList<SwitchButton *> switches = switchesOf(&card);
    // Eight switches stand against seven switch options in kAdvanceDefaults.
    QCOMPARE(switches.size(), 8);
    // The image-segments row gives no option in either state.
    switches.first()->setChecked(!switchesOff);
    if (switchesOff)
        for (SwitchButton *button : switches)
            button->setChecked(false);

    QCOMPARE(card.parseOptions(), expected);
}

void tst_ConfigCards::headerErrorMark_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("storedError");
    QTest::addColumn<bool>("typedError");

    QTest::newRow("headers") << "" << "User-Agent: iOS\nCookie: a=b" << false << false;
    // Lines that are empty or hold only blanks are no mistake and leave the box unmarked.
    QTest::newRow("blank lines") << "" << "\n  \n" << false << false;
    QTest::newRow("line without colon") << "" << "nonsense" << false << true;
    // One line without a colon is enough to mark the whole box, even next to a good one.
    QTest::newRow("one bad line of two") << "" << "A: b\nnonsense" << false << true;
    // The mark is set as soon as the card is built from a bad stored value, and it goes away once
    // the text is corrected.
    QTest::newRow("stored bad, then fixed") << "nonsense" << "A: b" << true << false;
}

void tst_ConfigCards::headerErrorMark()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, storedError);
    QFETCH(bool, typedError);

    // Has to come before the card, which reads the stored header while it is built.
    cfg().set(cfg().httpHeader, stored, false);
    AdvanceConfigCard card;
    QCOMPARE(card.httpHeaderEdit()->isError(), storedError);
    card.httpHeaderEdit()->setPlainText(typed);
    QCOMPARE(card.httpHeaderEdit()->isError(), typedError);
    // Passed on as typed all the same.
    const QStringList options = card.parseOptions();
    // In these rows a good line has exactly one colon and a bad row has one line without any, so
    // colons plus one for the error give the number of options. "A: b\nnonsense" gives 1 + 1 = 2.
    QCOMPARE(options.filter(QStringLiteral("--header=")).size(), typed.count(QLatin1Char(':')) + (typedError ? 1 : 0));
}

// ---------------------------------------------------------------- proxy card

void tst_ConfigCards::proxyOptions_data()
{
    QTest::addColumn<bool>("systemProxy");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // What the settings hold after parseOptions; "old" means that the earlier value was not
    // overwritten.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("error");

    const QString off = "--use-system-proxy=False";
    // With the system proxy on, the typed address is neither passed on nor stored, although it is
    // valid.
    QTest::newRow("system proxy") << true << "http://127.0.0.1:8080" << QStringList() << "old" << false;
    QTest::newRow("off, empty") << false << "" << QStringList{off} << "old" << false;
    // Blanks alone count as an empty field: there is no proxy option, and the stored address
    // survives.
    QTest::newRow("off, blanks") << false << "   " << QStringList{off} << "old" << false;
    // The option and the stored value lose the outer blanks, and the blanks do not count as an
    // error.
    QTest::newRow("off, trimmed") << false << "  http://127.0.0.1:8080  "
                                  << QStringList{off, "--custom-proxy=http://127.0.0.1:8080"} << "http://127.0.0.1:8080"
                                  << false;
    QTest::newRow("with user info") << false << "socks5://u:p@127.0.0.1:1080"
                                    << QStringList{off, "--custom-proxy=socks5://u:p@127.0.0.1:1080"}
                                    << "socks5://u:p@127.0.0.1:1080" << false;
    // The error mark is only a hint. The address is still passed on and stored as typed.
    QTest::newRow("no scheme") << false << "127.0.0.1:8080" << QStringList{off, "--custom-proxy=127.0.0.1:8080"}
                               << "127.0.0.1:8080" << true;
    // In URL syntax this reads as a scheme named localhost followed by 8080, so finding some
    // scheme is not enough to accept an address.
    QTest::newRow("host name as scheme") << false << "localhost:8080"
                                         << QStringList{off, "--custom-proxy=localhost:8080"} << "localhost:8080"
                                         << true;
    QTest::newRow("with a path") << false << "http://127.0.0.1:8080/x"
                                 << QStringList{off, "--custom-proxy=http://127.0.0.1:8080/x"}
                                 << "http://127.0.0.1:8080/x" << true;
}

void tst_ConfigCards::proxyOptions()
{
    QFETCH(bool, systemProxy);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QString, stored);
    QFETCH(bool, error);

    // A known earlier value, so that an overwritten setting can be told from one left alone.
    cfg().set(cfg().customProxy, QStringLiteral("old"), false);
    cfg().set(cfg().useSystemProxy, systemProxy, false);
    ProxyConfigCard card;
    QCOMPARE(card.proxyLineEdit()->text(), QStringLiteral("old"));
    card.proxyLineEdit()->setText(text);
    QCOMPARE(card.proxyLineEdit()->isError(), error);
    // Typing marks errors at once but does not save; the address is stored only when parseOptions
    // uses it.
    QVERIFY(!m_settings.saved());

    QCOMPARE(card.parseOptions(), expected);
    QCOMPARE(cfg().get(cfg().customProxy).toString(), stored);
    // A save is expected only when the value changed, so rows that leave "old" in place must not
    // write the file.
    QCOMPARE(m_settings.saved(), stored != QLatin1String("old"));
    // The field keeps what was typed.
    QCOMPARE(card.proxyLineEdit()->text(), text);

    // Every further task of a batch gets the same, without another save.
    m_settings.forgetSave();
    QCOMPARE(card.parseOptions(), expected);
    QVERIFY(!m_settings.saved());
}

void tst_ConfigCards::proxyFieldFollowsSwitch()
{
    cfg().set(cfg().customProxy, QStringLiteral("127.0.0.1:1"), false);
    ProxyConfigCard card;
    // Using the system proxy is the default after a reset, so the test starts with the field
    // disabled.
    QVERIFY(card.systemProxyButton()->isChecked());
    QVERIFY(!card.proxyLineEdit()->isEnabled());
    // A stored address the downloader would refuse is marked from the start.
    QVERIFY(card.proxyLineEdit()->isError());

    // Unlike the address, the switch is stored at once, without waiting for parseOptions.
    card.systemProxyButton()->setChecked(false);
    QVERIFY(card.proxyLineEdit()->isEnabled());
    QCOMPARE(cfg().get(cfg().useSystemProxy).toBool(), false);
    QVERIFY(m_settings.saved());
    card.proxyLineEdit()->setText(QStringLiteral("http://127.0.0.1:1"));
    QVERIFY(!card.proxyLineEdit()->isError());

    // Turning the system proxy back on only disables the field. The text stays for the next time,
    // but it no longer gives an option.
    card.systemProxyButton()->setChecked(true);
    QVERIFY(!card.proxyLineEdit()->isEnabled());
    QCOMPARE(card.proxyLineEdit()->text(), QStringLiteral("http://127.0.0.1:1"));
    QCOMPARE(card.parseOptions(), QStringList());
}

// ---------------------------------------------------------------- live card

void tst_ConfigCards::liveOptions_data()
{
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    // The text expected from the three boxes, empty when all are zero; in that case no limit
    // option is given.
    QTest::addColumn<QString>("limit");
    QTest::newRow("no limit") << 0 << 0 << 0 << "";
    QTest::newRow("an hour and a half") << 1 << 30 << 0 << "01:30:00";
    QTest::newRow("seconds only") << 0 << 0 << 5 << "00:00:05";
    // Hours are padded to two digits but not cut to two: 0 becomes 00, while 100000, the top of
    // the range, keeps all six digits.
    QTest::newRow("hours keep their digits") << 100000 << 0 << 0 << "100000:00:00";
    QTest::newRow("most of everything") << 99 << 59 << 59 << "99:59:59";
}

void tst_ConfigCards::liveOptions()
{
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QString, limit);

    LiveConfigCard card;
    TimeSpinBox *time = card.timeSpinBox();
    // Set and back to the row's values, as a user who changes their mind.
    time->hourSpinBox()->setValue(7);
    time->hourSpinBox()->setValue(hours);
    time->minuteSpinBox()->setValue(minutes);
    time->secondsSpinBox()->setValue(seconds);
    QCOMPARE(time->time(), limit);

    // The limit is the only option that may be missing, and it follows the four switches.
    QStringList expected = kLiveDefaults;
    if (!limit.isEmpty())
        expected << "--live-record-limit=" + limit;
    QCOMPARE(card.parseOptions(), expected);
    // The recording limit is not a stored setting; it lives in the three boxes alone.
    QVERIFY(!m_settings.saved());
}

// ---------------------------------------------------------------- decryption card

void tst_ConfigCards::decryptionOptions_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("keyFile"); // below the work folder; empty: none chosen
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("expectedTail"); // after the engine path

    QTest::newRow("defaults") << QByteArray("{}") << "" << "" << QStringList();
    // The tail is empty because only the engine entry differs, and the test replaces that one
    // itself.
    QTest::newRow("shaka packager") << QByteArray("{'Z3I8ZE': {'DecryptionEngine': 'Shaka Packager'}}") << ""
                                    << "" << QStringList();
    // A name the card does not know must end up as FFmpeg, in the list, in the icon and in the
    // option.
    QTest::newRow("unknown engine") << QByteArray("{'Z3I8ZE': {'DecryptionEngine': 'Enigma'}}") << ""
                                    << "" << QStringList();
    // The @ stands for the work folder, whose path is known only at run time; the test fills it
    // in.
    QTest::newRow("key file") << QByteArray("{}") << "keys.txt" << "" << QStringList{"--key-text-file=@/keys.txt"};
    // The quotes go around the path alone and not around the whole option.
    QTest::newRow("key file with a blank") << QByteArray("{}") << "my keys.txt"
                                           << "" << QStringList{"--key-text-file=\"@/my keys.txt\""};
    // Each line gives one option. The line feed at the end does not add an empty third key.
    QTest::newRow("two keys, trailing line feed") << QByteArray("{}") << "" << "k1:v1\nk2:v2\n"
                                                  << QStringList{"--key=k1:v1", "--key=k2:v2"};
    QTest::newRow("line feed only") << QByteArray("{}") << "" << "\n" << QStringList();
    // The key file comes before typed keys, and both are passed on when both are given.
    QTest::newRow("key with a blank") << QByteArray("{}") << "keys.txt"
                                      << "k1: v1" << QStringList{"--key-text-file=@/keys.txt", "--key=\"k1: v1\""};
}

void tst_ConfigCards::decryptionOptions()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, keyFile);
    QFETCH(QString, keys);
    QFETCH(QStringList, expectedTail);
    QVERIFY(m_settings.load(json.constData()));

    DecryptionConfigCard card;
    // Restoring the stored engine saves nothing.
    QVERIFY(!m_settings.saved());
    // Has to be in place before the click, because the click asks the chooser for a path.
    card.setFileChooser([&](QWidget *, const QString &, const QString &) { return m_settings.filePath(keyFile); });
    if (!keyFile.isEmpty())
        QTest::mouseClick(card.chooseKeyTextFileButton(), Qt::LeftButton);
    card.keyEdit()->setPlainText(keys);

    // Read back from the settings, so the test follows what was loaded. Anything other than Shaka
    // Packager, the unknown engine included, is expected to show as FFmpeg.
    const QString engine = cfg().get(cfg().decryptionEngine).toString();
    const bool shaka = engine == QLatin1String("Shaka Packager");
    QCOMPARE(card.engineComboBox()->currentText(), shaka ? engine : QStringLiteral("FFmpeg"));
    QCOMPARE(pictureOf(card.engineGroup()->icon()), pictureOf(shaka ? PNG::SHAKA_PACKAGER.icon() : Logo::FFMPEG.icon()));

    QStringList expected = decryptionDefaults();
    // The settings and the list use the readable name, the command line its own spelling with an
    // underscore.
    if (shaka)
        expected[1] = "--decryption-engine=SHAKA_PACKAGER";
    for (const QString &option : expectedTail)
        expected << QString(option).replace("@", m_settings.workPath());
    QCOMPARE(card.parseOptions(), expected);
    // Neither the key file nor the typed keys are written to the settings, even after the options
    // were built from them.
    QVERIFY(!m_settings.saved());
}

void tst_ConfigCards::decryptionEngineChoice()
{
    DecryptionConfigCard card;
    // Entry 1 is MP4Decrypt. It is stored under that name but passed on as MP4DECRYPT.
    card.engineComboBox()->setCurrentIndex(1);
    QCOMPARE(pictureOf(card.engineGroup()->icon()), pictureOf(Logo::BENTO.icon()));
    QVERIFY(m_settings.saved());
    QCOMPARE(m_settings.savedDownloaderGroup().value("DecryptionEngine").toString(), QStringLiteral("MP4Decrypt"));
    QCOMPARE(card.parseOptions().at(1), QStringLiteral("--decryption-engine=MP4DECRYPT"));
    // The engine and its program are chosen apart.
    QCOMPARE(card.parseOptions().at(2), decryptionDefaults().at(2));
}

void tst_ConfigCards::decryptionFileChoices()
{
    DecryptionConfigCard card;
    // The chooser captures this by reference, so a new value here changes the answer to the next
    // click without installing another chooser.
    QString answer;
    QStringList asked;
    card.setFileChooser([&](QWidget *, const QString &caption, const QString &dir) {
        asked << caption + "|" + dir;
        return answer;
    });
    // The default program path, which the row must show before anything is chosen.
    const QString stored = cfg().get(cfg().decryptionBinaryPath).toString();
    QCOMPARE(card.enginePathGroup()->content(), stored);

    // Cancelled, then the program already in force: nothing changes.
    for (const QString &same : {QString(), stored}) {
        answer = same;
        QTest::mouseClick(card.chooseEngineBinaryButton(), Qt::LeftButton);
        QVERIFY(!m_settings.saved());
        QCOMPARE(card.enginePathGroup()->content(), stored);
    }
    answer = m_settings.filePath("bin/mp4decrypt");
    QTest::mouseClick(card.chooseEngineBinaryButton(), Qt::LeftButton);
    QVERIFY(m_settings.saved());
    QCOMPARE(card.enginePathGroup()->content(), answer);
    // A new program changes entry 2 alone; the engine list keeps FFmpeg although the chosen file
    // is named mp4decrypt.
    QCOMPARE(card.parseOptions().at(2), "--decryption-binary-path=" + answer);
    QCOMPARE(card.engineComboBox()->currentText(), QStringLiteral("FFmpeg"));

    // A key file stays in force when the next choice is cancelled.
    m_settings.forgetSave();
    answer = m_settings.filePath("keys.txt");
    QTest::mouseClick(card.chooseKeyTextFileButton(), Qt::LeftButton);
    answer.clear();
    QTest::mouseClick(card.chooseKeyTextFileButton(), Qt::LeftButton);
    QCOMPARE(card.keyFileGroup()->content(), m_settings.filePath("keys.txt"));
    QCOMPARE(card.parseOptions().at(3), "--key-text-file=" + m_settings.filePath("keys.txt"));
    QVERIFY(!m_settings.saved());
    // Five clicks were made: two in the loop, one for the new program and two for the key file.
    // Each asked with the caption Choose and no start folder.
    QCOMPARE(asked, QStringList(5, QStringLiteral("Choose|")));
}

// ---------------------------------------------------------------- mux card

void tst_ConfigCards::muxOptions_data()
{
    QTest::addColumn<QString>("afterDone");
    QTest::addColumn<QString>("imports");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("stored");

    // Empty fields give no options, and an empty mux-after-done field leaves the stored value as
    // it was.
    QTest::newRow("empty") << "" << "" << QStringList() << "old";
    // The value is trimmed once for both uses, the option and the settings, while the field keeps
    // its blanks.
    QTest::newRow("trimmed and stored") << " format=mp4 "
                                        << "" << QStringList{"--mux-after-done=format=mp4"} << "format=mp4";
    // The blank in the path puts quotes around the whole value. The quotes typed inside are kept
    // and not escaped, so the option ends with two in a row.
    QTest::newRow("blank inside") << "format=mp4:muxer=ffmpeg:bin_path=\"/a b\""
                                  << "" << QStringList{"--mux-after-done=\"format=mp4:muxer=ffmpeg:bin_path=\"/a b\"\""}
                                  << "format=mp4:muxer=ffmpeg:bin_path=\"/a b\"";
    // One option per line, with the typed quotes kept. There are no blanks in these lines, so no
    // outer quotes are added, and the last line feed gives no empty import.
    QTest::newRow("imports as typed") << ""
        << "path=\"aud.m4a\":lang=eng:name=\"Audio\"\npath=\"eng.vtt\":lang=eng:name=\"English\"\n"
        << QStringList{"--mux-import=path=\"aud.m4a\":lang=eng:name=\"Audio\"",
                       "--mux-import=path=\"eng.vtt\":lang=eng:name=\"English\""} << "old";
    QTest::newRow("imports of blanks") << "" << "   " << QStringList() << "old";
}

void tst_ConfigCards::muxOptions()
{
    QFETCH(QString, afterDone);
    QFETCH(QString, imports);
    QFETCH(QStringList, expected);
    QFETCH(QString, stored);

    cfg().set(cfg().muxAfterDone, QStringLiteral("old"), false);
    MuxConfigCard card;
    QCOMPARE(card.muxAfterDoneLineEdit()->text(), QStringLiteral("old"));
    card.muxAfterDoneLineEdit()->setText(afterDone);
    card.muxImportEdit()->setPlainText(imports);
    // Both fields have been changed by now, yet nothing is written until parseOptions runs.
    QVERIFY(!m_settings.saved());

    QCOMPARE(card.parseOptions(), expected);
    QCOMPARE(cfg().get(cfg().muxAfterDone).toString(), stored);
    QCOMPARE(m_settings.saved(), stored != QLatin1String("old"));
    QCOMPARE(card.muxAfterDoneLineEdit()->text(), afterDone);
}

// ---------------------------------------------------------------- numbers

namespace {

// Every spin box of the page by a name.
CompactSpinBox *spinBoxOf(cardtest::CardPage &page, const QString &name)
{
    // The hash is built anew for each call, since its pointers belong to the page passed in and
    // are valid only as long as that page.
    const QHash<QString, CompactSpinBox *> boxes{
        {"threads", page.basic.threadCountSpinBox()},        {"timeout", page.advance.httpTimeoutSpinBox()},
        {"retries", page.advance.retryCountSpinBox()},       {"speed", page.advance.speedSpinBox()},
        {"hours", page.live.timeSpinBox()->hourSpinBox()},     {"minutes", page.live.timeSpinBox()->minuteSpinBox()},
        {"seconds", page.live.timeSpinBox()->secondsSpinBox()}};
    // An unknown name gives a null pointer, so a caller must use one of the names above or check
    // the result.
    return boxes.value(name);
}

} // namespace

void tst_ConfigCards::spinBoxesKeepRanges_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");

    // Letters are refused as they are typed, so the box keeps the 8 it started with.
    QTest::newRow("threads, letters") << "threads" << 1 << 1000 << "abc" << 8;
    // The range starts at 1, so the minus sign is refused and only the 5 gets in.
    QTest::newRow("threads, negative") << "threads" << 1 << 1000 << "-5" << 5;
    // The box refuses a digit that would exceed the maximum instead of clamping at the end: 1, 10,
    // 100 and 1000 pass, the next digits do not.
    QTest::newRow("threads, too many") << "threads" << 1 << 1000 << "100001" << 1000;
    QTest::newRow("timeout, too many") << "timeout" << 5 << 100000 << "1000000" << 100000;
    QTest::newRow("retries, letters") << "retries" << 1 << 1000 << "x" << 3;
    // Here the minus sign is allowed because the range starts at -1, but -5 lies below it, so the
    // value stays at -1.
    QTest::newRow("speed, below no limit") << "speed" << -1 << 1000000000 << "-5" << -1;
    // 10000 fits, but the last digit would make 100001, above the limit of 100000, so the result
    // is 10000 and not the maximum.
    QTest::newRow("hours, too many") << "hours" << 0 << 100000 << "100001" << 10000;
    // After the 6, the 0 would make 60, which is above 59, so 6 remains.
    QTest::newRow("minutes, too many") << "minutes" << 0 << 59 << "60" << 6;
    QTest::newRow("seconds, letters") << "seconds" << 0 << 59 << "abc" << 0;
}

void tst_ConfigCards::spinBoxesKeepRanges()
{
    QFETCH(QString, box);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, typed);
    QFETCH(int, value);

    // Gives the thread count a fixed start, on which the row with letters relies.
    cfg().set(cfg().threadCount, 8, false);
    cardtest::CardPage page;
    CompactSpinBox *spinBox = spinBoxOf(page, box);
    QVERIFY(spinBox);
    QCOMPARE(spinBox->minimum(), minimum);
    QCOMPARE(spinBox->maximum(), maximum);

    // The typed text has to replace the old number; otherwise its digits would be added to those
    // already there.
    spinBox->selectAll();
    QTest::keyClicks(spinBox, typed);
    QTest::keyClick(spinBox, Qt::Key_Return);
    QCOMPARE(spinBox->value(), value);
}

void tst_ConfigCards::boundFieldsWriteTheirItems_data()
{
    QTest::addColumn<QString>("field"); // a spin box of spinBoxOf, or "unit" or "subtitles"
    QTest::addColumn<QString>("key");   // in the stored group
    QTest::addColumn<QVariant>("value");

    // The values differ from the starting ones, for example 9 threads against 8, because setting
    // the same value again would not save.
    QTest::newRow("threads") << "threads" << "ThreadCount" << QVariant(9);
    QTest::newRow("timeout") << "timeout" << "HttpRequestTimeout" << QVariant(30);
    QTest::newRow("retries") << "retries" << "RetryCount" << QVariant(7);
    QTest::newRow("speed") << "speed" << "MaxSpeed" << QVariant(12);
    QTest::newRow("speed unit") << "unit" << "SpeedUnit" << QVariant(QStringLiteral("Kbps"));
    QTest::newRow("subtitle format") << "subtitles" << "SubtitleFormat" << QVariant(QStringLiteral("VTT"));
}

// Each change is stored at once, and the cards built afterwards start from it.
void tst_ConfigCards::boundFieldsWriteTheirItems()
{
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QVariant, value);

    cfg().set(cfg().threadCount, 8, false);
    const auto setField = [&](cardtest::CardPage &page, const QVariant &to) {
        if (field == QLatin1String("unit"))
            page.advance.speedComboBox()->setCurrentText(to.toString());
        else if (field == QLatin1String("subtitles"))
            page.advance.subtitleComboBox()->setCurrentText(to.toString());
        else
            spinBoxOf(page, field)->setValue(to.toInt());
    };
    // The return type is spelled out because the branches return a string or an integer, from
    // which a lambda cannot deduce one type.
    const auto fieldValue = [&](cardtest::CardPage &page) -> QVariant {
        if (field == QLatin1String("unit"))
            return page.advance.speedComboBox()->currentText();
        if (field == QLatin1String("subtitles"))
            return page.advance.subtitleComboBox()->currentText();
        return spinBoxOf(page, field)->value();
    };

    {
        // This page is destroyed at the end of the block, so the next page can get the value only
        // from the settings.
        cardtest::CardPage page;
        QVERIFY(!m_settings.saved());
        setField(page, value);
        QVERIFY(m_settings.saved());
        // JSON may hand a number back in another numeric type than int; QVariant compares the two
        // by value.
        QCOMPARE(m_settings.savedDownloaderGroup().value(key).toVariant(), value);
    }
    cardtest::CardPage next;
    QCOMPARE(fieldValue(next), value);
}

void tst_ConfigCards::storedValuesArriveCorrected_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("advance"); // the first three options of the advanced card
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("unit");

    // A fresh QSpinBox allows 0 to 99. A card that set the value before the range would turn the
    // timeout of 100 into 99 and the speed of -1 into 0.
    QTest::newRow("defaults above Qt's own maximum")
        << QByteArray("{}") << kAdvanceDefaults.mid(0, 3) << 8 << -1 << "Mbps";
    QTest::newRow("in range") << QByteArray("{'Z3I8ZE': {'ThreadCount': 64, 'HttpRequestTimeout': 30, "
                                            "'RetryCount': 7, 'SubtitleFormat': 'VTT', 'MaxSpeed': 12, "
                                            "'SpeedUnit': 'Kbps'}}")
                              << QStringList{"--http-request-timeout=30", "--download-retry-count=7",
                                             "--sub-format=VTT"} << 64 << 12 << "Kbps";
    // Numbers move to the nearest limit: 5000 threads become 1000, a timeout of 1 becomes 5, 0
    // retries become 1 and a speed of -7 becomes -1. Unknown texts fall back to the defaults SRT
    // and Mbps.
    QTest::newRow("out of range") << QByteArray("{'Z3I8ZE': {'ThreadCount': 5000, 'HttpRequestTimeout': 1, "
                                                "'RetryCount': 0, 'SubtitleFormat': 'ASS', 'MaxSpeed': -7, "
                                                "'SpeedUnit': 'Gbps'}}")
                                  << QStringList{"--http-request-timeout=5", "--download-retry-count=1",
                                                 "--sub-format=SRT"} << 1000 << -1 << "Mbps";
}

void tst_ConfigCards::storedValuesArriveCorrected()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, advance);
    QFETCH(int, threads);
    QFETCH(int, speed);
    QFETCH(QString, unit);

    // Set before loading, because the first row stores no thread count and must still find 8.
    cfg().set(cfg().threadCount, 8, false);
    QVERIFY(m_settings.load(json.constData()));
    cardtest::CardPage page;
    // The corrected values are used but not written back just because the page was opened.
    QVERIFY(!m_settings.saved());
    QCOMPARE(page.advance.parseOptions().mid(0, 3), advance);
    QCOMPARE(page.basic.threadCountSpinBox()->value(), threads);
    QCOMPARE(page.advance.speedSpinBox()->value(), speed);
    QCOMPARE(page.advance.speedComboBox()->currentText(), unit);
}

// ---------------------------------------------------------------- the page as a whole

void tst_ConfigCards::pageDefaults()
{
    const QString folder = m_settings.filePath("Videos");
    // The one folder is expected twice in the options, as save folder and as temporary folder.
    QVERIFY(cfg().set(cfg().saveFolder, folder, false));
    cfg().set(cfg().threadCount, 8, false);

    cardtest::CardPage page;
    QVERIFY(!m_settings.saved());
    page.basic.urlLineEdit()->setText("a.m3u8");
    page.basic.fileNameLineEdit()->setText("clip");

    const QStringList options = page.firstTask();
    const QStringList expected
        = QStringList{"a.m3u8",           "--save-name=clip",   "--save-dir=" + folder, "--tmp-dir=" + folder,
                      "--thread-count=8", "--select-video=best"}
          + kAdvanceDefaults + kLiveDefaults + decryptionDefaults();
    // 6 options from the basic card, 10 advanced, 4 live and 3 for decryption make 23; the proxy
    // and mux cards add none by default.
    QCOMPARE(options.size(), 23);
    QCOMPARE(options, expected);
    QVERIFY(!m_settings.saved());
}

void tst_ConfigCards::writesOnlyWhereStored()
{
    cardtest::CardPage page;
    QVERIFY(!m_settings.saved());

    // Every keystroke in the header box is stored at once.
    for (const char key : QByteArray("X: 1")) {
        // Cleared before each key, so that every one of the four characters has to cause a save of
        // its own.
        m_settings.forgetSave();
        QTest::keyClick(page.advance.httpHeaderEdit(), key);
        QVERIFY2(m_settings.saved(), QByteArray(1, key).constData());
    }
    QCOMPARE(m_settings.savedDownloaderGroup().value("HttpHeader").toString(), QStringLiteral("X: 1"));

    // These live in their fields only.
    m_settings.forgetSave();
    // The proxy field takes no typing while the system proxy is on. Turning the switch off is
    // itself stored, so that save is cleared again before the fields are filled.
    page.proxy.systemProxyButton()->setChecked(false);
    m_settings.forgetSave();
    QTest::keyClicks(page.advance.adLineEdit(), "ads");
    page.live.timeSpinBox()->minuteSpinBox()->setValue(3);
    QTest::keyClicks(page.decryption.keyEdit(), "kid:key");
    page.decryption.setFileChooser(
        [&](QWidget *, const QString &, const QString &) { return m_settings.filePath("k"); });
    QTest::mouseClick(page.decryption.chooseKeyTextFileButton(), Qt::LeftButton);
    QTest::keyClicks(page.mux.muxImportEdit(), "path=a.m4a");
    QTest::keyClicks(page.proxy.proxyLineEdit(), "http://127.0.0.1:9");
    QTest::keyClicks(page.mux.muxAfterDoneLineEdit(), "format=mkv");
    QVERIFY(!m_settings.saved());
    // Building the options of these three cards reads their fields without storing them.
    QVERIFY(!page.decryption.parseOptions().isEmpty());
    page.live.parseOptions();
    page.advance.parseOptions();
    QVERIFY(!m_settings.saved());

    // The proxy and the mux-after-done value are stored when a download uses them.
    page.proxy.parseOptions();
    QVERIFY(m_settings.saved());
    // Cleared in between, so that the save of the mux card is shown apart from that of the proxy
    // card.
    m_settings.forgetSave();
    page.mux.parseOptions();
    QVERIFY(m_settings.saved());
    const QJsonObject group = m_settings.savedDownloaderGroup();
    QCOMPARE(group.value("CustomProxy").toString(), QStringLiteral("http://127.0.0.1:9"));
    QCOMPARE(group.value("MuxAfterDone").toString(), QStringLiteral("format=mkv"));
    // Searching the whole group as text finds a value under whatever key it may have been stored.
    const QString text = QString::fromUtf8(QJsonDocument(group).toJson());
    for (const QString &unstored :
         {QStringLiteral("kid:key"), QStringLiteral("ads"), QStringLiteral("path=a.m4a"), m_settings.filePath("k")})
        QVERIFY2(!text.contains(unstored), qPrintable(unstored));
}

// Creates the application object first, which Qt requires before a widget is built.
QTEST_MAIN(tst_ConfigCards)
#include "tst_config_cards.moc"
