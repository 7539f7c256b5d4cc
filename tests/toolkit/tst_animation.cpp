/*
 * Drives the widget animations with synthetic events and direct calls, then checks where each
 * animation is heading and where it ends up. Most checks read the end value, duration or state
 * right after the event and wait with QTRY_ macros for the final value, since the runs need a live
 * event loop. The first half covers animations that watch a parent widget through an event filter:
 * vertical shift, background colour and drop shadow. The second half covers the factories that
 * build property objects and animations from enum keys. The theme and the factory registries are
 * global, so the theme is reset before each test and the registration attempts made here use taken
 * keys.
 */
#include "support/dark_theme.h"
#include <QtTest>

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "toolkit/base/config.h"
#include "toolkit/common/animation.h"

using namespace lumetta;
using testsupport::setDarkTheme;

// Enum values travel through QTest data columns as variants, which needs these declarations.
Q_DECLARE_METATYPE(lumetta::SorvelAnimationType)
Q_DECLARE_METATYPE(lumetta::SorvelAnimationSpeed)
Q_DECLARE_METATYPE(lumetta::SorvelAnimationProperty)

// The timings the widgets are designed around.
static_assert(TranslateYAnimation::PRESS_DURATION == 150 && TranslateYAnimation::RELEASE_DURATION == 500);
// Tests below compare durations with the constants themselves and would not notice a changed
// constant. These assertions stop the build instead.
static_assert(BackgroundAnimationWidget<QWidget>::BACKGROUND_DURATION == 120);
static_assert(DropShadowAnimation::DURATION == 150 && DropShadowAnimation::DEFAULT_BLUR_RADIUS == 38);

namespace {

// Turns a throw into a comparable string. Only std::invalid_argument is caught; another exception
// type escapes and fails the test. A call that does not throw gives the marker text, which matches
// no expected message.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::invalid_argument &e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("<no error>");
}

// Counts the events it is given, so a test can see what the filter let through.
class EventWidget : public QWidget
{
public:
    int presses = 0;
    int releases = 0;
    int paints = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Logs hook calls in order, so one list comparison shows which hooks ran, how often and in what
// sequence.
class RecordingAnimation : public AnimationBase
{
public:
    using AnimationBase::AnimationBase;
    QStringList calls;

protected:
    void _onHover(QEnterEvent *) override { calls << "hover"; }
    void _onLeave(QEvent *) override { calls << "leave"; }
    void _onPress(QMouseEvent *) override { calls << "press"; }
    void _onRelease(QMouseEvent *) override { calls << "release"; }
};

// Each state has its own colour, so a wrong choice cannot pass by chance. The normal state has
// two, which makes a theme change visible.
const QColor NORMAL_LIGHT(10, 10, 10), NORMAL_DARK(20, 20, 20);
const QColor HOVER(1, 2, 3), PRESSED(4, 5, 6), FOCUS(7, 8, 9), DISABLED(11, 12, 13);

template <class Base>
class ColouredHost : public BackgroundAnimationWidget<Base>
{
protected:
    // Reads the theme on each call, so the host gives the new colour as soon as it is asked again
    // after a switch.
    QColor _normalBackgroundColor() const override { return isDarkTheme() ? NORMAL_DARK : NORMAL_LIGHT; }
    QColor _hoverBackgroundColor() const override { return HOVER; }
    QColor _pressedBackgroundColor() const override { return PRESSED; }
    QColor _focusInBackgroundColor() const override { return FOCUS; }
    QColor _disabledBackgroundColor() const override { return DISABLED; }
};

// Leaves the colour functions at their defaults, for the test of a host that supplies none.
class PlainHost : public BackgroundAnimationWidget<QWidget>
{
};

// sendEvent() delivers synchronously through the event filters, so the animation has reacted when
// this returns. No visible window or real pointer is needed.
void sendEnter(QWidget *widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &enter);
}

void sendLeave(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

// The end value is known as soon as a run starts, so the chosen colour can be checked without
// waiting for the run.
QColor endColor(const QPropertyAnimation *animation)
{
    return animation->endValue().value<QColor>();
}

} // namespace

class tst_Animation : public QObject
{
    Q_OBJECT

private slots:
    void init() { setDarkTheme(false); }
    // init() resets the theme before each test but not after the last one, which this covers.
    void cleanupTestCase() { setDarkTheme(false); }

    void hooksFromParentOnly();
    void translateYSinksAndSpringsBack();
    void translateYWrittenDirectly();
    void backgroundStateOrder_data();
    void backgroundStateOrder();
    void backgroundFirstColourAndEnableChange();
    void backgroundFocusOnlyForLineEdits();
    void backgroundFollowsTheme();
    void backgroundWithoutOverrides();
    void dropShadowDefaults();
    void dropShadowHoverAndLeave();
    void dropShadowForeignEffectAndDisabled();
    void propertyObjects_data();
    void propertyObjects();
    void propertyObjectWritesRepaint();
    void propertyRegistry();
    void animationCreate_data();
    void animationCreate();
    void animationDurations_data();
    void animationDurations();
    void animationCurves_data();
    void animationCurves();
    void animationStartAndValue();
    void animationErrors();
};

void tst_Animation::hooksFromParentOnly()
{
    EventWidget widget;
    EventWidget other;
    auto *animation = new RecordingAnimation(&widget);
    // The filter now sees events of a widget that is not its parent. The hooks must stay silent
    // for those, and that is why the expected list has four entries and none from the second
    // widget.
    other.installEventFilter(animation);

    QTest::mousePress(&widget, Qt::RightButton);
    QTest::mouseRelease(&widget, Qt::RightButton);
    sendEnter(&widget);
    sendLeave(&widget);
    QTest::mousePress(&other, Qt::LeftButton);
    sendEnter(&other);

    QCOMPARE(animation->calls, QStringList({"press", "release", "hover", "leave"}));
    // Nothing is taken away from the widgets.
    QCOMPARE(widget.presses, 1);
    QCOMPARE(widget.releases, 1);
    // The press on the second widget also reached its handler: the filter passes on events it does
    // not act on.
    QCOMPARE(other.presses, 1);
}

void tst_Animation::translateYSinksAndSpringsBack()
{
    EventWidget widget;
    auto *animation = new TranslateYAnimation(&widget);
    QCOMPARE(animation->maxOffset, 2.0);
    QCOMPARE(animation->getY(), 0.0);

    // Entering the widget starts nothing; only press and release move it.
    sendEnter(&widget);
    QCOMPARE(animation->ani->state(), QAbstractAnimation::Stopped);

    // The middle button is used because the shift does not depend on the left button.
    QTest::mousePress(&widget, Qt::MiddleButton);
    QCOMPARE(animation->ani->endValue().toDouble(), 2.0);
    QCOMPARE(animation->ani->duration(), TranslateYAnimation::PRESS_DURATION);
    QCOMPARE(animation->ani->easingCurve().type(), QEasingCurve::OutQuad);
    QTRY_COMPARE(animation->getY(), 2.0);
    QCOMPARE(widget.presses, 1);

    QTest::mouseRelease(&widget, Qt::MiddleButton);
    QCOMPARE(animation->ani->duration(), TranslateYAnimation::RELEASE_DURATION);
    QCOMPARE(animation->ani->easingCurve().type(), QEasingCurve::OutElastic);
    // Waits for the run to stop, not for y to be 0: an OutElastic curve swings past its target, so
    // y may cross 0 well before the 500 ms are over.
    QTRY_COMPARE(animation->ani->state(), QAbstractAnimation::Stopped);
    QCOMPARE(animation->getY(), 0.0);
    QCOMPARE(widget.releases, 1);
}

void tst_Animation::translateYWrittenDirectly()
{
    EventWidget widget;
    // Declared after its parent, so it is destroyed first and leaves the widget's child list. In
    // the reverse order the widget would delete an object that lives on the stack.
    TranslateYAnimation animation(&widget, 0);
    QSignalSpy values(&animation, &TranslateYAnimation::valueChanged);
    // setProperty() returns true only for a declared property. The write takes the same path as an
    // animation step, and one write emits valueChanged once.
    QVERIFY(animation.setProperty("y", 1.5));
    QCOMPARE(animation.getY(), 1.5);
    QCOMPARE(values.size(), 1);
    QCOMPARE(values.first().first().toDouble(), 1.5);
}

// The order of precedence is disabled, pressed, hover, normal. The last row sets both flags on a
// disabled host to show that neither gets through.
void tst_Animation::backgroundStateOrder_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("normal") << true << false << false << NORMAL_LIGHT;
    QTest::newRow("hover") << true << true << false << HOVER;
    QTest::newRow("pressed beats hover") << true << true << true << PRESSED;
    QTest::newRow("pressed") << true << false << true << PRESSED;
    QTest::newRow("disabled beats all") << false << true << true << DISABLED;
}

void tst_Animation::backgroundStateOrder()
{
    QFETCH(bool, enabled);
    QFETCH(bool, hover);
    QFETCH(bool, pressed);
    QFETCH(QColor, expected);
    ColouredHost<QWidget> host;
    host.setEnabled(enabled);
    // The flags are written directly, so combinations can be tested without the events that would
    // normally lead to them. Nothing reacts to the flags alone, hence the explicit update call.
    host.isHover = hover;
    host.isPressed = pressed;
    host._updateBackgroundColor();
    QCOMPARE(endColor(host.backgroundColorAni), expected);
    QCOMPARE(host.backgroundColorAni->duration(), BackgroundAnimationWidget<QWidget>::BACKGROUND_DURATION);
    QTRY_COMPARE(host.backgroundColor(), expected);
}

void tst_Animation::backgroundFirstColourAndEnableChange()
{
    // A virtual call from the base constructor would not reach the overrides of this class, so a
    // correct first colour shows that it is fetched later than that.
    ColouredHost<QWidget> host;
    // The host's own normal colour, shown at once.
    QCOMPARE(host.backgroundColor(), NORMAL_LIGHT);
    QCOMPARE(host.backgroundColorAni->state(), QAbstractAnimation::Stopped);

    sendEnter(&host);
    QVERIFY(host.isHover);
    QCOMPARE(endColor(host.backgroundColorAni), HOVER);
    QTRY_COMPARE(host.backgroundColor(), HOVER);

    host.setEnabled(false);
    // Compared without waiting: a change of the enabled state sets the colour directly instead of
    // running the 120 ms animation.
    QCOMPARE(host.backgroundColor(), DISABLED);
    // Enabling again shows the normal colour at once, although the pointer is over it.
    host.setEnabled(true);
    QCOMPARE(host.backgroundColor(), NORMAL_LIGHT);
    // The hover flag outlives the disable and enable, although the normal colour is shown. The
    // next mouse event picks the colour from the flags again.
    QVERIFY(host.isHover);

    QTest::mousePress(&host, Qt::LeftButton);
    QVERIFY(host.isPressed);
    QCOMPARE(endColor(host.backgroundColorAni), PRESSED);
    // Since the hover flag is still set, the release leads back to the hover colour; only the
    // leave event leads to the normal one.
    QTest::mouseRelease(&host, Qt::LeftButton);
    QVERIFY(!host.isPressed);
    QCOMPARE(endColor(host.backgroundColorAni), HOVER);
    sendLeave(&host);
    QCOMPARE(endColor(host.backgroundColorAni), NORMAL_LIGHT);
}

void tst_Animation::backgroundFocusOnlyForLineEdits()
{
    QWidget window;
    // Both hosts are created without a parent. addWidget() gives them to the window, which deletes
    // them.
    auto *edit = new ColouredHost<QLineEdit>;
    auto *plain = new ColouredHost<QWidget>;
    plain->setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(plain);
    window.show();
    // Widgets get keyboard focus only in an active window, so without this wait the focus checks
    // below could time out.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(endColor(edit->backgroundColorAni), FOCUS);

    plain->setFocus();
    // Proves that the plain host really has the focus. Its unchanged end colour is therefore due
    // to its base class not being a line edit, not to a focus event that never came.
    QTRY_VERIFY(plain->hasFocus());
    QCOMPARE(endColor(plain->backgroundColorAni), NORMAL_LIGHT);
}

void tst_Animation::backgroundFollowsTheme()
{
    ColouredHost<QWidget> host;
    setDarkTheme(true);
    QCOMPARE(endColor(host.backgroundColorAni), NORMAL_DARK);
    QTRY_COMPARE(host.backgroundColor(), NORMAL_DARK);

    host.setEnabled(false);
    setDarkTheme(false);
    // The theme change asks for the colour again, but the disabled state still wins over the new
    // theme's normal colour.
    QCOMPARE(endColor(host.backgroundColorAni), DISABLED);
}

void tst_Animation::backgroundWithoutOverrides()
{
    PlainHost host;
    sendEnter(&host);
    QTest::mousePress(&host, Qt::LeftButton);
    // With no overrides the press leads to fully transparent black, and the hover before it leaves
    // no other colour behind.
    QCOMPARE(endColor(host.backgroundColorAni), QColor(0, 0, 0, 0));
    QTRY_COMPARE(host.backgroundColorAni->state(), QAbstractAnimation::Stopped);
    QCOMPARE(host.backgroundColor(), QColor(0, 0, 0, 0));
}

void tst_Animation::dropShadowDefaults()
{
    QWidget widget;
    DropShadowAnimation animation(&widget);
    QCOMPARE(animation.normalColor, QColor(0, 0, 0, 0));
    QCOMPARE(animation.hoverColor, QColor(0, 0, 0, 75));
    QCOMPARE(animation.offset, QPoint(0, 0));
    QCOMPARE(animation.blurRadius, 38);
    QVERIFY(!animation.isHover);
    QVERIFY(animation.shadowEffect);
    QCOMPARE(animation.shadowEffect->color(), QColor(0, 0, 0, 0));
    // The effect object exists from the start but is not installed, and the animation has no
    // target until the first hover.
    QCOMPARE(widget.graphicsEffect(), nullptr);
    QCOMPARE(animation.targetObject(), nullptr);
}

void tst_Animation::dropShadowHoverAndLeave()
{
    QWidget widget;
    auto *animation = new DropShadowAnimation(&widget);
    // Set before the first enter, because offset and blur radius are read when an effect is
    // installed.
    animation->setOffset(0, 5);

    sendEnter(&widget);
    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(widget.graphicsEffect());
    QVERIFY(effect);
    // The installed effect is the one the animation tracks. The widget owns it from here on and
    // deletes it when it is replaced or removed.
    QCOMPARE(effect, animation->shadowEffect.data());
    QCOMPARE(effect->offset(), QPointF(0, 5));
    QCOMPARE(effect->blurRadius(), 38.0);
    QCOMPARE(animation->propertyName(), QByteArray("color"));
    QCOMPARE(animation->duration(), DropShadowAnimation::DURATION);
    QCOMPARE(animation->startValue().value<QColor>(), QColor(0, 0, 0, 0));
    QCOMPARE(animation->endValue().value<QColor>(), QColor(0, 0, 0, 75));
    QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(effect->color(), QColor(0, 0, 0, 75));

    // A new value shows in the next effect, not in the shown one.
    animation->setBlurRadius(10);
    QCOMPARE(effect->blurRadius(), 38.0);

    // Leave: the normal colour at once, the effect gone when the run ends.
    sendLeave(&widget);
    QVERIFY(!animation->isHover);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QTRY_COMPARE(widget.graphicsEffect(), nullptr);
    // The tracking pointer is cleared along with the deleted effect, so a later event cannot reach
    // a dead object.
    QVERIFY(!animation->shadowEffect);

    // Two presses during one run: the end handler still runs once and cleanly.
    sendEnter(&widget);
    QCOMPARE(qobject_cast<QGraphicsDropShadowEffect *>(widget.graphicsEffect())->blurRadius(), 10.0);
    // The hover run has to end first, so that the presses start the removing run instead of
    // cutting into the fade-in. A press takes the shadow away just as a leave does.
    QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    QTest::mousePress(&widget, Qt::LeftButton);
    QTest::mousePress(&widget, Qt::LeftButton);
    QTRY_COMPARE(widget.graphicsEffect(), nullptr);

    // A second enter while shown replaces the effect and runs from the normal colour again.
    sendEnter(&widget);
    QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    // QPointer becomes null when its object is deleted, which shows that the second enter
    // destroyed the old effect.
    QPointer<QGraphicsEffect> shown = widget.graphicsEffect();
    sendEnter(&widget);
    QVERIFY(!shown);
    QVERIFY(widget.graphicsEffect());
    QCOMPARE(animation->startValue().value<QColor>(), QColor(0, 0, 0, 0));

    // Back over the widget during a leave run: no fresh effect, and the run still removes it.
    QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    sendLeave(&widget);
    // Kept only to compare addresses: the same pointer after the enter shows that the effect was
    // not exchanged during the run.
    QGraphicsEffect *leaving = widget.graphicsEffect();
    sendEnter(&widget);
    QCOMPARE(widget.graphicsEffect(), leaving);
    // The flag and the shadow differ here: the pointer counts as over the widget while the run
    // still takes the effect away.
    QVERIFY(animation->isHover);
    QTRY_COMPARE(widget.graphicsEffect(), nullptr);
}

void tst_Animation::dropShadowForeignEffectAndDisabled()
{
    QWidget widget;
    auto *animation = new DropShadowAnimation(&widget);
    // Not created by the animation. A leave reacts to whatever effect the widget has, and the end
    // of the run removes this one as well. The widget owns it, so removal deletes it and the
    // QPointer turns null.
    QPointer<QGraphicsOpacityEffect> foreign = new QGraphicsOpacityEffect;
    widget.setGraphicsEffect(foreign);

    sendLeave(&widget);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QTRY_VERIFY(!foreign);
    QCOMPARE(widget.graphicsEffect(), nullptr);

    // Leave with no effect at all only clears the flag.
    sendLeave(&widget);
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);

    widget.setEnabled(false);
    // On a disabled widget the enter neither installs an effect nor sets the hover flag.
    sendEnter(&widget);
    QCOMPARE(widget.graphicsEffect(), nullptr);
    QVERIFY(!animation->isHover);
}

void tst_Animation::propertyObjects_data()
{
    QTest::addColumn<SorvelAnimationProperty>("key");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QVariant>("initial");
    // Values outside the usual range, such as an opacity of 1.7 or a scale of -0.5, must come back
    // unchanged: the objects store what they are given without clamping.
    QTest::addColumn<QVariant>("unchecked");
    // The explicit QVariant wrappers are required, as the streamed type must match the column's
    // type exactly.
    QTest::newRow("position") << SorvelAnimationProperty::POSITION << QByteArray("lumetta::PositionObject")
                              << QVariant(QPoint(0, 0)) << QVariant(QPoint(-5, 900));
    QTest::newRow("scale") << SorvelAnimationProperty::SCALE << QByteArray("lumetta::ScaleObject")
                           << QVariant(1.0) << QVariant(-0.5);
    QTest::newRow("angle") << SorvelAnimationProperty::ANGLE << QByteArray("lumetta::AngleObject")
                           << QVariant(0.0) << QVariant(720.0);
    QTest::newRow("opacity") << SorvelAnimationProperty::OPACITY << QByteArray("lumetta::OpacityObject")
                             << QVariant(0.0) << QVariant(1.7);
}

void tst_Animation::propertyObjects()
{
    QFETCH(SorvelAnimationProperty, key);
    QFETCH(QByteArray, className);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, unchecked);
    QWidget parent;
    SorvelAnimationProperObject *object = SorvelAnimationProperObject::create(key, &parent);
    // Two calls with one key must give two objects, so animations on the same parent do not share
    // a value.
    SorvelAnimationProperObject *second = SorvelAnimationProperObject::create(key, &parent);
    QVERIFY(object != second);
    QCOMPARE(QByteArray(object->metaObject()->className()), className);
    QCOMPARE(object->parent(), &parent);
    QCOMPARE(object->getValue(), initial);
    // The Qt property named by the key's value is what animations write.
    QVERIFY(object->setProperty(value(key).toLatin1(), unchecked));
    QCOMPARE(object->getValue(), unchecked);
}

void tst_Animation::propertyObjectWritesRepaint()
{
    EventWidget widget;
    // Repaint requests on a hidden widget have no effect, so it must be shown, and its first paint
    // must be over before paints are counted.
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(widget.paints > 0);

    SorvelAnimationProperObject *object = SorvelAnimationProperObject::create(SorvelAnimationProperty::SCALE, &widget);
    // The second pass writes the same 0.5 again and still expects a paint: a write asks for a
    // repaint even if the value does not change.
    for (int i = 0; i < 2; ++i) {
        const int before = widget.paints;
        QVERIFY(object->setProperty("scale", 0.5));
        QCOMPARE(object->getValue().toDouble(), 0.5);
        QTRY_VERIFY(widget.paints > before);
    }

    SorvelAnimationProperObject base;
    QCOMPARE(base.getValue().toInt(), 0);
}

void tst_Animation::propertyRegistry()
{
    // A plain string is looked up as a key of its own and does not find the class registered under
    // the enum value.
    QCOMPARE(errorOf([] { SorvelAnimationProperObject::create(QStringLiteral("position")); }),
             QStringLiteral("`position` has not been registered"));
    // No enumerator has the value 9, so the message shows the number where a name would otherwise
    // stand.
    QCOMPARE(errorOf([] { SorvelAnimationProperObject::create(static_cast<SorvelAnimationProperty>(9)); }),
             QStringLiteral("`SorvelAnimationProperty.9` has not been registered"));

    // The first class under a key stays.
    QVERIFY(!SorvelAnimationProperObject::register_<ScaleObject>(SorvelAnimationProperty::POSITION));
    // Called through ScaleObject on purpose: create() is static and goes by the key, not by the
    // class it is called on. Without a parent, the result belongs to the caller.
    std::unique_ptr<SorvelAnimationProperObject> object(ScaleObject::create(SorvelAnimationProperty::POSITION));
    QVERIFY(qobject_cast<PositionObject *>(object.get()));
}

void tst_Animation::animationCreate_data()
{
    QTest::addColumn<SorvelAnimationType>("type");
    QTest::addColumn<QByteArray>("className");
    QTest::newRow("fast invoke") << SorvelAnimationType::FAST_INVOKE << QByteArray("lumetta::FastInvokeAnimation");
    QTest::newRow("strong invoke") << SorvelAnimationType::STRONG_INVOKE << QByteArray("lumetta::StrongInvokeAnimation");
    QTest::newRow("fast dismiss") << SorvelAnimationType::FAST_DISMISS << QByteArray("lumetta::FastDismissAnimation");
    QTest::newRow("soft dismiss") << SorvelAnimationType::SOFT_DISMISS << QByteArray("lumetta::SoftDismissAnimation");
    QTest::newRow("point to point") << SorvelAnimationType::POINT_TO_POINT << QByteArray("lumetta::PointToPointAnimation");
    QTest::newRow("fade in out") << SorvelAnimationType::FADE_IN_OUT << QByteArray("lumetta::FadeInOutAnimation");
}

void tst_Animation::animationCreate()
{
    QFETCH(SorvelAnimationType, type);
    QFETCH(QByteArray, className);
    QWidget parent;
    // Called through one fixed subclass in each row, so the class that comes back can only depend
    // on the type key.
    SorvelAnimation *animation = FadeInOutAnimation::create(type, SorvelAnimationProperty::OPACITY,
                                                            SorvelAnimationSpeed::FAST, QVariant(), &parent);
    QCOMPARE(QByteArray(animation->metaObject()->className()), className);
    QCOMPARE(animation->parent(), &parent);
    // The property object gets the same parent as the animation, so both are deleted with it.
    // Without a parent the caller has to delete both, as a later test does.
    QCOMPARE(animation->targetObject()->parent(), &parent);
    QCOMPARE(animation->propertyName(), QByteArray("opacity"));
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
}

void tst_Animation::animationDurations_data()
{
    QTest::addColumn<SorvelAnimationType>("type");
    QTest::addColumn<QList<int>>("durations");
    using T = SorvelAnimationType;
    // The three durations are for FAST, MEDIUM and SLOW, in the order of the speeds array below.
    // Types with three equal numbers ignore the speed.
    QTest::newRow("fast invoke") << T::FAST_INVOKE << QList<int>{187, 333, 500};
    QTest::newRow("strong invoke") << T::STRONG_INVOKE << QList<int>{667, 667, 667};
    QTest::newRow("fast dismiss") << T::FAST_DISMISS << QList<int>{187, 333, 500};
    QTest::newRow("soft dismiss") << T::SOFT_DISMISS << QList<int>{167, 167, 167};
    QTest::newRow("point to point") << T::POINT_TO_POINT << QList<int>{187, 333, 500};
    QTest::newRow("fade in out") << T::FADE_IN_OUT << QList<int>{83, 83, 83};
}

void tst_Animation::animationDurations()
{
    QFETCH(SorvelAnimationType, type);
    QFETCH(QList<int>, durations);
    QWidget parent;
    const SorvelAnimationSpeed speeds[] = {SorvelAnimationSpeed::FAST, SorvelAnimationSpeed::MEDIUM,
                                           SorvelAnimationSpeed::SLOW};
    // Starts at SLOW so that the first setSpeed(FAST) is a real change, for example from 500 to
    // 187 for fast invoke. Setting the speed later must match passing it to create().
    SorvelAnimation *reused = SorvelAnimation::create(type, SorvelAnimationProperty::SCALE,
                                                      SorvelAnimationSpeed::SLOW, QVariant(), &parent);
    for (int i = 0; i < 3; ++i) {
        SorvelAnimation *made = SorvelAnimation::create(type, SorvelAnimationProperty::SCALE, speeds[i],
                                                        QVariant(), &parent);
        QCOMPARE(made->duration(), durations.at(i));
        reused->setSpeed(speeds[i]);
        QCOMPARE(reused->duration(), durations.at(i));
    }
}

void tst_Animation::animationCurves_data()
{
    // An index instead of the enum, because the base class is tested too and has no type key.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("points");
    QTest::addColumn<int>("fastDuration");
    QTest::newRow("base") << 0 << QList<double>{0, 0, 1, 1} << 100;
    QTest::newRow("fast invoke") << 1 << QList<double>{0, 0, 0, 1} << 187;
    // The first control point has y = 1.62, above the end value of 1, so this curve overshoots.
    QTest::newRow("strong invoke") << 2 << QList<double>{0.13, 1.62, 0, 0.92} << 667;
    QTest::newRow("fast dismiss") << 3 << QList<double>{0, 0, 0, 1} << 187;
    QTest::newRow("soft dismiss") << 4 << QList<double>{1, 0, 1, 1} << 167;
    QTest::newRow("point to point") << 5 << QList<double>{0.55, 0.55, 0, 1} << 187;
    QTest::newRow("fade in out") << 6 << QList<double>{0, 0, 1, 1} << 83;
}

void tst_Animation::animationCurves()
{
    QFETCH(int, kind);
    QFETCH(QList<double>, points);
    QFETCH(int, fastDuration);
    // Constructed directly: each class carries its own curve and FAST duration.
    std::unique_ptr<SorvelAnimation> animation;
    switch (kind) {
    case 0: animation.reset(new SorvelAnimation); break;
    case 1: animation.reset(new FastInvokeAnimation); break;
    case 2: animation.reset(new StrongInvokeAnimation); break;
    case 3: animation.reset(new FastDismissAnimation); break;
    case 4: animation.reset(new SoftDismissAnimation); break;
    case 5: animation.reset(new PointToPointAnimation); break;
    default: animation.reset(new FadeInOutAnimation); break;
    }
    QCOMPARE(animation->duration(), fastDuration);
    // Without the factory there is neither a target nor a property name; the curve and the
    // duration come from the constructor alone.
    QCOMPARE(animation->targetObject(), nullptr);
    QVERIFY(animation->propertyName().isEmpty());

    const QEasingCurve expected = SorvelAnimation::createBezierCurve(points[0], points[1], points[2], points[3]);
    const QEasingCurve curve = animation->easingCurve();
    QCOMPARE(curve.type(), QEasingCurve::BezierSpline);
    // One cubic segment from (0, 0) through the class's control points to (1, 1).
    QCOMPARE(curve.toCubicSpline(), (QList<QPointF>{{points[0], points[1]}, {points[2], points[3]}, {1, 1}}));
    for (double t : {0.1, 0.25, 0.5, 0.75, 0.9})
        QCOMPARE(curve.valueForProgress(t), expected.valueForProgress(t));
    QCOMPARE(curve.valueForProgress(1.0), 1.0);
    // Only the strong invoke curve must rise above 1. Halfway along the segment, y is 0.375 * 1.62
    // + 0.375 * 0.92 + 0.125 = 1.0775, reached at a progress of about 0.17, so sampling in steps
    // of 0.01 finds it.
    if (kind == 2) {
        double highest = 0;
        for (int i = 1; i < 100; ++i)
            highest = std::max(highest, curve.valueForProgress(i / 100.0));
        QVERIFY(highest > 1);
    }
}

void tst_Animation::animationStartAndValue()
{
    QWidget parent;
    SorvelAnimation *animation = SorvelAnimation::create(SorvelAnimationType::POINT_TO_POINT,
                                                         SorvelAnimationProperty::SCALE,
                                                         SorvelAnimationSpeed::FAST, 0.0, &parent);
    QCOMPARE(animation->duration(), 187);
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    // The 0.0 passed to create() was written to the property object, whose own initial scale is
    // 1.0.
    QCOMPARE(animation->value().toDouble(), 0.0);

    // Created without a start value, so the scale object keeps its 1.0.
    SorvelAnimation *untouched = SorvelAnimation::create(SorvelAnimationType::FADE_IN_OUT,
                                                         SorvelAnimationProperty::SCALE);
    QCOMPARE(untouched->value().toDouble(), 1.0);
    // Neither object has a parent and the animation does not own its target, so both are deleted
    // by hand.
    delete untouched->targetObject();
    delete untouched;

    animation->startAnimation(100.0);
    QCOMPARE(animation->startValue().toDouble(), 0.0);
    // Some progress is needed first: a restart at exactly 0 could not be told from one that jumps
    // back to the beginning.
    QTRY_VERIFY(animation->value().toDouble() > 0);
    // Restarted while running: from where it stands, with the full duration again.
    animation->startAnimation(200.0);
    const double from = animation->startValue().toDouble();
    // The new run starts at the value reached on the way to 100, neither at 0 nor at the new end.
    QVERIFY(from > 0 && from < 200);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
    QCOMPARE(animation->value().toDouble(), 200.0);

    // The end value comes first and the optional start value second, so this runs from 50 down to
    // 10.
    animation->startAnimation(10.0, 50.0);
    QCOMPARE(animation->startValue().toDouble(), 50.0);
    // Stopped first, because the next step of a running animation would overwrite the 7.0 written
    // below.
    animation->stop();
    animation->setValue(7.0);
    QCOMPARE(animation->value().toDouble(), 7.0);

    // A later registration under a taken key changes nothing.
    QVERIFY(!SorvelAnimation::register_<FadeInOutAnimation>(SorvelAnimationType::FAST_INVOKE));
    std::unique_ptr<SorvelAnimation> fast(SorvelAnimation::create(SorvelAnimationType::FAST_INVOKE,
                                                                  SorvelAnimationProperty::ANGLE));
    QVERIFY(qobject_cast<FastInvokeAnimation *>(fast.get()));
    // The smart pointer deletes only the animation. Its target has no parent and must be deleted
    // separately.
    delete fast->targetObject();
}

void tst_Animation::animationErrors()
{
    QCOMPARE(errorOf([] {
                 // The property key is valid here, so the error comes from the type lookup. That
                 // message ends with a full stop, unlike the one for properties.
                 SorvelAnimation::create(static_cast<SorvelAnimationType>(42), SorvelAnimationProperty::SCALE);
             }),
             QStringLiteral("`SorvelAnimationType.42` has not been registered."));
    QCOMPARE(errorOf([] {
                 // Here the type is known and the property key is a string, so the lookup of the
                 // property object fails and its exception passes through create() unchanged.
                 SorvelAnimation::create(SorvelAnimationType::FADE_IN_OUT, QStringLiteral("scale"));
             }),
             QStringLiteral("`scale` has not been registered"));
    // Known enumerators are shown by name; the number form in the messages above is for values
    // without one.
    QCOMPARE(keyText(SorvelAnimationType::FADE_IN_OUT), QStringLiteral("SorvelAnimationType.FADE_IN_OUT"));
    QCOMPARE(keyText(SorvelAnimationProperty::POSITION), QStringLiteral("SorvelAnimationProperty.POSITION"));
}

QTEST_MAIN(tst_Animation)
#include "tst_animation.moc"
