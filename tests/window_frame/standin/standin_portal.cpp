// A stand-in for the desktop's settings portal, for tests only. It takes the
// portal's name on the session bus of DBUS_SESSION_BUS_ADDRESS, prints "ready"
// and answers until its standard input closes; then it gives the name back
// before it ends, so that the next stand-in can take it at once. Arguments:
//   readone R G B [S]  a newer portal: ReadOne answers the accent colour
//                      (R, G, B) and, given S, the colour scheme S (a uint32);
//                      Read is unknown, so that a test sees ReadOne was asked
//   read R G B [S]     an older portal: only Read, one variant level deeper
//   notfound           both methods answer that the setting does not exist
//   silent             calls are taken and never answered
// A line "color-scheme S" on standard input sets the colour scheme and sends
// SettingChanged for it.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSocketNotifier>

#include <optional>

#include <unistd.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNotFound = QStringLiteral("org.freedesktop.portal.Error.NotFound");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

class Portal final : public QDBusVirtualObject
{
public:
    Portal(QString mode, QList<double> accent, std::optional<uint> colorScheme)
        : m_mode(std::move(mode)), m_accent(std::move(accent)), m_colorScheme(colorScheme)
    {
    }

    void setColorScheme(uint colorScheme, const QDBusConnection &connection)
    {
        m_colorScheme = colorScheme;
        QDBusMessage changed = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
        changed << kAppearance << kColorScheme << QVariant::fromValue(QDBusVariant(colorScheme));
        connection.send(changed);
    }

    QString introspect(const QString &) const override
    {
        return QStringLiteral("<interface name=\"org.freedesktop.portal.Settings\">"
                              "<method name=\"ReadOne\"><arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/><arg type=\"v\" direction=\"out\"/></method>"
                              "<method name=\"Read\"><arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/><arg type=\"v\" direction=\"out\"/></method>"
                              "</interface>");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != kInterface)
            return false;
        if (m_mode == QLatin1String("silent"))
            return true;
        connection.send(replyTo(message));
        return true;
    }

private:
    QDBusMessage replyTo(const QDBusMessage &message) const
    {
        const QString method = message.member();
        const bool known = method == QLatin1String("ReadOne") ? m_mode != QLatin1String("read")
                                                              : method == QLatin1String("Read") && m_mode != QLatin1String("readone");
        if (!known)
            return message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method ") + method);
        const QVariant setting = settingFor(message.arguments());
        if (m_mode == QLatin1String("notfound") || !setting.isValid())
            return message.createErrorReply(kNotFound, QStringLiteral("Requested setting not found"));

        QVariant value = QVariant::fromValue(QDBusVariant(setting));
        if (method == QLatin1String("Read"))
            value = QVariant::fromValue(QDBusVariant(value));
        return message.createReply(value);
    }

    QVariant settingFor(const QVariantList &arguments) const
    {
        if (arguments == QVariantList{kAppearance, QStringLiteral("accent-color")}) {
            QDBusArgument triple;
            triple.beginStructure();
            triple << m_accent.at(0) << m_accent.at(1) << m_accent.at(2);
            triple.endStructure();
            return QVariant::fromValue(triple);
        }
        if (arguments == QVariantList{kAppearance, kColorScheme} && m_colorScheme)
            return QVariant::fromValue(*m_colorScheme);
        return QVariant();
    }

    QString m_mode;
    QList<double> m_accent;
    std::optional<uint> m_colorScheme;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    QList<double> accent;
    for (const QString &component : args.mid(1, 3))
        accent.append(component.toDouble());
    std::optional<uint> colorScheme;
    if (args.size() > 4)
        colorScheme = args.at(4).toUInt();
    const bool withAccent = mode == QLatin1String("readone") || mode == QLatin1String("read");
    if ((withAccent && (accent.size() != 3 || args.size() > 5))
        || (!withAccent && mode != QLatin1String("notfound") && mode != QLatin1String("silent"))) {
        qCritical("usage: standin_portal readone|read R G B [S] | notfound | silent");
        return 2;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    Portal portal(mode, accent, colorScheme);
    if (!bus.registerVirtualObject(kPath, &portal) || !bus.registerService(kService)) {
        qCritical("standin_portal: cannot take %s: %s", qPrintable(kService), qPrintable(bus.lastError().message()));
        return 1;
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0) {
            pending.append(buffer, got);
            for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
                const QList<QByteArray> words = pending.left(end).simplified().split(' ');
                pending.remove(0, end + 1);
                if (words.size() == 2 && words.at(0) == "color-scheme")
                    portal.setColorScheme(words.at(1).toUInt(), bus);
            }
            return;
        }
        input.setEnabled(false);
        bus.unregisterService(kService);
        app.quit();
    });
    const char ready[] = "ready\n";
    if (::write(STDOUT_FILENO, ready, sizeof ready - 1) != ssize_t(sizeof ready - 1))
        return 1;
    return app.exec();
}
