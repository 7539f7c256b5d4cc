#include "toolkit/common/screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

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

} // namespace lumetta
