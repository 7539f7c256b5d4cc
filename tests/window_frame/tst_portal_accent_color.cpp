#include "support/dbus_fixtures.h"

#include "window_frame/platform/portal_accent_color.h"
#include "window_frame/utils/native_utils.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QtTest>

#include <memory>

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");

} // namespace

// The system accent colour on this platform: what the desktop's settings portal
// answers on the session bus, here a private bus with a stand-in portal.
class tst_PortalAccentColor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void systemAccentColor_data();
    void systemAccentColor();
    void silentPortalEndsInTime();
    void givenBus();

private:
    std::unique_ptr<testsupport::PrivateBus> m_bus;
};

void tst_PortalAccentColor::initTestCase()
{
    m_bus = std::make_unique<testsupport::PrivateBus>();
    QVERIFY2(m_bus->isValid(), qPrintable(m_bus->errorString()));
    // Read when the session bus is first asked for, which nothing has done yet.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    // Qt keeps this connection for the process, so later calls to sessionBus() get the private bus
    // as well.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void tst_PortalAccentColor::cleanupTestCase()
{
    // A connection opened by name stays registered in Qt under that name until it is closed here;
    // givenBus() opens it.
    QDBusConnection::disconnectFromBus(QStringLiteral("portal-reader"));
}

void tst_PortalAccentColor::systemAccentColor_data()
{
    QTest::addColumn<QStringList>("portal"); // stand-in arguments; empty: no portal on the bus
    QTest::addColumn<QColor>("color");       // invalid: none

    QTest::newRow("ReadOne") << QStringList{"readone", "0.2", "0.4", "0.6"} << QColor(51, 102, 153);
    // Cut, not rounded: 0.25 * 255 is 63.75 and becomes 63.
    QTest::newRow("only Read, an older portal") << QStringList{"read", "0.5", "0.25", "1"} << QColor(127, 63, 255);
    QTest::newRow("0 and 1 are in range") << QStringList{"readone", "0", "1", "1"} << QColor(0, 255, 255);
    QTest::newRow("no portal") << QStringList() << QColor();
    QTest::newRow("no accent setting") << QStringList{"notfound"} << QColor();
    // One component out of range discards the whole colour. It is not clamped to 1, although the
    // other two are usable.
    QTest::newRow("above one") << QStringList{"readone", "0.2", "1.5", "0.2"} << QColor();
    QTest::newRow("negative: accent unset") << QStringList{"read", "-1", "-1", "-1"} << QColor();
}

void tst_PortalAccentColor::systemAccentColor()
{
    QFETCH(QStringList, portal);
    QFETCH(QColor, color);

    const testsupport::PortalStandIn standIn(m_bus->address(), portal);
    QVERIFY2(standIn.isReady(), qPrintable(standIn.errorString()));
    QCOMPARE(QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortal).value(), !portal.isEmpty());

    const QColor system = bezelle::getSystemAccentColor();
    QCOMPARE(system.isValid(), color.isValid());
    if (color.isValid())
        QCOMPARE(system, color);
}

void tst_PortalAccentColor::silentPortalEndsInTime()
{
    testsupport::PortalStandIn standIn(m_bus->address(), {"silent"});
    QVERIFY2(standIn.isReady(), qPrintable(standIn.errorString()));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!bezelle::getSystemAccentColor().isValid());
    // Generous against a loaded machine, far below the 25 s of an unbounded call.
    QVERIFY2(timer.elapsed() < 4 * bezelle::PortalAccentColorSource::TIMEOUT_MS,
             qPrintable(QString::number(timer.elapsed())));
}

void tst_PortalAccentColor::givenBus()
{
    testsupport::PortalStandIn standIn(m_bus->address(), {"readone", "0.25", "0.5", "0.75"});
    QVERIFY2(standIn.isReady(), qPrintable(standIn.errorString()));

    // Reads from the connection it is given, not from the session bus.
    const bezelle::PortalAccentColorSource source(
        QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("portal-reader")));
    // These are the raw components, before any scaling to 255. The portal is given three values,
    // so the alpha of 1.0 is filled in on the reading side.
    const std::optional<bezelle::ColorComponents> components = source.controlAccentColor();
    QVERIFY(components);
    QCOMPARE(components->red, 0.25);
    QCOMPARE(components->green, 0.5);
    QCOMPARE(components->blue, 0.75);
    QCOMPARE(components->alpha, 1.0);

    // No bus at all.
    QVERIFY(!bezelle::PortalAccentColorSource(QDBusConnection(QStringLiteral("not-connected"))).controlAccentColor());
}

QTEST_MAIN(tst_PortalAccentColor)
#include "tst_portal_accent_color.moc"
