/*
 * Builds setting cards over the items of CardConfig, changes them by mouse, by their own setters
 * and through qconfig().set(), then compares what the card shows, what the item holds and how
 * often the settings were saved. The items are shared between tests, so a cards::Settings object
 * is made before the card, and tests that store no value first count on the starting ones, such as
 * false for the flag, X for the letter and 5 for the number. Each data function fills the rows
 * that the test of the same name fetches by column name. Expected warnings are announced before
 * the action that causes them.
 */
#include "setting_card_fixture.h"

#include "button_probe.h"

#include "toolkit/common/style_sheet.h"
#include "toolkit/components/dialog_box/color_dialog.h"
#include "toolkit/components/settings/setting_card.h"

#include <QtTest>

#include <cmath>
#include <stdexcept>

using namespace lumetta;
using cards::CardConfig;

namespace {

// Gives a QVariant that holds a QString. Comparing two variants looks at the held type as well as
// the content, so expected values built here can match the options and values of the letter item.
QVariant var(const char *text)
{
    return QVariant(QString::fromLatin1(text));
}

// Collects the entries in index order, so that one comparison with an expected list covers their
// number, order and wording.
QStringList comboTexts(ComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// Cards bound to settings items: what they show, what they write and signal.
class tst_SettingCardBinding : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() ahead of each data row as well as each plain test, so a theme left by
    // one case does not reach the next.
    void init() { setTheme(Theme::LIGHT); }

    void switchBuilt_data();
    void switchBuilt();
    void switchChange_data();
    void switchChange();
    void switchUnbound();
    void switchUnsavedChange();
    void switchRefusedValue();

    void comboBuilt_data();
    void comboBuilt();
    void comboMissingText_data();
    void comboMissingText();
    void comboChange_data();
    void comboChange();
    void comboUnsavedChange();
    void comboRefusedValue();

    void rangeBuilt();
    void rangeChange_data();
    void rangeChange();

    void colorSwatch_data();
    void colorSwatch();
    void colorChoice_data();
    void colorChoice();
    void colorFollowsElsewhere();
    void colorCardDeletedDuringDialog();
};

void tst_SettingCardBinding::switchBuilt_data()
{
    QTest::addColumn<bool>("stored");
    QTest::newRow("item off") << false;
    QTest::newRow("item on") << true;
}

// Covers the state right after construction. The card has to read the item by itself, since no
// change signal arrives once it exists.
void tst_SettingCardBinding::switchBuilt()
{
    QFETCH(bool, stored);
    cards::Settings settings;
    // Written on the item directly instead of through qconfig(), which would save the change and
    // spoil the count of zero at the end.
    CardConfig::flag().setValue(stored);

    SwitchSettingCard card(SorvelIcon::CANCEL, QStringLiteral("Auto reset link"), QString(), &CardConfig::flag());
    QCOMPARE(card.isChecked(), stored);
    QCOMPARE(card.switchButton->getText(), stored ? QStringLiteral("On") : QStringLiteral("Off"));
    QCOMPARE(card.switchButton->indicatorPos, IndicatorPosition::RIGHT);
    // With an empty content text the card is 50 px high; comboBuilt expects 70 for a card that has
    // one.
    QCOMPARE(card.height(), 50);
    QCOMPARE(settings.saves(), 0);
}

// The "click" row ends as the pair (true, 1): the signal carried the new state when one save had
// been made. The "setChecked" row gives (true, 0) and still ends with one save, made after the
// signal. In the two rows without a change nothing is emitted, so their last column is not read.
void tst_SettingCardBinding::switchChange_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("end");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("emitted");
    // A change made on the switch is saved before the card speaks; one made in
    // code is announced from inside the item's own signal, before the save.
    QTest::addColumn<int>("savedBeforeSignal");
    QTest::newRow("click") << "click" << false << true << 1 << 1 << 1;
    QTest::newRow("click off") << "click" << true << false << 1 << 1 << 1;
    QTest::newRow("setChecked") << "setChecked" << false << true << 1 << 1 << 0;
    QTest::newRow("setChecked, same state") << "setChecked" << true << true << 0 << 0 << 0;
    QTest::newRow("set elsewhere") << "elsewhere" << false << true << 1 << 1 << 0;
    QTest::newRow("set elsewhere, same value") << "elsewhere" << true << true << 0 << 0 << 0;
}

// Makes one change by the route named in cause. Whatever the route, item, switch and label have to
// agree afterwards, and a value that stays the same causes neither a save nor a signal.
void tst_SettingCardBinding::switchChange()
{
    QFETCH(QString, cause);
    QFETCH(bool, start);
    QFETCH(bool, end);
    QFETCH(int, saves);
    QFETCH(int, emitted);
    QFETCH(int, savedBeforeSignal);

    cards::Settings settings;
    CardConfig::flag().setValue(start);
    SwitchSettingCard card(SorvelIcon::CANCEL, QStringLiteral("Flag"), QStringLiteral("A flag"), &CardConfig::flag());
    card.resize(400, card.height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    // The slot runs inside the emit, so the pair keeps the save count of that very moment. Reading
    // saves() after the change would give 1 for the early and the late signal alike.
    QList<QPair<bool, int>> heard;
    connect(&card, &SwitchSettingCard::checkedChanged, this,
            [&](bool checked) { heard.append({checked, settings.saves()}); });
    // A click flips the switch from wherever it stands, so the click rows need an end that is the
    // opposite of start. set() has to return true in the same-value row as well, although it saves
    // nothing there.
    if (cause == "click")
        QTest::mouseClick(card.switchButton->indicator, Qt::LeftButton);
    else if (cause == "setChecked")
        card.setChecked(end);
    else
        QVERIFY(qconfig().set(CardConfig::flag(), end));

    QCOMPARE(CardConfig::flag().value(), QVariant(end));
    QCOMPARE(card.isChecked(), end);
    QCOMPARE(card.switchButton->getText(), end ? QStringLiteral("On") : QStringLiteral("Off"));
    QCOMPARE(settings.saves(), saves);
    QCOMPARE(heard.size(), emitted);
    // In the rows without a change the list is empty, and first() may not be called on an empty
    // list.
    if (emitted) {
        QCOMPARE(heard.first().first, end);
        QCOMPARE(heard.first().second, savedBeforeSignal);
    }
}

// A card built without an item works as a plain switch: it toggles and signals, while no item and
// no file changes.
void tst_SettingCardBinding::switchUnbound()
{
    cards::Settings settings;
    SwitchSettingCard card(SorvelIcon::CANCEL, QStringLiteral("Plain"));
    QVERIFY(!card.configItem);
    QVERIFY(!card.isChecked());
    QCOMPARE(card.switchButton->getText(), QStringLiteral("Off"));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    QSignalSpy spy(&card, &SwitchSettingCard::checkedChanged);
    QTest::mouseClick(card.switchButton->indicator, Qt::LeftButton);
    QTest::mouseClick(card.switchButton->indicator, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0), QVariant(true));
    QCOMPARE(spy.at(1).at(0), QVariant(false));
    // Two clicks end at off, which is also the flag's starting value, so it is the save count that
    // shows that neither click was written.
    QCOMPARE(settings.saves(), 0);
    QCOMPARE(CardConfig::flag().value(), QVariant(false));
}

// A failed save does not undo the change. Item and switch keep the new value, the signal goes out
// once, and the value reaches the file with the next save that works.
void tst_SettingCardBinding::switchUnsavedChange()
{
    cards::Settings settings;
    SwitchSettingCard card(SorvelIcon::CANCEL, QStringLiteral("Flag"), QString(), &CardConfig::flag());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    settings.blockSaving();

    QSignalSpy spy(&card, &SwitchSettingCard::checkedChanged);
    // Has to stand before the click. It keeps the expected warning out of the log, and it also
    // fails the test if no such warning arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Settings not saved"));
    QTest::mouseClick(card.switchButton->indicator, Qt::LeftButton);
    QTest::failOnWarning(QRegularExpression("Settings not saved")); // one warning, not one per echo
    QCOMPARE(CardConfig::flag().value(), QVariant(true));
    QVERIFY(card.isChecked());
    QCOMPARE(card.switchButton->getText(), QStringLiteral("On"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0), QVariant(true));

    // The next save, of any item, writes the kept value too.
    settings.unblockSaving();
    // 7 differs from the 5 the number starts with, so this call has a change to save; set() with
    // an equal value would not write the file.
    QVERIFY(qconfig().set(CardConfig::number(), 7));
    QVERIFY(settings.contents().contains("\"Flag\": true"));
}

// Unlike a failed save, a refused value is taken back: the click flips the switch, the item
// declines, and the card flips the switch again. Listeners hear of neither flip.
void tst_SettingCardBinding::switchRefusedValue()
{
    cards::Settings settings;
    SwitchSettingCard card(SorvelIcon::CANCEL, QStringLiteral("Stubborn"), QString(), &CardConfig::stubborn());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    QSignalSpy spy(&card, &SwitchSettingCard::checkedChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    QTest::mouseClick(card.switchButton->indicator, Qt::LeftButton);
    // The item kept its value, and the switch shows it again.
    QCOMPARE(CardConfig::stubborn().value(), QVariant(false));
    QVERIFY(!card.isChecked());
    QCOMPARE(card.switchButton->getText(), QStringLiteral("Off"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(settings.saves(), 0);
}

// Texts pair with the options X, Y and Z by position, and the shorter list sets the number of
// entries: two texts leave Z without an entry, and a fourth text is dropped. The stored value
// picks the entry shown, so Y, at index 1, shows "B" in the first row.
void tst_SettingCardBinding::comboBuilt_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a text per option") << QStringList{"A", "B", "C"} << var("Y") << QStringList{"A", "B", "C"} << "B";
    QTest::newRow("fewer texts") << QStringList{"A", "B"} << var("X") << QStringList{"A", "B"} << "A";
    QTest::newRow("more texts") << QStringList{"A", "B", "C", "D"} << var("Z") << QStringList{"A", "B", "C"} << "C";
    QTest::newRow("two options, one text") << QStringList{"A", "A", "C"} << var("Y") << QStringList{"A", "A", "C"}
                                          << "A";
}

void tst_SettingCardBinding::comboBuilt()
{
    QFETCH(QStringList, texts);
    QFETCH(QVariant, stored);
    QFETCH(QStringList, entries);
    QFETCH(QString, shown);

    cards::Settings settings;
    // Stored before the spy exists, so that changed counts only what building the card does to the
    // item. An entry selected while the box is being filled must not be written back, or a stored
    // Z could turn into X.
    CardConfig::letter().setValue(stored);
    QSignalSpy changed(&CardConfig::letter(), &ConfigItem::valueChanged);
    ComboBoxSettingCard card(&CardConfig::letter(), SorvelIcon::BRUSH, QStringLiteral("Letter"),
                             QStringLiteral("Pick one"), texts);
    QCOMPARE(comboTexts(card.comboBox), entries);
    QCOMPARE(card.comboBox->currentText(), shown);
    // Entry i has to carry option i as its data. The comparison of the texts above has already
    // limited the count to three, so at(i) stays in range.
    for (int i = 0; i < card.comboBox->count(); ++i)
        QCOMPARE(card.comboBox->itemData(i), CardConfig::letter().options().at(i));
    // Two options that share the text "A" still count as two here, so the map has to be keyed by
    // option and not by text.
    QCOMPARE(card.optionToText.size(), entries.size());
    QCOMPARE(card.height(), 70);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(settings.saves(), 0);
}

// The texts "A" and "B" reach only as far as Y, while the item holds Z. comboBuilt accepts the
// same two texts with X stored: what the card insists on is a text for the held value, not for
// every option.
void tst_SettingCardBinding::comboMissingText_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("no texts") << QStringList();
    QTest::newRow("no text for the value") << QStringList{"A", "B"};
}

// When a constructor throws, C++ destroys the base part that was already built, and a QWidget
// takes itself off its parent as it goes. The checks after the throw look for leftovers in two
// places, the parent's children and the item's listeners.
void tst_SettingCardBinding::comboMissingText()
{
    QFETCH(QStringList, texts);
    cards::Settings settings;
    CardConfig::letter().setValue(var("Z"));
    QWidget parent;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             ComboBoxSettingCard(&CardConfig::letter(), SorvelIcon::BRUSH, QStringLiteral("Letter"),
                                                 QString(), texts, &parent));
    QVERIFY(parent.findChildren<QWidget *>().isEmpty());
    // No card is left listening to the item.
    QVERIFY(qconfig().set(CardConfig::letter(), var("X")));
    QCOMPARE(CardConfig::letter().value(), var("X"));
}

// The value column is an index for "pick" and an option for the other causes. The 3 in the
// shared-text row stands for Z from set(), Y from the box and Z again, each announced and saved. W
// has no text, so setValue() leaves both box and item alone.
void tst_SettingCardBinding::comboChange_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("held");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("saves");
    // Starting from X, shown as "A"; the options Y and Z share the text "B".
    QTest::newRow("pick another entry") << "pick" << QVariant(1) << "B" << var("Y") << 1 << 1;
    QTest::newRow("pick the shown entry") << "pick" << QVariant(0) << "A" << var("X") << 0 << 0;
    QTest::newRow("set elsewhere") << "elsewhere" << var("Y") << "B" << var("Y") << 1 << 1;
    // Entries are found by text: the echo through the first "B" passes Y before the item settles on Z.
    QTest::newRow("set elsewhere to an option of a shared text") << "elsewhere" << var("Z") << "B" << var("Z") << 3
                                                                 << 3;
    QTest::newRow("setValue with another option") << "setValue" << var("Y") << "B" << var("Y") << 1 << 1;
    QTest::newRow("setValue with the held option") << "setValue" << var("X") << "A" << var("X") << 0 << 0;
    QTest::newRow("setValue with no text") << "setValue" << var("W") << "A" << var("X") << 0 << 0;
}

void tst_SettingCardBinding::comboChange()
{
    QFETCH(QString, cause);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QFETCH(QVariant, held);
    QFETCH(int, changes);
    QFETCH(int, saves);

    cards::Settings settings;
    // No value is stored beforehand: the card starts from the item's own X, which the expected
    // counts of the rows rely on.
    ComboBoxSettingCard card(&CardConfig::letter(), SorvelIcon::BRUSH, QStringLiteral("Letter"), QString(),
                             {"A", "B", "B"});
    QSignalSpy changed(&CardConfig::letter(), &ConfigItem::valueChanged);
    if (cause == "pick")
        card.comboBox->setCurrentIndex(value.toInt()); // the drop-down menu picks through this
    else if (cause == "elsewhere")
        QVERIFY(qconfig().set(CardConfig::letter(), value));
    else
        card.setValue(value);

    // Both "B" entries read the same, so the text alone cannot tell Y from Z; the held value on
    // the next line does.
    QCOMPARE(card.comboBox->currentText(), shown);
    QCOMPARE(CardConfig::letter().value(), held);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(settings.saves(), saves);
}

// Index 2 stands for Z. The item takes it and announces it once although the file cannot be
// written, and the box does not fall back to "A".
void tst_SettingCardBinding::comboUnsavedChange()
{
    cards::Settings settings;
    ComboBoxSettingCard card(&CardConfig::letter(), SorvelIcon::BRUSH, QStringLiteral("Letter"), QString(),
                             {"A", "B", "C"});
    settings.blockSaving();
    QSignalSpy changed(&CardConfig::letter(), &ConfigItem::valueChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Settings not saved"));
    card.comboBox->setCurrentIndex(2);
    QTest::failOnWarning(QRegularExpression("Settings not saved"));
    QCOMPARE(CardConfig::letter().value(), var("Z"));
    QCOMPARE(card.comboBox->currentText(), QStringLiteral("C"));
    QCOMPARE(changed.count(), 1);
}

// The refused entry is shown only in passing: the box moves to index 2, the item keeps X, and the
// card selects "A" again. That move back must not count as a choice, hence no change and no save.
void tst_SettingCardBinding::comboRefusedValue()
{
    cards::Settings settings;
    ComboBoxSettingCard card(&CardConfig::picky(), SorvelIcon::BRUSH, QStringLiteral("Picky"), QString(),
                             {"A", "B", "C"});
    QSignalSpy changed(&CardConfig::picky(), &ConfigItem::valueChanged);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    card.comboBox->setCurrentIndex(2);
    QCOMPARE(CardConfig::picky().value(), var("X"));
    QCOMPARE(card.comboBox->currentText(), QStringLiteral("A")); // back on what the item holds
    QCOMPARE(changed.count(), 0);
    QCOMPARE(settings.saves(), 0);
}

void tst_SettingCardBinding::rangeBuilt()
{
    cards::Settings settings;
    // Connected before the card exists, so that a write to the item is noticed if setting the
    // slider's range or value during construction should cause one.
    QSignalSpy changed(&CardConfig::number(), &ConfigItem::valueChanged);
    RangeSettingCard card(&CardConfig::number(), SorvelIcon::SPEED_HIGH, QStringLiteral("Threads"));
    QCOMPARE(card.slider->minimum(), 0);
    QCOMPARE(card.slider->maximum(), 10);
    QCOMPARE(card.slider->value(), 5);
    QCOMPARE(card.slider->singleStep(), 1);
    QCOMPARE(card.slider->minimumWidth(), 268);
    QCOMPARE(card.valueLabel->text(), QStringLiteral("5"));
    // Qt style sheets can select widgets by object name and by class name, so renaming either
    // would detach a rule written for it.
    QCOMPARE(card.valueLabel->objectName(), QStringLiteral("valueLabel"));
    QCOMPARE(QString(card.metaObject()->className()), QStringLiteral("RangeSettingCard"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(settings.saves(), 0);

    // A known width lets the positions be worked out from the card's right edge. The layout has
    // placed the children by the time the window is exposed.
    card.resize(600, card.height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // QRect::right() is the last pixel inside, one less than x plus width. With a 16 px margin in
    // a 600 px card the slider ends at 583.
    QCOMPARE(card.slider->geometry().right(), 600 - 1 - 16);
    // Adding 1 gives the first pixel past the label, and 6 px further on the slider starts.
    QCOMPARE(card.valueLabel->geometry().right() + 1 + 6, card.slider->x());
}

// The number starts at 5, so 7, 3 and 9 are changes and 5 is not.
void tst_SettingCardBinding::rangeChange_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("emitted");
    QTest::newRow("press on the groove") << "press" << 7 << 1 << 1;
    QTest::newRow("set elsewhere") << "elsewhere" << 3 << 1 << 1;
    QTest::newRow("setValue") << "setValue" << 9 << 1 << 1;
    QTest::newRow("setValue, same value") << "setValue" << 5 << 0 << 0;
}

void tst_SettingCardBinding::rangeChange()
{
    QFETCH(QString, cause);
    QFETCH(int, value);
    QFETCH(int, saves);
    QFETCH(int, emitted);

    cards::Settings settings;
    RangeSettingCard card(&CardConfig::number(), SorvelIcon::SPEED_HIGH, QStringLiteral("Threads"));
    card.resize(600, card.height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    QList<QPair<int, int>> heard; // value, saves so far
    connect(&card, &RangeSettingCard::valueChanged, this, [&](int v) { heard.append({v, settings.saves()}); });
    if (cause == "press") {
        Slider *slider = card.slider;
        // Turns the value into a position: half a handle, then value tenths of the groove, as the
        // range is 0 to 10. Rounding up matters because the slider truncates. For a 268 px slider
        // with a 22 px handle, 7 lies at 11 + 246 * 0.7 = 183.2; pixel 184 gives 7.03 and thus 7,
        // while pixel 183 would give 6.99 and thus 6.
        const double x = slider->handle->width() / 2.0 + slider->grooveLength() * value / 10.0;
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(int(std::ceil(x)), slider->height() / 2));
    } else if (cause == "elsewhere") {
        QVERIFY(qconfig().set(CardConfig::number(), value));
    } else {
        card.setValue(value);
    }

    QCOMPARE(card.slider->value(), value);
    QCOMPARE(card.valueLabel->text(), QString::number(value));
    QCOMPARE(CardConfig::number().value().toInt(), value);
    QCOMPARE(settings.saves(), saves);
    QCOMPARE(heard.size(), emitted);
    // Only the press row looks at the save count taken inside the signal. For the other routes the
    // order of signal and save is left open.
    if (emitted) {
        QCOMPARE(heard.first().first, value);
        if (cause == "press")
            QCOMPARE(heard.first().second, 1); // the press reached the file before the card spoke
    }
}

// The color column is what the button stores, shown what it paints. They differ in the row without
// enableAlpha, where a colour of alpha 128 is drawn opaque. The theme varies as well but has no
// part in the expected colours.
void tst_SettingCardBinding::colorSwatch_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("enableAlpha");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("opaque") << false << false << QColor(200, 40, 40) << QColor(200, 40, 40);
    QTest::newRow("alpha dropped") << true << false << QColor(200, 40, 40, 128) << QColor(200, 40, 40);
    QTest::newRow("alpha kept") << false << true << QColor(200, 40, 40, 128) << QColor(200, 40, 40, 128);
    QTest::newRow("transparent") << true << true << QColor(0, 0, 0, 0) << QColor(0, 0, 0, 0);
}

void tst_SettingCardBinding::colorSwatch()
{
    QFETCH(bool, dark);
    QFETCH(bool, enableAlpha);
    QFETCH(QColor, color);
    QFETCH(QColor, shown);

    probe::ThemeScope scope(dark);
    // An opaque mid grey makes alpha measurable: (200, 40, 40) at alpha 128 comes out near (150,
    // 70, 70) over it, against (200, 40, 40) when drawn opaque.
    const QColor ground(100, 100, 100);
    probe::Host host(ground);
    host.resize(100, 40);
    auto *button = new ColorPickerButton(color, QStringLiteral("Accent"), &host, enableAlpha);
    button->move(2, 4);
    QCOMPARE(button->size(), QSize(96, 32));
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(button->color, color); // the stored colour keeps its alpha
    // Grabs the host and not the button, so that the ground lies behind the transparent parts of
    // the swatch.
    const QImage image = host.grab().toImage();

    // (50, 20) in the host is the middle of the 96 by 32 button placed at (2, 4).
    QVERIFY2(probe::near(image.pixelColor(2 + 48, 4 + 16), probe::over(shown, ground)),
             qPrintable(image.pixelColor(2 + 48, 4 + 16).name()));
    // Rounded corners: what lies behind the button shows there.
    QVERIFY(probe::near(image.pixelColor(2, 4), ground, 2));
}

void tst_SettingCardBinding::colorChoice_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("enableAlpha");
    QTest::addColumn<QColor>("stored");
    QTest::addColumn<QColor>("dialogStart");
    QTest::addColumn<QColor>("held");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<int>("saves");
    const QColor teal(0, 159, 170);
    const QColor red(200, 40, 40);
    QTest::newRow("new colour") << "choose" << false << teal << teal << red << 1 << 1;
    QTest::newRow("cancel") << "cancel" << false << teal << teal << teal << 0 << 0;
    QTest::newRow("OK without a change") << "ok" << false << teal << teal << teal << 0 << 0;
    // The dialog starts opaque; OK alone reports nothing, so the item keeps its alpha.
    QTest::newRow("half-transparent item, OK") << "ok" << false << QColor(0, 159, 170, 128) << teal
                                               << QColor(0, 159, 170, 128) << 0 << 0;
    QTest::newRow("half-transparent item with alpha") << "ok" << true << QColor(0, 159, 170, 128)
                                                      << QColor(0, 159, 170, 128) << QColor(0, 159, 170, 128)
                                                      << 0 << 0;
}

// Follows a choice from the click on the button through the dialog to the item and the save.
// Button and card each signal once for a new colour and not at all when the dialog brings none.
void tst_SettingCardBinding::colorChoice()
{
    QFETCH(QString, action);
    QFETCH(bool, enableAlpha);
    QFETCH(QColor, stored);
    QFETCH(QColor, dialogStart);
    QFETCH(QColor, held);
    QFETCH(int, emitted);
    QFETCH(int, saves);

    cards::Settings settings;
    CardConfig::color().setValue(stored);
    QWidget window;
    window.resize(700, 800);
    auto *card = new ColorSettingCard(&CardConfig::color(), SorvelIcon::PALETTE, QStringLiteral("Accent"),
                                      QString(), &window, enableAlpha);
    card->setGeometry(0, 0, 700, card->height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QSignalSpy buttonSpy(card->colorPicker, &ColorPickerButton::colorChanged);
    QSignalSpy cardSpy(card, &ColorSettingCard::colorChanged);
    QString title;
    QColor started;
    // Registered before the click, because the dialog opens and closes within it: the checks below
    // read title and started as soon as the click returns.
    cards::whenOpen<ColorDialog>(&window, [&](ColorDialog *dialog) {
        title = dialog->titleLabel->text();
        started = dialog->color;
        // "choose" sets a colour and then presses OK just as "ok" does. The cast gives both arms
        // of the conditional one pointer type.
        if (action == "choose")
            dialog->setColor(QColor(200, 40, 40));
        (action == "cancel" ? static_cast<QAbstractButton *>(dialog->cancelButton) : dialog->yesButton)->click();
    });
    QTest::mouseClick(card->colorPicker, Qt::LeftButton);

    QCOMPARE(title, QStringLiteral("Choose Accent"));
    QCOMPARE(started, dialogStart);
    // In the half-transparent row without enableAlpha the dialog opens on opaque teal, so writing
    // its colour back on a plain OK would turn alpha 128 into 255.
    QCOMPARE(CardConfig::color().value().value<QColor>(), held);
    QCOMPARE(card->colorPicker->color, held);
    QCOMPARE(buttonSpy.count(), emitted);
    QCOMPARE(cardSpy.count(), emitted);
    QCOMPARE(settings.saves(), saves);
    // The dialog is released once it has closed.
    QTRY_VERIFY(window.findChildren<ColorDialog *>().isEmpty());
}

// A colour set through qconfig() reaches the button, but the card's colorChanged stays silent. The
// switch and range cards differ here: they do signal a change made elsewhere.
void tst_SettingCardBinding::colorFollowsElsewhere()
{
    cards::Settings settings;
    ColorSettingCard card(&CardConfig::color(), SorvelIcon::PALETTE, QStringLiteral("Accent"));
    QSignalSpy cardSpy(&card, &ColorSettingCard::colorChanged);
    QVERIFY(qconfig().set(CardConfig::color(), QColor(10, 20, 30)));
    QCOMPARE(card.colorPicker->color, QColor(10, 20, 30));
    QCOMPARE(cardSpy.count(), 0);
    QCOMPARE(settings.saves(), 1);
}

// The card is deleted while its button's click() is still on the call stack, waiting for the
// dialog. Nothing on the way back may touch card or button, and the chosen colour is dropped, so
// the item keeps its teal.
void tst_SettingCardBinding::colorCardDeletedDuringDialog()
{
    cards::Settings settings;
    QWidget window;
    window.resize(700, 800);
    // The QPointer turns null when the card is deleted. The window owns the card, but a deleted
    // child leaves its parent's list, so it is not deleted a second time with the window.
    QPointer<ColorSettingCard> card(
        new ColorSettingCard(&CardConfig::color(), SorvelIcon::PALETTE, QStringLiteral("Accent"), QString(), &window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The dialog still has to take a colour and a click after the card is gone, so it cannot be a
    // child of the card.
    cards::whenOpen<ColorDialog>(&window, [&](ColorDialog *dialog) {
        delete card.data(); // the page went away while the user was choosing
        dialog->setColor(QColor(200, 40, 40));
        dialog->yesButton->click();
    });
    // The last use of the card itself; once click() returns, only the pointer may be looked at.
    card->colorPicker->click();
    QVERIFY(!card);
    QCOMPARE(CardConfig::color().value().value<QColor>(), QColor(0, 159, 170));
    // QTRY_VERIFY runs the event loop while it waits, which a deferred delete of the dialog would
    // need.
    QTRY_VERIFY(window.findChildren<ColorDialog *>().isEmpty());
}

// Creates the QApplication that widgets need and runs the slots. The .moc file is included because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_SettingCardBinding)
#include "tst_setting_card_binding.moc"
