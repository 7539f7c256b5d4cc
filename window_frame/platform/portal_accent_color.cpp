/*
 * Reads the accent colour from the settings portal and turns the D-Bus reply into colour
 * components. A failed reading, a value of another type or an out-of-range component all end as no
 * colour.
 */
#include "window_frame/platform/portal_accent_color.h"

#include "window_frame/platform/portal_settings.h"

#include <QDBusArgument>

namespace bezelle {

namespace {

const QString kKey = QStringLiteral("accent-color");

bool inUnitRange(double component)
{
    // Also false for NaN.
    return component >= 0.0 && component <= 1.0;
}

std::optional<ColorComponents> componentsOf(const QVariant &value)
{
    // QtDBus leaves a structure undecoded as a QDBusArgument; a plain value has another type and
    // is refused.
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(value);
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    // The signature check above has to come first, as extraction relies on exactly three doubles.
    // (0.2, 0.5, 1.0) is accepted, (-1, -1, -1) is not.
    ColorComponents components;
    argument.beginStructure();
    argument >> components.red >> components.green >> components.blue;
    argument.endStructure();
    // The portal marks "no accent" by components outside [0, 1].
    if (!inUnitRange(components.red) || !inUnitRange(components.green) || !inUnitRange(components.blue))
        return std::nullopt;
    return components;
}

} // namespace

PortalAccentColorSource::PortalAccentColorSource(const QDBusConnection &bus)
    : m_bus(bus)
{
}

std::optional<ColorComponents> PortalAccentColorSource::controlAccentColor() const
{
    const std::optional<QVariant> value = readPortalSetting(m_bus ? *m_bus : QDBusConnection::sessionBus(),
                                                            PORTAL_APPEARANCE, kKey, TIMEOUT_MS);
    if (!value)
        return std::nullopt;
    return componentsOf(*value);
}

} // namespace bezelle
