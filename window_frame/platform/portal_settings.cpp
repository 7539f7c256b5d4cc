/*
 * Reads a portal setting with a blocking call and watches it for changes through a D-Bus signal.
 * Both routes strip the variant wrapping, so a caller sees the same form of value from either. A
 * reading tries the newer method first and the older one on the same deadline.
 */
#include "window_frame/platform/portal_settings.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>

namespace bezelle {

namespace {

QDBusMessage read(const QDBusConnection &bus, const QString &method, const QString &group, const QString &key,
                  const QDeadlineTimer &deadline)
{
    QDBusMessage call = QDBusMessage::createMethodCall(PORTAL_SERVICE, PORTAL_PATH, PORTAL_SETTINGS_INTERFACE, method);
    call << group << key;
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

} // namespace

std::optional<QVariant> readPortalSetting(const QDBusConnection &bus, const QString &group, const QString &key,
                                          int timeoutMs)
{
    if (!bus.isConnected())
        return std::nullopt;
    // One deadline covers both calls: with 500 ms, a ReadOne refused after 120 ms leaves Read
    // about 380 ms.
    const QDeadlineTimer deadline(timeoutMs);
    QDBusMessage reply = read(bus, QStringLiteral("ReadOne"), group, key, deadline);
    // Portals older than ReadOne only know Read.
    if (reply.type() == QDBusMessage::ErrorMessage && QDBusError(reply).type() == QDBusError::UnknownMethod
        && !deadline.hasExpired())
        reply = read(bus, QStringLiteral("Read"), group, key, deadline);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return unwrapped(reply.arguments().constFirst());
}

PortalSettingWatcher::PortalSettingWatcher(const QDBusConnection &bus, const QString &group, const QString &key,
                                           QObject *parent)
    : QObject(parent), m_group(group), m_key(key)
{
    // A copy: connect() is not const.
    QDBusConnection connection = bus;
    // The slot is looked up by its text, so the SLOT signature must match the declaration in the
    // header. A closed bus leaves m_watching false.
    m_watching = connection.isConnected()
        && connection.connect(PORTAL_SERVICE, PORTAL_PATH, PORTAL_SETTINGS_INTERFACE,
                              QStringLiteral("SettingChanged"), this,
                              SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

// The signal is subscribed to for the whole settings interface, so changes of other settings
// arrive here too and are dropped.
void PortalSettingWatcher::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == m_group && key == m_key)
        emit changed(unwrapped(value.variant()));
}

} // namespace bezelle
