/*
 * Supplies the painting step shared by acrylic widgets: choose the clip, refresh the theme
 * colours, then let the brush paint.
 */
#include "toolkit/components/material/acrylic_widget.h"

#include "toolkit/base/config.h"

namespace lumetta {

AcrylicSurface::AcrylicSurface(QWidget *widget) : acrylicBrush(widget, kAcrylicWidgetBlurRadius) {}

AcrylicSurface::~AcrylicSurface() = default;

QPainterPath AcrylicSurface::acrylicClipPath() const
{
    return QPainterPath();
}

void AcrylicSurface::_updateAcrylicColor()
{
    const bool dark = isDarkTheme();
    acrylicBrush.tintColor = dark ? kAcrylicWidgetTintDark : kAcrylicWidgetTintLight;
    acrylicBrush.luminosityColor = dark ? kAcrylicWidgetLuminosityDark : kAcrylicWidgetLuminosityLight;
}

void AcrylicSurface::_drawAcrylic(QPainter *painter)
{
    const QPainterPath path = acrylicClipPath();
    // An empty path leaves the brush's clip as it was, so one set directly on the brush survives.
    if (!path.isEmpty())
        acrylicBrush.clipPath = path;
    _updateAcrylicColor();
    acrylicBrush.paint(painter);
}

} // namespace lumetta
