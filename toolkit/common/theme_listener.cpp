#include "toolkit/common/theme_listener.h"

#include "toolkit/base/config.h"
#include "toolkit/base/system_appearance.h"

#include <QMutexLocker>

namespace lumetta {

SystemThemeListener::SystemThemeListener(QObject *parent) : QThread(parent) {}

void SystemThemeListener::run()
{
    listenSystemAppearance([this](const QString &theme) { onThemeChanged(theme); });
}

void SystemThemeListener::onThemeChanged(const QString &theme)
{
    const Theme observed = theme.toLower() == QLatin1String("dark") ? Theme::DARK : Theme::LIGHT;
    QConfig &config = qconfig();
    QConfig *target = nullptr;
    {
        // The GUI thread changes the mode under the same lock, so a mode set to
        // LIGHT or DARK meanwhile is never overwritten from the system appearance.
        QMutexLocker locker(&QConfig::themeLock());
        const QVariant mode = config.themeMode.value();
        if (mode.metaType() != QMetaType::fromType<Theme>() || mode.value<Theme>() != Theme::AUTO)
            return;
        if (observed == config.theme())
            return;
        config.setTheme(Theme::AUTO);
        target = config.target();
    }
    emit target->themeChanged(Theme::AUTO);
    emit systemThemeChanged();
}

} // namespace lumetta
