/*
 * Exercises the tray icon on a fresh window in each test: the icon it takes, its menu rows, what
 * each row sets off and which activation opens the menu. Activations are emitted by hand on the
 * tray object and menu rows are triggered directly, so the checks read the menu, signal spies, the
 * signal bus or the exit code of the event loop. Qt Test runs the slots in the order they are
 * declared, which the last test relies on.
 */
#include "app/common/signal_bus.h"
#include "app/components/system_tray_icon.h"
#include "toolkit/components/widgets/menu.h"

#include <QtTest>

#include <QAction>
#include <QPixmap>
#include <QTranslator>

using namespace cadmora;

namespace {

// A new pixmap is made on each call, so two icons from here differ in cacheKey whatever their
// colour; the icon test compares keys, not pixels.
QIcon filledIcon(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

QStringList texts(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *action : actions)
        result.append(action->text());
    return result;
}

} // namespace

class tst_SystemTrayIcon : public QObject
{
    Q_OBJECT

private slots:
    void takesTheWindowIconOnce()
    {
        QWidget window;
        const QIcon first = filledIcon(Qt::red);
        window.setWindowIcon(first);
        SystemTrayIcon tray(&window);
        QCOMPARE(tray.parent(), &window);
        // Equal keys mean both share one icon's data: the tray holds a copy of the window's icon,
        // not a redrawn one.
        QCOMPARE(tray.icon().cacheKey(), window.windowIcon().cacheKey());
        QVERIFY(!tray.isVisible());
        QVERIFY(tray.toolTip().isEmpty());

        window.setWindowIcon(filledIcon(Qt::blue));
        // Compared with the kept first icon, since window.windowIcon() answers the blue one by
        // now.
        QCOMPARE(tray.icon().cacheKey(), first.cacheKey());
    }

    void menuRows()
    {
        QWidget window;
        SystemTrayIcon tray(&window);
        QCOMPARE(tray.menu->parent(), &window);
        // The order counts as well as the words: other tests take row 0 as the panel and row 1 as
        // the exit.
        QCOMPARE(texts(tray.menu->menuActions()), (QStringList{"Show panel", "Exit"}));
        for (QAction *action : tray.menu->menuActions()) {
            QVERIFY(qobject_cast<lumetta::Action *>(action));
            QVERIFY(action->icon().isNull());
        }
    }

    void showPanelAsksForTheWindow()
    {
        QWidget window;
        SystemTrayIcon tray(&window);
        QSignalSpy messages(signalBus(), &SignalBus::appMessageSig);
        tray.menu->menuActions().at(0)->trigger();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(), QStringLiteral("show"));
    }

    // The context request opens the rounded menu through its own opening; a
    // plain click on the icon opens nothing.
    void activation_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("menuOpens");
        QTest::newRow("context") << int(QSystemTrayIcon::Context) << true;
        QTest::newRow("click") << int(QSystemTrayIcon::Trigger) << false;
        QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << false;
        QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false;
    }

    void activation()
    {
        QFETCH(int, reason);
        QFETCH(bool, menuOpens);

        QWidget window;
        SystemTrayIcon tray(&window);
        // With a context menu set, Qt would open that one by itself; without it, only the handler
        // of activated can open the menu.
        QVERIFY(!tray.contextMenu());
        emit tray.activated(QSystemTrayIcon::ActivationReason(reason));
        // Opening may need turns of the event loop, so it is polled.
        if (menuOpens)
            QTRY_VERIFY(tray.menu->isVisible());
        else
            QVERIFY(!tray.menu->isVisible());
        tray.menu->close();
    }

    void messagesAreTold()
    {
        QWidget window;
        SystemTrayIcon tray(&window);
        QSignalSpy shown(&tray, &SystemTrayIcon::messageShown);
        tray.showMessage(QStringLiteral("Task finished"), QStringLiteral("\"clip\"download successfully"), QIcon());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("Task finished"));
        QCOMPARE(shown.first().at(1).toString(), QStringLiteral("\"clip\"download successfully"));
    }

    void translated_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("zh_CN") << "zh_CN" << QStringList{"显示面板", "退出"};
        QTest::newRow("zh_HK") << "zh_HK" << QStringList{"顯示面板", "退出"};
    }

    void translated()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, rows);

        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/app/i18n/app.%1.qm").arg(locale)));
        QCoreApplication::installTranslator(&translator);
        QWidget window;
        SystemTrayIcon tray(&window);
        // The rows got their words while the tray was built, so they stay translated after the
        // translator has gone.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(texts(tray.menu->menuActions()), rows);
    }

    // Last: it runs the application's own event loop, which "Exit" ends.
    void exitEndsTheEventLoopWithSuccess()
    {
        QWidget window;
        SystemTrayIcon tray(&window);
        QSignalSpy aboutToQuit(qApp, &QCoreApplication::aboutToQuit);
        // Fires once exec() below runs the loop; triggered directly, the quit would come before
        // there is a loop to end.
        QTimer::singleShot(0, tray.menu->menuActions().at(1), &QAction::trigger);
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(aboutToQuit.size(), 1);
    }
};

QTEST_MAIN(tst_SystemTrayIcon)
#include "tst_system_tray_icon.moc"
