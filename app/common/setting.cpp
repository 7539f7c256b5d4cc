#include "setting.h"

#include <QDir>

namespace cadmora {

namespace {

const QString &dataFolder()
{
    // Resolved once: every later path must agree even if the cwd changes.
    static const QString folder = QDir(QStringLiteral("AppData")).absolutePath();
    return folder;
}

} // namespace

QString CONFIG_FOLDER()
{
    return dataFolder();
}

QString CONFIG_FILE()
{
    return dataFolder() + QStringLiteral("/config.json");
}

QString DB_PATH()
{
    return dataFolder() + QStringLiteral("/database.db");
}

QString COVER_FOLDER()
{
    return dataFolder() + QStringLiteral("/Cover");
}

bool initializeDataFolder()
{
    return QDir().mkpath(COVER_FOLDER());
}

} // namespace cadmora
