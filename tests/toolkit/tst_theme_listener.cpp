/*
 * Checks when a system appearance report makes the process-wide config change its theme, and which
 * signals go out. The data rows fix the configured mode, the theme in effect, the reported text
 * and the answer of the appearance query, which is fed through an environment variable; the test
 * then calls the listener's slot directly. Two more tests call that slot from a second thread and
 * let the listener's own thread start and end. Config and environment outlive a single row, so
 * init() sets both up again first.
 */
#include <QtTest>

#include "toolkit/base/config.h"
#include "toolkit/common/theme_listener.h"

using namespace lumetta;

class tst_ThemeListener : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void onThemeChanged_data();
    void onThemeChanged();
    void forwardsThroughTarget();
    void runEndsWithoutNotifications();
};

void tst_ThemeListener::init()
{
    // A value put here by one row's qputenv() would otherwise still answer the query in the next.
    qunsetenv("CADMORA_SYSTEM_APPEARANCE");
    // forwardsThroughTarget() passes a local QConfig as the second argument; naming the shared
    // object again keeps later tests from forwarding to one that is gone.
    qconfig().load(QString(), &qconfig());
}

void tst_ThemeListener::onThemeChanged_data()
{
    QTest::addColumn<Theme>("mode");
    QTest::addColumn<Theme>("effective");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QByteArray>("system"); // what the appearance query answers afterwards
    QTest::addColumn<Theme>("expected");
    QTest::addColumn<bool>("emits");

    QTest::newRow("light mode ignores") << Theme::LIGHT << Theme::LIGHT << "Dark" << QByteArray("Dark")
                                        << Theme::LIGHT << false;
    QTest::newRow("dark mode ignores") << Theme::DARK << Theme::DARK << "Light" << QByteArray("Light")
                                       << Theme::DARK << false;
    QTest::newRow("auto, already dark") << Theme::AUTO << Theme::DARK << "DARK" << QByteArray("Dark")
                                        << Theme::DARK << false;
    QTest::newRow("auto, already dark, lower case") << Theme::AUTO << Theme::DARK << "dark" << QByteArray("Dark")
                                                    << Theme::DARK << false;
    QTest::newRow("auto, turns dark") << Theme::AUTO << Theme::LIGHT << "Dark" << QByteArray("Dark")
                                      << Theme::DARK << true;
    QTest::newRow("auto, turns light") << Theme::AUTO << Theme::DARK << "Light" << QByteArray("Light")
                                       << Theme::LIGHT << true;
    QTest::newRow("auto, empty text is light") << Theme::AUTO << Theme::DARK << "" << QByteArray()
                                               << Theme::LIGHT << true;
    // The text decides whether anything fires, the query decides the theme: "Dark" differs from
    // LIGHT, so both signals go out, yet the query says Light and the theme stays LIGHT.
    QTest::newRow("auto, query wins over the text") << Theme::AUTO << Theme::LIGHT << "Dark" << QByteArray("Light")
                                                    << Theme::LIGHT << true;
}

void tst_ThemeListener::onThemeChanged()
{
    QFETCH(Theme, mode);
    QFETCH(Theme, effective);
    QFETCH(QString, reported);
    QFETCH(QByteArray, system);
    QFETCH(Theme, expected);
    QFETCH(bool, emits);

    qconfig().themeMode.setValue(QVariant::fromValue(mode));
    qconfig().setTheme(effective);
    qputenv("CADMORA_SYSTEM_APPEARANCE", system);

    SystemThemeListener listener;
    // Made after the setup, so that signals raised by the setup itself are not counted.
    QSignalSpy themeChanged(&qconfig(), &QConfig::themeChanged);
    QSignalSpy systemChanged(&listener, &SystemThemeListener::systemThemeChanged);
    QList<QByteArray> order;
    QObject context; // ends the connection to the process-wide object with this row
    connect(&qconfig(), &QConfig::themeChanged, &context, [&] { order.append("theme"); });
    connect(&listener, &SystemThemeListener::systemThemeChanged, &context, [&] { order.append("system"); });

    listener.onThemeChanged(reported);

    QCOMPARE(theme(), expected);
    QCOMPARE(themeChanged.count(), emits ? 1 : 0);
    QCOMPARE(systemChanged.count(), emits ? 1 : 0);
    if (emits) {
        // The signal carries the configured mode; receivers must ask theme() for the resolved DARK
        // or LIGHT.
        QCOMPARE(themeChanged.first().first().value<Theme>(), Theme::AUTO);
        QCOMPARE(order, (QList<QByteArray>{"theme", "system"}));
    }
}

void tst_ThemeListener::forwardsThroughTarget()
{
    // From the listener's own thread the signals reach GUI-thread receivers queued.
    QConfig cfg;
    qconfig().load(QStringLiteral("none.json"), &cfg);
    qconfig().themeMode.setValue(QVariant::fromValue(Theme::AUTO));
    qconfig().setTheme(Theme::LIGHT);
    qputenv("CADMORA_SYSTEM_APPEARANCE", "Dark");

    SystemThemeListener listener;
    QSignalSpy global(&qconfig(), &QConfig::themeChanged);
    QSignalSpy onTarget(&cfg, &QConfig::themeChanged);
    std::unique_ptr<QThread> worker(QThread::create([&] { listener.onThemeChanged(QStringLiteral("Dark")); }));
    worker->start();
    QVERIFY(worker->wait(5000));
    // wait() runs no event loop, but the spy records in the emitting thread, so the count is
    // already 1.
    QCOMPARE(onTarget.count(), 1);
    // The hop to the shared config is queued and arrives only once this thread's events run.
    QTRY_COMPARE(global.count(), 1);
    QCOMPARE(global.first().first().value<Theme>(), Theme::AUTO);
    QCOMPARE(theme(), Theme::DARK);
}

void tst_ThemeListener::runEndsWithoutNotifications()
{
    SystemThemeListener listener;
    QVERIFY(!listener.isRunning());
    QSignalSpy finished(&listener, &QThread::finished);
    QSignalSpy systemChanged(&listener, &SystemThemeListener::systemThemeChanged);
    listener.start();
    // The thread may finish before the spy starts to wait; the wait then times out and
    // isFinished() decides.
    QVERIFY(finished.wait(5000) || listener.isFinished());
    QVERIFY(listener.wait(5000));
    QCOMPARE(systemChanged.count(), 0);
}

QTEST_GUILESS_MAIN(tst_ThemeListener)
#include "tst_theme_listener.moc"
