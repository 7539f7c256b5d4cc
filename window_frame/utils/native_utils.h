#pragma once

#include "window_frame/linux/native_interfaces.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWindow>

class QWidget;

namespace bezelle {

// Version text split at every "." into integers: "6.10.0" gives (6, 10, 0).
QList<int> parseVersion(const QString &text);
// The running Qt version as integers, computed once.
const QList<int> &qtVersionParts();

class MacMoveResize
{
public:
    MacMoveResize() = delete;
    static void startSystemMove(QWidget *window, const QPoint &globalPos);
    // The native border resizes the window; nothing to do here.
    static void starSystemResize(QWidget *window, const QPoint &globalPos, Qt::Edges edges);
};

// The native window holding the view of a Qt window id, or null.
NativeWindow *getNSWindow(WId winId);

// Components from 0 to 1, each times 255 and truncated; always opaque.
QColor accentColorFromComponents(const ColorComponents &components);
// The user's accent colour, or an invalid colour when there is none.
QColor getSystemAccentColor();

} // namespace bezelle
