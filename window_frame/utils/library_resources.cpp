#include "window_frame/utils/library_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the generated functions, so it must stand outside any namespace.
static void initBezelleResources() { Q_INIT_RESOURCE(bezelle_resources); }
static void cleanupBezelleResources() { Q_CLEANUP_RESOURCE(bezelle_resources); }

namespace bezelle {

void qInitResources()
{
    initBezelleResources();
}

void qCleanupResources()
{
    cleanupBezelleResources();
}

} // namespace bezelle
