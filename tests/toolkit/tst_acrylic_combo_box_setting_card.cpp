/*
 * Checks that AcrylicComboBoxSettingCard keeps its combo box, its config item and the settings
 * file in step. The items offer X, Y and Z, shown as the texts passed to the card in the same
 * order. Each case first creates a cards::Settings, which resets the items, loads them from a
 * temporary file and counts saves; declared before the card, it is destroyed after it. A spy on
 * the item counts the value changes.
 */
#include "setting_card_fixture.h"

#include "toolkit/components/material/acrylic_combo_box.h"

#include <QSignalSpy>
#include <stdexcept>

using cards::CardConfig;
using lumetta::ConfigItem;
using lumetta::SorvelIcon;
using lumetta::qconfig;

namespace {

// Gives the variant a QString, the type in which the options are stored.
QVariant var(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

class tst_AcrylicComboBoxSettingCard : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void missingText_data();
    void missingText();
    void binding_data();
    void binding();
    void refusedValue();
    void dropDownIsAcrylic();
};

void tst_AcrylicComboBoxSettingCard::construction()
{
    cards::Settings settings;
    // Set before the spy exists, so this change is not counted. Y is the second option, which is
    // why "B" is expected as the current text.
    CardConfig::letter().setValue(var("Y"));
    QSignalSpy changed(&CardConfig::letter(), &ConfigItem::valueChanged);
    // Four texts for three options: the surplus "D" must not become a row.
    AcrylicComboBoxSettingCard card(&CardConfig::letter(), SorvelIcon::BRUSH, QStringLiteral("Letter"),
                                    QStringLiteral("Pick one"), {"A", "B", "C", "D"});
    QVERIFY(qobject_cast<AcrylicComboBox *>(card.comboBox));
    QCOMPARE(card.comboBox->count(), 3);
    QCOMPARE(card.comboBox->currentText(), QStringLiteral("B"));
    // Each row carries its option value as item data; the third one holds Z.
    QCOMPARE(card.comboBox->itemData(2), var("Z"));
    QCOMPARE(card.optionToText.size(), 3);
    // Building the card writes nothing.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(settings.saves(), 0);
    // At the right end of the row, 16 px from the edge.
    const int index = card.hBoxLayout->indexOf(card.comboBox);
    QCOMPARE(card.hBoxLayout->itemAt(index)->alignment(), Qt::AlignRight);
    QCOMPARE(card.hBoxLayout->itemAt(index + 1)->spacerItem()->sizeHint().width(), 16);
}

void tst_AcrylicComboBoxSettingCard::missingText_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("no texts") << QStringList();
    // The item holds Z, the third option, while two texts reach only as far as Y.
    QTest::newRow("no text for the value") << QStringList{"A", "B"};
}

void tst_AcrylicComboBoxSettingCard::missingText()
{
    QFETCH(QStringList, texts);
    cards::Settings settings;
    CardConfig::letter().setValue(var("Z"));
    // The parent reveals leftovers: a child widget that survived the throwing constructor would
    // still be found in it.
    QWidget parent;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             AcrylicComboBoxSettingCard(&CardConfig::letter(), SorvelIcon::BRUSH,
                                                        QStringLiteral("Letter"), QString(), texts, &parent));
    QVERIFY(parent.findChildren<QWidget *>().isEmpty());
    // No card is left listening to the item.
    QVERIFY(qconfig().set(CardConfig::letter(), var("X")));
    QCOMPARE(CardConfig::letter().value(), var("X"));
}

void tst_AcrylicComboBoxSettingCard::binding_data()
{
    QTest::addColumn<QString>("cause");
    // A row index when the cause is "pick", otherwise an option value.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("held");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("saves");
    // Starting from X, shown as "A".
    QTest::newRow("pick another row") << "pick" << QVariant(1) << "B" << var("Y") << 1 << 1;
    // Choosing the row already shown must neither signal a change nor write the file.
    QTest::newRow("pick the current row") << "pick" << QVariant(0) << "A" << var("X") << 0 << 0;
    QTest::newRow("set elsewhere") << "elsewhere" << var("Z") << "C" << var("Z") << 1 << 1;
    QTest::newRow("setValue with another option") << "setValue" << var("Y") << "B" << var("Y") << 1 << 1;
    // W is not among the options, so the card must stay on X.
    QTest::newRow("setValue without text") << "setValue" << var("W") << "A" << var("X") << 0 << 0;
}

void tst_AcrylicComboBoxSettingCard::binding()
{
    QFETCH(QString, cause);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QFETCH(QVariant, held);
    QFETCH(int, changes);
    QFETCH(int, saves);
    cards::Settings settings;
    AcrylicComboBoxSettingCard card(&CardConfig::letter(), SorvelIcon::BRUSH, QStringLiteral("Letter"), QString(),
                                    {"A", "B", "C"});
    // Created after the card, so it sees only what the cause below triggers.
    QSignalSpy changed(&CardConfig::letter(), &ConfigItem::valueChanged);
    if (cause == "pick")
        card.comboBox->setCurrentIndex(value.toInt());
    else if (cause == "elsewhere")
        QVERIFY(qconfig().set(CardConfig::letter(), value));
    else
        card.setValue(value);
    QCOMPARE(card.comboBox->currentText(), shown);
    QCOMPARE(CardConfig::letter().value(), held);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(settings.saves(), saves);
}

void tst_AcrylicComboBoxSettingCard::refusedValue()
{
    cards::Settings settings;
    AcrylicComboBoxSettingCard card(&CardConfig::picky(), SorvelIcon::BRUSH, QStringLiteral("Picky"), QString(),
                                    {"A", "B", "C"});
    QSignalSpy changed(&CardConfig::picky(), &ConfigItem::valueChanged);
    // Has to be armed before the pick, which emits the warning; the case fails if no matching
    // message arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused"));
    // Row 2 stands for Z, for which the validator of this item throws instead of correcting the
    // value.
    card.comboBox->setCurrentIndex(2);
    // A refused pick must leave no trace: the item keeps X, no change is signalled and nothing is
    // saved.
    QCOMPARE(CardConfig::picky().value(), var("X"));
    QCOMPARE(card.comboBox->currentText(), QStringLiteral("A")); // back on what the item holds
    QCOMPARE(changed.count(), 0);
    QCOMPARE(settings.saves(), 0);
}

void tst_AcrylicComboBoxSettingCard::dropDownIsAcrylic()
{
    cards::Settings settings;
    AcrylicComboBoxSettingCard card(&CardConfig::letter(), SorvelIcon::BRUSH, QStringLiteral("Letter"), QString(),
                                    {"A", "B", "C"});
    card.resize(600, 70);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // The release alone is enough to open the menu; no press is sent.
    QTest::mouseRelease(card.comboBox, Qt::LeftButton, Qt::NoModifier, card.comboBox->rect().center());
    // The cast yields null for any other menu type, and also when no menu was opened.
    QVERIFY(qobject_cast<AcrylicComboBoxMenu *>(card.comboBox->dropMenu.data()));
    // Closes the popup before the card goes out of scope.
    card.comboBox->dropMenu->close();
}

QTEST_MAIN(tst_AcrylicComboBoxSettingCard)
#include "tst_acrylic_combo_box_setting_card.moc"
