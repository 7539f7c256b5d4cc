#pragma once

// Shared steps of the navigation container cases: the process-wide expanded
// item width and back-navigation history are put back before every case, and
// the pointer is moved in and out.

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QWidget>

#include "toolkit/common/router.h"
#include "toolkit/components/navigation/navigation_widget.h"

namespace navprobe {

inline void resetNavigationState()
{
    NavigationWidget::EXPAND_WIDTH = 312;
    lumetta::Router &router = lumetta::qrouter();
    while (!router.history().isEmpty())
        router.remove(router.history().constFirst().routeKey);
}

// Runs the deletions that deleteLater scheduled.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The pointer entering and leaving a widget, as the window system reports it.
inline void enter(QWidget *widget)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(widget, &e);
}

inline void leave(QWidget *widget)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &e);
}

} // namespace navprobe
