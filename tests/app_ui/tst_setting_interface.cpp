#include "app/common/config.h"
#include "app/common/setting.h"
#include "app/common/signal_bus.h"
#include "app/view/setting_interface.h"
#include "home_fixture.h"
#include "support/dbus_fixtures.h"
#include "support/file_write_counter.h"
#include "support/test_support.h"
#include "support/url_catcher.h"

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/layout/expand_layout.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace cadmora;
using lumetta::Theme;

namespace {

// One call of the page's file dialog.
struct Asked
{
    // Filled by the chooser that pathPicker() installs. The fields follow the order of the
    // chooser's parameters, which the brace initialisation there relies on.
    QWidget *parent;
    QString caption;
    QString dir;
};

// Takes only bars whose parent is the page itself. Hidden ones count too, and so does a closed one
// until it is deleted, which is why the tests wait for a QPointer to clear.
QList<InfoBar *> bars(const SettingInterface &page)
{
    return page.findChildren<InfoBar *>(QString(), Qt::FindDirectChildrenOnly);
}

// The choice is found by the text shown, so the strings passed here must match the item texts that
// cards() checks.
void pick(ComboBoxSettingCard *card, const QString &text)
{
    // What a pick in the drop-down menu does.
    card->comboBox->setCurrentIndex(card->comboBox->findText(text));
}

// Every text of the page that the catalogues translate.
const QStringList kTranslated{
    "Settings", "Personalization", "Application theme", "Change the appearance of your application", "Light",
    "Dark", "Use system setting", "Accent color", "Change the accent color of your application", "Sea foam green",
    "Interface zoom", "Change the size of widgets and fonts", "Language", "Set your preferred language for UI",
    "Download", "Auto reset link", "The url and name of line edit will be cleared after download", "Choose",
    "Software update", "Check for updates when the application starts",
    "The new version will be more stable and have more features", "About", "Open help page", "Help",
    "Discover new features and learn useful tips about Cadmora", "Provide feedback",
    "Help us improve Cadmora by providing feedback", "Check update", "Copyright", "Version", "Updated successfully",
    "Configuration takes effect after restart", "Choose N_z3i8ZE-RE", "Choose ffmpeg"};

} // namespace

// The settings page: its cards and groups as laid out, and what it does when
// the user changes something.
class tst_SettingInterface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Runs after each test and data row, failed ones included, so a dark theme left by one does
    // not reach the next.
    void cleanup() { lumetta::setTheme(Theme::LIGHT); }

    void layout();
    void cards();
    void titleStaysWhenScrolled();
    void restartNotice_data();
    void restartNotice();
    void noticeStaysAndIsReplaced();
    void theme();
    void accentColor_data();
    void accentColor();
    void accentNotAppliedAtStart();
    void pathPicker_data();
    void pathPicker();
    void downloaderChoiceTold_data();
    void downloaderChoiceTold();
    void unusablePathWarnedAtShow_data();
    void unusablePathWarnedAtShow();
    void aboutButtons();
    void translated_data();
    void translated();

private:
    QJsonValue stored(const QString &group, const QString &key);
    QJsonObject document();

    // The session bus, where the system accent colour comes from.
    std::unique_ptr<testsupport::PrivateBus> m_bus;
    // Holds the configuration file and the runnable program for the whole run, and removes them
    // with the test object.
    QTemporaryDir m_dir;
    QString m_file;
    // Written once by initTestCase(). init() stores its path as the downloader, so that pages
    // built by the tests show no warning bar of their own.
    QString m_program;
    // Made anew by init() after its own writes, so a count covers only what the test itself
    // causes.
    std::unique_ptr<testsupport::FileWriteCounter> m_saves;
};

void tst_SettingInterface::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the test functions, so none of them runs
    // without its directory, program or bus.
    QVERIFY(m_dir.isValid());
    m_program = m_dir.filePath(QStringLiteral("N_z3i8ZE-RE"));
    QVERIFY(testsupport::writeProgram(m_program));
    m_bus = std::make_unique<testsupport::PrivateBus>();
    QVERIFY2(m_bus->isValid(), qPrintable(m_bus->errorString()));
    // Read when the session bus is first asked for, which nothing has done yet.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    // This first request opens the connection, and later requests for the session bus get the same
    // one. It must therefore come after the address is set.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void tst_SettingInterface::init()
{
    // The file written below names only the theme mode, so the other settings are put back one by
    // one. cfg() outlives a test and would otherwise carry its changes on.
    for (const auto &entry : cfg().items())
        entry.item->setValue(entry.item->defaultValue());
    m_file = m_dir.filePath(QStringLiteral("config.json"));
    QVERIFY(testsupport::writeFile(m_file, "{\n    \"Lumetta\": {\n        \"ThemeMode\": \"Light\"\n    }\n}"));
    // From here on saves go to m_file, which is where document() and the write counter look.
    lumetta::qconfig().load(m_file, &cfg());
    // One that runs: the page warns of a downloader that cannot.
    cfg().set(cfg().z3i8zePath, m_program, false);
    QVERIFY(lumetta::setTheme(Theme::LIGHT));
    // Comes last, so that writing the file and setting the theme above are not counted.
    m_saves = std::make_unique<testsupport::FileWriteCounter>(m_file);
    QVERIFY(m_saves->isValid());
}

QJsonValue tst_SettingInterface::stored(const QString &group, const QString &key)
{
    // Reads the file, not cfg(), so it tells what was really saved. A missing group acts as an
    // empty object and a missing key gives an Undefined value, which the "zoom as shown" row
    // expects.
    return document().value(group).toObject().value(key);
}

QJsonObject tst_SettingInterface::document()
{
    QFile f(m_file);
    // A file that cannot be opened gives an empty object, and so does one that holds no JSON
    // object.
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}

void tst_SettingInterface::layout()
{
    SettingInterface page;
    QCOMPARE(page.objectName(), QStringLiteral("settingInterface"));
    // Checked before the page is shown: this is the size the page gives itself.
    QCOMPARE(page.size(), QSize(1000, 800));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // 90 px above the viewport for the title, 20 below it.
    QCOMPARE(page.viewport()->geometry(), QRect(0, 90, 1000, 800 - 90 - 20));
    QCOMPARE(page.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(page.widget(), page.scrollWidget);
    QVERIFY(page.widgetResizable());
    QCOMPARE(m_saves->count(), 0); // building the page writes nothing

    QCOMPARE(page.settingLabel->parentWidget(), &page);
    QCOMPARE(page.settingLabel->text(), QStringLiteral("Settings"));
    QCOMPARE(page.settingLabel->pos(), QPoint(36, 40));
    QCOMPARE(page.settingLabel->font().pixelSize(), 23);
    QCOMPARE(page.settingLabel->font().weight(), QFont::DemiBold);

    QCOMPARE(page.expandLayout->spacing(), 26);
    QCOMPARE(page.expandLayout->contentsMargins(), QMargins(36, 10, 36, 0));
    const QList<cadmora::SettingCardGroup *> groups{page.personalGroup, page.downloadGroup, page.updateSoftwareGroup,
                                           page.aboutGroup};
    const QStringList titles{"Personalization", "Download", "Software update", "About"};
    // The count is checked before the loop indexes the list, and it also rules out a fifth group.
    QCOMPARE(page.expandLayout->widgets().size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(page.expandLayout->widgets().at(i).data(), groups.at(i));
        QCOMPARE(groups.at(i)->parentWidget(), page.scrollWidget);
        // inherits() goes by the class names in the meta-objects, base classes included, so this
        // checks the plain name and not the C++ type.
        QVERIFY(groups.at(i)->inherits("SettingCardGroup"));
        QCOMPARE(groups.at(i)->titleLabel->text(), titles.at(i));
        QCOMPARE(groups.at(i)->titleLabel->font().pixelSize(), 14);
        QCOMPARE(groups.at(i)->titleLabel->font().weight(), QFont::DemiBold);
    }

    // The order shown, group by group.
    const QList<QList<QWidget *>> shown{
        {page.themeCard, page.zoomCard, page.languageCard, page.accentColorCard},
        {page.z3i8zePathCard, page.ffmpegPathCard, page.autoResetLinkCard},
        {page.updateOnStartUpCard},
        {page.helpCard, page.feedbackCard, page.aboutCard}};
    // Whole lists are compared, so a missing, extra or misplaced card fails. The parent is checked
    // separately, as a place in the layout's list says nothing of who owns the card.
    for (int i = 0; i < 4; ++i) {
        QList<QWidget *> inGroup;
        for (const auto &w : groups.at(i)->cardLayout->widgets())
            inGroup << w.data();
        QCOMPARE(inGroup, shown.at(i));
        for (QWidget *card : shown.at(i))
            QCOMPARE(card->parentWidget(), groups.at(i));
    }

    const QList<SettingCard *> all = page.findChildren<SettingCard *>();
    // The search goes through all levels: 4 + 3 + 1 + 3 cards from the groups above make 11, so no
    // setting card stands anywhere else on the page.
    QCOMPARE(all.size(), 11);
    for (SettingCard *card : all)
        QCOMPARE(card->iconLabel->size(), QSize(18, 18));
}

void tst_SettingInterface::cards()
{
    // Set before the page is built, as the card is expected to show the path from the start.
    cfg().z3i8zePath.setValue(QStringLiteral("/opt/tools/N_z3i8ZE-RE"));
    SettingInterface page;
    // What one card must show. The card pointers belong to the page, so the rows are of use only
    // while it lives.
    struct Row
    {
        SettingCard *card;
        QString title;
        QString content;
    };
    const QList<Row> rows{
        {page.themeCard, "Application theme", "Change the appearance of your application"},
        {page.zoomCard, "Interface zoom", "Change the size of widgets and fonts"},
        {page.languageCard, "Language", "Set your preferred language for UI"},
        {page.accentColorCard, "Accent color", "Change the accent color of your application"},
        {page.z3i8zePathCard, "N_z3i8ZE-RE", "/opt/tools/N_z3i8ZE-RE"},
        {page.ffmpegPathCard, "FFmpeg", cfg().ffmpegPath.value().toString()},
        {page.autoResetLinkCard, "Auto reset link", "The url and name of line edit will be cleared after download"},
        {page.updateOnStartUpCard, "Check for updates when the application starts",
         "The new version will be more stable and have more features"},
        {page.helpCard, "Help", "Discover new features and learn useful tips about Cadmora"},
        {page.feedbackCard, "Provide feedback", "Help us improve Cadmora by providing feedback"},
        {page.aboutCard, "About", QString::fromUtf8("© Copyright 2025, Dravik. Version 0.11.0")},
    };
    for (const Row &row : rows) {
        QCOMPARE(row.card->titleLabel->text(), row.title);
        QCOMPARE(row.card->contentLabel->text(), row.content);
        QVERIFY2(!row.card->iconLabel->getIcon().isNull(), qPrintable(row.title));
    }

    // Lists a box's items in order. The order matters beyond this test: translated() reads the
    // language at index 2 and the zoom at index 1.
    auto items = [](ComboBox *box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    QCOMPARE(items(page.themeCard->comboBox), (QStringList{"Light", "Dark", "Use system setting"}));
    QCOMPARE(items(page.accentColorCard->comboBox), (QStringList{"Sea foam green", "Use system setting"}));
    QCOMPARE(items(page.zoomCard->comboBox),
             (QStringList{"100%", "125%", "150%", "175%", "200%", "Use system setting"}));
    QCOMPARE(items(page.languageCard->comboBox),
             (QStringList{QString::fromUtf8("简体中文"), QString::fromUtf8("繁體中文"), "English", "Use system setting"}));
    // Each card shows its item's current value.
    QCOMPARE(page.themeCard->comboBox->currentText(), QStringLiteral("Light"));
    // These follow from init(): the zoom and accent texts are the defaults, while the theme above
    // comes from the loaded file.
    QCOMPARE(page.zoomCard->comboBox->currentText(), QStringLiteral("Use system setting"));
    QCOMPARE(page.accentColorCard->comboBox->currentText(), QStringLiteral("Sea foam green"));
    // The two switches start in opposite states, which is why the clicks in restartNotice() store
    // true for the first and false for the second.
    QVERIFY(!page.autoResetLinkCard->isChecked());
    QVERIFY(page.updateOnStartUpCard->isChecked());
    QCOMPARE(page.z3i8zePathCard->button->text(), QStringLiteral("Choose"));
    QCOMPARE(page.aboutCard->button->text(), QStringLiteral("Check update"));
    QCOMPARE(page.feedbackCard->button->text(), QStringLiteral("Provide feedback"));
    QCOMPARE(page.helpCard->linkButton->text(), QStringLiteral("Open help page"));
}

void tst_SettingInterface::titleStaysWhenScrolled()
{
    SettingInterface page;
    // At this height only 400 - 90 - 20 = 290 px are left for the viewport, less than the groups
    // need, so there is something to scroll.
    page.resize(800, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QScrollBar *bar = page.verticalScrollBar();
    // The range is known only once the layout has run, hence the wait.
    QTRY_VERIFY(bar->maximum() > 0);
    // Measured in the page's coordinates while the scroll value is still 0. Scrolling by the
    // maximum must then move the group up by just that many pixels, and the comparison is retried
    // until the move is done.
    const int groupY = page.personalGroup->mapTo(&page, QPoint()).y();
    // The groups scroll under the 90-px band that holds the title.
    QCOMPARE(page.viewport()->geometry().top(), 90);
    bar->setValue(bar->maximum());
    QTRY_COMPARE(page.personalGroup->mapTo(&page, QPoint()).y(), groupY - bar->maximum());
    // The title is a child of the page and not of the scrolled widget, so it keeps its place.
    QCOMPARE(page.settingLabel->pos(), QPoint(36, 40));
    QVERIFY(page.settingLabel->isVisible());
    // The content keeps to the viewport's width: nothing to scroll sideways.
    QCOMPARE(page.scrollWidget->width(), page.viewport()->width());
}

void tst_SettingInterface::restartNotice_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    // The value the file must hold afterwards. Undefined means that the key must be absent, and
    // then no save is expected either.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("notices");

    QTest::newRow("zoom 125%") << "zoom" << "125%" << "MainWindow" << "DpiScale" << QJsonValue(1.25) << 1;
    QTest::newRow("language") << "language" << "English" << "MainWindow" << "Language" << QJsonValue("en_US") << 1;
    // Picks what the card already shows, so nothing changes: no key is written, no save is made
    // and no notice appears.
    QTest::newRow("zoom as shown") << "zoom" << "Use system setting" << "MainWindow" << "DpiScale"
                                   << QJsonValue(QJsonValue::Undefined) << 0;
    QTest::newRow("theme") << "theme" << "Dark" << "Lumetta" << "ThemeMode" << QJsonValue("Dark") << 0;
    QTest::newRow("accent") << "accent" << "Use system setting" << "MainWindow" << "AccentColor" << QJsonValue("Auto")
                            << 0;
    // The switch rows leave the choice empty: a click just flips the default, here from off to on.
    QTest::newRow("auto reset switch") << "autoReset" << "" << "Download" << "AutoResetLink" << QJsonValue(true) << 0;
    QTest::newRow("start-up check switch") << "startUp" << "" << "Update" << "CheckUpdateAtStartUp"
                                           << QJsonValue(false) << 0;
}

void tst_SettingInterface::restartNotice()
{
    QFETCH(QString, card);
    QFETCH(QString, choice);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(int, notices);

    SettingInterface page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The card names come from the data rows. Any name other than the four combo boxes means a
    // switch, and there "autoReset" picks the first and the rest the second.
    if (card == "zoom")
        pick(page.zoomCard, choice);
    else if (card == "language")
        pick(page.languageCard, choice);
    else if (card == "theme")
        pick(page.themeCard, choice);
    else if (card == "accent")
        pick(page.accentColorCard, choice);
    else
        QTest::mouseClick((card == "autoReset" ? page.autoResetLinkCard : page.updateOnStartUpCard)
                              ->switchButton->indicator,
                          Qt::LeftButton);

    QCOMPARE(stored(group, key), value);
    // One change makes exactly one save, so a second write for the same pick would fail here.
    QCOMPARE(m_saves->count(), value.isUndefined() ? 0 : 1);
    const QList<InfoBar *> shown = bars(page);
    // A row with no notices ends here in effect, as the loop below has nothing to go through.
    QCOMPARE(shown.size(), notices);
    for (InfoBar *bar : shown) {
        QCOMPARE(bar->title, QStringLiteral("Updated successfully"));
        QCOMPARE(bar->content, QStringLiteral("Configuration takes effect after restart"));
        QCOMPARE(bar->duration, -1);
        QVERIFY(bar->position == InfoBar::Position::BOTTOM);
        QCOMPARE(bar->orient, Qt::Horizontal);
        QVERIFY(bar->isClosable);
        // In the page's bar area at its foot, below its title and its view.
        QVERIFY(bar->isVisible());
        // Three checks of the place: the page's bar area holds the bar, the bar starts at the top
        // of the space for bars, and the scrolled view ends above it, so no card is covered.
        QVERIFY(page.infoBarArea()->holds(bar));
        QCOMPARE(bar->y(), page.infoBarArea()->barsRect().top());
        QVERIFY(bar->y() > page.settingLabel->geometry().bottom());
        QVERIFY(page.viewport()->geometry().bottom() < bar->y());
    }
}

// The notice waits to be read: it stays until closed, and a later change
// replaces it rather than piling a second one below it.
void tst_SettingInterface::noticeStaysAndIsReplaced()
{
    SettingInterface page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    pick(page.zoomCard, QStringLiteral("125%"));
    // value(0) gives a null pointer for an empty list, so a missing notice is reported by the next
    // check instead of failing inside the list. The QPointer later tells when the bar is deleted.
    QPointer<InfoBar> first = bars(page).value(0);
    QVERIFY(first);
    QCOMPARE(first->duration, -1);
    QVERIFY(first->isVisible());
    QVERIFY(page.infoBarArea()->holds(first));
    // Copied now, because the first bar will be gone when its place is compared with the second
    // one's.
    const QPoint place = first->pos();

    pick(page.languageCard, QStringLiteral("English"));
    QCOMPARE(stored("MainWindow", "Language"), QJsonValue("en_US"));
    // Waits for the first bar to be deleted, not just hidden; until then bars() would still count
    // it.
    QTRY_VERIFY(!first);
    QCOMPARE(bars(page).size(), 1);
    QPointer<InfoBar> second = bars(page).value(0);
    // The same place as before shows that the second notice was not stacked below the first.
    QCOMPARE(second->pos(), place);

    second->closeButton->click();
    QTRY_VERIFY(!second);
}

void tst_SettingInterface::theme()
{
    SettingInterface page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Kept from the light theme, so that the pick can be seen to change the card's own style
    // sheet. The spy below must likewise exist before the pick.
    const QString lightSheet = page.themeCard->styleSheet();
    QSignalSpy finished(&lumetta::qconfig(), &lumetta::QConfig::themeChangedFinished);

    pick(page.themeCard, QStringLiteral("Dark"));
    // Restyled at once, without a restart.
    QVERIFY(lumetta::isDarkTheme());
    // One pick, one round of restyling: a second signal would mean that the theme was applied
    // twice.
    QCOMPARE(finished.count(), 1);
    QVERIFY(page.themeCard->styleSheet() != lightSheet);
    QCOMPARE(stored("Lumetta", "ThemeMode"), QJsonValue("Dark"));
    QCOMPARE(m_saves->count(), 1);

    // The next start reads it back.
    for (const auto &entry : cfg().items())
        entry.item->setValue(entry.item->defaultValue());
    // The defaults were put back first, so the theme compared below comes from the file and not
    // from what the pick left in memory.
    lumetta::qconfig().load(m_file, &cfg());
    QCOMPARE(cfg().themeMode.value(), QVariant::fromValue(Theme::DARK));
}

void tst_SettingInterface::accentColor_data()
{
    QTest::addColumn<QString>("start");       // the accent setting before the pick
    QTest::addColumn<QString>("startColour"); // the theme colour in force and stored before it
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("portal"); // stand-in arguments; empty: no portal on the bus
    QTest::addColumn<QString>("applied");

    const QStringList blue{"readone", "0.2", "0.4", "0.6"};
    // A portal with another colour is on the bus here too, to show that picking the fixed colour
    // does not use it.
    QTest::newRow("sea foam green") << "Auto"
                                    << "#336699"
                                    << "Sea foam green" << blue << "#009faa";
    QTest::newRow("system colour") << "#009faa"
                                   << "#009faa"
                                   << "Use system setting" << blue << "#336699";
    QTest::newRow("no portal") << "#009faa"
                               << "#009faa"
                               << "Use system setting" << QStringList() << "#009faa";
    // The portal answers, but with components outside 0 to 1, which stand for no accent colour.
    // The result must be the same as without a portal.
    QTest::newRow("portal without accent") << "#009faa"
                                           << "#009faa"
                                           << "Use system setting" << QStringList{"read", "-1", "-1", "-1"}
                                           << "#009faa";
    // Without a system colour the page applies the default; it does not leave the colour in force.
    QTest::newRow("no portal, another colour in force") << "#009faa"
                                                        << "#ff0000"
                                                        << "Use system setting" << QStringList() << "#009faa";
}

void tst_SettingInterface::accentColor()
{
    QFETCH(QString, start);
    QFETCH(QString, startColour);
    QFETCH(QString, choice);
    QFETCH(QStringList, portal);
    QFETCH(QString, applied);

    // Stays on the bus until the function ends, so it is there when the pick asks for the system
    // colour. An empty list puts no portal there.
    const testsupport::PortalStandIn standIn(m_bus->address(), portal);
    QVERIFY2(standIn.isReady(), qPrintable(standIn.errorString()));
    cfg().accentColor.setValue(start);
    QVERIFY(lumetta::setThemeColor(QColor(startColour)));
    // Saved on purpose: the document read next must already hold the starting choice and colour,
    // so that it differs from the final one only by what the pick changes.
    QVERIFY(lumetta::qconfig().save());
    QJsonObject expected = document();
    // The preparation above wrote to the file, so the count starts again from 0.
    m_saves->reset();

    SettingInterface page;
    pick(page.accentColorCard, choice);

    QCOMPARE(lumetta::themeColor().name(), applied);
    // One save holds both the choice and the colour applied, and nothing else changes.
    QCOMPARE(m_saves->count(), 1);
    // Nested JSON objects are values: the group is copied out, changed and put back, since a
    // change to the copy alone would not reach the expected document.
    QJsonObject mainWindow = expected.value("MainWindow").toObject();
    mainWindow.insert("AccentColor", choice == "Sea foam green" ? "#009faa" : "Auto");
    expected.insert("MainWindow", mainWindow);
    QJsonObject toolkit = expected.value("Lumetta").toObject();
    // The file keeps the colour with its alpha in front: "#009faa" is stored as "#ff009faa".
    toolkit.insert("ThemeColor", QColor(applied).name(QColor::HexArgb));
    expected.insert("Lumetta", toolkit);
    QCOMPARE(document(), expected);
    // The colour is applied at once, so no restart notice is shown.
    QVERIFY(bars(page).isEmpty());
}

void tst_SettingInterface::accentNotAppliedAtStart()
{
    cfg().accentColor.setValue(QStringLiteral("Auto"));
    // Red matches neither the default nor the setting, so any colour applied while the page is
    // built would show. The card still has to display the stored choice.
    QVERIFY(lumetta::setThemeColor(QColor(255, 0, 0)));
    SettingInterface page;
    QCOMPARE(lumetta::themeColor().name(), QStringLiteral("#ff0000"));
    QCOMPARE(page.accentColorCard->comboBox->currentText(), QStringLiteral("Use system setting"));
}

void tst_SettingInterface::pathPicker_data()
{
    QTest::addColumn<bool>("ffmpeg");
    QTest::addColumn<QString>("answer"); // "stored": the path already stored
    QTest::addColumn<bool>("written");

    // The path need not exist: the page stores what was chosen, as it is.
    QTest::newRow("N_z3i8ZE-RE: a new file") << false << "/opt/new/N_z3i8ZE-RE" << true;
    // An empty answer is what a cancelled dialog gives.
    QTest::newRow("N_z3i8ZE-RE: cancelled") << false << "" << false;
    QTest::newRow("N_z3i8ZE-RE: the stored file") << false << "stored" << false;
    QTest::newRow("FFmpeg: a new file") << true << "/opt/new/ffmpeg" << true;
    QTest::newRow("FFmpeg: cancelled") << true << "" << false;
    QTest::newRow("FFmpeg: the stored file") << true << "stored" << false;
}

void tst_SettingInterface::pathPicker()
{
    QFETCH(bool, ffmpeg);
    QFETCH(QString, answer);
    QFETCH(bool, written);

    lumetta::ConfigItem &item = ffmpeg ? cfg().ffmpegPath : cfg().z3i8zePath;
    const QString before = item.value().toString();
    // The placeholder is replaced before the chooser can return it, so the page gets the very path
    // it already has.
    if (answer == "stored")
        answer = before;
    SettingInterface page;
    PushSettingCard *card = ffmpeg ? page.ffmpegPathCard : page.z3i8zePathCard;
    QList<Asked> asked;
    // Takes the place of the file dialog, so the click below gets its answer at once instead of
    // waiting for a user. Each call is recorded for the checks that follow.
    page.setFileChooser([&](QWidget *parent, const QString &caption, const QString &dir) {
        asked.append({parent, caption, dir});
        return answer;
    });
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QTest::mouseClick(card->button, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().parent, &page);
    QCOMPARE(asked.first().caption, ffmpeg ? QStringLiteral("Choose ffmpeg") : QStringLiteral("Choose N_z3i8ZE-RE"));
    QCOMPARE(asked.first().dir, QString());

    const QString now = written ? answer : before;
    // The setting, the card's text and the file must agree. After a cancelled dialog, or with the
    // same file again, all keep the old path and nothing is saved.
    QCOMPARE(item.value().toString(), now);
    QCOMPARE(card->contentLabel->text(), now);
    QCOMPARE(m_saves->count(), written ? 1 : 0);
    if (written)
        QCOMPARE(stored("Download", ffmpeg ? "FFmpegPath" : "Z3I8ZEPath"), QJsonValue(answer));
    // The other card is not touched.
    PushSettingCard *other = ffmpeg ? page.z3i8zePathCard : page.ffmpegPathCard;
    QCOMPARE(other->contentLabel->text(), (ffmpeg ? cfg().z3i8zePath : cfg().ffmpegPath).value().toString());
}

void tst_SettingInterface::downloaderChoiceTold_data()
{
    // The files chosen one after the other: "program", "norunbit" (no run
    // bit), "folder" or "gone"; the bar shown after the last, "" for none;
    // how many other lasting bars show before the last choice, so many that
    // the bar told before it is folded away in the page's band.
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("bar"); // @: the last path
    QTest::addColumn<int>("crowd");
    // Title and content are joined by " / ", the same way the test joins them when it reads the
    // bars.
    const QString title = QStringLiteral("N_z3i8ZE-RE cannot be run / ");
    const QString noRunBit = title
        + "@ is not allowed to run\n"
          "Allow it to run as a program in its file properties, or choose another file";
    QTest::newRow("a program") << QStringList{"program"} << QString() << 0;
    // Taken, it was told only at the next download, without its reason.
    QTest::newRow("a file without its run bit") << QStringList{"norunbit"} << noRunBit << 0;
    // The page must not refuse such a path: the test expects it to be stored and the reason told
    // in a bar.
    QTest::newRow("a file gone meanwhile")
        << QStringList{"gone"} << title + "@ is not found\nChoose the program file" << 0;
    QTest::newRow("a folder") << QStringList{"folder"}
                              << title + "@ is a folder, not the program\nChoose the program file" << 0;
    // Two failed choices in a row leave only the bar for the last one.
    QTest::newRow("another that cannot run: one bar") << QStringList{"gone", "norunbit"} << noRunBit << 0;
    QTest::newRow("a program after one that cannot run") << QStringList{"norunbit", "program"} << QString() << 0;
    // Folded away, the old bar would come back at the fold's press.
    QTest::newRow("another that cannot run, the bar before folded away")
        << QStringList{"gone", "norunbit"} << noRunBit << 6;
    QTest::newRow("a program after one that cannot run, its bar folded away")
        << QStringList{"norunbit", "program"} << QString() << 6;
}

void tst_SettingInterface::downloaderChoiceTold()
{
    QFETCH(QStringList, chosen);
    QFETCH(QString, bar);
    QFETCH(int, crowd);
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("N_z3i8ZE-RE"));
    const QString noRunBit = dir.filePath(QStringLiteral("N_z3i8ZE-RE.copy"));
    // The two files have the same content and differ only in the run bit, so a different result
    // can come only from the permissions.
    QVERIFY(testsupport::writeFile(program, "#!/bin/sh\n"));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(testsupport::writeFile(noRunBit, "#!/bin/sh\n"));
    QVERIFY(QFile::setPermissions(noRunBit, QFile::ReadOwner | QFile::WriteOwner));
    const QHash<QString, QString> paths{{"program", program},
                                        {"norunbit", noRunBit},
                                        {"folder", dir.path()},
                                        {"gone", dir.filePath(QStringLiteral("gone"))}};
    const QString crowdTitle = QStringLiteral("Another message");
    const QString toldTitle = QStringLiteral("N_z3i8ZE-RE cannot be run");

    SettingInterface page;
    // Captured by reference below, so the loop can give each click a new answer without installing
    // another chooser.
    QString answer;
    page.setFileChooser([&](QWidget *, const QString &, const QString &) { return answer; });
    // Low enough that the band shows only the newest bar.
    if (crowd > 0)
        page.resize(800, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    lumetta::InfoBarArea *area = page.infoBarArea();
    QVERIFY(area);
    // The bars that tell of a chosen file and stand in the band, shown or folded.
    const auto told = [&] {
        QStringList held;
        // bars() includes the folded ones and shownBars() does not. Going through bars() finds an
        // old message that is merely out of sight.
        for (const InfoBar *info : area->bars()) {
            if (info->title == toldTitle)
                held << info->title + QStringLiteral(" / ") + info->content;
        }
        return held;
    };
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        // The crowd is added just before the last choice, when the bar from the earlier choice
        // already exists and can be pushed out of view.
        if (i == chosen.size() - 1 && crowd > 0) {
            for (int n = 0; n < crowd; ++n)
                InfoBar::info(crowdTitle, QString::number(n), Qt::Horizontal, true, -1,
                              lumetta::InfoBarPosition::BOTTOM, &page);
            const QList<InfoBar *> shownNow = area->shownBars();
            const QList<InfoBar *> held = area->bars();
            // Makes sure that the case is really set up: a bar about the downloader is held but
            // not shown. Without this the row could pass with nothing folded away.
            QVERIFY(std::any_of(held.begin(), held.end(), [&](const InfoBar *info) {
                return info->title == toldTitle && !shownNow.contains(info);
            }));
        }
        answer = paths.value(chosen.at(i));
        QTest::mouseClick(page.z3i8zePathCard->button, Qt::LeftButton);
        // Kept as chosen: its run bit may be set next.
        QCOMPARE(cfg().z3i8zePath.value().toString(), answer);
    }
    QStringList shown;
    for (const InfoBar *info : hometest::bars(page)) {
        // The crowd's bars are left out, as only the messages about the downloader are compared.
        if (info->title != crowdTitle)
            shown << info->title + QStringLiteral(" / ") + info->content;
    }
    // After the loop, answer still holds the last path chosen, and that path takes the place of
    // the "@".
    const QStringList expected = bar.isEmpty() ? QStringList() : QStringList{QString(bar).replace('@', answer)};
    QCOMPARE(shown, expected);
    // The first comparison looks at the page's bars, this one at the band with its folded bars, so
    // an outdated message cannot hide there.
    QCOMPARE(told(), expected);
}

void tst_SettingInterface::unusablePathWarnedAtShow_data()
{
    // The path kept from an earlier run: "program", "norunbit", "folder",
    // "gone" or "none"; the bar the page shows with it, "" for none.
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("bar"); // @: the path
    const QString title = QStringLiteral("N_z3i8ZE-RE cannot be run / ");
    const QString choose = QStringLiteral("\nChoose the program file");
    QTest::newRow("a program") << "program" << QString();
    QTest::newRow("a file without its run bit")
        << "norunbit"
        << title + "@ is not allowed to run\n"
                   "Allow it to run as a program in its file properties, or choose another file";
    QTest::newRow("a folder") << "folder" << title + "@ is a folder, not the program" + choose;
    QTest::newRow("a file gone") << "gone" << title + "@ is not found" + choose;
    // The text has no "@", so the replacement by the empty path changes nothing.
    QTest::newRow("none chosen") << "none" << title + "No N_z3i8ZE-RE program is chosen" + choose;
}

// After a restart the page shows the path kept: one that cannot be run is
// warned of whenever the page shows it, one bar while it stays on show.
void tst_SettingInterface::unusablePathWarnedAtShow()
{
    QFETCH(QString, kept);
    QFETCH(QString, bar);
    QTemporaryDir dir;
    const QString noRunBit = dir.filePath(QStringLiteral("N_z3i8ZE-RE"));
    QVERIFY(testsupport::writeFile(noRunBit, "#!/bin/sh\n"));
    QVERIFY(QFile::setPermissions(noRunBit, QFile::ReadOwner | QFile::WriteOwner));
    const QHash<QString, QString> paths{{"program", m_program},
                                        {"norunbit", noRunBit},
                                        {"folder", dir.path()},
                                        {"gone", dir.filePath(QStringLiteral("gone"))},
                                        {"none", QString()}};
    const QString path = paths.value(kept);
    // Stored before the page exists, as after a restart: the page gets the path from the settings
    // and not from a choice.
    cfg().set(cfg().z3i8zePath, path, false);
    const QStringList expected = bar.isEmpty() ? QStringList() : QStringList{QString(bar).replace('@', path)};
    const auto shown = [](const SettingInterface &page) {
        QStringList texts;
        for (const InfoBar *info : hometest::bars(page))
            texts << info->title + QStringLiteral(" / ") + info->content;
        return texts;
    };

    // The page is a child here, so it can be hidden and shown again while its window stays open,
    // as when the user changes pages.
    QWidget window;
    window.resize(1000, 800);
    auto *page = new SettingInterface(&window);
    page->resize(window.size());
    auto *other = new QWidget(&window);
    other->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(shown(*page), expected);
    // first() may only be called when a bar is expected. The pointer is kept to tell the same bar
    // from a new one with the same text.
    const QPointer<InfoBar> first = expected.isEmpty() ? nullptr : hometest::bars(*page).first();

    // Another page, then this one again: the bar on show stays as it was.
    page->hide();
    other->show();
    other->hide();
    page->show();
    QCOMPARE(shown(*page), expected);
    if (expected.isEmpty())
        return;
    // Equal texts are not enough: it must be the same object, so the warning was neither replaced
    // nor doubled.
    QCOMPARE(hometest::bars(*page).first(), first.data());

    // Closed by the user, it is told again at the next showing.
    first->close();
    QTRY_VERIFY(!first);
    QCOMPARE(shown(*page), QStringList());
    page->hide();
    page->show();
    QCOMPARE(shown(*page), expected);
}

void tst_SettingInterface::aboutButtons()
{
    // Collects the web addresses that the page opens, so they can be compared. It must live for as
    // long as the buttons are clicked.
    testsupport::UrlCatcher catcher({"http", "https"});
    SettingInterface page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QSignalSpy checks(signalBus(), &SignalBus::checkUpdateSig);
    QTest::mouseClick(page.aboutCard->button, Qt::LeftButton);
    QCOMPARE(checks.count(), 1);
    QTest::mouseClick(page.aboutCard->button, Qt::LeftButton);
    // The second click counts as well: the button stays usable and sends one signal per click.
    QCOMPARE(checks.count(), 2);
    // Asking for an update only sends the signal; it opens no web page.
    QVERIFY(catcher.urls.isEmpty());

    QTest::mouseClick(page.feedbackCard->button, Qt::LeftButton);
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(FEEDBACK_URL)});
    QTest::mouseClick(page.helpCard->linkButton, Qt::LeftButton);
    // The list keeps both clicks in order, so the help address is at index 1. value() gives an
    // empty URL if the click opened nothing, and the comparison then fails cleanly.
    QCOMPARE(catcher.urls.value(1), QUrl(HELP_URL));
    QCOMPARE(checks.count(), 2);
    QCOMPARE(m_saves->count(), 0);
}

void tst_SettingInterface::translated_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::newRow("zh_CN") << "zh_CN" << QString::fromUtf8("设置");
    QTest::newRow("zh_HK") << "zh_HK" << QString::fromUtf8("設定");
}

void tst_SettingInterface::translated()
{
    QFETCH(QString, locale);
    QFETCH(QString, title);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/app/i18n/app.%1.qm").arg(locale)));
    // translate() gives an empty string for a text the catalogue lacks, and the message names that
    // text. This also covers texts the page does not show at first, such as the restart notice and
    // the dialog captions.
    for (const QString &text : kTranslated)
        QVERIFY2(!translator.translate("SettingInterface", text.toUtf8()).isEmpty(), qPrintable(text));

    // Needed only while the page is built, since the texts compared below are those it took then.
    QCoreApplication::installTranslator(&translator);
    SettingInterface page;
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(page.settingLabel->text(), title);
    // Names and numbers stay as they are.
    QCOMPARE(page.z3i8zePathCard->titleLabel->text(), QStringLiteral("N_z3i8ZE-RE"));
    QCOMPARE(page.ffmpegPathCard->titleLabel->text(), QStringLiteral("FFmpeg"));
    QCOMPARE(page.languageCard->comboBox->itemText(2), QStringLiteral("English"));
    QCOMPARE(page.zoomCard->comboBox->itemText(1), QStringLiteral("125%"));
    const QString about = page.aboutCard->contentLabel->text();
    QVERIFY2(about.startsWith(QString::fromUtf8("© ")) && about.contains(QStringLiteral(" 2025, Dravik. "))
                 && about.endsWith(QStringLiteral(" 0.11.0")) && !about.contains(QStringLiteral("Copyright")),
             qPrintable(about));
}

QTEST_MAIN(tst_SettingInterface)
#include "tst_setting_interface.moc"
