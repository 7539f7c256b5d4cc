/*
 * Checks how a file is shown in the desktop's file manager over D-Bus, and what happens when none
 * answers. One private bus serves both cases through two named connections, "service" for the fake
 * file manager and "client" for the revealer. The first case owns the file manager's name and
 * gives it up at its end; the second relies on that name being free. File addresses opened through
 * the desktop land in m_urls, where the cases count them.
 */
#include "app/common/platform/file_revealer.h"
#include "support/dbus_fixtures.h"
#include "support/test_support.h"
#include "support/url_catcher.h"

#include <QtTest>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QFile>

#include <memory>
#include <optional>

using namespace cadmora;

// Stands in for the desktop's file manager on a private bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;
    QStringList startupIds;
public slots:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shown.append(uris);
        startupIds.append(startupId);
    }
};

class tst_UtilsDBus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_bus = std::make_unique<testsupport::PrivateBus>();
        QVERIFY2(m_bus->isValid(), qPrintable(m_bus->errorString()));
        m_address = m_bus->address();
    }
    void cleanupTestCase()
    {
        // Both named connections are closed while the bus still runs; only then is the bus itself
        // taken down.
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        m_bus.reset();
    }

    void showItemsReachesFileManager()
    {
        QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("service"));
        QVERIFY(service.isConnected());
        FakeFileManager manager;
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        testsupport::ScopedWorkDir dir;
        // The blanks and the '#' must be escaped in the address: "my%20video%20%231.mp4". A bare
        // '#' would start a fragment and cut the path short.
        const QString path = dir.filePath(QStringLiteral("my video #1.mp4"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        DBusFileRevealer revealer(QDBusConnection::connectToBus(m_address, QStringLiteral("client")));
        revealer.reveal(path);
        // The fake manager lives in this same thread, so its slot runs only while the event loop
        // does; QTRY_COMPARE keeps the loop running as it waits.
        QTRY_COMPARE(manager.shown.size(), 1);
        QCOMPARE(manager.shown.first(), QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
        QCOMPARE(QUrl(manager.shown.first().first()).toLocalFile(), path);
        QVERIFY(m_urls.urls.isEmpty());

        // Giving up the name leaves the bus without a file manager, which the next case needs.
        service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }

    void missingFileManagerOpensFolder_data()
    {
        QTest::addColumn<bool>("opener");
        QTest::newRow("folder opened") << true;
        QTest::newRow("no opener") << false;
    }
    // No file manager on the bus: the error reply opens the folder instead,
    // and when nothing can open that the caller hears of it.
    void missingFileManagerOpensFolder()
    {
        QFETCH(bool, opener);
        testsupport::ScopedWorkDir dir;
        const QString path = dir.filePath(QStringLiteral("clip.mp4"));
        m_urls.urls.clear();
        std::optional<testsupport::NoOpener> none;
        if (!opener)
            none.emplace(&m_urls, QStringList{QStringLiteral("file")});
        int failures = 0;
        DBusFileRevealer revealer(QDBusConnection::connectToBus(m_address, QStringLiteral("client")));
        // The sum tells the outcomes apart: one failure to start gives 1, two give 2, and a
        // failure of an opener that did start gives at least 100.
        revealer.reveal(path, [&failures](const OpenFailure &failure) { failures += failure.started() ? 100 : 1; });
        if (opener) {
            QTRY_COMPARE(m_urls.urls.size(), 1);
            QCOMPARE(m_urls.urls.first(), QUrl::fromLocalFile(dir.path()));
        } else {
            QTRY_COMPARE(failures, 1);
            QVERIFY(m_urls.urls.isEmpty());
        }
        QCOMPARE(failures, opener ? 0 : 1);
    }

private:
    std::unique_ptr<testsupport::PrivateBus> m_bus;
    QString m_address;
    testsupport::UrlCatcher m_urls{{"file"}};
};

QTEST_GUILESS_MAIN(tst_UtilsDBus)
#include "tst_utils_dbus.moc"
