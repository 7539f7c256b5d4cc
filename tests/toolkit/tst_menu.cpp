/*
 * Builds menus from actions, sub-menus, widgets and separators and compares the resulting rows,
 * sizes and links with exact expected values. Pixel sizes flow one way: the row size hints give
 * the list size, and the list size plus the layout margins gives the window size, so a wrong row
 * hint shows up in all three. Expected text widths are measured at run time with the helpers
 * below, while heights and screen limits are plain numbers for a screen whose last pixel is 799.
 * Where a test has a slot of the same name ending in _data, Qt Test runs that first and then
 * repeats the test for each of its rows. The theme is state shared by the whole process, so the
 * test that changes it puts the light one back.
 */
#include "toolkit/components/widgets/menu.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include "toolkit/common/font.h"
#include "toolkit/common/style_sheet.h"

#include <QCursor>
#include <QPointer>
#include <QtTest>

#include <memory>
#include <stdexcept>

using lumetta::MenuAnimationType;

namespace {

// Exposes the protected row helpers.
class ProbeMenu : public RoundMenu
{
public:
    using RoundMenu::RoundMenu;
    using RoundMenu::_createActionItem;
    using RoundMenu::_hasItemIcon;
    using RoundMenu::_longestShortcutWidth;
};

// The width comes from boundingRect() and not from the advance width. Rows are compared to the
// pixel, so this has to be the same measure that the menu applies to its texts.
int viewTextWidth(const RoundMenu &menu, const QString &text)
{
    // A style sheet can change the font when the widget is polished. Without this call a list that
    // has not been shown yet could be measured with the unstyled font.
    menu.view->ensurePolished();
    return menu.view->fontMetrics().boundingRect(text).width();
}

// Shortcuts are measured in their own font and not in that of the list, so viewTextWidth() would
// give a wrong allowance for them.
int shortcutWidth(const QString &text)
{
    return QFontMetrics(lumetta::getFont(12)).boundingRect(text).width();
}

// Runs the call and hands back the text of the std::invalid_argument it throws. Any other
// exception passes through and fails the test. A call that throws nothing gives a null string,
// which does not equal any of the messages expected here.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::invalid_argument &e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

// Takes a snapshot of the row pointers from top to bottom. The items are not owned by the result,
// and a later insertion or removal is not reflected in it, so tests fetch the rows again after
// editing.
QList<QListWidgetItem *> rows(const RoundMenu &menu)
{
    QList<QListWidgetItem *> items;
    for (int i = 0; i < menu.view->count(); ++i)
        items << menu.view->item(i);
    return items;
}

} // namespace

class tst_Menu : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and before every data row. The menus opened in these tests lie near
    // the top of the screen, so a pointer parked at (400, 400) does not hover a row and change the
    // colours that are sampled.
    void init() { QCursor::setPos(400, 400); }

    void listSize_data();
    void listSize();
    void listRoomAndMinimumWidth();
    void listItemHeight();
    void listScrollBars();

    void actionRowWidth_data();
    void actionRowWidth();
    void rowIconsAndFlags();
    void actionChangeRenewsRow();
    void widgetRow();
    void windowSizeAndShadow();
    void createActionItemBeforeError();

    void insertActions();
    void subMenuRows();
    void separatorRow();
    void removeRows();
    void defaultActionAndClear();
    void editingErrors_data();
    void editingErrors();
    void nullActionIgnored_data();
    void nullActionIgnored();
    void deletedActionDropsRow();
    void actionSharedByTwoMenus();
    void deletedSubMenuDropsRow();
    void menuDeletedWithItsSubMenus_data();
    void menuDeletedWithItsSubMenus();
    void translucentMargins();
    void themeChanges();
};

// ------------------------------------------------------------------ list

void tst_Menu::listSize_data()
{
    // A height is the sum of the rows, less 1, plus 15, and a width is the widest hint plus 2.
    // Three rows of 28 give 84 - 1 + 15 = 98 and 120 + 2 = 122, while itemsHeight is 84 + 12 = 96.
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<int>("maxVisible");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("itemsHeight");

    // With no row there is no width to take, and the list still keeps a width of 1. The height is
    // the fixed part alone, 14.
    QTest::newRow("empty") << QList<int>{} << -1 << QSize(1, 14) << 12;
    QTest::newRow("three rows") << QList<int>{28, 28, 28} << -1 << QSize(122, 98) << 96;
    // When the limit decides, the 1 is not taken off: 2 * 28 + 15 = 71, and itemsHeight is 2 * 28
    // + 12 = 68.
    QTest::newRow("three rows, two visible") << QList<int>{28, 28, 28} << 2 << QSize(122, 71) << 68;
    QTest::newRow("four rows") << QList<int>{28, 28, 28, 28} << -1 << QSize(122, 126) << 124;
    // The two results treat 0 differently. The size is the unlimited 98, whereas itemsHeight
    // counts zero rows and keeps just its fixed 12.
    QTest::newRow("limit 0") << QList<int>{28, 28, 28} << 0 << QSize(122, 98) << 12;
    // The row below has 27 pixels of rows, less than the 2 * 28 allowed, so its height is 27 - 1 +
    // 15 = 41. Its itemsHeight adds the first two real heights instead: 9 + 9 + 12 = 30.
    QTest::newRow("separator") << QList<int>{28, 9, 28} << -1 << QSize(122, 79) << 77;
    // The limit counts every row as a full row height.
    QTest::newRow("separator, two visible") << QList<int>{9, 9, 9} << 2 << QSize(122, 41) << 30;
}

// Apart from the empty case, adjustSize() is not called here, so adding rows and setting a limit
// must each bring the size up to date on their own. A maxVisible of -1 means that the setter is
// not called at all.
void tst_Menu::listSize()
{
    QFETCH(QList<int>, heights);
    QFETCH(int, maxVisible);
    QFETCH(QSize, size);
    QFETCH(int, itemsHeight);

    MenuActionListWidget list;
    for (int h : heights) {
        auto *item = new QListWidgetItem(QStringLiteral("row"));
        // The hint is set before the row goes in, because in the cases without a limit addItem()
        // is the last call that can settle the size. The list then owns the item.
        item->setSizeHint(QSize(120, h));
        list.addItem(item);
    }
    if (maxVisible != -1)
        list.setMaxVisibleItems(maxVisible);
    if (heights.isEmpty())
        list.adjustSize();

    QCOMPARE(list.size(), size);
    // Minimum and maximum equal to the size mean that the list is fixed, so a surrounding layout
    // cannot stretch or squeeze it.
    QCOMPARE(list.minimumSize(), size);
    QCOMPARE(list.maximumSize(), size);
    QCOMPARE(list.itemsHeight(), itemsHeight);
    // The result is the smaller of the room and itemsHeight. At y = 100 the room is 799 - 100 - 10
    // = 689, more than the tallest case needs (124), so itemsHeight decides.
    QCOMPARE(list.heightForAnimation(QPoint(100, 100), MenuAnimationType::DROP_DOWN), itemsHeight);
    // 799 - 780 - 10 = 9 pixels of room below the point.
    QCOMPARE(list.heightForAnimation(QPoint(100, 780), MenuAnimationType::DROP_DOWN), std::min(9, itemsHeight));
}

void tst_Menu::listRoomAndMinimumWidth()
{
    MenuActionListWidget list;
    for (int i = 0; i < 40; ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("row"));
        // Each row is wider than the screen, and 40 * 28 = 1120 is taller than it, so the
        // available room decides both directions.
        item->setSizeHint(QSize(1000, 28));
        list.addItem(item);
    }
    // The NONE room: the screen less 100 in each direction.
    QCOMPARE(list.size(), QSize(700, 700));

    list.adjustSize(QPoint(100, 600), MenuAnimationType::DROP_DOWN);
    // Dropping down leaves the space below the point, 189 pixels here. Pulling up leaves the space
    // above it, 572, so the same list changes height with the direction alone.
    QCOMPARE(list.height(), 799 - 600 - 10);
    list.adjustSize(QPoint(100, 600), MenuAnimationType::PULL_UP);
    QCOMPARE(list.height(), 600 - 28);

    // A minimum width wins over the room.
    list.setMinimumWidth(750);
    // The room still allows 700, and the result of 750 shows that the minimum is applied after
    // that cut.
    list.adjustSize();
    QCOMPARE(list.width(), 750);

    // The same limit again still re-sizes.
    list.setMaxVisibleItems(2);
    // Spoils the size on purpose. If setMaxVisibleItems() returned early for an unchanged limit,
    // the height would stay 10 instead of going back to 2 * 28 + 15 = 71.
    list.setFixedSize(10, 10);
    list.setMaxVisibleItems(2);
    QCOMPARE(list.height(), 71);

    // A type without manager fails and leaves the size alone; room queries leave no animation behind.
    const auto animations = list.findChildren<QPropertyAnimation *>().size();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             list.adjustSize(QPoint(), static_cast<MenuAnimationType>(9)));
    QCOMPARE(list.height(), 71);
    QCOMPARE(list.findChildren<QPropertyAnimation *>().size(), animations);
}

// A new item height is written into the existing rows, separators included (9 becomes 32), while
// sub-menu rows keep their 28. The list is resized at once and the window is not.
void tst_Menu::listItemHeight()
{
    RoundMenu menu;
    RoundMenu sub(QStringLiteral("Sub"));
    // Locals are destroyed in reverse order, so the actions and the sub-menu go while the menu is
    // still alive. Many tests here end that way, which makes the menu drop rows during cleanup as
    // well.
    QAction a(QStringLiteral("One")), b(QStringLiteral("Two"));
    menu.addAction(&a);
    menu.addAction(&b);
    menu.addSeparator();
    menu.addMenu(&sub);
    // These pointers are used after setItemHeight(), which works because the rows are changed in
    // place and not made anew.
    const QList<QListWidgetItem *> items = rows(menu);
    const int subWidth = items[3]->sizeHint().width();
    const QSize windowSize = menu.size();

    menu.setItemHeight(32);
    QCOMPARE(items[0]->sizeHint().height(), 32);
    QCOMPARE(items[1]->sizeHint().height(), 32);
    QCOMPARE(items[2]->sizeHint().height(), 32);
    QCOMPARE(items[3]->sizeHint(), QSize(subWidth, 28));
    // Three rows of 32 and one of 28 make 124, and 124 - 1 + 12 + 3 = 138.
    QCOMPARE(menu.view->height(), 32 * 3 + 28 - 1 + 12 + 3);
    // The window follows only at the next addition.
    QCOMPARE(menu.size(), windowSize);

    MenuActionListWidget fresh;
    // An empty list that adjusts itself becomes 1 x 14. The odd size of 5 x 5 therefore shows that
    // setting the height already in use does nothing at all.
    fresh.setFixedSize(5, 5);
    fresh.setItemHeight(28);
    QCOMPARE(fresh.size(), QSize(5, 5));
}

// The native scroll bars stay off for good, and the policy set on the list goes to the bars of its
// scroll delegate instead. Changing the vertical policy must not switch the native bar back on, or
// two bars would appear.
void tst_Menu::listScrollBars()
{
    MenuActionListWidget list;
    // The qualified call reads the policy held by QListWidget itself, whatever the derived class
    // does under the same name.
    QCOMPARE(list.QListWidget::verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list.QListWidget::horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(list.scrollDelegate->vScrollBar->isForceHidden());
    QVERIFY(list.scrollDelegate->hScrollBar->isForceHidden());

    list.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QCOMPARE(list.QListWidget::verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!list.scrollDelegate->vScrollBar->isForceHidden());
    QCOMPARE(list.iconSize(), QSize(14, 14));
    QVERIFY(qobject_cast<lumetta::ShortcutMenuItemDelegate *>(list.itemDelegate()));
    // A view does not take ownership of its delegate, so being a child of the list is what frees
    // it.
    QCOMPARE(list.itemDelegate()->parent(), &list);
}

// ------------------------------------------------------------------ rows

void tst_Menu::actionRowWidth_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("checkable");

    QTest::newRow("plain") << false << QString() << false;
    QTest::newRow("icon") << true << QString() << false;
    QTest::newRow("shortcut") << false << QStringLiteral("Ctrl+S") << false;
    QTest::newRow("icon and shortcut") << true << QStringLiteral("Ctrl+Shift+S") << false;
    QTest::newRow("checkable") << false << QString() << true;
    QTest::newRow("checkable with icon and shortcut") << true << QStringLiteral("Ctrl+S") << true;
}

// Checks the width of the second row, which has neither icon nor shortcut of its own. Whatever the
// first row has must widen it too, so that the texts and shortcuts of the menu line up.
void tst_Menu::actionRowWidth()
{
    QFETCH(bool, withIcon);
    QFETCH(QString, shortcut);
    QFETCH(bool, checkable);

    // The smart pointer holds either class through the base type, which is fine for deletion
    // because QObject has a virtual destructor. It is declared before the actions, so they are
    // destroyed first.
    std::unique_ptr<RoundMenu> menu(checkable ? new CheckableMenu : new RoundMenu);
    lumetta::Action first(QStringLiteral("First"));
    if (withIcon)
        first.setIcon(lumetta::SorvelIcon::COPY);
    // An empty string makes an empty key sequence, so the rows without a shortcut go through the
    // same code.
    first.setShortcut(QKeySequence(shortcut));
    QAction second(QStringLiteral("Second"));
    menu->addAction(&first);
    menu->addAction(&second);

    // A shortcut adds its width plus 22, so one that is 40 pixels wide costs every row 62. Without
    // a shortcut the 22 is dropped as well.
    const int sw = shortcut.isEmpty() ? 0 : shortcutWidth(shortcut) + 22;
    const int extra = checkable ? 26 : 0;
    QListWidgetItem *item = rows(*menu)[1];
    if (withIcon) {
        QCOMPARE(item->text(), QStringLiteral(" Second"));
        // In a menu with icons the text gets a leading space. This term makes up the difference
        // between that space and 4 pixels: a space 3 pixels wide adds 1, and one 5 pixels wide
        // takes 1 away.
        const int space = 4 - viewTextWidth(*menu, QStringLiteral(" "));
        QCOMPARE(item->sizeHint(), QSize(60 + viewTextWidth(*menu, QStringLiteral(" Second")) + sw + space + extra, 28));
    } else {
        QCOMPARE(item->text(), QStringLiteral("Second"));
        QCOMPARE(item->sizeHint(), QSize(40 + viewTextWidth(*menu, QStringLiteral("Second")) + sw + extra, 28));
    }
    // Either row can be the widest, depending on the font, so the expected list width is taken
    // from both. The window then adds 24 across and 28 down for its margins.
    const int widest = std::max(rows(*menu)[0]->sizeHint().width(), item->sizeHint().width());
    QCOMPARE(menu->view->size(), QSize(widest + 2, 2 * 28 + 14));
    QCOMPARE(menu->size(), QSize(widest + 2 + 24, 2 * 28 + 14 + 28));
}

// Whether a row gets room for an icon is decided when it is created, from the icons the menu has
// by then. The three rows stand for before, at and after the arrival of the first icon.
void tst_Menu::rowIconsAndFlags()
{
    ProbeMenu menu;
    QAction plain(QStringLiteral("Plain"));
    menu.addAction(&plain);
    QVERIFY(!menu._hasItemIcon());
    QVERIFY(rows(menu)[0]->icon().isNull());

    // The first icon arrives: earlier rows keep their icon-less look.
    lumetta::Action themed(lumetta::SorvelIcon::CUT, QStringLiteral("Themed"));
    menu.addAction(&themed);
    QAction late(QStringLiteral("Late"));
    late.setEnabled(false);
    late.setToolTip(QStringLiteral("A hint"));
    menu.addAction(&late);
    QVERIFY(menu._hasItemIcon());

    const QList<QListWidgetItem *> items = rows(menu);
    QVERIFY(items[0]->icon().isNull());
    QCOMPARE(items[0]->text(), QStringLiteral("Plain"));
    QVERIFY(!items[1]->icon().isNull());
    // A transparent placeholder as wide as the other icons.
    QCOMPARE(items[2]->icon().availableSizes(), QList<QSize>{QSize(14, 14)});
    // The size alone would also fit a real icon, so the middle pixel is read to show that nothing
    // is painted.
    QCOMPARE(items[2]->icon().pixmap(14, 14).toImage().pixelColor(7, 7).alpha(), 0);

    QCOMPARE(items[2]->flags(), Qt::NoItemFlags);
    QCOMPARE(items[2]->toolTip(), QStringLiteral("A hint"));
    // QAction falls back to its text when no tool tip is set, so plain.toolTip() is "Plain". The
    // row stays without a tip, because one that repeats the text tells the user nothing.
    QCOMPARE(items[0]->toolTip(), QString());
    // The link runs both ways: the item holds the action under Qt::UserRole, and the action holds
    // the item in its "item" property. Code that adds or removes a row has to keep both ends in
    // step.
    QCOMPARE(items[0]->data(Qt::UserRole).value<QObject *>(), &plain);
    QCOMPARE(plain.property("item").value<QListWidgetItem *>(), items[0]);
    QCOMPARE(menu.actions(), (QList<QAction *>{&plain, &themed, &late}));
    QCOMPARE(menu.menuActions(), menu.actions());

    // With another painter the shortcut allowance is gone.
    plain.setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    // Shows that the menu does have a shortcut at this point. The missing allowance below can then
    // come from the changed delegate alone.
    QVERIFY(menu._longestShortcutWidth() > 0);
    // The view is passed as parent because setItemDelegate() does not take ownership.
    menu.view->setItemDelegate(new lumetta::IndicatorMenuItemDelegate(menu.view));
    QAction other(QStringLiteral("Other"));
    menu.addAction(&other);
    const int space = 4 - viewTextWidth(menu, QStringLiteral(" "));
    QCOMPARE(rows(menu)[3]->sizeHint().width(), 60 + viewTextWidth(menu, QStringLiteral(" Other")) + space);
}

// A change to an action is written into its existing row, so the item fetched at the start stays
// valid throughout. Text changes resize the row, the list and the window in one go, unlike
// setItemHeight().
void tst_Menu::actionChangeRenewsRow()
{
    RoundMenu menu;
    QAction action(QStringLiteral("Short"));
    menu.addAction(&action);
    QListWidgetItem *item = rows(menu)[0];

    action.setEnabled(false);
    QCOMPARE(item->flags(), Qt::NoItemFlags);
    action.setEnabled(true);
    // Both flags have to come back. With one of them missing the row would look enabled but could
    // not be chosen.
    QCOMPARE(item->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable);

    action.setText(QStringLiteral("A much longer text"));
    QCOMPARE(item->text(), QStringLiteral("A much longer text"));
    const int w = 40 + viewTextWidth(menu, action.text());
    QCOMPARE(item->sizeHint().width(), w);
    QCOMPARE(menu.view->width(), w + 2);
    QCOMPARE(menu.width(), w + 2 + 24);

    action.setToolTip(QStringLiteral("Tip"));
    QCOMPARE(item->toolTip(), QStringLiteral("Tip"));

    // Once removed, the action no longer reaches the menu.
    menu.removeAction(&action);
    const QSize size = menu.size();
    // The new text is longer than the old one, so a connection left behind would show up as a
    // wider window.
    action.setText(QStringLiteral("Changed after removal"));
    QCOMPARE(menu.size(), size);
    QCOMPARE(menu.view->count(), 0);
}

void tst_Menu::widgetRow()
{
    RoundMenu menu;
    // No parent is given because the list takes the widget over with its row. Its size is set
    // first, since the row takes its hint from it.
    auto *widget = new QWidget;
    widget->resize(150, 40);
    int clicks = 0;
    menu.addWidget(widget, false, [&clicks] { ++clicks; });

    QListWidgetItem *item = rows(menu)[0];
    QCOMPARE(item->sizeHint(), QSize(150, 40));
    QCOMPARE(item->flags(), Qt::NoItemFlags);
    QCOMPARE(menu.view->itemWidget(item), widget);
    // value(0) gives null for an empty list where an index would crash, so a missing action ends
    // in a normal test failure at the next check.
    QAction *action = menu.menuActions().value(0);
    QVERIFY(action);
    QCOMPARE(action->property("selectable"), QVariant(false));
    // The width is 150 + 2 and the height 40 - 1 + 15 = 54, the same sums as for text rows.
    QCOMPARE(menu.view->size(), QSize(152, 40 - 1 + 15));
}

void tst_Menu::windowSizeAndShadow()
{
    RoundMenu menu;
    menu.view->setFixedSize(200, 300);
    menu.adjustSize();
    QCOMPARE(menu.size(), QSize(224, 328));
    QCOMPARE(menu.layout(), menu.hBoxLayout);

    // These margins differ from side to side but again add up to 24 across and 28 down, so the
    // size must not change. The next set adds 4 and 6, giving 204 x 306, which shows that the
    // layout is read on each call.
    menu.layout()->setContentsMargins(12, 20, 12, 8);
    menu.adjustSize();
    QCOMPARE(menu.size(), QSize(224, 328));
    menu.layout()->setContentsMargins(1, 2, 3, 4);
    menu.adjustSize();
    QCOMPARE(menu.size(), QSize(204, 306));

    auto *first = menu.shadowEffect.data();
    QVERIFY(first);
    QCOMPARE(first->blurRadius(), 30.0);
    QCOMPARE(first->offset(), QPointF(0, 8));
    QCOMPARE(first->color(), QColor(0, 0, 0, 30));
    // A widget has one graphics effect and deletes the old one when a new one is set. The guard
    // turns null at that moment, while the plain pointer above it must not be used any more.
    QPointer<QGraphicsDropShadowEffect> guard(first);
    menu.setShadowEffect(0, QPointF(0, 0), QColor(0, 0, 0, 0));
    QVERIFY(!guard);
    QCOMPARE(menu.view->graphicsEffect(), menu.shadowEffect.data());
    QCOMPARE(menu.view->findChildren<QGraphicsDropShadowEffect *>().size(), 1);

    QCOMPARE(menu.windowFlags(), Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    QVERIFY(menu.testAttribute(Qt::WA_TranslucentBackground));
    // Kept alive by the menu (the sheet wraps it, so style() is not the object itself).
    QStyle *own = menu.findChild<QStyle *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(own);
    QCOMPARE(own->name(), QStringLiteral("fusion"));
    QCOMPARE(menu.timer->interval(), 400);
    QVERIFY(menu.timer->isSingleShot());
}

// The lookup of `before` has to come before any change. If it failed later, b could be left in one
// of the lists or keep an "item" property for a row that does not exist.
void tst_Menu::createActionItemBeforeError()
{
    ProbeMenu menu;
    QAction a(QStringLiteral("A")), stranger(QStringLiteral("S")), b(QStringLiteral("B"));
    menu.addAction(&a);
    QCOMPARE(errorOf([&] { menu._createActionItem(&b, &stranger); }),
             QStringLiteral("`before` is not in the action list"));
    QCOMPARE(menu.menuActions(), QList<QAction *>{&a});
    QCOMPARE(menu.actions(), QList<QAction *>{&a});
    QCOMPARE(menu.view->count(), 1);
    QVERIFY(!b.property("item").isValid());
}

// ------------------------------------------------------------------ editing

void tst_Menu::insertActions()
{
    RoundMenu menu;
    QAction a(QStringLiteral("a")), b(QStringLiteral("b")), x(QStringLiteral("x")), y(QStringLiteral("y")),
        z(QStringLiteral("z")), stray(QStringLiteral("stray"));
    menu.addActions({&a, &b});
    // The three must end up in the given order, not reversed, as they would if each were put at
    // the front of the ones already inserted.
    menu.insertActions(&b, {&x, &y, &z});
    QCOMPARE(menu.actions(), (QList<QAction *>{&a, &x, &y, &z, &b}));
    QCOMPARE(menu.menuActions(), menu.actions());
    QStringList texts;
    for (QListWidgetItem *item : rows(menu))
        texts << item->text();
    QCOMPARE(texts, (QStringList{"a", "x", "y", "z", "b"}));

    // A before without a row changes nothing.
    QAction never(QStringLiteral("never"));
    // QWidget::insertAction() would append an action whose `before` is unknown. Here actions() has
    // to stay unchanged too, or it would get out of step with the rows.
    menu.insertAction(&stray, &never);
    menu.removeAction(&a);
    menu.insertAction(&a, &never);
    QCOMPARE(menu.view->count(), 4);
    QCOMPARE(menu.actions(), (QList<QAction *>{&x, &y, &z, &b}));
}

// A sub-menu gets a row with a widget of its own and is tracked apart from the actions, so neither
// actions() nor menuActions() lists it. Text, icon and width are fixed when the row is made.
void tst_Menu::subMenuRows()
{
    RoundMenu menu;
    RoundMenu plainSub(QStringLiteral("Plain sub"));
    QAction a(QStringLiteral("Action"));
    menu.addAction(&a);
    menu.addMenu(&plainSub);

    QListWidgetItem *row = rows(menu)[1];
    QCOMPARE(row->text(), QStringLiteral("Plain sub"));
    // The fixed part is 60 for a sub-menu row, against 40 for an action. With an icon it becomes
    // 72.
    QCOMPARE(row->sizeHint(), QSize(60 + viewTextWidth(menu, QStringLiteral("Plain sub")), 28));
    QCOMPARE(plainSub.parentMenu.data(), &menu);
    QCOMPARE(plainSub.menuItem, row);
    QVERIFY(plainSub.isSubMenu);
    // The role holds the sub-menu itself and not an action, so code reading it must check which
    // kind of object it got.
    QCOMPARE(row->data(Qt::UserRole).value<QObject *>(), &plainSub);
    auto *widget = qobject_cast<SubMenuItemWidget *>(menu.view->itemWidget(row));
    QVERIFY(widget);
    QCOMPARE(widget->menu.data(), &plainSub);
    QCOMPARE(widget->size(), row->sizeHint());
    QCOMPARE(menu.actions(), QList<QAction *>{&a});
    QCOMPARE(menu.menuActions(), QList<QAction *>{&a});

    // Its own icon counts for the row being made; earlier rows stay.
    RoundMenu iconSub(QStringLiteral("Icon sub"));
    iconSub.setIcon(lumetta::SorvelIcon::PASTE);
    QVERIFY(iconSub.iconValue().isIcon());
    menu.insertMenu(&a, &iconSub);
    QListWidgetItem *first = rows(menu)[0];
    QCOMPARE(first->text(), QStringLiteral(" Icon sub"));
    QCOMPARE(first->sizeHint(), QSize(72 + viewTextWidth(menu, QStringLiteral(" Icon sub")), 28));
    QCOMPARE(row->text(), QStringLiteral("Plain sub"));
    QCOMPARE(menu._subMenus.size(), 2);

    // Title and icon set later leave the row alone.
    plainSub.setTitle(QStringLiteral("Renamed"));
    QCOMPARE(plainSub.title(), QStringLiteral("Renamed"));
    QCOMPARE(row->text(), QStringLiteral("Plain sub"));

    // The flag follows from the parent menu that is passed in, so a null parent turns the sub-menu
    // back into a menu of its own.
    plainSub._setParentMenu(nullptr, nullptr);
    QVERIFY(!plainSub.isSubMenu);
}

void tst_Menu::separatorRow()
{
    RoundMenu menu;
    QAction a(QStringLiteral("Action with some width"));
    menu.addAction(&a);
    // Read before the separator is added, because the separator takes over the list width of that
    // moment as its own.
    const int viewWidth = menu.view->width();
    menu.addSeparator();

    QListWidgetItem *sep = rows(menu)[1];
    QCOMPARE(sep->sizeHint(), QSize(viewWidth, 9));
    QCOMPARE(sep->flags(), Qt::NoItemFlags);
    // The painter knows a separator by this exact string. Correcting its spelling in one place
    // alone would break _isSeparator() and turn the line into an ordinary row.
    QCOMPARE(sep->data(Qt::DecorationRole), QVariant(QStringLiteral("seperator")));
    // With nothing stored here, code that goes from a row to its action has to expect an invalid
    // value.
    QVERIFY(!sep->data(Qt::UserRole).isValid());
    QVERIFY(lumetta::MenuItemDelegate::_isSeparator(menu.view->model()->index(1, 0)));
    QVERIFY(!lumetta::MenuItemDelegate::_isSeparator(menu.view->model()->index(0, 0)));
    QCOMPARE(menu.menuActions(), QList<QAction *>{&a});
    QCOMPARE(menu.view->height(), 28 + 9 - 1 + 15);
}

// Removing a row shrinks the list at once but leaves the window as it was, so the menu still has
// its three-row size after the last row is gone.
void tst_Menu::removeRows()
{
    RoundMenu menu;
    QAction a(QStringLiteral("Action"));
    RoundMenu sub(QStringLiteral("Sub"));
    auto *widget = new QWidget;
    widget->resize(100, 30);
    QPointer<QWidget> widgetGuard(widget);
    menu.addAction(&a);
    menu.addMenu(&sub);
    menu.addWidget(widget);
    // addWidget() does not return the action it makes for the widget, so it is picked up as the
    // latest entry.
    QAction *widgetAction = menu.menuActions().last();
    const QSize size = menu.size();

    menu.removeAction(widgetAction);
    QCOMPARE(menu.size(), size);
    QVERIFY(widgetGuard);
    // The widget is deleted through deleteLater(), and no event loop runs here to carry that out.
    // Sending the deferred deletions by hand makes the moment predictable.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!widgetGuard);

    QListWidgetItem *subRow = sub.menuItem;
    QPointer<QWidget> subWidget(menu.view->itemWidget(subRow));
    menu.removeMenu(&sub);
    QCOMPARE(sub.parentMenu.data(), &menu);
    QCOMPARE(sub.menuItem, subRow);
    QVERIFY(sub.isSubMenu);
    // The item is read after its removal, so it must outlive its row. Its role is emptied, which
    // keeps it from leading back to the sub-menu.
    QVERIFY(!subRow->data(Qt::UserRole).isValid());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!subWidget);

    menu.removeAction(&a);
    QVERIFY(!a.property("item").isValid());
    QCOMPARE(menu.view->count(), 0);
    QVERIFY(menu.actions().isEmpty());
    QCOMPARE(menu.size(), size);
    // The list fixed itself at once.
    QCOMPARE(menu.view->height(), 14);

    // Ignored: nothing has a row.
    menu.removeAction(&a);
    menu.removeMenu(&sub);
    QCOMPARE(menu.view->count(), 0);
}

// The rows are a, separator, s1, b, separator, s2. clear() takes out the actions and sub-menus and
// leaves the two separators, so it is not the same as emptying the list.
void tst_Menu::defaultActionAndClear()
{
    RoundMenu menu;
    QAction a(QStringLiteral("a")), b(QStringLiteral("b")), stray(QStringLiteral("stray"));
    RoundMenu s1(QStringLiteral("s1")), s2(QStringLiteral("s2"));
    menu.addAction(&a);
    menu.addSeparator();
    menu.addMenu(&s1);
    menu.addAction(&b);
    menu.addSeparator();
    menu.addMenu(&s2);

    menu.setDefaultAction(&b);
    QCOMPARE(menu.view->currentItem(), b.property("item").value<QListWidgetItem *>());
    QVERIFY(menu.view->currentItem()->isSelected());
    // setDefaultAction() makes the row current and selected, and that is all it does:
    // defaultAction() still returns null.
    QCOMPARE(menu.defaultAction(), nullptr);
    menu.setDefaultAction(&stray);
    QCOMPARE(menu.view->currentItem(), b.property("item").value<QListWidgetItem *>());

    menu.clear();
    QCOMPARE(menu.view->count(), 2);
    for (QListWidgetItem *item : rows(menu))
        QCOMPARE(item->data(Qt::DecorationRole), QVariant(QStringLiteral("seperator")));
    QVERIFY(menu.actions().isEmpty());
    QVERIFY(menu._subMenus.isEmpty());
}

// The number is an index into the array of calls in the test itself, since the lambdas need
// objects that exist there. Both lists have to keep the same order.
void tst_Menu::editingErrors_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("addMenu with a plain menu") << 0 << "`menu` should be an instance of `RoundMenu`.";
    QTest::newRow("addMenu with none") << 1 << "`menu` should be an instance of `RoundMenu`.";
    QTest::newRow("insertMenu with a plain menu") << 2 << "`menu` should be an instance of `RoundMenu`.";
    QTest::newRow("insertMenu before a stranger") << 3 << "`before` should be in menu action list";
}

void tst_Menu::editingErrors()
{
    QFETCH(int, call);
    QFETCH(QString, message);

    RoundMenu menu;
    QAction a(QStringLiteral("a")), stranger(QStringLiteral("s"));
    menu.addAction(&a);
    QMenu plain;
    RoundMenu sub;
    const std::function<void()> calls[] = {
        [&] { menu.addMenu(&plain); },
        [&] { menu.addMenu(nullptr); },
        [&] { menu.insertMenu(&a, &plain); },
        [&] { menu.insertMenu(&stranger, &sub); },
    };
    QCOMPARE(errorOf(calls[call]), message);
    // A rejected call must have no side effect: no row, no tracked sub-menu and no parent set on
    // the one that was passed.
    QCOMPARE(menu.view->count(), 1);
    QVERIFY(menu._subMenus.isEmpty());
    QVERIFY(!sub.isSubMenu);
}

void tst_Menu::nullActionIgnored_data()
{
    QTest::addColumn<int>("call");
    QTest::newRow("addAction") << 0;
    QTest::newRow("addActions with a null among others") << 1;
    QTest::newRow("insertAction") << 2;
    QTest::newRow("insertActions with a null among others") << 3;
}

void tst_Menu::nullActionIgnored()
{
    QFETCH(int, call);

    RoundMenu menu;
    QAction a(QStringLiteral("a")), b(QStringLiteral("b"));
    menu.addAction(&a);
    // Qt Test also fails if an announced message does not arrive, so this line demands the warning
    // as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("null action is ignored"));
    switch (call) {
    case 0: menu.addAction(nullptr); break;
    case 1: menu.addActions({nullptr, &b}); break;
    case 2: menu.insertAction(&a, nullptr); break;
    case 3: menu.insertActions(&a, {nullptr, &b}); break;
    }
    // The null is skipped and its neighbour still goes in: after a when adding, before a when
    // inserting.
    const QList<QAction *> expected = call == 1 ? QList<QAction *>{&a, &b}
                                    : call == 3 ? QList<QAction *>{&b, &a}
                                                : QList<QAction *>{&a};
    QCOMPARE(menu.menuActions(), expected);
    QCOMPARE(menu.view->count(), expected.size());
    QCOMPARE(menu.actions().size(), expected.size());
}

void tst_Menu::deletedActionDropsRow()
{
    RoundMenu menu;
    QAction keep(QStringLiteral("keep"));
    auto *gone = new QAction(QStringLiteral("gone"));
    menu.addActions({&keep, gone});
    // The row has to vanish during this statement, since no events are processed before the check.
    // The later clear() would touch the dead action if a pointer to it were left.
    delete gone;
    QCOMPARE(menu.view->count(), 1);
    QCOMPARE(menu.menuActions(), QList<QAction *>{&keep});
    menu.clear();
    QCOMPARE(menu.view->count(), 0);
}

// An action has a single "item" property but two rows here. Each menu therefore needs its own way
// from the action to its row, or it would edit or remove the row of the other.
void tst_Menu::actionSharedByTwoMenus()
{
    RoundMenu first, second;
    QAction shared(QStringLiteral("Shared")), other(QStringLiteral("Other"));
    first.addActions({&shared, &other});
    second.addAction(&shared);

    shared.setText(QStringLiteral("Renamed"));
    QCOMPARE(first.view->item(0)->text(), QStringLiteral("Renamed"));
    QCOMPARE(second.view->item(0)->text(), QStringLiteral("Renamed"));

    // Each menu takes out its own row only.
    first.removeAction(&shared);
    QCOMPARE(first.view->count(), 1);
    QCOMPARE(second.view->count(), 1);
    QCOMPARE(second.view->item(0)->text(), QStringLiteral("Renamed"));
    first.insertAction(&other, &shared);
    QCOMPARE(first.menuActions(), (QList<QAction *>{&shared, &other}));
    second.removeAction(&shared);
    QCOMPARE(second.view->count(), 0);
    QCOMPARE(first.view->count(), 2);
    // The other menu has just removed the same action and must not have taken away what this menu
    // needs to find its row.
    first.setDefaultAction(&shared);
    QCOMPARE(first.view->currentRow(), 0);
}

void tst_Menu::deletedSubMenuDropsRow()
{
    RoundMenu menu;
    QAction action(QStringLiteral("Action"));
    auto *sub = new RoundMenu(QStringLiteral("Sub"));
    menu.addMenu(sub);
    menu.addAction(&action);
    // Makes the sub-menu row the hovered one, so that deleting the sub-menu has a lastHoverItem to
    // reset.
    menu._onItemEntered(sub->menuItem);
    delete sub;
    QCOMPARE(menu.view->count(), 1);
    // The entry may go a little later than the row, so this check waits for it.
    QTRY_VERIFY(menu._subMenus.isEmpty());
    QCOMPARE(menu.lastHoverItem, nullptr);
    // Called by hand in place of the timer. With the hovered row gone there is nothing to open,
    // and the call must not touch the deleted sub-menu.
    menu._onShowMenuTimeOut();
    menu._onItemEntered(menu.view->item(0));
    QCOMPARE(menu.lastHoverItem, menu.view->item(0));

    // A removed sub-menu that goes later leaves the rows alone.
    auto *removed = new RoundMenu(QStringLiteral("Removed"));
    menu.addMenu(removed);
    menu.removeMenu(removed);
    delete removed;
    QCOMPARE(menu.view->count(), 1);
}

void tst_Menu::menuDeletedWithItsSubMenus_data()
{
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("opened");

    QTest::newRow("row kept") << false << false;
    QTest::newRow("row removed") << true << false;
    QTest::newRow("sub-menu open") << false << true;
}

// Child sub-menus are deleted by the QObject destructor, when the RoundMenu part of their parent
// is already gone. Their own cleanup must not go back to that parent or its rows. A removed
// sub-menu still knows its old parent and row, so that case is covered too.
void tst_Menu::menuDeletedWithItsSubMenus()
{
    QFETCH(bool, removed);
    QFETCH(bool, opened);

    // Sub-menus made as children of their menu die after its list.
    auto *menu = new RoundMenu;
    QPointer<RoundMenu> sub = new RoundMenu(QStringLiteral("Sub"), menu);
    QPointer<RoundMenu> other = new RoundMenu(QStringLiteral("Other"), menu);
    QAction action(QStringLiteral("Action"));
    sub->addAction(&action);
    menu->addMenu(sub);
    menu->addMenu(other);
    if (removed)
        menu->removeMenu(sub);
    if (opened) {
        menu->exec(QPoint(100, 100), true, MenuAnimationType::NONE);
        sub->exec(QPoint(300, 100), true, MenuAnimationType::NONE);
    }
    delete menu;
    QVERIFY(!sub && !other);
}

void tst_Menu::translucentMargins()
{
    RoundMenu menu;
    QAction action(QStringLiteral("Action"));
    menu.addAction(&action);
    // Without an animation the window is in place and unmasked as soon as exec() returns, so it
    // can be grabbed at once.
    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    const QImage image = menu.grab().toImage();
    // The margins left for the shadow show through, the list is painted.
    QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
    QCOMPARE(image.pixelColor(image.width() - 2, 2).alpha(), 0);
    // The sample lies five sixths of the way across the list, away from the middle, where a stroke
    // of the text could be hit.
    const QColor inside = image.pixelColor(menu.view->geometry().center() + QPoint(menu.view->width() / 3, 0));
    QCOMPARE(inside.alpha(), 255);
    QCOMPARE(inside.rgb(), QColor(249, 249, 249).rgb());
    menu.close();
}

namespace {

// The mean colour of the painted pixels of an icon.
QColor inkOf(const QIcon &icon)
{
    const QImage image = icon.pixmap(14, 14).toImage();
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128) {
                r += c.red(), g += c.green(), b += c.blue(), ++n;
            }
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

} // namespace

// The theme is set explicitly at the start, so the result does not depend on what ran before.
void tst_Menu::themeChanges()
{
    lumetta::setTheme(lumetta::Theme::LIGHT);
    RoundMenu menu;
    lumetta::Action themed(lumetta::SorvelIcon::COPY, QStringLiteral("Themed"));
    menu.addAction(&themed);
    QVERIFY(lumetta::styleSheetManager().contains(&menu));
    // This copy is taken under the light theme and drawn again under the dark one. The icon must
    // therefore pick its glyph when it is painted, not when the row is made.
    const QIcon rowIcon = menu.view->item(0)->icon();
    // An invalid colour has a lightness of 0 and would pass the next check, so an icon that paints
    // nothing is caught here.
    QVERIFY(inkOf(rowIcon).isValid());
    QVERIFY(inkOf(rowIcon).lightness() < 60);

    lumetta::setTheme(lumetta::Theme::DARK);
    // The same row icon now draws the white glyph, and the list its dark background.
    QVERIFY(inkOf(rowIcon).lightness() > 200);
    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    const QImage image = menu.grab().toImage();
    const QPoint inside = menu.view->geometry().center() + QPoint(menu.view->width() / 3, 0);
    QCOMPARE(image.pixelColor(inside).rgb(), QColor(43, 43, 43).rgb());
    menu.close();
    lumetta::setTheme(lumetta::Theme::LIGHT);
}

// The test class is defined in a source file, so the moc output has to be included after it for
// its slots to be found.
QTEST_MAIN(tst_Menu)
#include "tst_menu.moc"
