/*
 * Checks that the acrylic edits and combo boxes open acrylic menus and that completing, searching
 * and picking work through them. A completer menu is made as soon as a completer is set and is
 * filled on typing; a context menu is made at each right-click and deleted after closing. Picks
 * are made by emitting the list's itemClicked or the menu's activated, from where they travel to
 * the completer, the edit or the combo box. The lists begin with an empty row, so entry i stands
 * in row i + 1.
 */
#include "acrylic_probe.h"
#include "text_widget_probe.h"

#include "toolkit/components/material/acrylic_combo_box.h"
#include "toolkit/components/material/acrylic_line_edit.h"

#include <QCompleter>
#include <QSignalSpy>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// A window at the top of the screen holding one field, shown and focused.
template <class Edit>
struct Field
{
    // Owns the edit as its child, so the edit goes with the struct and is not deleted by hand.
    QWidget window;
    Edit *edit;

    Field()
    {
        window.setWindowFlags(Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(&window);
        edit = new Edit(&window);
        edit->setFixedWidth(300);
        layout->addWidget(edit);
        window.setGeometry(100, 100, 340, 80);
    }

    bool show() { return textprobe::showActive(&window, edit); }
};

// The completer belongs to parent and is deleted with it.
QCompleter *completerFor(QObject *parent, const QStringList &texts)
{
    auto *completer = new QCompleter(texts, parent);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    return completer;
}

} // namespace

class tst_AcrylicLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void completerMenuMadeAtOnce();
    void noCompleterNoMenu();
    void completionsShowInAcrylic();
    void contextMenuIsFreshAndAcrylic();
    void searchEditKeepsItsButtons();
    void editableComboPicksCompletedItem();
    void comboDropDown();
};

void tst_AcrylicLineEdit::completerMenuMadeAtOnce()
{
    AcrylicLineEdit edit;
    QCompleter *completer = completerFor(&edit, {"apple"});
    edit.setCompleter(completer);
    // The menu is there before anything is typed or even shown.
    auto *first = qobject_cast<AcrylicCompleterMenu *>(edit.completerMenu());
    QVERIFY(first);
    QCOMPARE(first->lineEdit.data(), &edit);
    QPointer<CompleterMenu> guard(first);
    edit.setCompleter(completerFor(&edit, {"pear"}));
    QVERIFY(qobject_cast<AcrylicCompleterMenu *>(edit.completerMenu()));
    QVERIFY(edit.completerMenu() != first);
    // The replaced menu may go only in a later turn of the event loop, so the guard is polled.
    QTRY_VERIFY(!guard);
}

void tst_AcrylicLineEdit::noCompleterNoMenu()
{
    Field<AcrylicLineEdit> f;
    QVERIFY(f.show());
    f.edit->setCompleter(nullptr);
    QVERIFY(!f.edit->completerMenu());
    QTest::keyClicks(f.edit, QStringLiteral("ap"));
    // Gives a menu posted by the typing the chance to turn up before its absence is checked.
    QTest::qWait(0);
    QVERIFY(!f.edit->completerMenu());
}

void tst_AcrylicLineEdit::completionsShowInAcrylic()
{
    Field<AcrylicLineEdit> f;
    QCompleter *completer = completerFor(f.edit, {"apple", "apricot", "banana"});
    f.edit->setCompleter(completer);
    auto *menu = qobject_cast<AcrylicCompleterMenu *>(f.edit->completerMenu());
    QVERIFY(f.show());
    QTest::keyClicks(f.edit, QStringLiteral("ap"));
    QTRY_VERIFY(menu->isVisible());
    // Typing fills the menu made by setCompleter and does not put another in its place.
    QCOMPARE(f.edit->completerMenu(), menu);
    QCOMPARE(menu->items, QStringList({"apple", "apricot"}));
    // Two completions and the empty rows at both ends make four. Row 2 is therefore "apricot", the
    // second completion, which is clicked below.
    QCOMPARE(menu->view->count(), 4);
    // The window sits near the top of the screen, so there is room for the menu below the edit and
    // it opens downwards.
    QVERIFY(menu->view->property("dropDown").toBool());
    QVERIFY(!menu->acrylicView()->acrylicBrush.originalImage.isNull());
    // QCompleter has activated for a text and for a model index; the overload picks the text.
    QSignalSpy activated(completer, qOverload<const QString &>(&QCompleter::activated));
    emit menu->view->itemClicked(menu->view->item(2));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("apricot"));
    QCOMPARE(f.edit->text(), QStringLiteral("apricot"));
}

void tst_AcrylicLineEdit::contextMenuIsFreshAndAcrylic()
{
    Field<AcrylicLineEdit> f;
    f.edit->setText(QStringLiteral("words"));
    QVERIFY(f.show());
    QPointer<AcrylicLineEditMenu> first;
    for (int i = 0; i < 2; ++i) {
        textprobe::rightClick(f.edit, QPoint(20, 10));
        // The menu is found as a child of the edit, so an earlier one must be gone by now; the
        // wait at the end of each round sees to that.
        QPointer<AcrylicLineEditMenu> menu = f.edit->findChild<AcrylicLineEditMenu *>();
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        // The grabbed picture has the size of the whole menu window, margins included.
        QCOMPARE(menu->acrylicView()->acrylicBrush.originalImage.size(), menu->layout()->sizeHint());
        if (i == 1)
            QVERIFY(menu != first);
        first = menu;
        menu->close();
        QTRY_VERIFY(!menu);
    }
}

void tst_AcrylicLineEdit::searchEditKeepsItsButtons()
{
    Field<AcrylicSearchLineEdit> f;
    f.edit->setCompleter(completerFor(f.edit, {"apple"}));
    QVERIFY(qobject_cast<AcrylicCompleterMenu *>(f.edit->completerMenu()));
    QVERIFY(f.edit->searchButton);
    QSignalSpy search(f.edit, &SearchLineEdit::searchSignal);
    QSignalSpy clear(f.edit, &SearchLineEdit::clearSignal);
    // The spaces round the word are cut off before searchSignal goes out: "  fruit " arrives as
    // "fruit". With an empty text the same button emits clearSignal instead.
    f.edit->setText(QStringLiteral("  fruit "));
    f.edit->searchButton->click();
    QCOMPARE(search.count(), 1);
    QCOMPARE(search.at(0).at(0).toString(), QStringLiteral("fruit"));
    f.edit->setText(QString());
    f.edit->searchButton->click();
    QCOMPARE(clear.count(), 1);
}

void tst_AcrylicLineEdit::editableComboPicksCompletedItem()
{
    Field<AcrylicEditableComboBox> f;
    f.edit->addItems({"red", "green", "blue"});
    f.edit->setCompleter(completerFor(f.edit, {"red", "green", "blue"}));
    auto *menu = qobject_cast<AcrylicCompleterMenu *>(f.edit->completerMenu());
    QVERIFY(menu);
    // The combo box looks the completed text up among its items: "blue" is the third, so index 2.
    emit menu->activated(QStringLiteral("blue"));
    QCOMPARE(f.edit->currentIndex(), 2);
}

void tst_AcrylicLineEdit::comboDropDown()
{
    acrylic::Backdrop backdrop(Qt::white);
    QVERIFY(backdrop.showAndWait());
    auto *box = new AcrylicComboBox(&backdrop);
    box->move(200, 200);
    box->show();
    box->addItems({"one", "two", "three"});
    box->setCurrentIndex(1);
    // The release alone opens the drop-down; no press is sent first.
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    auto *menu = qobject_cast<AcrylicComboBoxMenu *>(box->dropMenu.data());
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    // Three items and two empty rows make five. The empty row on top is 2 px high, the one at the
    // end 6 px, and the items 33 px each.
    QCOMPARE(menu->view->count(), 5);
    QCOMPARE(menu->view->item(0)->sizeHint().height(), 2);
    QCOMPARE(menu->view->item(1)->sizeHint().height(), 33);
    QCOMPARE(menu->view->item(4)->sizeHint().height(), 6);
    // Index 1 is current in the box, which is row 2 behind the empty row. The click on row 3 below
    // leads back to index 2 in the same way.
    QCOMPARE(menu->view->currentRow(), 2);
    QVERIFY(menu->view->width() >= box->width());
    const QPixmap grabbed = menu->acrylicView()->acrylicBrush.originalImage;
    QCOMPARE(grabbed.size(), menu->layout()->sizeHint());
    // White this close to the corner shows that the backdrop was taken, not the menu's own frame
    // or shadow.
    QCOMPARE(grabbed.toImage().pixelColor(3, 3), QColor(Qt::white));
    emit menu->view->itemClicked(menu->view->item(3));
    QCOMPARE(box->currentIndex(), 2);
}

QTEST_MAIN(tst_AcrylicLineEdit)
#include "tst_acrylic_line_edit.moc"
