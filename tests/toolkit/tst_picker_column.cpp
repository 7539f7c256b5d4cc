/*
 * Tests a single PickerColumnButton and the formatters it relies on, without a picker around them.
 * A cell keeps the raw value and its items, and encodes them through its current formatter when
 * value() or items() is called, while its text is written when the value is set. The formatter
 * tests turn on that difference: two small formatters, one that marks its output and one that
 * fails, show which of the two paths a result came from. The last tests call the formatters
 * directly, both to text and back.
 */
#include "toolkit/components/date_time/picker_base.h"

#include <QApplication>
#include <QtTest>

using namespace lumetta;

// Writes every value as "<n>!", so a cell shows whether it already uses it.
class BangFormatter : public PickerColumnFormatter
{
public:
    // Encoding returns an optional: a text on success, empty when the value cannot be written.
    std::optional<QString> encode(const QVariant &value) const override
    {
        return pickerValueText(value) + QLatin1Char('!');
    }
};

// Cannot write anything.
class FailingFormatter : public PickerColumnFormatter
{
public:
    std::optional<QString> encode(const QVariant &) const override { return std::nullopt; }
};

class tst_PickerColumn : public QObject
{
    Q_OBJECT

private slots:
    void newCellShowsItsName();
    void setValue_data();
    void setValue();
    void alignment_data();
    void alignment();
    void formatterChangeKeepsText();
    void failedEncodeLeavesCell();
    void setName_data();
    void setName();
    void itemsAreCopied();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
};

void tst_PickerColumn::newCellShowsItsName()
{
    // Declared before the cell, so it is destroyed after it; the cell then removes itself from the
    // parent and is not deleted twice.
    QWidget parent;
    PickerColumnButton cell(QStringLiteral("hour"), pickerRange(0, 3), 80, Qt::AlignLeft, nullptr, &parent);
    QCOMPARE(cell.text(), QStringLiteral("hour"));
    QVERIFY(!cell.value().isValid());
    QCOMPARE(cell.property("hasBorder"), QVariant(false));
    // Unlike "hasBorder", this property does not exist until the first setValue, so it is invalid
    // here and not false.
    QVERIFY(!cell.property("hasValue").isValid());
    QCOMPARE(cell.property("align"), QVariant("left"));
    QCOMPARE(cell.size(), QSize(80, 30));
    QCOMPARE(cell.objectName(), QStringLiteral("pickerButton"));
    // Presses go to the picker under the cell.
    QVERIFY(cell.testAttribute(Qt::WA_TransparentForMouseEvents));
    // A null formatter was passed in, so the cell must have put a default one in its place.
    QVERIFY(cell.formatter());
}

void tst_PickerColumn::setValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // What value() returns: the encoded text, so the integer 5 comes back as the string "5".
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<bool>("hasValue");
    QTest::newRow("integer") << QVariant(5) << "5" << QVariant("5") << true;
    QTest::newRow("negative") << QVariant(-3) << "-3" << QVariant("-3") << true;
    QTest::newRow("text") << QVariant("PM") << "PM" << QVariant("PM") << true;
    // The items run from 0 to 59, but a value is not checked against them.
    QTest::newRow("not among the items") << QVariant(99) << "99" << QVariant("99") << true;
    // An invalid QVariant clears the cell, which then shows its name again.
    QTest::newRow("no value") << QVariant() << "minute" << QVariant() << false;
}

void tst_PickerColumn::setValue()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(QVariant, shown);
    QFETCH(bool, hasValue);
    PickerColumnButton cell(QStringLiteral("minute"), pickerRange(0, 59), 80);
    // Gives the cell a value first, so the row without a value proves that it is cleared and not
    // just left in its starting state.
    cell.setValue(7);
    cell.setValue(value);
    QCOMPARE(cell.text(), text);
    QCOMPARE(cell.value(), shown);
    QCOMPARE(cell.property("hasValue"), QVariant(hasValue));
}

void tst_PickerColumn::alignment_data()
{
    // The flags travel as a plain int and are turned back into Qt::Alignment in the test.
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("property");
    QTest::newRow("left") << int(Qt::AlignLeft) << "left";
    QTest::newRow("right") << int(Qt::AlignRight) << "right";
    QTest::newRow("centre") << int(Qt::AlignCenter) << "center";
    QTest::newRow("horizontal centre") << int(Qt::AlignHCenter) << "center";
    // The property is chosen by comparing the whole alignment: left combined with a vertical flag
    // is not equal to AlignLeft and falls through to "center".
    QTest::newRow("left, vertically centred") << int(Qt::AlignLeft | Qt::AlignVCenter) << "center";
}

void tst_PickerColumn::alignment()
{
    QFETCH(int, align);
    QFETCH(QString, property);
    PickerColumnButton cell(QStringLiteral("day"), {}, 80);
    cell.setAlignment(Qt::Alignment(align));
    QCOMPARE(cell.property("align").toString(), property);
    // Kept as given, not reduced to the three looks.
    QCOMPARE(cell.align(), Qt::Alignment(align));

    // Without an argument the alignment is AlignCenter, whatever was set before.
    cell.setAlignment();
    QCOMPARE(cell.property("align").toString(), QStringLiteral("center"));
    QCOMPARE(cell.align(), Qt::Alignment(Qt::AlignCenter));
}

void tst_PickerColumn::formatterChangeKeepsText()
{
    PickerColumnButton cell(QStringLiteral("day"), pickerRange(1, 3), 80);
    cell.setValue(2);
    // Changing the formatter does not redraw the cell: the text stays "2", while value() encodes
    // the stored 2 afresh and gives "2!". The items are encoded on request in the same way.
    cell.setFormatter(std::make_shared<BangFormatter>());
    QCOMPARE(cell.text(), QStringLiteral("2"));
    QCOMPARE(cell.value(), QVariant("2!"));
    QCOMPARE(cell.items(), QStringList({"1!", "2!", "3!"}));
    // Setting a value is what writes the text, so the new formatter shows from here on.
    cell.setValue(3);
    QCOMPARE(cell.text(), QStringLiteral("3!"));

    // No formatter: the default one writes values as they are.
    cell.setFormatter(nullptr);
    // The stored value is still the plain 3; the "!" was part of the output and not of the value.
    QCOMPARE(cell.value(), QVariant("3"));
}

void tst_PickerColumn::failedEncodeLeavesCell()
{
    PickerColumnButton cell(QStringLiteral("hour"), pickerRange(0, 1), 80);
    cell.setValue(4);
    // From here on nothing can be encoded, while the cell still displays the 4 from before.
    cell.setFormatter(std::make_shared<FailingFormatter>());
    cell.setValue(9);
    // The failed setValue(9) leaves both the text and the flag as they were.
    QCOMPARE(cell.text(), QStringLiteral("4"));
    QCOMPARE(cell.property("hasValue"), QVariant(true));
    // value() encodes when asked and the formatter fails, so it is invalid even though the cell
    // shows "4".
    QVERIFY(!cell.value().isValid());
}

void tst_PickerColumn::setName_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("textAfterRename");
    QTest::newRow("showing its name") << QVariant() << "hour";
    QTest::newRow("showing a value") << QVariant(5) << "5";
    // A value whose text equals the name cannot be told from it.
    QTest::newRow("value equal to the name") << QVariant("h") << "hour";
}

void tst_PickerColumn::setName()
{
    QFETCH(QVariant, value);
    QFETCH(QString, textAfterRename);
    PickerColumnButton cell(QStringLiteral("h"), {}, 80);
    cell.setValue(value);
    cell.setName(QStringLiteral("hour"));
    QCOMPARE(cell.text(), textAfterRename);
    QCOMPARE(cell.name(), QStringLiteral("hour"));
    // Clearing the value brings up the new name, also in the row where the rename left the text
    // alone.
    cell.setValue(QVariant());
    QCOMPARE(cell.text(), QStringLiteral("hour"));
}

void tst_PickerColumn::itemsAreCopied()
{
    QVariantList months = pickerRange(1, 12);
    PickerColumnButton cell(QStringLiteral("month"), {}, 80);
    cell.setItems(months);
    // Changes the caller's list after it was handed over: one entry is overwritten and one added,
    // and neither may show up in the cell.
    months[0] = 100;
    months.append(13);
    QStringList expected;
    for (int m = 1; m <= 12; ++m)
        expected << QString::number(m);
    QCOMPARE(cell.items(), expected);
    // Items change neither text nor value.
    QCOMPARE(cell.text(), QStringLiteral("month"));
}

void tst_PickerColumn::encode_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("digit") << QVariant(7) << "7";
    // Large numbers are written without a thousands separator.
    QTest::newRow("no grouping") << QVariant(20240) << "20240";
    QTest::newRow("negative") << QVariant(-12) << "-12";
    // Text passes through unchanged, so the leading zero survives; DigitFormatter drops it only
    // when decoding.
    QTest::newRow("text") << QVariant("07") << "07";
}

void tst_PickerColumn::encode()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    // Both formatters must give the same text, since they differ in decoding and not in encoding.
    QCOMPARE(PickerColumnFormatter().encode(value), std::optional<QString>(text));
    QCOMPARE(DigitFormatter().encode(value), std::optional<QString>(text));
}

void tst_PickerColumn::decode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("digit"); // invalid: fails
    QTest::newRow("leading zero") << "07" << QVariant(7);
    QTest::newRow("blanks around") << " 12 " << QVariant(12);
    QTest::newRow("sign") << "-3" << QVariant(-3);
    // An empty text is a failure and does not decode to 0.
    QTest::newRow("empty") << "" << QVariant();
    // The whole text has to be an integer; "1.5" is not cut to 1, nor "12a" to 12.
    QTest::newRow("decimal point") << "1.5" << QVariant();
    QTest::newRow("trailing letter") << "12a" << QVariant();
}

void tst_PickerColumn::decode()
{
    QFETCH(QString, text);
    QFETCH(QVariant, digit);
    const std::optional<QVariant> decoded = DigitFormatter().decode(text);
    // An invalid expected value stands for failure, so the optional must be filled exactly when
    // the row gives a number.
    QCOMPARE(decoded.has_value(), digit.isValid());
    if (decoded)
        QCOMPARE(*decoded, digit);
    // The plain formatter hands the text back.
    QCOMPARE(PickerColumnFormatter().decode(text), std::optional<QVariant>(text));
}

QTEST_MAIN(tst_PickerColumn)
#include "tst_picker_column.moc"
