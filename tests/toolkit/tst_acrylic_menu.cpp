/*
 * Checks the acrylic menus and their lists: the empty rows that take the place of viewport
 * margins, the picture grabbed from behind the menu, the rounded clip of the completer list and
 * the handling of invalid animation types. Row 0 of a list is an empty row, so action i is found
 * in row i + 1. exec works out where the menu will end up, grabs the screen there and then shows
 * the menu; so the tests read the picture straight after exec but poll for the final position.
 */
#include "acrylic_probe.h"

#include "toolkit/common/style_sheet.h"
#include "toolkit/components/material/acrylic_combo_box.h"
#include "toolkit/components/material/acrylic_menu.h"
#include "toolkit/components/widgets/scroll_bar.h"

#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <memory>
#include <stdexcept>

using lumetta::MenuAnimationType;

// Lets the animation type be a column of a data table, whose values QTest keeps by metatype.
Q_DECLARE_METATYPE(MenuAnimationType)

namespace {

struct Row
{
    int height;
    bool placeholder;
};

QList<Row> rows(const QListWidget *list)
{
    QList<Row> out;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        // Both conditions are needed: a row without flags that has a text still counts as an item
        // row.
        out.append({item->sizeHint().height(), item->flags() == Qt::NoItemFlags && item->text().isEmpty()});
    }
    return out;
}

// Puts the whole list into one string, so that a single comparison checks the number, order, kind
// and height of the rows and a failure prints all of them.
QString describe(const QListWidget *list)
{
    QStringList parts;
    for (const Row &r : rows(list))
        parts << (r.placeholder ? QStringLiteral("_%1").arg(r.height) : QString::number(r.height));
    return parts.join(' ');
}

// The menu owns the actions. Returns the first one, or null when n is 0.
QAction *addActions(RoundMenu *menu, int n)
{
    QAction *first = nullptr;
    for (int i = 0; i < n; ++i) {
        auto *action = new QAction(QStringLiteral("Action %1").arg(i), menu);
        menu->addAction(action);
        if (!first)
            first = action;
    }
    return first;
}

} // namespace

class tst_AcrylicMenu : public QObject
{
    Q_OBJECT

private slots:
    void init() { QCursor::setPos(400, 400); }
    // Runs after each test function, also after one that a failed check left early with its menu
    // still open. Such a menu would lie over the backdrop that the next test grabs.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu *>(w))
                w->hide();
    }

    void listRows_data();
    void listRows();
    void setItemHeight();
    void menuTakesTheAcrylicList();
    void clickTriggersOnce();
    void grabAtEndPosition_data();
    void grabAtEndPosition();
    void unknownTypeOpensNothing_data();
    void unknownTypeOpensNothing();
    void executedMenuOverWhite_data();
    void executedMenuOverWhite();
    void lineEditMenuGrabsItsRows();
    void checkableIndicator_data();
    void checkableIndicator();
    void completerRows_data();
    void completerRows();
    void completerClip_data();
    void completerClip();
    void completerCapsAtItsRowHeight();
    void trayMenuGrabsWhereItShows();
    void checkableTrayMenuGrabsNothingWhenShown();
    void comboMenu();
};

// Descriptions: "_h" is an empty row h px high, a number an item row.
void tst_AcrylicMenu::listRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("plainTop"); // margins of the plain list as high as it
    QTest::newRow("new list") << "list" << 0 << "_6 _6" << 6;
    QTest::newRow("three items") << "list" << 3 << "_6 28 28 28 _6" << 6;
    QTest::newRow("combo list") << "combo" << 2 << "_2 28 28 _6" << 2;
}

void tst_AcrylicMenu::listRows()
{
    QFETCH(QString, kind);
    QFETCH(int, items);
    QFETCH(QString, expected);
    QFETCH(int, plainTop);
    MenuActionListWidget plain;
    // The plain list keeps the space at its ends as margins, and the acrylic list as rows. Equal
    // heights at the end show that one makes up for the other.
    plain.setViewportMargins(0, plainTop, 0, 6);
    std::unique_ptr<AcrylicMenuActionListWidget> list(kind == "combo" ? new AcrylicComboMenuActionListWidget
                                                                      : new AcrylicMenuActionListWidget);
    for (int i = 0; i < items; ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("item %1").arg(i));
        item->setSizeHint(QSize(80, 28));
        list->addItem(item);
        // An item belongs to one list only, so the plain list gets a copy. Both lists delete their
        // own items.
        plain.addItem(item->clone());
    }
    QCOMPARE(describe(list.get()), expected);
    // Just 1 px wide, so the empty row does not decide the width of the list.
    QCOMPARE(list->item(0)->sizeHint().width(), 1);
    // The margins are zero because the empty rows already hold that space; having both would count
    // it twice.
    QCOMPARE(list->viewportMargins(), QMargins());
    QVERIFY(list->property("transparent").toBool());
    for (int i = 0; i < items; ++i)
        QCOMPARE(list->item(i + 1)->text(), QStringLiteral("item %1").arg(i));
    // The empty rows count for the list's height as the plain list's margins do.
    plain.adjustSize();
    QCOMPARE(list->height(), plain.height());
}

void tst_AcrylicMenu::setItemHeight()
{
    AcrylicMenu menu;
    addActions(&menu, 2);
    menu.addWidget(new QLabel(QStringLiteral("widget row")));
    QListWidget *view = menu.view;
    // Row 3 holds the widget, after the empty row and two actions. Its height comes from the
    // widget, so setItemHeight has to pass it over, as it does the empty rows.
    const int widgetRowHeight = view->item(3)->sizeHint().height();
    menu.setItemHeight(33);
    QCOMPARE(describe(view), QStringLiteral("_6 33 33 %1 _6").arg(widgetRowHeight));
    const QSize size = view->size();
    // Setting the same height again, now on the list itself, must leave the size as it is.
    menu.view->setItemHeight(33);
    QCOMPARE(view->size(), size);
}

void tst_AcrylicMenu::menuTakesTheAcrylicList()
{
    AcrylicMenu menu(QStringLiteral("title"));
    // The plain list replaced during construction is still a child of the menu here, because it is
    // deleted only through the event loop.
    QPointer<MenuActionListWidget> old = menu.findChildren<MenuActionListWidget *>().value(0);
    auto *view = qobject_cast<AcrylicMenuActionListWidget *>(menu.view);
    QVERIFY(view);
    QCOMPARE(menu.title(), QStringLiteral("title"));
    // The new list takes the exact place of the old one: the only entry of the layout, with no
    // stretch and no alignment. An entry left behind by the old list would make the count 2.
    QCOMPARE(menu.hBoxLayout->indexOf(view), 0);
    QCOMPARE(menu.hBoxLayout->count(), 1);
    QCOMPARE(menu.hBoxLayout->stretch(0), 0);
    QCOMPARE(menu.hBoxLayout->itemAt(0)->alignment(), Qt::Alignment());
    // A widget deletes its graphics effect when it goes, so the shadow has to sit on the new list
    // by the time the plain one is deleted.
    QCOMPARE(view->graphicsEffect(), menu.shadowEffect.data());
    QVERIFY(menu.shadowEffect);
    // An item view paints its contents on the viewport, so the brush has to draw there and not on
    // the list widget itself.
    QCOMPARE(view->acrylicBrush.device.data(), view->viewport());
    QCOMPARE(view->acrylicBrush.blurRadius, 35);
    // The plain list goes at the next turn of the event loop.
    QVERIFY(old && old != view);
    QTRY_VERIFY(!old);
}

void tst_AcrylicMenu::clickTriggersOnce()
{
    AcrylicMenu menu;
    QAction *first = addActions(&menu, 2);
    QSignalSpy spy(first, &QAction::triggered);
    menu.exec(QPoint(100, 100), true, MenuAnimationType::NONE);
    QTRY_VERIFY(menu.isVisible());
    // Row 0 is the empty row; a click on it does nothing.
    emit menu.view->itemClicked(menu.view->item(0));
    QCOMPARE(spy.count(), 0);
    // Row 1 is the first action. A count of exactly 1 also rules out that the click is connected
    // twice, once for each list.
    emit menu.view->itemClicked(menu.view->item(1));
    QCOMPARE(spy.count(), 1);
}

void tst_AcrylicMenu::grabAtEndPosition_data()
{
    // On a screen 800 px high the last two rows leave too little space: below y 790 when dropping
    // down, above y 20 when pulling up. The menu is then held at the edge, and the asked y no
    // longer counts.
    QTest::addColumn<MenuAnimationType>("type");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("top"); // how the top follows from pos and the height h
    QTest::newRow("drop down") << MenuAnimationType::DROP_DOWN << QPoint(300, 300) << "y-4";
    QTest::newRow("none") << MenuAnimationType::NONE << QPoint(300, 300) << "y-4";
    QTest::newRow("pull up") << MenuAnimationType::PULL_UP << QPoint(300, 600) << "y-h+10";
    QTest::newRow("fade in pull up") << MenuAnimationType::FADE_IN_PULL_UP << QPoint(300, 600) << "y-h+15";
    QTest::newRow("drop down near the bottom") << MenuAnimationType::DROP_DOWN << QPoint(300, 790) << "bottom-h+10";
    QTest::newRow("pull up near the top") << MenuAnimationType::PULL_UP << QPoint(300, 20) << "top+4";
}

// The backdrop is taken before the menu shows, where it stands once opened,
// at the size of the whole menu window.
void tst_AcrylicMenu::grabAtEndPosition()
{
    QFETCH(MenuAnimationType, type);
    QFETCH(QPoint, pos);
    QFETCH(QString, top);
    acrylic::Backdrop backdrop;
    QVERIFY(backdrop.showAndWait());
    AcrylicMenu menu;
    addActions(&menu, 3);
    const QSize hint = menu.layout()->sizeHint();
    const int h = menu.height();
    // The menu already has its full size before exec, so h can be used to work out the expected
    // top.
    QCOMPARE(hint, menu.size());
    // QRect::bottom() is the last row inside, 799 and not 800, so a menu held at the lower edge
    // has its top at 799 - h + 10.
    const QRect screen(0, 0, 800, 800);
    int y = 0;
    if (top == "y-4")
        y = pos.y() - 4;
    else if (top == "y-h+10")
        y = pos.y() - h + 10;
    else if (top == "y-h+15")
        y = pos.y() - h + 15;
    else if (top == "bottom-h+10")
        y = screen.bottom() - h + 10;
    else
        y = screen.top() + 4;
    // The window starts 12 px left of the asked point: a drop-down at (300, 300) is expected at
    // (288, 296).
    const QPoint expected(pos.x() - 12, y);

    menu.exec(pos, true, type);
    // Read at once, while an animated menu may still be on its way. The grab has to match the end
    // position, not the place where the animation starts; the window's own position is polled
    // below.
    const QPixmap grabbed = menu.acrylicView()->acrylicBrush.originalImage;
    QCOMPARE(grabbed.size(), hint);
    QCOMPARE(acrylic::grabbedAt(grabbed), expected);
    QVERIFY(menu.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(menu.pos(), expected, 5000);
}

void tst_AcrylicMenu::unknownTypeOpensNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("menu") << "menu";
    QTest::newRow("checkable menu") << "checkable";
    QTest::newRow("combo menu") << "combo";
    QTest::newRow("line-edit menu") << "lineEdit";
}

// Menus open from slots: the error is logged inside exec, and nothing is
// grabbed or shown.
void tst_AcrylicMenu::unknownTypeOpensNothing()
{
    QFETCH(QString, kind);
    acrylic::Backdrop backdrop(Qt::red);
    QVERIFY(backdrop.showAndWait());
    QLineEdit edit(QStringLiteral("some text"));
    // With selected text the line-edit menu has actions to offer, so its first exec does open it.
    edit.selectAll();
    std::unique_ptr<RoundMenu> menu;
    if (kind == "lineEdit")
        menu = std::make_unique<AcrylicLineEditMenu>(&edit);
    else if (kind == "checkable")
        menu = std::make_unique<AcrylicCheckableMenu>();
    else if (kind == "combo")
        menu = std::make_unique<AcrylicComboBoxMenu>();
    else
        menu = std::make_unique<AcrylicMenu>();
    // The line-edit menu builds its own actions in exec; the others start empty.
    if (kind != "lineEdit")
        addActions(menu.get(), 2);
    auto *list = qobject_cast<AcrylicMenuActionListWidget *>(menu->view);
    QVERIFY(list);

    // A valid run comes first, so that there is a picture and a set of actions which the failing
    // run could wrongly replace.
    menu->exec(QPoint(300, 300));
    QTRY_VERIFY(menu->isVisible());
    // The cache key changes with a new pixmap even if it looks the same. Comparing colours would
    // not notice a second grab of the red backdrop.
    const qint64 before = list->acrylicBrush.originalImage.cacheKey();
    QCOMPARE(list->acrylicBrush.originalImage.toImage().pixelColor(20, 20), QColor(Qt::red));
    const QList<QAction *> rows = menu->menuActions();
    menu->hide();

    // Has to be announced before the call. QTest also fails the function if the warning does not
    // come, so this line checks that the error is logged.
    QTest::ignoreMessage(QtWarningMsg, "Cannot open the menu: `9` is an invalid menu animation type.");
    try {
        menu->exec(QPoint(100, 100), true, MenuAnimationType(9));
    } catch (const std::exception &e) {
        QFAIL(qPrintable(QStringLiteral("exec let out: %1").arg(QString::fromUtf8(e.what()))));
    }
    QVERIFY(!menu->isVisible());
    QCOMPARE(list->acrylicBrush.originalImage.cacheKey(), before);
    // The same action pointers as before show that the type is checked before the line-edit menu
    // would rebuild its actions.
    QCOMPARE(menu->menuActions(), rows);
}

void tst_AcrylicMenu::executedMenuOverWhite_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Under the light tint a white backdrop stays white; the dark tint darkens it.
void tst_AcrylicMenu::executedMenuOverWhite()
{
    QFETCH(bool, dark);
    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    acrylic::Backdrop backdrop(Qt::white);
    QVERIFY(backdrop.showAndWait());
    AcrylicMenu menu;
    addActions(&menu, 3);
    menu.exec(QPoint(300, 300));
    QTRY_VERIFY(menu.isVisible());
    // The list is rendered into an image while the theme under test is still set, so switching
    // back afterwards does not change what is compared.
    const QImage list = menu.view->grab().toImage();
    // The theme holds for the whole process. It is set back before the colour check, because a
    // failing QVERIFY2 returns at once and would leave the following tests in the dark theme.
    lumetta::setTheme(lumetta::Theme::LIGHT);
    // Between two rows' texts, right of them.
    const QColor seen = list.pixelColor(list.width() - 10, list.height() / 2);
    const QColor expected = dark ? QColor(80, 80, 80) : QColor(Qt::white);
    QVERIFY2(acrylic::near(seen, expected, 8), qPrintable(seen.name()));
}

void tst_AcrylicMenu::lineEditMenuGrabsItsRows()
{
    acrylic::Backdrop backdrop;
    QVERIFY(backdrop.showAndWait());
    QLineEdit edit(QStringLiteral("some text"));
    // Selected text and a filled clipboard make all five actions apply.
    edit.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    auto *menu = new AcrylicLineEditMenu(&edit);
    // The hint of the menu before exec has built its actions, kept to compare with the grab.
    const QSize empty = menu->layout()->sizeHint();
    menu->exec(QPoint(200, 200));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->menuActions().size(), 5);
    const QPixmap grabbed = menu->acrylicView()->acrylicBrush.originalImage;
    QCOMPARE(grabbed.size(), menu->layout()->sizeHint());
    // Five rows are added, so the picture has to be more than four rows of 28 px higher than the
    // empty menu. A grab taken before the rows were built would be too small.
    QVERIFY(grabbed.height() > empty.height() + 4 * 28);
    // Asked for (200, 200), the menu stands 12 px further left and 4 px higher.
    QCOMPARE(acrylic::grabbedAt(grabbed), QPoint(188, 196));
    menu->hide();

    // Nothing applies: nothing is built, grabbed or shown.
    QLineEdit empty2;
    // An empty, read-only edit leaves nothing to cut, copy, paste or select.
    empty2.setReadOnly(true);
    auto *none = new AcrylicLineEditMenu(&empty2);
    none->exec(QPoint(200, 200));
    QVERIFY(!none->isVisible());
    QVERIFY(none->acrylicView()->acrylicBrush.originalImage.isNull());
}

void tst_AcrylicMenu::checkableIndicator_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("check") << int(lumetta::MenuIndicatorType::CHECK);
    QTest::newRow("radio") << int(lumetta::MenuIndicatorType::RADIO);
}

void tst_AcrylicMenu::checkableIndicator()
{
    QFETCH(int, type);
    AcrylicCheckableMenu menu(QString(), nullptr, lumetta::MenuIndicatorType(type));
    QVERIFY(qobject_cast<AcrylicMenuActionListWidget *>(menu.view));
    QCOMPARE(menu.view->objectName(), QStringLiteral("checkableListWidget"));
    QAbstractItemDelegate *delegate = menu.view->itemDelegate();
    // The indicator type chooses the delegate that draws the mark; the list is the same acrylic
    // one in both cases.
    if (type == int(lumetta::MenuIndicatorType::RADIO))
        QVERIFY(qobject_cast<lumetta::RadioIndicatorMenuItemDelegate *>(delegate));
    else
        QVERIFY(qobject_cast<lumetta::CheckIndicatorMenuItemDelegate *>(delegate));
    auto *action = new QAction(QStringLiteral("checked"), &menu);
    action->setCheckable(true);
    action->setChecked(true);
    menu.addAction(action);
    // The row is widened for the indicator.
    QCOMPARE(describe(menu.view), QStringLiteral("_6 28 _6"));
}

void tst_AcrylicMenu::completerRows_data()
{
    // The outer list holds the setItems calls in turn, the inner ones the texts of each call. The
    // first row is one call without texts, which leaves just the two empty rows.
    QTest::addColumn<QList<QStringList>>("calls");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QList<QStringList>{{}} << "_6 _6";
    QTest::newRow("two texts") << QList<QStringList>{{"a", "b"}} << "_6 33 33 _6";
    QTest::newRow("second call replaces") << QList<QStringList>{{"a", "b", "c"}, {"d"}} << "_6 33 _6";
}

void tst_AcrylicMenu::completerRows()
{
    QFETCH(QList<QStringList>, calls);
    QFETCH(QString, expected);
    LineEdit edit;
    AcrylicCompleterMenu menu(&edit);
    QCOMPARE(menu.view->objectName(), QStringLiteral("completerListWidget"));
    QVERIFY(qobject_cast<lumetta::IndicatorMenuItemDelegate *>(menu.view->itemDelegate()));
    QVERIFY(!menu.view->scrollDelegate->vScrollBar->isForceHidden());
    QCOMPARE(menu.itemHeight, 33);
    for (const QStringList &texts : calls)
        menu.setItems(texts);
    // Each call starts the list afresh: after three texts and then one, "_6 33 _6" remains, with a
    // single pair of empty rows.
    QCOMPARE(describe(menu.view), expected);
    QCOMPARE(menu.items, calls.last());
    for (int i = 0; i < calls.last().size(); ++i)
        QCOMPARE(menu.view->item(i + 1)->text(), calls.last().at(i));
}

void tst_AcrylicMenu::completerClip_data()
{
    // A QVariant column allows a third case besides true and false: an invalid value means that
    // the property is not set at all, as before the menu is first placed.
    QTest::addColumn<QVariant>("dropDown");
    QTest::addColumn<bool>("topSquare");
    QTest::newRow("below the edit") << QVariant(true) << true;
    QTest::newRow("above the edit") << QVariant(false) << false;
    QTest::newRow("before the first placement") << QVariant() << false;
}

void tst_AcrylicMenu::completerClip()
{
    QFETCH(QVariant, dropDown);
    QFETCH(bool, topSquare);
    LineEdit edit;
    AcrylicCompleterMenu menu(&edit);
    auto *list = menu.acrylicView();
    list->setFixedSize(200, 100);
    if (dropDown.isValid())
        list->setProperty("dropDown", dropDown);
    // Below the edit the top corners are square and the bottom ones round; above it this is turned
    // round. With the property unset the shape is the same as above the edit.
    const QPainterPath path = list->clipPath();
    // Just inside a corner: covered only where the corner is square.
    QCOMPARE(path.contains(QPointF(1.5, 1.5)), topSquare);
    QCOMPARE(path.contains(QPointF(196.5, 1.5)), topSquare);
    QCOMPARE(path.contains(QPointF(1.5, 96)), !topSquare);
    QCOMPARE(path.contains(QPointF(196.5, 96)), !topSquare);
    // Half-way down the corners play no part. The path starts between x 0.5 and 1.5 and ends
    // between 196.5 and 198, so it is a little narrower than the 200 px list.
    QVERIFY(path.contains(QPointF(100, 50)));
    QVERIFY(!path.contains(QPointF(0.5, 50)));
    QVERIFY(!path.contains(QPointF(198, 50)));
}

void tst_AcrylicMenu::completerCapsAtItsRowHeight()
{
    LineEdit edit;
    AcrylicCompleterMenu menu(&edit);
    menu.setItems({"a", "b", "c", "d", "e", "f"});
    menu.view->setMaxVisibleItems(3);
    // Six texts are capped at three rows: 3 * 33 + 3 = 102. Counting with the 28 px rows of the
    // other menus would give 87 and cut into the third text.
    QCOMPARE(menu.view->height(), 3 * 33 + 3);
}

void tst_AcrylicMenu::trayMenuGrabsWhereItShows()
{
    acrylic::Backdrop backdrop;
    QVERIFY(backdrop.showAndWait());
    AcrylicSystemTrayMenu menu;
    addActions(&menu, 2);
    const int w = menu.layout()->sizeHint().width();
    // At x 790 the menu would reach past the right edge of the 800 px screen.
    menu.move(790, 200);
    menu.show();
    QTRY_VERIFY(menu.isVisible());
    // The menu is moved left until it ends 5 px before the last column, 799; a width of 100 would
    // give x 694. This has to happen before the grab, or the picture would come from the position
    // first asked for.
    const QPoint moved(799 - (w + 5), 200);
    QCOMPARE(menu.pos(), moved);
    const QPixmap grabbed = menu.acrylicView()->acrylicBrush.originalImage;
    QCOMPARE(grabbed.size(), menu.layout()->sizeHint());
    QCOMPARE(acrylic::grabbedAt(grabbed), moved);
}

void tst_AcrylicMenu::checkableTrayMenuGrabsNothingWhenShown()
{
    acrylic::Backdrop backdrop;
    QVERIFY(backdrop.showAndWait());
    AcrylicCheckableSystemTrayMenu menu;
    addActions(&menu, 2);
    const int w = menu.layout()->sizeHint().width();
    menu.move(790, 200);
    menu.show();
    QTRY_VERIFY(menu.isVisible());
    QCOMPARE(menu.pos(), QPoint(799 - (w + 5), 200));
    // Showing the checkable tray menu corrects its position in the same way but takes no picture,
    // so the brush stays empty.
    QVERIFY(menu.acrylicView()->acrylicBrush.originalImage.isNull());
}

void tst_AcrylicMenu::comboMenu()
{
    AcrylicComboBoxMenu menu;
    QVERIFY(qobject_cast<AcrylicComboMenuActionListWidget *>(menu.view));
    QCOMPARE(menu.view->objectName(), QStringLiteral("comboListWidget"));
    QVERIFY(qobject_cast<lumetta::IndicatorMenuItemDelegate *>(menu.view->itemDelegate()));
    QVERIFY(!menu.view->scrollDelegate->vScrollBar->isForceHidden());
    QCOMPARE(menu.itemHeight, 33);
    addActions(&menu, 2);
    // The combo list has the lower empty row of 2 px on top, and actions added through the menu
    // take its item height of 33.
    QCOMPARE(describe(menu.view), QStringLiteral("_2 33 33 _6"));
}

QTEST_MAIN(tst_AcrylicMenu)
#include "tst_acrylic_menu.moc"
