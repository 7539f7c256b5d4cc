#include "toolkit/base/system_appearance.h"

#include "window_frame/platform/portal_settings.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace lumetta {

namespace {

constexpr char kOverrideVariable[] = "CADMORA_SYSTEM_APPEARANCE";

std::optional<QString> fromOverride()
{
    const QString value = qEnvironmentVariable(kOverrideVariable).trimmed();
    if (value.compare(QLatin1String("Dark"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Dark");
    if (value.compare(QLatin1String("Light"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Light");
    return std::nullopt;
}

const QString kColorScheme = QStringLiteral("color-scheme");

// 1 prefers dark, 2 prefers light; 0 is no preference, and a value the portal
// may add later says nothing we know either.
std::optional<QString> fromColorScheme(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<uint>())
        return std::nullopt;
    switch (value.toUInt()) {
    case 1:
        return QStringLiteral("Dark");
    case 2:
        return QStringLiteral("Light");
    default:
        return std::nullopt;
    }
}

// The session bus is not asked before there is an application object: the
// settings load before it, and Qt warns that a bus made then may misbehave.
bool mayAskSessionBus()
{
    return QCoreApplication::instance() != nullptr;
}

// Desktops with a settings portal keep the dark style there, while their GTK
// theme stays the light default.
std::optional<QString> fromPortal()
{
    if (!mayAskSessionBus())
        return std::nullopt;
    const std::optional<QVariant> value = bezelle::readPortalSetting(
        QDBusConnection::sessionBus(), bezelle::PORTAL_APPEARANCE, kColorScheme, bezelle::PORTAL_TIMEOUT_MS);
    return value ? fromColorScheme(*value) : std::nullopt;
}

std::optional<QString> fromGtkThemeVariable()
{
    const QString theme = qEnvironmentVariable("GTK_THEME");
    if (theme.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive))
        return QStringLiteral("Dark");
    return std::nullopt;
}

QString configHome()
{
    // Read the variable directly: QStandardPaths wants an application object for some lookups.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QLatin1String("/.config");
}

// The [Settings] key gtk-application-prefer-dark-theme of one settings.ini.
std::optional<QString> fromGtkSettings(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    bool inSettings = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSettings = line == QLatin1String("[Settings]");
            continue;
        }
        if (!inSettings)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != QLatin1String("gtk-application-prefer-dark-theme"))
            continue;
        const QString v = line.mid(eq + 1).trimmed().toLower();
        if (v == QLatin1String("1") || v == QLatin1String("true"))
            return QStringLiteral("Dark");
        if (v == QLatin1String("0") || v == QLatin1String("false"))
            return QStringLiteral("Light");
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> systemAppearance()
{
    if (auto answer = fromOverride())
        return answer;
    if (auto answer = fromPortal())
        return answer;
    if (auto answer = fromGtkThemeVariable())
        return answer;
    const QString home = configHome();
    for (const char *folder : {"gtk-3.0", "gtk-4.0"}) {
        if (auto answer = fromGtkSettings(home + QLatin1Char('/') + QLatin1String(folder)
                                          + QLatin1String("/settings.ini")))
            return answer;
    }
    return std::nullopt;
}

bool listenSystemAppearance(const std::function<void(const QString &)> &onChange)
{
    if (!mayAskSessionBus())
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(bezelle::PORTAL_SERVICE).value())
        return false;
    bezelle::PortalSettingWatcher watcher(bus, bezelle::PORTAL_APPEARANCE, kColorScheme);
    if (!watcher.isWatching())
        return false;
    // "No preference" hands over to the other sources, so the whole order is
    // asked again rather than the new value alone.
    QObject::connect(&watcher, &bezelle::PortalSettingWatcher::changed, &watcher,
                     [&onChange] { onChange(systemAppearance().value_or(QStringLiteral("Light"))); });
    // Until the calling thread is told to quit.
    QEventLoop loop;
    loop.exec();
    return true;
}

} // namespace lumetta
