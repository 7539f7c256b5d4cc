/*
 * Tests the flyout, a popup window around a view, and the managers that place and animate it, one
 * class per animation type. exec() creates the manager for the type, shifts the requested point to
 * fit the screen and shows the window; Flyout::make() builds a window and, given a target, shows
 * it as well. The manager stays in the window's aniManager until the next exec() replaces it,
 * which is where the tests reach its animations. Expected positions rest on the fixed view size
 * from makeView().
 */
#include "toolkit/base/config.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/components/widgets/flyout.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <stdexcept>

using lumetta::FlyoutAnimationManager;
using lumetta::FlyoutAnimationType;

// Lets the enum travel through the test data columns, which hold their values as QVariant.
Q_DECLARE_METATYPE(FlyoutAnimationType)

namespace {

// A view fixed at 170 x 92, so the window's size hint is 200 x 120.
FlyoutViewBase *makeView()
{
    auto *view = new FlyoutViewBase;
    // The window adds margins of 15 left and right, 8 above and 20 below: 170 + 30 = 200 and 92 +
    // 28 = 120.
    view->setFixedSize(170, 92);
    return view;
}

// A frameless 100 x 30 window at (500, 400): its global and local origins agree.
std::unique_ptr<QWidget> makeTarget(const QRect &geometry = QRect(500, 400, 100, 30))
{
    auto target = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    target->setGeometry(geometry);
    target->show();
    return target;
}

// Covers the show animation alone; a running fadeOut() does not count. A window that has no
// manager yet is not animating.
bool isAnimating(const Flyout &flyout)
{
    return flyout.aniManager && flyout.aniManager->aniGroup->state() != QAbstractAnimation::Stopped;
}

// Q_OBJECT gives the subclass a meta-object of its own, by which makeForms() tells it from a plain
// Flyout.
class TaggedFlyout : public Flyout
{
    Q_OBJECT
public:
    using Flyout::Flyout;
};

// Never replaces a registered type.
class LateManager : public FlyoutAnimationManager
{
    Q_OBJECT
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;
};

// Counts hidden windows and subclasses too, so a flyout that was built but not shown is noticed.
int flyoutWindows()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<Flyout *>(w) ? 1 : 0;
    return n;
}

} // namespace

class tst_Flyout : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. The theme is global and some tests switch it to dark, which would
    // change the colours the next one expects.
    void init()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
        QCursor::setPos(10, 10);
    }
    // Runs after each test, even a failed one, and deletes flyouts the test left behind, such as
    // the windows positions() gets from make(). flyoutWindows() relies on that for its count.
    // topLevelWidgets() returns a list by value, so deleting does not disturb the loop.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<Flyout *>(w))
                delete w;
        }
    }

    void windowSetUp_data();
    void windowSetUp();
    void positions_data();
    void positions();
    void adjustPosition_data();
    void adjustPosition();
    void showAnimation_data();
    void showAnimation();
    void fadeInAtPointOnly();
    void reopenWithoutDeletion();
    void deleteOnClose();
    void fadeOutCloses();
    void makeForms();
    void typeText_data();
    void typeText();
    void invalidType_data();
    void invalidType();
    void registryKeepsFirst();
    void unimplementedBases();
    void cardFollowsTheme();
    void replaceShadow();
};

void tst_Flyout::windowSetUp_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("alpha");
    QTest::newRow("light") << false << 30;
    QTest::newRow("dark") << true << 80;
}

void tst_Flyout::windowSetUp()
{
    QFETCH(bool, dark);
    QFETCH(int, alpha);
    // Set before the window is built, because the shadow takes its colour at that moment.
    lumetta::setTheme(dark ? lumetta::Theme::DARK : lumetta::Theme::LIGHT);

    auto *view = makeView();
    Flyout flyout(view);
    QCOMPARE(flyout.windowFlags(), Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    QVERIFY(flyout.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(flyout.layout(), flyout.hBoxLayout);
    QCOMPARE(flyout.hBoxLayout->contentsMargins(), QMargins(15, 8, 15, 20));
    QCOMPARE(flyout.hBoxLayout->count(), 1);
    QCOMPARE(view->parentWidget(), &flyout);
    QVERIFY(!flyout.isVisible());
    // A manager appears with the first exec(), so code that reads aniManager has to allow for
    // null.
    QVERIFY(!flyout.aniManager);
    QVERIFY(flyout.isDeleteOnClose);
    QCOMPARE(flyout.sizeHint(), QSize(200, 120));

    // One shadow, on the view and not on the window.
    QVERIFY(!flyout.graphicsEffect());
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(view->graphicsEffect());
    QVERIFY(shadow);
    QCOMPARE(shadow, flyout.shadowEffect.data());
    QCOMPARE(shadow->blurRadius(), 35.0);
    QCOMPARE(shadow->offset(), QPointF(0, 8));
    QCOMPARE(shadow->color(), QColor(0, 0, 0, alpha));
}

void tst_Flyout::positions_data()
{
    QTest::addColumn<FlyoutAnimationType>("type");
    QTest::addColumn<QPoint>("pos");

    // Centred on the target: 450 + 200 / 2 = 550. The window ends at y = 420, but its bottom
    // margin is 20, so the card itself ends at 400, the target's top edge.
    QTest::newRow("pull up") << FlyoutAnimationType::PULL_UP << QPoint(450, 300);
    QTest::newRow("drop down") << FlyoutAnimationType::DROP_DOWN << QPoint(450, 430);
    // The card ends at 308 + 200 - 15 = 493, 7 px left of the target. The window's centre, 363 +
    // 60 = 423, lies 8 px below that of the target, 415.
    QTest::newRow("slide left") << FlyoutAnimationType::SLIDE_LEFT << QPoint(308, 363);
    // Mirrors the slide to the left: the card starts at 592 + 15 = 607, 7 px right of the target's
    // edge at 600.
    QTest::newRow("slide right") << FlyoutAnimationType::SLIDE_RIGHT << QPoint(592, 363);
    QTest::newRow("fade in") << FlyoutAnimationType::FADE_IN << QPoint(450, 300);
    // The card lines up with the target's left edge, 485 + 15 = 500, and ends at 292 + 120 - 20 =
    // 392, 8 px above it.
    QTest::newRow("none") << FlyoutAnimationType::NONE << QPoint(485, 292);
}

void tst_Flyout::positions()
{
    QFETCH(FlyoutAnimationType, type);
    QFETCH(QPoint, pos);

    const auto target = makeTarget();
    QCOMPARE(target->mapToGlobal(QPoint()), QPoint(500, 400));

    // A position query moves nothing and leaves no animation behind.
    Flyout probe(makeView());
    const int animations = probe.findChildren<QAbstractAnimation *>().size();
    // The manager is a temporary that dies with this statement. An animation it left under the
    // window would raise the count compared below.
    QCOMPARE(FlyoutAnimationManager::make(type, &probe)->position(target.get()), pos);
    QVERIFY(!probe.isVisible());
    QCOMPARE(probe.findChildren<QAbstractAnimation *>().size(), animations);

    // make() places the shown window by the same rule, then keeps it on the screen.
    Flyout *flyout = Flyout::make(makeView(), target.get(), nullptr, type);
    QVERIFY(flyout->isVisible());
    QVERIFY(flyout->aniManager);
    // The target is far from the screen edges, so the adjustment is the plain shift of 4 px up.
    const QPoint end = flyout->aniManager->_adjustPosition(pos);
    QCOMPARE(end, pos - QPoint(0, 4));
    QTRY_VERIFY(!isAnimating(*flyout));
    QCOMPARE(flyout->pos(), end);
    QCOMPARE(flyout->windowOpacity(), 1.0);
}

void tst_Flyout::adjustPosition_data()
{
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("adjusted");

    // The offscreen screen is 800 x 800 (right and bottom 799); a 170 x 92
    // view makes a 200 x 120 window.
    const QSize normal(170, 92);
    QTest::newRow("inside: 4 px up only") << normal << QPoint(100, 100) << QPoint(100, 96);
    // The right limit leaves 5 px beside the window: 799 - 200 - 5 = 594.
    QTest::newRow("right edge") << normal << QPoint(700, 100) << QPoint(799 - 205, 96);
    // 790 - 4 = 786 exceeds the lower limit of 684, which lets the window reach 5 px past the
    // screen's bottom; its lowest 20 px are margin.
    QTest::newRow("bottom edge") << normal << QPoint(100, 790) << QPoint(100, 799 - 120 + 5);
    QTest::newRow("left of the screen") << normal << QPoint(-50, 100) << QPoint(0, 96);
    // The shift comes before the limit: 2 - 4 = -2, which is then raised to 0.
    QTest::newRow("above the screen") << normal << QPoint(100, 2) << QPoint(100, 0);
    // The window is 930 px wide, so the right limit would be 799 - 930 - 5 = -136. The lower bound
    // of 0 has the last word.
    QTest::newRow("wider than the screen: left wins") << QSize(900, 92) << QPoint(300, 100) << QPoint(0, 96);
    QTest::newRow("taller than the screen: top wins") << QSize(170, 900) << QPoint(100, 300) << QPoint(100, 0);
}

void tst_Flyout::adjustPosition()
{
    QFETCH(QSize, viewSize);
    QFETCH(QPoint, pos);
    QFETCH(QPoint, adjusted);

    auto *view = new FlyoutViewBase;
    view->setFixedSize(viewSize);
    Flyout flyout(view);
    // The window is not shown here, so the limits have to come from its size hint.
    QCOMPARE(FlyoutAnimationManager::make(FlyoutAnimationType::NONE, &flyout)->_adjustPosition(pos), adjusted);
}

void tst_Flyout::showAnimation_data()
{
    QTest::addColumn<FlyoutAnimationType>("type");
    QTest::addColumn<QPoint>("startOffset");

    // The offset is where the window starts relative to its end, opposite to the direction of
    // travel. A window rising to y = 296 starts at 304.
    QTest::newRow("pull up rises") << FlyoutAnimationType::PULL_UP << QPoint(0, 8);
    QTest::newRow("drop down sinks") << FlyoutAnimationType::DROP_DOWN << QPoint(0, -8);
    QTest::newRow("slide left") << FlyoutAnimationType::SLIDE_LEFT << QPoint(8, 0);
    QTest::newRow("slide right") << FlyoutAnimationType::SLIDE_RIGHT << QPoint(-8, 0);
}

void tst_Flyout::showAnimation()
{
    QFETCH(FlyoutAnimationType, type);
    QFETCH(QPoint, startOffset);

    Flyout flyout(makeView());
    flyout.exec(QPoint(300, 300), type);
    lumetta::FlyoutAnimationManager *m = flyout.aniManager.get();
    QVERIFY(m);
    QVERIFY(flyout.isVisible());
    const QPoint end(300, 296);
    QCOMPARE(m->slideAni->startValue().toPoint(), end + startOffset);
    QCOMPARE(m->slideAni->endValue().toPoint(), end);
    // Slide and fade run side by side in one group, so the group stops when both are done.
    QCOMPARE(m->aniGroup->animationCount(), 2);
    for (QPropertyAnimation *ani : {m->slideAni, m->opacityAni}) {
        QCOMPARE(ani->duration(), 187);
        QCOMPARE(ani->easingCurve().type(), QEasingCurve::OutQuad);
    }
    QCOMPARE(m->opacityAni->startValue().toDouble(), 0.0);
    // Read right after exec(), when the fade has barely begun; the loose bound allows for a slow
    // start.
    QVERIFY(flyout.windowOpacity() < 0.5);

    QTRY_VERIFY(!isAnimating(flyout));
    QCOMPARE(flyout.pos(), end);
    QCOMPARE(flyout.windowOpacity(), 1.0);
}

void tst_Flyout::fadeInAtPointOnly()
{
    // The compact spin boxes' flyout: kept, shown at a point, fading in.
    QWidget spinBox;
    auto *view = new FlyoutViewBase;
    view->setFixedSize(48, 84);
    Flyout flyout(view, &spinBox, false);
    QCOMPARE(flyout.parentWidget(), &spinBox);

    QElapsedTimer clock;
    clock.start();
    flyout.exec(QPoint(100, 100), FlyoutAnimationType::FADE_IN);
    lumetta::FlyoutAnimationManager *m = flyout.aniManager.get();
    QCOMPARE(flyout.pos(), QPoint(100, 96));
    // Fading in does not move the window, so the slide animation has been taken out of the group
    // and the opacity is left alone in it.
    QCOMPARE(m->aniGroup->animationCount(), 1);
    QCOMPARE(m->aniGroup->animationAt(0), m->opacityAni);
    QCOMPARE(m->slideAni->parent(), m);
    QVERIFY(flyout.windowOpacity() < 0.5);

    QList<QPoint> seen;
    // Records the position at each opacity step. Checking the end position alone would miss a
    // window that moves and comes back.
    connect(m->opacityAni, &QVariantAnimation::valueChanged, this, [&] { seen.append(flyout.pos()); });
    QSignalSpy finished(m->aniGroup, &QAbstractAnimation::finished);
    QVERIFY(finished.wait(5000));
    // The lower bound shows that the opacity was really animated and did not jump to 1.
    QVERIFY2(clock.elapsed() >= 150, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(flyout.windowOpacity(), 1.0);
    QVERIFY(!seen.isEmpty());
    for (const QPoint &p : std::as_const(seen))
        QCOMPARE(p, QPoint(100, 96));

    // The manager owns the animation it took out of the group.
    QPointer<QPropertyAnimation> slide(m->slideAni);
    // A group gives up ownership of an animation removed from it. With the manager as its parent,
    // the slide animation goes when the manager does.
    flyout.aniManager.reset();
    QVERIFY(!slide);
}

void tst_Flyout::reopenWithoutDeletion()
{
    // The third argument turns deletion on close off. This window lives on the stack and is closed
    // below, so it must not be deleted by the event loop.
    Flyout flyout(makeView(), nullptr, false);
    QSignalSpy closed(&flyout, &Flyout::closed);

    flyout.exec(QPoint(200, 200), FlyoutAnimationType::FADE_IN);
    // Guarded, so that the test sees the first manager go when the second exec() replaces it.
    QPointer<lumetta::FlyoutAnimationManager> first(flyout.aniManager.get());
    QVERIFY(flyout.close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!flyout.isVisible());
    // Would carry out a deletion that close() had scheduled; the window has to survive and open
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    flyout.exec(QPoint(300, 300), FlyoutAnimationType::FADE_IN);
    QVERIFY(flyout.isVisible());
    QVERIFY(!first);
    QVERIFY(flyout.aniManager);
    QCOMPARE(flyout.pos(), QPoint(300, 296));
    QTRY_COMPARE(flyout.windowOpacity(), 1.0);
    QVERIFY(flyout.close());
    QCOMPARE(closed.count(), 2);
}

void tst_Flyout::deleteOnClose()
{
    auto *flyout = new Flyout(makeView());
    QPointer<Flyout> guard(flyout);
    QPointer<FlyoutViewBase> view(flyout->view);
    bool aliveAtSignal = false;
    // The signal has to arrive while window and view still exist, so a receiver may read from
    // both.
    connect(flyout, &Flyout::closed, this, [&] { aliveAtSignal = guard && view; });

    flyout->exec(QPoint(200, 200));
    QVERIFY(flyout->close());
    QVERIFY(aliveAtSignal);
    // close() has returned and the window is still there: its deletion waits for the event loop,
    // and the view then goes with it.
    QVERIFY(guard);
    QTRY_VERIFY(!guard);
    QVERIFY(!view);
}

void tst_Flyout::fadeOutCloses()
{
    Flyout flyout(makeView(), nullptr, false);
    // This type shows the window fully opaque at once, so the fade-out starts from 1.
    flyout.exec(QPoint(200, 200), FlyoutAnimationType::NONE);
    QCOMPARE(flyout.windowOpacity(), 1.0);
    QSignalSpy closed(&flyout, &Flyout::closed);

    QElapsedTimer clock;
    clock.start();
    flyout.fadeOut();
    QVERIFY(flyout.fadeOutAni);
    QCOMPARE(flyout.fadeOutAni->duration(), 120);
    QCOMPARE(flyout.fadeOutAni->easingCurve().type(), QEasingCurve::Linear);
    QVERIFY(closed.wait(5000));
    // The fade lasts 120 ms; the bound of 100 shows that the window did not close at once and
    // leaves room for timer inaccuracy.
    QVERIFY2(clock.elapsed() >= 100, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!flyout.isVisible());
    // Closing does not restore the opacity. The next animated show has to bring it back to 1, as
    // checked below.
    QCOMPARE(flyout.windowOpacity(), 0.0);

    // Shown again with an animated type it fades in from 0.
    flyout.exec(QPoint(200, 200), FlyoutAnimationType::PULL_UP);
    QVERIFY(flyout.windowOpacity() < 0.5);
    QTRY_COMPARE(flyout.windowOpacity(), 1.0);

    // A second fade replaces the first.
    flyout.fadeOut();
    QPointer<QPropertyAnimation> first(flyout.fadeOutAni);
    flyout.fadeOut();
    // Holds whether or not the first animation has been deleted yet, since the guarded pointer
    // then reads null.
    QVERIFY(flyout.fadeOutAni != first);
    QVERIFY(closed.wait(5000));
    QTRY_VERIFY(!first);
    // One close for each completed fade. The replaced animation must not close the window as well,
    // which would make three.
    QCOMPARE(closed.count(), 2);
}

void tst_Flyout::makeForms()
{
    // No target: built, hidden, no manager; a later exec shows it.
    Flyout *hidden = Flyout::make(makeView());
    QVERIFY(!hidden->isVisible());
    QVERIFY(!hidden->aniManager);
    QVERIFY(hidden->isDeleteOnClose);
    // exec() still works on a window that make() left hidden, and applies the usual 4 px shift.
    hidden->exec(QPoint(100, 100), FlyoutAnimationType::NONE);
    QVERIFY(hidden->isVisible());
    QCOMPARE(hidden->pos(), QPoint(100, 96));

    // A null widget is no target.
    Flyout *none = Flyout::make(makeView(), static_cast<QWidget *>(nullptr));
    QVERIFY(!none->isVisible());

    // A point reaches exec unchanged.
    Flyout *atPoint = Flyout::make(makeView(), QPoint(120, 140), nullptr, FlyoutAnimationType::NONE, false);
    QVERIFY(atPoint->isVisible());
    QVERIFY(!atPoint->isDeleteOnClose);
    QCOMPARE(atPoint->pos(), QPoint(120, 136));

    // The invoking class is built.
    QWidget parent;
    // The template argument picks the class to build, and the empty target leaves the window
    // hidden. The parent on the stack owns the result and deletes it on return.
    TaggedFlyout *tagged = Flyout::make<TaggedFlyout>(makeView(), {}, &parent);
    QVERIFY(tagged);
    QCOMPARE(tagged->metaObject(), &TaggedFlyout::staticMetaObject);
    QCOMPARE(tagged->parentWidget(), &parent);
}

void tst_Flyout::typeText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("PULL_UP") << int(FlyoutAnimationType::PULL_UP) << QStringLiteral("FlyoutAnimationType.PULL_UP");
    QTest::newRow("NONE") << int(FlyoutAnimationType::NONE) << QStringLiteral("FlyoutAnimationType.NONE");
    // A value that is no member of the enum is written as its plain number.
    QTest::newRow("outside the members") << 9 << QStringLiteral("9");
    QTest::newRow("negative") << -1 << QStringLiteral("-1");
}

void tst_Flyout::typeText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(toString(static_cast<FlyoutAnimationType>(value)), text);
}

void tst_Flyout::invalidType_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("9") << 9 << QStringLiteral("`9` is an invalid animation type.");
    QTest::newRow("-1") << -1 << QStringLiteral("`-1` is an invalid animation type.");
}

void tst_Flyout::invalidType()
{
    QFETCH(int, value);
    QFETCH(QString, message);
    const auto type = static_cast<FlyoutAnimationType>(value);

    Flyout flyout(makeView(), nullptr, false);
    // Caught by hand because the message is compared too, not just the exception type.
    try {
        FlyoutAnimationManager::make(type, &flyout);
        QFAIL("no exception");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(QString::fromStdString(e.what()), message);
    }

    // exec fails before showing and keeps the previous manager.
    flyout.exec(QPoint(100, 100), FlyoutAnimationType::NONE);
    flyout.hide();
    lumetta::FlyoutAnimationManager *previous = flyout.aniManager.get();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, flyout.exec(QPoint(100, 100), type));
    QVERIFY(!flyout.isVisible());
    QCOMPARE(flyout.aniManager.get(), previous);

    // make with a target fails before any window is built or shown; the view stays the caller's.
    const auto target = makeTarget();
    // The test keeps ownership here. If a failing make() had adopted the view, both the window and
    // this pointer would delete it.
    std::unique_ptr<FlyoutViewBase> view(makeView());
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Flyout::make(view.get(), target.get(), nullptr, type));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Flyout::make(view.get(), QPoint(10, 10), nullptr, type));
    QVERIFY(!view->parentWidget());
    // The one window counted is the flyout on the stack; neither failed call left another behind.
    QCOMPARE(flyoutWindows(), 1);

    // Without a target no manager is needed.
    Flyout *plain = Flyout::make(view.release(), {}, nullptr, type);
    QVERIFY(plain && !plain->isVisible());
}

void tst_Flyout::registryKeepsFirst()
{
    // Both ways of registering, by class and by factory function, are tried on types that already
    // have a manager. The table below shows that neither took effect.
    FlyoutAnimationManager::register_<LateManager>(FlyoutAnimationType::PULL_UP);
    FlyoutAnimationManager::register_(FlyoutAnimationType::FADE_IN, FlyoutAnimationManager::factoryOf<LateManager>());
    Flyout flyout(makeView());
    const std::pair<FlyoutAnimationType, const QMetaObject *> rows[] = {
        {FlyoutAnimationType::PULL_UP, &lumetta::PullUpFlyoutAnimationManager::staticMetaObject},
        {FlyoutAnimationType::DROP_DOWN, &lumetta::DropDownFlyoutAnimationManager::staticMetaObject},
        {FlyoutAnimationType::SLIDE_LEFT, &lumetta::SlideLeftFlyoutAnimationManager::staticMetaObject},
        {FlyoutAnimationType::SLIDE_RIGHT, &lumetta::SlideRightFlyoutAnimationManager::staticMetaObject},
        {FlyoutAnimationType::FADE_IN, &lumetta::FadeInFlyoutAnimationManager::staticMetaObject},
        {FlyoutAnimationType::NONE, &lumetta::DummyFlyoutAnimationManager::staticMetaObject},
    };
    for (const auto &[type, meta] : rows) {
        // Each call creates a new manager without a parent, so it belongs to the caller and just
        // refers to the window.
        auto a = FlyoutAnimationManager::make(type, &flyout);
        auto b = FlyoutAnimationManager::make(type, &flyout);
        QCOMPARE(a->metaObject(), meta);
        QVERIFY(a.get() != b.get());
        QVERIFY(!a->parent());
        QCOMPARE(a->flyout.data(), &flyout);
    }
    // A new key is accepted.
    const auto extra = static_cast<FlyoutAnimationType>(42);
    // The value 42 stays clear of 9 and -1, which invalidType() expects to have no manager.
    FlyoutAnimationManager::register_<LateManager>(extra);
    QCOMPARE(FlyoutAnimationManager::make(extra, &flyout)->metaObject(), &LateManager::staticMetaObject);
}

void tst_Flyout::unimplementedBases()
{
    Flyout flyout(makeView());
    FlyoutAnimationManager base(&flyout);
    // The base class leaves showing and placing to its subclasses, but the screen adjustment works
    // on it directly.
    QVERIFY_THROWS_EXCEPTION(lumetta::NotImplementedError, base.exec(QPoint(1, 1)));
    QVERIFY_THROWS_EXCEPTION(lumetta::NotImplementedError, base.position(&flyout));
    QCOMPARE(base._adjustPosition(QPoint(100, 100)), QPoint(100, 96));

    // A plain view with a caller's layout is a card holding that layout's widgets.
    FlyoutViewBase view;
    auto *layout = new QHBoxLayout(&view);
    auto *label = new QLabel(QStringLiteral("content"));
    layout->addWidget(label);
    QCOMPARE(label->parentWidget(), &view);
    try {
        // The label already has the view as its parent, so it is still cleaned up when addWidget()
        // throws.
        view.addWidget(new QLabel(&view));
        QFAIL("no exception");
    } catch (const lumetta::NotImplementedError &e) {
        QCOMPARE(QString::fromLatin1(e.what()), QString());
    }
}

void tst_Flyout::cardFollowsTheme()
{
    FlyoutViewBase view;
    view.resize(60, 40);
    // Renders the view anew on each call and reads the middle pixel of the 60 x 40 card, well away
    // from its border and corners.
    const auto centre = [&] { return view.grab().toImage().pixelColor(30, 20); };
    QCOMPARE(centre(), QColor(248, 248, 248));
    QCOMPARE(view.borderColor(), QColor(0, 0, 0, 17));

    // Built while the theme is still light, so its shadow has the alpha of 30 that the switch to
    // dark must leave alone.
    Flyout flyout(makeView());
    lumetta::setTheme(lumetta::Theme::DARK);
    QCOMPARE(centre(), QColor(40, 40, 40));
    QCOMPARE(view.backgroundColor(), QColor(40, 40, 40));
    QCOMPARE(view.borderColor(), QColor(0, 0, 0, 45));
    // The shadow keeps the theme of its making.
    QCOMPARE(flyout.shadowEffect->color(), QColor(0, 0, 0, 30));
    // Making the shadow again picks up the current theme, which raises the alpha from 30 to 80.
    flyout.setShadowEffect();
    QCOMPARE(flyout.shadowEffect->color(), QColor(0, 0, 0, 80));
}

void tst_Flyout::replaceShadow()
{
    Flyout flyout(makeView());
    QPointer<QGraphicsDropShadowEffect> old(flyout.shadowEffect);
    flyout.setShadowEffect(20, QPointF(0, 4));
    // A widget holds one graphics effect, and setting another deletes the previous one, so old
    // pointers to the shadow become invalid here.
    QVERIFY(!old);
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(flyout.view->graphicsEffect());
    QCOMPARE(shadow, flyout.shadowEffect.data());
    QCOMPARE(shadow->blurRadius(), 20.0);
    QCOMPARE(shadow->offset(), QPointF(0, 4));
    QCOMPARE(flyout.view->findChildren<QGraphicsDropShadowEffect *>().size(), 1);
}

QTEST_MAIN(tst_Flyout)
#include "tst_flyout.moc"
