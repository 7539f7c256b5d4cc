// What the "cannot open" bars tell, through the desktop launcher and a
// stand-in desktop opener, as in the program: a log, the downloader's log
// and a web page, with an opener that opens it, one that ends with 3 (no
// program is set for it) and none at all. A failure is told with the path or
// the address and its Copy button, at once or once the opener has ended.
#include "task_page_fixture.h"

#include "app/common/platform/desktop_launcher.h"
#include "app/common/logger.h"
#include "app/components/open_failure_bar.h"
#include "app/service/z3i8ze_service.h"

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include <optional>

using namespace cadmora;

namespace {

const QString kAddress = QStringLiteral("https://example.org/help");

QList<InfoBar *> shownBars(QWidget *page)
{
    QList<InfoBar *> bars;
    for (InfoBar *bar : page->findChildren<InfoBar *>()) {
        if (!bar->isHidden())
            bars << bar;
    }
    return bars;
}

} // namespace

class tst_OpenFailureBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.start(false)); }
    void cleanupTestCase() { m_fixture.stop(); }
    void cleanup() { taskpage::flushDeletes(); }

    void told_data();
    void told();

private:
    taskpage::Fixture m_fixture;
};

void tst_OpenFailureBar::told_data()
{
    QTest::addColumn<QString>("what");
    // The stand-in opener's status; -1: no opener at all.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title"); // empty: no bar
    QTest::addColumn<QString>("content"); // @: the path or the address
    QTest::addColumn<QString>("copy");

    const QString log = QStringLiteral("Cannot open the log");
    const QString web = QStringLiteral("Cannot open the web page");
    for (const char *what : {"log", "downloader's log"}) {
        QTest::addRow("%s, opened", what) << what << 0 << "" << "" << "";
        QTest::addRow("%s, no program set", what)
            << what << 3 << log << "The desktop could not open it (no program is set for it): @" << "Copy path";
        QTest::addRow("%s, opener fails otherwise", what)
            << what << 4 << log << "The desktop could not open it (its opener ended with status 4): @" << "Copy path";
        QTest::addRow("%s, no opener", what) << what << -1 << log << "No program to open it was found: @"
                                             << "Copy path";
    }
    QTest::newRow("web page, opened") << "web page" << 0 << "" << "" << "";
    QTest::newRow("web page, no program set")
        << "web page" << 3 << web
        << "The desktop could not open the address (no program is set for it). Copy the address and open it in a "
           "browser: @"
        << "Copy address";
    QTest::newRow("web page, no opener")
        << "web page" << -1 << web << "No web browser could be started. Copy the address and open it in a browser: @"
        << "Copy address";
}

void tst_OpenFailureBar::told()
{
    QFETCH(QString, what);
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, copy);

    QString path = m_fixture.filePath(QStringLiteral("logs/task.log"));
    taskpage::touch(path, "ERROR: Could not load the stream\n");
    if (what == QLatin1String("downloader's log")) {
        path = z3i8zeService()->downloadLogFile();
        if (!QFile::exists(path))
            taskpage::touch(path, "INFO: ready\n");
    }
    else if (what == QLatin1String("web page"))
        path = kAddress;
    QVERIFY(what == QLatin1String("web page") || QFile::exists(path));

    QWidget page;
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    {
        // The fixture's catcher stands aside: the launcher serves, with the stand-in or with none.
        const testsupport::NoOpener none(m_fixture.catcher.get());
        std::optional<testsupport::StandInOpener> opener;
        if (status >= 0)
            opener.emplace(status);
        DesktopLauncher launcher;
        if (what == QLatin1String("log"))
            openLog(path, &page);
        else if (what == QLatin1String("downloader's log"))
            showDownloadLog(&page);
        else
            openWebPage(path, &page);
        if (opener) {
            const QString given = what == QLatin1String("web page") ? path : QUrl::fromLocalFile(path).toString();
            QTRY_COMPARE(opener->opened(), QStringList{given});
            QTRY_VERIFY(launcher.children().isEmpty());
        }
        QCoreApplication::processEvents();
    }

    const QList<InfoBar *> bars = shownBars(&page);
    if (title.isEmpty()) {
        QVERIFY(bars.isEmpty());
        return;
    }
    QCOMPARE(bars.size(), 1);
    InfoBar *bar = bars.first();
    QCOMPARE(bar->title, title);
    const QString target = what == QLatin1String("web page") ? path : QDir::toNativeSeparators(path);
    QCOMPARE(bar->content, QString(content).replace(QLatin1Char('@'), target));
    // It waits until closed: the path or the address is there to be taken by hand.
    QCOMPARE(bar->duration, -1);
    const QList<PushButton *> buttons = bar->findChildren<PushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), copy);
    QGuiApplication::clipboard()->clear();
    buttons.first()->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), target);
}

QTEST_MAIN(tst_OpenFailureBar)
#include "tst_open_failure_bar.moc"
