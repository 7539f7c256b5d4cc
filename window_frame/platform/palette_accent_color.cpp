#include "window_frame/platform/palette_accent_color.h"

#include <QGuiApplication>
#include <QPalette>

namespace bezelle {

std::optional<ColorComponents> PaletteAccentColorSource::controlAccentColor() const
{
    if (!qGuiApp)
        return std::nullopt;
    const QColor color = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    if (!color.isValid())
        return std::nullopt;
    // Integer channels over 255.0 survive the later multiply-and-truncate exactly;
    // the float accessors would not.
    const QColor rgb = color.toRgb();
    return ColorComponents{rgb.red() / 255.0, rgb.green() / 255.0, rgb.blue() / 255.0, rgb.alpha() / 255.0};
}

} // namespace bezelle
