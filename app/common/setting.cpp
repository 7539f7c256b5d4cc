#include "setting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // The folder holds the settings, the task database and the logs, with
    // keys, cookies and proxy passwords among them: the owner's alone.
    constexpr QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QString folder = dataFolder();
    if (QFileInfo(folder).isDir())
        QFile::setPermissions(folder, ownerOnly);
    else if (!QDir().mkpath(QFileInfo(folder).absolutePath()) || !QDir().mkdir(folder, ownerOnly))
        return false;
    return QDir().mkpath(COVER_FOLDER());
}

} // namespace cadmora
