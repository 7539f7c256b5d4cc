#include "setting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace cadmora {

namespace {

const QString &dataFolder()
{
    // Resolved once: every later path must agree even if the cwd changes.
    static const QString folder = QDir(QStringLiteral("AppData")).absolutePath();
    return folder;
}

// 0, or the system's error number; read before anything else may change it.
int makeFolder(const QString &path, mode_t mode)
{
    return ::mkdir(QFile::encodeName(path).constData(), mode) == 0 ? 0 : errno;
}

int refusesNewEntries(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 ? 0 : errno;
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

QString KEPT_WRITES_PATH()
{
    return dataFolder() + QStringLiteral("/pending_writes.json");
}

QString COVER_FOLDER()
{
    return dataFolder() + QStringLiteral("/Cover");
}

bool initializeDataFolder(DataFolderError *error)
{
    const auto fail = [error](DataFolderError::Step step, const QString &folder, int errorNumber) {
        if (error)
            *error = {step, folder, qt_error_string(errorNumber)};
        return false;
    };
    // The folder holds the settings, the store and the logs, with
    // keys, cookies and proxy passwords among them: the owner's alone.
    const QString folder = dataFolder();
    if (QFileInfo(folder).isDir()) {
        // Refused for another user's folder or on a read-only medium; the
        // check below tells whether the folder can be used all the same.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    } else {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        if (const int why = makeFolder(folder, S_IRWXU))
            return fail(DataFolderError::Step::Create, folder, why);
    }
    // A folder that is there may still refuse every new file (a read-only
    // medium or mount, another user's folder): the settings, the tasks and
    // the logs would all be lost. Asked, not tried: a start changes nothing
    // in a folder that is in order.
    if (const int why = refusesNewEntries(folder))
        return fail(DataFolderError::Step::Write, folder, why);
    const QString covers = COVER_FOLDER();
    if (QFileInfo(covers).isDir())
        return true;
    if (const int why = makeFolder(covers, 0777))
        return fail(DataFolderError::Step::Create, covers, why);
    return true;
}

} // namespace cadmora
