/*
 * Places pop-ups on the screen the pointer is on; without such a screen the primary one serves,
 * then a fixed rectangle.
 */
#include "toolkit/common/screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSize>

#include <algorithm>

namespace lumetta {

QScreen *getCurrentScreen()
{
    const QPoint pos = QCursor::pos();
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->geometry().contains(pos))
            return screen;
    }
    return nullptr;
}

QRect getCurrentScreenGeometry(bool avaliable)
{
    QScreen *screen = getCurrentScreen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kFallbackScreenGeometry;
    return avaliable ? screen->availableGeometry() : screen->geometry();
}

QPoint fitPopupPosition(const QPoint &pos, const QSize &sizeHint)
{
    const QRect rect = getCurrentScreenGeometry();
    const int w = sizeHint.width() + 5;
    const int h = sizeHint.height();
    // QRect::right() is left + width - 1: on an area 1920 wide from 0, a hint 200 wide puts x at
    // most at 1919 - 205 = 1714.
    const int x = std::max(rect.left(), std::min(pos.x(), rect.right() - w));
    const int y = std::max(rect.top(), std::min(pos.y() - 4, rect.bottom() - h + 5));
    return {x, y};
}

} // namespace lumetta
