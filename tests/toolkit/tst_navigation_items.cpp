/*
 * Checks navigation items in three settings: the avatar item with its picture, name and hover
 * fill; info badges that sit on an item and follow it; and the flyout menu that shows copies of a
 * node's children. Painting is checked by grabbing a host widget and reading its pixels, the rest
 * through sizes, positions and signals. The flyout tests share FlyoutHost: they first add children
 * under its root and then call build(), because the menu works on copies made from the tree it is
 * given.
 */
#include "button_probe.h"
#include "navigation_item_probe.h"

#include "toolkit/components/navigation/navigation_widget.h"
#include "toolkit/components/widgets/flyout.h"
#include "toolkit/components/widgets/info_badge.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <memory>

using lumetta::InfoBadgeManager;
using lumetta::InfoBadgePosition;
using lumetta::SorvelIcon;

namespace {

// The application window, a flyout in it and the flyout's content view, as
// the navigation panel builds them for a collapsed root node.
struct FlyoutHost
{
    // Declared first because the initialisers below use its address, and members are initialised
    // in order of declaration. The layout likewise needs the panel to exist.
    QWidget window;
    QWidget *panel = new QWidget(&window);
    QVBoxLayout *panelLayout = new QVBoxLayout(panel);
    NavigationTreeWidget *root;
    // Both stay null until build() has run.
    Flyout *flyout = nullptr;
    NavigationFlyoutMenu *menu = nullptr;

    explicit FlyoutHost(const QSize &windowSize = QSize(1000, 800))
    {
        window.resize(windowSize);
        root = new NavigationTreeWidget(SorvelIcon::HOME, QStringLiteral("Root"), true, panel);
        panelLayout->addWidget(root);
    }

    // Adds a node under the given parent, both as its Qt child and as its tree child. Call it
    // before build() so that the menu gets a copy of it.
    NavigationTreeWidget *child(NavigationTreeWidget *parent, const QString &text)
    {
        auto *n = new NavigationTreeWidget(SorvelIcon::FOLDER, text, true, parent);
        parent->addChild(n);
        return n;
    }

    // Puts the view into the flyout before the menu is made, since the menu takes its size limits
    // from the window the flyout belongs to. With parentless set, nothing owns the flyout and the
    // caller must delete it.
    void build(bool parentless = false)
    {
        auto *view = new FlyoutViewBase;
        auto *layout = new QHBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        flyout = new Flyout(view, parentless ? nullptr : &window);
        menu = new NavigationFlyoutMenu(root, view);
        layout->addWidget(menu);
    }
};

} // namespace

class tst_NavigationItems : public QObject
{
    Q_OBJECT

private slots:
    void init() { lumetta::setTheme(lumetta::Theme::LIGHT); }
    void cleanup() { lumetta::setTheme(lumetta::Theme::LIGHT); }

    // Has to stay first: Qt Test runs the slots in order of declaration, and the registration
    // lasts for the whole process. A test before it that builds an item would make its opening
    // check fail.
    void badgeManagerRegisteredByFirstItem();

    void avatarItem();
    void avatarPicture();
    void avatarName();
    void avatarFill_data();
    void avatarFill();

    void badgePlace_data();
    void badgePlace();
    void badgeFollowsTheItem();

    void flyoutSizes_data();
    void flyoutSizes();
    void flyoutTallContentScrolls();
    void flyoutDepthsAndExpansion();
    void flyoutClicks();
    void flyoutWithoutParentWindow();
};

// Before any item exists the position has no manager.
void tst_NavigationItems::badgeManagerRegisteredByFirstItem()
{
    QVERIFY(!InfoBadgeManager::isRegistered(InfoBadgePosition::NAVIGATION_ITEM));
    NavigationSeparator first;
    QVERIFY(InfoBadgeManager::isRegistered(InfoBadgePosition::NAVIGATION_ITEM));
}

void tst_NavigationItems::avatarItem()
{
    NavigationAvatarWidget item(QStringLiteral("zoe"));
    QCOMPARE(item.size(), QSize(40, 36));
    QVERIFY(!item.isSelectable);
    QCOMPARE(item.avatar->size(), QSize(24, 24));
    // The avatar is centred in the compacted item: (40 - 24) / 2 = 8 and (36 - 24) / 2 = 6.
    QCOMPARE(item.avatar->pos(), QPoint(8, 6));
    QCOMPARE(item.avatar->text(), QStringLiteral("zoe"));
    QVERIFY(item.avatar->isNull());
    QCOMPARE(item.font().pixelSize(), 14);
    QSignalSpy spy(&item, &NavigationWidget::selectedChanged);
    // The item is not selectable, so the call changes nothing and the signal stays silent.
    item.setSelected(true);
    QVERIFY(!item.isSelected);
    QCOMPARE(spy.count(), 0);
}

void tst_NavigationItems::avatarPicture()
{
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    NavigationAvatarWidget built(QStringLiteral("zoe"), picture);
    QVERIFY(!built.avatar->isNull());
    // A picture of 200 x 200 is fitted to the avatar and does not enlarge it.
    QCOMPARE(built.avatar->size(), QSize(24, 24));

    NavigationAvatarWidget empty(QStringLiteral("zoe"), QString());
    QVERIFY(empty.avatar->isNull());

    NavigationAvatarWidget item(QStringLiteral("zoe"));
    item.setAvatar(QPixmap::fromImage(picture));
    QCOMPARE(item.avatar->size(), QSize(24, 24));
    item.setName(QStringLiteral("ada"));
    // The avatar holds picture and text side by side: renaming replaces the text and keeps the
    // picture.
    QVERIFY(!item.avatar->isNull());
    QCOMPARE(item.avatar->text(), QStringLiteral("ada"));
    QCOMPARE(item.name, QStringLiteral("ada"));
}

// The name starts at x = 44 and is cut at 299, however wide the item is.
void tst_NavigationItems::avatarName()
{
    probe::Host host(Qt::white);
    auto *item = new NavigationAvatarWidget(QString(60, QLatin1Char('M')), {}, &host);
    // Red on a white host lets the pixel search find the name and nothing else. Both theme colours
    // are set, so the theme does not matter.
    item->setTextColor(Qt::red, Qt::red);
    auto columns = [&] {
        // The host follows the item's present size first, otherwise the grab would cut off an item
        // that has just been expanded.
        host.resize(item->size());
        return itemprobe::redColumns(host.grab().toImage());
    };
    // A compacted item paints no name, and -1 stands for no red column found.
    QCOMPARE(columns().first, -1);
    // The width is shared by all items and read in setCompacted(). Raising it to 500 leaves free
    // room right of 299, which shows that the name is cut by a fixed limit and not by the item's
    // edge. It is put back at once so that later tests see 312 again; this item keeps its 500.
    NavigationWidget::EXPAND_WIDTH = 500;
    item->setCompacted(false);
    NavigationWidget::EXPAND_WIDTH = 312;
    QCOMPARE(item->width(), 500);
    const auto [first, last] = columns();
    // A few pixels are allowed because a glyph need not start with ink at its origin. The lower
    // limit of 283 in the next check likewise leaves 16 pixels for the end of the text.
    QVERIFY2(first >= 44 && first <= 47, qPrintable(QString::number(first)));
    QVERIFY2(last < 299 && last >= 283, qPrintable(QString::number(last)));
}

void tst_NavigationItems::avatarFill_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("alpha"); // of the fill, times 10 for the pressed opacity
    QTest::newRow("hover light") << false << true << true << false << 100;
    QTest::newRow("hover dark") << true << true << true << false << 100;
    // Disabling the item leaves the hover fill at full strength.
    QTest::newRow("hover disabled") << false << true << false << false << 100;
    // Pressing scales the fill by 0.7: an alpha of 10 becomes 7, written here as 70 to keep the
    // column an integer.
    QTest::newRow("hover pressed") << false << true << true << true << 70;
    QTest::newRow("no hover") << false << false << true << false << 0;
}

void tst_NavigationItems::avatarFill()
{
    QFETCH(bool, dark);
    QFETCH(bool, enter);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(int, alpha);
    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);
    const QColor hostColour = dark ? QColor(Qt::black) : QColor(Qt::white);
    probe::Host host(hostColour);
    auto *item = new NavigationAvatarWidget(QStringLiteral("zoe"), {}, &host);
    host.resize(item->size());
    // The states are set directly, so the result does not depend on where the real mouse pointer
    // is.
    item->isEnter = enter;
    item->isPressed = pressed;
    item->setEnabled(enabled);
    const int c = dark ? 255 : 0;
    QColor fill(c, c, c);
    // For 70 this gives 70 / 10 / 255 = 7 / 255. Black at that alpha over white yields 248, while
    // the plain hover value of 100 yields 245.
    fill.setAlphaF(alpha / 10.0 / 255.0);
    // This point shows only the fill: it is left of the avatar, which starts at x = 8, and a
    // compacted item has no name beside it.
    const QColor pixel = host.grab().toImage().pixelColor(3, 30);
    QVERIFY2(probe::near(pixel, probe::over(fill, hostColour)), qPrintable(pixel.name()));
}

void tst_NavigationItems::badgePlace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("compacted");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("compacted item") << "button" << true << QPoint(17, 102);
    // An expanded item is 312 wide, so its right edge is 311 and x = 311 - 20 - 10 = 281.
    QTest::newRow("expanded leaf node") << "leaf" << false << QPoint(281, 110);
    // A node with children keeps its badge 25 pixels further left than a leaf: 281 - 25 = 256.
    QTest::newRow("expanded node with children") << "node" << false << QPoint(256, 110);
    QTest::newRow("expanded push button") << "button" << false << QPoint(281, 109);
}

// A 20 x 16 badge on an item at (0, 100).
void tst_NavigationItems::badgePlace()
{
    QFETCH(QString, kind);
    QFETCH(bool, compacted);
    QFETCH(QPoint, expected);
    QWidget panel;
    auto *layout = new QVBoxLayout(&panel);
    NavigationWidget *item = nullptr;
    if (kind == "button") {
        item = new NavigationPushButton(SorvelIcon::HOME, QStringLiteral("Home"), true, &panel);
    } else {
        auto *node = new NavigationTreeWidget(SorvelIcon::HOME, QStringLiteral("Node"), true, &panel);
        layout->addWidget(node);
        if (kind == "node") {
            auto *child = new NavigationTreeWidget(SorvelIcon::HOME, QStringLiteral("c"), true, node);
            node->addChild(child);
            // Taller than a row: the badge stays on the node's own row.
            node->setExpanded(true);
        }
        item = node;
    }
    item->setCompacted(compacted);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    InfoBadge *badge = InfoBadge::make(QStringLiteral("9"), &panel, lumetta::InfoLevel::ATTENTION, item,
                                       InfoBadgePosition::NAVIGATION_ITEM);
    // The cast gives null for a manager of another class, so this proves which one serves the
    // position.
    QVERIFY(dynamic_cast<NavigationItemInfoBadgeManager *>(badge->manager()));
    // The size is fixed before the move, because the move makes the manager place the badge again
    // and the expected points count on 20 x 16. The move itself follows show(), after the layout
    // has placed the node.
    badge->setFixedSize(20, 16);
    item->move(0, 100);
    QCOMPARE(badge->pos(), expected);
    QVERIFY(badge->isVisible());
}

void tst_NavigationItems::badgeFollowsTheItem()
{
    QWidget panel;
    auto *item = new NavigationPushButton(SorvelIcon::HOME, QStringLiteral("Home"), true, &panel);
    // Hidden explicitly, so showing the panel does not show the item.
    item->hide();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    InfoBadge *badge = InfoBadge::make(QStringLiteral("3"), &panel, lumetta::InfoLevel::ATTENTION, item,
                                       InfoBadgePosition::NAVIGATION_ITEM);
    // A badge made for a hidden item starts hidden and appears together with it.
    QVERIFY(badge->isHidden());
    item->show();
    QVERIFY(badge->isVisible());
    const QPoint compacted = badge->pos();
    item->setCompacted(false);
    QVERIFY(badge->pos() != compacted);
    // Written with the badge's own width, as its size is not fixed in this test.
    QCOMPARE(badge->pos().x(), item->geometry().right() - badge->width() - 10);
}

void tst_NavigationItems::flyoutSizes_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QSize>("window");
    QTest::newRow("three leaves") << QStringList{"Music", "Videos of the year", "Photos"} << QSize(1000, 800);
    // Meets the width limit: 1000 / 2 - 25 = 475, so the rows are 475 wide and the menu 485.
    QTest::newRow("one very long text") << QStringList{QString(80, QLatin1Char('W'))} << QSize(1000, 800);
}

// w = min(window width / 2 - 25, widest + 10) + 10: copies and rows w - 10,
// the view w wide and as high as it needs, the menu within the window.
void tst_NavigationItems::flyoutSizes()
{
    QFETCH(QStringList, texts);
    QFETCH(QSize, window);
    FlyoutHost host(window);
    for (const QString &t : texts)
        host.child(host.root, t);
    host.build();
    int widest = 0;
    for (NavigationTreeWidget *copy : host.menu->treeChildren)
        widest = std::max(widest, copy->suitableWidth() + 10);
    // Below the limit the widest row decides. A suitable width of 150 would give 160 for the rows
    // and 170 for the view and the menu.
    const int w = std::min(window.width() / 2 - 25, widest) + 10;
    for (NavigationTreeWidget *copy : host.menu->treeChildren) {
        QCOMPARE(copy->width(), w - 10);
        QCOMPARE(copy->itemWidget->width(), w - 10);
        QVERIFY(!copy->isCompacted);
    }
    QCOMPARE(host.menu->view->width(), w);
    QCOMPARE(host.menu->view->height(), host.menu->view->sizeHint().height());
    // The menu is as tall as its view but leaves 48 pixels of the window free: at a height of 800
    // it stops at 752.
    QCOMPARE(host.menu->size(), QSize(w, std::min(window.height() - 48, host.menu->view->height())));
    QCOMPARE(host.menu->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void tst_NavigationItems::flyoutTallContentScrolls()
{
    FlyoutHost host(QSize(800, 300));
    for (int i = 0; i < 10; ++i)
        host.child(host.root, QStringLiteral("Entry %1").arg(i));
    host.build();
    // Makes sure that the content really is too tall, so that the next line tests the limit of 252
    // and not the natural height.
    QVERIFY(host.menu->view->height() > 300);
    QCOMPARE(host.menu->height(), 300 - 48);
}

void tst_NavigationItems::flyoutDepthsAndExpansion()
{
    FlyoutHost host;
    NavigationTreeWidget *a = host.child(host.root, "a");
    // Much wider than "a" and "b", so expanding "a" must widen the menu.
    host.child(a, QString(20, QLatin1Char('W')));
    host.child(host.root, "b");
    host.build();
    NavigationTreeWidget *ca = host.menu->treeChildren.at(0);
    NavigationTreeWidget *ca1 = ca->treeChildren.at(0);
    // The root itself is not copied: its children become the top level with depth 0 and no indent,
    // and their children get depth 1.
    QCOMPARE(ca->nodeDepth, 0);
    QCOMPARE(ca1->nodeDepth, 1);
    QCOMPARE(ca->itemWidget->_margins().left(), 0);
    QVERIFY(!ca1->isCompacted);
    // The collapsed copy's child is not measured.
    QCOMPARE(host.menu->visibleTreeNodes().size(), 2);
    const int before = host.menu->width();
    QSignalSpy expanded(host.menu, &NavigationFlyoutMenu::expanded);
    ca->setExpanded(true, true);
    // The second argument above asks for an animated expansion, so the sizes are read only after
    // it has stopped.
    QTRY_COMPARE(ca->expandAni->state(), QAbstractAnimation::Stopped);
    QVERIFY(expanded.count() > 0);
    QCOMPARE(host.menu->visibleTreeNodes().size(), 3);
    // The child that has become visible now sets the width, with the usual 10 for the row and 10
    // for the menu.
    QCOMPARE(host.menu->width(), ca1->suitableWidth() + 20);
    QVERIFY(host.menu->width() > before);
}

void tst_NavigationItems::flyoutClicks()
{
    FlyoutHost host;
    NavigationTreeWidget *leaf = host.child(host.root, "leaf");
    NavigationTreeWidget *folder = host.child(host.root, "folder");
    host.child(folder, "inner");
    host.build();
    host.window.show();
    host.flyout->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.flyout));
    // The flyout deletes itself after closing; this pointer then turns null, while the plain one
    // in the host would dangle.
    QPointer<Flyout> flyout = host.flyout;
    // The spies watch the original nodes, although the clicks go to the copies: a copy has to pass
    // its click on.
    QSignalSpy leafClicks(leaf, &NavigationWidget::clicked);
    QSignalSpy folderClicks(folder, &NavigationWidget::clicked);

    // Copies keep the order of the originals, so index 1 is the folder. It is clicked first
    // because the click on the leaf closes the flyout.
    NavigationTreeWidget *copyFolder = host.menu->treeChildren.at(1);
    QTest::mouseRelease(copyFolder->itemWidget, Qt::LeftButton, {}, QPoint(40, 18));
    QCOMPARE(folderClicks.count(), 1);
    QVERIFY(copyFolder->isExpanded);
    // A click on a node with children opens it within the menu and starts no fade-out.
    QVERIFY(!host.flyout->fadeOutAni);

    QTest::mouseRelease(host.menu->treeChildren.at(0)->itemWidget, Qt::LeftButton, {}, QPoint(40, 18));
    QCOMPARE(leafClicks.count(), 1);
    QCOMPARE(leafClicks.at(0).at(0).toBool(), true);
    // A click on a leaf closes the flyout. The wait covers the fade-out and the deletion after it,
    // and the host's menu must not be used from here on.
    QTRY_VERIFY(!flyout);
}

// A flyout window without a parent gives the menu no bound.
void tst_NavigationItems::flyoutWithoutParentWindow()
{
    FlyoutHost host;
    host.child(host.root, QString(80, QLatin1Char('W')));
    for (int i = 0; i < 30; ++i)
        host.child(host.root, QStringLiteral("Entry %1").arg(i));
    host.build(true);
    // Takes over the flyout, which has no parent to delete it. Declared after the host, it is
    // destroyed first, so the menu goes before the root node it was built from.
    std::unique_ptr<Flyout> owner(host.flyout);
    NavigationTreeWidget *wide = host.menu->treeChildren.at(0);
    // The same sum as in flyoutSizes, but without the cap of half a window, and all 31 rows count
    // in full for the height.
    QCOMPARE(host.menu->width(), wide->suitableWidth() + 20);
    QCOMPARE(host.menu->height(), host.menu->view->height());
}

QTEST_MAIN(tst_NavigationItems)
#include "tst_navigation_items.moc"
