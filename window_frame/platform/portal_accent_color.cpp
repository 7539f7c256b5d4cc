#include "window_frame/platform/portal_accent_color.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>

namespace bezelle {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("accent-color");

QDBusMessage read(const QDBusConnection &bus, const QString &method, const QDeadlineTimer &deadline)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call << kNamespace << kKey;
    // At least one millisecond: a timeout of 0 would mean the default of 25 s.
    return bus.call(call, QDBus::Block, int(qMax<qint64>(1, deadline.remainingTime())));
}

// Read wraps the value in one variant more than ReadOne; unwrapping every level
// reads both.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

bool inUnitRange(double component)
{
    // Also false for NaN.
    return component >= 0.0 && component <= 1.0;
}

std::optional<ColorComponents> componentsOf(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(value);
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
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
    const QDBusConnection bus = m_bus ? *m_bus : QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    const QDeadlineTimer deadline(TIMEOUT_MS);
    QDBusMessage reply = read(bus, QStringLiteral("ReadOne"), deadline);
    // Portals older than ReadOne only know Read.
    if (reply.type() == QDBusMessage::ErrorMessage && QDBusError(reply).type() == QDBusError::UnknownMethod
        && !deadline.hasExpired())
        reply = read(bus, QStringLiteral("Read"), deadline);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return componentsOf(unwrapped(reply.arguments().constFirst()));
}

} // namespace bezelle
