/*
 * Checks settings values from the bottom up: the comparison sameValue(), then validators and
 * serializers, then the items that combine them. Validators accept or correct a value, serializers
 * turn it into its stored form and back, and an item applies both and signals real changes. Most
 * tests are table-driven, with a _data function supplying the rows for the test of the same name.
 * Later tests compare through sameValue(), so a failure in its own test casts doubt on their
 * results too. Each test builds its own objects, and those that touch folders first set up a
 * ScopedWorkDir.
 */
#include <QtTest>

#include "support/test_support.h"
#include "toolkit/base/config.h"

using namespace lumetta;

namespace {

// Keeps the enum type inside the variant, so a member stays distinct from its text such as "Dark".
QVariant theme(Theme t)
{
    return QVariant::fromValue(t);
}

// The caller owns the returned item; the tests put it into a unique_ptr at once. They all keep the
// default range of 1 to 1000 and vary only the default value.
RangeConfigItem *rangeItem(const QVariant &def, const QVariant &min = 1, const QVariant &max = 1000)
{
    return new RangeConfigItem(QStringLiteral("Z3I8ZE"), QStringLiteral("ThreadCount"), def,
                               std::make_unique<RangeValidator>(min, max));
}

} // namespace

class tst_ConfigItems : public QObject
{
    Q_OBJECT
private slots:
    void sameValueIsStrict_data();
    void sameValueIsStrict();
    void rangeCorrect_data();
    void rangeCorrect();
    void rangeRejectsNonNumbers_data();
    void rangeRejectsNonNumbers();
    void optionsCorrect_data();
    void optionsCorrect();
    void emptyOptionsFail();
    void folderCorrect_data();
    void folderCorrect();
    void folderCannotBeCreated();
    void folderList();
    void colorValidator_data();
    void colorValidator();
    void colorSerializer_data();
    void colorSerializer();
    void colorSerializerFails_data();
    void colorSerializerFails();
    void enumSerializer_data();
    void enumSerializer();
    void itemWrites_data();
    void itemWrites();
    void defaultOutsideRange();
    void deserializeFrom_data();
    void deserializeFrom();
    void keys_data();
    void keys();
    void textForms_data();
    void textForms();
};

void tst_ConfigItems::sameValueIsStrict_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("text false vs bool false") << QVariant(QStringLiteral("false")) << QVariant(false) << false;
    // Booleans stand apart from numbers, while the next two rows let numbers of different types
    // match by value. Without that split, an option list of true and false would accept 1 or 0.
    QTest::newRow("bool true vs 1") << QVariant(true) << QVariant(1) << false;
    QTest::newRow("int vs equal real") << QVariant(1) << QVariant(1.0) << true;
    QTest::newRow("int vs longlong") << QVariant(5) << QVariant(qlonglong(5)) << true;
    QTest::newRow("text case") << QVariant(QStringLiteral("Auto")) << QVariant(QStringLiteral("auto")) << false;
    QTest::newRow("theme vs its text") << theme(Theme::DARK) << QVariant(QStringLiteral("Dark")) << false;
    QTest::newRow("lists") << QVariant(QVariantList{1, QStringLiteral("a")})
                           << QVariant(QVariantList{1, QStringLiteral("a")}) << true;
    QTest::newRow("lists differ") << QVariant(QVariantList{1, 2}) << QVariant(QVariantList{1, 3}) << false;
    QTest::newRow("null vs empty text") << QVariant() << QVariant(QString()) << false;
    // Hex 9f is 159 and aa is 170, so both sides hold the same channels.
    QTest::newRow("colours") << QVariant(QColor("#009faa")) << QVariant(QColor(0, 159, 170)) << true;
}

void tst_ConfigItems::sameValueIsStrict()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, same);
    QCOMPARE(sameValue(a, b), same);
    // The comparison must not depend on which side comes first.
    QCOMPARE(sameValue(b, a), same);
}

void tst_ConfigItems::rangeCorrect_data()
{
    QTest::addColumn<QVariant>("min");
    QTest::addColumn<QVariant>("max");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("valid");
    QTest::newRow("below") << QVariant(1) << QVariant(1000) << QVariant(0) << QVariant(1) << false;
    QTest::newRow("above") << QVariant(1) << QVariant(1000) << QVariant(1001) << QVariant(1000) << false;
    QTest::newRow("lower bound kept") << QVariant(1) << QVariant(1000) << QVariant(1) << QVariant(1) << true;
    QTest::newRow("upper bound kept") << QVariant(1) << QVariant(1000) << QVariant(1000) << QVariant(1000) << true;
    QTest::newRow("inside") << QVariant(-1) << QVariant(1000000000) << QVariant(-1) << QVariant(-1) << true;
    QTest::newRow("real inside") << QVariant(1) << QVariant(10) << QVariant(2.5) << QVariant(2.5) << true;
    // The lower bound is applied before the upper one: 7 is raised to 10, then capped at 5. No
    // number can satisfy such a range, so validate() is false.
    QTest::newRow("min above max gives max") << QVariant(10) << QVariant(5) << QVariant(7) << QVariant(5) << false;
    // This row and the next fix what happens on a tie. At the upper bound the input itself comes
    // back and stays real; at the lower bound the bound comes back, so 1.0 turns into the whole
    // number 1 although it was valid.
    QTest::newRow("real at the upper bound stays real") << QVariant(1) << QVariant(1000) << QVariant(1000.0)
                                                        << QVariant(1000.0) << true;
    QTest::newRow("real at the lower bound gives min") << QVariant(1) << QVariant(1000) << QVariant(1.0)
                                                       << QVariant(1) << true;
    QTest::newRow("real above gives max") << QVariant(1) << QVariant(1000) << QVariant(1000.5) << QVariant(1000)
                                          << false;
}

void tst_ConfigItems::rangeCorrect()
{
    QFETCH(QVariant, min);
    QFETCH(QVariant, max);
    QFETCH(QVariant, input);
    QFETCH(QVariant, expected);
    QFETCH(bool, valid);
    const RangeValidator v(min, max);
    QCOMPARE(v.validate(input), valid);
    const QVariant corrected = v.correct(input);
    // sameValue() takes 1 and 1.0 as equal, so it would pass either outcome of a tie. Only the
    // type check below tells them apart.
    QVERIFY2(sameValue(corrected, expected), qPrintable(valueText(corrected)));
    // Whole numbers and reals are written apart in the settings file.
    QCOMPARE(corrected.metaType(), expected.metaType());
}

void tst_ConfigItems::rangeRejectsNonNumbers_data()
{
    QTest::addColumn<QVariant>("input");
    // Text is not parsed, even when it spells a number within the range.
    QTest::newRow("text") << QVariant(QStringLiteral("12"));
    QTest::newRow("null") << QVariant();
    // A boolean would convert to 1, which lies in the range, yet it is refused as well.
    QTest::newRow("bool") << QVariant(true);
}

void tst_ConfigItems::rangeRejectsNonNumbers()
{
    QFETCH(QVariant, input);
    std::unique_ptr<RangeConfigItem> item(rangeItem(8));
    QSignalSpy changed(item.get(), &ConfigItem::valueChanged);
    // Must be announced before the call that warns. Qt Test also fails the test if the expected
    // message never comes, so this checks the warning too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("value rejected"));
    // A value of the wrong type is refused and the old one stays. A number outside the range is
    // different: itemWrites shows it corrected and accepted.
    QVERIFY(!item->setValue(input));
    QCOMPARE(item->value(), QVariant(8));
    QCOMPARE(changed.count(), 0);
}

void tst_ConfigItems::optionsCorrect_data()
{
    QTest::addColumn<QVariantList>("options");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("expected");
    // The first entry is the fallback for anything not in the list, so the order of options is
    // part of the behaviour.
    const QVariantList units{QStringLiteral("Mbps"), QStringLiteral("Kbps")};
    const QVariantList bools{true, false};
    const QVariantList scales{1, 1.25, 1.5, 1.75, 2, QStringLiteral("Auto")};
    QTest::newRow("option kept") << units << QVariant(QStringLiteral("Kbps")) << QVariant(QStringLiteral("Kbps"));
    QTest::newRow("unknown text to first") << units << QVariant(QStringLiteral("Gbps")) << QVariant(QStringLiteral("Mbps"));
    QTest::newRow("letter case counts") << units << QVariant(QStringLiteral("kbps")) << QVariant(QStringLiteral("Mbps"));
    QTest::newRow("bool false kept") << bools << QVariant(false) << QVariant(false);
    // The text is not the boolean false, so it falls back to the first option and ends up as true.
    // The null and zero rows below go the same way.
    QTest::newRow("text false to true") << bools << QVariant(QStringLiteral("false")) << QVariant(true);
    QTest::newRow("null to true") << bools << QVariant() << QVariant(true);
    QTest::newRow("zero is not false") << bools << QVariant(0) << QVariant(true);
    QTest::newRow("real scale kept") << scales << QVariant(1.25) << QVariant(1.25);
    QTest::newRow("auto scale kept") << scales << QVariant(QStringLiteral("Auto")) << QVariant(QStringLiteral("Auto"));
    // The number 3 is not one of the scales. The fallback is the whole number 1, and the type
    // check in the test makes sure it does not become 1.0.
    QTest::newRow("unknown scale") << scales << QVariant(3) << QVariant(1);
    // The validator knows members only; turning "Dark" into a member is the work of
    // EnumSerializer.
    QTest::newRow("theme text is no member") << themeEnum().memberList() << QVariant(QStringLiteral("Dark"))
                                             << theme(Theme::LIGHT);
    QTest::newRow("theme member kept") << themeEnum().memberList() << theme(Theme::AUTO) << theme(Theme::AUTO);
}

void tst_ConfigItems::optionsCorrect()
{
    QFETCH(QVariantList, options);
    QFETCH(QVariant, input);
    QFETCH(QVariant, expected);
    const OptionsValidator v(options);
    const QVariant corrected = v.correct(input);
    QVERIFY2(sameValue(corrected, expected), qPrintable(valueText(corrected)));
    QCOMPARE(corrected.metaType(), expected.metaType());
    // Independent of the row. It pins true as the first option, which is what the boolean rows
    // rely on for their fallback.
    QCOMPARE(BoolValidator().options(), (QVariantList{true, false}));
}

void tst_ConfigItems::emptyOptionsFail()
{
    try {
        // Braces are needed here: with parentheses the line would declare a function and construct
        // nothing.
        OptionsValidator v{QVariantList()};
        // Reached only when the constructor returns without throwing.
        QFAIL("no error for empty options");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The `options` can't be empty."));
    }
}

void tst_ConfigItems::folderCorrect_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expectedRelative"); // relative to the working directory
    QTest::newRow("missing nested folder") << QStringLiteral("a/b/c") << QStringLiteral("a/b/c");
    QTest::newRow("relative name") << QStringLiteral("Downloads") << QStringLiteral("Downloads");
    // An empty text resolves to the working directory itself, with no trailing separator.
    QTest::newRow("empty text is the working directory") << QString() << QString();
    QTest::newRow("doubled separators and dots") << QStringLiteral("x//./y/") << QStringLiteral("x/y");
    // The path is made absolute but ".." is left in place; QDir::cleanPath() would have shortened
    // it to "q".
    QTest::newRow("parent segments stay") << QStringLiteral("p/../q") << QStringLiteral("p/../q");
    // No expansion to the home folder: a folder literally named "~" is created in the working
    // directory.
    QTest::newRow("tilde is a plain name") << QStringLiteral("~") << QStringLiteral("~");
}

void tst_ConfigItems::folderCorrect()
{
    QFETCH(QString, input);
    QFETCH(QString, expectedRelative);
    testsupport::ScopedWorkDir work;
    // Read after the ScopedWorkDir is set up, because the expected paths are built from the
    // directory that relative inputs resolve against.
    const QString cwd = QDir::currentPath();
    const QString expected = expectedRelative.isEmpty() ? cwd : cwd + QLatin1Char('/') + expectedRelative;

    // The constructor already runs the default through the validator, so the folder exists and
    // both value and default are absolute before any setValue().
    ConfigItem item(QStringLiteral("Download"), QStringLiteral("SaveFolder"), input,
                    std::make_unique<FolderValidator>());
    QCOMPARE(item.value().toString(), expected);
    QCOMPARE(item.defaultValue().toString(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    // Asked with the raw input, after the constructor has made the folder.
    QVERIFY(item.validator().validate(input));

    // An absolute path stays as it is.
    const QString absolute = cwd + QStringLiteral("/abs/dir");
    // The folder is missing at this point, and the write is still accepted.
    QVERIFY(item.setValue(absolute));
    QCOMPARE(item.value().toString(), absolute);
}

void tst_ConfigItems::folderCannotBeCreated()
{
    testsupport::ScopedWorkDir work;
    // A plain file occupies the path, so no folder of that name can be made.
    QFile blocker(work.filePath(QStringLiteral("taken")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ConfigItem item(QStringLiteral("Download"), QStringLiteral("SaveFolder"), work.path(),
                    std::make_unique<FolderValidator>());
    QSignalSpy changed(&item, &ConfigItem::valueChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("value rejected"));
    QVERIFY(!item.setValue(blocker.fileName()));
    // One ignoreMessage() covers one message, so the second refused write needs its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("value rejected"));
    // A number is no path and is refused like the blocked one, not converted to a folder named
    // "42".
    QVERIFY(!item.setValue(42));
    QCOMPARE(item.value().toString(), work.path());
    QCOMPARE(changed.count(), 0);
}

void tst_ConfigItems::folderList()
{
    testsupport::ScopedWorkDir work;
    QVERIFY(QDir().mkdir(QStringLiteral("A")));
    const FolderListValidator v;
    const QVariantList input{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")};
    // One missing folder, here B, makes the whole list invalid.
    QVERIFY(!v.validate(input));
    const QString a = QDir::currentPath() + QStringLiteral("/A");
    // The missing folder is dropped, the rest become absolute, and order and repeats survive: A,
    // B, A gives A, A.
    QCOMPARE(v.correct(input).toList(), (QVariantList{a, a}));
    // Unlike FolderValidator, the list validator does not create what is missing.
    QVERIFY(!QFileInfo::exists(QStringLiteral("B")));
    QVERIFY(v.validate(QVariantList()));
    QCOMPARE(v.correct(QVariantList()).toList(), QVariantList());
    // A value that is not a list has no sensible correction, so this throws instead of wrapping
    // the single text.
    QVERIFY_THROWS_EXCEPTION(ConfigError, v.correct(QStringLiteral("A")));
}

void tst_ConfigItems::colorValidator_data()
{
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QColor>("expected");
    const QColor def("#009faa");
    QTest::newRow("colour") << QVariant(QColor(Qt::red)) << true << QColor(Qt::red);
    QTest::newRow("hex text") << QVariant(QStringLiteral("#ff8000")) << true << QColor(255, 128, 0);
    QTest::newRow("named text") << QVariant(QStringLiteral("blue")) << true << QColor(Qt::blue);
    // In the eight-digit form alpha comes first: 80 is 128, followed by ff, 00, 00 for red, green
    // and blue.
    QTest::newRow("argb text") << QVariant(QStringLiteral("#80ff0000")) << true << QColor(255, 0, 0, 128);
    QTest::newRow("unknown name") << QVariant(QStringLiteral("no-colour")) << false << def;
    // The right type is not enough; a QColor that is itself invalid gives way to the default too.
    QTest::newRow("invalid colour") << QVariant(QColor()) << false << def;
    QTest::newRow("number") << QVariant(12) << false << def;
    QTest::newRow("list") << QVariant(QVariantList{1, 2, 3}) << false << def;
}

void tst_ConfigItems::colorValidator()
{
    QFETCH(QVariant, input);
    QFETCH(bool, valid);
    QFETCH(QColor, expected);
    // The fallback is given as text here and must come out of correct() as a QColor.
    const ColorValidator v(QStringLiteral("#009faa"));
    QCOMPARE(v.validate(input), valid);
    QCOMPARE(v.correct(input).value<QColor>(), expected);
}

void tst_ConfigItems::colorSerializer_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("serialized form") << QVariant(QStringLiteral("#ff009faa")) << QColor(0, 159, 170);
    QTest::newRow("rgb text") << QVariant(QStringLiteral("#009faa")) << QColor(0, 159, 170);
    // Lists of three or four numbers are read as channels in the order red, green, blue, alpha, so
    // alpha comes last here but first in the text form.
    QTest::newRow("rgb list") << QVariant(QVariantList{0, 159, 170}) << QColor(0, 159, 170);
    QTest::newRow("rgba list") << QVariant(QVariantList{0, 159, 170, 128}) << QColor(0, 159, 170, 128);
    QTest::newRow("colour name") << QVariant(QStringLiteral("red")) << QColor(Qt::red);
    // From here on the input has a readable shape but names no colour. The result is an invalid
    // QColor and no exception, which leaves it to the validator to supply the default.
    QTest::newRow("unknown name is invalid") << QVariant(QStringLiteral("nope")) << QColor();
    QTest::newRow("empty list is invalid") << QVariant(QVariantList()) << QColor();
    QTest::newRow("channel out of range is invalid") << QVariant(QVariantList{0, 300, 0}) << QColor();
}

void tst_ConfigItems::colorSerializer()
{
    QFETCH(QVariant, stored);
    QFETCH(QColor, expected);
    const ColorSerializer s;
    const QColor c = s.deserialize(stored).value<QColor>();
    // For the invalid rows this is the whole check; the channels of an invalid colour carry no
    // meaning.
    QCOMPARE(c.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(c, expected);
    // The stored form always has eight digits, even for an opaque colour. With (1, 2, 3, 4) the
    // alpha of 4 moves to the front: #04010203.
    QCOMPARE(s.serialize(QColor("#009faa")).toString(), QStringLiteral("#ff009faa"));
    QCOMPARE(s.serialize(QColor(1, 2, 3, 4)).toString(), QStringLiteral("#04010203"));
}

void tst_ConfigItems::colorSerializerFails_data()
{
    QTest::addColumn<QVariant>("stored");
    // These inputs fail by shape: wrong element type, wrong count, or no text or list at all. They
    // throw, whereas {0, 300, 0} in the table above has the right shape and only yields an invalid
    // colour.
    QTest::newRow("two texts") << QVariant(QVariantList{QStringLiteral("x"), QStringLiteral("y")});
    QTest::newRow("texts as channels") << QVariant(QVariantList{QStringLiteral("a"), 1, 2});
    QTest::newRow("five numbers") << QVariant(QVariantList{1, 2, 3, 4, 5});
    QTest::newRow("a boolean") << QVariant(true);
}

void tst_ConfigItems::colorSerializerFails()
{
    QFETCH(QVariant, stored);
    QVERIFY_THROWS_EXCEPTION(ConfigError, ColorSerializer().deserialize(stored));
}

void tst_ConfigItems::enumSerializer_data()
{
    QTest::addColumn<QVariant>("member");
    QTest::addColumn<QString>("text");
    QTest::newRow("light") << theme(Theme::LIGHT) << QStringLiteral("Light");
    QTest::newRow("dark") << theme(Theme::DARK) << QStringLiteral("Dark");
    QTest::newRow("auto") << theme(Theme::AUTO) << QStringLiteral("Auto");
}

void tst_ConfigItems::enumSerializer()
{
    QFETCH(QVariant, member);
    QFETCH(QString, text);
    const EnumSerializer s(themeEnum());
    QCOMPARE(s.serialize(member), QVariant(text));
    QVERIFY(sameValue(s.deserialize(text), member));
    // Member texts are matched by exact case. Each text has one capital followed by small letters,
    // so both the lower-case and the upper-case form differ from it.
    QVERIFY_THROWS_EXCEPTION(ConfigError, s.deserialize(text.toLower()));
    QVERIFY_THROWS_EXCEPTION(ConfigError, s.deserialize(text.toUpper()));
}

void tst_ConfigItems::itemWrites_data()
{
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("emissions");
    QTest::newRow("same value") << QVariant(1000) << QVariant(1000) << 0;
    // The item starts at 1000 and 2000 is corrected to 1000. Nothing changes, so no signal goes
    // out, although the write is accepted.
    QTest::newRow("corrected to the same value") << QVariant(2000) << QVariant(1000) << 0;
    QTest::newRow("new value") << QVariant(500) << QVariant(500) << 1;
    QTest::newRow("below range") << QVariant(-4) << QVariant(1) << 1;
}

void tst_ConfigItems::itemWrites()
{
    QFETCH(QVariant, input);
    QFETCH(QVariant, stored);
    QFETCH(int, emissions);
    std::unique_ptr<RangeConfigItem> item(rangeItem(1000));
    QSignalSpy changed(item.get(), &ConfigItem::valueChanged);
    // True means accepted, perhaps after correction, and not that the value changed; it holds for
    // the rows without a signal as well.
    QVERIFY(item->setValue(input));
    QCOMPARE(item->value(), stored);
    QCOMPARE(changed.count(), emissions);
    // The signal carries the corrected value: writing -4 announces 1.
    if (emissions)
        QCOMPARE(changed.first().first(), stored);
}

void tst_ConfigItems::defaultOutsideRange()
{
    std::unique_ptr<RangeConfigItem> item(rangeItem(5000));
    // The default passes through the validator too, so 5000 becomes 1000 both as the current value
    // and as the one to return to.
    QCOMPARE(item->value(), QVariant(1000));
    QCOMPARE(item->defaultValue(), QVariant(1000));
    QCOMPARE(item->range(), qMakePair(QVariant(1), QVariant(1000)));

    // "Night" is no theme member, so the item falls back to the first option, LIGHT, for value and
    // default alike.
    OptionsConfigItem mode(QStringLiteral("Lumetta"), QStringLiteral("ThemeMode"), QStringLiteral("Night"),
                           std::make_unique<OptionsValidator>(themeEnum()),
                           std::make_unique<EnumSerializer>(themeEnum()));
    QVERIFY(sameValue(mode.value(), theme(Theme::LIGHT)));
    QVERIFY(sameValue(mode.defaultValue(), theme(Theme::LIGHT)));
    QCOMPARE(mode.options().size(), 3);
}

void tst_ConfigItems::deserializeFrom_data()
{
    QTest::addColumn<int>("kind"); // 0 colour item, 1 plain item, 2 theme item
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("ok");
    // Two steps work together: the serializer returns an invalid colour without throwing, then the
    // validator replaces it with the default. The load therefore counts as successful.
    QTest::newRow("colour text names no colour: the default") << 0 << QVariant(QStringLiteral("nope"))
                                                              << QVariant(QColor(1, 2, 3)) << true;
    // Hex 10, 20 and 30 are 16, 32 and 48; the leading ff is the alpha.
    QTest::newRow("colour stored form") << 0 << QVariant(QStringLiteral("#ff102030"))
                                        << QVariant(QColor(16, 32, 48)) << true;
    // This item is built without a validator or serializer, so the stored list becomes the value
    // unchanged.
    QTest::newRow("plain keeps stored form") << 1 << QVariant(QVariantList{1, QStringLiteral("x")})
                                             << QVariant(QVariantList{1, QStringLiteral("x")}) << true;
    QTest::newRow("theme text") << 2 << QVariant(QStringLiteral("Dark")) << theme(Theme::DARK) << true;
    // EnumSerializer throws on the wrong case. The item turns that into a warning and a false
    // result, and keeps its value.
    QTest::newRow("theme text in wrong case") << 2 << QVariant(QStringLiteral("dark")) << theme(Theme::LIGHT)
                                              << false;
}

void tst_ConfigItems::deserializeFrom()
{
    QFETCH(int, kind);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    QFETCH(bool, ok);
    std::unique_ptr<ConfigItem> item;
    if (kind == 0)
        item.reset(new ColorConfigItem(QStringLiteral("G"), QStringLiteral("C"), QColor(1, 2, 3)));
    else if (kind == 1)
        item.reset(new ConfigItem(QStringLiteral("G"), QStringLiteral("P"), QString()));
    else
        item.reset(new OptionsConfigItem(QStringLiteral("G"), QStringLiteral("T"), theme(Theme::LIGHT),
                                         std::make_unique<OptionsValidator>(themeEnum()),
                                         std::make_unique<EnumSerializer>(themeEnum())));
    // Announced only for the failing rows, since an expected message that never arrives would fail
    // the others.
    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable"));
    QCOMPARE(item->deserializeFrom(stored), ok);
    QVERIFY2(sameValue(item->value(), expected), qPrintable(valueText(item->value())));
}

void tst_ConfigItems::keys_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("named") << QStringLiteral("Lumetta") << QStringLiteral("ThemeMode") << QStringLiteral("Lumetta.ThemeMode");
    // With an empty name the key is the group alone, without a trailing dot.
    QTest::newRow("nameless") << QStringLiteral("Version") << QString() << QStringLiteral("Version");
}

void tst_ConfigItems::keys()
{
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(QString, key);
    ConfigItem item(group, name, 3);
    QCOMPARE(item.key(), key);
    QCOMPARE(item.group(), group);
    QCOMPARE(item.name(), name);
}

void tst_ConfigItems::textForms_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // The readable form leaves alpha out, while the serializer writes the same colour as
    // #ff009faa.
    QTest::newRow("colour without alpha") << 0 << QStringLiteral("ColorConfigItem[value=#009faa]");
    QTest::newRow("range") << 1 << QStringLiteral("RangeConfigItem[range=(1, 1000), value=8]");
    QTest::newRow("options") << 2 << QStringLiteral("OptionsConfigItem[options=[Mbps, Kbps], value=Kbps]");
    QTest::newRow("plain") << 3 << QStringLiteral("ConfigItem[value=true]");
}

void tst_ConfigItems::textForms()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    std::unique_ptr<ConfigItem> item;
    // These numbers belong to this test only: 1 is the range item here but the plain item in
    // deserializeFrom.
    switch (kind) {
    case 0:
        item.reset(new ColorConfigItem(QStringLiteral("Lumetta"), QStringLiteral("ThemeColor"), QStringLiteral("#009faa")));
        break;
    case 1:
        item.reset(rangeItem(8));
        break;
    case 2:
        item.reset(new OptionsConfigItem(
            QStringLiteral("Z3I8ZE"), QStringLiteral("SpeedUnit"), QStringLiteral("Kbps"),
            std::make_unique<OptionsValidator>(QVariantList{QStringLiteral("Mbps"), QStringLiteral("Kbps")})));
        break;
    default:
        item.reset(new ConfigItem(QStringLiteral("G"), QStringLiteral("N"), true, std::make_unique<BoolValidator>()));
    }
    QCOMPARE(item->toString(), text);
}

// A core application is enough: no widget is created, and QColor is a plain value that needs no
// GUI application.
QTEST_GUILESS_MAIN(tst_ConfigItems)
#include "tst_config_items.moc"
