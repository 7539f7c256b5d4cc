/*
 * Checks how the desktop's light or dark style is worked out from an override variable, the
 * settings portal, GTK_THEME and the GTK settings file. A private session bus is started once and
 * kept for the whole run, while init() clears the variables and the settings file before each
 * test, so a test sets up just the sources it needs. The table test combines the sources row by
 * row and asks for the answer once per row. The other tests cover a portal that stays silent and a
 * listener that follows scheme changes, or ends by itself when there is no portal.
 */
#include "support/dbus_fixtures.h"

#include "toolkit/base/config.h"
#include "toolkit/base/system_appearance.h"
#include "toolkit/common/theme_listener.h"
#include "window_frame/platform/portal_settings.h"

#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace lumetta;

namespace {

// Stand-in arguments: a newer portal with no accent colour and the colour scheme given.
QStringList portalWithScheme(const char *scheme)
{
    return {"readone", "0", "0", "0", QString::fromLatin1(scheme)};
}

// The two files spell the value differently, 1 and false, so number and word forms are both read.
const QByteArray kPreferDark = "[Settings]\ngtk-application-prefer-dark-theme=1\n";
const QByteArray kPreferLight = "[Settings]\ngtk-application-prefer-dark-theme=false\n";

} // namespace

// The desktop's light or dark style: the settings portal on the session bus
// (here a private bus with a stand-in portal) first, the GTK sources after it.
class tst_SystemAppearance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void systemAppearance_data();
    void systemAppearance();
    void silentPortalFallsBackInTime();
    void listenerFollowsColorScheme();
    void listenerEndsWithoutPortal();

private:
    void writeGtkSettings(const QByteArray &content);

    std::unique_ptr<testsupport::PrivateBus> m_bus;
    QTemporaryDir m_config;
};

void tst_SystemAppearance::initTestCase()
{
    m_bus = std::make_unique<testsupport::PrivateBus>();
    QVERIFY2(m_bus->isValid(), qPrintable(m_bus->errorString()));
    // Read when the session bus is first asked for, which nothing has done yet.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    // Qt keeps this connection for later sessionBus() calls, so making it here ties the whole run
    // to the private bus.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

// Qt Test runs this before each test function and each data row, so nothing set by one row reaches
// the next. Removing a settings file that does not exist merely returns false.
void tst_SystemAppearance::init()
{
    qunsetenv("CADMORA_SYSTEM_APPEARANCE");
    qunsetenv("GTK_THEME");
    QFile::remove(m_config.filePath(QStringLiteral("gtk-3.0/settings.ini")));
}

// Empty content means no file, which relies on init() having removed the one from the row before.
// A failed check returns from this helper alone, not from the calling test.
void tst_SystemAppearance::writeGtkSettings(const QByteArray &content)
{
    if (content.isEmpty())
        return;
    QVERIFY(QDir(m_config.path()).mkpath(QStringLiteral("gtk-3.0")));
    QFile file(m_config.filePath(QStringLiteral("gtk-3.0/settings.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed, and so flushed, when it goes out of scope, before the caller asks for
    // the appearance.
    QCOMPARE(file.write(content), content.size());
}

void tst_SystemAppearance::systemAppearance_data()
{
    QTest::addColumn<QStringList>("portal");     // stand-in arguments; empty: no portal on the bus
    QTest::addColumn<QByteArray>("override");    // CADMORA_SYSTEM_APPEARANCE
    QTest::addColumn<QByteArray>("gtkTheme");    // GTK_THEME
    QTest::addColumn<QByteArray>("gtkSettings"); // gtk-3.0/settings.ini; empty: no file
    QTest::addColumn<QString>("expected");       // empty: no answer

    QTest::newRow("dark") << portalWithScheme("1") << QByteArray() << QByteArray() << QByteArray() << "Dark";
    QTest::newRow("dark beats the GTK light")
        << portalWithScheme("1") << QByteArray() << QByteArray("Adwaita") << kPreferLight << "Dark";
    QTest::newRow("light beats the GTK dark")
        << portalWithScheme("2") << QByteArray() << QByteArray("Adwaita:dark") << kPreferDark << "Light";
    QTest::newRow("older portal, only Read")
        << QStringList{"read", "0", "0", "0", "1"} << QByteArray() << QByteArray() << QByteArray() << "Dark";
    QTest::newRow("override beats the portal")
        << portalWithScheme("1") << QByteArray("Light") << QByteArray() << QByteArray() << "Light";
    QTest::newRow("no preference: GTK settings")
        << portalWithScheme("0") << QByteArray() << QByteArray() << kPreferDark << "Dark";
    QTest::newRow("no preference, nothing else")
        << portalWithScheme("0") << QByteArray() << QByteArray() << QByteArray() << QString();
    QTest::newRow("out of range: GTK settings")
        << portalWithScheme("3") << QByteArray() << QByteArray() << kPreferLight << "Light";
    // 4294967295 is the largest unsigned 32-bit value and would turn into -1 in a signed int. It
    // counts as no preference.
    QTest::newRow("out of range, nothing else")
        << portalWithScheme("4294967295") << QByteArray() << QByteArray() << QByteArray() << QString();
    // The fifth argument, the scheme, is left out, so this portal answers without knowing the
    // setting.
    QTest::newRow("portal without the setting: GTK_THEME")
        << QStringList{"readone", "0", "0", "0"} << QByteArray() << QByteArray("Adwaita:dark") << QByteArray()
        << "Dark";
    QTest::newRow("portal knows no setting: GTK settings")
        << QStringList{"notfound"} << QByteArray() << QByteArray() << kPreferDark << "Dark";
    QTest::newRow("no portal: GTK_THEME")
        << QStringList() << QByteArray() << QByteArray("Adwaita:dark") << QByteArray() << "Dark";
    QTest::newRow("no portal: GTK settings")
        << QStringList() << QByteArray() << QByteArray() << kPreferLight << "Light";
    // A theme name without the :dark suffix gives no answer; it does not stand for Light.
    QTest::newRow("no portal, nothing else")
        << QStringList() << QByteArray() << QByteArray("Adwaita") << QByteArray() << QString();
}

void tst_SystemAppearance::systemAppearance()
{
    QFETCH(QStringList, portal);
    QFETCH(QByteArray, override);
    QFETCH(QByteArray, gtkTheme);
    QFETCH(QByteArray, gtkSettings);
    QFETCH(QString, expected);

    // In rows without a value these two variables are set but empty, so an empty value has to
    // count as not given.
    qputenv("CADMORA_SYSTEM_APPEARANCE", override);
    qputenv("GTK_THEME", gtkTheme);
    writeGtkSettings(gtkSettings);
    const testsupport::PortalStandIn standIn(m_bus->address(), portal);
    QVERIFY2(standIn.isReady(), qPrintable(standIn.errorString()));

    // The lumetta:: prefix is needed because this test function has the same name and would hide
    // the one under test. No answer becomes a null string, which compares equal to an empty
    // expected value.
    QCOMPARE(lumetta::systemAppearance().value_or(QString()), expected);
}

void tst_SystemAppearance::silentPortalFallsBackInTime()
{
    const testsupport::PortalStandIn standIn(m_bus->address(), {"silent"});
    QVERIFY2(standIn.isReady(), qPrintable(standIn.errorString()));
    // The one source left to answer once the portal has timed out, as init() has cleared the
    // others.
    qputenv("GTK_THEME", "Adwaita:dark");
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(lumetta::systemAppearance(), std::optional<QString>(QStringLiteral("Dark")));
    // Generous against a loaded machine, far below the 25 s of an unbounded call.
    QVERIFY2(timer.elapsed() < 4 * bezelle::PORTAL_TIMEOUT_MS, qPrintable(QString::number(timer.elapsed())));
}

void tst_SystemAppearance::listenerFollowsColorScheme()
{
    testsupport::PortalStandIn standIn(m_bus->address(), portalWithScheme("2"));
    QVERIFY2(standIn.isReady(), qPrintable(standIn.errorString()));
    writeGtkSettings(kPreferDark);
    qconfig().load(QString(), &qconfig());
    qconfig().themeMode.setValue(QVariant::fromValue(Theme::AUTO));
    qconfig().setTheme(Theme::AUTO);
    // AUTO resolves to a concrete theme. The portal says light and the GTK file says dark, so
    // LIGHT shows that the portal was asked first.
    QCOMPARE(theme(), Theme::LIGHT);

    SystemThemeListener listener;
    listener.start();
    // The listener subscribes on its own thread at a moment the test cannot
    // see, so the change is announced again until it has arrived.
    QTRY_VERIFY(standIn.setColorScheme(1) && theme() == Theme::DARK);
    // Each step asks for the opposite of the theme before it, so a missed change cannot pass
    // unnoticed. The macro repeats the whole expression, announcement included, until it holds.
    QTRY_VERIFY(standIn.setColorScheme(2) && theme() == Theme::LIGHT);
    // No preference: the GTK settings speak again.
    QTRY_VERIFY(standIn.setColorScheme(0) && theme() == Theme::DARK);
    // Still running after three changes, unlike the listener without a portal, which ends by
    // itself.
    QVERIFY(listener.isRunning());

    listener.quit();
    // quit() only asks the event loop to end. The thread must have finished before listener is
    // destroyed, and wait() returns false if that takes over 5 s.
    QVERIFY(listener.wait(5000));
}

void tst_SystemAppearance::listenerEndsWithoutPortal()
{
    SystemThemeListener listener;
    listener.start();
    QVERIFY(listener.wait(5000));
}

// Creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_SystemAppearance)
#include "tst_system_appearance.moc"
