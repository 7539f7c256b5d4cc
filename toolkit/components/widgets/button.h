#pragma once

#include <QColor>
#include <QIcon>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QString>
#include <QToolButton>
#include <QUrl>
#include <QVariant>

#include "toolkit/base/icon.h"
#include "toolkit/common/keyboard_focus.h"

class QEnterEvent;
class QMouseEvent;
class QPainter;

namespace lumetta {

// Selects the protected constructor that builds a button without finishing it:
// the most derived class finishes construction (runs _postInit, then applies
// caption and icon), because a base constructor cannot reach an override.
struct DeferInit
{
};

// The icon carried by a QVariant written to the "icon" property: an IconValue,
// a QIcon, a path text or a shared themed icon; anything else is no icon.
IconValue iconValueFromVariant(const QVariant &value);

// Opacities the buttons draw their icons at.
constexpr double kPushDisabledOpacity = 0.3628;
constexpr double kPushPressedOpacity = 0.786;
constexpr double kToolDisabledOpacity = 0.43;
constexpr double kToolPressedOpacity = 0.63;
constexpr double kPrimaryDisabledOpacityDark = 0.786;
constexpr double kPrimaryDisabledOpacityLight = 0.9;
constexpr double kHyperlinkDisabledOpacityDark = 0.3628;
constexpr double kHyperlinkDisabledOpacityLight = 0.36;
// The hyperlink button's corner radius, as its sheet rounds it.
constexpr double kHyperlinkRadius = 6;
constexpr int kButtonIconSize = 16;
// Left edge of a push button's icon at the button's minimum width.
constexpr int kPushIconLeft = 12;

// Half of a value rounded toward negative infinity, also for negative values.
constexpr int floorHalf(int value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

// Quotient rounded toward negative infinity, for differences that can go negative.
constexpr int floorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The remainder that goes with floorDiv: 0 to b - 1 for a positive b.
constexpr int floorMod(int a, int b)
{
    return a - floorDiv(a, b) * b;
}

} // namespace lumetta

// The protected form that builds a class without finishing it, for subclasses.
#define LUMETTA_DEFERRED_FORM(Class, Base)                                                         \
protected:                                                                                         \
    Class(QWidget *parent, lumetta::DeferInit tag) : Base(parent, tag) {}                          \
                                                                                                   \
public:

// Constructor forms of the push-button family. Every class of the family, also
// outside this module, starts its declaration with this macro (after Q_OBJECT)
// so that its own _postInit override is the one that runs.
#define LUMETTA_PUSH_BUTTON_FORMS(Class, Base) LUMETTA_PUSH_BUTTON_PUBLIC_FORMS(Class, Base) LUMETTA_DEFERRED_FORM(Class, Base)
#define LUMETTA_PUSH_BUTTON_PUBLIC_FORMS(Class, Base)                                                     \
public:                                                                                            \
    explicit Class(QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{})                 \
    {                                                                                              \
        this->_finishInit();                                                                       \
    }                                                                                              \
    explicit Class(const QString &text, QWidget *parent = nullptr,                                 \
                   const lumetta::IconValue &icon = lumetta::IconValue())                          \
        : Class(parent, lumetta::DeferInit{})                                                       \
    {                                                                                              \
        this->_finishInit(text, icon);                                                             \
    }                                                                                              \
    Class(const QIcon &icon, const QString &text, QWidget *parent = nullptr)                       \
        : Class(text, parent, lumetta::IconValue(icon))                                            \
    {                                                                                              \
    }                                                                                              \
    Class(const lumetta::Icon &icon, const QString &text, QWidget *parent = nullptr)               \
        : Class(text, parent, lumetta::IconValue(icon))                                            \
    {                                                                                              \
    }                                                                                              \
    Class(const lumetta::SorvelIconBase &icon, const QString &text, QWidget *parent = nullptr)     \
        : Class(text, parent, lumetta::IconValue(icon))                                            \
    {                                                                                              \
    }                                                                                              \
                                                                                                   \
public:

// Constructor forms of the tool-button family (icon-only: no caption forms).
#define LUMETTA_TOOL_BUTTON_FORMS(Class, Base) LUMETTA_TOOL_BUTTON_PUBLIC_FORMS(Class, Base) LUMETTA_DEFERRED_FORM(Class, Base)
#define LUMETTA_TOOL_BUTTON_PUBLIC_FORMS(Class, Base)                                                     \
public:                                                                                            \
    explicit Class(QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{})                 \
    {                                                                                              \
        this->_finishInit();                                                                       \
    }                                                                                              \
    explicit Class(const QIcon &icon, QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{}) \
    {                                                                                              \
        this->_finishInit(lumetta::IconValue(icon));                                               \
    }                                                                                              \
    explicit Class(const lumetta::Icon &icon, QWidget *parent = nullptr)                           \
        : Class(parent, lumetta::DeferInit{})                                                       \
    {                                                                                              \
        this->_finishInit(lumetta::IconValue(icon));                                               \
    }                                                                                              \
    explicit Class(const QString &iconPath, QWidget *parent = nullptr)                             \
        : Class(parent, lumetta::DeferInit{})                                                       \
    {                                                                                              \
        this->_finishInit(lumetta::IconValue(iconPath));                                           \
    }                                                                                              \
    explicit Class(const lumetta::SorvelIconBase &icon, QWidget *parent = nullptr)                 \
        : Class(parent, lumetta::DeferInit{})                                                       \
    {                                                                                              \
        this->_finishInit(lumetta::IconValue(icon));                                               \
    }                                                                                              \
                                                                                                   \
public:

// ---------------------------------------------------------------- push buttons

namespace lumetta {

// What the push and tool buttons share over their Qt base: the press and hover
// flags, the icon as given, the "icon" property and the two hooks. Self is the
// button whose own setIcon the property reaches.
template <class Self, class QtButton>
class IconButtonBase : public QtButton
{
public:
    QIcon icon() const { return toQIcon(_icon).qicon(); }
    // "icon" goes to setIcon; every other name to QObject.
    bool setProperty(const char *name, const QVariant &value)
    {
        if (qstrcmp(name, "icon") == 0) {
            static_cast<Self *>(this)->setIcon(iconValueFromVariant(value));
            return true;
        }
        return QtButton::setProperty(name, value);
    }

    // The icon as last given, unconverted.
    const IconValue &storedIcon() const { return _icon; }

    bool isPressed = false;
    bool isHover = false;

protected:
    explicit IconButtonBase(QWidget *parent) : QtButton(parent)
    {
        // Asked at paint time, so a subclass's shape is the one used.
        setUpKeyboardButton(this,
                            [](const QWidget *w) { return static_cast<const IconButtonBase *>(w)->_focusShape(); });
    }

    virtual void _postInit() {}
    // Where the keyboard focus ring runs: around the whole rounded panel.
    virtual FocusShape _focusShape() const { return {QRectF(this->rect()), kFocusRingRadius}; }
    virtual void _drawIcon(const IconValue &icon, QPainter *painter, const QRectF &rect,
                           QIcon::State state = QIcon::Off)
    {
        drawIcon(icon, painter, rect, state);
    }

    void _finishInit() { _postInit(); }

    void mousePressEvent(QMouseEvent *e) override
    {
        isPressed = true;
        QtButton::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        isPressed = false;
        QtButton::mouseReleaseEvent(e);
    }
    void enterEvent(QEnterEvent *) override
    {
        isHover = true;
        this->update();
    }
    void leaveEvent(QEvent *) override
    {
        isHover = false;
        this->update();
    }

    IconValue _icon;
};

} // namespace lumetta

// A text button whose panel comes from the button style sheet; it paints its
// optional icon itself, left of the caption.
class PushButton : public lumetta::IconButtonBase<PushButton, QPushButton>
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_PUBLIC_FORMS(PushButton, PushButton)

    void setIcon(const lumetta::IconValue &icon = lumetta::IconValue());

protected:
    PushButton(QWidget *parent, lumetta::DeferInit);

    using IconButtonBase::_finishInit;
    void _finishInit(const QString &text, const lumetta::IconValue &icon);

    void paintEvent(QPaintEvent *e) override;
};

// Accent panel; a themed icon is drawn in the opposite theme's glyph.
class PrimaryPushButton : public PushButton
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(PrimaryPushButton, PushButton)

protected:
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
};

class TransparentPushButton : public PushButton
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(TransparentPushButton, PushButton)
};

// Checkable; looks primary while checked.
class ToggleButton : public PushButton
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(ToggleButton, PushButton)

protected:
    void _postInit() override;
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
};

// The style sheet knows no such class: it is ToggleButton under a second name.
using TogglePushButton = ToggleButton;

class TransparentTogglePushButton : public TogglePushButton
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(TransparentTogglePushButton, TogglePushButton)
};

// ---------------------------------------------------------------- tool buttons

// An icon-only button; the icon is centred in the whole button.
class ToolButton : public lumetta::IconButtonBase<ToolButton, QToolButton>
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_PUBLIC_FORMS(ToolButton, ToolButton)

    void setIcon(const lumetta::IconValue &icon = lumetta::IconValue());

protected:
    ToolButton(QWidget *parent, lumetta::DeferInit);

    using IconButtonBase::_finishInit;
    void _finishInit(const lumetta::IconValue &icon);

    void paintEvent(QPaintEvent *e) override;
};

class TransparentToolButton : public ToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(TransparentToolButton, ToolButton)
};

class PrimaryToolButton : public ToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(PrimaryToolButton, ToolButton)

protected:
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
};

class ToggleToolButton : public ToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(ToggleToolButton, ToolButton)

protected:
    void _postInit() override;
    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
};

class TransparentToggleToolButton : public ToggleToolButton
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(TransparentToggleToolButton, ToggleToolButton)
};

// ---------------------------------------------------------------- hyperlink

#define LUMETTA_HYPERLINK_BUTTON_FORMS(Class, Base) LUMETTA_HYPERLINK_BUTTON_PUBLIC_FORMS(Class, Base) LUMETTA_DEFERRED_FORM(Class, Base)
#define LUMETTA_HYPERLINK_BUTTON_PUBLIC_FORMS(Class, Base)                                                \
public:                                                                                            \
    explicit Class(QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{})                 \
    {                                                                                              \
        this->_finishInit();                                                                       \
    }                                                                                              \
    Class(const QString &url, const QString &text, QWidget *parent = nullptr,                      \
          const lumetta::IconValue &icon = lumetta::IconValue())                                   \
        : Class(parent, lumetta::DeferInit{})                                                       \
    {                                                                                              \
        this->_finishInit(url, text, icon);                                                        \
    }                                                                                              \
    Class(const QIcon &icon, const QString &url, const QString &text, QWidget *parent = nullptr)   \
        : Class(url, text, parent, lumetta::IconValue(icon))                                       \
    {                                                                                              \
    }                                                                                              \
    Class(const lumetta::Icon &icon, const QString &url, const QString &text,                      \
          QWidget *parent = nullptr)                                                               \
        : Class(url, text, parent, lumetta::IconValue(icon))                                       \
    {                                                                                              \
    }                                                                                              \
    Class(const lumetta::SorvelIconBase &icon, const QString &url, const QString &text,            \
          QWidget *parent = nullptr)                                                               \
        : Class(url, text, parent, lumetta::IconValue(icon))                                       \
    {                                                                                              \
    }                                                                                              \
                                                                                                   \
public:

// A link-looking button that opens its address with the desktop's handler.
class HyperlinkButton : public PushButton
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ getUrl WRITE setUrl)
    LUMETTA_HYPERLINK_BUTTON_PUBLIC_FORMS(HyperlinkButton, PushButton)

    QUrl getUrl() const { return _url; }
    void setUrl(const QUrl &url) { _url = url; }
    void setUrl(const QString &url) { _url = QUrl(url); }

protected:
    HyperlinkButton(QWidget *parent, lumetta::DeferInit);
    using PushButton::_finishInit;
    void _finishInit(const QString &url, const QString &text, const lumetta::IconValue &icon);

    void _drawIcon(const lumetta::IconValue &icon, QPainter *painter, const QRectF &rect,
                   QIcon::State state = QIcon::Off) override;
    lumetta::FocusShape _focusShape() const override;

private slots:
    void _onClicked();

private:
    QUrl _url;
};

// ---------------------------------------------------------------- radio

#define LUMETTA_RADIO_BUTTON_FORMS(Class, Base) LUMETTA_RADIO_BUTTON_PUBLIC_FORMS(Class, Base) LUMETTA_DEFERRED_FORM(Class, Base)
#define LUMETTA_RADIO_BUTTON_PUBLIC_FORMS(Class, Base)                                                    \
public:                                                                                            \
    explicit Class(QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{})                 \
    {                                                                                              \
        this->_postInit();                                                                         \
    }                                                                                              \
    explicit Class(const QString &text, QWidget *parent = nullptr) : Class(parent, lumetta::DeferInit{}) \
    {                                                                                              \
        this->_postInit();                                                                         \
        this->setText(text);                                                                       \
    }                                                                                              \
                                                                                                   \
public:

// A radio button that paints its whole look: ring, centre disc and caption.
class RadioButton : public QRadioButton
{
    Q_OBJECT
    Q_PROPERTY(QColor lightTextColor READ getLightTextColor WRITE setLightTextColor)
    Q_PROPERTY(QColor darkTextColor READ getDarkTextColor WRITE setDarkTextColor)
    LUMETTA_RADIO_BUTTON_PUBLIC_FORMS(RadioButton, RadioButton)

    static constexpr int kOuterRadius = 10;
    static constexpr int kTextLeft = 29;
    static constexpr double kDisabledTextOpacity = 0.36;

    QColor textColor() const;
    QColor getLightTextColor() const { return _lightTextColor; }
    QColor getDarkTextColor() const { return _darkTextColor; }
    void setLightTextColor(const QColor &color);
    void setDarkTextColor(const QColor &color);

    QPoint indicatorPos{11, 12};
    bool isHover = false;

    // The indicator's circle, where the keyboard focus ring runs.
    QRect indicatorRect() const;

protected:
    RadioButton(QWidget *parent, lumetta::DeferInit);

    virtual void _postInit() {}

    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

    void _drawIndicator(QPainter *painter);
    void _drawCircle(QPainter *painter, const QPoint &center, int radius, int thickness,
                     const QColor &borderColor, const QColor &filledColor);
    void _drawText(QPainter *painter);

private:
    QColor _lightTextColor{0, 0, 0};
    QColor _darkTextColor{255, 255, 255};
};

// ---------------------------------------------------------------- pills

// Paints the pill under a toggle button's label and icon. No widget of its own:
// the concrete pills hand it their state.
class PillButtonBase
{
protected:
    PillButtonBase() = default;
    ~PillButtonBase() = default;

    void _paintPill(QAbstractButton *button, bool isPressed, bool isHover) const;
    // The ring follows the pill's round ends.
    static lumetta::FocusShape _pillShape(const QAbstractButton *button);
};

class PillPushButton : public TogglePushButton, public PillButtonBase
{
    Q_OBJECT
    LUMETTA_PUSH_BUTTON_FORMS(PillPushButton, TogglePushButton)

protected:
    void paintEvent(QPaintEvent *e) override;
    lumetta::FocusShape _focusShape() const override { return _pillShape(this); }
};

class PillToolButton : public ToggleToolButton, public PillButtonBase
{
    Q_OBJECT
    LUMETTA_TOOL_BUTTON_FORMS(PillToolButton, ToggleToolButton)

protected:
    void paintEvent(QPaintEvent *e) override;
    lumetta::FocusShape _focusShape() const override { return _pillShape(this); }
};

namespace lumetta {

// The pill's fill for a state; exposed so that tests and painters agree.
QColor pillFillColor(bool checked, bool enabled, bool pressed, bool hover, bool dark);

// The primary buttons' icon choice: sets the disabled opacity on the painter
// and answers the icon to draw. withIconKind: an Icon is also drawn in the
// opposite theme (tool buttons), not only a themed icon (push buttons).
IconValue primaryIcon(const QWidget *button, const IconValue &icon, QPainter *painter, bool withIconKind);

} // namespace lumetta
