// Program entry. The application's windows have not landed yet: the program
// runs its start-up initialisation and exits with status 0.
#include "app/common/app_init.h"

#include <QCoreApplication>
#include <QDir>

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
    return 0;
}
