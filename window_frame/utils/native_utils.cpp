/*
 * Reaches the platform's window services through platformFacilities(), where a service may be
 * absent. Each function then falls back quietly: no move, a null window or an invalid colour.
 */
#include "window_frame/utils/native_utils.h"

#include <QWidget>

namespace bezelle {

QList<int> parseVersion(const QString &text)
{
    QList<int> parts;
    const QStringList fields = text.split(QLatin1Char('.'));
    // A field that is not a number becomes 0, so "6.10.0-beta1" gives (6, 10, 0).
    for (const QString &field : fields)
        parts.append(field.toInt());
    return parts;
}

const QList<int> &qtVersionParts()
{
    static const QList<int> parts = parseVersion(QString::fromLatin1(qVersion()));
    return parts;
}

void MacMoveResize::startSystemMove(QWidget *window, const QPoint &globalPos)
{
    static const QList<int> minimum{5, 15, 0};
    // Lists compare element by element as numbers, so 5.9 ranks below 5.15, which a text
    // comparison would reverse.
    if (!window || !(qtVersionParts() >= minimum))
        return;
    if (SystemMoveResize *moveResize = platformFacilities().moveResize)
        moveResize->startSystemMove(window, globalPos);
}

void MacMoveResize::starSystemResize(QWidget *, const QPoint &, Qt::Edges)
{
}

NativeWindow *getNSWindow(WId winId)
{
    NativeWindowProvider *windows = platformFacilities().windows;
    return windows ? windows->windowForId(winId) : nullptr;
}

QColor accentColorFromComponents(const ColorComponents &components)
{
    // 0.5 gives 127. A component of 1.1 gives 280, which is out of range and makes the whole
    // colour invalid.
    return QColor(int(components.red * 255), int(components.green * 255), int(components.blue * 255));
}

QColor getSystemAccentColor()
{
    AccentColorSource *source = platformFacilities().accentColor;
    if (!source)
        return QColor();
    const std::optional<ColorComponents> components = source->controlAccentColor();
    return components ? accentColorFromComponents(*components) : QColor();
}

} // namespace bezelle
