/*
 * Checks how tooltips come and go, first for one widget watched by a ToolTipFilter, then for the
 * cells of a table served by an ItemViewToolTipDelegate. In both, a trigger (an Enter or a help
 * event) builds a hidden tooltip window and starts a delay timer, and the window shows when the
 * timer fires. Most events are delivered directly, so timer, flags and window can be checked right
 * after a call; the event loop runs where a delay has to pass. Each test builds its own fixture,
 * so no window or timer carries over between data rows.
 */
#include "toolkit/components/widgets/tool_tip.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace lumetta;

namespace {

// Delivers the event synchronously, so its effects can be checked on the next line. Enter and
// mouse events are built with their own classes because a receiver may cast the QEvent to them.
void send(QWidget *w, QEvent::Type type)
{
    if (type == QEvent::Enter) {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(w, &e);
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove) {
        // Sent straight to the widget: a synthesized pointer would also enter it.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    } else if (type == QEvent::Hide) {
        // Really hides the widget instead of faking the event: Qt then sends the Hide event
        // itself, within this call. A widget that is already hidden would get none, so w has to be
        // visible.
        w->hide();
    } else {
        QEvent e(type);
        QApplication::sendEvent(w, &e);
    }
}

// A shown window with one button that has a tooltip and the filter installed.
struct Hovered
{
    // The filter is both constructed on the widget and installed on it; without
    // installEventFilter() the events sent to the widget would pass it by. The window is shown
    // last, so the label is visible and hiding it later yields a Hide event.
    explicit Hovered(int delay = ToolTipFilter::DEFAULT_DELAY, ToolTipPosition position = ToolTipPosition::TOP)
    {
        window.resize(400, 300);
        widget = new QLabel(QStringLiteral("target"), &window);
        widget->setGeometry(100, 120, 80, 30);
        widget->setToolTip(QStringLiteral("Hello"));
        filter = new ToolTipFilter(widget, delay, position);
        widget->installEventFilter(filter);
        window.show();
    }
    ToolTip *tip() const { return filter->toolTipWindow(); }

    QWidget window;
    QLabel *widget;
    ToolTipFilter *filter;
};

// What the toolkit's item delegates do with help events.
class ForwardingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Has to be set before the view can deliver a help event, as helpEvent() goes straight through
    // it. Table does so before it installs the delegate.
    ItemViewToolTipDelegate *tooltips = nullptr;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        return tooltips->helpEvent(event, view, option, index);
    }
};

// A shown table of 50 rows and 2 columns in which just the first column has tooltips, "row 0" to
// "row 49". The view is the parent of the model and the item delegate, so they go with it.
struct Table
{
    Table()
    {
        model = new QStandardItemModel(50, 2, &view);
        for (int r = 0; r < 50; ++r) {
            for (int c = 0; c < 2; ++c) {
                auto *item = new QStandardItem(QStringLiteral("%1,%2").arg(r).arg(c));
                if (c == 0)
                    item->setToolTip(QStringLiteral("row %1").arg(r));
                model->setItem(r, c, item);
            }
        }
        view.setModel(model);
        view.resize(300, 200);
        view.move(200, 150);
        tooltips = new ItemViewToolTipDelegate(&view, 100, ItemViewToolTipType::TABLE);
        auto *delegate = new ForwardingDelegate(&view);
        delegate->tooltips = tooltips;
        view.setItemDelegate(delegate);
        view.show();
    }
    // The native request the view would get over the cell.
    bool request(int row, int column)
    {
        const QModelIndex index = model->index(row, column);
        // visualRect() gives viewport coordinates, so the viewport, not the view, maps the point
        // to the screen; the view's own origin lies outside the headers.
        const QPoint at = view.visualRect(index).center();
        QHelpEvent e(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QStyleOptionViewItem option;
        return tooltips->helpEvent(&e, &view, option, index);
    }
    ItemViewToolTip *tip() const { return qobject_cast<ItemViewToolTip *>(tooltips->toolTipWindow()); }

    QTableView view;
    QStandardItemModel *model;
    ItemViewToolTipDelegate *tooltips;
};

} // namespace

// Lets the enum travel through QVariant, which carries values between the data rows and QFETCH().
// It specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QEvent::Type)

class tst_ToolTipFilter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, in this order. A slot ending in _data is no test
    // itself: it fills the table for its namesake, which then runs once per row.
    void showsAfterDelay_data();
    void showsAfterDelay();
    void cancelAndHide_data();
    void cancelAndHide();
    void pressNeedsReentry();
    void duration_data();
    void duration();
    void notAllowed_data();
    void notAllowed();
    void delayChangeWaitsForNextEntry();
    void reentryReusesWindow();
    void filterResults_data();
    void filterResults();
    void windowGoneDuringDelay();

    void itemShowsAfterDelay();
    void itemWithoutText_data();
    void itemWithoutText();
    void itemMoves();
    void itemHides_data();
    void itemHides();
    void itemDurationAndText();
    void itemRemovedWhilePending();
    void itemNativeRequestGoesOn();
};

void tst_ToolTipFilter::showsAfterDelay_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<ToolTipPosition>("position");

    QTest::newRow("defaults") << ToolTipFilter::DEFAULT_DELAY << ToolTipPosition::TOP;
    QTest::newRow("short delay, below") << 50 << ToolTipPosition::BOTTOM;
    QTest::newRow("right") << 50 << ToolTipPosition::RIGHT;
}

void tst_ToolTipFilter::showsAfterDelay()
{
    QFETCH(int, delay);
    QFETCH(ToolTipPosition, position);

    Hovered h(delay, position);
    QElapsedTimer clock;
    clock.start();
    send(h.widget, QEvent::Enter);
    QVERIFY(h.filter->isEnter);
    QVERIFY(h.tip());
    QCOMPARE(h.tip()->parent(), &h.window);
    QVERIFY(!h.tip()->isVisible());
    QCOMPARE(h.filter->timer->interval(), delay);

    // The text is read again when the delay ends.
    h.widget->setToolTip(QStringLiteral("Hello again"));
    QTRY_VERIFY(h.tip()->isVisible());
    QVERIFY(clock.elapsed() >= delay);
    QCOMPARE(h.tip()->text(), QStringLiteral("Hello again"));
    QCOMPARE(h.tip()->pos(), ToolTipPositionManager::make(position)->position(h.tip(), h.widget));
}

void tst_ToolTipFilter::cancelAndHide_data()
{
    QTest::addColumn<QEvent::Type>("event");

    QTest::newRow("leave") << QEvent::Leave;
    QTest::newRow("hide") << QEvent::Hide;
    QTest::newRow("press") << QEvent::MouseButtonPress;
}

// Each event has to undo an entry in both phases: stop the timer if the show is still pending,
// hide the window if it is up, and clear isEnter either way.
void tst_ToolTipFilter::cancelAndHide()
{
    QFETCH(QEvent::Type, event);

    // Before the delay ends: nothing ever shows.
    {
        Hovered h(50);
        send(h.widget, QEvent::Enter);
        send(h.widget, event);
        // A stopped timer proves that no show is pending, so the test need not wait out the 50 ms.
        QVERIFY(!h.filter->timer->isActive());
        QVERIFY(!h.filter->isEnter);
        QVERIFY(!h.tip()->isVisible());
    }
    // While visible: hidden at once.
    {
        // A second fixture, because the first one's widget may by now be hidden and would get no
        // further Hide event.
        Hovered h(10);
        h.widget->setToolTipDuration(-1);
        send(h.widget, QEvent::Enter);
        QTRY_VERIFY(h.tip()->isVisible());
        send(h.widget, event);
        QVERIFY(!h.tip()->isVisible());
        QVERIFY(!h.filter->isEnter);
    }
}

void tst_ToolTipFilter::pressNeedsReentry()
{
    Hovered h(10);
    send(h.widget, QEvent::Enter);
    QTRY_VERIFY(h.tip()->isVisible());
    send(h.widget, QEvent::MouseButtonPress);
    QVERIFY(!h.tip()->isVisible());

    // Moving inside the widget brings nothing back, even when the show comes due.
    send(h.widget, QEvent::MouseMove);
    // Stands in for a timer that fires after the press. With isEnter cleared by the press, it must
    // leave the window hidden.
    h.filter->showToolTip();
    QVERIFY(!h.tip()->isVisible());

    send(h.widget, QEvent::Leave);
    send(h.widget, QEvent::Enter);
    QTRY_VERIFY(h.tip()->isVisible());
}

void tst_ToolTipFilter::duration_data()
{
    QTest::addColumn<int>("widgetDuration");
    QTest::addColumn<int>("windowDuration");

    QTest::newRow("own duration") << 3000 << 3000;
    QTest::newRow("Qt's default") << -1 << -1;
    // Zero is not passed on: the window gets -1, the same as for a widget that keeps Qt's default,
    // while 3000 arrives as 3000.
    QTest::newRow("zero") << 0 << -1;
}

void tst_ToolTipFilter::duration()
{
    QFETCH(int, widgetDuration);
    QFETCH(int, windowDuration);

    Hovered h;
    h.widget->setToolTipDuration(widgetDuration);
    send(h.widget, QEvent::Enter);
    QCOMPARE(h.tip()->duration(), windowDuration);
}

void tst_ToolTipFilter::notAllowed_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("duringDelay");

    QTest::newRow("disabled") << false << "Hello" << false;
    QTest::newRow("empty text") << true << "" << false;
    // The pointer came while it had a text: at the show, none is left.
    QTest::newRow("disabled during the delay") << false << "Hello" << true;
    QTest::newRow("text taken away during the delay") << true << "" << true;
}

// Each row takes away one condition, the enabled state or the text. Done before the entry, no
// window is built and tip() is null; done during the delay, the window exists already and just has
// to stay hidden.
void tst_ToolTipFilter::notAllowed()
{
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    QFETCH(bool, duringDelay);

    Hovered h(10);
    if (duringDelay) {
        send(h.widget, QEvent::Enter);
        QVERIFY(h.filter->timer->isActive());
        h.widget->setEnabled(enabled);
        h.widget->setToolTip(text);
        // Runs the event loop until the delay has ended, so the check below comes after the due
        // show and not before it.
        QVERIFY(QTest::qWaitFor([&] { return !h.filter->timer->isActive(); }));
        QVERIFY(!h.tip()->isVisible());
        return;
    }
    h.widget->setEnabled(enabled);
    h.widget->setToolTip(text);
    send(h.widget, QEvent::Enter);
    QVERIFY(h.filter->isEnter);
    QVERIFY(!h.tip());
    QVERIFY(!h.filter->timer->isActive());

    // Native tooltips stay suppressed all the same.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), h.widget->mapToGlobal(QPoint(2, 2)));
    QVERIFY(h.filter->eventFilter(h.widget, &help));
}

void tst_ToolTipFilter::delayChangeWaitsForNextEntry()
{
    Hovered h(300);
    send(h.widget, QEvent::Enter);
    h.filter->setToolTipDelay(1000);
    // The pending show keeps the 300 ms it started with. setToolTipDelay() stores 1000, which
    // reaches the timer when the next Enter starts it. Comparing intervals spares the test a wait.
    QCOMPARE(h.filter->timer->interval(), 300);
    QCOMPARE(h.filter->toolTipDelay(), 1000);
    send(h.widget, QEvent::Leave);
    send(h.widget, QEvent::Enter);
    QCOMPARE(h.filter->timer->interval(), 1000);
}

void tst_ToolTipFilter::reentryReusesWindow()
{
    Hovered h(10);
    h.widget->setToolTipDuration(-1);
    send(h.widget, QEvent::Enter);
    ToolTip *first = h.tip();
    send(h.widget, QEvent::Enter);
    QCOMPARE(h.tip(), first);
    QTRY_VERIFY(first->isVisible());
    // An entry while showing restarts the delay; still one window.
    send(h.widget, QEvent::Enter);
    QVERIFY(h.filter->timer->isActive());
    QCOMPARE(h.tip(), first);
    // The tooltip's parent is the window, not the label, so a second tooltip would be counted here
    // even if the filter no longer pointed to it.
    QCOMPARE(h.window.findChildren<ToolTip *>().size(), 1);
}

void tst_ToolTipFilter::filterResults_data()
{
    QTest::addColumn<QEvent::Type>("type");
    QTest::addColumn<bool>("consumed");

    QTest::newRow("native tooltip") << QEvent::ToolTip << true;
    QTest::newRow("enter") << QEvent::Enter << false;
    QTest::newRow("leave") << QEvent::Leave << false;
    QTest::newRow("hide") << QEvent::Hide << false;
    QTest::newRow("press") << QEvent::MouseButtonPress << false;
    QTest::newRow("other") << QEvent::FocusIn << false;
}

// Calls eventFilter() directly because a normal delivery would not show its return value. The test
// sends no entry first, so Leave, Hide and press also have to work without a tooltip window.
void tst_ToolTipFilter::filterResults()
{
    QFETCH(QEvent::Type, type);
    QFETCH(bool, consumed);

    Hovered h;
    std::unique_ptr<QEvent> e;
    if (type == QEvent::ToolTip)
        e = std::make_unique<QHelpEvent>(type, QPoint(2, 2), QPoint(2, 2));
    else if (type == QEvent::Enter)
        e = std::make_unique<QEnterEvent>(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    else if (type == QEvent::MouseButtonPress)
        e = std::make_unique<QMouseEvent>(type, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                                          Qt::NoModifier);
    else
        e = std::make_unique<QEvent>(type);
    QCOMPARE(h.filter->eventFilter(h.widget, e.get()), consumed);
}

void tst_ToolTipFilter::windowGoneDuringDelay()
{
    Hovered h(30);
    send(h.widget, QEvent::Enter);
    delete h.tip();
    QVERIFY(!h.tip());
    // The due show finds no window and does nothing; the next entry builds one.
    QSignalSpy fired(h.filter->timer, &QTimer::timeout);
    QVERIFY(fired.wait());
    send(h.widget, QEvent::Leave);
    send(h.widget, QEvent::Enter);
    QVERIFY(h.tip());
    QTRY_VERIFY(h.tip()->isVisible());
}

// ------------------------------------------------------------------- item views

void tst_ToolTipFilter::itemShowsAfterDelay()
{
    Table t;
    QVERIFY(t.request(3, 0));
    QCOMPARE(t.tooltips->text, QStringLiteral("row 3"));
    QCOMPARE(t.tooltips->currentIndex, QPersistentModelIndex(t.model->index(3, 0)));
    QVERIFY(t.tip());
    QCOMPARE(t.tip()->parent(), &t.view);
    QCOMPARE(t.tip()->duration(), -1);
    QCOMPARE(t.tooltips->timer->interval(), 100);
    QVERIFY(!t.tip()->isVisible());

    QTRY_VERIFY(t.tip()->isVisible());
    QCOMPARE(t.tip()->text(), QStringLiteral("row 3"));
    const QRect item = t.view.visualRect(t.model->index(3, 0));
    QCOMPARE(t.tip()->pos(), ItemViewToolTipManager::make(ItemViewToolTipType::TABLE, item)
                                 ->position(t.tip(), &t.view));
    // Past the headers: right of the row numbers, below the column titles.
    const QPoint global = t.view.mapToGlobal(item.topLeft());
    // visualRect() counts from the viewport, but the view did the mapping, so the header sizes are
    // still missing from global. With a global y of 300, column titles 24 high and a tooltip 30
    // high, y is 300 - 30 + 24 + 10 = 304: the tooltip ends at 334, 10 past the item's top at 324.
    QCOMPARE(t.tip()->x(), global.x() + t.view.verticalHeader()->width());
    QCOMPARE(t.tip()->y(), global.y() - t.tip()->height() + t.view.horizontalHeader()->height() + 10);
}

void tst_ToolTipFilter::itemWithoutText_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("no tooltip data") << 3 << 1;
    QTest::newRow("below the last row") << -1 << -1;
}

void tst_ToolTipFilter::itemWithoutText()
{
    QFETCH(int, row);
    QFETCH(int, column);

    Table t;
    QVERIFY(t.request(2, 0));
    QTRY_VERIFY(t.tip()->isVisible());
    // A second request while the first tooltip is up sets up both things that a request without
    // text has to clear: a visible window and a running timer.
    QVERIFY(t.request(4, 0));
    QVERIFY(t.tooltips->timer->isActive());

    const QModelIndex index = t.model->index(row, column);
    QHelpEvent e(QEvent::ToolTip, QPoint(5, 190), t.view.viewport()->mapToGlobal(QPoint(5, 190)));
    QVERIFY(!t.tooltips->helpEvent(&e, &t.view, QStyleOptionViewItem(), index));
    QVERIFY(!t.tip()->isVisible());
    QVERIFY(!t.tooltips->timer->isActive());

    // Nothing to work on: false and nothing changes.
    QVERIFY(!t.tooltips->helpEvent(nullptr, &t.view, QStyleOptionViewItem(), t.model->index(1, 0)));
    QVERIFY(!t.tooltips->helpEvent(&e, nullptr, QStyleOptionViewItem(), t.model->index(1, 0)));
    // Any other event is taken and ignored.
    QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(5, 5), QPoint(5, 5));
    // The true means handled, not that a tooltip is coming: the cell has a text, yet the timer
    // stays off.
    QVERIFY(t.tooltips->helpEvent(&whatsThis, &t.view, QStyleOptionViewItem(), t.model->index(1, 0)));
    QVERIFY(!t.tooltips->timer->isActive());
}

void tst_ToolTipFilter::itemMoves()
{
    Table t;
    t.request(1, 0);
    QTRY_VERIFY(t.tip()->isVisible());
    const QPoint firstPos = t.tip()->pos();

    t.request(5, 0);
    QCOMPARE(t.tooltips->text, QStringLiteral("row 5"));
    // Old text and place until the delay ends.
    QCOMPARE(t.tip()->text(), QStringLiteral("row 1"));
    QCOMPARE(t.tip()->pos(), firstPos);
    QTRY_COMPARE(t.tip()->text(), QStringLiteral("row 5"));
    // Both tooltips stand at the same offset from their rows, so the move equals the distance
    // between the rows: with rows 30 high, going from row 1 to row 5 gives 4 * 30 = 120.
    QCOMPARE(t.tip()->y() - firstPos.y(), t.view.visualRect(t.model->index(5, 0)).y()
                                              - t.view.visualRect(t.model->index(1, 0)).y());
    QCOMPARE(t.view.findChildren<ItemViewToolTip *>().size(), 1);
}

void tst_ToolTipFilter::itemHides_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("vertical scroll") << "vscroll";
    QTest::newRow("horizontal scroll") << "hscroll";
    QTest::newRow("press in the viewport") << "press";
    QTest::newRow("leave the view") << "leave";
    QTest::newRow("hide the view") << "hide";
}

void tst_ToolTipFilter::itemHides()
{
    QFETCH(QString, how);

    Table t;
    t.view.resize(120, 200);
    t.request(1, 0);
    QTRY_VERIFY(t.tip()->isVisible());
    if (how == "vscroll") {
        t.view.verticalScrollBar()->setValue(t.view.verticalScrollBar()->value() + 5);
    } else if (how == "hscroll") {
        // setValue() clamps to the maximum and emits nothing if the value stays the same, so a bar
        // without a range would test nothing. The narrow view above provides that range.
        QVERIFY(t.view.horizontalScrollBar()->maximum() > 0);
        t.view.horizontalScrollBar()->setValue(5);
    } else if (how == "press") {
        send(t.view.viewport(), QEvent::MouseButtonPress);
    } else if (how == "leave") {
        send(&t.view, QEvent::Leave);
    } else {
        t.view.hide();
    }
    QVERIFY(!t.tip()->isVisible());
    QVERIFY(!t.tooltips->timer->isActive());
}

void tst_ToolTipFilter::itemDurationAndText()
{
    Table t;
    t.tooltips->setToolTipDuration(2000);
    t.request(1, 0);
    QCOMPARE(t.tip()->duration(), 2000);
    QTRY_VERIFY(t.tip()->isVisible());
    // The countdown is longer than the duration by the fade-in, so fading does not eat into the
    // 2000 ms.
    QCOMPARE(t.tip()->timer->interval(), 2000 + ToolTip::FADE_IN_DURATION);

    // Passed on at once; the running countdown keeps its length.
    t.tooltips->setToolTipDuration(500);
    QCOMPARE(t.tip()->duration(), 500);
    QCOMPARE(t.tip()->timer->interval(), 2000 + ToolTip::FADE_IN_DURATION);

    const QPoint pos = t.tip()->pos();
    t.tooltips->setText(QStringLiteral("changed"));
    QCOMPARE(t.tip()->text(), QStringLiteral("changed"));
    QCOMPARE(t.tip()->label->text(), QStringLiteral("changed"));
    QCOMPARE(t.tip()->pos(), pos);
}

void tst_ToolTipFilter::itemRemovedWhilePending()
{
    Table t;
    t.request(3, 0);
    t.model->removeRow(3);
    // The old row 4 is now row 3, so a plain QModelIndex kept from before would name the wrong
    // item. The persistent index turns invalid instead, while the timer runs on.
    QVERIFY(!t.tooltips->currentIndex.isValid());
    // Shown for no item: at the view's origin, nothing dangles.
    QTRY_VERIFY(t.tip()->isVisible());
    QCOMPARE(t.tip()->pos(), ItemViewToolTipManager::make(ItemViewToolTipType::TABLE, QRect())
                                 ->position(t.tip(), &t.view));
}

void tst_ToolTipFilter::itemNativeRequestGoesOn()
{
    Table t;
    const QModelIndex index = t.model->index(2, 0);
    const QPoint at = t.view.visualRect(index).center();
    QHelpEvent e(QEvent::ToolTip, at, t.view.viewport()->mapToGlobal(at));
    // Unlike ToolTipFilter, this filter must let ToolTip events through on both objects:
    // swallowing one would keep it from the view, which is what calls the item delegate.
    QVERIFY(!t.tooltips->eventFilter(&t.view, &e));
    QVERIFY(!t.tooltips->eventFilter(t.view.viewport(), &e));

    // Through the real path: the viewport's request reaches the item delegate.
    QApplication::sendEvent(t.view.viewport(), &e);
    QVERIFY(e.isAccepted());
    QCOMPARE(t.tooltips->text, QStringLiteral("row 2"));
    QTRY_VERIFY(t.tip()->isVisible());

    // The list type places it without header offsets.
    QListView list;
    // The model still belongs to t.view. The list is declared after t and therefore destroyed
    // before it, so it does not outlive the model.
    list.setModel(t.model);
    auto *listTips = new ItemViewToolTipDelegate(&list, 10, ItemViewToolTipType::LIST);
    QCOMPARE(listTips->tooltipType, ItemViewToolTipType::LIST);
    QCOMPARE(listTips->position, ToolTipPosition::TOP);
    QVERIFY(!listTips->isEnter);
    send(&list, QEvent::Enter);
    QVERIFY(listTips->isEnter);
    QVERIFY(!listTips->toolTipWindow());
}

QTEST_MAIN(tst_ToolTipFilter)
#include "tst_tool_tip_filter.moc"
