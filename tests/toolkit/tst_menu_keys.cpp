/*
 * Drives menus from the keyboard and checks which one is open, which row is highlighted, what was
 * triggered and where the focus ends. Keys are addressed to the host window even while a menu is
 * open; openMenu() then reads the topmost popup and highlightedText() its selected row. MenuHost
 * supplies a fixed menu for the navigation table, and addOpener() puts the same two actions behind
 * different controls. Two further tables cover the context menus of the editors and the combo box
 * list. A recurring rule is that opening by key highlights a row, while opening by mouse
 * highlights none.
 */
#include "combo_probe.h"
#include "support/focus_mark_shown.h"
#include "support/focus_probe.h"

#include "toolkit/base/icon.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/combo_box.h"
#include "toolkit/components/widgets/command_bar.h"
#include "toolkit/components/widgets/drop_down_button.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/menu.h"
#include "toolkit/components/widgets/split_button.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QtTest>

namespace {

using Keys = QList<int>;

// Each key as a user types it, modifiers included (a keypad Enter).
void type(QWidget *window, const Keys &keys)
{
    for (int combined : keys) {
        // One int holds the key and its modifiers: a plain Qt::Key_Down splits into the key and no
        // modifier, a combined keypad Enter into Key_Enter and KeypadModifier.
        const QKeyCombination key = QKeyCombination::fromCombined(combined);
        focusprobe::press(window, key.key(), key.keyboardModifiers());
    }
}

// With a sub-menu open this is the sub-menu, as it is the topmost popup. Null means that no popup
// is open or that the open one is not a RoundMenu.
RoundMenu *openMenu()
{
    return qobject_cast<RoundMenu *>(QApplication::activePopupWidget());
}

// The highlighted row's text as the menu shows it (the selected row), without
// the blank that rows with icons start with; two highlighted rows are one too many.
QString highlightedText(const RoundMenu *menu)
{
    QStringList texts;
    // A null menu is allowed and gives an empty string, the same as a menu without highlight;
    // tests that need to tell them apart check the menu as well.
    for (const QListWidgetItem *item : menu ? menu->view->selectedItems() : QList<QListWidgetItem *>())
        texts << item->text().trimmed();
    return texts.join(QLatin1String(" + "));
}

// A drop-down button between two fields, with a menu of every kind of row:
// actions, a separator, a disabled action and a sub-menu. What is triggered
// is written down by the action's text.
class MenuHost : public QWidget
{
public:
    MenuHost()
    {
        auto *layout = new QHBoxLayout(this);
        // Created in the order in which they are laid out, because Qt's default tab order follows
        // creation: one Tab from before reaches button.
        before = new LineEdit(this);
        button = new DropDownPushButton(QStringLiteral("More"), this);
        after = new LineEdit(this);
        layout->addWidget(before);
        layout->addWidget(button);
        layout->addWidget(after);

        // The rows are Open, Save, separator, Print (disabled), Share, Quit. The key sequences in
        // keys_data() count on this order, and the titles "More" and "Share" are how the results
        // tell the two menus apart.
        menu = new RoundMenu(QStringLiteral("More"), this);
        share = new RoundMenu(QStringLiteral("Share"), menu);
        share->addActions({action("Mail"), action("Link")});
        menu->addActions({action("Open"), action("Save")});
        menu->addSeparator();
        QAction *print = action("Print");
        print->setEnabled(false);
        menu->addAction(print);
        menu->addMenu(share);
        menu->addAction(action("Quit"));
        button->setMenu(menu);
    }

    // The host owns the action, and the action's text is what lands in triggered, so the texts
    // have to stay distinct.
    QAction *action(const char *text)
    {
        auto *a = new QAction(QString::fromLatin1(text), this);
        connect(a, &QAction::triggered, this, [this, a] { triggered << a->text(); });
        return a;
    }

    LineEdit *before = nullptr;
    DropDownPushButton *button = nullptr;
    LineEdit *after = nullptr;
    RoundMenu *menu = nullptr;
    RoundMenu *share = nullptr;
    QStringList triggered;
};

// The opener of that class, its menu holding the actions, laid out next;
// returns the control that opens the menu.
QWidget *addOpener(const QString &opener, QHBoxLayout *layout, RoundMenu *menu, const QList<QAction *> &actions)
{
    QWidget *host = layout->parentWidget();
    QWidget *control = nullptr;
    if (opener == QLatin1String("DropDownPushButton") || opener == QLatin1String("DropDownToolButton")) {
        // Exactly one of push and tool is created; the other stays null and decides the later
        // branches.
        auto *push = opener == QLatin1String("DropDownPushButton") ? new DropDownPushButton(QStringLiteral("More"), host)
                                                                   : nullptr;
        auto *tool = push ? nullptr : new DropDownToolButton(lumetta::SorvelIcon::MORE, host);
        menu->addActions(actions);
        if (push)
            push->setMenu(menu);
        else
            tool->setMenu(menu);
        // The cast gives both arms of the conditional a common type, since neither button class
        // need convert to the other.
        control = push ? static_cast<QWidget *>(push) : tool;
        layout->addWidget(control);
    } else if (opener == QLatin1String("SplitPushButton")) {
        auto *split = new SplitPushButton(QStringLiteral("Save"), host);
        menu->addActions(actions);
        split->setFlyout(menu);
        // The control under test is only the drop half, while the layout takes the whole split
        // button.
        control = split->dropButton;
        layout->addWidget(split);
    } else {
        // The menu argument is not used in this branch: the actions go to the bar's overflow.
        // Callers therefore have to get the open menu from openMenu() and not from the pointer
        // they passed in.
        auto *bar = new CommandBar(host);
        bar->addHiddenActions(actions);
        control = bar->moreButton;
        layout->addWidget(bar);
    }
    return control;
}

} // namespace

// An open menu driven by the keyboard alone: the highlight moves over the
// rows that can be chosen, Enter chooses as a click does, sub-menus open and
// close, and the focus comes back to the control that opened the menu.
class tst_MenuKeys : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void keys_data();
    void keys();
    void clickOpensWithoutHighlight();
    void openers_data();
    void openers();
    void openedByKeyOrClick_data();
    void openedByKeyOrClick();
    void contextMenu_data();
    void contextMenu();
    void comboBox_data();
    void comboBox();
};

void tst_MenuKeys::cleanup()
{
    // Closes from the top of the popup stack down, so an open sub-menu goes before its parent.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

void tst_MenuKeys::keys_data()
{
    QTest::addColumn<Keys>("keys");
    // The open menu afterwards (none once all have closed) and its highlighted row.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("highlighted");
    QTest::addColumn<QStringList>("triggered");

    // End highlights Quit and Up steps back to Share, the row with the sub-menu; every sub-menu
    // case starts with these two keys.
    const Keys toShare{Qt::Key_End, Qt::Key_Up};
    // No keys beyond the Space with which keys() opens the menu, so this pins down the starting
    // point of all the other rows.
    QTest::newRow("opened: first row") << Keys{} << "More" << "Open" << QStringList{};
    QTest::newRow("down") << Keys{Qt::Key_Down} << "More" << "Save" << QStringList{};
    QTest::newRow("down past separator and disabled row") << Keys{Qt::Key_Down, Qt::Key_Down} << "More" << "Share"
                                                          << QStringList{};
    // Only four rows can be chosen: Open, Save, Share, Quit, Open again is four presses.
    QTest::newRow("down wraps") << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << "More" << "Open"
                                << QStringList{};
    QTest::newRow("up wraps") << Keys{Qt::Key_Up} << "More" << "Quit" << QStringList{};
    // Backwards from Open: Quit, Share, then Save, as Print and the separator are stepped over.
    QTest::newRow("up past disabled row and separator") << Keys{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << "More"
                                                        << "Save" << QStringList{};
    QTest::newRow("tab as down") << Keys{Qt::Key_Tab} << "More" << "Save" << QStringList{};
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
    QTest::newRow("backtab as up") << Keys{(Qt::ShiftModifier | Qt::Key_Backtab).toCombined()} << "More" << "Quit"
                                   << QStringList{};
    // Tab inside an open menu moves the highlight and must not move the focus of the window behind
    // it.
    QTest::newRow("tab, return") << Keys{Qt::Key_Tab, Qt::Key_Return} << "" << "" << QStringList{"Save"};
    QTest::newRow("end") << Keys{Qt::Key_End} << "More" << "Quit" << QStringList{};
    QTest::newRow("home") << Keys{Qt::Key_End, Qt::Key_Home} << "More" << "Open" << QStringList{};
    QTest::newRow("return triggers") << Keys{Qt::Key_Down, Qt::Key_Return} << "" << "" << QStringList{"Save"};
    QTest::newRow("keypad enter triggers") << Keys{Qt::Key_End, (Qt::KeypadModifier | Qt::Key_Enter).toCombined()} << ""
                                           << "" << QStringList{"Quit"};
    QTest::newRow("space triggers") << Keys{Qt::Key_Space} << "" << "" << QStringList{"Open"};
    // Right has meaning only on a row with a sub-menu, and Left only inside one; elsewhere both
    // leave the menu and its highlight alone.
    QTest::newRow("right on an action row") << Keys{Qt::Key_Right} << "More" << "Open" << QStringList{};
    QTest::newRow("left in the top menu") << Keys{Qt::Key_Left} << "More" << "Open" << QStringList{};
    // A sub-menu opened by key starts with its first row highlighted, just like the top menu.
    QTest::newRow("right opens the sub-menu") << toShare + Keys{Qt::Key_Right} << "Share" << "Mail" << QStringList{};
    QTest::newRow("return opens the sub-menu") << toShare + Keys{Qt::Key_Return} << "Share" << "Mail"
                                               << QStringList{};
    QTest::newRow("down in the sub-menu") << toShare + Keys{Qt::Key_Right, Qt::Key_Down} << "Share" << "Link"
                                          << QStringList{};
    // Closing the sub-menu returns to the parent with Share still highlighted, so the next Down
    // goes on from there to Quit.
    QTest::newRow("left closes the sub-menu") << toShare + Keys{Qt::Key_Right, Qt::Key_Left} << "More" << "Share"
                                              << QStringList{};
    QTest::newRow("escape closes the sub-menu") << toShare + Keys{Qt::Key_Right, Qt::Key_Escape} << "More"
                                                << "Share" << QStringList{};
    QTest::newRow("on after the sub-menu") << toShare + Keys{Qt::Key_Right, Qt::Key_Left, Qt::Key_Down} << "More"
                                           << "Quit" << QStringList{};
    QTest::newRow("return in the sub-menu") << toShare + Keys{Qt::Key_Right, Qt::Key_Down, Qt::Key_Return} << ""
                                            << "" << QStringList{"Link"};
    QTest::newRow("escape closes") << Keys{Qt::Key_Down, Qt::Key_Escape} << "" << "" << QStringList{};
    // Each Escape closes one level: the first leaves "More" open, the second closes that too.
    QTest::newRow("escape twice from the sub-menu")
        << toShare + Keys{Qt::Key_Right, Qt::Key_Escape, Qt::Key_Escape} << "" << "" << QStringList{};
}

void tst_MenuKeys::keys()
{
    QFETCH(Keys, keys);
    QFETCH(QString, shown);
    QFETCH(QString, highlighted);
    QFETCH(QStringList, triggered);

    MenuHost host;
    QVERIFY(focusprobe::showUp(&host));
    host.before->setFocus();
    // A real Tab press, because the button has to carry the keyboard mark that the checks at the
    // end look for again.
    focusprobe::press(&host, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), host.button);
    QVERIFY(testsupport::isMarked(host.button));

    focusprobe::press(&host, Qt::Key_Space);
    QCOMPARE(openMenu(), host.menu);
    type(&host, keys);

    RoundMenu *open = openMenu();
    // An empty title stands for "all closed", which works because both menus of the host have
    // titles.
    QCOMPARE(open ? open->title() : QString(), shown);
    QCOMPARE(highlightedText(open), highlighted);
    QCOMPARE(host.triggered, triggered);
    // The remaining checks are about the focus after closing, so rows that end with a menu open
    // stop here.
    if (open)
        return;
    // Every menu closed: the button has the focus back, still marked.
    QVERIFY(!host.menu->isVisible());
    QVERIFY(!host.share->isVisible());
    // Retries because the focus may come back only once the event loop has run.
    QTRY_COMPARE(QApplication::focusWidget(), host.button);
    QVERIFY(testsupport::isMarked(host.button));
}

void tst_MenuKeys::clickOpensWithoutHighlight()
{
    MenuHost host;
    QVERIFY(focusprobe::showUp(&host));
    QTest::mouseClick(host.button, Qt::LeftButton, Qt::NoModifier, host.button->rect().center());
    QCOMPARE(openMenu(), host.menu);
    QCOMPARE(highlightedText(host.menu), QString());

    // The keys take over from nothing.
    focusprobe::press(&host, Qt::Key_Down);
    // From no highlight, Down goes to the first row and not to the second.
    QCOMPARE(highlightedText(host.menu), QStringLiteral("Open"));
    focusprobe::press(&host, Qt::Key_Escape);
    QVERIFY(!host.menu->isVisible());

    // Opened by the keyboard after the click, the highlight of the last
    // opening is gone and the first row has it again.
    host.before->setFocus();
    // Tab brings the focus back to the button as a keyboard user would; Return then opens the menu
    // just as Space does elsewhere.
    focusprobe::press(&host, Qt::Key_Tab);
    focusprobe::press(&host, Qt::Key_Return);
    QCOMPARE(openMenu(), host.menu);
    QCOMPARE(highlightedText(host.menu), QStringLiteral("Open"));
}

void tst_MenuKeys::openers_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("drop-down push button") << "DropDownPushButton";
    QTest::newRow("drop-down tool button") << "DropDownToolButton";
    QTest::newRow("split button's drop half") << "SplitPushButton";
    QTest::newRow("command bar's overflow") << "CommandBar";
}

// Every opener of the family: its menu opens from the keyboard on the first
// row, takes the keys and gives the focus back.
void tst_MenuKeys::openers()
{
    QFETCH(QString, opener);
    QWidget host;
    auto *layout = new QHBoxLayout(&host);
    // A field on each side gives the focus other places to go, so finding it on the control
    // afterwards means something.
    layout->addWidget(new LineEdit(&host));
    auto *menu = new RoundMenu(QString(), &host);
    QStringList triggered;
    QList<QAction *> actions;
    for (const char *text : {"First", "Second"}) {
        auto *action = new QAction(QString::fromLatin1(text), &host);
        QObject::connect(action, &QAction::triggered, &host, [&triggered, action] { triggered << action->text(); });
        actions << action;
    }
    QWidget *control = addOpener(opener, layout, menu, actions);
    layout->addWidget(new LineEdit(&host));
    QVERIFY(focusprobe::showUp(&host));
    QVERIFY(control->isVisible());
    // The Tab reason makes the control show its keyboard mark, whatever its place in the tab
    // order.
    control->setFocus(Qt::TabFocusReason);
    QVERIFY(testsupport::isMarked(control));

    focusprobe::press(&host, Qt::Key_Space);
    // Held by QPointer because an opener may delete its menu after closing; the check further down
    // accepts a deleted menu as well as a hidden one.
    QPointer<RoundMenu> open = openMenu();
    QVERIFY(open);
    QCOMPARE(highlightedText(open), QStringLiteral("First"));
    // The menu starts on "First", so a single Down is enough to choose "Second".
    type(&host, {Qt::Key_Down, Qt::Key_Return});
    QCOMPARE(triggered, QStringList{"Second"});
    QTRY_VERIFY(!open || !open->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QVERIFY(testsupport::isMarked(control));
}

void tst_MenuKeys::openedByKeyOrClick_data()
{
    QTest::addColumn<QString>("opener");
    // "key": Space on the focused opener; "click": a click on it; "click,
    // button marked": a click on an opener that takes no focus while another
    // button has the focus from Tab; "program": the menu opened by the program then.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("highlighted");
    // Four openers in three ways make twelve rows; the program case is added once, since it calls
    // exec() itself and does not involve the opener.
    for (const char *opener : {"DropDownPushButton", "DropDownToolButton", "SplitPushButton", "CommandBar"}) {
        // Only the key way expects a highlight; the empty string in the others means no selected
        // row.
        QTest::addRow("%s, key", opener) << opener << "key" << "First";
        QTest::addRow("%s, click", opener) << opener << "click" << "";
        QTest::addRow("%s, click, button marked", opener) << opener << "click, button marked" << "";
    }
    QTest::newRow("opened by the program, button marked") << "DropDownPushButton" << "program" << "";
}

// Only a menu opened from the keyboard starts on its first row; a click
// starts on none, whatever control shows a keyboard mark meanwhile.
void tst_MenuKeys::openedByKeyOrClick()
{
    QFETCH(QString, opener);
    QFETCH(QString, way);
    QFETCH(QString, highlighted);
    QWidget host;
    auto *layout = new QHBoxLayout(&host);
    auto *other = new PushButton(QStringLiteral("Other"), &host);
    layout->addWidget(other);
    auto *menu = new RoundMenu(QString(), &host);
    QList<QAction *> actions;
    for (const char *text : {"First", "Second"})
        actions << new QAction(QString::fromLatin1(text), &host);
    QWidget *control = addOpener(opener, layout, menu, actions);
    QVERIFY(focusprobe::showUp(&host));

    if (way == QLatin1String("key")) {
        control->setFocus(Qt::TabFocusReason);
        QVERIFY(testsupport::isMarked(control));
        focusprobe::press(&host, Qt::Key_Space);
    } else if (way == QLatin1String("click")) {
        // The control may take the focus from this click, but that is not keyboard focus, so no
        // row may be highlighted.
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    } else {
        // Without a focus policy the click leaves the focus and its keyboard mark on the other
        // button. A menu that merely looked for some marked control would wrongly highlight its
        // first row here.
        control->setFocusPolicy(Qt::NoFocus);
        // Away first: the window gave it the focus on showing.
        other->clearFocus();
        // setFocus() on a widget that already has the focus changes nothing, so without clearing
        // it first the Tab reason would never arrive and no mark would appear.
        other->setFocus(Qt::TabFocusReason);
        QVERIFY(testsupport::isMarked(other));
        if (way == QLatin1String("program"))
            menu->exec(host.mapToGlobal(QPoint(0, host.height())));
        else
            QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    }
    // Not the local menu, as the command bar does not open that one.
    RoundMenu *open = openMenu();
    QVERIFY(open);
    QCOMPARE(highlightedText(open), highlighted);
}

void tst_MenuKeys::contextMenu_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("byKeyboard");
    for (const char *editor : {"LineEdit", "TextEdit", "PlainTextEdit"}) {
        QTest::addRow("%s, menu key", editor) << editor << true;
        QTest::addRow("%s, right-click", editor) << editor << false;
    }
}

void tst_MenuKeys::contextMenu()
{
    QFETCH(QString, editor);
    QFETCH(bool, byKeyboard);
    QWidget host;
    auto *layout = new QHBoxLayout(&host);
    QWidget *edit = nullptr;
    // The editors offer no common way to read the selection: the line edit has selectedText(), the
    // two text edits go through their cursor. The lambda hides that from the checks.
    std::function<QString()> selected;
    if (editor == QLatin1String("LineEdit")) {
        auto *e = new LineEdit(&host);
        e->setText(QStringLiteral("hello"));
        selected = [e] { return e->selectedText(); };
        edit = e;
    } else if (editor == QLatin1String("TextEdit")) {
        auto *e = new TextEdit(&host);
        e->setPlainText(QStringLiteral("hello"));
        selected = [e] { return e->textCursor().selectedText(); };
        edit = e;
    } else {
        auto *e = new PlainTextEdit(&host);
        e->setPlainText(QStringLiteral("hello"));
        selected = [e] { return e->textCursor().selectedText(); };
        edit = e;
    }
    layout->addWidget(edit);
    // Nothing to paste: the menu offers "Cancel" and "Select all".
    QApplication::clipboard()->clear();
    QVERIFY(focusprobe::showUp(&host));
    edit->setFocus(Qt::TabFocusReason);

    // The menu key asks the focused editor, a right-click the text area under the pointer.
    auto *area = qobject_cast<QAbstractScrollArea *>(edit);
    // A LineEdit is not a scroll area, so area is null and the editor itself is asked in both
    // cases. For the text edits a right-click goes to the viewport, which is the widget lying
    // under the pointer.
    QWidget *asked = area && !byKeyboard ? area->viewport() : edit;
    const QPoint at = asked->rect().center();
    QContextMenuEvent request(byKeyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, at,
                              asked->mapToGlobal(at));
    // sendEvent() delivers at once, so the menu has to be open when it returns.
    QApplication::sendEvent(asked, &request);
    QPointer<RoundMenu> menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(highlightedText(menu), byKeyboard ? QStringLiteral("Cancel") : QString());

    // By keyboard the highlight starts on "Cancel" and one Down reaches "Select all". After a
    // right-click it starts nowhere, so the first Down only gets to "Cancel" and a second is
    // needed.
    type(&host, byKeyboard ? Keys{Qt::Key_Down, Qt::Key_Return} : Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    // "Select all" acts on the editor that was asked, so its whole text is now selected.
    QCOMPARE(selected(), QStringLiteral("hello"));
    // The context menu is made for one use and has to delete itself after closing, which may take
    // a turn of the event loop.
    QTRY_VERIFY(!menu);
    QCOMPARE(QApplication::focusWidget(), edit);
}

void tst_MenuKeys::comboBox_data()
{
    QTest::addColumn<QStringList>("items");
    // -1 means that no item is current and the box shows its placeholder.
    QTest::addColumn<int>("current");
    // The index of the one item to disable, or -1 for none.
    QTest::addColumn<int>("disabled");
    QTest::addColumn<Keys>("keys");
    // The text highlighted on opening, before any of the keys is sent.
    QTest::addColumn<QString>("opensOn");
    QTest::addColumn<int>("chosen");
    // The signals in the order they must arrive: the two changes first, then the two activations.
    QTest::addColumn<QStringList>("emitted");

    const QStringList abcd{"a", "b", "c", "d"};
    // From "a" two Downs reach "c", index 2, and Return makes it current.
    QTest::newRow("down twice, return") << abcd << 0 << -1 << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << "a"
                                        << 2 << QStringList{"text:c", "index:2", "activated:2", "textActivated:c"};
    QTest::newRow("down, space") << abcd << 1 << -1 << Keys{Qt::Key_Down, Qt::Key_Space} << "b" << 2
                                 << QStringList{"text:c", "index:2", "activated:2", "textActivated:c"};
    QTest::newRow("up, keypad enter") << abcd << 1 << -1 << Keys{Qt::Key_Up, (Qt::KeypadModifier | Qt::Key_Enter).toCombined()}
                                      << "b" << 0
                                      << QStringList{"text:a", "index:0", "activated:0", "textActivated:a"};
    QTest::newRow("end, return") << abcd << 0 << -1 << Keys{Qt::Key_End, Qt::Key_Return} << "a" << 3
                                 << QStringList{"text:d", "index:3", "activated:3", "textActivated:d"};
    QTest::newRow("down wraps") << abcd << 3 << -1 << Keys{Qt::Key_Down, Qt::Key_Return} << "d" << 0
                                << QStringList{"text:a", "index:0", "activated:0", "textActivated:a"};
    // With "b" disabled, one Down from "a" lands on "c", so index 2 is chosen and not 1.
    QTest::newRow("disabled item passed") << abcd << 0 << 1 << Keys{Qt::Key_Down, Qt::Key_Return} << "a" << 2
                                          << QStringList{"text:c", "index:2", "activated:2", "textActivated:c"};
    // Choosing the item that is already current changes nothing, so only the activation signals
    // come.
    QTest::newRow("return on the current item") << abcd << 2 << -1 << Keys{Qt::Key_Return} << "c" << 2
                                                << QStringList{"activated:2", "textActivated:c"};
    // The highlight had moved to "c", but moving it does not touch the box: the index stays 0 and
    // nothing is emitted.
    QTest::newRow("escape keeps the current item") << abcd << 0 << -1
                                                   << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Escape} << "a" << 0
                                                   << QStringList{};
    // With nothing current the list opens on the first item; choosing it is a change from -1 to 0,
    // so all four signals are expected.
    QTest::newRow("placeholder: the first item") << abcd << -1 << -1 << Keys{Qt::Key_Return} << "a" << 0
                                                 << QStringList{"text:a", "index:0", "activated:0", "textActivated:a"};
}

void tst_MenuKeys::comboBox()
{
    QFETCH(QStringList, items);
    QFETCH(int, current);
    QFETCH(int, disabled);
    QFETCH(Keys, keys);
    QFETCH(QString, opensOn);
    QFETCH(int, chosen);
    QFETCH(QStringList, emitted);

    QWidget host;
    auto *layout = new QHBoxLayout(&host);
    auto *before = new LineEdit(&host);
    auto *box = new ComboBox(&host);
    box->setPlaceholderText(QStringLiteral("Choose"));
    box->addItems(items);
    // Set after the items exist, as an index into an empty list could not be kept. Setting it
    // explicitly also covers -1, whatever addItems() leaves as current.
    box->setCurrentIndex(current);
    // Rows that disable nothing pass -1, so the box has to accept an index outside its list.
    box->setItemEnabled(disabled, false);
    layout->addWidget(before);
    layout->addWidget(box);
    QVERIFY(focusprobe::showUp(&host));
    before->setFocus();
    focusprobe::press(&host, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box);
    // Attached only now, so that the signals from filling the box and setting its index stay out
    // of the log.
    probe::ComboRecorder<ComboBox> recorder(box);

    focusprobe::press(&host, Qt::Key_Space);
    // The list is read from dropMenu while it is open, because the box lets go of it on closing;
    // the QPointer then follows the menu itself until it is deleted.
    QPointer<RoundMenu> list = box->dropMenu;
    QVERIFY(list);
    QCOMPARE(openMenu(), list.data());
    QCOMPARE(highlightedText(list), opensOn);
    type(&host, keys);

    // Checked for every row, Escape included, where the index must be the one from before.
    QCOMPARE(box->currentIndex(), chosen);
    QCOMPARE(recorder.log, emitted);
    // The box forgets the menu at once, while the menu object may live a little longer; the next
    // check waits for that.
    QVERIFY(!box->dropMenu);
    QTRY_VERIFY(!list);
    // The focus is back on the box with its mark, so the user can open the list again with the
    // next key.
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(testsupport::isMarked(box));
}

// The .moc include has to follow because the class with Q_OBJECT is declared in a source file,
// whose meta-object code is compiled in here.
QTEST_MAIN(tst_MenuKeys)
#include "tst_menu_keys.moc"
