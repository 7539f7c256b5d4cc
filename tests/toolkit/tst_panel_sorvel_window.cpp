/*
 * Checks SorvelWindow and SplitSorvelWindow, which join a navigation panel, a stack of pages and a
 * title bar. Tests that apply to both windows take a "split" flag from splitRows() and build the
 * window with makeWindow(). The others follow a page through addSubInterface, switchTo and
 * removeInterface, and compare the stack, the navigation items and the router's history after each
 * stage. Where geometry or pixels matter the window is shown and exposed first, because layouts
 * and painting are not settled before that.
 */
#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/router.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/window/sorvel_window.h"
#include "window_fixture.h"

#include <QtTest>

#include <memory>
#include <stdexcept>

using lumetta::NavigationItemPosition;
using lumetta::SorvelIcon;
using windowfixture::page;

namespace {

// Both kinds come back as the base type, so a test body can treat them alike; the split window is
// destroyed correctly through it because QObject's destructor is virtual.
std::unique_ptr<SorvelWindow> makeWindow(bool split)
{
    return split ? std::make_unique<SplitSorvelWindow>() : std::make_unique<SorvelWindow>();
}

// Shared by the _data functions of the tests that run once for each kind of window.
void splitRows()
{
    QTest::addColumn<bool>("split");
    QTest::newRow("panel") << false;
    QTest::newRow("split") << true;
}

} // namespace

class tst_PanelSorvelWindow : public QObject
{
    Q_OBJECT

private slots:
    void construction_data() { splitRows(); }
    void construction();
    void emptyObjectName_data();
    void emptyObjectName();
    void firstPageAndNesting();
    void unregisteredParent();
    void removeInterface();
    void titleBarPlacement_data() { splitRows(); }
    void titleBarPlacement();
    void titleBarStaysAbovePanel_data() { splitRows(); }
    void titleBarStaysAbovePanel();
    void stackCorner_data() { splitRows(); }
    void stackCorner();
    void splitTitleBar();
};

void tst_PanelSorvelWindow::construction()
{
    QFETCH(bool, split);
    auto window = makeWindow(split);
    // The class name comes from the meta-object, so it proves the real type behind the base
    // pointer and that the subclass declares its own Q_OBJECT.
    QCOMPARE(window->metaObject()->className(), split ? "SplitSorvelWindow" : "SorvelWindow");
    if (split) {
        QVERIFY(qobject_cast<SplitTitleBar *>(window->titleBar));
        QCOMPARE(window->titleBar->height(), 48);
    } else {
        QVERIFY(qobject_cast<SorvelTitleBar *>(window->titleBar));
    }
    QVERIFY(window->titleBar->closeBtn->isHidden());
    // The window is not shown in this test, so isVisible() would be false for the button.
    // isVisibleTo() asks whether it would appear once the window does.
    QVERIFY(window->navigationInterface->panel->returnButton->isVisibleTo(window.get()));
    QVERIFY(window->navigationInterface->panel->menuButton->isVisibleTo(window.get()));

    QCOMPARE(window->hBoxLayout->itemAt(0)->widget(), window->navigationInterface);
    // The navigation comes first and the page area second. The stretch of 1 on the second entry
    // lets the pages take the width that the navigation leaves.
    QCOMPARE(window->hBoxLayout->itemAt(1)->layout(), window->widgetLayout);
    QCOMPARE(window->hBoxLayout->stretch(1), 1);
    QCOMPARE(window->widgetLayout->itemAt(0)->widget(), window->stackedWidget);
    // The panel window keeps 48 pixels free above the pages for the title bar; the split window
    // lets the pages run under it.
    QCOMPARE(window->widgetLayout->contentsMargins(), split ? QMargins() : QMargins(0, 48, 0, 0));
}

void tst_PanelSorvelWindow::emptyObjectName_data()
{
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<bool>("withParent");
    QTest::addColumn<QString>("message");
    QTest::newRow("page") << QString() << false << QStringLiteral("The object name of `interface` can't be empty string.");
    // Both names are empty in this row and the message speaks of `interface`, so the page's name
    // has to be checked before the parent's.
    QTest::newRow("page, parent given") << QString() << true
                                        << QStringLiteral("The object name of `interface` can't be empty string.");
    QTest::newRow("parent") << QStringLiteral("child") << true
                            << QStringLiteral("The object name of `parent` can't be empty string.");
}

void tst_PanelSorvelWindow::emptyObjectName()
{
    QFETCH(QString, pageName);
    QFETCH(bool, withParent);
    QFETCH(QString, message);

    SorvelWindow window;
    QWidget p;
    p.setObjectName(pageName);
    // Has no object name, which makes it an invalid parent when the row passes it.
    QWidget nameless;
    try {
        window.addSubInterface(&p, SorvelIcon::HOME, QStringLiteral("Page"), NavigationItemPosition::TOP,
                               withParent ? &nameless : nullptr);
        QFAIL("no exception");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
    // The names are checked before anything is changed: after the exception the page is in neither
    // the stack nor the panel.
    QCOMPARE(window.stackedWidget->count(), 0);
    QVERIFY(window.navigationInterface->panel->items.isEmpty());
    // An invalid property means it was not set at all, which is stronger than finding it false.
    QVERIFY(!p.property("isStackedTransparent").isValid());
}

void tst_PanelSorvelWindow::firstPageAndNesting()
{
    SorvelWindow window;
    QWidget *home = page(QStringLiteral("home"));
    QWidget *detail = page(QStringLiteral("detail"));
    NavigationTreeWidget *homeItem =
        window.addSubInterface(home, SorvelIcon::HOME, QStringLiteral("Home"), NavigationItemPosition::TOP, nullptr, true);
    NavigationTreeWidget *detailItem =
        window.addSubInterface(detail, SorvelIcon::ADD, QStringLiteral("Detail"), NavigationItemPosition::TOP, home);

    QVERIFY(homeItem && detailItem);
    // The first page added becomes current without a call of switchTo, and its item is selected.
    QCOMPARE(window.stackedWidget->currentWidget(), home);
    QVERIFY(homeItem->isSelected);
    QVERIFY(!detailItem->isSelected);
    // The first page's object name also becomes the route that the router falls back to for this
    // stack.
    QCOMPARE(lumetta::qrouter().stackHistory(window.stackedWidget)->defaultRouteKey, QStringLiteral("home"));
    QCOMPARE(window.stackedWidget->property("isTransparent"), QVariant(true));

    // The parent is given as a page, not as an item: its object name "home" is the key by which
    // the navigation item is found.
    QCOMPARE(detailItem->treeParent, homeItem);
    QCOMPARE(detailItem->toolTip(), QStringLiteral("Detail"));

    // A click on the nested item shows its page and selects it.
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Changing the page is enough to move the selection from one item to the other; the navigation
    // is not touched directly.
    window.switchTo(detail);
    QCOMPARE(window.stackedWidget->currentWidget(), detail);
    QVERIFY(detailItem->isSelected);
    QVERIFY(!homeItem->isSelected);
    // The detail page was added without the transparency flag, so the stack's property follows the
    // current page. toBool() accepts a false value as well as a missing one.
    QVERIFY(!window.stackedWidget->property("isTransparent").toBool());
}

// A parent whose key is not registered: the navigation's error reaches the
// caller, the page stays in the stack, and no first-page set-up runs.
void tst_PanelSorvelWindow::unregisteredParent()
{
    SorvelWindow window;
    // Has a valid object name, so it passes the check for empty names, but it was not added to the
    // window and no navigation item has its key.
    QWidget *ghost = page(QStringLiteral("ghost"));
    QWidget *child = page(QStringLiteral("child"));
    try {
        window.addSubInterface(child, SorvelIcon::ADD, QStringLiteral("Child"), NavigationItemPosition::TOP, ghost,
                               true);
        QFAIL("no exception");
    } catch (const lumetta::RouteKeyError &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("`ghost` is illegal."));
    }
    // The window did not take this page, so the test deletes it itself.
    delete ghost;
    // The page enters the stack before the navigation is asked for the parent, and the failure
    // does not take it out again.
    QCOMPARE(window.stackedWidget->count(), 1);
    QCOMPARE(window.stackedWidget->widget(0), child);
    // No history and no transparency property: both belong to the set-up that follows a successful
    // navigation entry, although `true` was passed for the transparency.
    QVERIFY(!lumetta::qrouter().stackHistory(window.stackedWidget));
    QVERIFY(!window.stackedWidget->property("isTransparent").isValid());
}

void tst_PanelSorvelWindow::removeInterface()
{
    SorvelWindow window;
    // Stays in the window throughout, so the counts below should end at one page and one item.
    window.addSubInterface(page(QStringLiteral("home")), SorvelIcon::HOME, QStringLiteral("Home"));
    // A QPointer turns null when its widget is destroyed, which lets the test tell a removed page
    // from a deleted one.
    QPointer<QWidget> kept = page(QStringLiteral("kept"));
    QPointer<QWidget> gone = page(QStringLiteral("gone"));
    window.addSubInterface(kept, SorvelIcon::ADD, QStringLiteral("Kept"));
    window.addSubInterface(gone, SorvelIcon::CUT, QStringLiteral("Gone"));

    window.removeInterface(kept);
    // The second argument asks for the page to be deleted as well; without it the page is taken
    // out and left alive.
    window.removeInterface(gone, true);
    // deleteLater() takes effect only when such events are handled. This handles the pending ones
    // at once, so `gone` can be checked without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(window.stackedWidget->count(), 1);
    QCOMPARE(window.navigationInterface->panel->items.size(), 1);
    QVERIFY(kept && kept->isHidden());
    QVERIFY(!gone);
    // After its removal the page is no longer held by the window, so the test has to free it.
    delete kept;
}

void tst_PanelSorvelWindow::titleBarPlacement()
{
    QFETCH(bool, split);
    auto window = makeWindow(split);
    window->addSubInterface(page(QStringLiteral("home")), SorvelIcon::HOME, QStringLiteral("Home"));
    window->resize(1000, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The bar starts to the right of the 46 pixel wide navigation and takes the rest: 1000 - 46 =
    // 954. After the resize below, 700 - 46 = 654.
    QCOMPARE(window->titleBar->geometry(), QRect(46, 0, 954, 48));
    QCOMPARE(window->stackedWidget->y(), split ? 0 : 48);

    window->resize(700, 500);
    // A resize of a shown window may arrive later through the event loop, so the comparison is
    // retried.
    QTRY_COMPARE(window->titleBar->geometry(), QRect(46, 0, 654, 48));
    // Above the navigation and the pages (the window buttons' strip keeps itself on top).
    const QObjectList &children = window->children();
    // Qt keeps sibling widgets in stacking order in children(), the later ones on top, so a higher
    // index means that the bar is drawn above.
    QVERIFY(children.indexOf(window->titleBar.data()) > children.indexOf(window->navigationInterface));
    QVERIFY(children.indexOf(window->titleBar.data()) > children.indexOf(window->stackedWidget));
}

// A change of the panel's display mode raises the title bar in place, also
// after the split window replaced the panel window's bar.
void tst_PanelSorvelWindow::titleBarStaysAbovePanel()
{
    QFETCH(bool, split);
    auto window = makeWindow(split);
    // Clears away widgets that wait for deletion, so that the child list holds the lasting ones
    // when its last entry is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Puts the navigation on top first. Without this the bar could already be last, and the check
    // after the signal would prove nothing.
    window->navigationInterface->raise();
    QVERIFY(window->children().constLast() != window->titleBar.data());

    // Emitted by hand, so the panel itself does not change; the test covers just the window's
    // reaction to the signal.
    emit window->navigationInterface->displayModeChanged(lumetta::NavigationDisplayMode::EXPAND);
    QCOMPARE(window->children().constLast(), window->titleBar.data());
}

// The panel window's stack has a rounded top-left corner and a top border;
// the split window's stack is square and reaches the top edge.
void tst_PanelSorvelWindow::stackCorner()
{
    QFETCH(bool, split);
    auto window = makeWindow(split);
    QWidget *home = page(QStringLiteral("home"));
    window->addSubInterface(home, SorvelIcon::HOME, QStringLiteral("Home"));
    window->resize(600, 400);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // Renders the stack by itself, without the title bar that lies over it in the split window.
    const QImage image = window->stackedWidget->grab().toImage();
    // A point well inside the stack gives the reference colour for the two comparisons with the
    // edge.
    const QColor fill = image.pixelColor(100, 100);
    // If the fill were fully transparent, an unpainted corner could equal it and the split row
    // would pass for the wrong reason.
    QVERIFY(fill.alpha() > 0);
    // At the corner pixel itself only the square stack is filled.
    QCOMPARE(image.pixelColor(1, 1) == fill, split);
    // Along the top edge: the frame's top border, or the plain fill.
    QCOMPARE(image.pixelColor(100, 0) == fill, split);
}

void tst_PanelSorvelWindow::splitTitleBar()
{
    // A plain QWidget is enough, as the bar follows its parent's title and icon through the
    // general window signals.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Before"));
    SplitTitleBar bar(&window);
    QCOMPARE(bar.metaObject()->className(), "SplitTitleBar");
    // The title set before the bar was made is not taken over; the label fills at the next change
    // of title.
    QVERIFY(bar.titleLabel->text().isEmpty());
    QVERIFY(bar.iconLabel->pixmap().isNull());
    QCOMPARE(bar.iconLabel->size(), QSize(18, 18));
    QCOMPARE(bar.titleLabel->objectName(), QStringLiteral("titleLabel"));

    QHBoxLayout *row = bar.hBoxLayout;
    // Row order: a 12 pixel gap, the icon, the title, one entry that is not checked here, then the
    // minimise button at index 4.
    QCOMPARE(row->itemAt(0)->spacerItem()->sizeHint().width(), 12);
    QCOMPARE(row->itemAt(1)->widget(), bar.iconLabel);
    QCOMPARE(row->itemAt(1)->alignment(), Qt::AlignLeft | Qt::AlignBottom);
    QCOMPARE(row->itemAt(2)->widget(), bar.titleLabel);
    QCOMPARE(row->itemAt(2)->alignment(), Qt::AlignLeft | Qt::AlignBottom);
    QCOMPARE(row->itemAt(4)->widget(), bar.minBtn);
    QVERIFY(bar.styleSheet().contains(QStringLiteral("SplitTitleBar>QLabel#titleLabel")));

    window.setWindowTitle(QStringLiteral("After"));
    QCOMPARE(bar.titleLabel->text(), QStringLiteral("After"));
    // The label is resized to fit the new text; otherwise it would keep the size it had when
    // empty.
    QCOMPARE(bar.titleLabel->size(), bar.titleLabel->sizeHint());
    QPixmap green(40, 40);
    green.fill(Qt::green);
    window.setWindowIcon(QIcon(green));
    // The 40 pixel icon is scaled down to the label's 18. The size is taken in device-independent
    // units, so it also holds on a high-density screen.
    QCOMPARE(bar.iconLabel->pixmap().deviceIndependentSize().toSize(), QSize(18, 18));
}

QTEST_MAIN(tst_PanelSorvelWindow)
#include "tst_panel_sorvel_window.moc"
