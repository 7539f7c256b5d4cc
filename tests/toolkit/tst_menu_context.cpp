/*
 * Drives the toolkit's popup menus as a user would and checks the rows they offer, what their
 * clicks do and how their rows are painted. The edit and label tests put known data on the
 * clipboard, build a menu on an editor, open it with exec, then read its list view or click a row
 * and look at the editor again. Painting tests call a delegate directly on a transparent image and
 * measure alpha and colour. Clipboard, installed translator, theme and open popups are shared by
 * the whole process, so a test sets what it depends on and the theme and translators are put back
 * at the end.
 */
#include "toolkit/components/widgets/menu.h"

#include "toolkit/common/style_sheet.h"
#include "toolkit/common/translator.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

#include <memory>
#include <stdexcept>

using lumetta::MenuAnimationType;
using lumetta::MenuIndicatorType;

// Lets the enum travel in a QVariant, which addColumn and QFETCH need in the checkMarks tests.
Q_DECLARE_METATYPE(MenuIndicatorType)

namespace {

// Trims each text, so padding around a row's text does not count when rows are compared.
QStringList rowTexts(const RoundMenu &menu)
{
    QStringList texts;
    for (int i = 0; i < menu.view->count(); ++i)
        texts << menu.view->item(i)->text().trimmed();
    return texts;
}

// Returns the first row whose trimmed text matches exactly, or nullptr when there is none, so
// callers have to check the result.
QListWidgetItem *rowNamed(const RoundMenu &menu, const QString &text)
{
    for (int i = 0; i < menu.view->count(); ++i) {
        if (menu.view->item(i)->text().trimmed() == text)
            return menu.view->item(i);
    }
    return nullptr;
}

// The click goes to the viewport because an item view takes its mouse events there and
// visualItemRect is in viewport coordinates. The check for a missing row returns from this helper
// only: the failure is recorded, but the calling test runs on.
void clickRow(RoundMenu &menu, const QString &text)
{
    QListWidgetItem *item = rowNamed(menu, text);
    QVERIFY2(item, qPrintable(text));
    QTest::mouseClick(menu.view->viewport(), Qt::LeftButton, {}, menu.view->visualItemRect(item).center());
}

// Any kind other than "text" and "image", such as "none", leaves the data object without formats,
// which empties the clipboard of earlier content. The clipboard takes ownership of the object, so
// it is not deleted here.
void setClipboard(const QString &kind)
{
    auto *data = new QMimeData;
    if (kind == "text")
        data->setText(QStringLiteral("pasted"));
    else if (kind == "image")
        data->setImageData(QImage(4, 4, QImage::Format_ARGB32));
    QApplication::clipboard()->setMimeData(data);
}

// The strongest alpha painted inside a rectangle of the image.
int maxAlpha(const QImage &image, const QRect &rect)
{
    // Starting from 0 makes a fully transparent area give 0, which the tests use as proof that
    // nothing was painted. The rectangle has to lie within the image, as the pixels are read
    // without a bounds check here.
    int best = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            best = std::max(best, qAlpha(image.pixel(x, y)));
    return best;
}

// Paints one row of a list through a painter, on a transparent image.
QImage paintRow(QAbstractItemDelegate &delegate, QListWidget &list, int row, QStyle::State state)
{
    QImage image(200, 28, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the alpha measurements would pick
    // up garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 28);
    // The row is drawn in exactly the state given. State_Enabled is not implied, and leaving it
    // out is how the tests get a disabled row.
    option.state = state;
    delegate.paint(&painter, option, list.model()->index(row, 0));
    // The painter has to let go of the image before the image is returned.
    painter.end();
    return image;
}

// Has no Q_OBJECT of its own. It stands for any subclass, to show that the texts are still looked
// up under LineEditMenu.
class DerivedLineEditMenu : public LineEditMenu
{
public:
    using LineEditMenu::LineEditMenu;
};

// Answers every text with the context it was looked up in.
class ContextTranslator : public QTranslator
{
public:
    // A QTranslator with no file loaded reports itself as empty, and an empty one is not treated
    // as a real translation when installed.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // "Cut" looked up in "LineEditMenu" comes back as "LineEditMenu/Cut", so the row text
        // itself reveals which context was used.
        return QString::fromLatin1(context) + QLatin1Char('/') + QString::fromUtf8(sourceText);
    }
};

} // namespace

// QtTest runs init and cleanup around every test function, once for each data row. A slot ending
// in _data fills the table for the slot of the same name.
class tst_MenuContext : public QObject
{
    Q_OBJECT

private slots:
    // Gives every test the same pointer position, so hovering does not depend on where an earlier
    // test left it.
    void init() { QCursor::setPos(400, 400); }
    void cleanup()
    {
        // Popups can be stacked, and closing one makes the next one active, so the loop goes on
        // until none is left.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // Objects passed to deleteLater are normally freed once control is back in the event loop.
        // Sending these events by hand frees them before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void editMenuRows_data();
    void editMenuRows();
    void editMenuGlyphsAndShortcuts();
    void editMenuOpensAfresh();
    void contextMenuKeptByItsOwner_data();
    void contextMenuKeptByItsOwner();
    void transientContextMenuFreed_data();
    void transientContextMenuFreed();
    void transientContextMenuFailedOpen();
    void lineEditSelectionRestored();
    void textEditSelectionRestored_data();
    void textEditSelectionRestored();
    void translations();
    void translationContexts_data();
    void translationContexts();

    void labelMenu();

    void traySizeHint();
    void checkableMenu();
    void checkMarks_data();
    void checkMarks();
    void indicatorBar();
    void separatorAndShortcutPainting();
    void subMenuChevron();
    void indicatorTypeError();

    void nativeShadowMenu();
};

// ------------------------------------------------------------------ edit menus

void tst_MenuContext::editMenuRows_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("rows");

    // The rows below follow five rules. Cut needs a selection and a writable editor, Copy a
    // selection, Paste a writable editor and clipboard text, Cancel a writable editor that is not
    // empty, and Select all some text. The order in this list is the order in the menu.
    const QStringList all{"Cut", "Copy", "Paste", "Cancel", "Select all"};
    // Twelve cases for each of three editors make 36 rows, so the three editors are held to the
    // same rules.
    for (const QString editor : {"line", "text", "plain"}) {
        // Prefixes the row name with the editor, streams the editor as the first column and
        // returns the row, so the caller goes on with the other five columns.
        auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(editor + ": " + name)) << editor; };
        row("everything") << "text" << "abc" << true << false << all;
        row("read-only selection") << "text" << "abc" << true << true << QStringList{"Copy", "Select all"};
        row("no selection") << "text" << "abc" << false << false << QStringList{"Paste", "Cancel", "Select all"};
        row("read-only, no selection") << "text" << "abc" << false << true << QStringList{"Select all"};
        row("empty") << "text" << "" << false << false << QStringList{"Paste"};
        row("empty, read-only") << "text" << "" << false << true << QStringList{};
        row("no clipboard text") << "none" << "abc" << true << false
                                 << QStringList{"Cut", "Copy", "Cancel", "Select all"};
        // An image on the clipboard counts as no text, so Paste is missing just as with an empty
        // clipboard.
        row("only an image") << "image" << "abc" << true << false
                             << QStringList{"Cut", "Copy", "Cancel", "Select all"};
        row("no clipboard, read-only") << "none" << "abc" << true << true << QStringList{"Copy", "Select all"};
        row("no clipboard, no selection") << "none" << "abc" << false << false
                                          << QStringList{"Cancel", "Select all"};
        row("no clipboard, read-only, no selection") << "none" << "abc" << false << true
                                                     << QStringList{"Select all"};
        // No rule applies here, and editMenuRows then expects the menu to stay closed.
        row("no clipboard, empty") << "none" << "" << false << false << QStringList{};
    }
}

void tst_MenuContext::editMenuRows()
{
    QFETCH(QString, editor);
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(bool, selected);
    QFETCH(bool, readOnly);
    QFETCH(QStringList, rows);

    setClipboard(clipboard);
    std::unique_ptr<QWidget> owner;
    // A guarded pointer, so that the check after exec can tell whether the menu still exists.
    QPointer<EditMenu> menu;
    if (editor == "line") {
        auto *edit = new QLineEdit(text);
        owner.reset(edit);
        edit->setReadOnly(readOnly);
        if (selected)
            edit->setSelection(0, 2);
        menu = new LineEditMenu(edit);
    } else if (editor == "text") {
        auto *edit = new QTextEdit;
        owner.reset(edit);
        edit->setPlainText(text);
        edit->setReadOnly(readOnly);
        QTextCursor cursor = edit->textCursor();
        // Placing the cursor at 0 sets the anchor too; moving it to 2 with KeepAnchor then selects
        // "ab". The cases with empty text have no selection, so position 2 is never asked of an
        // empty document.
        cursor.setPosition(0);
        if (selected)
            cursor.setPosition(2, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        menu = new TextEditMenu(edit);
    } else {
        auto *edit = new QPlainTextEdit;
        owner.reset(edit);
        edit->setPlainText(text);
        edit->setReadOnly(readOnly);
        // Here the whole text is selected, unlike the two characters of the other editors, and the
        // expected rows are the same: Select all is offered even when everything is selected
        // already.
        if (selected)
            edit->selectAll();
        menu = new TextEditMenu(edit);
    }

    menu->exec(QPoint(100, 100));
    // Opening must not free the menu, even when it had no rows to show.
    QVERIFY(menu);
    QCOMPARE(rowTexts(*menu), rows);
    // A menu without rows does not open at all, rather than showing an empty popup.
    QCOMPARE(menu->isVisible(), !rows.isEmpty());
    QCOMPARE(menu->menuActions().size(), rows.size());
}

void tst_MenuContext::editMenuGlyphsAndShortcuts()
{
    setClipboard("text");
    QLineEdit edit(QStringLiteral("abc"));
    edit.selectAll();
    auto *menu = new LineEditMenu(&edit);
    menu->exec(QPoint(100, 100));

    // Listed in row order. The clipboard text, the selection and the writable editor make all five
    // rows appear, so the indexes match.
    const QStringList shortcuts{"Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+Z", "Ctrl+A"};
    QCOMPARE(menu->action_list.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QAction *action = menu->action_list[i];
        QCOMPARE(action->shortcut().toString(), shortcuts[i]);
        // The menu is the parent of its actions, so they are destroyed with it.
        QCOMPARE(action->parent(), menu);
        // Index 4 is "Select all", the one action without an icon.
        QCOMPARE(action->icon().isNull(), i == 4);
        // Every row has its icon column, "Select all" an empty one.
        QVERIFY(!menu->view->item(i)->icon().isNull());
    }
}

void tst_MenuContext::editMenuOpensAfresh()
{
    setClipboard("text");
    QLineEdit edit(QStringLiteral("abc"));
    auto *menu = new LineEditMenu(&edit);
    QPointer<EditMenu> guard(menu);
    // Nothing is selected at this first opening, so Cut and Copy are not offered until the second
    // one.
    menu->exec(QPoint(100, 100));
    // Guarded, because the old action may be deleted when the menu is filled again. A new action
    // could then land at the same address, and comparing raw pointers would wrongly call it the
    // same one, while this pointer would have become null.
    QPointer<QAction> firstPaste = menu->pasteAct;
    edit.selectAll();
    menu->exec(QPoint(100, 100));
    // Exactly five rows show that the second opening replaced the earlier rows instead of adding
    // to them.
    QCOMPARE(rowTexts(*menu), (QStringList{"Cut", "Copy", "Paste", "Cancel", "Select all"}));
    QVERIFY(menu->pasteAct != firstPaste);
}

namespace {

// A context menu of the named kind on an editor or label of the fixture; "idle"
// is a line-edit menu with nothing to offer, which never opens.
struct MenuFixture
{
    // The editors are members, so they live as long as the fixture. A test that owns its menu
    // declares the fixture first, so that the menu goes before its editor.
    QLineEdit line{QStringLiteral("abc")};
    QLineEdit idleLine;
    QTextEdit text{QStringLiteral("abc")};
    QLabel label{QStringLiteral("text")};

    MenuFixture()
    {
        // Read-only and empty together rule out every row, even with text on the clipboard.
        idleLine.setReadOnly(true);
        line.selectAll();
    }

    RoundMenu *make(const QString &kind)
    {
        if (kind == "line")
            return new LineEditMenu(&line);
        if (kind == "idle")
            return new LineEditMenu(&idleLine);
        if (kind == "text")
            return new TextEditMenu(&text);
        // Any other kind ends up here; the tables use "label".
        return new LabelContextMenu(&label);
    }
};

// An empty "how" matches no branch and does nothing, which suits the idle menu that never opened.
void closeMenu(RoundMenu *menu, const QString &how)
{
    // The press is sent to the menu itself at (1, 1), in the margin around its list, and is meant
    // to count as a click outside the rows.
    if (how == "click outside")
        QTest::mousePress(menu, Qt::LeftButton, {}, QPoint(1, 1));
    else if (how == "escape")
        QTest::keyClick(menu->view, Qt::Key_Escape);
    else if (how == "row")
        clickRow(*menu, "Select all");
    else if (how == "close")
        menu->close();
}

// One table serves both ownership tests, so every way of closing is checked for a menu that must
// survive and for one that must be freed.
void closings_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how");

    QTest::newRow("line edit, click outside") << "line" << "click outside";
    QTest::newRow("line edit, escape") << "line" << "escape";
    QTest::newRow("line edit, row chosen") << "line" << "row";
    QTest::newRow("line edit, nothing to offer") << "idle" << "";
    QTest::newRow("text edit, click outside") << "text" << "click outside";
    QTest::newRow("label, row chosen") << "label" << "row";
    QTest::newRow("label, closed") << "label" << "close";
}

} // namespace

void tst_MenuContext::contextMenuKeptByItsOwner_data()
{
    closings_data();
}

void tst_MenuContext::contextMenuKeptByItsOwner()
{
    QFETCH(QString, kind);
    QFETCH(QString, how);

    setClipboard("text");
    MenuFixture fixture;
    // Held by its caller: closing must not free it behind the caller's back.
    std::unique_ptr<RoundMenu> menu(fixture.make(kind));
    QPointer<RoundMenu> alive(menu.get());
    menu->exec(QPoint(100, 100));
    QCOMPARE(menu->isVisible(), kind != "idle");
    closeMenu(menu.get(), how);
    QVERIFY(!menu->isVisible());
    // A deleteLater made while closing would only take effect here. Without this flush the next
    // check would pass even if the menu had been scheduled for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    menu.reset();
    QVERIFY(!alive);
}

void tst_MenuContext::transientContextMenuFreed_data()
{
    closings_data();
}

void tst_MenuContext::transientContextMenuFreed()
{
    QFETCH(QString, kind);
    QFETCH(QString, how);

    setClipboard("text");
    MenuFixture fixture;
    // No owner is held here: execTransientMenu has to arrange the deletion, and the guarded
    // pointer turns null once it has happened.
    QPointer<RoundMenu> menu = fixture.make(kind);
    lumetta::execTransientMenu(menu, QPoint(100, 100));
    if (kind != "idle") {
        QVERIFY(menu->isVisible());
        // Flushing while the menu is open shows that no deletion is pending before it closes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(menu, "an open menu stays");
        closeMenu(menu, how);
    }
    // The idle case comes straight here: a menu that never opened never closes either, and still
    // has to be freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!menu);
}

void tst_MenuContext::transientContextMenuFailedOpen()
{
    QLineEdit edit(QStringLiteral("abc"));
    QPointer<RoundMenu> menu = new LineEditMenu(&edit);
    // 99 is not an animation type, so opening throws. The menu must still be freed, as the caller
    // kept no ownership to clean up with.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             lumetta::execTransientMenu(menu, QPoint(100, 100), true, MenuAnimationType(99)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!menu);
}

void tst_MenuContext::lineEditSelectionRestored()
{
    QLineEdit edit(QStringLiteral("hello world"));
    // Position 6 with length 5 selects "world".
    edit.setSelection(6, 5);
    auto *menu = new LineEditMenu(&edit);
    // Read before exec, so the selection must be recorded when the menu is constructed.
    QCOMPARE(menu->selectionStart, 6);
    QCOMPARE(menu->selectionLength, 5);
    menu->exec(QPoint(100, 100));
    // The selection is lost while the menu is open; the click brings it back.
    edit.deselect();
    clickRow(*menu, "Copy");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("world"));
    QCOMPARE(edit.selectedText(), QStringLiteral("world"));
    QVERIFY(!menu->isVisible());

    // Nothing selected: the cursor stays where it is.
    setClipboard("text");
    // Copy brought the selection back, so it has to be cleared again for this second case.
    edit.deselect();
    edit.setCursorPosition(5);
    auto *second = new LineEditMenu(&edit);
    // -1 stands for no selection, as QLineEdit::selectionStart reports it. A 0 would mean a
    // selection from the first character.
    QCOMPARE(second->selectionStart, -1);
    second->exec(QPoint(100, 100));
    clickRow(*second, "Paste");
    // The cursor stood at 5, right after "hello", so the pasted text lands before the space.
    QCOMPARE(edit.text(), QStringLiteral("hellopasted world"));
}

void tst_MenuContext::textEditSelectionRestored_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // Positions count UTF-16 units. "abc " takes 0 to 4, the four Hebrew letters and a space 4 to
    // 9, the two emoji 9 to 13 with two units each, and " def" ends at 17. A count by visible
    // characters would miss the ends used below.
    const QString mixed = QStringLiteral("abc ") + QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd ") +
                          QString::fromUtf8("\U0001F600\U0001F44D") + QStringLiteral(" def");
    QTest::newRow("latin") << QStringLiteral("hello world") << 6 << 11;
    QTest::newRow("right-to-left and emoji") << mixed << 4 << 13;
    QTest::newRow("emoji only") << mixed << 9 << 13;
    QTest::newRow("whole text") << mixed << 0 << int(mixed.size());
}

void tst_MenuContext::textEditSelectionRestored()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);

    for (bool plain : {false, true}) {
        std::unique_ptr<QWidget> owner;
        if (plain)
            owner.reset(new QPlainTextEdit(text));
        else
            owner.reset(new QTextEdit(text));
        // The two editor classes have no common base that offers textCursor, hence the casts. The
        // cursor returned is a copy, so a change to it only reaches the editor through setCursor.
        auto cursorOf = [&] {
            return plain ? static_cast<QPlainTextEdit *>(owner.get())->textCursor()
                         : static_cast<QTextEdit *>(owner.get())->textCursor();
        };
        auto setCursor = [&](const QTextCursor &c) {
            if (plain)
                static_cast<QPlainTextEdit *>(owner.get())->setTextCursor(c);
            else
                static_cast<QTextEdit *>(owner.get())->setTextCursor(c);
        };
        QTextCursor cursor = cursorOf();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        setCursor(cursor);
        auto *menu = plain ? new TextEditMenu(static_cast<QPlainTextEdit *>(owner.get()))
                           : new TextEditMenu(static_cast<QTextEdit *>(owner.get()));
        QCOMPARE(menu->selectionStart, start);
        // The length is in the same units as the positions: 13 - 4 = 9 for the right-to-left row,
        // although fewer characters are visible.
        QCOMPARE(menu->selectionLength, end - start);
        menu->exec(QPoint(100, 100));
        // The selection is lost while the menu is open; the click brings it back.
        cursor.setPosition(0);
        setCursor(cursor);
        clickRow(*menu, "Copy");
        QCOMPARE(QApplication::clipboard()->text(), text.mid(start, end - start));
        QCOMPARE(cursorOf().selectionStart(), start);
        QCOMPARE(cursorOf().selectionEnd(), end);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // No selection: the cursor comes back where it was, without a selection.
    setClipboard("text");
    QTextEdit edit;
    edit.setPlainText(text);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(start);
    edit.setTextCursor(cursor);
    auto *menu = new TextEditMenu(&edit);
    // Without a selection this menu records length 0 and still needs the cursor position, which
    // the next steps move away from.
    QCOMPARE(menu->selectionLength, 0);
    cursor.setPosition(0);
    edit.setTextCursor(cursor);
    menu->exec(QPoint(100, 100));
    clickRow(*menu, "Paste");
    // For "hello world" with start 6 the result is "hello pastedworld". Had the cursor stayed at
    // 0, the text would begin with "pasted".
    QCOMPARE(edit.toPlainText(), text.left(start) + "pasted" + text.mid(start));
}

void tst_MenuContext::translations()
{
    lumetta::SorvelTranslator translator(QLocale(QStringLiteral("zh_CN")));
    // With an empty translator both sides of the comparisons below would give the source text and
    // agree without proving anything.
    QVERIFY(!translator.isEmpty());
    QCoreApplication::installTranslator(&translator);
    setClipboard("text");

    QLineEdit line(QStringLiteral("abc"));
    line.selectAll();
    auto *lineMenu = new DerivedLineEditMenu(&line);
    lineMenu->exec(QPoint(100, 100));
    QCOMPARE(lineMenu->cutAct->text(), QCoreApplication::translate("LineEditMenu", "Cut"));
    // Pins the translated text itself, so the test does not merely compare two lookups with each
    // other.
    QCOMPARE(lineMenu->cutAct->text(), QString::fromUtf8("\u526a\u5207"));
    lineMenu->close();

    QTextEdit text;
    text.setPlainText(QStringLiteral("abc"));
    auto *textMenu = new TextEditMenu(&text);
    textMenu->exec(QPoint(100, 100));
    QCOMPARE(textMenu->selectAllAct->text(), QCoreApplication::translate("TextEditMenu", "Select all"));
    textMenu->close();

    QLabel label(QStringLiteral("abc"));
    auto *labelMenu = new LabelContextMenu(&label);
    // Read without calling exec, so the label menu has to create its actions in its constructor.
    // The edit menus above are opened before their actions are read.
    QCOMPARE(labelMenu->copyAct->text(), QCoreApplication::translate("LabelContextMenu", "Copy"));
    QVERIFY(labelMenu->copyAct->text() != QStringLiteral("Copy"));
    // Later tests expect the English source texts.
    QCoreApplication::removeTranslator(&translator);
}

void tst_MenuContext::translationContexts_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("context");

    QTest::newRow("line edit") << "line" << "LineEditMenu";
    // The derived class must not bring in a context of its own, since the translations are stored
    // under the base class's name.
    QTest::newRow("menu derived from the line edit's") << "derived" << "LineEditMenu";
    QTest::newRow("text edit") << "text" << "TextEditMenu";
    QTest::newRow("plain text edit") << "plain" << "TextEditMenu";
    QTest::newRow("label") << "label" << "LabelContextMenu";
}

void tst_MenuContext::translationContexts()
{
    QFETCH(QString, owner);
    QFETCH(QString, context);

    ContextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    setClipboard("text");
    QLineEdit line(QStringLiteral("abc"));
    line.selectAll();
    QTextEdit text(QStringLiteral("abc"));
    text.selectAll();
    QPlainTextEdit plain(QStringLiteral("abc"));
    plain.selectAll();
    QLabel label(QStringLiteral("abc"));

    RoundMenu *menu = nullptr;
    QStringList texts{"Cut", "Copy", "Paste", "Cancel", "Select all"};
    if (owner == "line")
        menu = new LineEditMenu(&line);
    else if (owner == "derived")
        menu = new DerivedLineEditMenu(&line);
    else if (owner == "text")
        menu = new TextEditMenu(&text);
    else if (owner == "plain")
        menu = new TextEditMenu(&plain);
    else {
        menu = new LabelContextMenu(&label);
        // The label has no selected text, so Copy is not offered.
        texts = QStringList{"Select all"};
    }
    // exec_ reaches each menu's own exec, as the spin boxes open theirs.
    menu->exec_(QPoint(100, 100));
    // Turns each expected text into the form ContextTranslator returns, such as
    // "TextEditMenu/Cut".
    for (QString &t : texts)
        t.prepend(context + QLatin1Char('/'));
    QCOMPARE(rowTexts(*menu), texts);
    menu->close();
    QCoreApplication::removeTranslator(&translator);
}

// ------------------------------------------------------------------ label menu

void tst_MenuContext::labelMenu()
{
    QLabel label(QStringLiteral("Hello label"));
    // QLabel only supports a selection while its text is selectable; without this flag
    // setSelection would have no effect, which the check on selected text guards against.
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    label.setSelection(0, 5);
    QVERIFY(label.hasSelectedText());

    auto *menu = new LabelContextMenu(&label);
    QCOMPARE(menu->selectedText, QStringLiteral("Hello"));
    QCOMPARE(menu->label(), &label);
    // Copy puts the text selected when the menu was made.
    label.setSelection(6, 5);
    menu->exec(QPoint(100, 100));
    QCOMPARE(rowTexts(*menu), (QStringList{"Copy", "Select all"}));
    QVERIFY(!menu->copyAct->icon().isNull());
    QVERIFY(menu->selectAllAct->icon().isNull());
    QCOMPARE(menu->copyAct->shortcut().toString(), QStringLiteral("Ctrl+C"));
    QCOMPARE(menu->selectAllAct->shortcut().toString(), QStringLiteral("Ctrl+A"));
    clickRow(*menu, "Copy");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Hello"));

    label.setSelection(0, 0);
    auto *plain = new LabelContextMenu(&label);
    // Confirms that selecting zero characters cleared the selection, since otherwise Copy would be
    // expected as well.
    QVERIFY(!label.hasSelectedText());
    plain->exec(QPoint(100, 100));
    QCOMPARE(rowTexts(*plain), QStringList{"Select all"});
    clickRow(*plain, "Select all");
    QCOMPARE(label.selectedText(), QStringLiteral("Hello label"));
}

// ------------------------------------------------------------------ tray and checkable menus

void tst_MenuContext::traySizeHint()
{
    SystemTrayMenu tray;
    tray.view->setFixedSize(200, 100);
    tray.adjustSize();
    // The 200 x 100 view gains 24 in width and 28 in height from the layout's margins.
    QCOMPARE(tray.layout()->sizeHint(), QSize(224, 128));
    // The menu's own hint is smaller than the layout's: 224 - 7 = 217 and 128 - 20 = 108. The
    // right margin is cut down to 5 and the bottom margin is left out.
    QCOMPARE(tray.sizeHint(), QSize(217, 108));
    // adjustSize still ends at the layout's size, so the smaller hint does not shrink the widget.
    QCOMPARE(tray.size(), QSize(224, 128));

    SystemTrayMenu plain;
    CheckableSystemTrayMenu checkable;
    QAction show(QStringLiteral("Show panel")), exit(QStringLiteral("Exit"));
    plain.addActions({&show, &exit});
    checkable.addActions({&show, &exit});
    // The same two actions need 26 more pixels in the checkable menu, which leaves room for the
    // mark.
    QCOMPARE(checkable.view->width(), plain.view->width() + 26);
    const QMargins m = checkable.layout()->contentsMargins();
    QCOMPARE(checkable.sizeHint(), checkable.layout()->sizeHint() - QSize(m.right() - 5, m.bottom()));
    QCOMPARE(plain.sizeHint().width(), plain.view->width() + 12 + 5);
}

void tst_MenuContext::checkableMenu()
{
    CheckableMenu check;
    CheckableMenu radio(QStringLiteral("Radio"), nullptr, MenuIndicatorType::RADIO);
    QVERIFY(qobject_cast<lumetta::CheckIndicatorMenuItemDelegate *>(check.view->itemDelegate()));
    QVERIFY(qobject_cast<lumetta::RadioIndicatorMenuItemDelegate *>(radio.view->itemDelegate()));
    // With the view as its parent the delegate is destroyed along with it.
    QCOMPARE(radio.view->itemDelegate()->parent(), radio.view);
    QCOMPARE(check.view->objectName(), QStringLiteral("checkableListWidget"));
    QCOMPARE(radio.title(), QStringLiteral("Radio"));

    // Only action rows are widened.
    RoundMenu sub(QStringLiteral("Sub"));
    RoundMenu plainMenu;
    RoundMenu plainSub(QStringLiteral("Sub"));
    check.addMenu(&sub);
    plainMenu.addMenu(&plainSub);
    // The row that opens a submenu carries no mark, so it must be the same size in a checkable
    // menu as in a plain one.
    QCOMPARE(check.view->item(0)->sizeHint(), plainMenu.view->item(0)->sizeHint());

    QAction action(QStringLiteral("Checked"));
    action.setCheckable(true);
    check.addAction(&action);
    // Row 1, because the submenu took row 0.
    QListWidgetItem *row = check.view->item(1);
    const int w = row->sizeHint().width();
    action.setChecked(true);
    // The width was taken while unchecked. Checking the action must not change it, or the row
    // would shift as the mark comes and goes.
    QCOMPARE(row->sizeHint().width(), w);
    QSignalSpy triggered(&action, &QAction::triggered);
    check.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    // The menu sits 12 px left of and 4 px above the requested point. With no animation the
    // position can be read right after exec.
    QCOMPARE(check.pos(), QPoint(88, 96));
    clickRow(check, "Checked");
    QCOMPARE(triggered.size(), 1);
    // The action was checked before, so one click toggles it off.
    QVERIFY(!action.isChecked());
}

void tst_MenuContext::checkMarks_data()
{
    QTest::addColumn<MenuIndicatorType>("type");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QRect>("markRect");
    // The opacity of the mark on a row that is not hovered, as a share of the hovered one.
    QTest::addColumn<double>("restingOpacity");

    // Both marks centre on (24.5, 14) of a 28-pixel row.
    QTest::newRow("radio, light") << MenuIndicatorType::RADIO << false << QRect(22, 12, 5, 5) << 0.65;
    QTest::newRow("radio, dark") << MenuIndicatorType::RADIO << true << QRect(22, 12, 5, 5) << 0.75;
    QTest::newRow("check, light") << MenuIndicatorType::CHECK << false << QRect(19, 9, 11, 11) << 0.75;
    QTest::newRow("check, dark") << MenuIndicatorType::CHECK << true << QRect(19, 9, 11, 11) << 0.75;
}

void tst_MenuContext::checkMarks()
{
    QFETCH(MenuIndicatorType, type);
    QFETCH(bool, dark);
    QFETCH(QRect, markRect);
    QFETCH(double, restingOpacity);

    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    // The factory is called without a parent, so the caller has to delete the delegate.
    std::unique_ptr<lumetta::CheckableMenuItemDelegate> delegate(lumetta::createCheckableMenuItemDelegate(type));
    QVERIFY(!delegate->parent());

    QListWidget list;
    QAction checked, unchecked, disabled;
    for (QAction *a : {&checked, &unchecked, &disabled}) {
        a->setCheckable(true);
        auto *item = new QListWidgetItem;
        // The type is given as QObject * so that action rows and the submenu row below store the
        // same kind of variant, which the delegate can read in one way.
        item->setData(Qt::UserRole, QVariant::fromValue<QObject *>(a));
        list.addItem(item);
    }
    checked.setChecked(true);
    disabled.setChecked(true);
    disabled.setEnabled(false);
    RoundMenu subMenu;
    auto *subRow = new QListWidgetItem;
    // This row holds a menu instead of an action, so there is no checked state and no mark to
    // paint.
    subRow->setData(Qt::UserRole, QVariant::fromValue<QObject *>(&subMenu));
    list.addItem(subRow);

    const QStyle::State enabled = QStyle::State_Enabled;
    // Two pixels of slack on each side take in soft edges of the mark.
    const QRect outside = markRect.adjusted(-2, -2, 2, 2);
    const int hovered = maxAlpha(paintRow(*delegate, list, 0, enabled | QStyle::State_MouseOver), outside);
    const int resting = maxAlpha(paintRow(*delegate, list, 0, enabled), outside);
    // Makes sure a mark was painted at all; with 0 on both sides the opacity comparison would hold
    // by itself.
    QVERIFY(hovered > 100);
    // If the hovered alpha is 255, a radio mark in the light theme should rest at 165.75, so 163
    // to 168 pass. The slack absorbs rounding.
    QVERIFY2(qAbs(resting - restingOpacity * hovered) <= 3, qPrintable(QString::number(resting)));
    QCOMPARE(maxAlpha(paintRow(*delegate, list, 1, enabled), outside), 0);
    // The mark ignores the enabled state.
    QCOMPARE(maxAlpha(paintRow(*delegate, list, 2, QStyle::State_None), outside), resting);
    QCOMPARE(maxAlpha(paintRow(*delegate, list, 3, enabled), outside), 0);

    // Black glyph in the light theme, white in the dark one.
    const QImage image = paintRow(*delegate, list, 0, enabled | QStyle::State_MouseOver);
    // (24, 14) lies within both mark rectangles, so one sample serves either type.
    const QColor centre = image.pixelColor(24, 14);
    QCOMPARE(centre.red() > 128, dark);
    // The theme is global, so it goes back to light for the tests that follow.
    lumetta::setTheme(lumetta::Theme::LIGHT);
}

void tst_MenuContext::indicatorBar()
{
    lumetta::IndicatorMenuItemDelegate delegate;
    lumetta::MenuItemDelegate plain;
    QListWidget list;
    list.addItem(QString());
    const QRect bar(6, 11, 3, 15);
    for (QStyle::State state : {QStyle::State_Selected, QStyle::State_MouseOver}) {
        // Both delegates paint the same row in the same state, so whatever differs comes from the
        // indicator delegate.
        const QImage with = paintRow(delegate, list, 0, QStyle::State_Enabled | state);
        const QImage without = paintRow(plain, list, 0, QStyle::State_Enabled | state);
        // Only the bar differs, and only on the selected row.
        QRect changed;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        if (state == QStyle::State_Selected) {
            QCOMPARE(changed, bar);
            // (7, 18) is the middle of the bar, which spans x 6 to 8 and y 11 to 25, so rounded
            // corners do not affect the colour.
            QCOMPARE(with.pixelColor(7, 18).rgb(), lumetta::themeColor().rgb());
        } else {
            QVERIFY(changed.isNull());
        }
    }
}

void tst_MenuContext::separatorAndShortcutPainting()
{
    lumetta::ShortcutMenuItemDelegate delegate;
    QListWidget list;
    QAction withShortcut, withoutShortcut;
    withShortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    for (QAction *a : {&withShortcut, &withoutShortcut}) {
        auto *item = new QListWidgetItem;
        item->setData(Qt::UserRole, QVariant::fromValue<QObject *>(a));
        list.addItem(item);
    }
    auto *separator = new QListWidgetItem;
    // This exact spelling is the marker for a separator row. The next row differs only in its
    // capital letter and must count as an ordinary one.
    separator->setData(Qt::DecorationRole, QStringLiteral("seperator"));
    // The separator is given an action with a shortcut, so that a shortcut painted on it by
    // mistake would show up.
    separator->setData(Qt::UserRole, QVariant::fromValue<QObject *>(&withShortcut));
    list.addItem(separator);
    auto *lookalike = new QListWidgetItem;
    lookalike->setData(Qt::DecorationRole, QStringLiteral("Seperator"));
    list.addItem(lookalike);
    QVERIFY(!lumetta::MenuItemDelegate::_isSeparator(list.model()->index(3, 0)));

    // The shortcut text ends 20 px left of the row's right edge.
    const QImage enabled = paintRow(delegate, list, 0, QStyle::State_Enabled);
    // Covers x 100 to 179, while the check for empty space starts at 181. Column 180 belongs to
    // neither, which leaves one pixel for glyph edges.
    const QRect shortcutArea(100, 0, 80, 28);
    const int enabledAlpha = maxAlpha(enabled, shortcutArea);
    QVERIFY(enabledAlpha > 100);
    QCOMPARE(maxAlpha(enabled, QRect(181, 0, 19, 28)), 0);
    const int disabledAlpha = maxAlpha(paintRow(delegate, list, 0, QStyle::State_None), shortcutArea);
    // Disabled text is painted at 0.6 of the enabled strength: 255 would become 153, with 3 either
    // way allowed.
    QVERIFY2(qAbs(disabledAlpha - 0.6 * enabledAlpha) <= 3,
             qPrintable(QStringLiteral("%1 %2").arg(disabledAlpha).arg(enabledAlpha)));
    QCOMPARE(maxAlpha(paintRow(delegate, list, 1, QStyle::State_Enabled), shortcutArea), 0);

    // A separator is one line 4 px below the row's top, nothing else.
    const QImage line = paintRow(delegate, list, 2, QStyle::State_Enabled | QStyle::State_Selected);
    QCOMPARE(qAlpha(line.pixel(50, 4)), 25);
    QCOMPARE(maxAlpha(line, QRect(0, 0, 200, 4)), 0);
    QCOMPARE(maxAlpha(line, QRect(0, 5, 200, 23)), 0);
}

void tst_MenuContext::subMenuChevron()
{
    RoundMenu menu;
    QListWidgetItem item;
    QWidget host;
    SubMenuItemWidget widget(&menu, &item, &host);
    QCOMPARE(widget.menu.data(), &menu);
    widget.resize(100, 28);
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only DrawChildren is passed, without the window background, so the image stays transparent
    // wherever the widget paints nothing itself.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // In a widget 100 px wide the arrow lies within x 90 to 98, so it is placed from the right
    // edge. The next two checks find nothing in columns 0 to 88 or in column 99.
    QVERIFY(maxAlpha(image, QRect(90, 9, 9, 10)) > 0);
    QCOMPARE(maxAlpha(image, QRect(0, 0, 89, 28)), 0);
    QCOMPARE(maxAlpha(image, QRect(99, 0, 1, 28)), 0);

    QSignalSpy announced(&widget, &SubMenuItemWidget::showMenuSig);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&widget, &enter);
    // The same event is sent twice because every entry must announce the submenu, not only the
    // first.
    QApplication::sendEvent(&widget, &enter);
    QCOMPARE(announced.size(), 2);
    // The signal carries the list item given at construction, which lets the receiver find the row
    // the submenu belongs to.
    QCOMPARE(announced.first().first().value<QListWidgetItem *>(), &item);
}

void tst_MenuContext::indicatorTypeError()
{
    const auto invalid = static_cast<MenuIndicatorType>(7);
    try {
        // The call must throw. If it returned a delegate instead, delete would free it before the
        // test fails on the next line.
        delete lumetta::createCheckableMenuItemDelegate(invalid);
        QFAIL("no error");
    } catch (const std::domain_error &e) {
        // The message has to name the rejected number, so the text is compared in full.
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("`7` is not a valid menu indicator type."));
    }
    // The menu's constructor must let the same error through, so no menu exists with an unknown
    // indicator type.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, CheckableMenu(QString(), nullptr, invalid));
}

// ------------------------------------------------------------------ native-shadow menu

void tst_MenuContext::nativeShadowMenu()
{
    lumetta::CustomMenuStyle big(20);
    // The cast picks the constructor that takes a base style over the one that takes a style name.
    // With a null base the proxy falls back to the default style, which gives the values to
    // compare with.
    QProxyStyle base(static_cast<QStyle *>(nullptr));
    QCOMPARE(big.pixelMetric(QStyle::PM_SmallIconSize), 20);
    // Only the icon size is replaced; the metrics compared here must match those of the default
    // style.
    QCOMPARE(big.pixelMetric(QStyle::PM_ButtonMargin), base.pixelMetric(QStyle::PM_ButtonMargin));
    QCOMPARE(big.pixelMetric(QStyle::PM_MenuHMargin), base.pixelMetric(QStyle::PM_MenuHMargin));

    DWMMenu menu;
    QVERIFY(menu.title().isEmpty());
    QVERIFY(!menu.parent());
    QCOMPARE(menu.windowFlags(), Qt::FramelessWindowHint | Qt::Popup | Qt::NoDropShadowWindowHint);
    QVERIFY(menu.testAttribute(Qt::WA_StyledBackground));
    // Found as a child object, the style is owned by the menu. QWidget::setStyle does not take
    // ownership, so the parent is what frees it.
    auto *style = menu.findChild<lumetta::CustomMenuStyle *>();
    QVERIFY(style);
    QCOMPARE(style->iconSize, 14);
    QVERIFY(menu.windowEffect);
    QVERIFY(!menu.styleSheet().isEmpty());

    // Creating the native window asks for the shadow and is handled as usual.
    menu.winId();
    // QMenu::event is protected, so this local type makes it public and gives the plain result to
    // compare with.
    struct PlainMenu : QMenu
    {
        using QMenu::event;
    } plain;
    QEvent idChange(QEvent::WinIdChange);
    QEvent polish(QEvent::PolishRequest);
    // The menu may act on these two events, but it must return what QMenu returns, so Qt's own
    // handling goes on unchanged.
    QCOMPARE(menu.event(&idChange), plain.event(&idChange));
    QCOMPARE(menu.event(&polish), plain.event(&polish));

    DWMMenu titled(QStringLiteral("Title"));
    QCOMPARE(titled.title(), QStringLiteral("Title"));
}

// Creates the application object and runs the slots. The moc file is included below because the
// Q_OBJECT class is declared in this source file rather than in a header.
QTEST_MAIN(tst_MenuContext)
#include "tst_menu_context.moc"
