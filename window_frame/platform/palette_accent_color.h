#pragma once

#include "window_frame/mac/native_interfaces.h"

namespace bezelle {

// The desktop has no accent colour setting of its own here: the palette's
// highlight colour plays that part.
class PaletteAccentColorSource final : public AccentColorSource
{
public:
    std::optional<ColorComponents> controlAccentColor() const override;
};

} // namespace bezelle
