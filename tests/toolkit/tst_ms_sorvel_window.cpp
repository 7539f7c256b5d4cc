/*
 * Exercises the window that ties a navigation bar, a page stack and the shared route history
 * together. addSubInterface() files a page under its object name, which then serves as the key of
 * the bar item and as the route key. The tests follow a change from its trigger, a click or a
 * removal, to the current page, the selected item, the history and the stack's isTransparent
 * property. The router is shared by the whole process, so its total size is compared with a value
 * taken earlier, and other checks go through the history of the window's own stack.
 */
#include "toolkit/base/config.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/router.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/window/sorvel_window.h"
#include "window_fixture.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using lumetta::SorvelIcon;
using windowfixture::page;
using windowfixture::slideOf;

namespace {

// Gives null when the entry under the key is of another class. The callers use the result
// unchecked, as they ask for keys that addSubInterface() has just filed.
NavigationBarPushButton *barItem(MSSorvelWindow &window, const QString &key)
{
    return qobject_cast<NavigationBarPushButton *>(window.navigationInterface->widget(key));
}

// Null until a page has been registered for this window's stack; construction() relies on that,
// while the other callers add a page first.
const lumetta::StackedHistory *historyOf(MSSorvelWindow &window)
{
    return lumetta::qrouter().stackHistory(window.stackedWidget);
}

} // namespace

class tst_MSSorvelWindow : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void titleBarSpansWindow();
    void emptyObjectName();
    void firstPage();
    void laterPageShownByClick();
    void duplicateKey();
    void removeInterface_data();
    void removeInterface();
    void removingCurrentPage();
};

void tst_MSSorvelWindow::construction()
{
    MSSorvelWindow window;
    QCOMPARE(window.metaObject()->className(), "MSSorvelWindow");
    auto *bar = qobject_cast<MSSorvelTitleBar *>(window.titleBar);
    QVERIFY(bar);
    QVERIFY(bar->testAttribute(Qt::WA_StyledBackground));
    // Qt paints children in list order, so the last child lies on top of its siblings.
    QCOMPARE(window.children().constLast(), bar);
    QVERIFY(bar->minBtn->isHidden() && bar->maxBtn->isHidden() && bar->closeBtn->isHidden());

    // The title bar is not in the layout, which holds two items; this top margin of 48 keeps its
    // band free.
    QCOMPARE(window.hBoxLayout->contentsMargins(), QMargins(0, 48, 0, 0));
    QCOMPARE(window.hBoxLayout->count(), 2);
    QCOMPARE(window.hBoxLayout->itemAt(0)->widget(), window.navigationInterface);
    // Stretch 0 against 1 below: extra width goes to the pages and the navigation keeps its own.
    QCOMPARE(window.hBoxLayout->stretch(0), 0);
    QCOMPARE(window.hBoxLayout->itemAt(1)->widget(), window.stackedWidget);
    QCOMPARE(window.hBoxLayout->stretch(1), 1);

    // Built: nothing registered, no history for the stack yet.
    QCOMPARE(window.stackedWidget->count(), 0);
    QVERIFY(!historyOf(window));
}

// The bar keeps the whole 48-px band above the navigation and the pages.
void tst_MSSorvelWindow::titleBarSpansWindow()
{
    MSSorvelWindow window;
    window.addSubInterface(page(QStringLiteral("home")), SorvelIcon::HOME, QStringLiteral("Home"));
    window.resize(960, 773);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.titleBar->geometry(), QRect(0, 0, 960, 48));

    window.resize(700, 500);
    // Retried, because the bar follows the window's resize through events that may arrive after
    // resize() returns.
    QTRY_COMPARE(window.titleBar->geometry(), QRect(0, 0, 700, 48));
    QCOMPARE(window.navigationInterface->y(), 48);
    QCOMPARE(window.stackedWidget->geometry().top(), 48);
    // The item's own y() is relative to its parent, so its origin is mapped to the window before
    // comparing with the band.
    QCOMPARE(barItem(window, QStringLiteral("home"))->mapTo(&window, QPoint()).y() >= 48, true);
}

void tst_MSSorvelWindow::emptyObjectName()
{
    MSSorvelWindow window;
    QWidget nameless;
    try {
        window.addSubInterface(&nameless, SorvelIcon::HOME, QStringLiteral("Home"));
        // QFAIL returns from the test and throws nothing, so the catch below cannot swallow it.
        QFAIL("no exception");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("The object name of `interface` can't be empty string."));
    }
    // The name is checked before anything is changed: no page in the stack, no item in the bar and
    // no property on the widget, which the caller can still name and add.
    QCOMPARE(window.stackedWidget->count(), 0);
    QVERIFY(window.navigationInterface->items.isEmpty());
    QVERIFY(!nameless.property("isStackedTransparent").isValid());
}

void tst_MSSorvelWindow::firstPage()
{
    MSSorvelWindow window;
    QWidget *home = page(QStringLiteral("home"));
    NavigationBarPushButton *item =
        window.addSubInterface(home, SorvelIcon::HOME, QStringLiteral("Home"), SorvelIcon::ADD,
                               lumetta::NavigationItemPosition::TOP, true);
    QVERIFY(item);
    QCOMPARE(barItem(window, QStringLiteral("home")), item);
    QVERIFY(!item->selectedIcon().isNull());

    // No click and no switchTo() took place: adding the first page makes it current, selects its
    // item and sets the stack's default route.
    QCOMPARE(window.stackedWidget->currentWidget(), home);
    QVERIFY(item->isSelected);
    QCOMPARE(historyOf(window)->defaultRouteKey, QStringLiteral("home"));
    // The last argument of addSubInterface() is kept on the page as a property, and the stack
    // takes its own flag from the page it shows.
    QCOMPARE(home->property("isStackedTransparent"), QVariant(true));
    QCOMPARE(window.stackedWidget->property("isTransparent"), QVariant(true));
}

// A later page changes nothing until its item is clicked; the click selects
// it, slides it in and records it once.
void tst_MSSorvelWindow::laterPageShownByClick()
{
    MSSorvelWindow window;
    QWidget *home = page(QStringLiteral("home"));
    QWidget *tasks = page(QStringLiteral("tasks"));
    window.addSubInterface(home, SorvelIcon::HOME, QStringLiteral("Home"), {}, lumetta::NavigationItemPosition::TOP,
                           true);
    window.addSubInterface(tasks, SorvelIcon::DOWNLOAD, QStringLiteral("Tasks"));
    window.resize(960, 773);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.stackedWidget->currentWidget(), home);
    QVERIFY(barItem(window, QStringLiteral("home"))->isSelected);
    QVERIFY(!barItem(window, QStringLiteral("tasks"))->isSelected);

    // Other entries may already be in the shared history, so the test counts from here.
    const int entries = lumetta::qrouter().history().size();
    QSignalSpy changed(window.stackedWidget, &StackedWidget::currentChanged);
    QTest::mouseClick(barItem(window, QStringLiteral("tasks")), Qt::LeftButton);

    // The signal and the new current page come within the click itself; the 300 ms slide is still
    // to run.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(window.stackedWidget->currentWidget(), tasks);
    QVERIFY(barItem(window, QStringLiteral("tasks"))->isSelected);
    QVERIFY(!barItem(window, QStringLiteral("home"))->isSelected);
    QPropertyAnimation *slide = slideOf(window.stackedWidget, tasks);
    QVERIFY(slide);
    QCOMPARE(slide->duration(), 300);
    // Exactly one more: the click reaches both the bar and the stack, yet the change is recorded
    // once.
    QCOMPARE(lumetta::qrouter().history().size(), entries + 1);
    QCOMPARE(historyOf(window)->top(), QStringLiteral("tasks"));
    // The page has no transparency of its own: the stack gets border and background.
    QVERIFY(!window.stackedWidget->property("isTransparent").toBool());

    // A second click on the page shown adds nothing.
    QTest::mouseClick(barItem(window, QStringLiteral("tasks")), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(lumetta::qrouter().history().size(), entries + 1);
}

// A key the bar holds already: the page joins the stack, no item is made and
// the existing item still shows the earlier page.
void tst_MSSorvelWindow::duplicateKey()
{
    MSSorvelWindow window;
    QWidget *first = page(QStringLiteral("home"));
    QWidget *other = page(QStringLiteral("other"));
    QWidget *second = page(QStringLiteral("home"));
    window.addSubInterface(first, SorvelIcon::HOME, QStringLiteral("Home"));
    window.addSubInterface(other, SorvelIcon::ADD, QStringLiteral("Other"));
    // Null reports the refused item, although the page itself has joined the stack as its third.
    QCOMPARE(window.addSubInterface(second, SorvelIcon::CUT, QStringLiteral("Again")), nullptr);
    QCOMPARE(window.stackedWidget->count(), 3);
    QCOMPARE(window.stackedWidget->widget(2), second);
    QCOMPARE(window.navigationInterface->items.size(), 2);
    // The flag is written even when no item is made, here with its default of false.
    QCOMPARE(second->property("isStackedTransparent"), QVariant(false));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Moves away from the first page, so that the click has something to change; otherwise the
    // last check would hold without it.
    window.switchTo(other);
    QTest::mouseClick(barItem(window, QStringLiteral("home")), Qt::LeftButton);
    QCOMPARE(window.stackedWidget->currentWidget(), first);
}

void tst_MSSorvelWindow::removeInterface_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("isDelete");
    QTest::newRow("kept") << true << false;
    QTest::newRow("deleted") << true << true;
    QTest::newRow("never registered") << false << false;
}

void tst_MSSorvelWindow::removeInterface()
{
    QFETCH(bool, registered);
    QFETCH(bool, isDelete);

    MSSorvelWindow window;
    window.addSubInterface(page(QStringLiteral("home")), SorvelIcon::HOME, QStringLiteral("Home"));
    // Turns null by itself when the page is destroyed, which is how the end of the test tells
    // deleted from kept.
    QPointer<QWidget> tasks = page(QStringLiteral("tasks"));
    // Owns the page in the row where it is not registered; in the others the window takes it over.
    std::unique_ptr<QWidget> owned;
    if (registered)
        window.addSubInterface(tasks, SorvelIcon::DOWNLOAD, QStringLiteral("Tasks"));
    else
        owned.reset(tasks);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A page that is not current is hidden in the stack anyway. Showing it here makes the later
    // isHidden() prove that removal hides it, registered or not.
    tasks->show();

    window.removeInterface(tasks, isDelete);
    QCOMPARE(window.stackedWidget->count(), 1);
    QCOMPARE(window.navigationInterface->items.size(), 1);
    QVERIFY(!window.navigationInterface->items.contains(QStringLiteral("tasks")));
    QVERIFY(tasks->isHidden());
    // Deletion is deferred to the event loop; this delivers the pending deletions now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(tasks.isNull(), isDelete);
    if (registered && !isDelete) {
        // Out of the stack and the bar: still usable, and its key is free again.
        QVERIFY(window.addSubInterface(tasks, SorvelIcon::DOWNLOAD, QStringLiteral("Tasks")));
        // Without the second argument the page is kept and no longer belongs to the window, so the
        // test deletes it itself.
        window.removeInterface(tasks);
        delete tasks;
    }
}

// The stack moves to another page by itself; that change runs the sequence,
// and emptying the stack leaves the window without a page and without error.
void tst_MSSorvelWindow::removingCurrentPage()
{
    MSSorvelWindow window;
    QWidget *home = page(QStringLiteral("home"));
    QWidget *tasks = page(QStringLiteral("tasks"));
    window.addSubInterface(home, SorvelIcon::HOME, QStringLiteral("Home"));
    window.addSubInterface(tasks, SorvelIcon::DOWNLOAD, QStringLiteral("Tasks"), {},
                           lumetta::NavigationItemPosition::TOP, true);

    // The page shown is the one removed. The stack falls back to the other, whose item must become
    // selected without a click.
    window.removeInterface(home, true);
    QCOMPARE(window.stackedWidget->currentWidget(), tasks);
    QVERIFY(barItem(window, QStringLiteral("tasks"))->isSelected);
    // Of the two pages this one alone asked for transparency, so true shows that the stack took
    // the flag over from its new page.
    QCOMPARE(window.stackedWidget->property("isTransparent"), QVariant(true));

    // Removes the last page, so the stack ends with no current widget to select an item for or
    // read a flag from.
    window.removeInterface(tasks, true);
    QCOMPARE(window.stackedWidget->count(), 0);
    QVERIFY(!window.stackedWidget->currentWidget());
}

QTEST_MAIN(tst_MSSorvelWindow)
#include "tst_ms_sorvel_window.moc"
