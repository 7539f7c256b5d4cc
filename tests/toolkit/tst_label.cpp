/*
 * Checks the toolkit's text labels: the font each class is built with, the text colours for both
 * themes and the context menu. A colour goes from setTextColor or a property into two dynamic
 * properties, one style sheet text per theme, and the text of the current theme ends up last in
 * the label's own sheet. The tests look at each of these stages, and inkFollowsTheme at the
 * painted result. The theme is shared by the whole program, and a row can leave it dark, so init
 * sets it to light before each one.
 */
#include "toolkit/base/config.h"
#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/label.h"
#include "toolkit/components/widgets/menu.h"

#include "text_widget_probe.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace lumetta;

namespace {

// A later subclass: its own font must be the one the label is built with,
// and the text must be set after it.
class ProbeLabel : public BodyLabel
{
    Q_OBJECT
    LUMETTA_LABEL_FORMS(ProbeLabel, BodyLabel)

    QFont getFont() const override
    {
        // Both records are mutable because getFont is const. They note that the override was
        // reached and what the label's text was at the latest call.
        ++calls;
        textAtGetFont = text();
        // A size that no class in the table of fonts uses, so finding it on the label proves that
        // this override was asked. A virtual call made while a base constructor runs would not get
        // here.
        return lumetta::getFont(33);
    }
    mutable int calls = 0;
    // Starts as a text the label never has, to tell "asked while the text was empty" from "not
    // asked at all".
    mutable QString textAtGetFont = QStringLiteral("unset");
};

// The name has to be one of the keys below: for another one value() returns an empty function, and
// calling that throws. The label has no parent, so the returned pointer is its only owner.
std::unique_ptr<SorvelLabelBase> makeLabel(const QString &cls, const QString &text)
{
    static const QHash<QString, std::function<SorvelLabelBase *(const QString &)>> makers{
        {"CaptionLabel", [](const QString &t) { return new CaptionLabel(t); }},
        {"BodyLabel", [](const QString &t) { return new BodyLabel(t); }},
        {"StrongBodyLabel", [](const QString &t) { return new StrongBodyLabel(t); }},
        {"SubtitleLabel", [](const QString &t) { return new SubtitleLabel(t); }},
        {"TitleLabel", [](const QString &t) { return new TitleLabel(t); }},
        {"LargeTitleLabel", [](const QString &t) { return new LargeTitleLabel(t); }},
        {"DisplayLabel", [](const QString &t) { return new DisplayLabel(t); }},
    };
    return std::unique_ptr<SorvelLabelBase>(makers.value(cls)(text));
}

// The sheet texts are kept as dynamic properties under these keys. A property that is not set
// reads as an empty string.
QString lightQss(const QWidget *w) { return w->property(CustomStyleSheet::LIGHT_QSS_KEY).toString(); }
QString darkQss(const QWidget *w) { return w->property(CustomStyleSheet::DARK_QSS_KEY).toString(); }

} // namespace

class tst_Label : public QObject
{
    Q_OBJECT

private slots:
    // The result of setTheme is checked too, so a row does not run if light could not be set.
    void init() { QVERIFY(setTheme(Theme::LIGHT)); }
    void cleanupTestCase() { setTheme(Theme::LIGHT); }

    void ladderFonts_data();
    void ladderFonts();
    void subclassFontAndTextOrder();
    void textColor_data();
    void textColor();
    void colourProperties();
    void composedSheetFollowsTheme();
    void inkFollowsTheme_data();
    void inkFollowsTheme();
    void fontProperties();
    void contextMenu_data();
    void contextMenu();
};

void tst_Label::ladderFonts_data()
{
    // The class name picks the maker in makeLabel and is also compared with the name in the
    // meta-object, so it has to match the class exactly.
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");

    QTest::newRow("CaptionLabel") << "CaptionLabel" << 12 << int(QFont::Normal);
    QTest::newRow("BodyLabel") << "BodyLabel" << 14 << int(QFont::Normal);
    QTest::newRow("StrongBodyLabel") << "StrongBodyLabel" << 14 << int(QFont::DemiBold);
    QTest::newRow("SubtitleLabel") << "SubtitleLabel" << 20 << int(QFont::DemiBold);
    QTest::newRow("TitleLabel") << "TitleLabel" << 28 << int(QFont::DemiBold);
    QTest::newRow("LargeTitleLabel") << "LargeTitleLabel" << 40 << int(QFont::DemiBold);
    QTest::newRow("DisplayLabel") << "DisplayLabel" << 68 << int(QFont::DemiBold);
}

void tst_Label::ladderFonts()
{
    QFETCH(QString, cls);
    QFETCH(int, pixelSize);
    QFETCH(int, weight);

    auto label = makeLabel(cls, QStringLiteral("Text"));
    // A label class without a Q_OBJECT of its own would report the name of its base here.
    QCOMPARE(label->metaObject()->className(), cls.toLatin1());
    // A type selector in a Qt style sheet also matches derived classes, so one rule for the base
    // reaches each label in the ladder.
    QVERIFY(label->inherits("SorvelLabelBase"));
    QCOMPARE(label->text(), QStringLiteral("Text"));
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().weight(), QFont::Weight(weight));
    QCOMPARE(label->font().families(), fontFamilies());
    QCOMPARE(label->property("pixelFontSize").toInt(), pixelSize);
    QCOMPARE(label->getFont(), label->font());
    // The sheet decides the colour: the label base's rule, then the custom one.
    QVERIFY(label->styleSheet().contains(QStringLiteral("SorvelLabelBase {")));
    // Of two rules with the same selector the later one wins, hence the check on the end of the
    // sheet. The colour is written with its alpha first: ff is opaque, followed by black.
    QVERIFY(label->styleSheet().trimmed().endsWith(QStringLiteral("SorvelLabelBase{color:#ff000000}")));
}

void tst_Label::subclassFontAndTextOrder()
{
    QWidget parent;
    ProbeLabel label(QStringLiteral("late"), &parent);
    QCOMPARE(label.parentWidget(), &parent);
    QCOMPARE(label.font().pixelSize(), 33);
    QVERIFY(label.calls >= 1);
    QCOMPARE(label.textAtGetFont, QString());
    QCOMPARE(label.text(), QStringLiteral("late"));

    ProbeLabel plain;
    QCOMPARE(plain.font().pixelSize(), 33);
}

void tst_Label::textColor_data()
{
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    QTest::addColumn<QColor>("storedLight");
    QTest::addColumn<QColor>("storedDark");
    QTest::addColumn<QString>("lightText");
    QTest::addColumn<QString>("darkText");

    // The light text made from the first pair that textColor sets. A row that expects it says the
    // second call must leave the light text alone.
    const QString before = QStringLiteral("SorvelLabelBase{color:#ff112233}");
    // An alpha of 128 is 80 in hex and stands in front, so half transparent red reads #80ff0000.
    QTest::newRow("translucent red and a global colour")
        << QColor(255, 0, 0, 128) << QColor(Qt::blue) << QColor(255, 0, 0, 128) << QColor(Qt::blue)
        << "SorvelLabelBase{color:#80ff0000}" << "SorvelLabelBase{color:#ff0000ff}";
    QTest::newRow("grey pair") << QColor(96, 96, 96) << QColor(216, 216, 216) << QColor(96, 96, 96)
                               << QColor(216, 216, 216) << "SorvelLabelBase{color:#ff606060}"
                               << "SorvelLabelBase{color:#ffd8d8d8}";
    QTest::newRow("colour names") << QColor("red") << QColor("#00ff00") << QColor(255, 0, 0) << QColor(0, 255, 0)
                                  << "SorvelLabelBase{color:#ffff0000}" << "SorvelLabelBase{color:#ff00ff00}";
    // Qt makes an invalid QColor from an unknown name. With an invalid light colour nothing is
    // taken over: the valid blue for dark is dropped too, and colours and texts stay those of the
    // first pair.
    QTest::newRow("bad light colour changes nothing")
        << QColor("no such colour") << QColor(Qt::blue) << QColor(0x11, 0x22, 0x33) << QColor(0x44, 0x55, 0x66)
        << before << QStringLiteral("SorvelLabelBase{color:#ff445566}");
    // Here the stored colour and the text part ways: getLightColor already gives the new red,
    // while both texts are still those of the first pair. That is why the table has separate
    // columns for them.
    QTest::newRow("bad dark colour keeps the new light one stored")
        << QColor(Qt::red) << QColor("no such colour") << QColor(Qt::red) << QColor(0x44, 0x55, 0x66) << before
        << QStringLiteral("SorvelLabelBase{color:#ff445566}");
}

void tst_Label::textColor()
{
    QFETCH(QColor, light);
    QFETCH(QColor, dark);
    QFETCH(QColor, storedLight);
    QFETCH(QColor, storedDark);
    QFETCH(QString, lightText);
    QFETCH(QString, darkText);

    BodyLabel label;
    // Sets a known pair first, so a refused second call can be told from one that fell back to the
    // default colours.
    label.setTextColor(QColor(0x11, 0x22, 0x33), QColor(0x44, 0x55, 0x66));
    label.setTextColor(light, dark);
    QCOMPARE(label.getLightColor(), storedLight);
    QCOMPARE(label.getDarkColor(), storedDark);
    QCOMPARE(lightQss(&label), lightText);
    QCOMPARE(darkQss(&label), darkText);

    // No arguments: opaque black and white again.
    label.setTextColor();
    QCOMPARE(lightQss(&label), QStringLiteral("SorvelLabelBase{color:#ff000000}"));
    QCOMPARE(darkQss(&label), QStringLiteral("SorvelLabelBase{color:#ffffffff}"));
}

void tst_Label::colourProperties()
{
    BodyLabel label;
    // The dark colour is written first on purpose: setting the light one afterwards must keep 1,
    // 2, 3 and not put the default white back.
    QVERIFY(label.setProperty("darkColor", QColor(1, 2, 3)));
    QVERIFY(label.setProperty("lightColor", QColor(255, 0, 0, 128)));
    QCOMPARE(lightQss(&label), QStringLiteral("SorvelLabelBase{color:#80ff0000}"));
    QCOMPARE(label.property("darkColor").value<QColor>(), QColor(1, 2, 3));
    QCOMPARE(darkQss(&label), QStringLiteral("SorvelLabelBase{color:#ff010203}"));
}

void tst_Label::composedSheetFollowsTheme()
{
    BodyLabel label(QStringLiteral("x"));
    label.setTextColor(QColor(10, 20, 30), QColor(200, 100, 50));
    // 10, 20, 30 are 0a, 14, 1e in hex.
    QVERIFY(label.styleSheet().trimmed().endsWith(QStringLiteral("#ff0a141e}")));

    QVERIFY(setTheme(Theme::DARK));
    // The theme's own rule has changed to white, yet the custom dark colour still comes after it:
    // 200, 100, 50 are c8, 64, 32.
    QVERIFY(label.styleSheet().contains(QStringLiteral("color: white")));
    QVERIFY(label.styleSheet().trimmed().endsWith(QStringLiteral("#ffc86432}")));

    // themeChanged writes the custom texts again from the stored colours.
    label.setProperty(CustomStyleSheet::LIGHT_QSS_KEY, QString());
    // The light text was emptied just before, so the next check passes only if the text is built
    // anew and not merely read again.
    QVERIFY(setTheme(Theme::LIGHT));
    QCOMPARE(lightQss(&label), QStringLiteral("SorvelLabelBase{color:#ff0a141e}"));
    QVERIFY(label.styleSheet().trimmed().endsWith(QStringLiteral("#ff0a141e}")));
}

void tst_Label::inkFollowsTheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QColor>("ink");

    QTest::newRow("light") << false << false << QColor(0, 0, 0);
    QTest::newRow("dark") << true << false << QColor(255, 255, 255);
    QTest::newRow("custom light") << false << true << QColor(255, 0, 0);
    QTest::newRow("custom dark") << true << true << QColor(0, 0, 255);
}

void tst_Label::inkFollowsTheme()
{
    QFETCH(bool, dark);
    QFETCH(bool, custom);
    QFETCH(QColor, ink);

    QWidget host;
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    // A middle grey is well apart from each of the four expected inks, black, white, red and blue,
    // so text in any of them stands out.
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    host.setPalette(pal);
    auto *layout = new QVBoxLayout(&host);
    // Upright strokes fill pixels better than curves do, which leaves less colour mixed with the
    // background for the reading.
    auto *label = new BodyLabel(QStringLiteral("IIIIlll|||"), &host);
    layout->addWidget(label);
    if (custom)
        label->setTextColor(Qt::red, Qt::blue);
    host.resize(160, 40);
    // Switched after the label has its text and colours, so a dark row shows that an existing
    // label follows the change.
    QVERIFY(setTheme(dark ? Theme::DARK : Theme::LIGHT));

    const QColor got = textprobe::ink(&host);
    // Per channel, to allow for the smoothing of the glyph edges. The expected inks differ from
    // one another by 255 in at least one channel, so they cannot be confused.
    const int tolerance = 40;
    QVERIFY2(qAbs(got.red() - ink.red()) < tolerance && qAbs(got.green() - ink.green()) < tolerance
                 && qAbs(got.blue() - ink.blue()) < tolerance,
             qPrintable(got.name()));
}

void tst_Label::fontProperties()
{
    TitleLabel label(QStringLiteral("Title"));
    // Changes the size alone; the weight has to stay the one TitleLabel was built with.
    QVERIFY(label.setProperty("pixelFontSize", 30));
    QCOMPARE(label.font().pixelSize(), 30);
    QCOMPARE(label.font().weight(), QFont::DemiBold);

    QCOMPARE(label.property("underline").toBool(), false);
    // Copied after the size was changed, so the font expected below differs from it by the
    // underline and nothing else.
    const QFont before = label.font();
    QVERIFY(label.setProperty("underline", true));
    QCOMPARE(label.property("underline").toBool(), true);
    QFont expected = before;
    expected.setUnderline(true);
    QCOMPARE(label.font(), expected);

    QVERIFY(label.setProperty("strikeOut", true));
    QCOMPARE(label.property("strikeOut").toBool(), true);
    // Setting one property must not reset another: the underline set before is still there once
    // the text is struck out.
    QVERIFY(label.font().underline());
    QCOMPARE(label.font().families(), before.families());
}

void tst_Label::contextMenu_data()
{
    QTest::addColumn<bool>("customPolicy");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QStringList>("rows");

    // An empty list of rows means that no menu may appear at all, not an empty menu; the test
    // returns early for it.
    QTest::newRow("default policy: no menu") << false << false << QStringList();
    QTest::newRow("nothing selected") << true << false << QStringList{"Select all"};
    QTest::newRow("with a selection") << true << true << QStringList{"Copy", "Select all"};
}

void tst_Label::contextMenu()
{
    QFETCH(bool, customPolicy);
    QFETCH(bool, selected);
    QFETCH(QStringList, rows);

    QWidget window;
    auto *label = new BodyLabel(QStringLiteral("Some content text"), &window);
    // QLabel can hold a selection only when its text is selectable, so without this flag the row
    // with a selection would have none.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (customPolicy)
        label->setContextMenuPolicy(Qt::CustomContextMenu);
    if (selected)
        label->setSelection(0, 4);
    window.show();
    // The click goes to a position in the label, so the window has to be on screen and laid out
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    textprobe::rightClick(label, QPoint(4, 4));
    // Menus are looked for among the label's children, so this counts those that still exist,
    // visible or not.
    const QList<LabelContextMenu *> menus = label->findChildren<LabelContextMenu *>();
    if (rows.isEmpty()) {
        QVERIFY(menus.isEmpty());
        return;
    }
    QCOMPARE(menus.size(), 1);
    QPointer<LabelContextMenu> menu = menus.first();
    QVERIFY(menu->isVisible());
    QCOMPARE(textprobe::rowTexts(menu), rows);

    // Each request has its own menu, gone once it has closed.
    menu->close();
    // The pointer turns null when the menu is deleted, not when it is hidden. Deletion may take a
    // turn of the event loop, so this waits.
    QTRY_VERIFY(menu.isNull());
    textprobe::rightClick(label, QPoint(4, 4));
    // One again, and not two: the second request made a new menu and the first is no longer kept
    // beside it.
    QCOMPARE(label->findChildren<LabelContextMenu *>().size(), 1);
}

// The moc output included below also covers ProbeLabel, which has a Q_OBJECT in this source as
// well, so it has to come after both classes.
QTEST_MAIN(tst_Label)
#include "tst_label.moc"
