#include "app/common/app_init.h"
#include "app/common/config.h"
#include "support/dbus_fixtures.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

using namespace cadmora;

// The start-up order of the program: the settings load before the application
// object exists, when the desktop's settings portal cannot be asked, so "Auto"
// is resolved again once it does. Application-less, to load as the program does.
class tst_StartupAutoTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void resolveAutoTheme_data();
    void resolveAutoTheme();

private:
    std::unique_ptr<testsupport::ScopedWorkDir> m_work;
    std::unique_ptr<QCoreApplication> m_app;
    std::unique_ptr<testsupport::PrivateBus> m_bus;
};

void tst_StartupAutoTheme::initTestCase()
{
    // Removed before the settings load, so that a value from the tester's session has no part in
    // the result.
    qunsetenv("GTK_THEME");
    m_work = std::make_unique<testsupport::ScopedWorkDir>();
    QVERIFY(m_work->isValid());
    QVERIFY(QDir().mkpath(m_work->filePath("AppData")));
    QFile file(m_work->filePath("AppData/config.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"Lumetta": {"ThemeMode": "Auto"}})");
    file.close();

    QVERIFY(initialize());
    // With nothing to ask yet, "Auto" falls back to light.
    QCOMPARE(lumetta::theme(), lumetta::Theme::LIGHT);

    // QCoreApplication keeps references to argc and argv, so they must live as long as m_app;
    // locals would be gone when this method returns.
    static int argc = 1;
    static char name[] = "tst_startup_auto_theme";
    static char *argv[] = {name, nullptr};
    m_app = std::make_unique<QCoreApplication>(argc, argv);
    m_bus = std::make_unique<testsupport::PrivateBus>();
    QVERIFY2(m_bus->isValid(), qPrintable(m_bus->errorString()));
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void tst_StartupAutoTheme::cleanupTestCase()
{
    m_bus.reset();
    m_work.reset();
}

void tst_StartupAutoTheme::resolveAutoTheme_data()
{
    QTest::addColumn<lumetta::Theme>("mode");
    // The rows use "1" for a desktop that prefers dark and "2" for one that prefers light.
    QTest::addColumn<QString>("colorScheme"); // the portal's; empty: no portal
    QTest::addColumn<lumetta::Theme>("expected");

    QTest::newRow("auto, dark desktop") << lumetta::Theme::AUTO << "1" << lumetta::Theme::DARK;
    QTest::newRow("auto, light desktop") << lumetta::Theme::AUTO << "2" << lumetta::Theme::LIGHT;
    QTest::newRow("auto, no portal") << lumetta::Theme::AUTO << QString() << lumetta::Theme::LIGHT;
    QTest::newRow("light stays on a dark desktop") << lumetta::Theme::LIGHT << "1" << lumetta::Theme::LIGHT;
    QTest::newRow("dark stays on a light desktop") << lumetta::Theme::DARK << "2" << lumetta::Theme::DARK;
}

void tst_StartupAutoTheme::resolveAutoTheme()
{
    QFETCH(lumetta::Theme, mode);
    QFETCH(QString, colorScheme);
    QFETCH(lumetta::Theme, expected);

    // "Auto" starts from the effective theme opposite to the one expected, as
    // the load could have left it.
    const lumetta::Theme opposite = expected == lumetta::Theme::DARK ? lumetta::Theme::LIGHT : lumetta::Theme::DARK;
    // The mode and the effective theme are set separately. "auto, dark desktop" starts with mode
    // AUTO and theme LIGHT, so a resolveAutoTheme() that did nothing would fail the row.
    cfg().themeMode.setValue(QVariant::fromValue(mode));
    lumetta::qconfig().setTheme(mode == lumetta::Theme::AUTO ? opposite : mode);
    const QStringList portal = colorScheme.isEmpty() ? QStringList()
                                                     : QStringList{"readone", "0", "0", "0", colorScheme};
    const testsupport::PortalStandIn standIn(m_bus->address(), portal);
    QVERIFY2(standIn.isReady(), qPrintable(standIn.errorString()));

    // The prefix is needed: without it the name would mean this test slot, which would call
    // itself.
    cadmora::resolveAutoTheme();
    QCOMPARE(lumetta::theme(), expected);
}

QTEST_APPLESS_MAIN(tst_StartupAutoTheme)
#include "tst_startup_auto_theme.moc"
