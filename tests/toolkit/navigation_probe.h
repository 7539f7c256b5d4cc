#pragma once

// Shared steps of the navigation container cases: the process-wide expanded
// item width and back-navigation history are put back before every case.

#include <QCoreApplication>
#include <QEvent>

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

} // namespace navprobe
