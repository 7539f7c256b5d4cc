#pragma once

#include <QRect>

class QScreen;

namespace lumetta {

// Used when no screen exists at all.
constexpr QRect kFallbackScreenGeometry(0, 0, 1920, 1080);

// The first screen (in Qt's order) whose full geometry holds the pointer, or null.
QScreen *getCurrentScreen();

// The screen under the pointer, else the primary screen: its available area
// (or full geometry when avaliable is false); the fallback rectangle without screens.
QRect getCurrentScreenGeometry(bool avaliable = true);

} // namespace lumetta
