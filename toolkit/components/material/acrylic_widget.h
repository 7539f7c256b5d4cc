#pragma once

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <type_traits>
#include <utility>

#include "toolkit/components/widgets/acrylic_label.h"

namespace lumetta {

// True for one argument of the class itself (or a subclass): the forwarding
// constructors of the mixins must not pose as copy constructors.
template <class Self, class... Args>
inline constexpr bool isCopyOf = false;
template <class Self, class Arg>
inline constexpr bool isCopyOf<Self, Arg> = std::is_base_of_v<Self, std::decay_t<Arg>>;

// Tint and luminosity of acrylic widgets, chosen by theme at every paint.
constexpr int kAcrylicWidgetBlurRadius = 30;
constexpr QColor kAcrylicWidgetTintDark{32, 32, 32, 200};
constexpr QColor kAcrylicWidgetLuminosityDark{0, 0, 0, 0};
constexpr QColor kAcrylicWidgetTintLight{255, 255, 255, 180};
constexpr QColor kAcrylicWidgetLuminosityLight{255, 255, 255, 0};

// What every acrylic widget is, whatever its widget class: a brush painting
// on the widget and the area it fills. Test a widget for it with dynamic_cast.
class AcrylicSurface
{
public:
    virtual ~AcrylicSurface();

    // The area, in widget coordinates, that the acrylic fills; empty: the
    // whole widget (or a clip path the brush was given otherwise).
    virtual QPainterPath acrylicClipPath() const;

    // Paints the acrylic through the given painter of the widget.
    void _drawAcrylic(QPainter *painter);

    AcrylicBrush acrylicBrush;

protected:
    explicit AcrylicSurface(QWidget *widget);

    // Assigned straight to the brush: this runs while painting and must not
    // ask for another repaint.
    virtual void _updateAcrylicColor();
};

// Gives a widget class an acrylic background under whatever the class paints.
// The owner grabs the screen region the widget will cover into acrylicBrush
// before showing it. Every constructor argument goes to the widget class.
template <class Base>
class AcrylicWidget : public Base, public AcrylicSurface
{
public:
    template <class... Args, std::enable_if_t<!isCopyOf<AcrylicWidget, Args...>, int> = 0>
    explicit AcrylicWidget(Args &&...args) : Base(std::forward<Args>(args)...), AcrylicSurface(this)
    {
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        {
            // Ended before the widget class opens its own painter.
            QPainter painter(this);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            _drawAcrylic(&painter);
        }
        Base::paintEvent(e);
    }
};

} // namespace lumetta
