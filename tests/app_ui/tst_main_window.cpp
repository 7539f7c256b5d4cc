/*
 * Runs the main window against a local HTTP server, a work folder and a store of its own, and
 * checks what a user would see: pages, boxes, bars, tray messages and the way the program quits.
 * Most cases do not make the services work but emit the signals they would send, then look the
 * resulting widgets up in the window. One window, made in initTestCase(), serves the cases up to
 * closeWithoutTrayQuitsOnce(), so what a case changes in it, in the settings or on the server has
 * to be put back. Qt Test runs the slots in the order of their declaration, and that order matters
 * here: the close case shuts the store, and the cases after it open it again and make their own
 * windows.
 */
#include "app/common/app_init.h"
#include "app/common/concurrent/task_executor.h"
#include "app/common/config.h"
#include "app/store/database.h"
#include "app/common/platform/desktop_launcher.h"
#include "app/common/logger.h"
#include "app/common/setting.h"
#include "app/common/signal_bus.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/task_cards/live_downloading_task_card.h"
#include "app/components/info_card.h"
#include "app/components/menu_bar.h"
#include "app/components/page_top_bars.h"
#include "app/components/store_lock_bar.h"
#include "app/components/system_tray_icon.h"
#include "app/service/download_task_service.h"
#include "app/service/run/run_outcome.h"
#include "app/service/files/task_deletion.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/task_file_remover.h"
#include "app/service/version_service.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/home_interface.h"
#include "app/view/main_window.h"
#include "app/view/setting_interface.h"
#include "app/view/downloading_task_view.h"
#include "app/view/task_interface.h"
#include "toolkit/common/keyboard_focus.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/navigation/navigation_bar.h"
#include "toolkit/components/navigation/segmented_widget.h"
#include "toolkit/window/stacked_widget.h"
#include "toolkit/components/settings/setting_card.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/components/widgets/state_tool_tip.h"
#include "toolkit/window/splash_screen.h"

#include "http_test_server.h"
#include "kept_writes.h"
#include "log_tail.h"
#include "standin_scenario.h"
#include "store_lock.h"
#include "test_support.h"
#include "url_catcher.h"

#include <QtTest>

#include <optional>

#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTranslator>

#include <functional>
#include <memory>

using namespace cadmora;

namespace {

// The pages of an area of the navigation bar, top to bottom, by route key.
QStringList areaKeys(const NavigationBar *bar, const QVBoxLayout *area)
{
    // The order comes from the layout, the names from the bar: each widget of the layout is looked
    // up among the bar's items. Layout entries that hold no widget, such as spacers, are passed
    // over.
    QStringList keys;
    for (int i = 0; i < area->count(); ++i) {
        QWidget *widget = area->itemAt(i)->widget();
        if (!widget)
            continue;
        for (const QString &key : bar->items.keys()) {
            if (bar->items.value(key) == widget)
                keys.append(key);
        }
    }
    return keys;
}

// The boxes open over the window (they are drawn inside it).
QList<MessageBox *> openBoxes(const QWidget *window)
{
    // findChildren() returns hidden children as well, so visibility decides what counts as open.
    QList<MessageBox *> boxes;
    for (MessageBox *box : window->findChildren<MessageBox *>()) {
        if (box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

// Runs `act`, answering the box it opens over `window` (OK with `accept`,
// else the other button) once `inspect` has read it. Answers whether a box came.
bool answerBox(const QWidget *window, const std::function<void()> &act,
               const std::function<void(MessageBox *)> &inspect, bool accept = false)
{
    // The timer can fire only while `act` runs an event loop. A box shown with showMessageBox()
    // runs its own; where the box comes later, `act` has to process events itself until it is
    // there, as releaseCheckFailures() does.
    bool came = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (MessageBox *box : openBoxes(window)) {
            if (box->property("answered").toBool())
                continue;
            // Marked before the box is read and clicked, so a box that is still on show at the
            // next poll is not answered a second time.
            box->setProperty("answered", true);
            came = true;
            if (inspect)
                inspect(box);
            (accept ? static_cast<QAbstractButton *>(box->yesButton) : box->cancelButton)->click();
        }
    });
    poll.start();
    act();
    // Polling ends together with `act`: a box that opens later is neither answered nor counted.
    poll.stop();
    return came;
}

// The bars of that title on show in the window, oldest first.
QList<InfoBar *> shownBarsTitled(const QWidget *window, const QString &title)
{
    // isHidden() asks about the bar alone, so a bar on a page or in a window that is not on show
    // still counts. isVisible() would leave it out.
    QList<InfoBar *> bars;
    for (InfoBar *bar : window->findChildren<InfoBar *>()) {
        if (!bar->isHidden() && bar->title == title)
            bars << bar;
    }
    return bars;
}

// Where the window's bars begin in the bar area of `page`, in its frame:
// at its foot, below what it scrolls.
int bandTop(ScrollArea *page)
{
    return page->infoBarArea()->barsRect().top();
}

// Where a bar of the page's area ends at the right, in its frame.
int barRight(ScrollArea *page)
{
    // The first pixel past the bar, which is why the cases compare it with geometry().right() + 1.
    return page->width() - page->infoBarArea()->margins().right();
}

TaskPtr taskNamed(const QString &fileName)
{
    // A task with a name and a folder, and the rest at its defaults. Cases that depend on the list
    // a task belongs to set the status themselves.
    auto task = std::make_shared<Task>();
    task->fileName = fileName;
    task->saveFolder = QStringLiteral("/videos");
    return task;
}

} // namespace

// A failing check returns from its slot at once. Several cases therefore restore what they changed
// in a scope guard, or gather their findings first, restore, and compare afterwards.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // Comes before the rest because the settings, the store and the window below build on it.
        QVERIFY(initialize());
        QVERIFY(m_server.start());
        // The start-up check asks this server, which knows of no newer release.
        m_server.setBody(QStringLiteral("/latest"), R"({"tag_name": "v0.11.0"})", "application/json");
        // Set before the window is made, so that the check at its start finds this address in the
        // environment and goes to the local server.
        qputenv(RELEASE_API_URL_VARIABLE, m_server.url(QStringLiteral("/latest")).toString().toUtf8());
        // The window works on the store from the moment it is made, so the store is opened first.
        // The quit cases at the end repeat this step before they make their own windows.
        QVERIFY(DBInitializer::init());
        m_window = std::make_unique<MainWindow>();
        // Whether a tray exists decides if closing the window hides it or quits, so the answer is
        // given here instead of being left to the platform that runs the test.
        m_window->setTrayAvailable([] { return true; });
    }

    void cleanupTestCase()
    {
        // Does nothing when the quit cases have already ended the shared window.
        m_window.reset();
    }

    void init()
    {
        // The last cases make windows of their own.
        if (!m_window)
            return;
        // Cases leave the window hidden, closed or on another page. Each case and row starts from
        // the same point: shown, with the home page current, waited for because the switch takes
        // time.
        m_window->show();
        m_window->switchTo(m_window->homeInterface);
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->homeInterface);
    }

    // The placement is checked on a real X server (tst_x11_main_window).
    void geometry()
    {
        // This size needs a screen large enough for it, which main() provides. On a smaller one
        // the first placement would have cut it.
        QCOMPARE(m_window->size(), QSize(960, 773));
        QCOMPARE(m_window->minimumWidth(), 760);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Cadmora"));
        // The window may be hidden with the program still in the tray, so the last window closing
        // must not end the application.
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        // 500 is below the least width, so the window stops at 760. The size is set back
        // afterwards because later cases compare positions in this window.
        m_window->resize(500, 700);
        QCOMPARE(m_window->width(), 760);
        m_window->resize(960, 773);
    }

    // The first placement keeps the title bar on the screen: centred in the
    // free area, whose origin counts, and never larger than it.
    void firstPlacement_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("placed");
        // The expected corner is the area's origin plus half the area less half the window, each
        // half rounded down by itself. For the height that is 1024 / 2 - 773 / 2 = 512 - 386 =
        // 126, while half of the difference 251 would give 125.
        QTest::newRow("fits") << QRect(0, 0, 1280, 1024) << QSize(960, 773) << QRect(160, 126, 960, 773);
        QTest::newRow("fits, odd sizes") << QRect(0, 0, 1279, 1023) << QSize(961, 773)
                                         << QRect(159, 125, 961, 773);
        // The origin is added after the centring: 32 + 992 / 2 - 386 = 32 + 496 - 386 = 142.
        QTest::newRow("below a top panel") << QRect(0, 32, 1280, 992) << QSize(960, 773)
                                           << QRect(160, 142, 960, 773);
        QTest::newRow("right of a side panel") << QRect(64, 0, 1216, 1024) << QSize(960, 773)
                                               << QRect(192, 126, 960, 773);
        // A screen left of the primary one has a negative origin: -1280 + 640 - 480 = -1120.
        QTest::newRow("a screen left of the primary") << QRect(-1280, 0, 1280, 1024) << QSize(960, 773)
                                                      << QRect(-1120, 126, 960, 773);
        QTest::newRow("exactly the free area") << QRect(0, 0, 960, 773) << QSize(960, 773)
                                               << QRect(0, 0, 960, 773);
        // 1920 x 1080 at 200 %: what once opened at (0, -116) in these units.
        QTest::newRow("too tall") << QRect(0, 0, 960, 540) << QSize(960, 773) << QRect(0, 0, 960, 540);
        QTest::newRow("too tall, below a panel") << QRect(0, 14, 960, 526) << QSize(960, 773)
                                                 << QRect(0, 14, 960, 526);
        // Each direction is cut by itself. The width goes down to 800 and fills the area from x 0,
        // while the height stays at 773 and is centred: 450 - 386 = 64.
        QTest::newRow("too wide") << QRect(0, 0, 800, 900) << QSize(960, 773) << QRect(0, 64, 800, 773);
        QTest::newRow("too wide and tall") << QRect(0, 0, 640, 512) << QSize(960, 773) << QRect(0, 0, 640, 512);
    }

    void firstPlacement()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        QFETCH(QRect, placed);
        // The function takes plain rectangles, so screens that the test machine does not have can
        // be tried without a window.
        QCOMPARE(cadmora::firstPlacement(available, size), placed);
    }

    void startUpEnded()
    {
        QVERIFY(m_window->isVisible());
        // The splash screen is hidden after the start but still exists, and the window goes on
        // resizing it, as the lines below show.
        QVERIFY(m_window->splashScreen);
        QVERIFY(!m_window->splashScreen->isVisible());
        QCOMPARE(m_window->splashScreen->iconSize(), QSize(106, 106));
        QVERIFY(m_window->systemTrayIcon->isVisible());
        // The splash keeps the window's size, also after it has finished.
        m_window->resize(1000, 800);
        QCOMPARE(m_window->splashScreen->size(), QSize(1000, 800));
        m_window->resize(960, 773);
    }

    void navigation()
    {
        NavigationBar *bar = m_window->navigationInterface;
        // The task page's key is its object name, which is its translated title (see
        // translatedTexts()), so it is read from the page and not spelled out like the others.
        const QString taskKey = m_window->taskInterface->objectName();
        QCOMPARE(m_window->homeInterface->objectName(), QStringLiteral("packageInterface"));
        QCOMPARE(areaKeys(bar, bar->topLayout), (QStringList{"packageInterface", taskKey}));
        // The bottom area mixes a link with a page: Sponsor has no page in the stack, so it
        // appears here but can never be the selected item.
        QCOMPARE(areaKeys(bar, bar->bottomLayout), (QStringList{"sponsor", "settingInterface"}));
        QCOMPARE(m_window->stackedWidget->currentWidget(), m_window->homeInterface);
        QVERIFY(bar->widget(QStringLiteral("packageInterface"))->isSelected);

        QTest::mouseClick(bar->widget(taskKey), Qt::LeftButton);
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->taskInterface);
        QVERIFY(bar->widget(taskKey)->isSelected);

        // Sponsor opens a page and leaves the selection where it was.
        testsupport::UrlCatcher urls({"https"});
        QTest::mouseClick(bar->widget(QStringLiteral("sponsor")), Qt::LeftButton);
        // The catcher takes https addresses as long as it is in scope. One click must reach it as
        // one address.
        QCOMPARE(urls.urls.size(), 1);
        QCOMPARE(m_window->stackedWidget->currentWidget(), m_window->taskInterface);
        QVERIFY(bar->widget(taskKey)->isSelected);
        QVERIFY(!bar->widget(QStringLiteral("sponsor"))->isSelected);
    }

    // The settings page: its item below Sponsor, "Preferences", and its
    // "Check update", which the window answers with a release check.
    void settingsPage()
    {
        NavigationBar *bar = m_window->navigationInterface;
        SettingInterface *page = m_window->settingInterface;
        QCOMPARE(page->objectName(), QStringLiteral("settingInterface"));
        // The third page of the stack, after the home page and the task page.
        QCOMPARE(m_window->stackedWidget->indexOf(page), 2);
        QCOMPARE(page->property("isStackedTransparent").toBool(), false);
        auto *item = qobject_cast<NavigationPushButton *>(bar->widget(QStringLiteral("settingInterface")));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Settings"));

        QTest::mouseClick(item, Qt::LeftButton);
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), page);
        QVERIFY(item->isSelected);
        // Back home first, so that the menu's action below has a switch to make. From the settings
        // page itself it would pass without doing anything.
        m_window->switchTo(m_window->homeInterface);
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->homeInterface);
        QVERIFY(!item->isSelected);

        m_window->menuBar->settingsAct->trigger();
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), page);
        QVERIFY(item->isSelected);

        QString title;
        const bool came = answerBox(
            m_window.get(),
            [&] {
                QTest::mouseClick(page->aboutCard->button, Qt::LeftButton);
                // The click merely starts the check, and the box comes with its answer. Events are
                // processed until the box has been read, at most 20 seconds, so that an answer
                // that does not come fails the case instead of hanging it.
                QDeadlineTimer deadline(20000);
                while (title.isEmpty() && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            },
            [&](MessageBox *box) { title = box->titleLabel->text(); });
        QVERIFY(came);
        // The server still names v0.11.0, as set in initTestCase(), and that is not newer.
        QCOMPARE(title, QStringLiteral("No updates available"));
    }

    void appMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("startState");
        QTest::addColumn<bool>("homeAfter");
        // The text "show" just brings the window back on the page it had. Any other text is taken
        // as something for the home page, so it switches there as well.
        QTest::newRow("show: hidden") << "show" << "hidden" << false;
        QTest::newRow("show: minimised is restored") << "show" << "minimised" << false;
        QTest::newRow("any other text: home page") << "a b c d" << "hidden" << true;
        QTest::newRow("any other text: minimised is restored") << "a b c d" << "minimised" << true;
    }

    void appMessage()
    {
        QFETCH(QString, message);
        QFETCH(QString, startState);
        QFETCH(bool, homeAfter);

        // Started from the task page, so that staying and going home can be told apart afterwards.
        m_window->switchTo(m_window->taskInterface);
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->taskInterface);
        if (startState == "hidden")
            m_window->hide();
        else
            m_window->showMinimized();

        emit signalBus()->appMessageSig(message);

        // Checked without waiting: the window has to be back by the time the signal has been
        // handled. Only the page switch gets time, as it is animated.
        QVERIFY(m_window->isVisible());
        QVERIFY(!(m_window->windowState() & Qt::WindowMinimized));
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(),
                     homeAfter ? static_cast<QWidget *>(m_window->homeInterface) : m_window->taskInterface);
    }

    // A box without a yes button offers one "Close" in the right half.
    void singleButtonBox()
    {
        const bool came = answerBox(m_window.get(), [&] { m_window->showMessageBox("Title", "Content"); },
                                    [](MessageBox *box) {
                                        // A failing check in a lambda leaves just the lambda. The
                                        // failure is still recorded, and the box is still
                                        // answered, so the run goes on.
                                        QVERIFY(box->yesButton->isHidden());
                                        QCOMPARE(box->cancelButton->text(), QStringLiteral("Close"));
                                        // A spacer as the first entry of the button row fills the
                                        // left half and keeps Close in the right one.
                                        QCOMPARE(box->buttonLayout->itemAt(0)->spacerItem() != nullptr, true);
                                    });
        QVERIFY(came);
    }

    void boxAnswerRunsTheSlot_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void boxAnswerRunsTheSlot()
    {
        QFETCH(bool, accept);
        int called = 0;
        // The third argument asks for a box with a yes button, and the last one is the slot.
        // Counting the calls tells a slot that ran twice from one that ran once.
        const bool came = answerBox(m_window.get(), [&] { m_window->showMessageBox("Title", "Content", true, [&] { ++called; }); },
                                    [](MessageBox *box) { QVERIFY(!box->yesButton->isHidden()); }, accept);
        QVERIFY(came);
        QCOMPARE(called, accept ? 1 : 0);
    }

    void releaseCheckAnswers_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        // `ignore` silences the answer "nothing newer" and nothing else: a newer release is told
        // at the start too, in the same words. The v of the tag is dropped in the text.
        QTest::newRow("newer") << QByteArray("v9.9.9") << false << "Updates available"
                               << "A new version 9.9.9 is available. Do you want to download this version?";
        QTest::newRow("newer, at start-up") << QByteArray("v9.9.9") << true << "Updates available"
                                            << "A new version 9.9.9 is available. Do you want to download this version?";
        QTest::newRow("none, asked for") << QByteArray("v0.11.0") << false << "No updates available"
                                         << "Cadmora has been updated to the latest version, feel free to use it.";
        // An empty title stands for no box at all, and the case checks that none came.
        QTest::newRow("none, at start-up: silence") << QByteArray("v0.11.0") << true << QString() << QString();
    }

    void releaseCheckAnswers()
    {
        QFETCH(QByteArray, tag);
        QFETCH(bool, ignore);
        QFETCH(QString, title);
        QFETCH(QString, content);

        m_server.setBody(QStringLiteral("/latest"), "{\"tag_name\": \"" + tag + "\"}", "application/json");
        m_window->versionManager->setReleaseApiUrl(m_server.url(QStringLiteral("/latest")));
        // Asked directly on this thread, so the answer is there before the box is tried, and is
        // then handed to the slot by hand. The way through the thread pool has a case of its own
        // below.
        const bool newer = m_window->versionManager->hasNewVersion();
        QString seenTitle;
        QString seenContent;
        const bool came = answerBox(m_window.get(), [&] { m_window->onVersionInfoFetched(newer, ignore); },
                                    [&](MessageBox *box) {
                                        seenTitle = box->titleLabel->text();
                                        seenContent = box->content;
                                    });
        QCOMPARE(came, !title.isEmpty());
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenContent, content);
        // The answer under /latest is shared with the other cases, so it goes back to the release
        // that counts as not newer.
        m_server.setBody(QStringLiteral("/latest"), R"({"tag_name": "v0.11.0"})", "application/json");
    }

    // A check that could not be made is not "up to date": asked for, it says
    // so and why, in a box with one Close; at start-up it says nothing.
    void releaseCheckFailures_data()
    {
        QTest::addColumn<QString>("endpoint"); // a path on the test server, or a whole address
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<QString>("content"); // empty: no box

        const QString prefix = QStringLiteral("The check for a newer version could not be made. ");
        QTest::newRow("404, asked for") << "/gone" << false << prefix + "The address answered 404.";
        // This address answers normally, but with a web page. It checks that the content is judged
        // and not the status alone.
        QTest::newRow("not release information, asked for")
            << "/page" << false << prefix + "The answer is not release information.";
        // Port 1 of the machine itself, where no server is expected, so the connection is refused
        // without any outside network.
        QTest::newRow("refused, asked for") << "http://127.0.0.1:1/latest" << false
                                            << prefix + "The server refused the connection.";
        QTest::newRow("404, at start-up: silence") << "/gone" << true << QString();
        QTest::newRow("refused, at start-up: silence") << "http://127.0.0.1:1/latest" << true << QString();
    }

    void releaseCheckFailures()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, ignore);
        QFETCH(QString, content);

        m_server.setStatus(QStringLiteral("/gone"), 404);
        m_server.setBody(QStringLiteral("/page"), "<!DOCTYPE html><html><body>Releases</body></html>", "text/html");
        // A leading slash marks a path on the test server. Anything else is taken as a complete
        // address.
        m_window->versionManager->setReleaseApiUrl(endpoint.startsWith('/') ? m_server.url(endpoint) : QUrl(endpoint));
        // Runs on every way out of the case, so a failing row does not leave the window asking a
        // dead address.
        const auto restore = qScopeGuard(
            [&] { m_window->versionManager->setReleaseApiUrl(m_server.url(QStringLiteral("/latest"))); });

        QString seenTitle;
        QString seenContent;
        bool single = false;
        const bool came = answerBox(
            m_window.get(),
            [&] {
                m_window->checkUpdate(ignore);
                // The executor drops its entry just before the answer's handler runs.
                QDeadlineTimer deadline(20000);
                // Two conditions, since the rows end differently. A silent row has no box to wait
                // for, so an empty executor ends its wait. A row that was asked for may see the
                // count reach 0 before its box opens, so it goes on until the title has been read.
                while ((TaskExecutor::instance()->taskCount() > 0 || (!ignore && seenTitle.isEmpty()))
                       && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            },
            [&](MessageBox *box) {
                seenTitle = box->titleLabel->text();
                seenContent = box->content;
                single = box->yesButton->isHidden() && box->cancelButton->text() == QStringLiteral("Close");
            });
        QCOMPARE(came, !content.isEmpty());
        // No check may still be running when the case ends, or its box would open in a later one.
        QCOMPARE(TaskExecutor::instance()->taskCount(), 0);
        if (!content.isEmpty()) {
            QCOMPARE(seenTitle, QStringLiteral("Cannot check for updates"));
            QCOMPARE(seenContent, content);
            QVERIFY(single);
        }
    }

    // The whole road: the check on the pool, its answer, the box, the page.
    void newReleaseOpensTheReleasesPage()
    {
        m_server.setBody(QStringLiteral("/latest"), R"({"tag_name": "v9.9.9"})", "application/json");
        m_window->versionManager->setReleaseApiUrl(m_server.url(QStringLiteral("/latest")));
        testsupport::UrlCatcher urls({"https"});
        // Needed besides the answer of answerBox(), which is not there until `act` has returned:
        // the waiting loop inside `act` ends on this flag.
        bool came = false;
        answerBox(m_window.get(), 
            [&] {
                // Not started from a start-up, so any answer would be told. The last argument of
                // answerBox() then presses OK, and that is what opens the page.
                m_window->checkUpdate(false);
                QDeadlineTimer deadline(20000);
                while (!came && !deadline.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            },
            [&](MessageBox *) { came = true; }, true);
        QVERIFY(came);
        // Compared as a whole list: the releases page and no other address, opened once.
        QCOMPARE(urls.urls, QList<QUrl>{QUrl(RELEASE_URL)});
        m_server.setBody(QStringLiteral("/latest"), R"({"tag_name": "v0.11.0"})", "application/json");
    }

    void trayMessages_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << true << QString() << "Task finished" << "\"clip\"download successfully";
        QTest::newRow("crash") << false << "Crashed" << "Task failed" << "\"clip\"download failed: Crashed";
        // Without a reason the text ends after "failed", with no colon left hanging.
        QTest::newRow("no error text") << false << QString() << "Task failed" << "\"clip\"download failed";
    }

    void trayMessages()
    {
        QFETCH(bool, success);
        QFETCH(QString, error);
        QFETCH(QString, title);
        QFETCH(QString, text);

        // The spy has to exist before the signal is sent, as it records only what comes after it
        // was made.
        QSignalSpy shown(m_window->systemTrayIcon, &SystemTrayIcon::messageShown);
        // Sent in the service's name, with no download behind it. The window answers within the
        // emit, so the message can be counted on the next line.
        emit z3i8zeService()->taskEnded(taskNamed("clip"), success, error);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toString(), title);
        QCOMPARE(shown.first().at(1).toString(), text);
    }

    // Where the tray cannot show messages, failed downloads are told in one
    // bar over the pages until closed, counted in place; finished ones are
    // on their list already.
    void failuresWithoutTrayMessages_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("messages");
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("content"); // empty: no bar, the tray tells
        const QString why = QStringLiteral("the downloader ended with status 1: HTTP Error 404");
        QTest::newRow("no tray, one") << "en_US" << false << true << 1
                                      << "\"episode 1\"download failed: " + why;
        // From the second failure on the bar counts them and names the last one with its reason.
        // The names before it are not listed.
        QTest::newRow("no tray, three") << "en_US" << false << true << 3
                                        << "3 downloads failed. The last one: \"episode 3\"download failed: " + why;
        // A tray that cannot show messages counts like none at all, so the bar has to appear here
        // too.
        QTest::newRow("a tray without messages") << "en_US" << true << false << 2
                                                 << "2 downloads failed. The last one: \"episode 2\"download failed: "
                                                        + why;
        QTest::newRow("zh_CN, three") << "zh_CN" << false << true << 3
                                      << "3 个下载任务失败。最后一个：\"episode 3\"下载失败: " + why;
        QTest::newRow("zh_HK, one") << "zh_HK" << false << true << 1 << "\"episode 1\"下載失敗: " + why;
        QTest::newRow("the tray tells") << "en_US" << true << true << 2 << QString();
    }

    void failuresWithoutTrayMessages()
    {
        QFETCH(QString, locale);
        QFETCH(bool, tray);
        QFETCH(bool, messages);
        QFETCH(int, failures);
        QFETCH(QString, content);

        QTranslator translator;
        // Installed before the first failure is sent, because the bar takes its texts when it is
        // made. The title used to find it below is looked up in the same language.
        QVERIFY(testsupport::installAppCatalogue(translator, locale));
        m_window->setTrayAvailable([tray] { return tray; });
        m_window->setTrayMessagesSupported([messages] { return messages; });
        const QString title = QCoreApplication::translate("TaskFailureBar", "Task failed");
        const auto shownBars = [this, &title] { return shownBarsTitled(m_window.get(), title); };
        // The window is shared, so a bar left open by a failing row would be counted by the next
        // one. The tray answers go back to true, as initTestCase() and the later cases expect.
        const auto restore = qScopeGuard([&] {
            for (InfoBar *bar : shownBars())
                bar->close();
            QCoreApplication::removeTranslator(&translator);
            m_window->setTrayAvailable([] { return true; });
            m_window->setTrayMessagesSupported([] { return true; });
        });
        QSignalSpy shown(m_window->systemTrayIcon, &SystemTrayIcon::messageShown);
        const QString why = QStringLiteral("the downloader ended with status 1: HTTP Error 404");
        QPointer<InfoBar> first;
        // Each failure is followed by a finished download, so a success that changed the count or
        // the last name would show in the bar's text.
        for (int i = 1; i <= failures; ++i) {
            emit z3i8zeService()->taskEnded(taskNamed(QStringLiteral("episode %1").arg(i)), false, why);
            // A finished one adds nothing to it.
            emit z3i8zeService()->taskEnded(taskNamed(QStringLiteral("done %1").arg(i)), true, QString());
            // Remembered to prove that later failures change this bar and do not open another. The
            // guarded pointer turns null if the bar is deleted.
            if (i == 1)
                first = shownBars().value(0);
        }
        if (content.isEmpty()) {
            QVERIFY(shownBars().isEmpty());
            // Here the tray tells both kinds, so each round gives two messages: 2 failures and 2
            // finished ones make 4.
            QCOMPARE(shown.size(), 2 * failures);
            return;
        }
        QCOMPARE(shown.size(), 0);
        QCOMPARE(shownBars().size(), 1);
        InfoBar *bar = shownBars().first();
        QCOMPARE(bar, first.data());
        QCOMPARE(bar->content, content);
        // -1 means no time limit: the bar stays until someone closes it.
        QCOMPARE(bar->duration, -1);
        QVERIFY(m_window->stackedWidget->isAncestorOf(bar));
        QTRY_COMPARE(bar->y(), bandTop(m_window->homeInterface));

        // Its button shows the failed list.
        const QList<QPushButton *> buttons = bar->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QCoreApplication::translate("TaskFailureBar", "Show failed tasks"));
        buttons.first()->click();
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->taskInterface);
        // The lists of the task page go by index: 0 is the one with running downloads, 1 the
        // finished and 2 the failed ones.
        QCOMPARE(m_window->taskInterface->stackedWidget->currentIndex(), 2);
        m_window->switchTo(m_window->homeInterface);
        // Slid in and at rest, as the cases after this one expect it.
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->homeInterface);
        QTRY_COMPARE(m_window->homeInterface->pos(), QPoint(0, 0));

        // Closed, it has told of them: the next failure is told afresh.
        bar->close();
        QTRY_VERIFY(shownBars().isEmpty());
        emit z3i8zeService()->taskEnded(taskNamed("later"), false, QString());
        QCOMPARE(shownBars().size(), 1);
        // The text starts with the name and not with a count, so closing the bar has also set its
        // counter back.
        QVERIFY(shownBars().first()->content.startsWith(QStringLiteral("\"later\"")));
        shownBars().first()->close();
        QTRY_VERIFY(shownBars().isEmpty());
    }

    // Tasks the store refused for good are told of in one bar over the
    // pages, until closed: how many and why, in SQLite's words. A batch on a
    // full disk is refused task by task, and the log may be on that disk too.
    void refusedTasksShareOneBar_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("content");
        // Refused as they ended, or refused again once kept at the last quit.
        QTest::addColumn<bool>("kept");
        // The reasons are the database's own English words and stay untranslated in the Chinese
        // rows too.
        const QString full = QStringLiteral("database or disk is full");
        const QString readOnly = QStringLiteral("attempt to write a readonly database");
        QTest::newRow("one task") << "en_US" << 1 << QStringList{full}
                                  << "\"episode 1\" could not be written to the task database and will be missing "
                                     "after a restart: database or disk is full." << false;
        QTest::newRow("sixty on a full disk")
            << "en_US" << 60 << QStringList{full}
            << "60 tasks could not be written to the task database and will be missing after a restart: database or "
               "disk is full." << false;
        // Three refusals with two different reasons: the repeated one is left out, and the rest
        // stand in the order in which they first came.
        QTest::newRow("two reasons, each told once")
            << "en_US" << 3 << QStringList{full, readOnly, full}
            << "3 tasks could not be written to the task database and will be missing after a restart: database or "
               "disk is full; attempt to write a readonly database." << false;
        QTest::newRow("no reason given") << "en_US" << 1 << QStringList{QString()}
                                         << "\"episode 1\" could not be written to the task database and will be "
                                            "missing after a restart: the database gave no reason." << false;
        QTest::newRow("zh_CN, one") << "zh_CN" << 1 << QStringList{full}
                                    << "\"episode 1\"无法写入任务数据库，重启后将不再显示：database or disk is full。" << false;
        QTest::newRow("zh_CN, sixty") << "zh_CN" << 60 << QStringList{full}
                                      << "60 个任务无法写入任务数据库，重启后将不再显示：database or disk is full。" << false;
        QTest::newRow("zh_HK, sixty") << "zh_HK" << 60 << QStringList{full}
                                      << "60 個任務無法寫入任務資料庫，重新啟動後將不再顯示：database or disk is full。" << false;
        QTest::newRow("kept, one") << "en_US" << 1 << QStringList{full}
                                   << "\"episode 1\", kept from the last session, could not be written to the task "
                                      "database: database or disk is full. It stays kept and is tried again at the "
                                      "next start." << true;
        // Kept tasks are told in other words, since they are not lost: they stay in the kept file
        // for another try.
        QTest::newRow("kept, sixty")
            << "en_US" << 60 << QStringList{full}
            << "60 tasks kept from the last session could not be written to the task database: database or disk is "
               "full. They stay kept and are tried again at the next start." << true;
        QTest::newRow("zh_CN, kept, sixty")
            << "zh_CN" << 60 << QStringList{full}
            << "60 个上次保留的任务无法写入任务数据库：database or disk is full。它们将继续保留，并在下次启动时重试。"
            << true;
    }

    void refusedTasksShareOneBar()
    {
        QFETCH(QString, locale);
        QFETCH(int, tasks);
        QFETCH(QStringList, reasons);
        QFETCH(QString, content);
        QFETCH(bool, kept);

        QTranslator translator;
        QVERIFY(testsupport::installAppCatalogue(translator, locale));
        const auto removeTranslator = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        const QString title = QCoreApplication::translate("MainWindow", "Task not saved");
        const auto shownBars = [this, &title] { return shownBarsTitled(m_window.get(), title); };
        TaskCardView *finished = m_window->taskInterface->successTaskView;
        // Earlier cases have left finished tasks in this list, so the number before the loop is
        // the base for the comparison and not 0.
        const int listed = finished->count();
        TaskPtr last;
        QPointer<InfoBar> first;
        for (int i = 1; i <= tasks; ++i) {
            last = taskNamed(QStringLiteral("episode %1").arg(i));
            // The reasons are handed out in turn: a list with one reason serves all 60 tasks, and
            // a list of three gives task 3 its last entry.
            const QString reason = reasons.at((i - 1) % reasons.size());
            if (kept) {
                // Kept writes and the downloads of a program that ended
                // share the bar.
                if (i % 2)
                    emit m_window->databaseThread->keptTaskRefused(last, reason);
                else
                    emit z3i8zeService()->recoveredTaskNotStored(last, reason);
            } else {
                // The end comes first and puts the task on the finished list, the refusal second.
                // The check further down needs that order to show that a refused task keeps its
                // place.
                emit z3i8zeService()->taskEnded(last, true, QString());
                emit z3i8zeService()->taskNotStored(last, reason);
            }
            if (i == 1)
                first = shownBars().value(0);
        }
        QCOMPARE(shownBars().size(), 1);
        InfoBar *bar = shownBars().first();
        // The bar on show counts each refusal itself: none is opened anew.
        QCOMPARE(bar, first.data());
        // The label holds the text with line breaks put in to fit its width. Breaks and blanks are
        // taken out on both sides, so the words are compared wherever the lines end.
        QCOMPARE(bar->contentLabel->text().remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
                 QString(content).remove(QLatin1Char(' ')));
        // Re-fitted to its new text, it still rests in the band at the
        // page's foot, whichever page shows.
        QTRY_COMPARE(bar->geometry().right() + 1, barRight(m_window->homeInterface));
        QCOMPARE(bar->y(), bandTop(m_window->homeInterface));
        // The page changes while the bar is open, and the bar has to come along to the foot of the
        // new page.
        m_window->switchTo(m_window->taskInterface);
        QTRY_COMPARE(bar->y(), bandTop(m_window->taskInterface));
        // Neither the title nor the switch of the lists is covered.
        QVERIFY(bar->y() > m_window->taskInterface->titleLabel->geometry().bottom());
        QVERIFY(bar->y() > m_window->taskInterface->pivot->geometry().bottom());
        m_window->switchTo(m_window->homeInterface);
        QTRY_COMPARE(bar->y(), bandTop(m_window->homeInterface));
        QVERIFY(m_window->stackedWidget->isAncestorOf(bar));
        QCOMPARE(bar->content, content);
        // Those tasks stay on their list for this session.
        if (!kept) {
            // Holds for tasks that ended in this session. Kept ones were not announced as finished
            // here, so they add nothing to the list.
            QCOMPARE(finished->count(), listed + tasks);
            // The newest finished task stands at the top.
            QCOMPARE(finished->taskAt(0), last);
        }

        // Closed, the bar has told of them: a later refusal is told afresh.
        bar->close();
        QTRY_VERIFY(shownBars().isEmpty());
        // Sent through the service for either kind, which is enough to show that the closed bar is
        // not continued: the new text names one task and does not go on counting.
        if (kept)
            emit z3i8zeService()->recoveredTaskNotStored(taskNamed("later"), reasons.first());
        else
            emit z3i8zeService()->taskNotStored(taskNamed("later"), reasons.first());
        QCOMPARE(shownBars().size(), 1);
        QVERIFY(shownBars().first()->content.startsWith(QStringLiteral("\"later\"")));
        shownBars().first()->close();
        QTRY_VERIFY(shownBars().isEmpty());
    }

    // A delete the store refused is told over the pages, how many and why,
    // until closed; its tasks are in their lists again.
    void refusedDeletesShareOneBar_data()
    {
        QTest::addColumn<QString>("locale");
        // The tasks of each refused delete.
        QTest::addColumn<QList<int>>("deletes");
        QTest::addColumn<QString>("content");
        QTest::newRow("one task") << "en_US" << QList<int>{1}
                                  << "\"episode 1\" could not be deleted from the task database: database or disk is "
                                     "full. It stays in its list, and none of its files was removed.";
        // The count runs on over separate deletes until the bar is closed: 40 + 1 = 41.
        QTest::newRow("a selection, then one more")
            << "en_US" << QList<int>{40, 1}
            << "41 tasks could not be deleted from the task database: database or disk is full. They stay in their "
               "lists, and none of their files was removed.";
        QTest::newRow("zh_CN, one") << "zh_CN" << QList<int>{1}
                                    << "\"episode 1\"无法从任务数据库中删除：database or disk is full。它仍保留在列表中，"
                                       "其文件均未删除。";
        QTest::newRow("zh_HK, many") << "zh_HK" << QList<int>{3}
                                     << "3 個任務無法從任務資料庫中刪除：database or disk is full。它們仍保留在各自的清單中，"
                                        "其檔案均未刪除。";
    }

    void refusedDeletesShareOneBar()
    {
        QFETCH(QString, locale);
        QFETCH(QList<int>, deletes);
        QFETCH(QString, content);
        QTranslator translator;
        QVERIFY(testsupport::installAppCatalogue(translator, locale));
        const auto removeTranslator = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        const QString title = QCoreApplication::translate("MainWindow", "Task not deleted");
        const auto shownBars = [this, &title] { return shownBarsTitled(m_window.get(), title); };
        TaskCardView *finished = m_window->taskInterface->successTaskView;
        const int listed = finished->count();
        // Numbers the tasks across the deletes, so the single task of the first row is "episode
        // 1", the name its text expects.
        int told = 0;
        for (const int count : deletes) {
            QList<TaskPtr> tasks;
            for (int i = 0; i < count; ++i) {
                tasks << taskNamed(QStringLiteral("episode %1").arg(++told));
                // The refused tasks have to return to the list their status belongs to. With this
                // one they can be counted in the finished list.
                tasks.last()->status = TaskStatus::SUCCESS;
            }
            emit downloadTaskService()->deleteRefused(tasks, QStringLiteral("database or disk is full"));
        }
        QCOMPARE(shownBars().size(), 1);
        InfoBar *bar = shownBars().first();
        QCOMPARE(bar->content, content);
        QTRY_COMPARE(bar->y(), bandTop(m_window->homeInterface));
        // The tasks were never in the list before the signal, so a rise by their full number shows
        // that the refusal itself puts them there.
        QCOMPARE(finished->count(), listed + told);
        bar->close();
        QTRY_VERIFY(shownBars().isEmpty());
        // Takes as many tasks off the list as the refusals put there, so its length is what it was
        // before the case.
        for (int i = 0; i < told; ++i)
            finished->removeTask(finished->taskAt(0));
    }

    void lockedStoreIsTold_data()
    {
        QTest::addColumn<QList<int>>("waiting");
        QTest::addColumn<QString>("content");
        QTest::newRow("one finished task")
            << QList<int>{1} << "Another program is holding the task database. One finished task waits to be stored; "
                                "removals wait with it.";
        // The number sent is the whole number waiting and not an addition: 1 and then 4 gives 4,
        // not 5.
        QTest::newRow("more come while it waits")
            << QList<int>{1, 4} << "Another program is holding the task database. 4 finished tasks wait to be "
                                   "stored; removals wait with them.";
        // Removals can wait with no finished task among them, and then the text speaks of them
        // alone.
        QTest::newRow("no finished task")
            << QList<int>{0} << "Another program is holding the task database. Removals wait until it lets go.";
    }

    // While a write waits for another program's lock, one bar says so below
    // the page's title, beside the refusals' bar, and goes once it is through.
    void lockedStoreIsTold()
    {
        QFETCH(QList<int>, waiting);
        QFETCH(QString, content);

        // The bars are searched again at each call. The bar goes away and comes back during the
        // case, so a pointer kept from before could be stale.
        const auto shown = [this] {
            QList<InfoBar *> bars;
            for (InfoBar *bar : m_window->findChildren<InfoBar *>()) {
                if (!bar->isHidden() && bar->title == QCoreApplication::translate("MainWindow", "Task database locked"))
                    bars << bar;
            }
            return bars;
        };
        m_window->switchTo(m_window->taskInterface);
        for (int tasks : waiting)
            emit m_window->databaseThread->storeLockWaiting(tasks);
        // One bar also where two numbers were sent: the second changes the text of the first one's
        // bar.
        QTRY_COMPARE(shown().size(), 1);
        InfoBar *bar = shown().first();
        QCOMPARE(bar->content, content);
        QTRY_COMPARE(bar->geometry().right() + 1, barRight(m_window->taskInterface));
        QTRY_COMPARE(bar->y(), bandTop(m_window->taskInterface));

        // A refusal meanwhile waits behind it, counted on the band's line;
        // the lock's bar stays on show while it lasts.
        emit z3i8zeService()->taskNotStored(taskNamed("refused"), QStringLiteral("database or disk is full"));
        lumetta::InfoBarArea *band = m_window->taskInterface->infoBarArea();
        InfoBar *refusal = nullptr;
        // The refusal's bar waits hidden, so a search for bars on show would not find it. The band
        // is asked which bars it holds.
        for (InfoBar *each : m_window->findChildren<InfoBar *>()) {
            if (band->holds(each) && each->title == QCoreApplication::translate("MainWindow", "Task not saved"))
                refusal = each;
        }
        QVERIFY(refusal);
        QCOMPARE(band->shownBar(), bar);
        QVERIFY(refusal->isHidden());
        QCOMPARE(band->foldButton()->text(), QStringLiteral("1 more: 1 failure"));

        // The bar is expected to be deleted once the wait ends, so it is watched through a guarded
        // pointer and not touched again.
        QPointer<InfoBar> guard(bar);
        emit m_window->databaseThread->storeLockEnded();
        QTRY_VERIFY(!guard);
        // With the lock's bar gone, the band brings up the one that waited behind it, and the fold
        // line has nothing left to count.
        QCOMPARE(band->shownBar(), refusal);
        QTRY_COMPARE(refusal->y(), bandTop(m_window->taskInterface));
        refusal->close();
        QTRY_VERIFY(shown().isEmpty());

        // Closed by the user, it stays closed until the next wait.
        emit m_window->databaseThread->storeLockWaiting(2);
        QTRY_COMPARE(shown().size(), 1);
        shown().first()->close();
        QTRY_VERIFY(shown().isEmpty());
        emit m_window->databaseThread->storeLockWaiting(3);
        // Retrying cannot prove that nothing appears, so pending events are processed once and the
        // absence is checked after that.
        QCoreApplication::processEvents();
        QVERIFY(shown().isEmpty());
        // The end of the wait clears the memory of the user's closing, so the next wait is told
        // again although the last bar was closed by hand.
        emit m_window->databaseThread->storeLockEnded();
        emit m_window->databaseThread->storeLockWaiting(1);
        QTRY_COMPARE(shown().size(), 1);
        emit m_window->databaseThread->storeLockEnded();
        QTRY_VERIFY(shown().isEmpty());
        m_window->switchTo(m_window->homeInterface);
    }

    // A finished task that another copy of the program deleted while its
    // write waited leaves the list once the store says so.
    void taskDeletedElsewhereLeavesTheList()
    {
        TaskCardView *finished = m_window->taskInterface->successTaskView;
        const int listed = finished->count();
        // The list finds its rows by the task's id, and the id is also the only thing the store
        // sends when a task was deleted elsewhere.
        const TaskPtr task = taskNamed(QStringLiteral("deleted elsewhere"));
        emit z3i8zeService()->taskEnded(task, true, QString());
        QCOMPARE(finished->count(), listed + 1);
        emit m_window->databaseThread->tasksDeletedElsewhere({task->id});
        // Compared with the count before the case, so neither the finished task nor the deletion
        // may touch another row.
        QTRY_COMPARE(finished->count(), listed);
        QVERIFY(!finished->rows.find(task->id));
    }

    void keptFileTroubleIsTold_data()
    {
        // Before the wait is told, or while it is.
        QTest::addColumn<int>("waiting"); // -1: not told yet
        QTest::addColumn<QString>("content");
        const QString lost = QStringLiteral(
            " What waits could not be saved to /data/pending_writes.json (its lock could not be taken (Is a "
            "directory)): it is lost if the program ends before the database lets go.");
        // -1 and not 0, because 0 is a real answer: a wait with no finished task in it. The text
        // expected here is the one for that case, with the trouble added.
        QTest::newRow("at once, before the wait is told")
            << -1 << "Another program is holding the task database. Removals wait until it lets go." + lost;
        QTest::newRow("while the wait is told")
            << 2 << "Another program is holding the task database. 2 finished tasks wait to be stored; removals "
                    "wait with them."
                        + lost;
    }

    // What waits for another program's lock but could not be kept through a
    // kill is told at once in the lock's bar, with why, even after the bar
    // was closed; once kept, the bar says so no more.
    void keptFileTroubleIsTold()
    {
        QFETCH(int, waiting);
        QFETCH(QString, content);
        const auto shown = [this] { return shownBarsTitled(m_window.get(), QStringLiteral("Task database locked")); };
        DatabaseThread *thread = m_window->databaseThread;
        // The wait is told and its bar closed by hand, so that the trouble has to bring it back. A
        // closed bar stays closed for a mere change of the count, but not for this.
        if (waiting >= 0) {
            emit thread->storeLockWaiting(waiting);
            QTRY_COMPARE(shown().size(), 1);
            shown().first()->close();
            QTRY_VERIFY(shown().isEmpty());
        }
        const QString path = QStringLiteral("/data/pending_writes.json");
        // The signal carries the path and the reason as plain text, so no such file has to exist.
        emit thread->keptFileTrouble(path, QStringLiteral("its lock could not be taken (Is a directory)"));
        QTRY_COMPARE(shown().size(), 1);
        QCOMPARE(shown().first()->content, content);

        // An empty reason means that the kept file has been written after all.
        emit thread->keptFileTrouble(path, QString());
        // Without a wait the trouble was the only thing to tell, so the bar goes. During a wait it
        // stays and falls back to the plain text for that number, until the lock is released.
        if (waiting < 0) {
            QTRY_VERIFY(shown().isEmpty());
        } else {
            QCOMPARE(shown().first()->content, StoreLockBar::content(waiting));
            emit thread->storeLockEnded();
            QTRY_VERIFY(shown().isEmpty());
        }
    }

    void unreadableKeptFileIsTold_data()
    {
        QTest::addColumn<QString>("aside");
        QTest::addColumn<QString>("content");
        QTest::newRow("moved aside")
            << "/data/pending_writes.json.unreadable"
            << "The tasks kept from the last session in /data/pending_writes.json could not be read (illegal value). "
               "The file was moved to /data/pending_writes.json.unreadable, and none of them was stored.";
        // An empty path for the moved file stands for a file that could not be moved. The text
        // then says what that means for the tasks of this session.
        QTest::newRow("left where it is")
            << QString() << "The tasks kept from the last session in /data/pending_writes.json could not be read "
                            "(illegal value), nor moved aside. The file stays as it is; tasks that wait for the "
                            "database in this session are lost if the program ends before they are stored.";
    }

    // A file of kept writes that cannot be read is told where the user looks,
    // not only in the log, and stays told until closed.
    void unreadableKeptFileIsTold()
    {
        QFETCH(QString, aside);
        QFETCH(QString, content);
        const auto shown = [this] { return shownBarsTitled(m_window.get(), QStringLiteral("Kept tasks unreadable")); };
        // The store's thread is made to report what it would find at a start, so the case needs no
        // damaged file.
        emit m_window->databaseThread->keptWritesUnreadable(QStringLiteral("/data/pending_writes.json"),
                                                            QStringLiteral("illegal value"), aside);
        QTRY_COMPARE(shown().size(), 1);
        QCOMPARE(shown().first()->content, content);
        QTRY_COMPARE(shown().first()->y(), bandTop(m_window->homeInterface));
        shown().first()->close();
        QTRY_VERIFY(shown().isEmpty());
    }

    void unreadableJournalIsTold_data()
    {
        QTest::addColumn<QString>("aside");
        QTest::addColumn<bool>("inPart");
        QTest::addColumn<QString>("content");
        const QString file = QStringLiteral("/data/Runs/1a2b.runs");
        // The path of the moved file and the flag together choose among the three texts: moved and
        // nothing read, moved with a part read, or left in place.
        QTest::newRow("set aside")
            << file + ".unreadable-20270102-051000" << false
            << "The record of the downloads that ran when the program last ended, " + file
                + ", could not be read (2 of its lines cannot be read): they are missing from the lists. The file was "
                  "moved to " + file + ".unreadable-20270102-051000.";
        QTest::newRow("read in part")
            << file + ".unreadable-20270102-051000" << true
            << "Part of the record of the downloads that ran when the program last ended, " + file
                + ", could not be read (2 of its lines cannot be read). The downloads it could be read for were kept; "
                  "the file as it was is kept at " + file + ".unreadable-20270102-051000.";
        QTest::newRow("left where it is")
            << QString() << false
            << "The record of the downloads that ran when the program last ended, " + file
                + ", could not be read (2 of its lines cannot be read). It stays as it is and is read again at the "
                  "next start.";
    }

    // A file of runs that a start could not read is told where the user
    // looks, with the path to copy, and stays told until closed.
    void unreadableJournalIsTold()
    {
        QFETCH(QString, aside);
        QFETCH(bool, inPart);
        QFETCH(QString, content);
        const QString file = QStringLiteral("/data/Runs/1a2b.runs");
        const auto shown = [this] {
            return shownBarsTitled(m_window.get(), QStringLiteral("Record of downloads unreadable"));
        };
        emit z3i8zeService()->journalUnreadable(file, QStringLiteral("2 of its lines cannot be read"), aside, inPart);
        QTRY_COMPARE(shown().size(), 1);
        InfoBar *bar = shown().first();
        QCOMPARE(bar->content, content);
        QTRY_COMPARE(bar->y(), bandTop(m_window->homeInterface));
        // Picked by its text, so other buttons of the bar do not matter.
        PushButton *copy = nullptr;
        for (PushButton *button : bar->findChildren<PushButton *>()) {
            if (button->text() == QLatin1String("Copy path"))
                copy = button;
        }
        QVERIFY(copy);
        copy->click();
        // Copies where the file is now: the new path if it was moved, otherwise the old one.
        QCOMPARE(QGuiApplication::clipboard()->text(), aside.isEmpty() ? file : aside);
        bar->close();
        QTRY_VERIFY(shown().isEmpty());
    }

    void cutRecordingsAreTold_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        // For one recording the text names the folder, made of the save folder and the file name:
        // /data/videos and "show 1" give /data/videos/show 1.
        QTest::newRow("one") << 1 << "Recording cut short"
                             << "The recording \"show 1\" was cut short when the program last ended: what it "
                                "recorded that is not in a video stays in its folder /data/videos/show 1, with its "
                                "task.";
        QTest::newRow("several") << 2 << "Recordings cut short"
                                 << "2 recordings were cut short when the program last ended: what they recorded "
                                    "that is not in a video stays in their folders in the save folder, with their "
                                    "tasks.";
    }

    // Recordings that the end of the program cut short are told at the next
    // start where the user looks, one by the folder that holds what it
    // recorded, with its path to copy; told until closed.
    void cutRecordingsAreTold()
    {
        QFETCH(int, count);
        QFETCH(QString, title);
        QFETCH(QString, content);
        QList<TaskPtr> tasks;
        for (int i = 1; i <= count; ++i) {
            auto task = std::make_shared<Task>();
            task->fileName = QStringLiteral("show %1").arg(i);
            task->saveFolder = QStringLiteral("/data/videos");
            // Marked live, as these are recordings. Nothing was recorded, so the folder named in
            // the text need not exist.
            task->isLive = true;
            tasks << task;
        }
        // The title depends on the number too, singular or plural, so the search uses the one from
        // the row.
        const auto shown = [this, &title] { return shownBarsTitled(m_window.get(), title); };
        emit z3i8zeService()->recordingsCut(tasks);
        QTRY_COMPARE(shown().size(), 1);
        InfoBar *bar = shown().first();
        QCOMPARE(bar->content, content);
        QTRY_COMPARE(bar->y(), bandTop(m_window->homeInterface));
        PushButton *copy = nullptr;
        for (PushButton *button : bar->findChildren<PushButton *>()) {
            if (button->text() == QLatin1String("Copy path"))
                copy = button;
        }
        // With several recordings there is no single folder to copy, so the button must not be
        // there.
        QCOMPARE(bool(copy), count == 1);
        if (copy) {
            copy->click();
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/data/videos/show 1"));
        }
        bar->close();
        QTRY_VERIFY(shown().isEmpty());
    }

    // Whichever message was clicked, the finished list shows; a hidden window stays hidden.
    void trayMessageClick_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("window shown") << false;
        QTest::newRow("window hidden") << true;
    }

    void trayMessageClick()
    {
        QFETCH(bool, hidden);
        // Another list first, so the switch to the finished one is seen in every row.
        m_window->taskInterface->stackedWidget->setCurrentIndex(0);
        if (hidden)
            m_window->hide();
        emit m_window->systemTrayIcon->messageClicked();
        // Checked in the hidden row too: the page changes behind the scenes and is there when the
        // window is shown again.
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->taskInterface);
        QCOMPARE(m_window->taskInterface->stackedWidget->currentIndex(), 1);
        QCOMPARE(m_window->isVisible(), !hidden);
    }

    void taskPageOnRequest()
    {
        // Starts on the failed list, so that the switch to the running downloads can be seen.
        m_window->taskInterface->stackedWidget->setCurrentIndex(2);
        emit signalBus()->switchToTaskInterfaceSig();
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->taskInterface);
        QCOMPARE(m_window->taskInterface->stackedWidget->currentIndex(), 0);
    }

    // "Open settings" of a refused Download: where the downloader is chosen,
    // its button ready for the keyboard.
    void downloaderSettingOnRequest()
    {
        SettingInterface *page = m_window->settingInterface;
        // Scrolled to the end first, so that the page has to scroll by itself to bring the card
        // into view.
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        emit signalBus()->switchToDownloaderSettingSig();
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), page);
        // The window's focus, whether or not the window system has made it active.
        QTRY_COMPARE(m_window->focusWidget(), page->z3i8zePathCard->button);
        // The card's place is worked out in the viewport's own coordinates. contains() asks for
        // the whole card, so one that is cut at an edge does not pass.
        const QRect card(page->z3i8zePathCard->mapTo(page->viewport(), QPoint(0, 0)), page->z3i8zePathCard->size());
        QVERIFY2(page->viewport()->rect().contains(card), qPrintable(QDebug::toString(card)));
        // Home again, at rest, and no control holding a focus the keyboard did not give.
        m_window->switchTo(m_window->homeInterface);
        QTRY_COMPARE(m_window->homeInterface->pos(), QPoint(0, 0));
        // The cases that follow set the focus themselves or none at all, and a button holding it
        // from here would take keys meant for others.
        if (QWidget *focused = m_window->focusWidget())
            focused->clearFocus();
    }

    // What a bar tells stops being true: it goes on every page. The home
    // page's refusal of a downloader that is a folder, and the settings
    // page's warning of it, go once a program is chosen there.
    void downloaderChoiceClosesBarsOnEveryPage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath(QStringLiteral("N_z3i8ZE-RE"));
        // A file that can be run has to exist, since the settings page checks what is chosen and
        // would warn about it as well.
        QVERIFY(testsupport::writeProgram(program));
        SettingInterface *settings = m_window->settingInterface;
        const QString before = cfg().get(cfg().z3i8zePath).toString();
        // The setting and the chooser are shared with later cases. The chooser left behind answers
        // with an empty path, so no dialog can open.
        const auto restore = qScopeGuard([&] {
            settings->setFileChooser([](QWidget *, const QString &, const QString &) { return QString(); });
            cfg().set(cfg().z3i8zePath, before, false);
        });
        // Written straight into the settings, past the page's own chooser, so that the folder is
        // in place before either page looks at it.
        cfg().set(cfg().z3i8zePath, dir.path(), false);
        // As the home page says it, and the settings page under its title.
        const QStringList refused{QStringLiteral("%1 is a folder, not the N_z3i8ZE-RE program").arg(dir.path()),
                                  QStringLiteral("%1 is a folder, not the program").arg(dir.path())};
        // Collects the titles of a page's bars that speak of this folder. The two pages word it
        // differently, hence the choice by page. The path in the text keeps bars about other
        // things out.
        const auto told = [&](QWidget *page) {
            QStringList texts;
            for (InfoBar *bar : page->findChildren<InfoBar *>(Qt::FindDirectChildrenOnly)) {
                if (!bar->isHidden() && bar->content.startsWith(refused.at(page == settings ? 1 : 0)))
                    texts << bar->title;
            }
            return texts;
        };

        HomeInterface *home = m_window->homeInterface;
        // A link and a name are filled in, so that the refusal which follows is about the
        // downloader and not about an empty field.
        home->setDownloadLink(m_server.url(QStringLiteral("/folder/index.m3u8")).toString());
        home->basicSettingCard->fileNameLineEdit()->setText(QStringLiteral("folder"));
        home->basicSettingCard->downloadButton()->click();
        QCOMPARE(told(home), QStringList{"Task failed"});
        emit signalBus()->switchToDownloaderSettingSig();
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), settings);
        QCOMPARE(told(settings), QStringList{"N_z3i8ZE-RE cannot be run"});

        // Answers with the program at once, in place of the file dialog.
        settings->setFileChooser([&](QWidget *, const QString &, const QString &) { return program; });
        settings->z3i8zePathCard->button->click();
        QCOMPARE(cfg().get(cfg().z3i8zePath).toString(), program);
        QCOMPARE(told(settings), QStringList());
        // The home page is not on show at this point, so this is the bar closing on a page the
        // user does not see.
        QCOMPARE(told(home), QStringList());
        home->setDownloadLink(QString());
        home->basicSettingCard->fileNameLineEdit()->clear();
    }

    void sponsorPageByLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("url");
        // Of the three languages, simplified Chinese has its own page, and the other two share
        // one.
        QTest::newRow("simplified Chinese") << Language::CHINESE_SIMPLIFIED << AFDIAN_URL;
        QTest::newRow("traditional Chinese") << Language::CHINESE_TRADITIONAL << KOFI_URL;
        QTest::newRow("English") << Language::ENGLISH << KOFI_URL;
    }

    void sponsorPageByLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QString, url);

        const QVariant before = cfg().get(cfg().language);
        // Only the setting changes, and the texts of the window stay as they were. The action has
        // to read the language when it is triggered.
        cfg().set(cfg().language, QVariant::fromValue(language), false);
        testsupport::UrlCatcher urls({"https"});
        m_window->menuBar->donateAct->trigger();
        // Set back before the comparison, so a failing row does not change the language for the
        // rest.
        cfg().set(cfg().language, before, false);
        QCOMPARE(urls.urls, QList<QUrl>{QUrl(url)});
    }

    void webPagesOfTheMenu_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("url");
        QTest::newRow("documentation") << "docAct" << DOC_URL;
        QTest::newRow("video tutorials") << "videoTutorialAct" << VIDEO_URL;
        QTest::newRow("feedback") << "feedbackAct" << FEEDBACK_URL;
    }

    void webPagesOfTheMenu()
    {
        QFETCH(QString, action);
        QFETCH(QString, url);
        MenuBar *bar = m_window->menuBar;
        // The table names the actions as text because it can be filled without a window in hand.
        // Here the names become the menu bar's actions.
        const QHash<QString, QAction *> actions{
            {"docAct", bar->docAct}, {"videoTutorialAct", bar->videoTutorialAct}, {"feedbackAct", bar->feedbackAct}};
        testsupport::UrlCatcher urls({"https"});
        actions.value(action)->trigger();
        QCOMPARE(urls.urls, QList<QUrl>{QUrl(url)});
    }

    // Without a browser, or with an opener that ends with 3 (no program is
    // set for the address), every web page the program opens says so on the
    // page on show, with the address to copy: the menu's, Sponsor's, the
    // settings page's, the release prompt's and the toolkit's own links,
    // which go through the desktop launcher, as in the program. Asked twice,
    // one bar.
    void webPageWithoutBrowser_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openerRuns");
        const struct
        {
            const char *name;
            const char *way;
            QString url;
        } ways[] = {{"documentation", "docAct", DOC_URL},
                    {"video tutorials", "videoTutorialAct", VIDEO_URL},
                    {"feedback of the menu", "feedbackAct", FEEDBACK_URL},
                    {"support us", "donateAct", KOFI_URL},
                    {"sponsor", "sponsor", KOFI_URL},
                    {"release prompt", "release", RELEASE_URL},
                    {"author link", "author", DOWNLOADER_PROJECT_URL},
                    {"help card", "help", HELP_URL},
                    {"feedback card", "feedbackCard", FEEDBACK_URL}};
        // Each way gives two rows, without an opener and with one that fails: 9 ways make 18 rows.
        for (const auto &w : ways) {
            QTest::addRow("%s", w.name) << w.way << w.url << false;
            QTest::addRow("%s, no program set", w.name) << w.way << w.url << true;
        }
    }

    void webPageWithoutBrowser()
    {
        QFETCH(QString, way);
        QFETCH(QString, url);
        QFETCH(bool, openerRuns);
        const QVariant language = cfg().get(cfg().language);
        // The address of the sponsor page depends on the language, and the table expects the one
        // for English.
        cfg().set(cfg().language, QVariant::fromValue(Language::ENGLISH), false);
        const auto restore = qScopeGuard([&] { cfg().set(cfg().language, language, false); });
        // The bar has to appear on the page the link was used on. Only the two cards live on the
        // settings page; "feedbackAct" of the menu does not begin with "feedbackCard" and so
        // belongs to the home page.
        QWidget *page = way.endsWith("help") || way.startsWith("feedbackCard")
            ? static_cast<QWidget *>(m_window->settingInterface)
            : static_cast<QWidget *>(m_window->homeInterface);
        m_window->switchTo(page);
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), page);

        // Just one of the two helpers is set up for a row: this one for an opener that runs and
        // fails, the other for a desktop with no opener at all.
        std::optional<testsupport::StandInOpener> opener;
        if (openerRuns)
            opener.emplace(OpenFailure::kNoProgramSet);
        DesktopLauncher launcher;
        // Declared after the launcher it points to, so it is destroyed before it.
        std::optional<testsupport::NoOpener> none;
        if (!openerRuns)
            none.emplace(&launcher, QStringList{});
        MenuBar *menu = m_window->menuBar;
        const QHash<QString, QAction *> actions{{"docAct", menu->docAct},
                                                {"videoTutorialAct", menu->videoTutorialAct},
                                                {"feedbackAct", menu->feedbackAct},
                                                {"donateAct", menu->donateAct}};
        // One way of opening per row, as the user would do it. The last branch is the release
        // prompt, whose OK opens the page; it also checks that the prompt came.
        const auto open = [&] {
            if (actions.contains(way))
                actions.value(way)->trigger();
            else if (way == "sponsor")
                QTest::mouseClick(m_window->navigationInterface->widget(QStringLiteral("sponsor")), Qt::LeftButton);
            else if (way == "author")
                m_window->homeInterface->z3i8zeInfoCard->companyLabel->click();
            else if (way == "help")
                m_window->settingInterface->helpCard->linkButton->click();
            else if (way == "feedbackCard")
                m_window->settingInterface->feedbackCard->button->click();
            else
                QVERIFY(answerBox(m_window.get(), [&] { m_window->onVersionInfoFetched(true); }, {}, true));
        };
        const QString title = QStringLiteral("Cannot open the web page");
        // Only direct children of the page are looked at, so a bar that went to another page does
        // not count.
        const auto shown = [&] {
            QList<InfoBar *> bars;
            for (InfoBar *bar : page->findChildren<InfoBar *>(Qt::FindDirectChildrenOnly)) {
                if (!bar->isHidden() && bar->title == title)
                    bars << bar;
            }
            return bars;
        };
        // Asked twice on purpose. The second failure concerns an address that is already told, and
        // must not add a bar.
        open();
        open();
        // Told as each opener ends: both have been heard before the bar is read.
        if (opener)
            QTRY_VERIFY(launcher.children().isEmpty());
        QTRY_COMPARE(shown().size(), 1);
        // Guarded, as the end of the case checks that closing the bar also deletes it.
        QPointer<InfoBar> bar = shown().first();
        QCOMPARE(bar->content, openerRuns ? QStringLiteral("The desktop could not open the address (no program is set "
                                                           "for it). Copy the address and open it in a browser: ")
                                                + url
                                          : QStringLiteral("No web browser could be started. Copy the address and "
                                                           "open it in a browser: ")
                                                + url);
        // Both requests reached the opener, so the single bar comes from joining two failures and
        // not from a second request that was dropped.
        if (opener)
            QCOMPARE(opener->opened(), QStringList(2, url));
        QCOMPARE(bar->duration, -1);
        const QList<PushButton *> buttons = bar->findChildren<PushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("Copy address"));
        buttons.first()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), url);
        // The button's new text is how the user learns that the copy was made.
        QCOMPARE(buttons.first()->text(), QStringLiteral("Address copied"));
        bar->close();
        QTRY_VERIFY(!bar);
    }

    void menuBarSitsInTheTitleBand()
    {
        QVERIFY(m_window->menuBar->isVisible());
        QVERIFY(m_window->titleBar->isAncestorOf(m_window->menuBar));
        auto *bar = qobject_cast<SorvelTitleBar *>(m_window->titleBar);
        QVERIFY(bar);
        // The menus start right of the window's title, so a long title and the menus do not cover
        // each other.
        QVERIFY(m_window->menuBar->geometry().left() >= bar->titleLabel->geometry().right());
        // bottom() is the last row of pixels inside, so it has to be strictly less than the height
        // of the band.
        QVERIFY(m_window->menuBar->geometry().bottom() < SorvelTitleBar::HEIGHT);
    }

    // The menu bar's menus from the keyboard: Alt and the title's letter
    // opens a menu on its first item, the arrows move (past the separator,
    // round the ends, on to the next menu), Home and End go to the first and
    // the last item, Return and Space choose, Escape closes the menu and then
    // leaves the bar, giving the focus back marked.
    void menuBarByKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");
        // Who has the focus afterwards, once no menu is open: the bar or the control.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QList<QUrl>>("opened");

        // Key and modifier packed into one number, so that a plain list of numbers can hold a
        // combination as well as single keys. The case unpacks them again.
        const int altF = (Qt::AltModifier | Qt::Key_F).toCombined();
        const int altH = (Qt::AltModifier | Qt::Key_H).toCombined();
        QTest::newRow("Alt+F") << QList<int>{altF} << "File" << "Open File" << "" << QList<QUrl>{};
        QTest::newRow("Alt+H") << QList<int>{altH} << "Help" << "Documention" << "" << QList<QUrl>{};
        QTest::newRow("down past the separator") << QList<int>{altF, Qt::Key_Down, Qt::Key_Down} << "File"
                                                 << "Close Window" << "" << QList<QUrl>{};
        // The File menu has three items to choose from: two steps down from the first reach the
        // last, and the third step is back at the first.
        QTest::newRow("down wraps") << QList<int>{altF, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << "File"
                                    << "Open File" << "" << QList<QUrl>{};
        QTest::newRow("up wraps") << QList<int>{altH, Qt::Key_Up} << "Help" << "Support Us" << "" << QList<QUrl>{};
        QTest::newRow("end to the last item") << QList<int>{altF, Qt::Key_End} << "File" << "Close Window" << ""
                                              << QList<QUrl>{};
        QTest::newRow("home back to the first item") << QList<int>{altH, Qt::Key_Down, Qt::Key_Down, Qt::Key_Home}
                                                     << "Help" << "Documention" << "" << QList<QUrl>{};
        // The Help menu has four: End goes to the last, Up to the third, and Return opens that
        // one. Two steps down from the first reach the same item in the row for Space.
        QTest::newRow("end, then return chooses it") << QList<int>{altH, Qt::Key_End, Qt::Key_Up, Qt::Key_Return}
                                                     << "" << "" << "control" << QList<QUrl>{QUrl(FEEDBACK_URL)};
        QTest::newRow("right to the next menu") << QList<int>{altF, Qt::Key_Right} << "Help" << "Documention" << ""
                                                << QList<QUrl>{};
        QTest::newRow("return chooses") << QList<int>{altH, Qt::Key_Down, Qt::Key_Return} << "" << "" << "control"
                                        << QList<QUrl>{QUrl(VIDEO_URL)};
        QTest::newRow("space chooses") << QList<int>{altH, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space} << "" << ""
                                       << "control" << QList<QUrl>{QUrl(FEEDBACK_URL)};
        // Escape works in two stages. The first closes the menu but leaves the focus on the bar,
        // the second gives it back to the control.
        QTest::newRow("escape closes the menu") << QList<int>{altF, Qt::Key_Escape} << "" << "" << "bar"
                                                << QList<QUrl>{};
        QTest::newRow("escape again leaves the bar") << QList<int>{altF, Qt::Key_Escape, Qt::Key_Escape} << "" << ""
                                                     << "control" << QList<QUrl>{};
    }

    void menuBarByKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(QString, focus);
        QFETCH(QList<QUrl>, opened);
        MenuBar *bar = m_window->menuBar;
        // Earlier cases hid and restored it while it kept the platform's
        // focus, which activates it no more: the keys go to the active window.
        QApplication::setActiveWindow(m_window.get());
        QTRY_VERIFY(m_window->isActiveWindow());
        QWidget *control = m_window->homeInterface->z3i8zeInfoCard->updateButton;
        // Given as if by the Tab key, because the focus mark shows for a focus that came from the
        // keyboard. The end of the case needs a mark that was there before.
        control->setFocus(Qt::TabFocusReason);
        QVERIFY(lumetta::FocusMark::of(control)->isShown());

        testsupport::UrlCatcher urls({"https"});
        for (int combined : keys) {
            const QKeyCombination key = QKeyCombination::fromCombined(combined);
            // Sent to the window and not to a widget, so the keys take the same way as real ones:
            // to an open menu, a shortcut or whatever has the focus.
            QTest::keyClick(m_window->windowHandle(), key.key(), key.keyboardModifiers());
        }
        auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        const QHash<QMenu *, QString> names{{bar->fileMenu, "File"}, {bar->helpMenu, "Help"}};
        // With no menu open the pointer is null, the lookup finds nothing, and the result is the
        // empty name the table uses for that.
        QCOMPARE(names.value(open), menu);
        QCOMPARE(open && open->activeAction() ? open->activeAction()->text() : QString(), item);
        QCOMPARE(urls.urls, opened);
        if (focus == QLatin1String("bar")) {
            QCOMPARE(QApplication::focusWidget(), bar);
        } else if (focus == QLatin1String("control")) {
            // Waited for, since the focus comes back after the menu has closed. The mark must be
            // back as well, or a keyboard user would lose track of the place.
            QTRY_COMPARE(QApplication::focusWidget(), control);
            QVERIFY(lumetta::FocusMark::of(control)->isShown());
        }
        // Out of the bar for the next row.
        while (QApplication::activePopupWidget() || QApplication::focusWidget() == bar)
            QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
    }

    void openFile_data()
    {
        QTest::addColumn<QString>("chosen");
        // An empty path is what a cancelled dialog returns.
        QTest::newRow("cancelled") << QString();
        QTest::newRow("a batch file") << "batch.txt";
    }

    void openFile()
    {
        QFETCH(QString, chosen);
        if (!chosen.isEmpty()) {
            // The table holds the bare name. The work folder is known here, so the complete path
            // is made now and the file written to it.
            chosen = m_work.filePath(chosen);
            QVERIFY(testsupport::writeFile(chosen, "clip,https://media.example.org/clip.m3u8\n"));
        }

        // The home page left scrolled to its end.
        HomeInterface *home = m_window->homeInterface;
        m_window->switchTo(home);
        QTRY_COMPARE(home->pos(), QPoint(0, 0));
        home->verticalScrollBar()->setValue(home->verticalScrollBar()->maximum());
        // The end position is kept for the cancelled row, which must not move the page.
        const int end = home->verticalScrollBar()->value();
        m_window->switchTo(m_window->taskInterface);
        QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->taskInterface);
        LineEdit *address = m_window->homeInterface->basicSettingCard->urlLineEdit();
        // Stands for what the user had entered: cancelling must leave it, choosing a file must
        // replace it.
        address->setText(QStringLiteral("typed before"));
        QStringList asked;
        // Takes the place of the file dialog and notes what it was asked with, including whether
        // the window itself is the parent.
        m_window->setOpenFileDialog([&](QWidget *parent, const QString &caption, const QString &folder,
                                        const QString &filter) {
            asked = {parent == m_window.get() ? "window" : "other", caption, folder, filter};
            return chosen;
        });
        m_window->menuBar->openFileAct->trigger();
        // Taken out before the checks, because the function refers to local variables of this slot
        // and must not outlive them.
        m_window->setOpenFileDialog({});

        // The dialog starts in the folder set for saving, and the first filter is the one
        // preselected.
        QCOMPARE(asked, (QStringList{"window", "Open File", cfg().get(cfg().saveFolder).toString(),
                                     "Text Files (*.txt);;D3O8 Files (*.m3u8 *.m3u);;MPD Files (*.mpd)"}));
        // Cancelled means untouched: the same text, the same page and the same scroll position.
        if (chosen.isEmpty()) {
            QCOMPARE(address->text(), QStringLiteral("typed before"));
            QCOMPARE(m_window->stackedWidget->currentWidget(), m_window->taskInterface);
            QCOMPARE(home->verticalScrollBar()->value(), end);
        } else {
            QCOMPARE(address->text(), chosen);
            QTRY_COMPARE(m_window->stackedWidget->currentWidget(), m_window->homeInterface);
            // The page where it was left, but the address chosen in sight.
            QTRY_VERIFY(home->viewport()->rect().contains(
                QRect(address->mapTo(home->viewport(), QPoint()), address->size())));
        }
        // Cleared for the cases that follow, which share this page.
        address->clear();
        home->verticalScrollBar()->setValue(0);
    }

    void closingHidesWhileATrayExists()
    {
        // The menu's action and close() are both tried, since both have to end in hiding. The tray
        // icon must stay, or there would be no way back to the window.
        m_window->menuBar->closeWindowAct->trigger();
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_window->systemTrayIcon->isVisible());
        m_window->show();
        m_window->close();
        QVERIFY(!m_window->isVisible());
    }

    // The clipboard holds the text before the box asks; a later error while
    // the box is open replaces the text but opens no second box.
    void unhandledError()
    {
        int boxesSeen = 0;
        QString clipboardWhenAsked;
        testsupport::UrlCatcher urls({"https"});
        const bool came = answerBox(m_window.get(), 
            [&] {
                // The handling is queued, so nothing has happened when the emit returns. `act` has
                // to wait here until the box was seen.
                emit signalBus()->appErrorSig(QStringLiteral("trace\n\nruntime_error: boom"));
                QTRY_VERIFY_WITH_TIMEOUT(boxesSeen > 0, 10000);
            },
            [&](MessageBox *box) {
                ++boxesSeen;
                // Read while the box is open, which shows that the text was copied first and that
                // the user can paste it whatever the answer.
                clipboardWhenAsked = QApplication::clipboard()->text();
                QCOMPARE(box->titleLabel->text(), QStringLiteral("Unhandled exception occurred"));
                // A second error from within the open box. The box is still waiting for its answer
                // at this point.
                emit signalBus()->appErrorSig(QStringLiteral("second"));
                // The queued error has been handled once its text is on the clipboard.
                QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(), QStringLiteral("second"), 10000);
                QCOMPARE(openBoxes(m_window.get()).size(), 1);
            },
            true);
        QVERIFY(came);
        QCOMPARE(boxesSeen, 1);
        QCOMPARE(clipboardWhenAsked, QStringLiteral("trace\n\nruntime_error: boom"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("second"));
        // OK leads to the feedback page, and once only, although two errors came.
        QCOMPARE(urls.urls, QList<QUrl>{QUrl(FEEDBACK_URL)});
    }

    void databaseAnswersReachTheirSlot()
    {
        QThread *answeredOn = nullptr;
        QVariant data;
        // The answer is handed back to the thread that asked, though the query runs elsewhere. The
        // function writes to local variables, so the slot has to wait for it before it may end.
        sqlRequest("taskService", "count", [&](const QVariant &value) {
            answeredOn = QThread::currentThread();
            data = value;
        });
        // The thread pointer also serves as the sign that the answer has come: it is null until
        // then.
        QTRY_VERIFY(answeredOn);
        QCOMPARE(answeredOn, QThread::currentThread());
        QVERIFY(data.isValid());
    }

    // What the kept file stores after the start reaches the task page's
    // lists, and a kept delete's removals reach the files.
    void keptWritesReachThePageAndTheFiles()
    {
        DatabaseThread *thread = m_window->databaseThread;
        StoredTaskCardView *finished = m_window->taskInterface->successTaskView;
        const TaskPtr later = taskNamed("stored later");
        // The status decides the list, and the finished one is where the task is looked for.
        later->status = TaskStatus::SUCCESS;
        emit thread->keptTasksStoredLater({later});
        QTRY_VERIFY(finished->rows.find(later->id));
        // A delete arrives as ids alone, so the row has to be found by the task's id.
        emit thread->keptTasksDeletedLater({later->id});
        QTRY_VERIFY(!finished->rows.find(later->id));

        const TaskPtr deleted = taskNamed("deleted at the last quit");
        deleted->status = TaskStatus::SUCCESS;
        deleted->saveFolder = m_work.filePath(QStringLiteral("kept delete"));
        const QString video = QDir(deleted->saveFolder).filePath(deleted->fileName + QStringLiteral(".mp4"));
        QVERIFY(QDir().mkpath(deleted->saveFolder));
        // A real file in the work folder this time, since the check at the end is that it is gone
        // from the disk.
        QVERIFY(testsupport::writeFile(video, "video"));
        // Taken after the file is written, because the mark is made from the file itself.
        deleted->videoMark = fileMark(video);
        QVERIFY(!deleted->videoMark.isEmpty());
        SqlRequest write(QStringLiteral("taskService"), QStringLiteral("removeById"), {},
                         {{QStringLiteral("id"), deleted->id}});
        // The request carries what is to be removed along with it: the videos of these tasks. The
        // store's answer can then start the removal without the tasks being looked up again.
        write.carried = TaskDeletion::carried(TaskFileRemover::Video, {deleted});
        // Nothing was really deleted from the store. The signal stands for a write that went
        // through, and it is what sets off the removal.
        emit thread->keptWriteStored(write, {});
        // Waited for, so the removal may finish after the signal has been handled.
        QTRY_VERIFY(!QFileInfo::exists(video));
    }

    void translatedTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("navigation");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QStringList>("trayMessage");
        QTest::newRow("zh_CN") << "zh_CN" << QStringList{"主页", "任务", "赞助", "设置"} << "关闭"
                               << QStringList{"任务完成", "\"clip\"下载成功"};
        QTest::newRow("zh_HK") << "zh_HK" << QStringList{"主頁", "任務", "贊助", "設定"} << "關閉"
                               << QStringList{"任務完成", "\"clip\"下載成功"};
    }

    void translatedTexts()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, navigation);
        QFETCH(QString, close);
        QFETCH(QStringList, trayMessage);

        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/app/i18n/app.%1.qm").arg(locale)));
        QCoreApplication::installTranslator(&translator);
        // A second window, because the shared one took its texts in English when it was made. It
        // has to be built while the translator is installed.
        MainWindow window;
        window.setTrayAvailable([] { return true; });
        NavigationBar *bar = window.navigationInterface;
        const QStringList texts{qobject_cast<NavigationPushButton *>(bar->widget(QStringLiteral("packageInterface")))->text(),
                                qobject_cast<NavigationPushButton *>(bar->widget(window.taskInterface->objectName()))->text(),
                                qobject_cast<NavigationPushButton *>(bar->widget(QStringLiteral("sponsor")))->text(),
                                qobject_cast<NavigationPushButton *>(bar->widget(QStringLiteral("settingInterface")))->text()};
        QString closeText;
        answerBox(&window, [&] { window.showMessageBox("Title", "Content"); },
                  [&](MessageBox *box) { closeText = box->cancelButton->text(); });
        QSignalSpy shown(window.systemTrayIcon, &SystemTrayIcon::messageShown);
        // Called on this window directly. A signal from the service would reach the shared window
        // as well.
        window.onDownloadFinished(taskNamed("clip"), true, QString());
        // Everything has been gathered by now, so the translator goes before the first comparison
        // and a failing row does not leave it installed.
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(texts, navigation);
        QCOMPARE(closeText, close);
        QCOMPARE(shown.size(), 1);
        // The message's first two arguments are the title and the text.
        QCOMPARE((QStringList{shown.first().at(0).toString(), shown.first().at(1).toString()}), trayMessage);
        // The task page is known by its translated title.
        QCOMPARE(window.taskInterface->objectName(), navigation.at(1));
    }

    // The window's exit releases the store. Without a tray the close quits.
    void closeWithoutTrayQuitsOnce()
    {
        // Turns the close into a quit, the opposite of closingHidesWhileATrayExists().
        m_window->setTrayAvailable([] { return false; });
        // Connects the quit to the window's clean-up, so that it runs when exec() is about to
        // return.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, m_window.get(), &MainWindow::onExit);
        QSignalSpy aboutToQuit(qApp, &QCoreApplication::aboutToQuit);
        // Qt warns when a database connection is removed while something still uses it. Such a
        // warning fails the case, so the order in which the exit lets go of the store is checked
        // as well.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("removeDatabase|still in use")));
        // Waits for the event loop: the action is triggered as the first thing inside exec(),
        // which would not return otherwise.
        QTimer::singleShot(0, m_window->menuBar->closeWindowAct, &QAction::trigger);
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(aboutToQuit.size(), 1);
        QVERIFY(!m_window->systemTrayIcon->isVisible());
        // The connection's name is free again, which the next cases need in order to open the
        // store anew.
        QVERIFY(!QSqlDatabase::contains(DBInitializer::CONNECTION_NAME));
        QVERIFY(!m_window->databaseThread);
        // The signal has already run it once. By now the database thread is gone, so a second call
        // has to find nothing left to do.
        m_window->onExit(); // once only
    }

    // Last, after the window above has ended: a window of its own. Another
    // program holds the store while a download finishes, and the
    // program quits with another download still running, which ends when it
    // will (a session manager kills the program a few seconds after asking it
    // to end): the finished task is in the kept file before the downloads
    // are asked to end.
    void quitKeepsTheWaitingTaskBeforeEndingDownloads()
    {
        m_window.reset();
        QVERIFY(DBInitializer::init());
        // Taken after the store was opened, which itself needs access to it, and before the window
        // is made. From here on the window's writes have to wait.
        testsupport::StoreLock lock(DB_PATH());
        QVERIFY(lock.taken());
        const auto window = std::make_unique<MainWindow>();
        // A program made for these tests takes the downloader's place. It is told through
        // environment variables how to behave.
        cfg().set(cfg().z3i8zePath, QStringLiteral(CADMORA_STANDIN_DOWNLOADER));
        const QString folder = m_work.filePath(QStringLiteral("videos"));
        QVERIFY(QDir().mkpath(folder));
        const QString record = m_work.filePath(QStringLiteral("kept when asked to end.json"));
        const auto start = [this, &folder](const QString &name) {
            // No stream: the stand-in writes a placeholder video.
            return z3i8zeService()->startRun({m_work.filePath(QStringLiteral("no stream")),
                                            Z3I8ZECommand::SAVE_NAME.command(name),
                                            Z3I8ZECommand::SAVE_DIR.command(folder),
                                            Z3I8ZECommand::TMP_DIR.command(folder)});
        };
        {
            QSignalSpy running(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                                  &Z3I8ZEService::progressChanged));
            // Kept outside the block below, so that the result can be checked after the scenario
            // has ended.
            bool started = false;
            {
                // The scenario covers the launch of the first download alone. Asked to end, that
                // one looks at the kept file and records what it finds, and goes on for a while.
                // The second download starts without it and ends normally.
                const testsupport::Scenario standin("hold", {{"STANDIN_TERM_LOOK_AT", KEPT_WRITES_PATH().toLocal8Bit()},
                                                             {"STANDIN_TERM_RECORD", record.toLocal8Bit()}});
                started = start(QStringLiteral("stubborn"));
            }
            QVERIFY(started);
            // Its progress shows: it has taken the request to end in hand.
            QVERIFY(running.wait(20000));
        }
        // Made after the first download is under way, so the first entry it records is the end of
        // "clip".
        QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
        QVERIFY(start(QStringLiteral("clip")));
        QVERIFY(finished.wait(20000));
        const TaskPtr clip = finished.first().first().value<TaskPtr>();
        QCOMPARE(clip->fileName, QStringLiteral("clip"));
        // The second argument says whether the download succeeded. A failed one would test another
        // write than the one meant here.
        QVERIFY(finished.first().at(1).toBool());
        const QStringList waiting{QStringLiteral("add clip")};
        // Its write waits for the lock: in the kept file from its first
        // refusal on, one short try of the store after it was told.
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::keptWrites(KEPT_WRITES_PATH()), waiting, 20000);

        // The lock is still held, so the store cannot take the task during the quit and the kept
        // file is its only place.
        window->onExit();
        QVERIFY(QFileInfo::exists(record));
        QVERIFY2(QFileInfo(record).size() > 0, "No kept file when the downloads were asked to end");
        QCOMPARE(testsupport::keptWrites(record), waiting);
        QList<SqlRequest> kept;
        // Read with the program's own reader too, which shows that the file was complete at that
        // moment and not half written.
        QCOMPARE(KeptWritesFile(record).load(&kept), KeptWritesFile::Load::Loaded);
        // The id proves that it is the very task that finished, and not another with the same
        // name.
        QCOMPARE(kept.first().params.value(QStringLiteral("task")).value<TaskPtr>()->id, clip->id);
    }

    void quitShowsRecordingsBeingSaved_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("window on screen") << false;
        // No tray shows messages here: the window comes back to tell it.
        QTest::newRow("window hidden") << true;
    }

    // After the window above, with one of its own. A quit waits for the
    // recording it stops to save what it recorded, and says so meanwhile:
    // the window goes on drawing, with a toast that tells how many are still
    // being saved, and the recording's card says it is being saved, its Stop
    // not to be pressed. An error told meanwhile opens no box that would
    // hold the quit. Nothing is killed: the quit ends once the merge is done.
    void quitShowsRecordingsBeingSaved()
    {
        QFETCH(bool, hidden);
        m_window.reset();
        QVERIFY(DBInitializer::init());
        const auto window = std::make_unique<MainWindow>();
        // No tray, so a window that was hidden has no other way to tell about the wait and must
        // show itself.
        window->setTrayAvailable([] { return false; });
        cfg().set(cfg().z3i8zePath, QStringLiteral(CADMORA_STANDIN_DOWNLOADER));
        // A live playlist, no end tag in it; read from the disk, as the
        // cases before have quit the application, which ends every fetch.
        const QString playlist = m_work.filePath(QStringLiteral("live.m3u8"));
        QVERIFY(testsupport::writeFile(playlist, "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n"
                                                 "#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:2.0,\nseg0.ts\n"));
        // A folder for each row, so the second row does not find the files of the first.
        const QString folder = m_work.filePath(QStringLiteral("recordings %1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        // Half a second longer than the time a download is granted to end. A quit that gave up at
        // that limit would come back before the merge is done.
        constexpr int kMergeMs = Z3I8ZEService::kEndGraceMs + 500;
        QSignalSpy recording(z3i8zeService(), qOverload<const TaskPtr &, const LiveDownloadProgressInfo &>(
                                                &Z3I8ZEService::progressChanged));
        bool started = false;
        {
            // Its merge saves nothing here; how long it takes is what counts.
            const testsupport::Scenario standin(
                "live", {{"STANDIN_MERGE_AT_END_MS", QByteArray::number(kMergeMs)}, {"STANDIN_FFMPEG", "false"}});
            started = z3i8zeService()->startRun(
                {playlist,
                 Z3I8ZECommand::SAVE_NAME.command(QStringLiteral("show")), Z3I8ZECommand::SAVE_DIR.command(folder),
                 Z3I8ZECommand::TMP_DIR.command(folder), Z3I8ZECommand::LIVE_REAL_TIME_MERGE.command(false)});
        }
        QVERIFY(started);
        QVERIFY(recording.wait(20000));
        const TaskPtr task = recording.first().first().value<TaskPtr>();
        // Follows from the playlist without an end tag: the run has to be recognised as a
        // recording, or the quit would not wait for a merge.
        QVERIFY(task->isLive);
        // The task page is brought up first, because the card is looked for there.
        window->onSwitchToTaskInterface();
        if (hidden) {
            window->hide();
        } else {
            window->show();
            QTRY_VERIFY(window->taskInterface->downloadingTaskView->findCard(task));
        }

        // Seen while the quit waits: only a window whose events go on sees it.
        QString toldTitle;
        QString toldContent;
        // These start at the value that fails the checks below. If no event is handled during the
        // quit, or the card is not found, the case fails and does not pass by default.
        bool shownWhileWaiting = false;
        QImage drawn;
        QString cardSays;
        bool stopPressable = true;
        // Sent 200 ms into the quit and so before the look at 500 ms. A box opened for it would
        // run its own event loop and hold the quit.
        QTimer::singleShot(200, window.get(), [] { emit signalBus()->appErrorSig(QStringLiteral("told in the wait")); });
        // onExit() does not return until the recording is saved, so what shows in between has to
        // be collected from a timer that fires inside it.
        QTimer::singleShot(500, window.get(), [&] {
            for (const StateToolTip *toast : window->findChildren<StateToolTip *>()) {
                if (toast->isVisible()) {
                    toldTitle = toast->title;
                    toldContent = toast->content;
                }
            }
            shownWhileWaiting = window->isVisible();
            drawn = window->grab().toImage();
            if (auto *card = qobject_cast<LiveDownloadingTaskCard *>(
                    window->taskInterface->downloadingTaskView->findCard(task))) {
                // Read from the card while the merge is running; after the quit the state would be
                // another one.
                cardSays = card->statusLabel->text();
                stopPressable = card->stopButton->isEnabled();
            }
        });
        // Opened just before the quit, so the search for killed downloads below is about this
        // quit.
        testsupport::LogTail downloadLog(z3i8zeService()->downloadLogFile());
        QElapsedTimer elapsed;
        elapsed.start();
        window->onExit();
        // 500 ms less than the merge takes, as the two clocks do not start together. What remains
        // is exactly kEndGraceMs, the least that a quit which waited must have taken.
        QVERIFY2(elapsed.elapsed() >= kMergeMs - 500, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(toldTitle, QStringLiteral("Saving recordings"));
        QCOMPARE(toldContent, QStringLiteral("Still being saved: 1. Cadmora closes once they are."));
        QVERIFY(shownWhileWaiting);
        QCOMPARE(cardSays, QStringLiteral("Saving"));
        QVERIFY(!stopPressable);
        // Looks for boxes of any state, hidden ones included, so the error sent during the wait
        // must not have made one at all.
        QVERIFY(window->findChildren<MessageBox *>().isEmpty());
        QVERIFY(!drawn.isNull());
        // Pictures for a person to look at. They are written only where the variable names a
        // folder, and no check depends on them.
        if (qEnvironmentVariableIsSet("CADMORA_SAVE_SHOTS"))
            drawn.save(QDir(qEnvironmentVariable("CADMORA_SAVE_SHOTS"))
                           .filePath(QStringLiteral("quit-saving-%1.png").arg(QTest::currentDataTag())));
        // Gone with the quit; nothing was killed.
        QVERIFY(window->findChildren<StateToolTip *>().isEmpty());
        QCOMPARE(downloadLog.entries(QStringLiteral("WARNING")).filter(QStringLiteral("Killing")), QStringList());
        // The merge saved nothing, so the recording counts as failed, and the reason told has to
        // say that what was recorded is still in its folder.
        QCOMPARE(task->status, TaskStatus::FAILED);
        QCOMPARE(RunOutcome::toldFailure(*task),
                 RunOutcome::failureMessage(task->fileName,
                                            QStringLiteral("the program was closed before the recording was saved; "
                                                           "what was recorded stays in its folder")));
    }

private:
    // Members are destroyed in reverse order: the window goes first, then the server it asks, then
    // the folder that holds its files.
    testsupport::ScopedWorkDir m_work;
    testsupport::HttpTestServer m_server;
    std::unique_ptr<MainWindow> m_window;
};

// Written out in place of QTEST_MAIN because the platform is read when QApplication is made, so
// the variable has to be set before that.
int main(int argc, char *argv[])
{
    // A desktop-sized screen, where the window opens at its own size: the
    // offscreen platform's own screen is smaller.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" CADMORA_TEST_DATA_DIR "/app_ui/data/desktop_screen.json");
    // Made before the test object and so destroyed after it, as widgets must not outlive the
    // application.
    QApplication app(argc, argv);
    tst_MainWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_main_window.moc"
