#include "app_init.h"

#include "config.h"
#include "open_file_limit.h"
#include "resource.h"
#include "setting.h"

#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace cadmora {

QString programFolder(const char *argv0)
{
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return self.canonicalPath();
    if (argv0 && *argv0)
        return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
    return QString();
}

bool initialize()
{
    raiseOpenFileLimit();
    if (!initializeDataFolder()) {
        std::fprintf(stderr, "Cannot create the data folder %s\n", qPrintable(COVER_FOLDER()));
        return false;
    }
    if (!initResources())
        std::fprintf(stderr, "The application's resource tree is missing\n");
    initializeSettings();
    return true;
}

void applyDisplayScale(const QVariant &scale)
{
    if (scale.toString() == QLatin1String("Auto"))
        return;
    bool ok = false;
    const double factor = scale.toDouble(&ok);
    if (!ok || factor <= 0)
        return;
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", QString::number(factor, 'g', QLocale::FloatingPointShortest).toLatin1());
}

} // namespace cadmora
