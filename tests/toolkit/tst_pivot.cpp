/*
 * Exercises a tab-like row of items, each known by a route key, with a sliding accent bar under
 * the current one. A click goes from the item's itemClicked signal to the pivot, which changes the
 * current key, emits currentItemChanged and then runs the item's own handler. Helper item classes
 * stand in for the usual buttons, so that other widgets, subclasses and the bare bar can be
 * tested. The theme and the router are shared by the whole process, so both are reset before each
 * test. Removed items live on until pending deletions are flushed.
 */
#include "button_probe.h"
#include "navigation_probe.h"

#include "toolkit/base/color.h"
#include "toolkit/common/animation.h"
#include "toolkit/components/navigation/pivot.h"

#include <QHBoxLayout>
#include <QSignalSpy>

using lumetta::IconValue;
using lumetta::PivotItemInterface;
using lumetta::RouteKeyError;
using lumetta::SorvelIcon;

// Needed for the icon column of the padding test: addColumn() and QFETCH carry the value inside a
// QVariant.
Q_DECLARE_METATYPE(lumetta::IconValue)

namespace {

// An item that paints nothing, so that the indicator under it stays visible.
class PlainItem : public QWidget, public PivotItemInterface
{
    Q_OBJECT
public:
    // The fixed size makes positions predictable: an item after one of width 100 starts at x =
    // 100. The attribute makes layouts use the plain widget rectangle, without margins that a
    // style might add.
    explicit PlainItem(int width, int height = 40)
    {
        setFixedSize(width, height);
        setAttribute(Qt::WA_LayoutUsesWidgetRect);
    }
    void setSelected(bool isSelected) override { selected = isSelected; }
    bool selected = false;

signals:
    void itemClicked(bool checked);
};

// An item of another button family: a tool button.
class ToolItem : public ToolButton, public PivotItemInterface
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(ToolItem, ToolButton)
public:
    void setSelected(bool isSelected) override { selected = isSelected; }
    bool selected = false;

signals:
    void itemClicked(bool checked);

protected:
    // The pivot listens to itemClicked, which a tool button does not have, so the button's click
    // is passed on. It sends true each time, whatever the checked state.
    void _postInit() override
    {
        connect(this, &QToolButton::clicked, this, [this] { emit itemClicked(true); });
    }
};

class TaggedItem : public PivotItem
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(TaggedItem, PivotItem)
};

// A subclass that replaces the item class, as the segmented controls do.
class TaggedPivot : public Pivot
{
    Q_OBJECT
public:
    using Pivot::Pivot;
    // addItem() reaches this override too, so replacing this one method is enough to change the
    // item class. The icon argument is accepted and ignored.
    QWidget *insertItem(int index, const QString &routeKey, const QString &text,
                        const lumetta::NavigationClickHandler &onClick = {},
                        const IconValue & = IconValue()) override
    {
        // The key is checked before the item is created. insertWidget() would refuse a duplicate
        // as well, but the new item would by then be a child of the pivot and stay there without a
        // place.
        if (items.contains(routeKey))
            return nullptr;
        auto *item = new TaggedItem(text, this);
        insertWidget(index, routeKey, item, onClick);
        return item;
    }
};

// The task page's three lists.
struct TaskPivot
{
    Pivot pivot;
    QStringList log;

    // Signals and handlers write to one log, so a test can check their order as well as their
    // number. The lambdas keep the address of this object, which therefore has to stay where it
    // was built.
    TaskPivot()
    {
        QObject::connect(&pivot, &Pivot::currentItemChanged, &pivot, [this](const QString &key) { log << "changed " + key; });
        for (const char *key : {"downloading", "finished", "failed"}) {
            const QString k = QString::fromLatin1(key);
            pivot.addItem(k, k, [this, k] { log << "click " + k; });
        }
    }
    // Gives null when the widget is not a PivotItem; an unknown key makes widget() throw instead.
    PivotItem *item(const QString &key) { return qobject_cast<PivotItem *>(pivot.widget(key)); }
};

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// The accent-coloured columns of one row: first and last, -1 when there are none.
QPair<int, int> accentColumns(const QImage &image, int y)
{
    // The ends are tracked separately: first is set once and last moves on with each match. A gap
    // between them would go unnoticed, so callers compare both ends with the expected width.
    int first = -1, last = -1;
    const QColor accent = lumetta::themeColor();
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // The antialiased ends of a bar at a whole-pixel x are nearly covered;
        // a bar at a fractional x would leave them far fainter.
        if (c.alpha() > 200 && probe::near(c, accent, 2)) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// Stops at the first row that holds the accent colour. It answers whether a bar is painted at all;
// its place is checked by the indicator test.
bool paintsAccent(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        if (accentColumns(image, y).first >= 0)
            return true;
    }
    return false;
}

} // namespace

class tst_Pivot : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row. A route left in the shared router would otherwise
    // upset the tests that expect an empty history.
    void init()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
        navprobe::resetNavigationState();
    }

    void item();
    void noCurrentItem();
    void clickOrder();
    void duplicateKey();
    void missingKey_data();
    void missingKey();
    void removal_data();
    void removal();
    void clear();
    void iconPadding_data();
    void iconPadding();
    void indicator_data();
    void indicator();
    void showAndResizeSnap();
    void subclassItems();
    void toolButtonItem();
    void notAnItem();
};

// An item carries its state twice, as a member and as a dynamic property, and both have to change
// together. Its route key is stored on the widget as a property as well.
void tst_Pivot::item()
{
    Pivot pivot;
    auto *item = qobject_cast<PivotItem *>(pivot.addItem("a", "Downloading"));
    QVERIFY(item);
    QCOMPARE(item->parentWidget(), &pivot);
    QCOMPARE(item->text(), QStringLiteral("Downloading"));
    QCOMPARE(item->font().pixelSize(), 18);
    QCOMPARE(item->property("isSelected"), QVariant(false));
    QCOMPARE(item->property("hasIcon"), QVariant(false));
    QVERIFY(item->testAttribute(Qt::WA_LayoutUsesWidgetRect));
    QCOMPARE(item->property("routeKey").toString(), QStringLiteral("a"));

    QSignalSpy clicked(item, &PivotItem::itemClicked);
    click(item);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0), QVariant(true));

    item->setSelected(true);
    QVERIFY(item->isSelected);
    QCOMPARE(item->property("isSelected"), QVariant(true));

    // A new font size applies to items that already exist, and they are resized to fit; comparing
    // with sizeHint() catches a font that changed without the size.
    pivot.setItemFontSize(14);
    QCOMPARE(item->font().pixelSize(), 14);
    QCOMPARE(item->size(), item->sizeHint());
}

// Adding items does not select the first one. Until a key is set, the current key is null, no item
// is selected and no bar is painted.
void tst_Pivot::noCurrentItem()
{
    TaskPivot task;
    task.pivot.resize(400, 40);
    QVERIFY(task.pivot.currentRouteKey().isNull());
    QVERIFY(!task.pivot.currentItem());
    QVERIFY(!paintsAccent(&task.pivot));
    for (const QString &key : task.pivot.items.keys())
        QVERIFY(!task.item(key)->isSelected);
    // The keys come back in the order of insertion. Sorted keys would put "failed" before
    // "finished".
    QCOMPARE(task.pivot.items.keys(), (QList<QString>{"downloading", "finished", "failed"}));
}

void tst_Pivot::clickOrder()
{
    TaskPivot task;
    task.pivot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&task.pivot));

    // By the time a handler runs, the pivot has already switched: the change is logged before the
    // click.
    click(task.item("finished"));
    QCOMPARE(task.log, (QStringList{"changed finished", "click finished"}));
    QCOMPARE(task.pivot.currentRouteKey(), QStringLiteral("finished"));
    QCOMPARE(task.pivot.currentItem(), task.item("finished"));
    QVERIFY(task.item("finished")->isSelected);
    QVERIFY(!task.item("downloading")->isSelected);
    QVERIFY(paintsAccent(&task.pivot));

    // The current item again: no signal, no slide, the handler still runs.
    QTRY_COMPARE(task.pivot.slideAni->state(), QAbstractAnimation::Stopped);
    task.log.clear();
    click(task.item("finished"));
    QCOMPARE(task.log, QStringList{"click finished"});
    QCOMPARE(task.pivot.slideAni->state(), QAbstractAnimation::Stopped);

    // Selecting by key slides to the item.
    task.log.clear();
    task.pivot.setCurrentItem("failed");
    QCOMPARE(task.log, QStringList{"changed failed"});
    QCOMPARE(task.pivot.slideAni->state(), QAbstractAnimation::Running);
    // The target is the item's x inside the pivot. It is checked while the animation runs, and the
    // value itself is polled until it arrives.
    QCOMPARE(task.pivot.slideAni->endValue().toDouble(), qreal(task.item("failed")->x()));
    QTRY_COMPARE(task.pivot.slideAni->value().toDouble(), qreal(task.item("failed")->x()));
}

// A second use of a key is refused by each of the three ways to add. The child count shows that a
// refused text item leaves no stray button behind.
void tst_Pivot::duplicateKey()
{
    TaskPivot task;
    QVERIFY(!task.pivot.addItem("finished", "Again"));
    QVERIFY(!task.pivot.insertItem(0, "finished", "Again"));
    // A refused widget stays with the caller: no parent, no route key and no connection, so its
    // signal reaches nobody. That is why the test deletes it itself.
    auto *other = new PlainItem(30);
    task.pivot.insertWidget(0, "finished", other);
    QCOMPARE(task.pivot.items.size(), 3);
    QCOMPARE(task.pivot.hBoxLayout->count(), 3);
    QCOMPARE(task.item("finished")->text(), QStringLiteral("finished"));
    QCOMPARE(task.pivot.findChildren<PivotItem *>().size(), 3);
    QVERIFY(!other->property("routeKey").isValid());
    QVERIFY(!other->parentWidget());
    emit other->itemClicked(true);
    QVERIFY(task.log.isEmpty());
    delete other;
}

void tst_Pivot::missingKey_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("throws");
    // Selecting or removing an unknown key does nothing, while asking for its widget or changing
    // its text throws. In the second group there is an item the caller counts on, in the first
    // there is none to change.
    QTest::newRow("setCurrentItem") << "setCurrentItem" << false;
    QTest::newRow("removeWidget") << "removeWidget" << false;
    QTest::newRow("widget") << "widget" << true;
    QTest::newRow("setItemText") << "setItemText" << true;
}

void tst_Pivot::missingKey()
{
    QFETCH(QString, call);
    QFETCH(bool, throws);
    TaskPivot task;
    task.pivot.setCurrentItem("downloading");
    task.log.clear();
    // Watches the router, because removing a real key also clears its history there. An unknown
    // key must leave it untouched.
    QSignalSpy empty(&lumetta::qrouter(), &lumetta::Router::emptyChanged);

    QString message;
    try {
        if (call == "setCurrentItem")
            task.pivot.setCurrentItem("missing");
        else if (call == "removeWidget")
            task.pivot.removeWidget("missing");
        else if (call == "widget")
            task.pivot.widget("missing");
        else
            task.pivot.setItemText("missing", "Text");
    } catch (const RouteKeyError &e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, throws ? QStringLiteral("`missing` is illegal.") : QString());
    QCOMPARE(task.pivot.items.size(), 3);
    QCOMPARE(task.pivot.currentRouteKey(), QStringLiteral("downloading"));
    QVERIFY(task.log.isEmpty());
    QCOMPARE(empty.count(), 0);
    for (const QString &key : task.pivot.items.keys())
        QCOMPARE(task.item(key)->text(), key);
}

void tst_Pivot::removal_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("currentAfter");
    // Removing the current item leaves the pivot with no current item; a neighbour is not chosen
    // in its place. Removing another item keeps the current one.
    QTest::newRow("the last item") << QStringList{"finished"} << "finished" << "finished" << QString();
    QTest::newRow("the current item of three") << QStringList{"downloading", "finished", "failed"} << "finished"
                                               << "finished" << QString();
    QTest::newRow("another item") << QStringList{"downloading", "finished", "failed"} << "finished" << "failed"
                                  << "finished";
}

void tst_Pivot::removal()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, current);
    QFETCH(QString, removed);
    QFETCH(QString, currentAfter);

    Pivot pivot;
    for (const QString &key : keys)
        pivot.addItem(key, key);
    pivot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pivot));
    pivot.setCurrentItem(current);
    QWidget stack;
    // Puts the key into the router's history, so that the removal has something to clear there.
    // Without this push the empty history checked below would prove nothing.
    lumetta::qrouter().push(&stack, removed);
    QPointer<QWidget> item = pivot.widget(removed);
    QSignalSpy changed(&pivot, &Pivot::currentItemChanged);

    pivot.removeWidget(removed);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(pivot.currentRouteKey(), currentAfter);
    // QCOMPARE treats a null and an empty string as equal, so nullness is compared separately: "no
    // current item" is a null key.
    QCOMPARE(pivot.currentRouteKey().isNull(), currentAfter.isNull());
    QCOMPARE(pivot.currentItem(), currentAfter.isNull() ? nullptr : pivot.widget(currentAfter));
    QVERIFY(!pivot.items.contains(removed));
    QCOMPARE(pivot.hBoxLayout->indexOf(item), -1);
    QVERIFY(lumetta::qrouter().history().isEmpty());
    // Painting, showing and resizing survive; the bar goes with the current item.
    QCOMPARE(paintsAccent(&pivot), !currentAfter.isNull());
    // Resizing and showing both move the bar to the current item, so they have to cope when there
    // is none.
    pivot.resize(pivot.width() + 10, pivot.height());
    pivot.hide();
    pivot.show();
    // The removed widget is still alive here, since its deletion is deferred. This lets an item be
    // removed from its own click handler; flushing the deletions then ends it.
    QVERIFY(item);
    navprobe::flushDeletes();
    QVERIFY(!item);
}

void tst_Pivot::clear()
{
    TaskPivot task;
    task.pivot.setCurrentItem("failed");
    QTRY_COMPARE(task.pivot.slideAni->state(), QAbstractAnimation::Stopped);
    // Remembers where the bar rested. Clearing hides the bar by dropping the current item and
    // leaves the slide value alone.
    const double slide = task.pivot.slideAni->value().toDouble();
    QWidget stack;
    lumetta::qrouter().push(&stack, "downloading");
    lumetta::qrouter().push(&stack, "failed");
    QSignalSpy changed(&task.pivot, &Pivot::currentItemChanged);

    task.pivot.clear();
    QCOMPARE(changed.count(), 0);
    QVERIFY(task.pivot.items.isEmpty());
    QCOMPARE(task.pivot.hBoxLayout->count(), 0);
    QVERIFY(task.pivot.currentRouteKey().isNull());
    QVERIFY(!task.pivot.currentItem());
    QVERIFY(lumetta::qrouter().history().isEmpty());
    QCOMPARE(task.pivot.slideAni->value().toDouble(), slide);
    QVERIFY(!paintsAccent(&task.pivot));
    navprobe::flushDeletes();
    QVERIFY(task.pivot.findChildren<PivotItem *>().isEmpty());
}

void tst_Pivot::iconPadding_data()
{
    QTest::addColumn<IconValue>("icon");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("no icon") << IconValue() << false;
    QTest::newRow("empty path") << IconValue(QString()) << false;
    QTest::newRow("themed icon") << IconValue(SorvelIcon::DOWNLOAD) << true;
    QTest::newRow("QIcon") << IconValue(QIcon(SorvelIcon::DOWNLOAD.path())) << true;
    QTest::newRow("path") << IconValue(SorvelIcon::DOWNLOAD.path()) << true;
}

void tst_Pivot::iconPadding()
{
    QFETCH(IconValue, icon);
    QFETCH(bool, hasIcon);
    Pivot pivot;
    QWidget *plain = pivot.addItem("plain", "Finished");
    QWidget *item = pivot.addItem("item", "Finished", {}, icon);
    // Both items have the same text, so after polishing any difference in width comes from the
    // padding: 36 - 12 = 24 px. An empty path counts as no icon.
    pivot.ensurePolished();
    QCOMPARE(item->property("hasIcon"), QVariant(hasIcon));
    // 12 px of left padding without an icon, 36 with one: the rest of the item is the same.
    QCOMPARE(item->sizeHint().width() - plain->sizeHint().width(), hasIcon ? 24 : 0);
}

void tst_Pivot::indicator_data()
{
    QTest::addColumn<int>("left");      // width of the item before the current one
    QTest::addColumn<int>("itemWidth"); // width of the current item
    QTest::addColumn<double>("slide");  // -1: the slide at rest
    QTest::addColumn<int>("x");
    // The bar is 16 px wide and centred under the item, starting from the slide value. At rest:
    // 100 + 60 / 2 - 8 = 122. During the slide: 57.8 + 30.5 - 8 = 80.3, drawn at 80. First item: 0
    // + 20 - 8 = 12.
    QTest::newRow("at rest at 100") << 100 << 60 << -1.0 << 122;
    QTest::newRow("during a slide, fraction dropped") << 100 << 61 << 57.8 << 80;
    QTest::newRow("first item") << 0 << 40 << -1.0 << 12;
}

void tst_Pivot::indicator()
{
    QFETCH(int, left);
    QFETCH(int, itemWidth);
    QFETCH(double, slide);
    QFETCH(int, x);

    // Zero margins and the top-left alignment keep the layout from stretching the pivot, so its
    // height stays at the items' 40 px and the rows read below can be fixed numbers.
    probe::Host window;
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *pivot = new Pivot(&window);
    layout->addWidget(pivot, 0, Qt::AlignLeft | Qt::AlignTop);
    if (left > 0)
        pivot->addWidget("before", new PlainItem(left));
    pivot->addWidget("current", new PlainItem(itemWidth));
    window.resize(300, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(pivot->height(), 40);

    pivot->setCurrentItem("current");
    QTRY_COMPARE(pivot->slideAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(pivot->slideAni->value().toDouble(), double(left));
    // The slide has stopped by now, so a value set by hand stays put and freezes the bar between
    // two items. A row with -1 keeps the resting place.
    if (slide >= 0)
        pivot->slideAni->setValue(slide);

    // The bar covers the last three rows of 40: 37, 38 and 39. Its exact ends are read in the
    // middle row, and row 36 has to be free of it.
    const QImage image = pivot->grab().toImage();
    QCOMPARE(accentColumns(image, 38), qMakePair(x, x + 15));
    QCOMPARE(accentColumns(image, 36).first, -1);
    // The bar's lower rows reach the bottom edge.
    QVERIFY(accentColumns(image, 39).first >= 0);
    QVERIFY(accentColumns(image, 37).first >= 0);
}

void tst_Pivot::showAndResizeSnap()
{
    TaskPivot task;
    task.pivot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&task.pivot));
    // The slides need a distance to cover; with both items at the same x, a stopped animation
    // would prove nothing.
    const qreal failedX = task.item("failed")->x();
    QVERIFY(failedX > 0);

    task.pivot.setCurrentItem("failed");
    QCOMPARE(task.pivot.slideAni->state(), QAbstractAnimation::Running);
    // Resizing can move the items, so a running slide would head for an outdated x. The bar is
    // placed at the item at once instead, and showing the pivot again does the same.
    task.pivot.resize(task.pivot.width() + 20, task.pivot.height());
    QCOMPARE(task.pivot.slideAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(task.pivot.slideAni->value().toDouble(), qreal(task.item("failed")->x()));

    task.pivot.setCurrentItem("downloading");
    QCOMPARE(task.pivot.slideAni->state(), QAbstractAnimation::Running);
    task.pivot.hide();
    task.pivot.show();
    QCOMPARE(task.pivot.slideAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(task.pivot.slideAni->value().toDouble(), 0.0);
}

// Covers the override through the base class's addItem(): the subclass's item comes back with the
// usual font size, duplicates give null, and selecting works as for a plain item.
void tst_Pivot::subclassItems()
{
    TaggedPivot pivot;
    QWidget *item = pivot.addItem("a", "A");
    QVERIFY(qobject_cast<TaggedItem *>(item));
    QCOMPARE(item->font().pixelSize(), 18);
    QVERIFY(!pivot.addItem("a", "A"));
    pivot.setCurrentItem("a");
    QVERIFY(static_cast<TaggedItem *>(item)->isSelected);
}

// Any widget that implements the item interface and has the signal can serve as an item; it need
// not be a PivotItem. Selecting one has to deselect the other.
void tst_Pivot::toolButtonItem()
{
    Pivot pivot;
    QStringList log;
    QObject::connect(&pivot, &Pivot::currentItemChanged, &pivot, [&](const QString &key) { log << "changed " + key; });
    auto *first = new ToolItem(SorvelIcon::DOWNLOAD);
    auto *second = new ToolItem(SorvelIcon::ACCEPT);
    pivot.addWidget("first", first, [&] { log << "click first"; });
    pivot.addWidget("second", second);
    QCOMPARE(first->parentWidget(), &pivot);

    click(first);
    QCOMPARE(log, (QStringList{"changed first", "click first"}));
    QVERIFY(first->selected);
    QVERIFY(!second->selected);
    click(second);
    QVERIFY(second->selected);
    QVERIFY(!first->selected);

    // An index past the end appends.
    auto *third = new ToolItem(SorvelIcon::ADD);
    pivot.insertWidget(99, "third", third);
    QCOMPARE(pivot.hBoxLayout->indexOf(third), 2);

    pivot.setItemText("second", "Second");
    QCOMPARE(second->text(), QStringLiteral("Second"));

    // The click handler goes with its item.
    log.clear();
    pivot.removeWidget("first");
    navprobe::flushDeletes();
    // Two items are still in the pivot, but they were added without a handler. Just the first one
    // had a relay, so none may be left.
    QVERIFY(pivot.findChildren<lumetta::PivotClickRelay *>().isEmpty());
}

// The type is checked before anything is changed: after the exception the widget has no parent, no
// route key and no entry in the pivot, and still belongs to the caller.
void tst_Pivot::notAnItem()
{
    Pivot pivot;
    QWidget plain;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, pivot.addWidget("plain", &plain));
    QVERIFY(!pivot.items.contains("plain"));
    QVERIFY(!plain.property("routeKey").isValid());
    QCOMPARE(plain.parentWidget(), nullptr);
}

// The helper items and the test class declare Q_OBJECT in this .cpp, so the .moc below has to be
// included for their signals and slots to link.
QTEST_MAIN(tst_Pivot)
#include "tst_pivot.moc"
