#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>

#include <optional>

namespace bezelle {

// The freedesktop settings portal on the session bus.
inline const QString PORTAL_SERVICE = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString PORTAL_PATH = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString PORTAL_SETTINGS_INTERFACE = QStringLiteral("org.freedesktop.portal.Settings");
// The namespace of the desktop's appearance settings (accent, colour scheme).
inline const QString PORTAL_APPEARANCE = QStringLiteral("org.freedesktop.appearance");

// How long a reading may wait for the portal. Short: the answer is awaited on
// the thread that asks, mostly the GUI thread.
inline constexpr int PORTAL_TIMEOUT_MS = 500;

// One setting of the portal, every variant level unwrapped. None when the bus
// is not connected, no portal answers, the portal lacks the setting, or the
// reading, both methods together, takes longer than timeoutMs: the answer is
// awaited on the calling thread.
std::optional<QVariant> readPortalSetting(const QDBusConnection &bus, const QString &group, const QString &key,
                                          int timeoutMs);

// Tells of each change of one portal setting while it lives, on the thread it
// lives in (which needs an event loop).
class PortalSettingWatcher final : public QObject
{
    Q_OBJECT
public:
    PortalSettingWatcher(const QDBusConnection &bus, const QString &group, const QString &key,
                         QObject *parent = nullptr);

    // False when the bus took no subscription.
    bool isWatching() const { return m_watching; }

signals:
    // The new value, every variant level unwrapped.
    void changed(const QVariant &value);

private slots:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    QString m_group;
    QString m_key;
    bool m_watching = false;
};

} // namespace bezelle
