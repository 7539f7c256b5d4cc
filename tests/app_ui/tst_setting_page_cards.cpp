/*
 * Drives combo box, switch, push and link cards with simulated picks and clicks, then compares
 * what the card shows, the value in its config item, the signals sent and the JSON on disk. The
 * settings object behind cfg() outlives a single case, so init() resets it and loads a small known
 * file before each run. From there a pick or click travels from card to item to file, while a
 * change made through qconfig().set() travels from item to card. m_saves counts writes to that
 * file, which shows that building a card writes nothing and one change writes once.
 */
#include "app/common/config.h"
#include "app/common/setting.h"
#include "support/file_write_counter.h"
#include "support/url_catcher.h"

#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/settings/setting_card_group.h"

#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace cadmora;
using lumetta::SorvelIcon;
using lumetta::Theme;

namespace {

// The settings page's group: its title in the page's own font.
class PageGroup : public SettingCardGroup
{
public:
    explicit PageGroup(const QString &title, QWidget *parent = nullptr) : SettingCardGroup(title, parent)
    {
        // The font must be set before adjustSize(), which measures the text in the current font.
        // groups() checks the 14 as a pixel size.
        lumetta::setFont(titleLabel, 14, QFont::DemiBold);
        titleLabel->adjustSize();
    }
};

const QStringList kThemeTexts{"Light", "Dark", "Use system setting"};
// The lists carry texts without values, so position ties a text to an option of its item: "150%"
// stands third here and goes with 1.5. Reordering a list would change what a pick stores.
const QStringList kZoomTexts{"100%", "125%", "150%", "175%", "200%", "Use system setting"};
const QStringList kLanguageTexts{QString::fromUtf8("简体中文"), QString::fromUtf8("繁體中文"), "English",
                                 "Use system setting"};
const QStringList kAccentTexts{"Sea foam green", "Use system setting"};

// Keeps the enum type inside the variant, so the same form can be handed to set() and compared
// with value().
QVariant themeVar(Theme t)
{
    return QVariant::fromValue(t);
}

} // namespace

// The settings page's cards over the application's own settings.
class tst_SettingPageCards : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails, Qt Test runs none of the cases, all of which keep their config file
    // in this directory.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Qt Test calls this before each test function and, where there is a data table, before each
    // row, so no row sees the values left by the one before.
    void init();

    void comboCards_data();
    void comboCards();
    void themeCardFollowsElsewhere();
    void comboCardMissingTexts();
    void switchCards_data();
    void switchCards();
    void switchUnsaved();
    void pushCards();
    void helpLink();
    void groups_data();
    void groups();

private:
    lumetta::OptionsConfigItem *optionsItem(const QString &name);
    QJsonValue stored(const QString &group, const QString &key);
    void writeFile(const QByteArray &bytes);
    QByteArray fileBytes();

    // Declared ahead of m_saves so that it is destroyed after it: the counter is gone before the
    // directory and the watched file are removed.
    QTemporaryDir m_dir;
    QString m_file;
    std::unique_ptr<testsupport::FileWriteCounter> m_saves;
    // No browser may start: every address opened here lands in the catcher.
    testsupport::UrlCatcher m_catcher{{"http", "https"}};
};

void tst_SettingPageCards::init()
{
    m_catcher.urls.clear();
    // Every case starts from the defaults and a file that says Dark.
    for (const auto &entry : cfg().items())
        entry.item->setValue(entry.item->defaultValue());
    m_file = m_dir.filePath(QStringLiteral("config.json"));
    // The defaults have to be set before this file is loaded, or the reset would overwrite Dark.
    // ThemeMode is the one key in it, so the other items stay at their defaults.
    writeFile("{\n    \"Lumetta\": {\n        \"ThemeMode\": \"Dark\"\n    }\n}");
    // Loading also makes m_file the target of later saves; the cases read their results from it
    // without calling setFile() first.
    lumetta::qconfig().load(m_file, &cfg());
    QCOMPARE(cfg().themeMode.value(), themeVar(Theme::DARK));
    // Created after writeFile(), so the write made by init() itself is not counted and each case
    // starts at zero.
    m_saves = std::make_unique<testsupport::FileWriteCounter>(m_file);
    QVERIFY(m_saves->isValid());
}

// A name other than the three tested falls through to the accent color, so a misspelt "item" in a
// data row would silently pick that one.
lumetta::OptionsConfigItem *tst_SettingPageCards::optionsItem(const QString &name)
{
    if (name == "theme")
        return &cfg().themeMode;
    if (name == "zoom")
        return &cfg().dpiScale;
    if (name == "language")
        return &cfg().language;
    return &cfg().accentColor;
}

// Opening with WriteOnly empties an existing file first. The QFile closes when the helper returns,
// so the bytes are on disk before a caller loads them. QVERIFY returns from this helper alone; the
// caller carries on after a failure.
void tst_SettingPageCards::writeFile(const QByteArray &bytes)
{
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

QByteArray tst_SettingPageCards::fileBytes()
{
    QFile f(m_file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file that can't be read or parsed, or a missing group or key, gives an undefined QJsonValue.
// That equals none of the expected values, so the comparison fails without a separate check.
QJsonValue tst_SettingPageCards::stored(const QString &group, const QString &key)
{
    return QJsonDocument::fromJson(fileBytes()).object().value(group).toObject().value(key);
}

void tst_SettingPageCards::comboCards_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("texts");
    // An invalid QVariant means the item keeps what init() left in it: Dark for the theme, the
    // default for the others.
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("stored");
    // Number of appRestartSig signals expected from one pick: zoom and language ask for a restart,
    // theme and accent do not.
    QTest::addColumn<int>("restarts");

    QTest::newRow("theme") << "theme" << kThemeTexts << QVariant() << "Dark"
                           << "Light"
                           << "Lumetta"
                           << "ThemeMode" << QJsonValue("Light") << 0;
    QTest::newRow("zoom from auto") << "zoom" << kZoomTexts << QVariant() << "Use system setting"
                                    << "200%"
                                    << "MainWindow"
                                    << "DpiScale" << QJsonValue(2) << 1;
    // Here the card has to find its text from a value set beforehand, 1.5 giving "150%"; picking
    // "100%" then stores the number 1.
    QTest::newRow("zoom from 1.5") << "zoom" << kZoomTexts << QVariant(1.5) << "150%"
                                   << "100%"
                                   << "MainWindow"
                                   << "DpiScale" << QJsonValue(1) << 1;
    QTest::newRow("language") << "language" << kLanguageTexts << QVariant() << "Use system setting"
                              << QString::fromUtf8("简体中文") << "MainWindow"
                              << "Language" << QJsonValue("zh_CN") << 1;
    QTest::newRow("accent") << "accent" << kAccentTexts << QVariant() << "Sea foam green"
                            << "Use system setting"
                            << "MainWindow"
                            << "AccentColor" << QJsonValue("Auto") << 0;
}

void tst_SettingPageCards::comboCards()
{
    QFETCH(QString, item);
    QFETCH(QStringList, texts);
    QFETCH(QVariant, start);
    QFETCH(QString, startText);
    QFETCH(QString, pick);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QJsonValue, stored);
    QFETCH(int, restarts);

    lumetta::OptionsConfigItem *configItem = optionsItem(item);
    if (start.isValid())
        configItem->setValue(start);
    // Read after the start value is set, so the comparison below isolates what building the card
    // does to the file.
    const QByteArray before = fileBytes();

    ComboBoxSettingCard card(configItem, SorvelIcon::BRUSH, QStringLiteral("Title"), QStringLiteral("Content"),
                             texts);
    QCOMPARE(card.comboBox->currentText(), startText);
    QCOMPARE(card.height(), 70);
    QCOMPARE(m_saves->count(), 0);
    QCOMPARE(fileBytes(), before);

    // The spies are attached after the start value and the card are in place, so they count the
    // pick alone.
    QSignalSpy changed(configItem, &lumetta::ConfigItem::valueChanged);
    QSignalSpy restart(&cfg(), &lumetta::QConfig::appRestartSig);
    card.comboBox->setCurrentIndex(card.comboBox->findText(pick)); // what a pick in the menu does
    QCOMPARE(card.comboBox->currentText(), pick);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_saves->count(), 1);
    QCOMPARE(restart.count(), restarts);
    // The fetched local named stored hides the member function, hence the explicit this.
    QCOMPARE(this->stored(group, key), stored);
}

void tst_SettingPageCards::themeCardFollowsElsewhere()
{
    ComboBoxSettingCard card(&cfg().themeMode, SorvelIcon::BRUSH, QStringLiteral("Application theme"),
                             QStringLiteral("Change the appearance of your application"), kThemeTexts);
    QCOMPARE(card.comboBox->currentText(), QStringLiteral("Dark"));

    QSignalSpy changed(&cfg().themeMode, &lumetta::ConfigItem::valueChanged);
    QVERIFY(lumetta::qconfig().set(cfg().themeMode, themeVar(Theme::AUTO)));
    QCOMPARE(card.comboBox->currentText(), QStringLiteral("Use system setting"));
    // Exactly one change means the card updated its combo box without setting the item a second
    // time.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_saves->count(), 1); // the one who set it saved; the card wrote nothing more
    QCOMPARE(stored("Lumetta", "ThemeMode"), QJsonValue("Auto"));

    // The zoom card follows a number given in any numeric form.
    ComboBoxSettingCard zoom(&cfg().dpiScale, SorvelIcon::ZOOM, QStringLiteral("Interface zoom"),
                             QStringLiteral("Change the size of widgets and fonts"), kZoomTexts);
    QVERIFY(lumetta::qconfig().set(cfg().dpiScale, 1.5));
    QCOMPARE(zoom.comboBox->currentText(), QStringLiteral("150%"));
    QVERIFY(lumetta::qconfig().set(cfg().dpiScale, 2.0));
    QCOMPARE(zoom.comboBox->currentText(), QStringLiteral("200%"));
}

void tst_SettingPageCards::comboCardMissingTexts()
{
    // One text for an item with more options is refused, as is leaving the texts out altogether in
    // the zoom case below. The exception comes from the constructor, and nothing is saved.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             ComboBoxSettingCard(&cfg().themeMode, SorvelIcon::BRUSH, QStringLiteral("Theme"),
                                                 QString(), QStringList{"Light"}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ComboBoxSettingCard(&cfg().dpiScale, SorvelIcon::ZOOM,
                                                                        QStringLiteral("Zoom"), QString()));
    QCOMPARE(m_saves->count(), 0);
}

void tst_SettingPageCards::switchCards_data()
{
    QTest::addColumn<QString>("item");
    // This value is never applied to the item, so it must equal the default that init() restores:
    // false for the link, true for the updates.
    QTest::addColumn<bool>("start");
    QTest::addColumn<QString>("key");
    QTest::newRow("auto reset link") << "autoResetLink" << false << "AutoResetLink";
    QTest::newRow("check for updates") << "checkUpdateAtStartUp" << true << "CheckUpdateAtStartUp";
}

void tst_SettingPageCards::switchCards()
{
    QFETCH(QString, item);
    QFETCH(bool, start);
    QFETCH(QString, key);

    lumetta::ConfigItem *configItem =
        item == "autoResetLink" ? &cfg().autoResetLink : &cfg().checkUpdateAtStartUp;
    const QString group = item == "autoResetLink" ? QStringLiteral("Download") : QStringLiteral("Update");
    SwitchSettingCard card(SorvelIcon::CANCEL, QStringLiteral("Auto reset link"),
                           QStringLiteral("The url and name of line edit will be cleared after download"), configItem);
    QCOMPARE(card.switchButton->getText(), start ? QStringLiteral("On") : QStringLiteral("Off"));
    QCOMPARE(m_saves->count(), 0);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    // A click: the item and the file first, then the card's one signal.
    QList<int> savesWhenHeard;
    // Records the save count at the moment the signal arrives. A list of exactly {1} proves two
    // things: the signal came once, and the file had already been written by then.
    connect(&card, &SwitchSettingCard::checkedChanged, this, [&] { savesWhenHeard << m_saves->count(); });
    QSignalSpy spy(&card, &SwitchSettingCard::checkedChanged);
    QTest::mouseClick(card.switchButton->indicator, Qt::LeftButton);
    QCOMPARE(configItem->value(), QVariant(!start));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0), QVariant(!start));
    QCOMPARE(savesWhenHeard, QList<int>{1});
    QCOMPARE(stored(group, key), QJsonValue(!start));

    // Set elsewhere: the switch follows, once.
    QVERIFY(lumetta::qconfig().set(*configItem, start));
    QCOMPARE(card.isChecked(), start);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(m_saves->count(), 2);
}

void tst_SettingPageCards::switchUnsaved()
{
    SwitchSettingCard card(SorvelIcon::CANCEL, QStringLiteral("Auto reset link"),
                           QStringLiteral("The url and name of line edit will be cleared after download"),
                           &cfg().autoResetLink);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // A regular file used as if it were a directory: no config.json can be created beneath it, so
    // the save must fail.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QFile b(blocker);
    QVERIFY(b.open(QIODevice::WriteOnly) && b.write("x") == 1);
    b.close();
    lumetta::qconfig().setFile(blocker + QStringLiteral("/config.json"));

    QSignalSpy spy(&card, &SwitchSettingCard::checkedChanged);
    // Has to be registered before the click. It also acts as a check, since Qt Test fails the case
    // if the warning never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Settings not saved"));
    QTest::mouseClick(card.switchButton->indicator, Qt::LeftButton);
    // The failed save does not undo the change: item, switch and signal behave as after a
    // successful one.
    QCOMPARE(cfg().autoResetLink.value(), QVariant(true));
    QVERIFY(card.isChecked());
    QCOMPARE(spy.count(), 1);

    // Writable again: the next save of any item carries the kept value.
    lumetta::qconfig().setFile(m_file);
    // The default is true, so false is a real change and causes a save. That save writes the link
    // value too, though it was changed while saving failed.
    QVERIFY(lumetta::qconfig().set(cfg().checkUpdateAtStartUp, false));
    QCOMPARE(stored("Download", "AutoResetLink"), QJsonValue(true));
    QCOMPARE(stored("Update", "CheckUpdateAtStartUp"), QJsonValue(false));
}

void tst_SettingPageCards::pushCards()
{
    const QString path = cfg().z3i8zePath.value().toString();
    PushSettingCard push(QStringLiteral("Choose"), QStringLiteral(":/app/images/Z3I8ZE.png"),
                         QStringLiteral("N_z3i8ZE-RE"), path);
    PrimaryPushSettingCard primary(QStringLiteral("Provide feedback"), SorvelIcon::FEEDBACK,
                                   QStringLiteral("Provide feedback"),
                                   QStringLiteral("Help us improve Cadmora by providing feedback"));
    QVERIFY(!push.iconLabel->getIcon().isNull());
    QCOMPARE(push.contentLabel->text(), path);
    QCOMPARE(push.button->objectName(), QString());
    QCOMPARE(primary.button->objectName(), QStringLiteral("primaryButton"));
    push.show();
    QVERIFY(QTest::qWaitForWindowExposed(&push));

    QSignalSpy clicked(&push, &PushSettingCard::clicked);
    QTest::mouseClick(push.button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // Lands near the top edge at mid-width, on the card and not on its button, so the count must
    // stay at 1.
    QTest::mouseClick(&push, Qt::LeftButton, Qt::NoModifier, QPoint(push.width() / 2, 10));
    QCOMPARE(clicked.count(), 1);

    // A new path goes into the content line; the card keeps its height.
    push.setContent(QStringLiteral("/opt/tools/N_z3i8ZE-RE"));
    QCOMPARE(push.contentLabel->text(), QStringLiteral("/opt/tools/N_z3i8ZE-RE"));
    QCOMPARE(push.height(), 70);
}

void tst_SettingPageCards::helpLink()
{
    HyperlinkCard card(HELP_URL, QStringLiteral("Open help page"), SorvelIcon::HELP, QStringLiteral("Help"),
                       QStringLiteral("Discover new features and learn useful tips about Cadmora"));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QTest::mouseClick(card.linkButton, Qt::LeftButton);
    QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl(HELP_URL)});
    // A second click opens the address again; the card does not suppress repeats.
    QTest::mouseClick(card.linkButton, Qt::LeftButton);
    QCOMPARE(m_catcher.urls.size(), 2);
}

void tst_SettingPageCards::groups_data()
{
    QTest::addColumn<int>("cards");
    // Each card is 70 high with 2 between neighbours, and 46 remains for the rest of the group: 4
    // * 70 + 3 * 2 + 46 = 332, and 70 + 46 = 116 for one card.
    QTest::addColumn<int>("height");
    QTest::newRow("four cards") << 4 << 332;
    QTest::newRow("three cards") << 3 << 260;
    QTest::newRow("one card") << 1 << 116;
}

void tst_SettingPageCards::groups()
{
    QFETCH(int, cards);
    QFETCH(int, height);

    PageGroup group(QStringLiteral("Personalization"));
    QCOMPARE(group.titleLabel->font().pixelSize(), 14);
    QCOMPARE(group.titleLabel->font().weight(), QFont::DemiBold);
    // Starts far below the expected heights, so the group has to grow by itself. It is never shown
    // and no events are processed, so its height must be right as soon as addSettingCard()
    // returns.
    group.resize(700, 10);
    QList<SettingCard *> added;
    for (int i = 0; i < cards; ++i) {
        auto *card = new PushSettingCard(QStringLiteral("Choose"), SorvelIcon::FOLDER, QStringLiteral("Tool"),
                                         QStringLiteral("/opt/tools"));
        card->setIconSize(18, 18);
        added << card;
        group.addSettingCard(card);
    }
    QCOMPARE(group.height(), height);
    for (SettingCard *card : std::as_const(added)) {
        // Checked after all cards are added, to show that joining a group changes neither the icon
        // size set earlier nor the card height.
        QCOMPARE(card->iconLabel->size(), QSize(18, 18));
        QCOMPARE(card->height(), 70);
    }
}

QTEST_MAIN(tst_SettingPageCards)
#include "tst_setting_page_cards.moc"
