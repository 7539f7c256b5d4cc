#include "resource.h"

#include <QFile>
#include <QResource>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerAppResources()
{
    // The static library's resources are object files that register
    // themselves; naming them here also keeps a linker from dropping them.
    Q_INIT_RESOURCE(cadmora_generated_resources);
    Q_INIT_RESOURCE(cadmora_core_translations);
}

namespace cadmora {

bool initResources()
{
    registerAppResources();
    return QFile::exists(QStringLiteral(":/app/images/logo.png"));
}

} // namespace cadmora
