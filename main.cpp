// Program entry. The application's windows have not landed yet: the program
// runs its start-up initialisation, opens the task database and exits with
// status 0.
#include "app/common/app_init.h"
#include "app/common/database/db_initializer.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>

int main(int argc, char *argv[])
{
    // The data folder "AppData" and the default tool paths "tools/..." resolve
    // against the working directory, so it must be the program's own folder
    // before anything reads them.
    const QString folder = cadmora::programFolder(argc > 0 ? argv[0] : nullptr);
    if (!folder.isEmpty())
        QDir::setCurrent(folder);
    if (!cadmora::initialize())
        return 1;

    QCoreApplication app(argc, argv);

    // Without its task store the program could not keep a single result, so
    // it ends here rather than open a window that would lose them.
    const bool opened = cadmora::DBInitializer::init();
    QSqlDatabase::database(cadmora::DBInitializer::CONNECTION_NAME, false).close();
    QSqlDatabase::removeDatabase(cadmora::DBInitializer::CONNECTION_NAME);
    return opened ? 0 : 1;
}
