/*
 * Checks with Qt Test how a command bar places its buttons, separators and plain widgets, puts
 * what does not fit behind a more button, and offers the hidden actions in a popup menu. The
 * layout tests fill the bar of a BarFixture with actions that the fixture owns, show the host and
 * then change the width, because a resize makes the bar place its items again. The menu tests go
 * on from there by clicking the more button through openMenu. Internal lists of the bar are read
 * directly, so a change to them must be carried over here. Expected pixels rest on icon-only
 * buttons of 48 x 34, separators of 9 x 34, a more button of 40 x 34 and a spacing of 4.
 */
#include "button_probe.h"

#include "toolkit/common/font.h"
#include "toolkit/components/widgets/command_bar.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using lumetta::MenuAnimationType;
using lumetta::SorvelIcon;

namespace {

// Names the items of a bar: a button by its text, "S" for a separator, "W"
// for any other widget.
QStringList itemNames(const CommandBar &bar)
{
    QStringList names;
    for (const QPointer<QWidget> &w : bar._widgets) {
        // A deleted item leaves a null QPointer, both casts then give null, and the entry is named
        // "W". A stale entry therefore shows up in a comparison instead of vanishing from it.
        if (auto *b = qobject_cast<CommandButton *>(w.data()))
            names << b->text();
        else if (qobject_cast<CommandSeparator *>(w.data()))
            names << QStringLiteral("S");
        else
            names << QStringLiteral("W");
    }
    return names;
}

// Takes any action list, so the same helper serves the bar's own actions and the rows of an opened
// menu.
QStringList actionNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions)
        names << a->text();
    return names;
}

// A bar in a frameless window at a known screen position.
struct BarFixture
{
    explicit BarFixture(CommandBar *bar = new CommandBar)
    {
        host = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        host->setGeometry(200, 400, 400, 100);
        this->bar = bar;
        bar->setParent(host.get());
    }
    // Makes an action that lives as long as the fixture. The vector holds pointers, so its growth
    // does not move the actions, and pointers returned earlier stay valid.
    QAction *action(const QString &text)
    {
        actions.push_back(std::make_unique<QAction>(text));
        return actions.back().get();
    }
    void show()
    {
        host->show();
        // Visibility and positions are compared right after this call, so the window must really
        // be on screen before it returns.
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }

    std::unique_ptr<QWidget> host;
    CommandBar *bar;
    std::vector<std::unique_ptr<QAction>> actions;
};

// Opens the bar's menu through its button and answers it.
template<class Menu = CommandMenu>
Menu *openMenu(CommandBar *bar)
{
    bar->moreButton->click();
    return bar->findChild<Menu *>();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data is not a test: it supplies the rows with which the slot of the same name is repeated.
class tst_CommandBar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no test
    // depends on the theme or the pointer position left by the one before.
    void init()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
        // The point lies outside the fixture's host, which starts at (200, 400), so the real
        // pointer does not hover over a button.
        QCursor::setPos(10, 10);
    }

    void moreButton();
    void separator_data();
    void separator();
    void commandMenu();

    void newBar();
    void workedExample();
    void insertBeforeFollowsActionList();
    void duplicatesIgnored();
    void insertSeparatorPosition_data();
    void insertSeparatorPosition();
    void removals();
    void heightFollowsInsertions();
    void settingsReachButtons();
    void spacing();

    void fitting_data();
    void fitting();
    void halvesRoundDown();
    void leftMarginOnly();
    void emptyBar();
    void deletedItemsAndActions();
    void fontReachesButtonsOnly();

    void overflowMenu();
    void menuDirection_data();
    void menuDirection();
    void menuWithoutRows();
};

void tst_CommandBar::moreButton()
{
    MoreActionsButton button;
    QCOMPARE(button.storedIcon().sorvelIcon(), &SorvelIcon::MORE);
    QCOMPARE(button.sizeHint(), QSize(40, 34));
    // Tightness, style and text would change the hint of an ordinary button; here the hint must
    // stay 40 x 34, as the overflow arithmetic counts on that width.
    button.setTight(true);
    button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button.setText(QStringLiteral("long text"));
    QCOMPARE(button.sizeHint(), QSize(40, 34));
    QVERIFY(!button.isCheckable());
    QCOMPARE(button.font().pixelSize(), 12);

    // clearState drops the under-mouse state only; the hover flag stays.
    button.setAttribute(Qt::WA_UnderMouse, true);
    button.isHover = true;
    button.clearState();
    QVERIFY(!button.testAttribute(Qt::WA_UnderMouse));
    QVERIFY(button.isHover);
}

void tst_CommandBar::separator_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("pen");
    QTest::newRow("light") << false << QColor(0, 0, 0, 15);
    QTest::newRow("dark") << true << QColor(255, 255, 255, 21);
}

void tst_CommandBar::separator()
{
    QFETCH(bool, dark);
    QFETCH(QColor, pen);
    probe::ThemeScope theme(dark);

    const QColor hostColour(128, 128, 128);
    probe::Host host(hostColour);
    host.resize(40, 60);
    auto *separator = new CommandSeparator(&host);
    // The separator has a fixed size, so the resize to 30 x 60 must have no effect.
    separator->resize(30, 60);
    QCOMPARE(separator->size(), QSize(9, 34));

    const QImage image = probe::render(&host);
    // Black with alpha 15 over grey 128 blends to about 120, and white with alpha 21 to about 138.
    // A tolerance of 1 absorbs rounding and still tells the line from the bare host.
    const QColor line = probe::over(pen, hostColour);
    // The line is one pixel wide at x = 5 and runs from y = 2 to y = 32. The four exact
    // comparisons below test the pixels just outside it: above, below, left and right.
    QVERIFY(probe::near(image.pixelColor(5, 17), line, 1));
    QVERIFY(probe::near(image.pixelColor(5, 2), line, 1));
    QVERIFY(probe::near(image.pixelColor(5, 32), line, 1));
    QCOMPARE(image.pixelColor(5, 1), hostColour);
    QCOMPARE(image.pixelColor(5, 33), hostColour);
    QCOMPARE(image.pixelColor(4, 17), hostColour);
    QCOMPARE(image.pixelColor(6, 17), hostColour);
}

void tst_CommandBar::commandMenu()
{
    CommandMenu menu;
    QCOMPARE(menu.title(), QString());
    QCOMPARE(menu.itemHeight, 32);
    QCOMPARE(menu.view->iconSize(), QSize(16, 16));
    QAction a(QStringLiteral("Row"));
    menu.addAction(&a);
    QCOMPARE(menu.view->item(0)->sizeHint().height(), 32);

    // Without arguments it drops down; a given type is handed on.
    menu.exec(QPoint(100, 100));
    // The direction shows only in the class of the animation manager, hence the cast: it gives
    // null if exec picked another kind.
    QVERIFY(dynamic_cast<lumetta::DropDownMenuAnimationManager *>(menu.aniManager.get()));
    menu.close();
    menu.exec(QPoint(100, 300), false, MenuAnimationType::PULL_UP);
    QVERIFY(dynamic_cast<lumetta::PullUpMenuAnimationManager *>(menu.aniManager.get()));
    menu.close();
}

void tst_CommandBar::newBar()
{
    CommandBar bar;
    QVERIFY(bar._widgets.isEmpty());
    QVERIFY(bar._hiddenWidgets.isEmpty());
    QVERIFY(bar._hiddenActions.isEmpty());
    QVERIFY(bar._menuAnimation == MenuAnimationType::DROP_DOWN);
    QVERIFY(bar.isMenuDropDown());
    QCOMPARE(bar.toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(bar.iconSize(), QSize(16, 16));
    QVERIFY(!bar.isButtonTight());
    QCOMPARE(bar.spacing(), 4);
    QVERIFY(bar.moreButton->isHidden());
    QCOMPARE(bar.moreButton->parentWidget(), &bar);
    QCOMPARE(bar.font().pixelSize(), 12);
    QVERIFY(bar.testAttribute(Qt::WA_TranslucentBackground));
    // The height is still free here; the bar fixes it when an item is inserted.
    QCOMPARE(bar.minimumHeight(), 0);
    QCOMPARE(bar.maximumHeight(), QWIDGETSIZE_MAX);
    // Before its first showing the more button has Qt's initial child size.
    QCOMPARE(bar.minimumSizeHint(), QSize(100, 30));
    // With no items and no hidden actions the more button does not count, so the sum is 0 although
    // that button is 100 wide at this point.
    QCOMPARE(bar.suitableWidth(), 0);
}

void tst_CommandBar::workedExample()
{
    BarFixture f;
    CommandBar *bar = f.bar;
    QAction *a = f.action("A"), *b = f.action("B"), *h = f.action("H"), *c = f.action("C"), *d = f.action("D");
    // The style is set before the actions are added because it decides the size a button gets when
    // it is made: 50 high and 32 wider than its text.
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->addActions({a, b});
    bar->addSeparator();
    bar->addHiddenAction(h);
    QVERIFY(bar->addAction(c));
    QCOMPARE(itemNames(*bar), QStringList({"A", "B", "S", "C"}));
    // H is in the action list but has no item, and the separator is an item without an action.
    // From here on, positions in the two lists differ.
    QCOMPARE(actionNames(bar->actions()), QStringList({"A", "B", "H", "C"}));
    QCOMPARE(bar->_hiddenActions.size(), 1);
    QCOMPARE(bar->height(), 50);
    QCOMPARE(bar->minimumHeight(), 50);
    QCOMPARE(bar->maximumHeight(), 50);
    for (CommandButton *button : bar->commandButtons()) {
        QCOMPARE(button->size(), QSize(button->fontMetrics().boundingRect(button->text()).width() + 32, 50));
        QCOMPARE(button->parentWidget(), bar);
    }

    // H is third in A, B, H, C, so its position is 2. Used in the items A, B, S, C, that puts D
    // before the separator, while the action list gets D right before H.
    CommandButton *button = bar->insertAction(h, d);
    QVERIFY(button);
    QCOMPARE(button->action(), d);
    QCOMPARE(itemNames(*bar), QStringList({"A", "B", "D", "S", "C"}));
    QCOMPARE(actionNames(bar->actions()), QStringList({"A", "B", "D", "H", "C"}));
}

void tst_CommandBar::insertBeforeFollowsActionList()
{
    // The item position is the position of `before` in the action list.
    BarFixture f;
    QAction *a = f.action("A"), *b = f.action("B"), *c = f.action("C");
    f.bar->addAction(a);
    f.bar->addSeparator();
    f.bar->addAction(b);
    // B has position 1 in the action list A, B but position 2 among the items A, S, B. Position 1
    // is used, so C lands before the separator and not next to B.
    QVERIFY(f.bar->insertAction(b, c));
    QCOMPARE(itemNames(*f.bar), QStringList({"A", "C", "S", "B"}));
    QCOMPARE(actionNames(f.bar->actions()), QStringList({"A", "C", "B"}));

    // An absent `before`: nothing.
    QAction *x = f.action("X"), *y = f.action("Y");
    QVERIFY(!f.bar->insertAction(x, y));
    QCOMPARE(f.bar->_widgets.size(), 4);
    QVERIFY(!f.bar->actions().contains(y));

    // A present action is not tested: a second button for it.
    QVERIFY(f.bar->insertAction(a, c));
    QCOMPARE(itemNames(*f.bar), QStringList({"C", "A", "C", "S", "B"}));
}

void tst_CommandBar::duplicatesIgnored()
{
    BarFixture f;
    QAction *a = f.action("A"), *h = f.action("H");
    QVERIFY(f.bar->addAction(a));
    QVERIFY(!f.bar->addAction(a));
    // An action that already has a button is refused as a hidden one, and further down a hidden
    // action is refused a button: both kinds share the one action list that is tested.
    f.bar->addHiddenAction(a);
    QVERIFY(f.bar->_hiddenActions.isEmpty());
    f.bar->addHiddenAction(h);
    f.bar->addHiddenAction(h);
    QCOMPARE(f.bar->_hiddenActions.size(), 1);
    QVERIFY(!f.bar->addAction(h));
    QCOMPARE(f.bar->_widgets.size(), 1);
    QCOMPARE(f.bar->actions().size(), 2);

    // addWidget does not test: the widget is an item twice.
    auto *w = new QWidget;
    f.bar->addWidget(w);
    f.bar->addWidget(w);
    QCOMPARE(itemNames(*f.bar), QStringList({"A", "W", "W"}));
}

void tst_CommandBar::insertSeparatorPosition_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("items");
    // An index below zero or past the end appends; any other index is the position the separator
    // will have among the items.
    QTest::newRow("negative appends") << -7 << QStringList({"A", "B", "C", "S"});
    QTest::newRow("first") << 0 << QStringList({"S", "A", "B", "C"});
    QTest::newRow("middle") << 2 << QStringList({"A", "B", "S", "C"});
    QTest::newRow("beyond appends") << 99 << QStringList({"A", "B", "C", "S"});
}

void tst_CommandBar::insertSeparatorPosition()
{
    QFETCH(int, index);
    QFETCH(QStringList, items);
    BarFixture f;
    f.bar->addActions({f.action("A"), f.action("B"), f.action("C")});
    f.bar->insertSeparator(index);
    QCOMPARE(itemNames(*f.bar), items);
}

void tst_CommandBar::removals()
{
    BarFixture f;
    CommandBar *bar = f.bar;
    // At 400 everything fits, since A, B, the widget and the more button need 48 + 4 + 48 + 4 + 20
    // + 4 + 40 = 168. The more button is visible only because of the hidden action.
    bar->resize(400, 34);
    QAction *a = f.action("A"), *b = f.action("B"), *h = f.action("H");
    CommandButton *buttonA = bar->addAction(a);
    bar->addAction(b);
    auto *w = new QWidget;
    w->setFixedSize(20, 20);
    bar->addWidget(w);
    bar->addHiddenAction(h);
    f.show();
    QVERIFY(bar->moreButton->isVisible());

    // removeAction: the button goes, later; the action stays listed.
    QPointer<CommandButton> guard(buttonA);
    bar->removeAction(a);
    QCOMPARE(itemNames(*bar), QStringList({"B", "W"}));
    QVERIFY(buttonA->isHidden());
    QVERIFY(bar->actions().contains(a));
    // As the action stays listed after its button has gone, adding it again counts as a duplicate
    // and gives no button.
    QVERIFY(!bar->addAction(a));
    QTRY_VERIFY(!guard);
    // Its neighbours move up at the pass.
    QCOMPARE(bar->commandButtons().first()->pos(), QPoint(0, 0));

    // removeAction of a hidden action only runs a pass.
    bar->removeAction(h);
    QCOMPARE(bar->_hiddenActions.size(), 1);

    // removeWidget: stays shown where it was, no longer placed.
    const QPoint wPos = w->pos();
    bar->removeWidget(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->parentWidget(), bar);
    QCOMPARE(itemNames(*bar), QStringList({"B"}));
    // A width of 30 is less than the more button alone needs, so a widget still managed by the bar
    // would be hidden here.
    bar->resize(30, 34);
    QVERIFY(w->isVisible());
    QCOMPARE(w->pos(), wPos);
    bar->resize(400, 34);

    // removeHiddenAction: no pass until the next resize.
    bar->removeHiddenAction(h);
    QVERIFY(bar->_hiddenActions.isEmpty());
    QVERIFY(bar->moreButton->isVisible());
    QVERIFY(bar->actions().contains(h));
    // The width has to differ from 400, because Qt sends no resize event for an unchanged size and
    // no pass would run.
    bar->resize(401, 34);
    QVERIFY(bar->moreButton->isHidden());

    // Absent requests are ignored.
    QAction *x = f.action("X");
    bar->removeAction(x);
    bar->removeHiddenAction(x);
    // The stray widget gets the bar as its parent, so it is freed with the bar although it was
    // never an item.
    bar->removeWidget(new QWidget(bar));
    QCOMPARE(itemNames(*bar), QStringList({"B"}));
}

void tst_CommandBar::heightFollowsInsertions()
{
    BarFixture f;
    CommandBar *bar = f.bar;
    QVERIFY(bar->addAction(f.action("A")));
    QCOMPARE(bar->height(), 34);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction *tall = f.action("Tall");
    bar->addAction(tall);
    QCOMPARE(bar->height(), 50);
    // A removal leaves the height until the next insertion.
    bar->removeAction(tall);
    QCOMPARE(bar->height(), 50);
    // The height is taken anew from the items present at an insertion: button A and the separator
    // are both 34 high, so the 50 left by the removed button is dropped.
    bar->addSeparator();
    QCOMPARE(bar->height(), 34);
}

void tst_CommandBar::settingsReachButtons()
{
    BarFixture f;
    CommandBar *bar = f.bar;
    bar->resize(400, 34);
    CommandButton *a = bar->addAction(f.action("A"));
    auto *plain = new CommandButton;
    // A CommandButton added as a plain widget has no action, yet it is reached by the same
    // settings as the buttons made from actions.
    bar->addWidget(plain);
    f.show();
    QCOMPARE(a->size(), QSize(48, 34));

    // Style: buttons repaint, keep their sizes, no pass.
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QCOMPARE(a->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(plain->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(bar->moreButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(a->size(), QSize(48, 34));
    CommandButton *b = bar->addAction(f.action("Bravo"));
    QCOMPARE(b->size(), QSize(b->fontMetrics().boundingRect(QStringLiteral("Bravo")).width() + 32, 50));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // Tightness: hints change, shown buttons keep their width until shown again.
    bar->setButtonTight(true);
    QVERIFY(a->isTight() && plain->isTight());
    QVERIFY(!bar->moreButton->isTight());
    QCOMPARE(a->sizeHint(), QSize(36, 34));
    QCOMPARE(a->width(), 48);
    // Width 10 hides the buttons and width 400 shows them again, which is when they take their new
    // hint: 36 instead of 48.
    bar->resize(10, bar->height());
    bar->resize(400, bar->height());
    QCOMPARE(a->width(), 36);

    // Icon size: equal does nothing; another reaches the buttons, not the more button.
    bar->setIconSize(QSize(16, 16));
    bar->setIconSize(QSize(20, 20));
    QCOMPARE(a->iconSize(), QSize(20, 20));
    QCOMPARE(plain->iconSize(), QSize(20, 20));
    QCOMPARE(bar->moreButton->iconSize(), QSize(16, 16));
    // Buttons made later get all three.
    CommandButton *c = bar->addAction(f.action("C"));
    QVERIFY(c->isTight());
    QCOMPARE(c->iconSize(), QSize(20, 20));
    QCOMPARE(c->size(), QSize(36, 34));
}

void tst_CommandBar::spacing()
{
    BarFixture f;
    f.bar->resize(400, 34);
    f.bar->addActions({f.action("A"), f.action("B")});
    f.show();
    // Setting the current value again leaves the second button at 48 + 4 = 52. The 8 below moves
    // it to 48 + 8 = 56 at once, without a resize.
    f.bar->setSpaing(4);
    QCOMPARE(f.bar->commandButtons().at(1)->x(), 52);
    f.bar->setSpaing(8);
    QCOMPARE(f.bar->spacing(), 8);
    QCOMPARE(f.bar->commandButtons().at(1)->x(), 56);
}

void tst_CommandBar::fitting_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("hiddenAction");
    QTest::addColumn<int>("suitable");
    // How many items, counted from the left, stay visible; the rest go into the hidden list.
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("moreX"); // -1: hidden

    // B1, B2, B3 (48 x 34), S (9 x 34), B4 (48 x 34); spacing 4.
    QTest::newRow("87: nothing fits") << 87 << false << 217 << 0 << 0;
    QTest::newRow("88: equal keeps B1") << 88 << false << 217 << 1 << 52;
    // Three buttons need 40 + 48 + 4 + 48 + 4 + 48 = 192. The separator raises that to 192 + 4 + 9
    // = 205, which is 5 too many here and an exact fit in the next row.
    QTest::newRow("200") << 200 << false << 217 << 3 << 156;
    QTest::newRow("205: equal keeps S") << 205 << false << 217 << 4 << 169;
    QTest::newRow("217: all fit") << 217 << false << 217 << 5 << -1;
    QTest::newRow("256, hidden action: B4 too wide") << 256 << true << 261 << 4 << 169;
    // A hidden action adds the more button and a gap to the full sum: 217 + 4 + 40 = 261. At 258
    // the reserve count for B4 is 205 + 4 + 48 = 257 and would fit, but as the full sum does not,
    // the last item must stay behind.
    QTest::newRow("258, hidden action: all but the last") << 258 << true << 261 << 4 << 169;
    // The full sum fits exactly, so all items stay, and the more button follows them at 217 + 4 =
    // 221 for the sake of the hidden action.
    QTest::newRow("261, hidden action: all fit") << 261 << true << 261 << 5 << 221;
}

void tst_CommandBar::fitting()
{
    QFETCH(int, width);
    QFETCH(bool, hiddenAction);
    QFETCH(int, suitable);
    QFETCH(int, kept);
    QFETCH(int, moreX);

    BarFixture f;
    CommandBar *bar = f.bar;
    bar->addActions({f.action("B1"), f.action("B2"), f.action("B3")});
    bar->addSeparator();
    bar->addAction(f.action("B4"));
    if (hiddenAction)
        bar->addHiddenAction(f.action("A"));
    f.show();
    // The more button is shown once, so it has its own size.
    bar->resize(10, 34);
    QCOMPARE(bar->moreButton->size(), QSize(40, 34));
    QCOMPARE(bar->minimumSizeHint(), QSize(40, 34));

    bar->resize(width, 34);
    QCOMPARE(bar->suitableWidth(), suitable);
    QCOMPARE(bar->_visibleWidgets().size(), kept);
    // Left edges of the items: steps of 48 + 4 for the buttons, then 156 + 9 + 4 = 169 after the
    // separator. An overflowing more button takes the position of the first hidden item.
    const int xs[] = {0, 52, 104, 156, 169};
    for (int i = 0; i < bar->_widgets.size(); ++i) {
        QWidget *w = bar->_widgets.at(i);
        QCOMPARE(w->isVisible(), i < kept);
        if (i < kept)
            QCOMPARE(w->pos(), QPoint(xs[i], 0));
    }
    QCOMPARE(bar->_hiddenWidgets.size(), 5 - kept);
    // The hidden items must be the unbroken tail of the item list in the same order, because the
    // menu rows are built in that order.
    for (int i = 0; i < bar->_hiddenWidgets.size(); ++i)
        QCOMPARE(bar->_hiddenWidgets.at(i).data(), bar->_widgets.at(kept + i).data());
    QCOMPARE(bar->moreButton->isVisible(), moreX >= 0);
    if (moreX >= 0)
        QCOMPARE(bar->moreButton->pos(), QPoint(moreX, 0));

    // A button hidden by other code comes back at the next pass.
    if (kept > 0) {
        bar->_widgets.first()->hide();
        // Runs a pass without a change of size.
        bar->updateGeometry();
        QVERIFY(bar->_widgets.first()->isVisible());
    }
}

void tst_CommandBar::halvesRoundDown()
{
    BarFixture f;
    f.bar->resize(400, 34);
    f.bar->addAction(f.action("A"));
    auto *small = new QWidget;
    small->setFixedSize(20, 30);
    auto *tall = new QWidget;
    // It is 34 high while being inserted, so the bar becomes 34 high. Only then does it grow to
    // 37, which makes it taller than the bar.
    tall->setFixedSize(20, 34);
    f.bar->addWidget(small);
    f.bar->addWidget(tall);
    tall->setFixedSize(20, 37);
    f.show();
    f.bar->updateGeometry();
    QCOMPARE(f.bar->height(), 34);
    // (34 - 30) / 2 is 2. For the tall widget (34 - 37) / 2 is -1.5 and must become -2; C++
    // integer division would cut it to -1, so the bar has to round down explicitly.
    QCOMPARE(small->y(), 2);
    QCOMPARE(tall->y(), -2);
}

void tst_CommandBar::leftMarginOnly()
{
    BarFixture f;
    f.bar->setContentsMargins(10, 5, 7, 3);
    f.bar->addActions({f.action("A"), f.action("B")});
    // Margins are left out of the width: 48 + 4 + 48 = 100. Minimum and maximum are both set, so
    // the width is fixed from here on.
    f.bar->resizeToSuitableWidth();
    QCOMPARE(f.bar->minimumWidth(), 100);
    QCOMPARE(f.bar->maximumWidth(), 100);
    f.show();
    const QList<CommandButton *> buttons = f.bar->commandButtons();
    // The left margin shifts the items and the top margin does not, hence x = 10 and y = 0.
    QCOMPARE(buttons.at(0)->pos(), QPoint(10, 0));
    // The last item reaches past the right edge by the margin.
    QCOMPARE(buttons.at(1)->geometry().right(), 100 + 10 - 1);
    QVERIFY(f.bar->moreButton->isHidden());
}

void tst_CommandBar::emptyBar()
{
    BarFixture f;
    f.bar->resize(300, 34);
    f.show();
    f.bar->updateGeometry();
    QCOMPARE(f.bar->suitableWidth(), 0);
    QVERIFY(f.bar->_visibleWidgets().isEmpty());
    QVERIFY(f.bar->moreButton->isHidden());
    QVERIFY(f.bar->_hiddenWidgets.isEmpty());

    // Hidden actions alone: the more button at the left margin, centred.
    f.bar->setFixedHeight(40);
    f.bar->setContentsMargins(3, 0, 0, 0);
    f.bar->addHiddenAction(f.action("H"));
    QVERIFY(f.bar->moreButton->isVisible());
    // x is the left margin, and y is (40 - 34) / 2 = 3.
    QCOMPARE(f.bar->moreButton->pos(), QPoint(3, 3));
    QCOMPARE(f.bar->suitableWidth(), 40);
    f.bar->resize(10, 40);
    QVERIFY(f.bar->_visibleWidgets().isEmpty());
}

void tst_CommandBar::deletedItemsAndActions()
{
    BarFixture f;
    CommandBar *bar = f.bar;
    bar->resize(100, 34);
    bar->addAction(f.action("A"));
    auto *w = new QWidget;
    w->setFixedSize(30, 34);
    bar->addWidget(w);
    auto hidden = std::make_unique<QAction>(QStringLiteral("Gone"));
    bar->addHiddenAction(hidden.get());
    QAction *kept = f.action("Kept");
    bar->addHiddenAction(kept);
    f.show();
    // A, the widget and the more button need 48 + 4 + 30 + 4 + 40 = 126, more than 100. The widget
    // is therefore in both lists when it is deleted, and both must drop it.
    QCOMPARE(bar->_hiddenWidgets.size(), 1);

    delete w;
    // The bar does not own its hidden actions, so one can vanish at any time; the next pass and
    // the menu must cope with the lost entry.
    hidden.reset();
    bar->resize(200, 34);
    QCOMPARE(itemNames(*bar), QStringList({"A"}));
    QVERIFY(bar->_hiddenWidgets.isEmpty());
    QCOMPARE(bar->_hiddenActions.size(), 1);
    QCOMPARE(bar->suitableWidth(), 48 + 4 + 40);

    CommandMenu *menu = openMenu(bar);
    QVERIFY(menu);
    QCOMPARE(actionNames(menu->menuActions()), QStringList({"Kept"}));
    menu->close();
}

void tst_CommandBar::fontReachesButtonsOnly()
{
    BarFixture f;
    f.bar->resize(400, 34);
    CommandButton *a = f.bar->addAction(f.action("A"));
    CommandButton *b = f.bar->addAction(f.action("B"));
    f.bar->addSeparator();
    auto *label = new QLabel(QStringLiteral("x"));
    // The label sets its own pixel size, which Qt's font inheritance from the parent respects. The
    // 9 could change only if the bar set the label's font explicitly.
    QFont labelFont = label->font();
    labelFont.setPixelSize(9);
    label->setFont(labelFont);
    f.bar->addWidget(label);
    f.show();
    const QPoint bPos = b->pos();

    QFont font = lumetta::getFont(15);
    f.bar->setFont(font);
    QCOMPARE(f.bar->font().pixelSize(), 15);
    QCOMPARE(a->font().pixelSize(), 15);
    QCOMPARE(b->font().pixelSize(), 15);
    QCOMPARE(label->font().pixelSize(), 9);
    QCOMPARE(f.bar->moreButton->font().pixelSize(), 12);
    // Changing the font runs no pass, so the buttons stay where they are.
    QCOMPARE(b->pos(), bPos);

    // Each reading is a new list, without the more button.
    QList<CommandButton *> first = f.bar->commandButtons();
    first.clear();
    QCOMPARE(f.bar->commandButtons().size(), 2);
    QVERIFY(!f.bar->commandButtons().contains(f.bar->moreButton));
}

void tst_CommandBar::overflowMenu()
{
    BarFixture f;
    CommandBar *bar = f.bar;
    QAction *b4 = f.action("B4");
    bar->addActions({f.action("B1"), f.action("B2"), f.action("B3")});
    bar->addSeparator();
    bar->addAction(b4);
    QAction *a = f.action("A");
    bar->addHiddenAction(a);
    f.show();
    // All items with the more button need 261, so at 258 B4 goes into the menu.
    bar->resize(258, 34);
    QCOMPARE(bar->_hiddenWidgets.size(), 1);

    QSignalSpy triggered(b4, &QAction::triggered);
    QSignalSpy triggeredA(a, &QAction::triggered);
    // Set by hand to stand for a pointer over the button; opening the menu must clear it.
    bar->moreButton->setAttribute(Qt::WA_UnderMouse, true);
    QPointer<CommandMenu> menu(openMenu(bar));
    QVERIFY(menu);
    QVERIFY(!bar->moreButton->testAttribute(Qt::WA_UnderMouse));
    QCOMPARE(menu->parentWidget(), bar);
    // Rows of items that did not fit come first, and the hidden actions follow them.
    QCOMPARE(actionNames(menu->menuActions()), QStringList({"B4", "A"}));
    QVERIFY(menu->isVisible());
    QVERIFY(dynamic_cast<lumetta::DropDownMenuAnimationManager *>(menu->aniManager.get()));

    // The menu's right edge meets the more button's end: x = -width + 12 + 40 + 18.
    const QPoint pos = bar->moreButton->mapToGlobal(QPoint(-menu->width() + 12 + 40 + 18, 34));
    // The menu reaches its final place by an animation, so the position is polled instead of
    // compared once.
    QTRY_COMPARE(menu->pos(), pos - QPoint(12, 4));

    // A row click triggers once; the menu then goes.
    QListWidgetItem *row = menu->view->item(0);
    QTest::mouseClick(menu->view->viewport(), Qt::LeftButton, {}, menu->view->visualItemRect(row).center());
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(triggeredA.count(), 0);
    // Waiting here also matters for the next opening, since openMenu could otherwise find this
    // menu again.
    QTRY_VERIFY(!menu);

    // Every opening builds a new menu; a plain close also lets it go.
    QPointer<CommandMenu> second(openMenu(bar));
    QVERIFY(second);
    second->close();
    QTRY_VERIFY(!second);
    QVERIFY(bar->findChildren<CommandMenu *>().isEmpty());
}

void tst_CommandBar::menuDirection_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("y");
    QTest::newRow("drop down") << true << 34;
    QTest::newRow("pull up") << false << -5;
}

void tst_CommandBar::menuDirection()
{
    QFETCH(bool, down);
    QFETCH(int, y);

    BarFixture f;
    // Switching to pull-up first makes the drop-down row test a real change back and not just the
    // default.
    f.bar->setMenuDropDown(false);
    f.bar->setMenuDropDown(down);
    QCOMPARE(f.bar->isMenuDropDown(), down);
    QVERIFY(f.bar->_menuAnimation == (down ? MenuAnimationType::DROP_DOWN : MenuAnimationType::PULL_UP));
    f.bar->resize(200, 34);
    f.bar->addHiddenAction(f.action("H"));
    f.show();

    CommandMenu *menu = openMenu(f.bar);
    QVERIFY(menu);
    const QPoint pos = f.bar->moreButton->mapToGlobal(QPoint(-menu->width() + 12 + 40 + 18, y));
    // A pulled-up menu ends above its anchor: with y = -5 and a height of 100, its top is at -5 -
    // 100 + 10 = -95, measured from the top of the more button.
    const QPoint end = down ? pos - QPoint(12, 4) : QPoint(pos.x() - 12, pos.y() - menu->height() + 10);
    QTRY_COMPARE(menu->pos(), end);
    menu->close();
}

void tst_CommandBar::menuWithoutRows()
{
    // Only a plain widget falls behind: the more button shows, its menu has no rows.
    BarFixture f;
    f.bar->addAction(f.action("A"));
    f.bar->addSeparator();
    auto *wide = new QWidget;
    wide->setFixedSize(100, 34);
    f.bar->addWidget(wide);
    f.show();
    f.bar->resize(10, 34);
    // The items need 48 + 4 + 9 + 4 + 100 = 165, more than 150. With 40 reserved, the button and
    // the separator take 101, and the wide widget would bring that to 205, so it alone is hidden.
    f.bar->resize(150, 34);
    QCOMPARE(f.bar->_hiddenWidgets.size(), 1);
    QCOMPARE(f.bar->_hiddenWidgets.first().data(), wide);
    QVERIFY(f.bar->moreButton->isVisible());
    CommandMenu *menu = openMenu(f.bar);
    QVERIFY(menu);
    // A plain widget has no action, so it cannot become a row; the menu must still open, with
    // nothing in it.
    QVERIFY(menu->menuActions().isEmpty());
    menu->close();
}

// Supplies main() with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(tst_CommandBar)
#include "tst_command_bar.moc"
