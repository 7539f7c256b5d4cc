/*
 * Exercises the settings layer through real files: items are set, saved as JSON, loaded back and
 * compared by value, by exact bytes and by the signals sent. Three small settings classes supply
 * the items, and most cases pass one of them to qconfig().load(), which makes it the target that
 * later set() and save() calls write. Items are static and shared between objects, as is the
 * current theme, so init() puts both back to their defaults and makes a new work directory before
 * each case. Expected file texts are spelled out in full, which pins key order, indentation and
 * number forms. Warnings a case provokes on purpose are announced before the call that logs them.
 */
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "support/test_support.h"
#include "toolkit/base/config.h"

using namespace lumetta;

namespace {

// The variant carries the Theme type itself rather than an int, which is the form the themeMode
// item holds and toDict(false) hands back.
QVariant themeVar(Theme t)
{
    return QVariant::fromValue(t);
}

// An application-style settings class: items are function-local statics, so every
// object of the class shares them, and declaredItems() lists them by member name.
class TestConfig : public QConfig
{
public:
    static OptionsConfigItem &dpiScale()
    {
        // The options mix whole numbers, fractions and a text, so the file may hold 1.25 or "Auto"
        // for this key. The final true makes it the restart item: a successful set() on it is
        // expected to emit appRestartSig. A value outside the list, such as 3, is corrected rather
        // than stored.
        static OptionsConfigItem item(
            QStringLiteral("MainWindow"), QStringLiteral("DpiScale"), QStringLiteral("Auto"),
            std::make_unique<OptionsValidator>(QVariantList{1, 1.25, 1.5, 1.75, 2, QStringLiteral("Auto")}),
            nullptr, true);
        return item;
    }
    static ConfigItem &empty()
    {
        // An empty list must still be written, as [] on one line, and not be dropped from its
        // group.
        static ConfigItem item(QStringLiteral("Z3I8ZE"), QStringLiteral("EmptyList"), QVariantList());
        return item;
    }
    static ConfigItem &headers()
    {
        static ConfigItem item(QStringLiteral("Z3I8ZE"), QStringLiteral("Headers"),
                               QVariantList{QStringLiteral("a"), QStringLiteral("b")});
        return item;
    }
    static ConfigItem &liveMerge()
    {
        // The validator corrects what is not a bool: the text "false" in a file ends up as the
        // default true, not as false.
        static ConfigItem item(QStringLiteral("Z3I8ZE"), QStringLiteral("LiveRealTimeMerge"), true,
                               std::make_unique<BoolValidator>());
        return item;
    }
    static ConfigItem &saveName()
    {
        static ConfigItem item(QStringLiteral("Download"), QStringLiteral("SaveName"),
                               QStringLiteral("Vidéo 日本"));
        return item;
    }
    static RangeConfigItem &threadCount()
    {
        // Values are clamped to 1..1000, so 5000 in a file becomes 1000 and set() with 2000 stores
        // 1000.
        static RangeConfigItem item(QStringLiteral("Z3I8ZE"), QStringLiteral("ThreadCount"), 8,
                                    std::make_unique<RangeValidator>(1, 1000));
        return item;
    }
    static ConfigItem &version()
    {
        // With no name, the group itself is the key: the item is written as "Version": 3 at the
        // top level instead of as a member of an object.
        static ConfigItem item(QStringLiteral("Version"), QString(), 3);
        return item;
    }

protected:
    // Extends the base list, so the theme colour and theme mode are saved and loaded with the
    // items of this class.
    QList<Entry> declaredItems() const override
    {
        // Declaration order differs from walk order on purpose.
        return QConfig::declaredItems()
            + QList<Entry>{{QStringLiteral("version"), &version()},
                           {QStringLiteral("threadCount"), &threadCount()},
                           {QStringLiteral("saveName"), &saveName()},
                           {QStringLiteral("liveMerge"), &liveMerge()},
                           {QStringLiteral("headers"), &headers()},
                           {QStringLiteral("empty"), &empty()},
                           {QStringLiteral("dpiScale"), &dpiScale()}};
    }
};

// One nameless item, to look at single value forms in the file.
class ValueConfig : public QConfig
{
public:
    static ConfigItem &value()
    {
        // The default is an invalid QVariant, which is written as null.
        static ConfigItem item(QStringLiteral("Value"), QString(), QVariant());
        return item;
    }

protected:
    // Leaves out the base list, so no theme entries appear and the saved file holds the single key
    // "Value".
    QList<Entry> declaredItems() const override
    {
        return {{QStringLiteral("value"), &value()}};
    }
};

// Two members holding items of one key: the later member in walk order wins.
class DuplicateConfig : public QConfig
{
public:
    static ConfigItem &alpha()
    {
        // Same group and name as beta(), with another default, so the value in the file tells
        // which of the two was written.
        static ConfigItem item(QStringLiteral("G"), QStringLiteral("K"), 1);
        return item;
    }
    static ConfigItem &beta()
    {
        static ConfigItem item(QStringLiteral("G"), QStringLiteral("K"), 2);
        return item;
    }

protected:
    // beta is listed first, yet the walk goes by member name: alpha writes 1, then beta writes 2
    // over it. With a walk in list order the file would hold 1.
    QList<Entry> declaredItems() const override
    {
        return {{QStringLiteral("beta"), &beta()}, {QStringLiteral("alpha"), &alpha()}};
    }
};

// The exact bytes of a save with defaults: four spaces per level, no newline at the end, and the
// colour with its alpha first, so #009faa is stored as #ff009faa.
const char kDefaultFile[] = "{\n"
                            "    \"Lumetta\": {\n"
                            "        \"ThemeColor\": \"#ff009faa\",\n"
                            "        \"ThemeMode\": \"Light\"\n"
                            "    }\n"
                            "}";

// Groups stand where the walk by member name first meets them: dpiScale opens MainWindow, empty
// opens Z3I8ZE, saveName opens Download, themeColor opens Lumetta, and version comes last.
// threadCount is walked after themeMode but joins the Z3I8ZE group that already exists, so it
// follows LiveRealTimeMerge.
const char kFullFile[] = "{\n"
                         "    \"MainWindow\": {\n"
                         "        \"DpiScale\": 1.25\n"
                         "    },\n"
                         "    \"Z3I8ZE\": {\n"
                         "        \"EmptyList\": [],\n"
                         "        \"Headers\": [\n"
                         "            \"a\",\n"
                         "            \"b\"\n"
                         "        ],\n"
                         "        \"LiveRealTimeMerge\": true,\n"
                         "        \"ThreadCount\": 8\n"
                         "    },\n"
                         "    \"Download\": {\n"
                         "        \"SaveName\": \"Vidéo 日本\"\n"
                         "    },\n"
                         "    \"Lumetta\": {\n"
                         "        \"ThemeColor\": \"#ff009faa\",\n"
                         "        \"ThemeMode\": \"Dark\"\n"
                         "    },\n"
                         "    \"Version\": 3\n"
                         "}";

// A file that cannot be opened and an empty one both give an empty array, so cases that care
// whether a file exists ask QFileInfo instead.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from this helper only. If the write fails the case is marked as failed, but the
// calling test function runs on.
void writeFile(const QString &path, const QByteArray &content)
{
    QVERIFY(testsupport::touch(path, content));
}

} // namespace

// Qt Test calls each private slot as a test and takes the rows for a slot from its namesake ending
// in _data. init() and cleanup() run around every row, not just around every function.
class tst_ConfigSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void defaultFile();
    void roundTrip();
    void valueForms_data();
    void valueForms();
    void loadEntries_data();
    void loadEntries();
    void rejectedEntryKeptUntilSet_data();
    void rejectedEntryKeptUntilSet();
    void loadMissingFile();
    void duplicateKeys();
    void toDictValues();
    void setBehaviour_data();
    void setBehaviour();
    void saveFailure();
    void unstorableValueKeepsEarlierFile();
    void autoTheme_data();
    void autoTheme();
    void loadThemeMode();
    void forwarding();
    void unreadableFileKeptAside_data();
    void unreadableFileKeptAside();
    void staleSaveTemporariesRemoved();
    void fileIsOwnerOnly();
    void colourComparedByValue_data();
    void colourComparedByValue();

private:
    // Replaced by init() and released by cleanup(), so each data row works in a directory of its
    // own.
    std::unique_ptr<testsupport::ScopedWorkDir> m_work;
};

// The settings objects in the loop are temporaries, but the entries point at static items that
// outlive them. DuplicateConfig and ValueConfig are listed apart because their items are not among
// those of TestConfig.
void tst_ConfigSettings::init()
{
    // Must come first, since the XDG path below is built from it.
    m_work = std::make_unique<testsupport::ScopedWorkDir>();
    // Environment changes last for the whole process. A value left by autoTheme() or
    // loadThemeMode() would decide what AUTO means in later cases.
    qunsetenv("CADMORA_SYSTEM_APPEARANCE");
    qunsetenv("GTK_THEME");
    // Sends the lookup of gtk-3.0/settings.ini into the work directory, so the desktop settings of
    // whoever runs the tests cannot change the outcome.
    qputenv("XDG_CONFIG_HOME", m_work->filePath(QStringLiteral("xdg")).toUtf8());
    // Items are shared by every object of their class: start each case from the defaults.
    for (const QConfig::Entry &e : TestConfig().items() + DuplicateConfig().items() + ValueConfig().items())
        e.item->setValue(e.item->defaultValue());
    // The current theme is held apart from the themeMode item, so resetting the item above does
    // not bring it back to light.
    qconfig().setTheme(Theme::LIGHT);
}

void tst_ConfigSettings::cleanup()
{
    m_work.reset();
}

// With no file set, a plain QConfig uses a relative default path, and save() has to create the
// config directory on the way.
void tst_ConfigSettings::defaultFile()
{
    QConfig config;
    QCOMPARE(config.file(), QStringLiteral("config/config.json"));
    QVERIFY(config.save());
    QCOMPARE(readFile(QStringLiteral("config/config.json")), QByteArray(kDefaultFile));
}

void tst_ConfigSettings::roundTrip()
{
    TestConfig cfg;
    const QString path = m_work->filePath(QStringLiteral("AppData/config.json"));
    // The file does not exist yet. This load is here to make cfg the target and to set the path
    // that the set() calls below write to.
    qconfig().load(path, &cfg);
    // Nothing is written here; the new scale stays in the item and reaches the file with the save
    // of the next set().
    QVERIFY(qconfig().set(TestConfig::dpiScale(), 1.25, false));
    QVERIFY(qconfig().set(qconfig().themeMode, themeVar(Theme::DARK)));
    QCOMPARE(readFile(path), QByteArray(kFullFile));

    // Change everything, then read the file back.
    TestConfig::dpiScale().setValue(2);
    TestConfig::threadCount().setValue(99);
    TestConfig::headers().setValue(QVariantList());
    TestConfig::liveMerge().setValue(false);
    TestConfig::saveName().setValue(QStringLiteral("x"));
    TestConfig::version().setValue(0);
    qconfig().themeMode.setValue(themeVar(Theme::LIGHT));

    // Every value changed above differs from the one in the file, so each comparison below proves
    // that its entry was really read.
    qconfig().load(path, &cfg);
    QCOMPARE(TestConfig::dpiScale().value(), QVariant(1.25));
    QCOMPARE(TestConfig::threadCount().value(), QVariant(8));
    QCOMPARE(TestConfig::headers().value(), QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(TestConfig::liveMerge().value(), QVariant(true));
    QCOMPARE(TestConfig::saveName().value(), QVariant(QStringLiteral("Vidéo 日本")));
    QCOMPARE(TestConfig::version().value(), QVariant(3));
    QVERIFY(sameValue(qconfig().themeMode.value(), themeVar(Theme::DARK)));
    QCOMPARE(theme(), Theme::DARK);

    // Saving what was just loaded must give the same bytes, so neither the order nor the number
    // forms drift over a load and save.
    QVERIFY(qconfig().save());
    QCOMPARE(readFile(path), QByteArray(kFullFile));
}

void tst_ConfigSettings::valueForms_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("whole number") << QVariant(1) << QByteArray("1");
    QTest::newRow("negative") << QVariant(-1) << QByteArray("-1");
    // 1 shifted left by 40 is 1099511627776, which does not fit in 32 bits and must not be cut or
    // written with an exponent.
    QTest::newRow("large whole number") << QVariant(qlonglong(1) << 40) << QByteArray("1099511627776");
    QTest::newRow("fraction") << QVariant(1.25) << QByteArray("1.25");
    // The ".0" is what tells the reader that this was a real. Written as 2 it would come back as
    // an int.
    QTest::newRow("real that is whole") << QVariant(2.0) << QByteArray("2.0");
    QTest::newRow("text") << QVariant(QStringLiteral("Auto")) << QByteArray("\"Auto\"");
    // The quote and the backslash are escaped, while the forward slash is written as it is.
    QTest::newRow("text with quote and slash") << QVariant(QStringLiteral("a\"b\\c/d"))
                                               << QByteArray("\"a\\\"b\\\\c/d\"");
    QTest::newRow("non-ascii stays") << QVariant(QStringLiteral("Отмена")) << QByteArray("\"Отмена\"");
    QTest::newRow("bool") << QVariant(false) << QByteArray("false");
    QTest::newRow("null") << QVariant() << QByteArray("null");
    QTest::newRow("empty object") << QVariant(QVariantMap()) << QByteArray("{}");
    // The list is itself one level deep, so its elements are indented by eight spaces and the
    // closing bracket by four.
    QTest::newRow("list") << QVariant(QVariantList{1, 2.5}) << QByteArray("[\n        1,\n        2.5\n    ]");
}

// Each value is compared with the exact text it is saved as, then read back over a different
// value. Without that change in between, a load that did nothing would pass.
void tst_ConfigSettings::valueForms()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, json);
    ValueConfig cfg;
    cfg.setFile(QStringLiteral("v.json"));
    ValueConfig::value().setValue(value);
    QVERIFY(cfg.save());
    QCOMPARE(readFile(QStringLiteral("v.json")), "{\n    \"Value\": " + json + "\n}");

    // Reading back keeps whole numbers and reals apart.
    ValueConfig::value().setValue(QStringLiteral("changed"));
    qconfig().load(QStringLiteral("v.json"), &cfg);
    if (value.typeId() == QMetaType::QVariantMap) {
        // A nameless item's object is read as a group, so it is not restored.
        QCOMPARE(ValueConfig::value().value(), QVariant(QStringLiteral("changed")));
        return;
    }
    QVERIFY2(sameValue(ValueConfig::value().value(), value), qPrintable(valueText(ValueConfig::value().value())));
    // The type is checked on its own, because comparing variants by value can treat 2 and 2.0 as
    // equal.
    if (value.typeId() == QMetaType::Double)
        QCOMPARE(ValueConfig::value().value().typeId(), int(QMetaType::Double));
    else if (value.typeId() == QMetaType::Int)
        QCOMPARE(ValueConfig::value().value().typeId(), int(QMetaType::Int));
}

// Each row gives a file and the state expected after loading it. Keys missing from the file are
// expected at their defaults: 8, true, 3 and "Light". The last column counts the warnings about
// single entries.
void tst_ConfigSettings::loadEntries_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("threadCount");
    QTest::addColumn<bool>("liveMerge");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("warnings");

    QTest::newRow("out of range clamps") << QByteArray(R"({"Z3I8ZE": {"ThreadCount": 5000}})") << 1000 << true << 3
                                         << "Light" << 0;
    // The bad entry stands in the first group, so the values 16 and false show that reading goes
    // on after a rejection.
    QTest::newRow("bad entry is skipped, later ones kept")
        << QByteArray(R"({"Lumetta": {"ThemeMode": "Bogus"}, "Z3I8ZE": {"ThreadCount": 16, "LiveRealTimeMerge": false}})")
        << 16 << false << 3 << "Light" << 1;
    // "many" cannot be turned into a number, so the item stays at 8 with one warning. This differs
    // from 5000, which is a number and is clamped silently.
    QTest::newRow("entry of wrong type is skipped")
        << QByteArray(R"({"Z3I8ZE": {"ThreadCount": "many", "LiveRealTimeMerge": false}, "Version": 9})") << 8
        << false << 9 << "Light" << 1;
    QTest::newRow("theme mode read") << QByteArray(R"({"Lumetta": {"ThemeMode": "Dark"}})") << 8 << true << 3
                                     << "Dark" << 0;
    QTest::newRow("malformed file is empty") << QByteArray("{ \"Z3I8ZE\": ") << 8 << true << 3 << "Light" << 0;
    // The bytes ff and fe cannot occur in UTF-8. The whole file is refused, not just that text, so
    // Version stays at 3 although the file says 7.
    QTest::newRow("not utf-8 is empty") << QByteArray("{\"Download\": {\"SaveName\": \"\xff\xfe\"}, \"Version\": 7}")
                                        << 8 << true << 3 << "Light" << 0;
    QTest::newRow("top level list") << QByteArray("[1, 2]") << 8 << true << 3 << "Light" << 0;
    QTest::newRow("unknown groups ignored") << QByteArray(R"({"Other": {"X": 1}, "Z3I8ZE": {"ThreadCount": 4}})") << 4
                                            << true << 3 << "Light" << 0;
    QTest::newRow("keys are case sensitive") << QByteArray(R"({"z3i8ze": {"threadcount": 4}})") << 8 << true << 3
                                             << "Light" << 0;
    QTest::newRow("nameless item") << QByteArray(R"({"Version": 5})") << 8 << true << 5 << "Light" << 0;
    // An object under "Version" is read as a group with a member "x". No item has that key, so it
    // is passed over without a warning and 3 stays.
    QTest::newRow("nameless item given an object") << QByteArray(R"({"Version": {"x": 1}})") << 8 << true << 3
                                                   << "Light" << 0;
    QTest::newRow("text false is corrected") << QByteArray(R"({"Z3I8ZE": {"LiveRealTimeMerge": "false"}})") << 8
                                             << true << 3 << "Light" << 0;
}

void tst_ConfigSettings::loadEntries()
{
    QFETCH(QByteArray, content);
    QFETCH(int, threadCount);
    QFETCH(bool, liveMerge);
    QFETCH(int, version);
    QFETCH(QString, mode);
    QFETCH(int, warnings);

    const QString path = m_work->filePath(QStringLiteral("config.json"));
    writeFile(path, content);
    TestConfig cfg;
    // Each call covers one message and has to come before the load. A message announced but never
    // logged fails the case, so the count is checked in both directions.
    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable|rejected"));
    qconfig().load(path, &cfg);

    QCOMPARE(TestConfig::threadCount().value(), QVariant(threadCount));
    QCOMPARE(TestConfig::liveMerge().value(), QVariant(liveMerge));
    QCOMPARE(TestConfig::version().value(), QVariant(version));
    // Compared as text, the form the mode has in the file, so the rows can name it plainly.
    QCOMPARE(EnumSerializer(themeEnum()).serialize(qconfig().themeMode.value()).toString(), mode);
    QCOMPARE(readFile(path), content); // load never writes

    // The next save is written from the items alone: unknown entries are gone.
    QVERIFY(qconfig().save());
    QVERIFY(!readFile(path).contains("Other"));
}

void tst_ConfigSettings::rejectedEntryKeptUntilSet_data()
{
    // The last column is the JSON value that must still be in the file after other items have been
    // saved.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonValue>("stored");

    QTest::newRow("text for a number") << QByteArray(R"({"Z3I8ZE": {"ThreadCount": "many", "LiveRealTimeMerge": false}})")
                                       << "Z3I8ZE" << "ThreadCount" << QJsonValue("many");
    QTest::newRow("theme of a newer version") << QByteArray(R"({"Lumetta": {"ThemeMode": "HighContrast"}})") << "Lumetta"
                                              << "ThemeMode" << QJsonValue("HighContrast");
}

// What an item cannot take when the file is read (a folder on a drive that
// is not plugged in, a value a newer version wrote) is not overwritten by the
// fallback the item uses meanwhile: the file keeps it until the item is set.
void tst_ConfigSettings::rejectedEntryKeptUntilSet()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(QJsonValue, stored);

    const QString path = m_work->filePath(QStringLiteral("config.json"));
    writeFile(path, content);
    TestConfig cfg;
    // The warning comes from the load; the saves further down keep the entry without logging
    // another.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable|rejected"));
    qconfig().load(path, &cfg);
    // Reads the file anew on every call, so each check sees what the latest save left there.
    const auto entry = [&] {
        const QJsonValue value = QJsonDocument::fromJson(readFile(path)).object().value(group);
        return name.isEmpty() ? value : value.toObject().value(name);
    };
    // Rows name the item by its key. cfg.items() includes the theme items of the base class, so
    // "Lumetta" with "ThemeMode" is found in the same way as the items of TestConfig.
    ConfigItem *item = nullptr;
    for (const QConfig::Entry &e : cfg.items()) {
        if (e.item->group() == group && e.item->name() == name)
            item = e.item;
    }
    QVERIFY(item);
    const QVariant fallback = item->value();
    // The rejected entry leaves the default in place, and that default is what a careless save
    // would write over the stored text.
    QVERIFY(sameValue(fallback, item->defaultValue()));

    // Other changes are saved beside it.
    QVERIFY(qconfig().set(TestConfig::saveName(), QStringLiteral("other")));
    QCOMPARE(entry(), stored);
    QVERIFY(qconfig().save());
    QCOMPARE(entry(), stored);
    QVERIFY(sameValue(item->value(), fallback));

    // Once the item is given a value, that one is written.
    const QVariant chosen = item == &qconfig().themeMode ? themeVar(Theme::DARK) : QVariant(16);
    QVERIFY(qconfig().set(*item, chosen));
    QVERIFY(entry() != stored);
    qconfig().load(path, &cfg);
    QVERIFY(sameValue(item->value(), chosen));
}

// A load from a path that does not exist succeeds with the values the items already have and
// creates neither the file nor its directory. The path is still remembered for the next save.
void tst_ConfigSettings::loadMissingFile()
{
    TestConfig cfg;
    qconfig().themeMode.setValue(themeVar(Theme::DARK));
    const QString path = m_work->filePath(QStringLiteral("missing/config.json"));
    qconfig().load(path, &cfg);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(m_work->filePath(QStringLiteral("missing"))));
    QCOMPARE(TestConfig::threadCount().value(), QVariant(8));
    QCOMPARE(cfg.file(), path);
    QCOMPARE(theme(), Theme::DARK); // re-derived from the mode
}

// Saving and loading agree on the winner: beta writes its 2 over the 1 of alpha, and on reading
// only beta receives the 7.
void tst_ConfigSettings::duplicateKeys()
{
    DuplicateConfig cfg;
    cfg.setFile(QStringLiteral("d.json"));
    QVERIFY(cfg.save());
    QCOMPARE(readFile(QStringLiteral("d.json")), QByteArray("{\n    \"G\": {\n        \"K\": 2\n    }\n}"));

    writeFile(QStringLiteral("d.json"), R"({"G": {"K": 7}})");
    // Calls load() on the object itself, without going through qconfig() and a target.
    cfg.load(QStringLiteral("d.json"));
    QCOMPARE(DuplicateConfig::alpha().value(), QVariant(1));
    QCOMPARE(DuplicateConfig::beta().value(), QVariant(7));
}

void tst_ConfigSettings::toDictValues()
{
    QConfig config;
    // With false the values keep their own types, QColor and Theme. The default call further down
    // gives the serialised texts that go into the file.
    ConfigDict dict = config.toDict(false);
    QCOMPARE(dict.size(), 1);
    QCOMPARE(dict.first().name, QStringLiteral("Lumetta"));
    QCOMPARE(dict.first().members.size(), 2);
    QCOMPARE(dict.first().members.at(0).first, QStringLiteral("ThemeColor"));
    QCOMPARE(dict.first().members.at(0).second, QVariant(QColor("#009faa")));
    QCOMPARE(dict.first().members.at(1).first, QStringLiteral("ThemeMode"));
    QVERIFY(sameValue(dict.first().members.at(1).second, themeVar(Theme::LIGHT)));

    dict = config.toDict();
    QCOMPARE(dict.first().members.at(0).second, QVariant(QStringLiteral("#ff009faa")));
    QCOMPARE(dict.first().members.at(1).second, QVariant(QStringLiteral("Light")));

    ValueConfig values;
    ValueConfig::value().setValue(3);
    // A nameless item becomes a dictionary entry that carries a value directly, marked by isObject
    // being false, instead of a group with members.
    const ConfigDict nameless = values.toDict();
    QCOMPARE(nameless.size(), 1);
    QVERIFY(!nameless.first().isObject);
    QCOMPARE(nameless.first().value, QVariant(3));
}

void tst_ConfigSettings::setBehaviour_data()
{
    QTest::addColumn<int>("kind"); // 0 thread count, 1 restart item (dpi scale), 2 list item
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("fileWritten");
    QTest::addColumn<int>("valueChanged");
    QTest::addColumn<int>("restarts");

    // The new value is compared with the current one before any correction, and equal values end
    // the call: no write and no signals.
    QTest::newRow("same value does nothing") << 0 << QVariant(8) << QVariant(8) << true << false << 0 << 0;
    QTest::newRow("new value saved") << 0 << QVariant(8) << QVariant(16) << true << true << 1 << 0;
    QTest::newRow("save false leaves the file") << 0 << QVariant(8) << QVariant(16) << false << false << 1 << 0;
    // 2000 differs from 1000, so set() goes ahead. The clamp then gives 1000 again: valueChanged
    // stays silent, but the file is written.
    QTest::newRow("corrected to the current value still saves")
        << 0 << QVariant(1000) << QVariant(2000) << true << true << 0 << 0;
    QTest::newRow("restart item") << 1 << QVariant(1) << QVariant(1.5) << true << true << 1 << 1;
    QTest::newRow("restart item without save") << 1 << QVariant(1) << QVariant(2) << false << false << 1 << 1;
    // 3 is not among the options and the item ends up at 1 as before, yet the restart signal is
    // still sent, because set() was asked for a different value.
    QTest::newRow("restart item corrected back") << 1 << QVariant(1) << QVariant(3) << true << true << 0 << 1;
    QTest::newRow("list") << 2 << QVariant(QVariantList()) << QVariant(QVariantList{QStringLiteral("c")}) << true
                          << true << 1 << 0;
}

void tst_ConfigSettings::setBehaviour()
{
    QFETCH(int, kind);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, value);
    QFETCH(bool, save);
    QFETCH(bool, fileWritten);
    QFETCH(int, valueChanged);
    QFETCH(int, restarts);

    TestConfig cfg;
    const QString path = m_work->filePath(QStringLiteral("set/config.json"));
    // The file is missing on purpose, so its existence after set() shows whether that call saved.
    // The load also makes cfg the target, and the restart signal is expected there.
    qconfig().load(path, &cfg);
    // The three items have different static types. The casts give the conditional one common type,
    // so that it yields a reference to the item and not a copy.
    ConfigItem &item = kind == 0 ? static_cast<ConfigItem &>(TestConfig::threadCount())
                     : kind == 1 ? static_cast<ConfigItem &>(TestConfig::dpiScale())
                                 : TestConfig::headers();
    // Done before the spies are attached, so this change is not counted.
    QVERIFY(item.setValue(initial));

    QSignalSpy changed(&item, &ConfigItem::valueChanged);
    QSignalSpy restart(&cfg, &QConfig::appRestartSig);
    // Notes whether the file exists at the moment the signal arrives. The spy alone could count
    // the signal but not tell its order against the write.
    bool fileAtRestart = false;
    connect(&cfg, &QConfig::appRestartSig, this, [&] { fileAtRestart = QFileInfo::exists(path); });

    QVERIFY(qconfig().set(item, value, save));

    QCOMPARE(QFileInfo::exists(path), fileWritten);
    QCOMPARE(changed.count(), valueChanged);
    QCOMPARE(restart.count(), restarts);
    if (restarts && save)
        QVERIFY(fileAtRestart); // the restart signal comes after the write
}

void tst_ConfigSettings::saveFailure()
{
    TestConfig cfg;
    // "blocker" is a plain file, so no directory of that name can be made for config.json and
    // every save below fails.
    writeFile(m_work->filePath(QStringLiteral("blocker")), "x");
    qconfig().load(m_work->filePath(QStringLiteral("blocker/config.json")), &cfg);

    QSignalSpy restart(&cfg, &QConfig::appRestartSig);
    QSignalSpy themeChanged(&cfg, &QConfig::themeChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Settings not saved"));
    QVERIFY(!qconfig().set(TestConfig::dpiScale(), 1.5));
    QCOMPARE(TestConfig::dpiScale().value(), QVariant(1.5)); // the item keeps its new value
    // No restart is announced for a value that did not reach the file.
    QCOMPARE(restart.count(), 0);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Settings not saved"));
    QVERIFY(!qconfig().set(qconfig().themeMode, themeVar(Theme::DARK)));
    // The save comes before the theme change, so when it fails no theme signal is sent and the
    // current theme stays light, even though the mode was set to dark.
    QCOMPARE(themeChanged.count(), 0);
    QCOMPARE(theme(), Theme::LIGHT);
}

// The file first gets a good value, 5, so that there is something to lose when the second save
// fails.
void tst_ConfigSettings::unstorableValueKeepsEarlierFile()
{
    ValueConfig cfg;
    cfg.setFile(QStringLiteral("value.json"));
    ValueConfig::value().setValue(5);
    QVERIFY(cfg.save());
    const QByteArray before = readFile(QStringLiteral("value.json"));
    QCOMPARE(before, QByteArray("{\n    \"Value\": 5\n}"));

    // The document is built before the file is touched: a failure leaves the old settings.
    ValueConfig::value().setValue(QPoint(1, 2));
    // A QPoint has no JSON form here, so save() is expected to give up with a warning and return
    // false.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Settings not saved"));
    QVERIFY(!cfg.save());
    QCOMPARE(readFile(QStringLiteral("value.json")), before);
}

void tst_ConfigSettings::autoTheme_data()
{
    // The columns stand in order of precedence: the override variable, then GTK_THEME, then the
    // settings.ini file. A row leaves a source empty to let the next one answer.
    QTest::addColumn<QByteArray>("override");
    QTest::addColumn<QByteArray>("gtkTheme");
    QTest::addColumn<QByteArray>("settingsIni"); // gtk-3.0/settings.ini
    QTest::addColumn<Theme>("expected");

    QTest::newRow("override dark") << QByteArray("Dark") << QByteArray() << QByteArray() << Theme::DARK;
    QTest::newRow("override light beats gtk dark") << QByteArray("Light") << QByteArray("Adwaita:dark")
                                                   << QByteArray() << Theme::LIGHT;
    QTest::newRow("gtk theme variable") << QByteArray() << QByteArray("Adwaita:dark") << QByteArray()
                                        << Theme::DARK;
    QTest::newRow("gtk settings prefer dark")
        << QByteArray() << QByteArray() << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\n")
        << Theme::DARK;
    // Blanks around the equals sign and the word false are accepted just like the bare 1 of the
    // row above.
    QTest::newRow("gtk settings prefer light")
        << QByteArray() << QByteArray() << QByteArray("[Settings]\ngtk-application-prefer-dark-theme = false\n")
        << Theme::LIGHT;
    // A theme name without the ":dark" ending is no answer, and with nothing else to go by the
    // result is light.
    QTest::newRow("no answer is light") << QByteArray() << QByteArray("Adwaita") << QByteArray() << Theme::LIGHT;
}

void tst_ConfigSettings::autoTheme()
{
    QFETCH(QByteArray, override);
    QFETCH(QByteArray, gtkTheme);
    QFETCH(QByteArray, settingsIni);
    QFETCH(Theme, expected);

    // Set before the mode becomes AUTO, because that is when the system is asked.
    qputenv("CADMORA_SYSTEM_APPEARANCE", override);
    qputenv("GTK_THEME", gtkTheme);
    if (!settingsIni.isEmpty())
        writeFile(m_work->filePath(QStringLiteral("xdg/gtk-3.0/settings.ini")), settingsIni);

    TestConfig cfg;
    const QString path = m_work->filePath(QStringLiteral("config.json"));
    qconfig().load(path, &cfg);
    // The starting point is light, so a dark result below can only come from the switch to AUTO.
    QCOMPARE(theme(), Theme::LIGHT);

    QList<Theme> seen;
    bool darkInSlot = false;
    // qconfig() outlives this function, while the lambda refers to local variables. With cfg as
    // the context object the connection ends when cfg is destroyed.
    connect(&qconfig(), &QConfig::themeChanged, &cfg, [&](Theme t) {
        seen.append(t);
        darkInSlot = isDarkTheme();
    });
    QSignalSpy onTarget(&cfg, &QConfig::themeChanged);
    QVERIFY(qconfig().set(qconfig().themeMode, themeVar(Theme::AUTO)));

    QCOMPARE(theme(), expected);
    QCOMPARE(isDarkTheme(), expected == Theme::DARK);
    // The signal carries the mode as it was set, AUTO, and not the theme it was resolved to. A
    // receiver that needs the result asks isDarkTheme(), which is already up to date.
    QCOMPARE(seen, QList<Theme>{Theme::AUTO});
    QCOMPARE(darkInSlot, expected == Theme::DARK); // the theme is updated before the signal
    QCOMPARE(onTarget.count(), 1);
    QVERIFY(readFile(path).contains("\"ThemeMode\": \"Auto\""));
}

void tst_ConfigSettings::loadThemeMode()
{
    qputenv("CADMORA_SYSTEM_APPEARANCE", "Dark");
    TestConfig cfg;
    qconfig().themeMode.setValue(themeVar(Theme::AUTO));
    const QString path = m_work->filePath(QStringLiteral("config.json"));

    // No mode in the file: AUTO stands and follows the system.
    writeFile(path, "{}");
    qconfig().load(path, &cfg);
    QCOMPARE(theme(), Theme::DARK);

    writeFile(path, R"({"Lumetta": {"ThemeMode": "Light"}})");
    // Attached after the first load, so only the switch from AUTO to Light is counted.
    QSignalSpy changed(&qconfig().themeMode, &ConfigItem::valueChanged);
    QSignalSpy themeChanged(&qconfig(), &QConfig::themeChanged);
    qconfig().load(path, &cfg);
    QCOMPARE(theme(), Theme::LIGHT);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(themeChanged.count(), 0); // load emits no theme signal
}

void tst_ConfigSettings::forwarding()
{
    TestConfig cfg;
    const QString path = m_work->filePath(QStringLiteral("fwd.json"));
    qconfig().load(path, &cfg);
    qconfig().load(path, &cfg); // a second load does not forward twice
    QCOMPARE(qconfig().target(), &cfg);
    QVERIFY(&cfg.themeMode == &qconfig().themeMode); // one item for every settings object

    QSignalSpy cfgTheme(&cfg, &QConfig::themeChanged);
    QSignalSpy globalTheme(&qconfig(), &QConfig::themeChanged);
    QSignalSpy cfgColor(&cfg, &QConfig::themeColorChanged);
    QSignalSpy globalColor(&qconfig(), &QConfig::themeColorChanged);

    // A theme change is announced both on qconfig() and on its target, once each, even after the
    // two loads above.
    QVERIFY(qconfig().set(cfg.themeMode, themeVar(Theme::DARK)));
    QCOMPARE(cfgTheme.count(), 1);
    QCOMPARE(globalTheme.count(), 1);
    QCOMPARE(globalTheme.first().first().value<Theme>(), Theme::DARK);

    QVERIFY(qconfig().set(cfg.themeColor, QColor(Qt::red)));
    QCOMPARE(cfgColor.count(), 1);
    QCOMPARE(cfgColor.first().first().value<QColor>(), QColor(Qt::red));
    // Unlike the theme, a colour change is announced on the target alone.
    QCOMPARE(globalColor.count(), 0);
    QVERIFY(readFile(path).contains("\"ThemeColor\": \"#ffff0000\""));

    // A text that names no colour: the item keeps its default; receivers get the stored colour.
    QVERIFY(qconfig().set(cfg.themeColor, QStringLiteral("no-colour")));
    QCOMPARE(cfg.themeColor.value().value<QColor>(), QColor("#009faa"));
    // The signal carries the corrected colour and not the text passed to set(). last() skips the
    // earlier signal for red.
    QCOMPARE(cfgColor.last().first().value<QColor>(), QColor("#009faa"));
}

void tst_ConfigSettings::unreadableFileKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("threadCount"); // after the load
    QTest::addColumn<bool>("keptAside");

    // 100000 levels are far beyond what the reader accepts. The limit must act before the nesting
    // exhausts the stack.
    const int deep = 100000;
    const QByteArray nested = QByteArray(deep, '[') + QByteArray(deep, ']');
    // The text is well formed and refused for its depth alone, so the ThreadCount of 4 is not
    // taken and the item stays at 8.
    QTest::newRow("nested far too deep") << "{\"Other\": " + nested + ", \"Z3I8ZE\": {\"ThreadCount\": 4}}" << 8 << true;
    QTest::newRow("nested too deep and unclosed") << "{\"Other\": " + QByteArray(deep, '[') << 8 << true;
    // Ten levels are read as usual, even under an unknown key, so 4 is taken and no copy is made.
    QTest::newRow("ordinary nesting is read")
        << "{\"Other\": " + QByteArray(10, '[') + QByteArray(10, ']') + ", \"Z3I8ZE\": {\"ThreadCount\": 4}}" << 4
        << false;
    QTest::newRow("garbled") << QByteArray("\x13\x8f garbage {{") << 8 << true;
    QTest::newRow("truncated") << QByteArray("{\"Z3I8ZE\": {\"ThreadCount\": 4") << 8 << true;
    QTest::newRow("top level list") << QByteArray("[1, 2]") << 8 << true;
    // An empty file holds nothing worth keeping, so an existing copy is not replaced by it.
    QTest::newRow("empty file") << QByteArray() << 8 << false;
}

void tst_ConfigSettings::unreadableFileKeptAside()
{
    QFETCH(QByteArray, content);
    QFETCH(int, threadCount);
    QFETCH(bool, keptAside);

    const QString path = m_work->filePath(QStringLiteral("config.json"));
    const QString backup = path + QStringLiteral(".bak");
    writeFile(path, content);
    // An older copy is already there, so the checks can tell replacing it from leaving it alone.
    writeFile(backup, "an older copy");
    TestConfig cfg;
    // Picks out the two deep rows by size: the unclosed one is the smaller, with 10 + 100000
    // bytes. If the depth in the data is lowered, this bound must follow.
    if (content.size() > 100000)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nests deeper than"));
    qconfig().load(path, &cfg);
    QCOMPARE(TestConfig::threadCount().value(), QVariant(threadCount));

    // Announced after the load, because the copy is made by the first save, just before the
    // unreadable file would be overwritten.
    if (keptAside)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be read; it is kept as .*config\\.json\\.bak"));
    QVERIFY(qconfig().set(TestConfig::threadCount(), 16));
    QCOMPARE(readFile(backup), keptAside ? content : QByteArray("an older copy"));
    QVERIFY(readFile(path).contains("\"ThreadCount\": 16"));

    // Only the file as it was is kept: later saves leave the copy alone.
    QVERIFY(qconfig().set(TestConfig::threadCount(), 20));
    // The second save replaces a file that holds 16. Copying it as well would destroy the only
    // copy of the unreadable content.
    QCOMPARE(readFile(backup), keptAside ? content : QByteArray("an older copy"));
}

void tst_ConfigSettings::staleSaveTemporariesRemoved()
{
    const QString path = m_work->filePath(QStringLiteral("config.json"));
    // Names that load() removes: the settings file name, a dot and six letters or digits.
    const QStringList stale{"config.json.Ab12Cd", "config.json.zzzzzz"};
    // Near misses that must survive: endings of three and five letters, the right ending on
    // another file, and a further suffix after six fitting characters.
    const QStringList kept{"config.json.bak", "config.json.notes", "other.json.Ab12Cd", "config.json.Ab12Cd.x"};
    for (const QString &name : stale + kept)
        writeFile(m_work->filePath(name), "x");
    writeFile(path, "{}");

    TestConfig cfg;
    qconfig().load(path, &cfg);
    for (const QString &name : stale)
        QVERIFY2(!QFileInfo::exists(m_work->filePath(name)), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFileInfo::exists(m_work->filePath(name)), qPrintable(name));
    // The cleanup leaves the settings file itself untouched.
    QCOMPARE(readFile(path), QByteArray("{}"));
}

void tst_ConfigSettings::fileIsOwnerOnly()
{
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // All group and other bits. Masking with them ignores the owner bits, which can differ without
    // harm.
    const auto otherBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

    TestConfig cfg;
    const QString fresh = m_work->filePath(QStringLiteral("fresh/config.json"));
    qconfig().load(fresh, &cfg);
    QVERIFY(qconfig().save());
    QCOMPARE(QFile::permissions(fresh) & otherBits, QFileDevice::Permissions());

    // An older, looser file keeps working and is tightened by the next save.
    const QString loose = m_work->filePath(QStringLiteral("loose.json"));
    writeFile(loose, R"({"Z3I8ZE": {"ThreadCount": 4}})");
    // Sets the mode outright, readable by everyone, so the starting point does not depend on the
    // umask of the process.
    QVERIFY(QFile::setPermissions(loose, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    qconfig().load(loose, &cfg);
    QCOMPARE(TestConfig::threadCount().value(), QVariant(4));
    QVERIFY(qconfig().set(TestConfig::threadCount(), 5));
    QCOMPARE(QFile::permissions(loose) & otherBits, QFileDevice::Permissions());
    // A file without any permissions would pass the check above, so this one makes sure the owner
    // can still read it.
    QVERIFY(QFile::permissions(loose) & QFileDevice::ReadOwner);
}

void tst_ConfigSettings::colourComparedByValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("changes");

    // QColor compares its stored form as well, so the HSV form of a colour is not equal to the RGB
    // one under ==. These rows require the settings to look at the colour itself.
    QTest::newRow("same colour, HSV form") << QVariant(QColor("#009faa").toHsv()) << false;
    QTest::newRow("same colour, HSL form") << QVariant(QColor("#009faa").toHsl()) << false;
    QTest::newRow("same colour, extended RGB") << QVariant(QColor("#009faa").toExtendedRgb()) << false;
    // The same red, green and blue with alpha 0x80 instead of 0xff is a real change, since alpha
    // is stored in the file.
    QTest::newRow("other alpha") << QVariant(QColor(0x00, 0x9f, 0xaa, 0x80)) << true;
    // Blue goes from 0xaa to 0xab, the smallest step at eight bits, so the comparison may not be
    // loosened to hide rounding.
    QTest::newRow("one step off") << QVariant(QColor("#009fab")) << true;
}

void tst_ConfigSettings::colourComparedByValue()
{
    QFETCH(QVariant, value);
    QFETCH(bool, changes);

    TestConfig cfg;
    const QString path = m_work->filePath(QStringLiteral("colour.json"));
    qconfig().load(path, &cfg);
    QVERIFY(cfg.themeColor.setValue(QColor("#009faa")));
    QSignalSpy colourChanged(&cfg, &QConfig::themeColorChanged);
    QSignalSpy itemChanged(&cfg.themeColor, &ConfigItem::valueChanged);

    QVERIFY(qconfig().set(cfg.themeColor, value));
    // No file exists before set(), so its presence shows that a save took place. A colour that is
    // merely in another form must cause neither a write nor a signal.
    QCOMPARE(QFileInfo::exists(path), changes);
    QCOMPARE(colourChanged.count(), changes ? 1 : 0);
    QCOMPARE(itemChanged.count(), changes ? 1 : 0);
    // sameValue() has to give the same verdict as set() for each row.
    QCOMPARE(sameValue(QVariant(QColor("#009faa")), value), !changes);
}

// Runs with a QCoreApplication, so no display is needed; QColor works as a plain value without
// one. The generated moc source is included because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_GUILESS_MAIN(tst_ConfigSettings)
#include "tst_config_settings.moc"
