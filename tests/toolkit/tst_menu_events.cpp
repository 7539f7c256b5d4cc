/*
 * Opens RoundMenu popups, feeds them mouse, hover, key and help events, then checks visibility,
 * selection and the order in which closedSignal and QAction::triggered arrive. exec() returns with
 * the menu still open, so a test shows a menu, drives it and reads the result in one function.
 * Events go to the view's viewport, to a row's widget or to the menu itself; some tests call the
 * handlers _onItemClicked and _onItemEntered directly instead. The hover tests depend on
 * menu.timer: entering a sub-menu row starts it, and the sub-menu may open only at its timeout.
 */
#include "toolkit/components/widgets/menu.h"
#include "toolkit/components/widgets/tool_tip.h"

#include <QCursor>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using lumetta::MenuAnimationType;

namespace {

// The result is in viewport coordinates, as visualItemRect() gives them, so events using it have
// to be sent to view->viewport() and not to the menu or the view.
QPoint rowCenter(const RoundMenu &menu, QListWidgetItem *item)
{
    return menu.view->visualItemRect(item).center();
}

void clickRow(RoundMenu &menu, QListWidgetItem *item)
{
    QTest::mouseClick(menu.view->viewport(), Qt::LeftButton, {}, rowCenter(menu, item));
}

// Reads the row back from the dynamic property "item" on the action. The result is null for an
// action without that property, so add the action to a menu before asking.
QListWidgetItem *rowOf(QAction *action)
{
    return action->property("item").value<QListWidgetItem *>();
}

// Writes what happens, in order, into one shared log.
void record(QStringList &log, RoundMenu &menu, const QString &name)
{
    // The lambda holds a reference to the log and a copy of the name; the log must therefore still
    // exist whenever the menu can emit. With the menu as context object, the connection ends with
    // it.
    QObject::connect(&menu, &RoundMenu::closedSignal, &menu, [&log, name] { log << name + ":closed"; });
}

} // namespace

class tst_MenuEvents : public QObject
{
    Q_OBJECT

private slots:
    // Each test and each data row starts from the same pointer position, wherever the one before
    // left the cursor.
    void init() { QCursor::setPos(400, 400); }
    void cleanup()
    {
        // Popups stack, so closing the active one makes the one below active until none is left. A
        // failed check leaves its test early, and menus made with new would otherwise stay open
        // into the next test.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    void clickRows_data();
    void clickRows();
    void clickInSubMenuChain();
    void closingDeletesMenu_data();
    void closingDeletesMenu();
    void subMenuOpensOnHover();
    void hoverMovesOnBeforeTimeout();
    void closedDuringDelay();
    void subMenuNearRightEdge();
    void pointerBackOverParent();
    void pressOutside_data();
    void pressOutside();
    void keyboard();
    void rowToolTips();
};

void tst_MenuEvents::clickRows_data()
{
    QTest::addColumn<QString>("kind");
    // True means that choosing the row closes the menu and runs its action or callback; false
    // means that the click changes nothing and the menu stays open.
    QTest::addColumn<bool>("triggers");

    QTest::newRow("action") << "action" << true;
    QTest::newRow("checkable action") << "checkable" << true;
    QTest::newRow("disabled action") << "disabled" << false;
    QTest::newRow("separator") << "separator" << false;
    QTest::newRow("sub-menu") << "submenu" << false;
    QTest::newRow("selectable widget") << "widget" << true;
    // No branch of clickRows() names this kind: it reaches the last else, where kind == "widget"
    // is false and the widget is added as unselectable.
    QTest::newRow("unselectable widget") << "fixed widget" << false;
}

void tst_MenuEvents::clickRows()
{
    QFETCH(QString, kind);
    QFETCH(bool, triggers);

    RoundMenu menu;
    RoundMenu sub(QStringLiteral("Sub"));
    QAction action(QStringLiteral("Action"));
    QStringList log;
    connect(&action, &QAction::triggered, this, [&log] { log << "triggered"; });
    int widgetClicks = 0;

    // Each branch adds exactly one row, separator included, so item(0) below is the row under
    // test.
    if (kind == "action" || kind == "checkable" || kind == "disabled") {
        action.setCheckable(kind == "checkable");
        action.setEnabled(kind != "disabled");
        menu.addAction(&action);
    } else if (kind == "separator") {
        menu.addSeparator();
    } else if (kind == "submenu") {
        menu.addMenu(&sub);
    } else {
        auto *widget = new QWidget;
        widget->resize(120, 30);
        // Logs the same word as the action's receiver, so one expected log serves both; the
        // separate counter tells that it was the callback that ran.
        menu.addWidget(widget, kind == "widget", [&log, &widgetClicks] {
            ++widgetClicks;
            log << "triggered";
        });
    }
    record(log, menu, "menu");
    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QListWidgetItem *item = menu.view->item(0);
    // An embedded widget lies over its row and would receive a real click there, so the event goes
    // to the widget and not to the viewport.
    if (kind.contains("widget"))
        QTest::mouseClick(menu.view->itemWidget(item), Qt::LeftButton);
    else
        clickRow(menu, item);
    // A row that must not trigger leaves the menu open, so its item is also handed to the handler
    // directly. The handler has to refuse it by itself and not rely on the view dropping clicks on
    // disabled rows.
    if (menu.isVisible())
        menu._onItemClicked(item);

    if (triggers) {
        // The order matters: the menu is closed before the action runs, so a receiver that opens a
        // dialog or another popup does not find this one in its way.
        QCOMPARE(log, (QStringList{"menu:closed", "triggered"}));
        QVERIFY(!menu.isVisible());
        QVERIFY(menu.view->selectedItems().isEmpty());
        if (kind == "checkable")
            QVERIFY(action.isChecked());
    } else {
        QVERIFY(log.isEmpty());
        QVERIFY(menu.isVisible());
    }
    // Both sides are false for the action, separator, sub-menu and fixed widget rows; only
    // "widget" needs at least one callback.
    QCOMPARE(widgetClicks > 0, triggers && kind.contains("widget"));
}

void tst_MenuEvents::clickInSubMenuChain()
{
    RoundMenu a(QStringLiteral("A")), b(QStringLiteral("B")), c(QStringLiteral("C"));
    QAction inA(QStringLiteral("in A")), inC(QStringLiteral("in C"));
    a.addAction(&inA);
    a.addMenu(&b);
    b.addMenu(&c);
    c.addAction(&inC);

    QStringList log;
    record(log, a, "A");
    record(log, b, "B");
    record(log, c, "C");
    connect(&inC, &QAction::triggered, this, [&] {
        log << "triggered";
        // Every menu of the chain is gone when the action runs.
        QVERIFY(!a.isVisible() && !b.isVisible() && !c.isVisible());
    });

    // Opened by hand from the outermost inwards, which builds the same popup stack as hovering
    // would, without waiting for the timer at each level.
    a.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    b.exec(QPoint(300, 100), true, MenuAnimationType::NONE);
    c.exec(QPoint(500, 100), true, MenuAnimationType::NONE);
    QVERIFY(QTest::qWaitForWindowExposed(&c));

    clickRow(c, rowOf(&inC));
    // One click in the innermost menu closes the whole chain from the inside out, and the action
    // comes last.
    QCOMPARE(log, (QStringList{"C:closed", "B:closed", "A:closed", "triggered"}));
    QVERIFY(QApplication::activePopupWidget() == nullptr);
}

void tst_MenuEvents::closingDeletesMenu_data()
{
    QTest::addColumn<bool>("inSubMenu");
    // Names the menu that deletes itself on closedSignal; inSubMenu tells where the click happens.
    // The last row deletes the parent while a click in its sub-menu is still being handled.
    QTest::addColumn<QString>("deleted");

    QTest::newRow("top-level menu deleted by its closing") << false << "menu";
    QTest::newRow("sub-menu deleted by its closing") << true << "sub";
    QTest::newRow("parent deleted by its closing") << true << "menu";
}

void tst_MenuEvents::closingDeletesMenu()
{
    QFETCH(bool, inSubMenu);
    QFETCH(QString, deleted);

    // Receivers of closedSignal may delete the menu there and then.
    QPointer<RoundMenu> menu = new RoundMenu;
    // QPointer turns null when its menu is deleted, which is how the checks after the click tell a
    // deleted menu from a hidden one.
    QPointer<RoundMenu> sub = new RoundMenu(QStringLiteral("Sub"));
    QAction inMenu(QStringLiteral("in menu")), inSub(QStringLiteral("in sub"));
    menu->addAction(&inMenu);
    menu->addMenu(sub);
    sub->addAction(&inSub);
    RoundMenu *victim = deleted == "menu" ? menu.data() : sub.data();
    // The menu is deleted inside its own signal, so the code that emits closedSignal must not
    // touch its members afterwards without checking that it still exists.
    connect(victim, &RoundMenu::closedSignal, victim, [victim] { delete victim; });
    QSignalSpy triggered(inSubMenu ? &inSub : &inMenu, &QAction::triggered);

    menu->exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    if (inSubMenu)
        sub->exec(QPoint(300, 100), true, MenuAnimationType::NONE);
    RoundMenu *clicked = inSubMenu ? sub.data() : menu.data();
    // From here on clicked and victim may dangle; only the QPointers menu and sub may be read.
    clicked->_onItemClicked(clicked->view->item(0));

    // The action lives on the test's stack and outlasts the menus, so it still has to fire once
    // although its menu went first.
    QCOMPARE(triggered.size(), 1);
    QVERIFY(deleted == "menu" ? !menu : !sub);
    for (RoundMenu *left : {menu.data(), sub.data()}) {
        if (left)
            QVERIFY(!left->isVisible());
    }
    // Deleting a null pointer does nothing, and if sub goes together with menu its QPointer is
    // null by the next line, so nothing is deleted twice.
    delete menu;
    delete sub;
}

void tst_MenuEvents::subMenuOpensOnHover()
{
    RoundMenu menu;
    RoundMenu sub(QStringLiteral("Sub"));
    QAction action(QStringLiteral("Action")), inSub(QStringLiteral("Inside"));
    menu.addAction(&action);
    menu.addMenu(&sub);
    sub.addAction(&inSub);
    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    // The pointer enters the sub-menu row, whose widget announces it.
    auto *row = qobject_cast<SubMenuItemWidget *>(menu.view->itemWidget(sub.menuItem));
    QVERIFY(row);
    QSignalSpy announced(row, &SubMenuItemWidget::showMenuSig);
    QSignalSpy timeout(menu.timer, &QTimer::timeout);
    // Starts on the action row so that the next move crosses into the sub-menu row and counts as
    // entering it.
    QTest::mouseMove(menu.view->viewport(), rowCenter(menu, rowOf(&action)));
    QTest::mouseMove(menu.view->viewport(), rowCenter(menu, sub.menuItem));
    QTRY_COMPARE(announced.size(), 1);
    QCOMPARE(announced.first().first().value<QListWidgetItem *>(), sub.menuItem);
    // Entering only starts the delay: the row is remembered and the timer runs, but nothing is
    // shown yet.
    QVERIFY(menu.timer->isActive());
    QCOMPARE(menu.lastHoverSubMenuItem, sub.menuItem);
    QVERIFY(!sub.isVisible());

    QVERIFY(timeout.wait());
    QVERIFY(sub.isVisible());
    QCOMPARE(sub.parentMenu.data(), &menu);
    QVERIFY(sub.menuItem->isSelected());
    QVERIFY(dynamic_cast<lumetta::DropDownMenuAnimationManager *>(sub.aniManager.get()));
    // The sub-menu is anchored 5 right of the row's right edge and 5 above its top, and its window
    // sits a further (12, 4) up and left. A row 100 wide at (112, 110) gives the anchor (217, 105)
    // and the position (205, 101). The comparison retries because the animation moves the window
    // there.
    const QPoint anchor = row->mapToGlobal(QPoint(row->width() + 5, -5));
    QTRY_COMPARE(sub.pos(), anchor - QPoint(12, 4));

    // Re-entry restarts the whole delay.
    menu._showSubMenu(sub.menuItem);
    // remainingTime() is -1 for a stopped timer, so this also fails if the second call does not
    // start it again.
    QVERIFY(menu.timer->remainingTime() > 300);
}

void tst_MenuEvents::hoverMovesOnBeforeTimeout()
{
    RoundMenu menu;
    RoundMenu sub(QStringLiteral("Sub"));
    QAction action(QStringLiteral("Action"));
    menu.addMenu(&sub);
    menu.addAction(&action);
    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);

    QSignalSpy timeout(menu.timer, &QTimer::timeout);
    // Both rows are entered within one delay. Moving on does not stop the timer: the timeout still
    // arrives, with lastHoverSubMenuItem on the sub-menu's row and lastHoverItem on the action's,
    // and the sub-menu stays hidden.
    menu._onItemEntered(sub.menuItem);
    menu._onItemEntered(rowOf(&action));
    QVERIFY(timeout.wait());
    QVERIFY(!sub.isVisible());
    QCOMPARE(menu.lastHoverSubMenuItem, sub.menuItem);
    QCOMPARE(menu.lastHoverItem, rowOf(&action));
}

void tst_MenuEvents::closedDuringDelay()
{
    RoundMenu menu;
    RoundMenu sub(QStringLiteral("Sub"));
    menu.addMenu(&sub);
    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);

    QSignalSpy timeout(menu.timer, &QTimer::timeout);
    menu._onItemEntered(sub.menuItem);
    // Closing does not stop the timer either, as the wait below requires its timeout; a timeout
    // that finds the menu closed must open nothing.
    menu.close();
    QVERIFY(timeout.wait());
    QVERIFY(!sub.isVisible());
}

void tst_MenuEvents::subMenuNearRightEdge()
{
    RoundMenu menu;
    RoundMenu sub(QStringLiteral("Sub"));
    QAction inSub(QStringLiteral("Inside the sub-menu"));
    sub.addAction(&inSub);
    menu.addMenu(&sub);
    menu.exec(QPoint(700, 100), true, MenuAnimationType::NONE);

    QSignalSpy timeout(menu.timer, &QTimer::timeout);
    menu._onItemEntered(sub.menuItem);
    QVERIFY(timeout.wait());
    QVERIFY(sub.isVisible());
    // Kept on the screen, over its parent, never on the parent's left.
    QTRY_COMPARE(sub.x(), 799 - sub.width() - 5);
    // A sub-menu 160 wide has to settle at x = 799 - 160 - 5 = 634, which is left of the parent's
    // right edge, so the two overlap.
    QVERIFY(sub.x() < menu.geometry().right());
}

void tst_MenuEvents::pointerBackOverParent()
{
    RoundMenu menu;
    RoundMenu sub(QStringLiteral("Sub"));
    QAction action(QStringLiteral("Action")), inSub(QStringLiteral("Inside"));
    menu.addMenu(&sub);
    menu.addAction(&action);
    sub.addAction(&inSub);
    // The spies tell hiding from closing: the sub-menu disappears in this test, yet neither menu
    // may emit closedSignal.
    QSignalSpy parentClosed(&menu, &RoundMenu::closedSignal);
    QSignalSpy subClosed(&sub, &RoundMenu::closedSignal);

    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    sub.exec(QPoint(400, 100), true, MenuAnimationType::NONE);
    QVERIFY(QTest::qWaitForWindowExposed(&sub));
    QCOMPARE(QApplication::activePopupWidget(), &sub);

    // Over its own row in the parent: stays.
    QTest::mouseMove(menu.view->viewport(), rowCenter(menu, sub.menuItem));
    QVERIFY(sub.isVisible());
    // Over another row of the parent: only the sub-menu hides.
    QTest::mouseMove(menu.view->viewport(), rowCenter(menu, rowOf(&action)));
    QTRY_VERIFY(!sub.isVisible());
    QVERIFY(menu.isVisible());
    QCOMPARE(QApplication::activePopupWidget(), &menu);
    // The parent also drops the highlight that marked the open sub-menu's row.
    QVERIFY(menu.view->selectedItems().isEmpty());
    QCOMPARE(subClosed.size(), 0);
    QCOMPARE(parentClosed.size(), 0);

    // A top-level menu ignores moves.
    QTest::mouseMove(menu.view->viewport(), QPoint(1, 1));
    QVERIFY(menu.isVisible());
}

void tst_MenuEvents::pressOutside_data()
{
    QTest::addColumn<bool>("inSubMenu");
    // Relative to the menu that gets the press: (2, 2) is inside its window but beside the rows, a
    // negative coordinate is outside it.
    QTest::addColumn<QPoint>("where");
    QTest::newRow("top-level, margin") << false << QPoint(2, 2);
    QTest::newRow("top-level, outside") << false << QPoint(-50, -50);
    QTest::newRow("sub-menu, margin") << true << QPoint(2, 2);
    QTest::newRow("sub-menu, outside") << true << QPoint(-300, 500);
}

void tst_MenuEvents::pressOutside()
{
    QFETCH(bool, inSubMenu);
    QFETCH(QPoint, where);

    RoundMenu menu;
    RoundMenu sub(QStringLiteral("Sub"));
    QAction inSub(QStringLiteral("Inside"));
    sub.addAction(&inSub);
    menu.addMenu(&sub);
    QSignalSpy parentClosed(&menu, &RoundMenu::closedSignal);
    QSignalSpy subClosed(&sub, &RoundMenu::closedSignal);
    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    if (inSubMenu)
        sub.exec(QPoint(400, 100), true, MenuAnimationType::NONE);
    RoundMenu &pressed = inSubMenu ? sub : menu;
    QVERIFY(QTest::qWaitForWindowExposed(&pressed));

    // The release is sent only after the checks, so the menus have to close on the press itself.
    QTest::mousePress(&pressed, Qt::LeftButton, {}, where);
    QVERIFY(!menu.isVisible());
    QVERIFY(!sub.isVisible());
    QCOMPARE(parentClosed.size(), 1);
    // In the top-level rows the sub-menu was never opened, so it has nothing to announce.
    QCOMPARE(subClosed.size(), inSubMenu ? 1 : 0);

    // A press on the rows is the view's.
    QTest::mouseRelease(&pressed, Qt::LeftButton, {}, where);
}

void tst_MenuEvents::keyboard()
{
    RoundMenu menu;
    QAction first(QStringLiteral("First")), second(QStringLiteral("Second"));
    menu.addActions({&first, &second});
    QSignalSpy firstSpy(&first, &QAction::triggered);
    QSignalSpy secondSpy(&second, &QAction::triggered);
    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    // Nothing is highlighted after exec(), so the first Down lands on the first row and the second
    // Down on the second.
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Down);
    QCOMPARE(menu.view->currentItem(), rowOf(&second));
    QVERIFY(rowOf(&second)->isSelected());
    QTest::keyClick(&menu, Qt::Key_Return);
    QCOMPARE(secondSpy.size(), 1);
    QCOMPARE(firstSpy.size(), 0);
    QVERIFY(!menu.isVisible());

    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    QTest::keyClick(&menu, Qt::Key_Escape);
    QVERIFY(!menu.isVisible());
    // Still the single trigger from Return: Escape closes the reopened menu without choosing.
    QCOMPARE(firstSpy.size() + secondSpy.size(), 1);
}

void tst_MenuEvents::rowToolTips()
{
    RoundMenu menu;
    // QAction::toolTip() falls back to the action's text when none was set, so a non-empty tool
    // tip does not prove that "Plain" has a hint of its own.
    QAction hinted(QStringLiteral("Hinted")), plain(QStringLiteral("Plain"));
    hinted.setToolTip(QStringLiteral("A longer hint"));
    menu.addActions({&hinted, &plain});
    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    auto *delegate = qobject_cast<lumetta::MenuItemDelegate *>(menu.view->itemDelegate());
    QVERIFY(delegate);
    // The helper does not exist until the first help event asks for it.
    QVERIFY(!delegate->tooltipDelegate);
    QWidget *viewport = menu.view->viewport();
    // Sends the event that Qt would send after the pointer has rested on the row, which spares the
    // test that wait.
    auto help = [&](QAction *action) {
        const QPoint pos = rowCenter(menu, rowOf(action));
        QHelpEvent event(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
        QApplication::sendEvent(viewport, &event);
    };

    help(&hinted);
    QPointer<lumetta::ItemViewToolTipDelegate> first = delegate->tooltipDelegate.data();
    QVERIFY(first);
    QCOMPARE(first->parent(), menu.view);
    QCOMPARE(first->tooltipType, lumetta::ItemViewToolTipType::LIST);
    QCOMPARE(first->toolTipDelay(), 100);
    QTRY_VERIFY(first->toolTipWindow() && first->toolTipWindow()->isVisible());
    QCOMPARE(first->toolTipWindow()->text(), QStringLiteral("A longer hint"));

    // A row without its own hint shows nothing and hides the shown one.
    help(&plain);
    // The second request reuses the same helper, so at most one tool tip belongs to the view.
    QCOMPARE(delegate->tooltipDelegate.data(), first.data());
    QTRY_VERIFY(!first->toolTipWindow()->isVisible());
}

QTEST_MAIN(tst_MenuEvents)
#include "tst_menu_events.moc"
