#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

namespace lumetta {

// Used when no screen exists at all.
constexpr QRect kFallbackScreenGeometry(0, 0, 1920, 1080);

// The first screen (in Qt's order) whose full geometry holds the pointer, or null.
QScreen *getCurrentScreen();

// The screen under the pointer, else the primary screen: its available area
// (or full geometry when avaliable is false); the fallback rectangle without screens.
QRect getCurrentScreenGeometry(bool avaliable = true);

// The top-left at which a pop-up of the size hint opens for the requested
// point: 4 px above it, kept on the current screen's available area; where it
// does not fit, the left and top edges win.
QPoint fitPopupPosition(const QPoint &pos, const QSize &sizeHint);

} // namespace lumetta
