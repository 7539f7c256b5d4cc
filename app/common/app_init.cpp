/*
 * Carries the start-up steps on both sides of the application object's creation. Before it,
 * initialize readies limits, resources, data folder and settings, and applyDisplayScale turns a
 * scale value into Qt's environment variables. That call hands back a snapshot of the session's
 * values, which restore writes back later. resolveAutoTheme works on the settings that initialize
 * has set up, so it comes after it.
 */
#include "app_init.h"

#include "config.h"
#include "app/common/platform/open_file_limit.h"
#include "resource.h"
#include "setting.h"

#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace cadmora {

QString programFolder(const char *argv0)
{
    // On Linux this link leads to the running executable, whatever argv0 says; canonicalPath then
    // gives its folder with symbolic links resolved.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return self.canonicalPath();
    if (argv0 && *argv0)
        return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
    return QString();
}

bool initialize(DataFolderError *error)
{
    raiseOpenFileLimit();
    // Also for a start that cannot go on: its box needs the texts and icons.
    if (!initResources())
        std::fprintf(stderr, "The application's resource tree is missing\n");
    DataFolderError why;
    if (!initializeDataFolder(&why)) {
        const char *what = why.step == DataFolderError::Step::Create ? "Cannot create" : "Cannot write to";
        std::fprintf(stderr, "%s the data folder %s: %s\n", what, qPrintable(why.folder), qPrintable(why.reason));
        initializeDefaultSettings();
        if (error)
            *error = why;
        return false;
    }
    initializeSettings();
    return true;
}

void resolveAutoTheme()
{
    lumetta::QConfig &config = lumetta::qconfig();
    const QVariant mode = config.themeMode.value();
    // The type is tested first because value() yields a default-made Theme when it cannot convert,
    // which could pass for a real mode.
    if (mode.metaType() == QMetaType::fromType<lumetta::Theme>()
        && mode.value<lumetta::Theme>() == lumetta::Theme::AUTO)
        config.setTheme(lumetta::Theme::AUTO);
}

namespace {

constexpr char kEnableScalingVariable[] = "QT_ENABLE_HIGHDPI_SCALING";
constexpr char kScaleFactorVariable[] = "QT_SCALE_FACTOR";

// Unset gives nullopt and set-but-empty gives an empty array, so setVariable can restore either
// state exactly.
std::optional<QByteArray> variable(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void setVariable(const char *name, const std::optional<QByteArray> &value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

SessionScaleEnvironment::SessionScaleEnvironment()
    : m_enableScaling(variable(kEnableScalingVariable))
    , m_scaleFactor(variable(kScaleFactorVariable))
{
}

void SessionScaleEnvironment::restore() const
{
    setVariable(kEnableScalingVariable, m_enableScaling);
    setVariable(kScaleFactorVariable, m_scaleFactor);
}

SessionScaleEnvironment applyDisplayScale(const QVariant &scale)
{
    // Taken before the first write, so every return path carries the session's own values.
    const SessionScaleEnvironment session;
    if (scale.toString() == QLatin1String("Auto"))
        return session;
    bool ok = false;
    const double factor = scale.toDouble(&ok);
    if (!ok || factor <= 0)
        return session;
    qputenv(kEnableScalingVariable, "0");
    qputenv(kScaleFactorVariable, QString::number(factor, 'g', QLocale::FloatingPointShortest).toLatin1());
    return session;
}

} // namespace cadmora
