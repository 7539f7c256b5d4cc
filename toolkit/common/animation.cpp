/*
 * Drives widget animations in two ways: event filters that react to hover and press on a parent
 * widget, and property objects moved by animations picked from registries. A filter object sits on
 * its parent and turns mouse events into runs of a QPropertyAnimation, whose setters ask the
 * widget to repaint. SorvelAnimation::create joins the other half: it looks up a property object
 * and an animation by key, links them and hands back the animation, which startAnimation then
 * runs. Both registries fill themselves with the built-in entries on first use and take further
 * ones through register_.
 */
#include "toolkit/common/animation.h"

#include <QPointF>

#include <stdexcept>

namespace lumetta {

// ---------------------------------------------------------------- hover and press

AnimationBase::AnimationBase(QWidget *parent) : QObject(parent)
{
    // The parent must not be null, as it is both the owner and the widget being watched.
    parent->installEventFilter(this);
}

bool AnimationBase::eventFilter(QObject *obj, QEvent *e)
{
    // The filter object may be installed on other objects too; only the parent's events reach the
    // hooks.
    if (obj == parent()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            _onPress(static_cast<QMouseEvent *>(e));
            break;
        case QEvent::MouseButtonRelease:
            _onRelease(static_cast<QMouseEvent *>(e));
            break;
        case QEvent::Enter:
            _onHover(static_cast<QEnterEvent *>(e));
            break;
        case QEvent::Leave:
            _onLeave(e);
            break;
        default:
            break;
        }
    }
    // The base answers false, so the widget still handles the event itself after the hook has run.
    return QObject::eventFilter(obj, e);
}

// Empty defaults let a subclass define only the hooks it needs, as TranslateYAnimation does with
// press and release.
void AnimationBase::_onHover(QEnterEvent *) {}
void AnimationBase::_onLeave(QEvent *) {}
void AnimationBase::_onPress(QMouseEvent *) {}
void AnimationBase::_onRelease(QMouseEvent *) {}

TranslateYAnimation::TranslateYAnimation(QWidget *parent, double offset)
    : AnimationBase(parent), maxOffset(offset)
{
    // The animation targets this object's own "y" property, so each step comes back through setY.
    ani = new QPropertyAnimation(this, "y", this);
}

void TranslateYAnimation::setY(double y)
{
    _y = y;
    // Without this repaint request the new offset would not show until something else redrew the
    // widget.
    if (auto *widget = qobject_cast<QWidget *>(parent()))
        widget->update();
    emit valueChanged(y);
}

void TranslateYAnimation::_onPress(QMouseEvent *)
{
    // No start value is set, so a fresh run begins at whatever y is at that moment.
    ani->setEndValue(maxOffset);
    ani->setEasingCurve(QEasingCurve::OutQuad);
    ani->setDuration(PRESS_DURATION);
    ani->start();
}

void TranslateYAnimation::_onRelease(QMouseEvent *)
{
    ani->setEndValue(0.0);
    ani->setDuration(RELEASE_DURATION);
    // OutElastic overshoots before settling, so on the way from maxOffset back to 0 y briefly
    // passes 0 to the other side. Drawing code has to cope with both signs.
    ani->setEasingCurve(QEasingCurve::OutElastic);
    ani->start();
}

// ---------------------------------------------------------------- background colour

BackgroundColorObject::BackgroundColorObject(QWidget *parent, std::function<QColor()> normalColor)
    : QObject(parent), m_normalColor(std::move(normalColor))
{
}

// The normal colour is fetched lazily. Until the object is armed a read answers transparent and
// stores nothing; the first read after that calls the function once and keeps its result. Later
// reads repeat that stored colour, even if the function would now answer another, until
// setBackgroundColor replaces it.
QColor BackgroundColorObject::backgroundColor() const
{
    if (!m_initialised) {
        if (!m_armed)
            return QColor(0, 0, 0, 0);
        m_backgroundColor = m_normalColor ? m_normalColor() : QColor(0, 0, 0, 0);
        m_initialised = true;
    }
    return m_backgroundColor;
}

void BackgroundColorObject::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    // An explicit colour counts as initialised, so a later read won't overwrite it with the normal
    // colour.
    m_initialised = true;
    if (auto *widget = qobject_cast<QWidget *>(parent()))
        widget->update();
}

// ---------------------------------------------------------------- drop shadow

QGraphicsDropShadowEffect *installDropShadow(QWidget *widget, qreal blurRadius, const QPointF &offset,
                                             const QColor &color)
{
    auto *effect = new QGraphicsDropShadowEffect(widget);
    effect->setBlurRadius(blurRadius);
    effect->setOffset(offset);
    effect->setColor(color);
    // The widget takes ownership and deletes any effect it had before. The returned pointer is
    // therefore valid only until another effect is set on the widget.
    widget->setGraphicsEffect(effect);
    return effect;
}

DropShadowAnimation::DropShadowAnimation(QWidget *parent, const QColor &normalColor, const QColor &hoverColor)
    : QPropertyAnimation(parent), normalColor(normalColor), hoverColor(hoverColor)
{
    // This first effect is not put on the widget; hovering builds a new one in
    // _createShadowEffect.
    shadowEffect = new QGraphicsDropShadowEffect(this);
    shadowEffect->setColor(normalColor);
    parent->installEventFilter(this);
}

void DropShadowAnimation::setBlurRadius(int radius)
{
    // Only stored: a shadow already showing keeps its radius, and the next one created picks this
    // up. The offset and normal colour work the same way for the effect's look.
    blurRadius = radius;
}

void DropShadowAnimation::setOffset(int dx, int dy)
{
    offset = QPoint(dx, dy);
}

void DropShadowAnimation::setNormalColor(const QColor &color)
{
    normalColor = color;
}

void DropShadowAnimation::setHoverColor(const QColor &color)
{
    hoverColor = color;
}

// Ignores its argument; the shadow's colours come from normalColor and hoverColor.
void DropShadowAnimation::setColor(const QColor &) {}

QWidget *DropShadowAnimation::host() const
{
    return qobject_cast<QWidget *>(parent());
}

QGraphicsDropShadowEffect *DropShadowAnimation::_createShadowEffect()
{
    // A new effect is needed for each appearance, because the widget deletes the old one when its
    // effect is cleared or replaced.
    auto *effect = new QGraphicsDropShadowEffect(this);
    shadowEffect = effect;
    effect->setOffset(offset);
    effect->setBlurRadius(blurRadius);
    effect->setColor(normalColor);

    // Qt refuses to change the target of an animation that isn't stopped, so this method may be
    // called only while none is running.
    setTargetObject(effect);
    setStartValue(effect->color());
    setPropertyName("color");
    setDuration(DURATION);
    return effect;
}

bool DropShadowAnimation::eventFilter(QObject *obj, QEvent *e)
{
    QWidget *widget = host();
    // The null check matters: without a host, a null obj would otherwise compare equal. Events of
    // a disabled widget start nothing.
    if (obj == widget && widget && widget->isEnabled()) {
        const QEvent::Type type = e->type();
        if (type == QEvent::Enter) {
            isHover = true;
            // While a run is in progress the existing effect is still its target, so it is kept
            // and only the end colour changes.
            if (state() != QAbstractAnimation::Running)
                widget->setGraphicsEffect(_createShadowEffect());
            setEndValue(hoverColor);
            start();
        } else if (type == QEvent::Leave || type == QEvent::MouseButtonPress) {
            isHover = false;
            // A press followed by a leave arrives here twice. If the first run has already removed
            // the effect, the second event finds none and does nothing.
            if (widget->graphicsEffect()) {
                // Connected only on the way out, so a finished hover-in leaves the shadow on the
                // widget.
                connect(this, &QAbstractAnimation::finished, this, &DropShadowAnimation::_onAniFinished);
                setEndValue(normalColor);
                start();
            }
        }
    }
    return QObject::eventFilter(obj, e);
}

void DropShadowAnimation::_onAniFinished()
{
    // Otherwise the end of the next hover-in would call this method again and remove the shadow
    // under the pointer.
    disconnect(this, &QAbstractAnimation::finished, nullptr, nullptr);
    // Cleared first, since setGraphicsEffect(nullptr) deletes the effect this pointer refers to.
    shadowEffect = nullptr;
    if (QWidget *widget = host())
        widget->setGraphicsEffect(nullptr);
}

// ---------------------------------------------------------------- property objects

QString value(SorvelAnimationProperty property)
{
    // These texts double as Qt property names: SorvelAnimation::create passes them to
    // setPropertyName, so they must match the names declared on the property objects.
    switch (property) {
    case SorvelAnimationProperty::POSITION:
        return QStringLiteral("position");
    case SorvelAnimationProperty::SCALE:
        return QStringLiteral("scale");
    case SorvelAnimationProperty::ANGLE:
        return QStringLiteral("angle");
    case SorvelAnimationProperty::OPACITY:
        return QStringLiteral("opacity");
    }
    return QString();
}

QString keyText(const AnimationPropertyKey &key)
{
    if (const auto *text = std::get_if<QString>(&key))
        return *text;
    const auto property = std::get<SorvelAnimationProperty>(key);
    QString name;
    switch (property) {
    case SorvelAnimationProperty::POSITION: name = QStringLiteral("POSITION"); break;
    case SorvelAnimationProperty::SCALE: name = QStringLiteral("SCALE"); break;
    case SorvelAnimationProperty::ANGLE: name = QStringLiteral("ANGLE"); break;
    case SorvelAnimationProperty::OPACITY: name = QStringLiteral("OPACITY"); break;
    // A value outside the cases still gives a readable message, for example
    // "SorvelAnimationProperty.42".
    default: name = QString::number(static_cast<int>(property)); break;
    }
    return QStringLiteral("SorvelAnimationProperty.") + name;
}

SorvelAnimationProperObject::SorvelAnimationProperObject(QObject *parent) : QObject(parent) {}

QVariant SorvelAnimationProperObject::getValue() const
{
    return 0;
}

void SorvelAnimationProperObject::setValue(const QVariant &) {}

void SorvelAnimationProperObject::requestRepaint()
{
    // With a parent that is not a widget the value still changes, but nothing is repainted.
    if (auto *widget = qobject_cast<QWidget *>(parent()))
        widget->update();
}

std::map<AnimationPropertyKey, SorvelAnimationProperObject::Factory> &SorvelAnimationProperObject::objects()
{
    // Filled once, in this order, before the first lookup.
    static std::map<AnimationPropertyKey, Factory> registry = [] {
        std::map<AnimationPropertyKey, Factory> map;
        // An enum key and a text key are different entries: POSITION is found here, while the text
        // "position" is not unless someone registers it.
        map.emplace(SorvelAnimationProperty::POSITION, [](QObject *p) { return new PositionObject(p); });
        map.emplace(SorvelAnimationProperty::SCALE, [](QObject *p) { return new ScaleObject(p); });
        map.emplace(SorvelAnimationProperty::ANGLE, [](QObject *p) { return new AngleObject(p); });
        map.emplace(SorvelAnimationProperty::OPACITY, [](QObject *p) { return new OpacityObject(p); });
        return map;
    }();
    return registry;
}

bool SorvelAnimationProperObject::register_(const AnimationPropertyKey &name, Factory factory)
{
    // emplace never replaces. Because objects() inserts the built-in entries first, registering
    // POSITION again answers false and keeps the original factory.
    return objects().emplace(name, std::move(factory)).second;
}

SorvelAnimationProperObject *SorvelAnimationProperObject::create(const AnimationPropertyKey &propertyType,
                                                                 QObject *parent)
{
    const auto &registry = objects();
    const auto it = registry.find(propertyType);
    if (it == registry.end()) {
        // An unknown key throws instead of answering null, so callers need no null check for it.
        throw std::invalid_argument(
            (QLatin1Char('`') + keyText(propertyType) + QStringLiteral("` has not been registered")).toStdString());
    }
    return it->second(parent);
}

PositionObject::PositionObject(QObject *parent) : SorvelAnimationProperObject(parent) {}

void PositionObject::setPosition(const QPoint &pos)
{
    _position = pos;
    requestRepaint();
}

RealPropertyObject::RealPropertyObject(QObject *parent, double initial)
    : SorvelAnimationProperObject(parent), m_value(initial)
{
}

void RealPropertyObject::setReal(double value)
{
    m_value = value;
    requestRepaint();
}

// ---------------------------------------------------------------- Bezier family

QString keyText(SorvelAnimationType type)
{
    QString name;
    switch (type) {
    case SorvelAnimationType::FAST_INVOKE: name = QStringLiteral("FAST_INVOKE"); break;
    case SorvelAnimationType::STRONG_INVOKE: name = QStringLiteral("STRONG_INVOKE"); break;
    case SorvelAnimationType::FAST_DISMISS: name = QStringLiteral("FAST_DISMISS"); break;
    case SorvelAnimationType::SOFT_DISMISS: name = QStringLiteral("SOFT_DISMISS"); break;
    case SorvelAnimationType::POINT_TO_POINT: name = QStringLiteral("POINT_TO_POINT"); break;
    case SorvelAnimationType::FADE_IN_OUT: name = QStringLiteral("FADE_IN_OUT"); break;
    default: name = QString::number(static_cast<int>(type)); break;
    }
    return QStringLiteral("SorvelAnimationType.") + name;
}

SorvelAnimation::SorvelAnimation(QObject *parent) : QPropertyAnimation(parent)
{
    // Virtual calls in this constructor reach only this class, giving 100 ms and a straight line.
    // Derived constructors apply their own rules afterwards.
    applyClassRules(curve());
}

void SorvelAnimation::applyClassRules(const QEasingCurve &classCurve)
{
    // Called from each class's own constructor body, where speedToDuration
    // already dispatches to that class.
    setSpeed(SorvelAnimationSpeed::FAST);
    setEasingCurve(classCurve);
}

QEasingCurve SorvelAnimation::createBezierCurve(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The spline starts at (0, 0) and must end at (1, 1) for an easing curve to finish on the end
    // value. x is the share of time, y the share of the distance.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

QEasingCurve SorvelAnimation::curve()
{
    return createBezierCurve(0, 0, 1, 1);
}

void SorvelAnimation::setSpeed(SorvelAnimationSpeed speed)
{
    // Changes the duration only; the curve stays as the class set it.
    setDuration(speedToDuration(speed));
}

int SorvelAnimation::speedToDuration(SorvelAnimationSpeed) const
{
    return 100;
}

void SorvelAnimation::startAnimation(const QVariant &endValue, const QVariant &startValue)
{
    // start() does nothing on a running animation, so without stop() a second call would not
    // restart from the new start value.
    stop();
    // With no start value given, the run continues from the property object's present value, which
    // avoids a jump when a previous run was cut short.
    setStartValue(startValue.isValid() ? startValue : value());
    setEndValue(endValue);
    start();
}

QVariant SorvelAnimation::value() const
{
    if (auto *object = qobject_cast<SorvelAnimationProperObject *>(targetObject()))
        return object->getValue();
    // An invalid value tells the caller that the target is not a property object, or that none is
    // set.
    return QVariant();
}

void SorvelAnimation::setValue(const QVariant &value)
{
    if (auto *object = qobject_cast<SorvelAnimationProperObject *>(targetObject()))
        object->setValue(value);
}

std::map<SorvelAnimationType, SorvelAnimation::Factory> &SorvelAnimation::animations()
{
    static std::map<SorvelAnimationType, Factory> registry = [] {
        std::map<SorvelAnimationType, Factory> map;
        map.emplace(SorvelAnimationType::FAST_INVOKE, [](QObject *p) { return new FastInvokeAnimation(p); });
        map.emplace(SorvelAnimationType::STRONG_INVOKE, [](QObject *p) { return new StrongInvokeAnimation(p); });
        map.emplace(SorvelAnimationType::FAST_DISMISS, [](QObject *p) { return new FastDismissAnimation(p); });
        map.emplace(SorvelAnimationType::SOFT_DISMISS, [](QObject *p) { return new SoftDismissAnimation(p); });
        map.emplace(SorvelAnimationType::POINT_TO_POINT, [](QObject *p) { return new PointToPointAnimation(p); });
        map.emplace(SorvelAnimationType::FADE_IN_OUT, [](QObject *p) { return new FadeInOutAnimation(p); });
        return map;
    }();
    return registry;
}

bool SorvelAnimation::register_(SorvelAnimationType name, Factory factory)
{
    // The first registration of a type wins; a repeat answers false and changes nothing.
    return animations().emplace(name, std::move(factory)).second;
}

SorvelAnimation *SorvelAnimation::create(SorvelAnimationType aniType, const AnimationPropertyKey &propertyType,
                                         SorvelAnimationSpeed speed, const QVariant &value, QObject *parent)
{
    const auto &registry = animations();
    const auto it = registry.find(aniType);
    if (it == registry.end()) {
        throw std::invalid_argument(
            (QLatin1Char('`') + keyText(aniType) + QStringLiteral("` has not been registered.")).toStdString());
    }

    // Made before the animation, so an unknown property throws while there is no animation yet to
    // clean up. Both objects get the same parent.
    SorvelAnimationProperObject *object = SorvelAnimationProperObject::create(propertyType, parent);
    SorvelAnimation *animation = it->second(parent);
    // Replaces the FAST duration set in the constructor: a FAST_INVOKE animation at MEDIUM goes
    // from 187 to 333 ms.
    animation->setSpeed(speed);
    animation->setTargetObject(object);
    // A text key is itself the property name. The enum needs the namespace-qualified call, because
    // the parameter named value hides the free function.
    const QString name = std::holds_alternative<SorvelAnimationProperty>(propertyType)
        ? lumetta::value(std::get<SorvelAnimationProperty>(propertyType))
        : std::get<QString>(propertyType);
    animation->setPropertyName(name.toLatin1());
    if (value.isValid())
        animation->setValue(value);
    return animation;
}

FastInvokeAnimation::FastInvokeAnimation(QObject *parent) : SorvelAnimation(parent)
{
    applyClassRules(curve());
}

QEasingCurve FastInvokeAnimation::curve()
{
    // Fast start, long slow end: half the distance is covered after 12.5% of the time, about 23 ms
    // of 187.
    return createBezierCurve(0, 0, 0, 1);
}

int FastInvokeAnimation::speedToDuration(SorvelAnimationSpeed speed) const
{
    if (speed == SorvelAnimationSpeed::FAST)
        return 187;
    if (speed == SorvelAnimationSpeed::MEDIUM)
        return 333;
    // Any speed other than FAST and MEDIUM ends up here.
    return 500;
}

StrongInvokeAnimation::StrongInvokeAnimation(QObject *parent) : SorvelAnimation(parent)
{
    applyClassRules(curve());
}

QEasingCurve StrongInvokeAnimation::curve()
{
    // The first control point lies above 1, so the value overshoots. At the spline's midpoint,
    // about 17% of the time or 116 ms, y is 1.0775: a run from 0 to 100 stands near 108 before it
    // returns.
    return createBezierCurve(0.13, 1.62, 0, 0.92);
}

int StrongInvokeAnimation::speedToDuration(SorvelAnimationSpeed) const
{
    // The speed is ignored, so setSpeed always gives the same duration here.
    return 667;
}

// Adds no rules in its constructor; the curve and duration applied by FastInvokeAnimation's
// constructor stay.
FastDismissAnimation::FastDismissAnimation(QObject *parent) : FastInvokeAnimation(parent) {}

SoftDismissAnimation::SoftDismissAnimation(QObject *parent) : SorvelAnimation(parent)
{
    applyClassRules(curve());
}

QEasingCurve SoftDismissAnimation::curve()
{
    // The mirror of the fast curve: half the distance is reached only after 87.5% of the time,
    // about 146 ms of 167.
    return createBezierCurve(1, 0, 1, 1);
}

int SoftDismissAnimation::speedToDuration(SorvelAnimationSpeed) const
{
    return 167;
}

PointToPointAnimation::PointToPointAnimation(QObject *parent) : FastDismissAnimation(parent)
{
    // Needed because the inherited constructor has already applied the FastInvokeAnimation curve.
    applyClassRules(curve());
}

QEasingCurve PointToPointAnimation::curve()
{
    // About 71% of the distance is done after a third of the time, with no overshoot.
    return createBezierCurve(0.55, 0.55, 0, 1);
}

FadeInOutAnimation::FadeInOutAnimation(QObject *parent) : SorvelAnimation(parent)
{
    applyClassRules(curve());
}

int FadeInOutAnimation::speedToDuration(SorvelAnimationSpeed) const
{
    return 83;
}

} // namespace lumetta
