#pragma once

// Entry point to the platform services the window library and the application use.

#include "window_frame/utils/native_utils.h"

namespace bezelle {

using MoveResize = MacMoveResize;

inline void startSystemMove(QWidget *window, const QPoint &globalPos)
{
    MoveResize::startSystemMove(window, globalPos);
}

inline void starSystemResize(QWidget *window, const QPoint &globalPos, Qt::Edges edges)
{
    MoveResize::starSystemResize(window, globalPos, edges);
}

} // namespace bezelle
