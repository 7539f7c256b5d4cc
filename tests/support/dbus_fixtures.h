#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// A session bus of the test's own: a dbus-daemon child, ended with the object.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isValid() const { return !m_address.isEmpty(); }
    // What went wrong when the bus is not valid.
    QString errorString() const { return m_error; }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};

// The settings portal stand-in (tests/window_frame/standin) holding the
// portal's name on a bus while the object lives. Arguments as the stand-in
// documents them; none stand for a desktop without a portal: nothing starts.
class PortalStandIn
{
public:
    PortalStandIn(const QString &busAddress, const QStringList &arguments);
    // Returns when the stand-in has given the name back.
    ~PortalStandIn();
    PortalStandIn(const PortalStandIn &) = delete;
    PortalStandIn &operator=(const PortalStandIn &) = delete;

    bool isReady() const { return m_ready; }
    QString errorString() const { return m_error; }
    // A new colour scheme, announced by the portal's SettingChanged signal.
    bool setColorScheme(uint colorScheme);

private:
    QProcess m_process;
    bool m_ready = false;
    QString m_error;
};

} // namespace testsupport
