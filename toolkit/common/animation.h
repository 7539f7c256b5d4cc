#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QEnterEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <map>
#include <variant>

#include "toolkit/base/config.h"

namespace lumetta {

// ---------------------------------------------------------------- hover and press

// Watches press, release, enter and leave of its parent widget and turns them
// into hooks; never takes an event away from the widget.
class AnimationBase : public QObject
{
    Q_OBJECT
public:
    explicit AnimationBase(QWidget *parent);

    bool eventFilter(QObject *obj, QEvent *e) override;

protected:
    virtual void _onHover(QEnterEvent *e);
    virtual void _onLeave(QEvent *e);
    virtual void _onPress(QMouseEvent *e);
    virtual void _onRelease(QMouseEvent *e);
};

// A vertical offset that sinks while the widget is pressed and springs back.
class TranslateYAnimation : public AnimationBase
{
    Q_OBJECT
    Q_PROPERTY(double y READ getY WRITE setY)
public:
    static constexpr int PRESS_DURATION = 150;
    static constexpr int RELEASE_DURATION = 500;

    explicit TranslateYAnimation(QWidget *parent, double offset = 2);

    double getY() const { return _y; }
    void setY(double y);

    double maxOffset;
    QPropertyAnimation *ani = nullptr;

signals:
    void valueChanged(double value);

protected:
    void _onPress(QMouseEvent *e) override;
    void _onRelease(QMouseEvent *e) override;

private:
    double _y = 0;
};

// ---------------------------------------------------------------- background colour

// Holds the background colour for an animation; every write repaints the host.
// The first colour is asked of the host on first use, when its overrides are
// reachable (a base constructor cannot call them).
class BackgroundColorObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
public:
    BackgroundColorObject(QWidget *parent, std::function<QColor()> normalColor);

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);

    // Called once the mix-in is built: reads before that (Qt's animation reads
    // the property when it is set up) must not fix the first colour.
    void arm() { m_armed = true; }

private:
    std::function<QColor()> m_normalColor;
    mutable QColor m_backgroundColor;
    mutable bool m_initialised = false;
    bool m_armed = false;
};

// Mix-in for a widget class: a background colour that glides to the colour of
// the widget's state (disabled, focused line edit, pressed, hovered, normal).
// The host paints its background with backgroundColor().
template <class Base>
class BackgroundAnimationWidget : public Base
{
    // Without these the forwarding constructor below would pass for a copy or
    // move constructor, and a Q_OBJECT host would not compile.
    Q_DISABLE_COPY_MOVE(BackgroundAnimationWidget)

public:
    static constexpr int BACKGROUND_DURATION = 120;

    template <typename... Args>
    explicit BackgroundAnimationWidget(Args &&...args) : Base(std::forward<Args>(args)...)
    {
        isHover = false;
        isPressed = false;
        bgColorObject = new BackgroundColorObject(this, [this] { return _normalBackgroundColor(); });
        backgroundColorAni = new QPropertyAnimation(bgColorObject, "backgroundColor", this);
        backgroundColorAni->setDuration(BACKGROUND_DURATION);
        this->installEventFilter(this);
        QObject::connect(&qconfig(), &QConfig::themeChanged, this, [this] { _updateBackgroundColor(); });
        bgColorObject->arm();
    }

    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (obj == this && e->type() == QEvent::EnabledChange) {
            setBackgroundColor(this->isEnabled() ? _normalBackgroundColor() : _disabledBackgroundColor());
        }
        return Base::eventFilter(obj, e);
    }

    QColor getBackgroundColor() const { return bgColorObject->backgroundColor(); }
    void setBackgroundColor(const QColor &color) { bgColorObject->setBackgroundColor(color); }
    QColor backgroundColor() const { return getBackgroundColor(); }

    bool isHover = false;
    bool isPressed = false;
    BackgroundColorObject *bgColorObject = nullptr;
    QPropertyAnimation *backgroundColorAni = nullptr;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        isPressed = true;
        _updateBackgroundColor();
        Base::mousePressEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        isPressed = false;
        _updateBackgroundColor();
        Base::mouseReleaseEvent(e);
    }

    void enterEvent(QEnterEvent *) override
    {
        isHover = true;
        _updateBackgroundColor();
    }

    void leaveEvent(QEvent *) override
    {
        isHover = false;
        _updateBackgroundColor();
    }

    void focusInEvent(QFocusEvent *e) override
    {
        Base::focusInEvent(e);
        _updateBackgroundColor();
    }

    virtual QColor _normalBackgroundColor() const { return QColor(0, 0, 0, 0); }
    virtual QColor _hoverBackgroundColor() const { return _normalBackgroundColor(); }
    virtual QColor _pressedBackgroundColor() const { return _normalBackgroundColor(); }
    virtual QColor _focusInBackgroundColor() const { return _normalBackgroundColor(); }
    virtual QColor _disabledBackgroundColor() const { return _normalBackgroundColor(); }

public:
    void _updateBackgroundColor()
    {
        QColor color;
        if (!this->isEnabled())
            color = _disabledBackgroundColor();
        else if (qobject_cast<const QLineEdit *>(this) && this->hasFocus())
            color = _focusInBackgroundColor();
        else if (isPressed)
            color = _pressedBackgroundColor();
        else if (isHover)
            color = _hoverBackgroundColor();
        else
            color = _normalBackgroundColor();

        backgroundColorAni->stop();
        backgroundColorAni->setEndValue(color);
        backgroundColorAni->start();
    }
};

// ---------------------------------------------------------------- drop shadow

// Installs a drop shadow of this look on widget, which owns it from then on;
// an effect the widget had before is deleted.
QGraphicsDropShadowEffect *installDropShadow(QWidget *widget, qreal blurRadius, const QPointF &offset,
                                             const QColor &color);

// A drop shadow installed on its parent while the pointer is over it.
class DropShadowAnimation : public QPropertyAnimation
{
    Q_OBJECT
public:
    static constexpr int DURATION = 150;
    static constexpr int DEFAULT_BLUR_RADIUS = 38;

    explicit DropShadowAnimation(QWidget *parent, const QColor &normalColor = QColor(0, 0, 0, 0),
                                 const QColor &hoverColor = QColor(0, 0, 0, 75));

    void setBlurRadius(int radius);
    void setOffset(int dx, int dy);
    void setNormalColor(const QColor &color);
    void setHoverColor(const QColor &color);
    // Kept for callers of the old interface; it changes nothing.
    void setColor(const QColor &color);

    bool eventFilter(QObject *obj, QEvent *e) override;

    QColor normalColor;
    QColor hoverColor;
    QPoint offset;
    int blurRadius = DEFAULT_BLUR_RADIUS;
    bool isHover = false;
    QPointer<QGraphicsDropShadowEffect> shadowEffect;

private:
    QGraphicsDropShadowEffect *_createShadowEffect();
    void _onAniFinished();
    QWidget *host() const;
};

// ---------------------------------------------------------------- property objects

enum class SorvelAnimationProperty { POSITION, SCALE, ANGLE, OPACITY };

// "position", "scale", "angle", "opacity": the Qt property names.
QString value(SorvelAnimationProperty property);

// A registry key: a member, or any text (which is another key than a member).
using AnimationPropertyKey = std::variant<SorvelAnimationProperty, QString>;
// "SorvelAnimationProperty.POSITION" for a member, the text itself for a text.
QString keyText(const AnimationPropertyKey &key);

class SorvelAnimationProperObject : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<SorvelAnimationProperObject *(QObject *parent)>;

    explicit SorvelAnimationProperObject(QObject *parent = nullptr);

    virtual QVariant getValue() const;
    // The base stores nothing; the object classes store a value of their property's type.
    virtual void setValue(const QVariant &value);

    // Records the class under the key unless the key is taken (the first class stays).
    // Answers whether it was recorded. (register is a C++ keyword.)
    static bool register_(const AnimationPropertyKey &name, Factory factory);
    template <class T>
    static bool register_(const AnimationPropertyKey &name)
    {
        return register_(name, [](QObject *parent) { return new T(parent); });
    }

    // Throws std::invalid_argument ("`<key>` has not been registered") for an unknown key.
    static SorvelAnimationProperObject *create(const AnimationPropertyKey &propertyType, QObject *parent = nullptr);

protected:
    void requestRepaint();

private:
    static std::map<AnimationPropertyKey, Factory> &objects();
};

class PositionObject : public SorvelAnimationProperObject
{
    Q_OBJECT
    Q_PROPERTY(QPoint position READ position WRITE setPosition)
public:
    explicit PositionObject(QObject *parent = nullptr);
    QPoint position() const { return _position; }
    void setPosition(const QPoint &pos);
    QVariant getValue() const override { return _position; }
    void setValue(const QVariant &value) override { setPosition(value.toPoint()); }

private:
    QPoint _position;
};

// The scale, angle and opacity objects: one real number, stored unchecked.
class RealPropertyObject : public SorvelAnimationProperObject
{
    Q_OBJECT
public:
    QVariant getValue() const override { return m_value; }
    void setValue(const QVariant &value) override { setReal(value.toDouble()); }

protected:
    RealPropertyObject(QObject *parent, double initial);
    double real() const { return m_value; }
    void setReal(double value);

private:
    double m_value;
};

class ScaleObject : public RealPropertyObject
{
    Q_OBJECT
    Q_PROPERTY(double scale READ scale WRITE setScale)
public:
    explicit ScaleObject(QObject *parent = nullptr) : RealPropertyObject(parent, 1) {}
    double scale() const { return real(); }
    void setScale(double scale) { setReal(scale); }
};

class AngleObject : public RealPropertyObject
{
    Q_OBJECT
    Q_PROPERTY(double angle READ angle WRITE setAngle)
public:
    explicit AngleObject(QObject *parent = nullptr) : RealPropertyObject(parent, 0) {}
    double angle() const { return real(); }
    void setAngle(double angle) { setReal(angle); }
};

class OpacityObject : public RealPropertyObject
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    explicit OpacityObject(QObject *parent = nullptr) : RealPropertyObject(parent, 0) {}
    double opacity() const { return real(); }
    void setOpacity(double opacity) { setReal(opacity); }
};

// ---------------------------------------------------------------- Bezier family

enum class SorvelAnimationSpeed { FAST = 0, MEDIUM = 1, SLOW = 2 };

enum class SorvelAnimationType {
    FAST_INVOKE = 0,
    STRONG_INVOKE = 1,
    FAST_DISMISS = 2,
    SOFT_DISMISS = 3,
    POINT_TO_POINT = 4,
    FADE_IN_OUT = 5,
};

// "SorvelAnimationType.FADE_IN_OUT"
QString keyText(SorvelAnimationType type);

// A property animation chosen by type and speed. Each class of the family sets
// its own curve and FAST duration in its own constructor: a base constructor
// cannot reach a derived class's rules.
class SorvelAnimation : public QPropertyAnimation
{
    Q_OBJECT
public:
    using Factory = std::function<SorvelAnimation *(QObject *parent)>;

    explicit SorvelAnimation(QObject *parent = nullptr);

    static QEasingCurve createBezierCurve(double x1, double y1, double x2, double y2);
    static QEasingCurve curve();

    void setSpeed(SorvelAnimationSpeed speed);
    virtual int speedToDuration(SorvelAnimationSpeed speed) const;

    void startAnimation(const QVariant &endValue, const QVariant &startValue = QVariant());
    QVariant value() const;
    void setValue(const QVariant &value);

    static bool register_(SorvelAnimationType name, Factory factory);
    template <class T>
    static bool register_(SorvelAnimationType name)
    {
        return register_(name, [](QObject *parent) { return new T(parent); });
    }

    // Throws std::invalid_argument for an unregistered type (and passes on the
    // property objects' error for an unregistered property).
    static SorvelAnimation *create(SorvelAnimationType aniType, const AnimationPropertyKey &propertyType,
                                   SorvelAnimationSpeed speed = SorvelAnimationSpeed::FAST,
                                   const QVariant &value = QVariant(), QObject *parent = nullptr);

protected:
    void applyClassRules(const QEasingCurve &classCurve);

private:
    static std::map<SorvelAnimationType, Factory> &animations();
};

class FastInvokeAnimation : public SorvelAnimation
{
    Q_OBJECT
public:
    explicit FastInvokeAnimation(QObject *parent = nullptr);
    static QEasingCurve curve();
    int speedToDuration(SorvelAnimationSpeed speed) const override;
};

class StrongInvokeAnimation : public SorvelAnimation
{
    Q_OBJECT
public:
    explicit StrongInvokeAnimation(QObject *parent = nullptr);
    static QEasingCurve curve();
    int speedToDuration(SorvelAnimationSpeed speed) const override;
};

class FastDismissAnimation : public FastInvokeAnimation
{
    Q_OBJECT
public:
    explicit FastDismissAnimation(QObject *parent = nullptr);
};

class SoftDismissAnimation : public SorvelAnimation
{
    Q_OBJECT
public:
    explicit SoftDismissAnimation(QObject *parent = nullptr);
    static QEasingCurve curve();
    int speedToDuration(SorvelAnimationSpeed speed) const override;
};

class PointToPointAnimation : public FastDismissAnimation
{
    Q_OBJECT
public:
    explicit PointToPointAnimation(QObject *parent = nullptr);
    static QEasingCurve curve();
};

class FadeInOutAnimation : public SorvelAnimation
{
    Q_OBJECT
public:
    explicit FadeInOutAnimation(QObject *parent = nullptr);
    int speedToDuration(SorvelAnimationSpeed speed) const override;
};

} // namespace lumetta
