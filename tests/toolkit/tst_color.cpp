/*
 * Checks how an accent colour and the current theme become the ThemeColor shades, along with a
 * fixed palette of named colours. The tests write the accent and theme into the shared settings
 * through qconfig(), then read the result back with color(), name() and themeColor(). Those writes
 * outlast a test, so init() puts both settings back first. Expected shades are given as HSV
 * fractions and compared within a small tolerance.
 */
#include <QtTest>

#include "toolkit/base/color.h"
#include "toolkit/base/config.h"

using namespace lumetta;

class tst_Color : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void defaultAccentShades_data();
    void defaultAccentShades();
    void accentEdgeCases_data();
    void accentEdgeCases();
    void followsThemeAndAccent();
    void placeholderNames();
    void palette();
};

void tst_Color::init()
{
    // QtTest calls init() before each data row as well as each plain test, so an accent set by
    // accentEdgeCases or a dark theme does not carry over into the next row.
    qconfig().themeColor.setValue(QColor("#009faa"));
    qconfig().setTheme(Theme::LIGHT);
}

void tst_Color::defaultAccentShades_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<ThemeColor>("shade");
    QTest::addColumn<double>("saturation");
    QTest::addColumn<double>("value");

    // The accent #009faa has channels 0, 159 and 170, so its saturation is 1 and its HSV value is
    // 170/255 = 0.667. The 0.7 of the light theme's LIGHT shades is that value times 1.05.
    const double v = 170.0 / 255.0;
    QTest::newRow("light primary") << false << ThemeColor::PRIMARY << 1.0 << v;
    QTest::newRow("light dark1") << false << ThemeColor::DARK_1 << 1.0 << v * 0.75;
    QTest::newRow("light dark2") << false << ThemeColor::DARK_2 << 1.0 << v * 0.5;
    QTest::newRow("light dark3") << false << ThemeColor::DARK_3 << 1.0 << v * 0.4;
    QTest::newRow("light light1") << false << ThemeColor::LIGHT_1 << 1.0 << 0.7;
    QTest::newRow("light light2") << false << ThemeColor::LIGHT_2 << 0.75 << 0.7;
    QTest::newRow("light light3") << false << ThemeColor::LIGHT_3 << 0.65 << 0.7;
    QTest::newRow("dark primary") << true << ThemeColor::PRIMARY << 0.84 << 1.0;
    QTest::newRow("dark dark1") << true << ThemeColor::DARK_1 << 0.84 << 0.9;
    QTest::newRow("dark dark2") << true << ThemeColor::DARK_2 << 0.821 << 0.82;
    QTest::newRow("dark dark3") << true << ThemeColor::DARK_3 << 0.798 << 0.7;
    QTest::newRow("dark light1") << true << ThemeColor::LIGHT_1 << 0.773 << 1.0;
    QTest::newRow("dark light2") << true << ThemeColor::LIGHT_2 << 0.655 << 1.0;
    QTest::newRow("dark light3") << true << ThemeColor::LIGHT_3 << 0.546 << 1.0;
}

void tst_Color::defaultAccentShades()
{
    QFETCH(bool, dark);
    QFETCH(ThemeColor, shade);
    QFETCH(double, saturation);
    QFETCH(double, value);
    qconfig().setTheme(dark ? Theme::DARK : Theme::LIGHT);

    const QColor c = color(shade);
    // Dark-theme figures are written to three decimals, so an exact comparison would fail on
    // rounding alone.
    QVERIFY2(qAbs(c.hsvSaturationF() - saturation) < 1e-3, qPrintable(QString::number(c.hsvSaturationF())));
    QVERIFY2(qAbs(c.valueF() - value) < 1e-3, qPrintable(QString::number(c.valueF())));
    // A shade may move saturation and value, but it keeps the accent's hue.
    QCOMPARE(c.hsvHue(), QColor("#009faa").hsvHue());
    QCOMPARE(c.alpha(), 255);
    QCOMPARE(name(shade), c.name());
    if (shade == ThemeColor::PRIMARY)
        QCOMPARE(themeColor(), c);
    // The light primary must come back as the very same bytes. The dark one cannot, since its
    // saturation drops to 0.84 and its value rises to 1.
    if (!dark && shade == ThemeColor::PRIMARY)
        QCOMPARE(c.name(), QStringLiteral("#009faa"));
}

void tst_Color::accentEdgeCases_data()
{
    QTest::addColumn<QColor>("accent");
    QTest::addColumn<ThemeColor>("shade");
    QTest::addColumn<double>("saturation");
    QTest::addColumn<double>("value");

    // Value above 1/1.05 is capped at 1 for the light theme's LIGHT shades.
    QTest::newRow("bright accent light1") << QColor::fromHsvF(0.5f, 0.5f, 0.98f) << ThemeColor::LIGHT_1 << 0.5 << 1.0;
    // Saturation is 0.5 * 0.65 = 0.325; value would be 0.98 * 1.05 = 1.029 and is held at 1.
    QTest::newRow("bright accent light3") << QColor::fromHsvF(0.5f, 0.5f, 0.98f) << ThemeColor::LIGHT_3 << 0.325 << 1.0;
    QTest::newRow("translucent accent is made opaque") << QColor(0, 159, 170, 100) << ThemeColor::PRIMARY << 1.0
                                                       << 170.0 / 255.0;
    QTest::newRow("grey stays grey") << QColor(128, 128, 128) << ThemeColor::DARK_2 << 0.0 << 128.0 / 255.0 * 0.5;
}

void tst_Color::accentEdgeCases()
{
    QFETCH(QColor, accent);
    QFETCH(ThemeColor, shade);
    QFETCH(double, saturation);
    QFETCH(double, value);
    // init() has left the light theme on, so the light factors apply: grey 128 at DARK_2 gives
    // 128/255 * 0.5 = 0.251.
    qconfig().themeColor.setValue(accent);

    const QColor c = color(shade);
    QCOMPARE(c.alpha(), 255);
    QVERIFY2(qAbs(c.hsvSaturationF() - saturation) < 1e-3, qPrintable(QString::number(c.hsvSaturationF())));
    QVERIFY2(qAbs(c.valueF() - value) < 1e-3, qPrintable(QString::number(c.valueF())));
    if (saturation == 0.0)
        QCOMPARE(c.red(), c.green());
}

void tst_Color::followsThemeAndAccent()
{
    const QColor light = color(ThemeColor::LIGHT_2);
    qconfig().setTheme(Theme::DARK);
    QVERIFY(color(ThemeColor::LIGHT_2) != light);
    QVERIFY(name(ThemeColor::LIGHT_2) != light.name());

    // The shades follow the target's accent item, which every settings object shares.
    qconfig().setTheme(Theme::LIGHT);
    // The light theme matters for the exact match below: the dark theme takes a fully saturated
    // accent down to 0.84.
    qconfig().target()->themeColor.setValue(QColor(Qt::red));
    QCOMPARE(themeColor(), QColor(Qt::red));
}

void tst_Color::placeholderNames()
{
    QStringList names;
    // For a ThemeColor, value() gives a placeholder name, while for a SorvelThemeColor it gives a
    // hex string.
    for (ThemeColor shade : themeColorMembers())
        names.append(value(shade));
    QCOMPARE(names, (QStringList{"ThemeColorPrimary", "ThemeColorDark1", "ThemeColorDark2", "ThemeColorDark3",
                                 "ThemeColorLight1", "ThemeColorLight2", "ThemeColorLight3"}));
}

void tst_Color::palette()
{
    const QList<SorvelThemeColor> members = sorvelThemeColorMembers();
    QCOMPARE(members.size(), 47);
    QCOMPARE(members.first(), SorvelThemeColor::YELLOW_GOLD);
    QCOMPARE(members.last(), SorvelThemeColor::CAMOUFLAGE);
    // ORCHID_LIGHT and PLUM are two names for one enumerator value, so the list holds it once and
    // both give #BF0077.
    QCOMPARE(members.count(SorvelThemeColor::PLUM), 1);
    QCOMPARE(SorvelThemeColor::ORCHID_LIGHT, SorvelThemeColor::PLUM);
    QCOMPARE(value(SorvelThemeColor::ORCHID_LIGHT), QStringLiteral("#BF0077"));
    QCOMPARE(color(SorvelThemeColor::PLUM), QColor(0xbf, 0x00, 0x77));
    QCOMPARE(value(SorvelThemeColor::ORCHID), QStringLiteral("#9A0089"));
    for (SorvelThemeColor m : members) {
        const QString v = value(m);
        // Hex digits must be upper case: "#bf0077" would fail here.
        QVERIFY(QRegularExpression(QStringLiteral("^#[0-9A-F]{6}$")).match(v).hasMatch());
        QVERIFY(color(m).isValid());
    }
}

// QColor works without a GUI application, so a core application is enough.
QTEST_GUILESS_MAIN(tst_Color)
#include "tst_color.moc"
