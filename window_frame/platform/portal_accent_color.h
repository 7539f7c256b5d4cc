#pragma once

#include "window_frame/linux/native_interfaces.h"
#include "window_frame/platform/portal_settings.h"

#include <QDBusConnection>

#include <optional>

namespace bezelle {

// The desktop's accent colour as the freedesktop settings portal gives it.
// A desktop without a portal, or whose portal has no accent, has none.
class PortalAccentColorSource final : public AccentColorSource
{
public:
    // The whole reading, both methods together, waits at most this long: the
    // answer is awaited on the GUI thread.
    static constexpr int TIMEOUT_MS = PORTAL_TIMEOUT_MS;

    // Reads the session bus of the moment it is asked.
    PortalAccentColorSource() = default;
    explicit PortalAccentColorSource(const QDBusConnection &bus);

    std::optional<ColorComponents> controlAccentColor() const override;

private:
    // Empty: the session bus. A copy is not kept for it, so that nothing of
    // D-Bus outlives the application in this process-wide object.
    std::optional<QDBusConnection> m_bus;
};

} // namespace bezelle
