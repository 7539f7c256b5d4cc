/*
 * Tests how the flow layout places fixed-size boxes in rows, and how it keeps its items, widgets
 * and per-widget animations in step. Flow builds a parent, a layout and its boxes; a test then
 * calls setGeometry() itself, so the expected positions follow from a known rectangle. A plain
 * layout moves its widgets within that call. An animated one waits for a debounce timer and then
 * runs an animation group, so those tests poll for the result.
 */
#include "toolkit/components/layout/flow_layout.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSpacerItem>
#include <QtTest>

using lumetta::FlowLayout;

namespace {

// Upper limit in milliseconds for the polling waits; a wait ends as soon as its condition holds,
// so a large value costs time only on failure.
constexpr int kWait = 5000;

// The fixed size keeps the layout from stretching the box, so positions can be worked out by hand.
// With a null parent the box belongs to nobody until a layout adopts it.
QWidget *box(QWidget *parent, int w, int h)
{
    auto *b = new QWidget(parent);
    b->setFixedSize(w, h);
    return b;
}

// A parent with a flow layout and one box per size. The parent owns the boxes, so they go when the
// struct does.
struct Flow
{
    Flow(const QList<QSize> &sizes, bool needAni = false, bool isTight = false,
         const QMargins &margins = QMargins())
    {
        layout = new FlowLayout(&parent, needAni, isTight);
        layout->setContentsMargins(margins);
        for (const QSize &s : sizes) {
            QWidget *b = box(&parent, s.width(), s.height());
            layout->addWidget(b);
            widgets << b;
        }
    }
    QList<QPoint> positions() const
    {
        QList<QPoint> p;
        for (QWidget *w : widgets)
            p << w->pos();
        return p;
    }
    // Null if the layout has no animation group among its children.
    QParallelAnimationGroup *group() const { return layout->findChild<QParallelAnimationGroup *>(); }

    QWidget parent;
    FlowLayout *layout;
    // Boxes in the order they were added, whatever the layout does later. A test that deletes a
    // box leaves a dangling pointer here, so positions() must not be called after that.
    QList<QWidget *> widgets;
};

} // namespace

class tst_FlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void emptyLayout();
    void hiddenWidget_data();
    void hiddenWidget();
    void tightModeWaitsForShow();
    void animatedMoveIsDebounced();
    void heightForWidthLeavesAnimationsAlone();
    void takeAndRemove_data();
    void takeAndRemove();
    void destroyedWidgetLeavesLayout_data();
    void destroyedWidgetLeavesLayout();
    void removeAllAndTakeAll();
    void spacings();
    void setAnimation_data();
    void setAnimation();
    void insertWidgetKeepsAnimationsInStep();
    void itemWithoutAnimationPlacedDirectly();
};

void tst_FlowLayout::placement_data()
{
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QPoint>>("positions");
    QTest::addColumn<int>("height");

    // The default spacing is 10 both ways. The second box starts at 10 + 80 + 10 = 100; a third
    // would start at 190, where the right margin begins, so it wraps to y = 5 + 30 + 10 = 45. The
    // height is 45 + 40 for the taller box of the second row + 5 = 90.
    QTest::newRow("two rows") << QList<QSize>{{80, 30}, {80, 30}, {80, 40}, {50, 20}} << QMargins(10, 5, 10, 5)
                              << 200 << QList<QPoint>{{10, 5}, {100, 5}, {10, 45}, {100, 45}} << 90;
    QTest::newRow("fits at 171") << QList<QSize>{{80, 30}, {80, 30}} << QMargins() << 171
                                 << QList<QPoint>{{0, 0}, {90, 0}} << 30;
    // The row takes 80 + 10 + 80 = 170 px, yet it fits only from a width of 171 on. Wrapped, the
    // height is 30 + 10 + 30 = 70.
    QTest::newRow("wraps at 170") << QList<QSize>{{80, 30}, {80, 30}} << QMargins() << 170
                                  << QList<QPoint>{{0, 0}, {0, 40}} << 70;
    // A first item wider than the row stays at the top instead of leaving an empty row above it.
    QTest::newRow("wide first item overflows") << QList<QSize>{{300, 20}, {50, 20}} << QMargins(5, 0, 5, 0)
                                               << 200 << QList<QPoint>{{5, 0}, {5, 30}} << 50;
}

void tst_FlowLayout::placement()
{
    QFETCH(QList<QSize>, sizes);
    QFETCH(QMargins, margins);
    QFETCH(int, width);
    QFETCH(QList<QPoint>, positions);
    QFETCH(int, height);

    Flow f(sizes, false, false, margins);
    // heightForWidth() has to measure without moving a widget, so the positions are compared
    // around the call.
    const QList<QPoint> before = f.positions();
    QCOMPARE(f.layout->heightForWidth(width), height);
    QCOMPARE(f.positions(), before);
    QVERIFY(f.layout->hasHeightForWidth());

    f.layout->setGeometry(QRect(0, 0, width, 100));
    QCOMPARE(f.positions(), positions);
    for (int i = 0; i < sizes.size(); ++i)
        QCOMPARE(f.widgets[i]->size(), sizes[i]);
}

void tst_FlowLayout::emptyLayout()
{
    Flow f({}, false, false, QMargins(10, 5, 10, 7));
    // Without items just the vertical margins count: 5 + 7 = 12.
    QCOMPARE(f.layout->heightForWidth(200), 12);
    // The margins add up to 20 x 12; the result is one less each way, as when they are added to an
    // invalid QSize, which is -1 x -1.
    QCOMPARE(f.layout->minimumSize(), QSize(19, 11));
    QCOMPARE(f.layout->sizeHint(), f.layout->minimumSize());
    QCOMPARE(f.layout->expandingDirections(), Qt::Orientations());
}

void tst_FlowLayout::hiddenWidget_data()
{
    QTest::addColumn<bool>("isTight");
    QTest::addColumn<int>("thirdX");
    QTest::newRow("tight: no room") << true << 90;
    // A hidden box has no width but keeps its spacing in loose mode: 80 + 10 + 0 + 10 = 100. Tight
    // mode skips it altogether, which gives 80 + 10 = 90.
    QTest::newRow("loose: one spacing") << false << 100;
}

void tst_FlowLayout::hiddenWidget()
{
    QFETCH(bool, isTight);
    QFETCH(int, thirdX);

    Flow f({{80, 30}, {80, 30}, {80, 30}}, false, isTight);
    // An explicit hide() outlasts the show() of the parent, so this box stays hidden below.
    f.widgets[1]->hide();
    f.parent.resize(400, 200);
    f.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.parent));
    f.layout->setGeometry(QRect(0, 0, 400, 200));
    QCOMPARE(f.widgets[2]->pos(), QPoint(thirdX, 0));
}

void tst_FlowLayout::tightModeWaitsForShow()
{
    Flow f({{80, 30}, {80, 30}}, false, true, QMargins(4, 3, 4, 2));
    // No box is visible yet, so tight mode counts none and the height is the margins, 3 + 2.
    QCOMPARE(f.layout->heightForWidth(300), 5);
    // Moved away from its place, so that the check after the show proves a real placement.
    f.widgets[0]->move(200, 100);
    f.parent.resize(300, 100);
    f.parent.show();
    // Placed by the parent's show, before any later layout pass.
    QCOMPARE(f.widgets[0]->pos(), QPoint(4, 3));
    QCOMPARE(f.widgets[1]->pos(), QPoint(94, 3));
    QCOMPARE(f.layout->heightForWidth(300), 35);
}

void tst_FlowLayout::animatedMoveIsDebounced()
{
    Flow f({{80, 30}, {80, 30}, {80, 30}}, true);
    // The first and third boxes start away from their targets, and the second has to go from the
    // origin to the second row, so all three have a way to travel.
    f.widgets[0]->move(50, 50);
    f.widgets[2]->move(50, 50);
    const QList<QPoint> before = f.positions();
    f.layout->setGeometry(QRect(0, 0, 200, 200));
    // At 200 px two boxes would share a row; at 170 px each has its own. Coming before the timer
    // fires, this second call decides the targets, and until then nothing may move or start.
    f.layout->setGeometry(QRect(0, 0, 170, 200));
    QCOMPARE(f.positions(), before);
    QCOMPARE(f.group()->state(), QAbstractAnimation::Stopped);

    QTRY_COMPARE_WITH_TIMEOUT(f.group()->state(), QAbstractAnimation::Running, kWait);
    QCOMPARE(f.layout->animationAt(1)->endValue().toRect(), QRect(0, 40, 80, 30));
    QCOMPARE(f.layout->animationAt(1)->duration(), 300);
    QTRY_COMPARE_WITH_TIMEOUT(f.group()->state(), QAbstractAnimation::Stopped, kWait);
    QCOMPARE(f.positions(), (QList<QPoint>{{0, 0}, {0, 40}, {0, 80}}));

    // Nothing to retarget: nothing restarts.
    QSignalSpy stateChanges(f.group(), &QAbstractAnimation::stateChanged);
    // The pass is debounced even when no target changes, so the timer has to run out before a
    // count of 0 means anything.
    f.layout->setGeometry(QRect(0, 0, 170, 200));
    QTimer *debounce = f.layout->findChild<QTimer *>();
    QVERIFY(debounce->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!debounce->isActive(), kWait);
    QCOMPARE(stateChanges.count(), 0);
}

void tst_FlowLayout::heightForWidthLeavesAnimationsAlone()
{
    Flow f({{80, 30}, {80, 30}}, true);
    QCOMPARE(f.layout->heightForWidth(100), 70);
    QCOMPARE(f.group()->state(), QAbstractAnimation::Stopped);
    // The measured layout wraps the second box to y = 40. Its target still being at the origin
    // shows that measuring wrote nothing to the animations.
    QCOMPARE(f.layout->animationAt(1)->endValue().toRect(), QRect(0, 0, 80, 30));
}

void tst_FlowLayout::takeAndRemove_data()
{
    QTest::addColumn<bool>("needAni");
    QTest::addColumn<bool>("byWidget");
    QTest::newRow("takeWidget") << false << false;
    QTest::newRow("removeWidget") << false << true;
    QTest::newRow("animated takeWidget") << true << false;
    QTest::newRow("animated removeWidget") << true << true;
}

void tst_FlowLayout::takeAndRemove()
{
    QFETCH(bool, needAni);
    QFETCH(bool, byWidget);

    Flow f({{80, 30}, {80, 30}, {80, 30}}, needAni);
    // Shown so that the checks below can tell whether taking a widget hides it.
    f.parent.show();
    QWidget *first = f.widgets[0];
    // A position the layout would not choose: taking the widget must leave it where it is, still a
    // child of the parent.
    first->move(7, 8);
    QPointer<QPropertyAnimation> ani = f.layout->animationAt(0);
    QCOMPARE(bool(ani), needAni);

    QWidget *taken = byWidget ? f.layout->removeWidget(first) : f.layout->takeWidget(0);
    QCOMPARE(taken, first);
    QCOMPARE(f.layout->count(), 2);
    QCOMPARE(first->parentWidget(), &f.parent);
    QVERIFY(first->isVisible());
    QCOMPARE(first->pos(), QPoint(7, 8));
    QVERIFY(!first->property("flowAni").isValid());
    if (needAni) {
        QCOMPARE(f.group()->animationCount(), 2);
        // The animation may be deleted through the event loop, hence the polling.
        QTRY_VERIFY(!ani);
        // The animations close up with the items, so index 0 now drives the second box.
        QCOMPARE(f.layout->animationAt(0)->targetObject(), f.widgets[1]);
    }

    // An unknown widget or an index out of range yields null and leaves the items alone.
    QWidget stranger;
    QVERIFY(!f.layout->removeWidget(&stranger));
    QVERIFY(!f.layout->takeWidget(5));
    QVERIFY(!f.layout->takeAt(-1));
    QCOMPARE(f.layout->count(), 2);
}

void tst_FlowLayout::destroyedWidgetLeavesLayout_data()
{
    QTest::addColumn<bool>("needAni");
    QTest::newRow("plain") << false;
    QTest::newRow("animated") << true;
}

// Qt takes the item of a child being destroyed through takeAt.
void tst_FlowLayout::destroyedWidgetLeavesLayout()
{
    QFETCH(bool, needAni);
    Flow f({{80, 30}, {80, 30}, {80, 30}}, needAni);
    // From here on the middle entry of the list dangles; the test uses just its neighbours.
    delete f.widgets[1];
    QCOMPARE(f.layout->count(), 2);
    QCOMPARE(f.layout->itemAt(1)->widget(), f.widgets[2]);
    if (needAni)
        QCOMPARE(f.layout->animationAt(1)->targetObject(), f.widgets[2]);
    f.layout->setGeometry(QRect(0, 0, 400, 100));
    if (!needAni)
        QCOMPARE(f.widgets[2]->pos(), QPoint(90, 0));
    else
        QTRY_COMPARE_WITH_TIMEOUT(f.widgets[2]->pos(), QPoint(90, 0), kWait);
}

void tst_FlowLayout::removeAllAndTakeAll()
{
    Flow f({{80, 30}, {80, 30}});
    QPointer<QWidget> a = f.widgets[0];
    QPointer<QWidget> b = f.widgets[1];
    f.layout->removeAllWidgets();
    QCOMPARE(f.layout->count(), 0);
    // Delivers pending deferred deletions now. The widgets outlive it, so removeAllWidgets() has
    // not scheduled them for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a && b);

    f.layout->addWidget(a);
    f.layout->addWidget(b);
    // An item without a widget has to be cleared out along with the others.
    f.layout->addItem(new QSpacerItem(10, 10));
    f.layout->takeAllWidgets();
    QCOMPARE(f.layout->count(), 0);
    QVERIFY(a && b);
    // takeAllWidgets() does delete the widgets, but later, once the event loop runs.
    QTRY_VERIFY(!a && !b);
}

void tst_FlowLayout::spacings()
{
    Flow f({{80, 30}, {80, 30}, {80, 30}});
    // setSpacing() does not affect the placement: the second box stays at 80 + 10 = 90, not 120.
    f.layout->setSpacing(40);
    f.layout->setGeometry(QRect(0, 0, 400, 100));
    QCOMPARE(f.widgets[1]->pos(), QPoint(90, 0));

    f.layout->setHorizontalSpacing(20);
    f.layout->setVerticalSpacing(5);
    QCOMPARE(f.widgets[1]->pos(), QPoint(90, 0)); // the setter requests no pass
    f.layout->setGeometry(QRect(0, 0, 200, 100));
    // Two boxes take 80 + 20 + 80 = 180 of the 200 px. The third would start at 200, so it wraps
    // to y = 30 + 5 = 35.
    QCOMPARE(f.positions(), (QList<QPoint>{{0, 0}, {100, 0}, {0, 35}}));
    QCOMPARE(f.layout->horizontalSpacing(), 20);
    QCOMPARE(f.layout->verticalSpacing(), 5);
}

void tst_FlowLayout::setAnimation_data()
{
    QTest::addColumn<bool>("needAni");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QEasingCurve::Type>("ease");
    QTest::newRow("animated") << true << 500 << QEasingCurve::OutQuad;
    // Without animations the call changes nothing, and the default 300 ms and linear curve remain.
    QTest::newRow("not animated: ignored") << false << 300 << QEasingCurve::Linear;
}

void tst_FlowLayout::setAnimation()
{
    QFETCH(bool, needAni);
    QFETCH(int, duration);
    QFETCH(QEasingCurve::Type, ease);

    Flow f({{80, 30}}, needAni);
    f.layout->setAnimation(500, QEasingCurve::OutQuad);
    QCOMPARE(f.layout->duration, duration);
    QCOMPARE(f.layout->ease.type(), ease);
    // Added after the call, so the loop covers both an existing animation and one created later.
    f.layout->addWidget(box(&f.parent, 10, 10));
    if (needAni) {
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(f.layout->animationAt(i)->duration(), 500);
            QCOMPARE(f.layout->animationAt(i)->easingCurve().type(), QEasingCurve::OutQuad);
        }
    }
}

void tst_FlowLayout::insertWidgetKeepsAnimationsInStep()
{
    Flow f({{80, 30}, {80, 30}}, true);
    // Without a parent, so insertWidget() has to adopt the box.
    QWidget *front = box(nullptr, 40, 20);
    f.layout->insertWidget(0, front);
    QWidget *back = box(nullptr, 40, 20);
    // A negative index appends.
    f.layout->insertWidget(-5, back);
    QCOMPARE(front->parentWidget(), &f.parent);
    QCOMPARE(f.layout->count(), 4);
    const QList<QWidget *> order{front, f.widgets[0], f.widgets[1], back};
    // Item, animation target and the widget's own property must agree at every index, or a move
    // would drive the wrong widget.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(f.layout->itemAt(i)->widget(), order[i]);
        QCOMPARE(f.layout->animationAt(i)->targetObject(), order[i]);
        QCOMPARE(order[i]->property("flowAni").value<QObject *>(), f.layout->animationAt(i));
    }
    QCOMPARE(f.layout->animationAt(0)->endValue().toRect(), QRect(0, 0, 40, 20));
}

void tst_FlowLayout::itemWithoutAnimationPlacedDirectly()
{
    Flow f({{80, 30}}, true);
    auto *spacer = new QSpacerItem(50, 10, QSizePolicy::Fixed, QSizePolicy::Fixed);
    f.layout->insertItem(0, spacer);
    f.layout->setGeometry(QRect(0, 0, 400, 100));
    // A spacer has no animation and gets its geometry directly, though still after the debounce.
    // It takes 50 px and the spacing 10, which puts the box at x = 60.
    QTRY_COMPARE_WITH_TIMEOUT(spacer->geometry(), QRect(0, 0, 50, 10), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(f.widgets[0]->pos(), QPoint(60, 0), kWait);
    QVERIFY(!f.layout->animationAt(0));
}

QTEST_MAIN(tst_FlowLayout)
#include "tst_flow_layout.moc"
