// The "cannot open" bar as a user sees it when the desktop's opener ran and
// found no program for what it was given (a stand-in that ends with 3): for
// a log and for a web page, on the task page, at 100 % and 200 %, in both
// themes, with the path or the address and its Copy button whole on the page.
#include "task_page_fixture.h"

#include "app/common/desktop_launcher.h"
#include "app/components/open_failure_bar.h"
#include "app/view/task_interface.h"

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/x11_shot.h"

#include <QPropertyAnimation>
#include <QScreen>
#include <QtTest>

#include <algorithm>

using namespace cadmora;

class tst_X11OpenFailureBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.start(false)); }
    void cleanupTestCase()
    {
        lumetta::setTheme(lumetta::Theme::LIGHT);
        m_fixture.stop();
    }
    void cleanup() { taskpage::flushDeletes(); }

    void noProgramSet_data();
    void noProgramSet();

private:
    const QString m_shotFolder = QDir::currentPath();
    taskpage::Fixture m_fixture;
};

void tst_X11OpenFailureBar::noProgramSet_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("what");
    for (const int scale : {100, 200}) {
        for (const bool dark : {false, true}) {
            for (const char *what : {"log", "web page"})
                QTest::addRow("%d %%, %s, %s", scale, dark ? "dark" : "light", what) << scale << dark << what;
        }
    }
}

void tst_X11OpenFailureBar::noProgramSet()
{
    QFETCH(int, scale);
    QFETCH(bool, dark);
    QFETCH(QString, what);
    QString failure;
    if (!shot::atScale(scale, m_shotFolder, &failure)) {
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // A page of the program's own, which keeps its view clear of its bars.
    auto *page = new TaskInterface;
    QVERIFY(shot::hostPage(&window, page, QSize(std::min(960, area.width()), std::min(700, area.height())), dark));
    window.move(area.topLeft());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString log = m_fixture.filePath(QStringLiteral("logs/Tasks/A recording of the evening news.log"));
    taskpage::touch(log, "ERROR: The remote server returned an error: (404) Not Found.\n");
    {
        const testsupport::NoOpener none(m_fixture.catcher.get());
        const testsupport::StandInOpener opener(OpenFailure::kNoProgramSet);
        DesktopLauncher launcher;
        if (what == QLatin1String("log"))
            openLog(log, page);
        else
            openWebPage(QStringLiteral("https://example.org/help/downloading-live-streams"), page);
        QTRY_VERIFY(launcher.children().isEmpty());
    }
    InfoBar *bar = nullptr;
    QTRY_VERIFY((bar = page->findChild<InfoBar *>()) && bar->isVisible());
    const lumetta::InfoBarManager *manager = lumetta::InfoBarManager::find(bar->position);
    QVERIFY(manager);
    const auto atRest = [manager] {
        const QList<QPropertyAnimation *> anis = manager->slideAnis();
        return std::all_of(anis.cbegin(), anis.cend(),
                           [](QPropertyAnimation *ani) { return ani->state() == QAbstractAnimation::Stopped; });
    };
    QVERIFY2(bar->content.startsWith(QStringLiteral("The desktop could not open")), qPrintable(bar->content));
    // The path or the address and its button whole on the page, once the bar
    // has come to rest: it is placed again once its lines are laid out.
    auto *copy = bar->findChild<PushButton *>();
    QVERIFY(copy);
    QVERIFY(copy->isVisible());
    const auto button = [&] { return QRect(copy->mapTo(page, QPoint()), copy->size()); };
    QTRY_VERIFY2(atRest() && page->rect().contains(button()), qPrintable(QDebug::toString(button())));
    const QString target = what == QLatin1String("log") ? QDir::toNativeSeparators(log) : QStringLiteral("https://");
    QVERIFY2(bar->content.contains(target), qPrintable(bar->content));
    const QString name =
        QStringLiteral("/open_failure_%1_%2").arg(what == QLatin1String("log") ? "log" : "web_page").arg(scale);
    QVERIFY(!shot::grabSaved(&window, m_shotFolder + name, dark).isNull());
    bar->close();
}

QTEST_MAIN(tst_X11OpenFailureBar)
#include "tst_x11_open_failure_bar.moc"
