/*
 * Drives an editable combo box through its keyboard, mouse and programming interface and compares
 * the signals it emits with the state it ends in. The table-driven part turns short step strings
 * into actions, with a recorder attached between setup and the tested steps so that setup leaves
 * no trace in the log. The rule under test is that the text leads and the index follows: the index
 * names an item whose text equals the field, or is -1. The remaining tests show real windows,
 * since the clear button, the drop-down list and focus depend on them.
 */
#include <QtTest>

#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/combo_box.h"
#include "combo_probe.h"

#include <QCompleter>
#include <QScreen>

namespace {

using Recorder = probe::ComboRecorder<EditableComboBox>;

// One step, as "type:<text>" (typed over the whole text), "append:<text>",
// "return", "set:<index>", "clear", "clearButton" or "add:<text>".
void apply(EditableComboBox *box, const QString &step)
{
    // The first colon splits the step, so "set:-1" gives "set" and "-1". Without a colon, left(-1)
    // returns the whole string and the argument stays empty.
    const int colon = step.indexOf(':');
    const QString op = step.left(colon);
    const QString arg = colon < 0 ? QString() : step.mid(colon + 1);
    if (op == "type") {
        // With everything selected, the first key replaces the old text. An empty argument has no
        // key to type, so Delete removes the selection instead.
        box->selectAll();
        if (arg.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, arg);
    } else if (op == "append") {
        // Moves the cursor to the end and drops any selection, or the typed text would replace the
        // old one.
        box->end(false);
        QTest::keyClicks(box, arg);
    } else if (op == "return") {
        QTest::keyClick(box, Qt::Key_Return);
    } else if (op == "set") {
        box->setCurrentIndex(arg.toInt());
    } else if (op == "clear") {
        box->clear();
    } else if (op == "clearButton") {
        QTest::mouseClick(box->clearButton, Qt::LeftButton);
    } else if (op == "add") {
        box->addItem(arg);
    } else {
        // Marks the running test as failed, so a misspelt step cannot pass as one that does
        // nothing.
        QFAIL(qPrintable("unknown step " + step));
    }
}

} // namespace

class tst_EditableComboBox : public QObject
{
    Q_OBJECT

private slots:
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    void construction();
    void textLeadsIndex_data();
    void textLeadsIndex();
    void clearButtonKeepsItems();
    void listChoice_data();
    void listChoice();
    void dropButtonTogglesList();
    void completionSelects();
};

void tst_EditableComboBox::construction()
{
    EditableComboBox box;
    QCOMPARE(box.height(), 33);
    QCOMPARE(box.count(), 0);
    QCOMPARE(box.currentIndex(), -1);
    QCOMPARE(box.textMargins(), QMargins(0, 0, 29, 0));
    QCOMPARE(box.dropButton->size(), QSize(30, 25));
    QCOMPARE(box.dropButton->parent(), &box);
    // The drop button stands right of the clear button.
    QCOMPARE(box.hBoxLayout->indexOf(box.dropButton), box.hBoxLayout->indexOf(box.clearButton) + 1);
    QCOMPARE(box.styleSheet(), lumetta::getStyleSheet(lumetta::SorvelStyleSheet::LINE_EDIT));

    // The line edit's own rule for the margins takes over once it is asked.
    box.setClearButtonEnabled(true);
    QCOMPARE(box.textMargins().right(), 28);
}

void tst_EditableComboBox::textLeadsIndex_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");

    const QStringList abc{"add:a", "add:b", "add:c"};
    // The setup leaves item 0 current, because the first item added to an empty box is selected.
    // Typing "b" therefore moves the index from 0 to 1, and the text signal comes before the index
    // signal.
    QTest::newRow("type an item's text") << abc << QStringList{"type:b"} << QStringList{"text:b", "index:1"} << 1
                                         << "b" << 3;
    // The index falls from 1 to -1 without an index entry in the log; listeners learn of it from
    // the text signal alone.
    QTest::newRow("type on past it") << QStringList{"add:a", "add:b", "add:c", "type:b"} << QStringList{"append:x"}
                                     << QStringList{"text:bx"} << -1 << "bx" << 3;
    QTest::newRow("letter case counts") << abc << QStringList{"type:B"} << QStringList{"text:B"} << -1 << "B" << 3;
    // Return adds "bx" as item 3 and makes it current, yet nothing is logged: the text stays the
    // same and the new index goes unannounced.
    QTest::newRow("return appends a new text") << QStringList{"add:a", "add:b", "add:c", "type:bx"}
                                               << QStringList{"return"} << QStringList() << 3 << "bx" << 4;
    QTest::newRow("return on the current text") << QStringList{"add:a", "add:b", "add:c", "type:b"}
                                                << QStringList{"return"} << QStringList() << 1 << "b" << 3;
    // An empty text is not added as an item, so the count stays 1.
    QTest::newRow("return on an empty field") << QStringList{"add:a", "type:"} << QStringList{"return"}
                                              << QStringList() << -1 << "" << 1;
    QTest::newRow("return on an empty box") << QStringList{"type:x"} << QStringList{"return"} << QStringList() << 0
                                            << "x" << 1;
    // Selecting item 1 leaves the text at "a" and its index change is silent. Return then looks
    // the text up from the start, finds item 0 and reports that move.
    QTest::newRow("twins: silent index, return finds the first")
        << QStringList{"add:a", "add:a", "set:1"} << QStringList{"return"} << QStringList{"index:0"} << 0 << "a" << 2;
    QTest::newRow("twins: typing selects the first") << QStringList{"add:a", "add:a", "type:b"}
                                                     << QStringList{"type:a"} << QStringList{"text:a", "index:0"} << 0
                                                     << "a" << 2;
    QTest::newRow("select by index") << abc << QStringList{"set:1"} << QStringList{"text:b", "index:1"} << 1 << "b"
                                     << 3;
    // Index 0 is already current and 3 is past the last item, 2, so neither call does anything.
    QTest::newRow("set the same item twice") << abc << QStringList{"set:0", "set:3"} << QStringList() << 0 << "a" << 3;
    QTest::newRow("negative index empties") << abc << QStringList{"set:-1"} << QStringList{"text:"} << -1 << "" << 3;
    // Typing "zz" has already put the index at -1, so setting -1 is no change and the text
    // survives. Any other negative number, such as -2 in the next row, does differ from the
    // current index and empties the field.
    QTest::newRow("-1 keeps a typed text") << QStringList{"add:a", "type:zz"} << QStringList{"set:-1"}
                                           << QStringList() << -1 << "zz" << 1;
    QTest::newRow("-2 empties a typed text") << QStringList{"add:a", "type:zz"} << QStringList{"set:-2"}
                                             << QStringList{"text:"} << -1 << "" << 1;
    QTest::newRow("clear with an item current") << abc << QStringList{"clear"} << QStringList{"text:"} << -1 << ""
                                                << 0;
    // The items go but the typed text stays, because it belonged to no item. With an item current,
    // as in the row before, its text goes too.
    QTest::newRow("clear keeps a typed text") << QStringList{"add:a", "type:zz"} << QStringList{"clear"}
                                              << QStringList() << -1 << "zz" << 0;
    // Adding an item does not look at the field again: the index remains -1 although item 1 now
    // has the same text.
    QTest::newRow("adding the typed text") << QStringList{"add:a", "type:zz"} << QStringList{"add:zz"}
                                           << QStringList() << -1 << "zz" << 2;
}

void tst_EditableComboBox::textLeadsIndex()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, log);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, count);

    EditableComboBox box;
    box.setPlaceholderText(QStringLiteral("Choose"));
    for (const QString &step : setup)
        apply(&box, step);
    // Attached after the setup, so the log holds the signals of the tested steps alone.
    Recorder recorder(&box);
    for (const QString &step : steps)
        apply(&box, step);

    QCOMPARE(recorder.log, log);
    QCOMPARE(box.currentIndex(), index);
    QCOMPARE(box.currentText(), text);
    QCOMPARE(box.text(), text);
    QCOMPARE(box.count(), count);
    QCOMPARE(box.placeholderText(), QStringLiteral("Choose"));
}

void tst_EditableComboBox::clearButtonKeepsItems()
{
    EditableComboBox box;
    box.addItems({"a", "b", "c"});
    box.setClearButtonEnabled(true);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    box.setCurrentIndex(1);
    // The box is shown, focused and given a text first; the wait allows for the button to appear
    // after that.
    QTRY_VERIFY(box.clearButton->isVisible());

    Recorder recorder(&box);
    QTest::mouseClick(box.clearButton, Qt::LeftButton);
    // The index drops to -1 as well, but only the text change is signalled.
    QCOMPARE(recorder.log, QStringList{"text:"});
    QCOMPARE(box.text(), QString());
    QCOMPARE(box.currentIndex(), -1);
    QCOMPARE(box.count(), 3);
}

void tst_EditableComboBox::listChoice_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("another item") << 2 << QStringList{"text:c", "index:2", "activated:2", "textActivated:c"};
    // Choosing the item that is already current still counts as an activation, without text or
    // index signals.
    QTest::newRow("the current item") << 0 << QStringList{"activated:0", "textActivated:a"};
}

void tst_EditableComboBox::listChoice()
{
    QFETCH(int, row);
    QFETCH(QStringList, log);

    EditableComboBox box;
    box.move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(50, 50));
    box.resize(200, 33);
    box.addItems({"a", "b", "c"});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.dropButton, Qt::LeftButton);
    QVERIFY(box.dropMenu);
    QCOMPARE(box.dropMenu->view->currentRow(), 0);
    // Watches the menu itself, because the box clears its own pointer before the menu object is
    // gone.
    QPointer<RoundMenu> menu(box.dropMenu);

    Recorder recorder(&box);
    // visualItemRect() answers in viewport coordinates, so the click goes to the viewport and not
    // to the view.
    const QRect r = menu->view->visualItemRect(menu->view->item(row));
    QTest::mouseClick(menu->view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QCOMPARE(recorder.log, log);
    QCOMPARE(box.currentIndex(), row);
    QVERIFY(!box.dropMenu);
    QTRY_VERIFY(!menu);
}

void tst_EditableComboBox::dropButtonTogglesList()
{
    EditableComboBox box;
    box.addItems({"a", "b"});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // A click in the field edits; it never opens the list.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 16));
    QVERIFY(!box.dropMenu);

    QTest::mouseClick(box.dropButton, Qt::LeftButton);
    QPointer<RoundMenu> first(box.dropMenu);
    QVERIFY(first);
    // The same button closes an open list. The box lets go of it at once, while its destruction
    // follows later, hence the wait.
    QTest::mouseClick(box.dropButton, Qt::LeftButton);
    QVERIFY(!box.dropMenu);
    QTRY_VERIFY(!first);
    // Closed by any other way, the next click opens a new list.
    QTest::mouseClick(box.dropButton, Qt::LeftButton);
    QPointer<RoundMenu> second(box.dropMenu);
    QVERIFY(second);
    second->close();
    QVERIFY(!box.dropMenu);
    QTest::mouseClick(box.dropButton, Qt::LeftButton);
    QVERIFY(box.dropMenu);
}

void tst_EditableComboBox::completionSelects()
{
    EditableComboBox box;
    box.addItems({"alpha", "beta", "gamma"});
    auto *menu = new CompleterMenu(&box);
    box.setCompleterMenu(menu);
    QCOMPARE(box.completerMenu(), menu);

    Recorder recorder(&box);
    // A chosen completion that is an item's text makes that item current.
    emit menu->activated(QStringLiteral("gamma"));
    QCOMPARE(recorder.log, (QStringList{"text:gamma", "index:2"}));
    QCOMPARE(box.currentIndex(), 2);
    recorder.log.clear();
    // "delta" is no item's text, so index 2 stays and nothing is signalled.
    emit menu->activated(QStringLiteral("delta"));
    QCOMPARE(recorder.log, QStringList());
    QCOMPARE(box.currentIndex(), 2);
}

QTEST_MAIN(tst_EditableComboBox)
#include "tst_editable_combo_box.moc"
