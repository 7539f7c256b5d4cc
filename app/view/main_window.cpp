#include "main_window.h"

#include "app/common/concurrent/task_executor.h"
#include "app/common/config.h"
#include "app/common/icon.h"
#include "app/common/setting.h"
#include "app/common/signal_bus.h"
#include "app/common/utils.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/cut_recordings_bar.h"
#include "app/components/menu_bar.h"
#include "app/components/open_failure_bar.h"
#include "app/components/page_top_bars.h"
#include "app/components/quit_saving_notice.h"
#include "app/components/store_lock_bar.h"
#include "app/components/store_refusal_bar.h"
#include "app/components/system_tray_icon.h"
#include "app/components/task_failure_bar.h"
#include "app/components/unreadable_journal_bar.h"
#include "app/service/download_task_service.h"
#include "app/service/run/run_outcome.h"
#include "app/service/version_service.h"
#include "app/service/z3i8ze_service.h"
#include "app/store/database.h"
#include "app/view/home_interface.h"
#include "app/view/setting_interface.h"
#include "app/view/task_interface.h"
#include "toolkit/components/dialog_box/dialog.h"
#include "toolkit/components/dialog_box/folder_list_dialog.h"
#include "toolkit/components/layout/tab_order.h"
#include "toolkit/components/navigation/navigation_bar.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/line_edit.h"
#include "toolkit/window/splash_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSqlDatabase>
#include <QStackedWidget>
#include <QSystemTrayIcon>

namespace cadmora {

namespace {

QString platformOpenFileDialog(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    return lumetta::chooseFile(parent, caption, folder, filter);
}

} // namespace

QRect firstPlacement(const QRect &available, const QSize &size)
{
    const QSize fitting = size.boundedTo(available.size());
    return QRect(available.x() + available.width() / 2 - fitting.width() / 2,
                 available.y() + available.height() / 2 - fitting.height() / 2, fitting.width(), fitting.height());
}

const QString MainWindow::OPEN_FILE_FILTER = QStringLiteral(
    "Text Files (*.txt);;D3O8 Files (*.m3u8 *.m3u);;MPD Files (*.mpd)");

MainWindow::MainWindow()
    : MSSorvelWindow(nullptr)
    , m_openFileDialog(platformOpenFileDialog)
    , m_isTrayAvailable(&QSystemTrayIcon::isSystemTrayAvailable)
    , m_trayShowsMessages(&QSystemTrayIcon::supportsMessages)
{
    // The task page's stored lists ask the store while they are built.
    initDatabase();
    initWindow();

    versionManager = std::make_shared<VersionService>();
    homeInterface = new HomeInterface(this);
    taskInterface = new TaskInterface(this);
    connect(databaseThread, &DatabaseThread::storeReadWaiting, taskInterface, &TaskInterface::setHistoryWaiting);
    connect(databaseThread, &DatabaseThread::keptTasksStoredLater, taskInterface, &TaskInterface::showStoredLater);
    connect(databaseThread, &DatabaseThread::keptTasksDeletedLater, taskInterface, &TaskInterface::dropDeletedLater);
    connect(databaseThread, &DatabaseThread::tasksDeletedElsewhere, taskInterface, &TaskInterface::dropDeletedLater);
    settingInterface = new SettingInterface(this);
    systemTrayIcon = new SystemTrayIcon(this);
    m_failures = new TaskFailureBar(m_storeBars);

    connectSignalToSlot();
    initMenuBar();
    initNavigation();
    _initKeyboardFocus();
    // The navigation items have raised the least height, which a large zoom
    // can make taller than the screen.
    fitToScreen();
    onInitFinished();
}

MainWindow::~MainWindow() = default;

void MainWindow::connectSignalToSlot()
{
    connect(signalBus(), &SignalBus::micaEnableChanged, this, &MainWindow::setMicaEffectEnabled);
    connect(signalBus(), &SignalBus::switchToTaskInterfaceSig, this, &MainWindow::onSwitchToTaskInterface);
    connect(signalBus(), &SignalBus::switchToDownloaderSettingSig, this, &MainWindow::onSwitchToDownloaderSetting);
    // Queued: the hook may run inside the handler that threw, and the box's
    // own event loop must not run inside that unwinding.
    connect(signalBus(), &SignalBus::appErrorSig, this, &MainWindow::onAppError, Qt::QueuedConnection);
    connect(signalBus(), &SignalBus::appMessageSig, this, &MainWindow::onAppMessage);
    connect(signalBus(), &SignalBus::checkUpdateSig, this, [this] { checkUpdate(); });
    connect(signalBus(), &SignalBus::urlNotOpened, this, &MainWindow::onUrlNotOpened);
    connect(z3i8zeService(), &Z3I8ZEService::taskEnded, this, &MainWindow::onDownloadFinished);
    connect(z3i8zeService(), &Z3I8ZEService::taskNotStored, this, &MainWindow::onTaskNotStored);
    connect(systemTrayIcon, &QSystemTrayIcon::messageClicked, this, &MainWindow::onSystemTrayMessageClicked);
    connect(m_failures, &TaskFailureBar::showFailedRequested, this, [this] {
        switchTo(taskInterface);
        taskInterface->stackedWidget->setCurrentIndex(2);
    });
}

void MainWindow::initNavigation()
{
    addSubInterface(homeInterface, lumetta::SorvelIcon::HOME, QCoreApplication::translate("MainWindow", "Home"),
                    lumetta::SorvelIcon::HOME_FILL, lumetta::NavigationItemPosition::TOP, true);
    addSubInterface(taskInterface, Icon::CLOUD_DOWNLOAD, QCoreApplication::translate("MainWindow", "Task"),
                    Icon::CLOUD_DOWNLOAD_FILLED);
    navigationInterface->addItem(QStringLiteral("sponsor"), lumetta::SorvelIcon::HEART,
                                 QCoreApplication::translate("MainWindow", "Sponsor"), [this] { support(); }, false,
                                 lumetta::IconValue(), lumetta::NavigationItemPosition::BOTTOM);
    addSubInterface(settingInterface, Icon::SETTINGS, QCoreApplication::translate("MainWindow", "Settings"),
                    Icon::SETTINGS_FILLED, lumetta::NavigationItemPosition::BOTTOM);
}

void MainWindow::_initKeyboardFocus()
{
    // The items were made after the pages: by the order of making, Tab would
    // reach them after the page, right of which they stand.
    lumetta::setTabOrderFirst(lumetta::tabStopsAsLaidOut(navigationInterface));
}

void MainWindow::initWindow()
{
    resize(kMainWindowSize);
    setMinimumWidth(kMainWindowMinimumWidth);
    setWindowIcon(QIcon(QStringLiteral(":/app/images/logo.png")));
    setWindowTitle(APP_NAME);
    QApplication::setQuitOnLastWindowClosed(false);

    setCustomBackgroundColor(QColor(240, 244, 249), QColor(32, 32, 32));
    setMicaEffectEnabled(false);

    splashScreen = new SplashScreen(windowIcon(), this);
    splashScreen->setIconSize(kSplashIconSize);
    splashScreen->raise();

    fitToScreen();
    show();
    // On screen with the splash over it while the pages are built.
    QApplication::processEvents();
}

void MainWindow::fitToScreen()
{
    // A minimum beyond the free area would push the title bar or the
    // window's buttons off the screen, out of the user's reach.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize least = minimumSize().boundedTo(available.size());
    if (least != minimumSize())
        setMinimumSize(least);
    setGeometry(firstPlacement(available, size()));
}

void MainWindow::initDatabase()
{
    if (!QSqlDatabase::database(DBInitializer::CONNECTION_NAME, false).isOpen())
        DBInitializer::init();
    databaseThread = new DatabaseThread(QSqlDatabase::database(DBInitializer::CONNECTION_NAME, false), this);
    connect(sqlSignalBus(), &SqlSignalBus::dataFetched, this, &MainWindow::onDataFetched);
    // Ready before the first request: a wait for the lock may be told of
    // while the pages are still being built.
    m_storeBars = new PageTopBars(stackedWidget);
    m_storeRefusals = new StoreRefusalBar(m_storeBars);
    m_storeLock = new StoreLockBar(m_storeBars);
    connect(databaseThread, &DatabaseThread::storeLockWaiting, this, &MainWindow::onStoreLockWaiting);
    connect(databaseThread, &DatabaseThread::storeLockEnded, this, &MainWindow::onStoreLockEnded);
    connect(databaseThread, &DatabaseThread::keptFileTrouble, m_storeLock, &StoreLockBar::setKeptFileTrouble);
    m_keptRefusals = new StoreRefusalBar(m_storeBars, StoreRefusalBar::Fate::KeptForNextStart);
    // Kept writes and the downloads of a program that ended stay kept alike.
    const auto keptRefused = [this](const TaskPtr &task, const QString &reason) {
        m_keptRefusals->add(task->fileName, reason);
    };
    connect(databaseThread, &DatabaseThread::keptTaskRefused, m_keptRefusals, keptRefused);
    m_deleteRefusals = new StoreRefusalBar(m_storeBars, StoreRefusalBar::Fate::NotDeleted);
    connect(downloadTaskService(), &DownloadTaskService::deleteRefused, m_deleteRefusals,
            [this](const QList<TaskPtr> &tasks, const QString &reason) {
                QStringList names;
                names.reserve(tasks.size());
                for (const TaskPtr &task : tasks)
                    names << task->fileName;
                m_deleteRefusals->add(names, reason);
            });
    connect(z3i8zeService(), &Z3I8ZEService::recoveredTaskNotStored, m_keptRefusals, keptRefused);
    connect(z3i8zeService(), &Z3I8ZEService::journalUnreadable, new UnreadableJournalBar(m_storeBars),
            &UnreadableJournalBar::tell);
    connect(z3i8zeService(), &Z3I8ZEService::recordingsCut, new CutRecordingsBar(m_storeBars), &CutRecordingsBar::tell);
    connect(databaseThread, &DatabaseThread::keptWritesUnreadable, this, &MainWindow::onKeptWritesUnreadable);
    // A delete kept with its removals is carried out by whichever start stores it.
    connect(databaseThread, &DatabaseThread::keptWriteStored, downloadTaskService(),
            &DownloadTaskService::removeKeptDeleteFiles);
    // What the last quit left waiting is stored before the lists ask for theirs,
    // and so are the downloads that a program that ended left running.
    databaseThread->keepWritesIn(KEPT_WRITES_PATH());
    z3i8zeService()->recoverRuns();
}

void MainWindow::initMenuBar()
{
    menuBar = new MenuBar(this);
    // The bar lives in the title band, after the window's title.
    if (auto *bar = qobject_cast<SorvelTitleBar *>(titleBar)) {
        const int index = bar->hBoxLayout->indexOf(bar->titleLabel) + 1;
        bar->hBoxLayout->insertSpacing(index, kMenuBarSpacing);
        bar->hBoxLayout->insertWidget(index + 1, menuBar, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }

    connect(menuBar->openFileAct, &QAction::triggered, this, &MainWindow::openFile);
    connect(menuBar->closeWindowAct, &QAction::triggered, this, &QWidget::close);
    connect(menuBar->donateAct, &QAction::triggered, this, &MainWindow::support);
    connect(menuBar->docAct, &QAction::triggered, this, [this] { openWebPage(DOC_URL); });
    connect(menuBar->videoTutorialAct, &QAction::triggered, this, [this] { openWebPage(VIDEO_URL); });
    connect(menuBar->feedbackAct, &QAction::triggered, this, [this] { openWebPage(FEEDBACK_URL); });
    connect(menuBar->settingsAct, &QAction::triggered, this, [this] { switchTo(settingInterface); });
}

void MainWindow::onDataFetched(const SqlResponse &response)
{
    response.invoke();
}

void MainWindow::onAppError(const QString &message)
{
    QApplication::clipboard()->setText(message);
    // The text is in the log and on the clipboard; one box asks at a time.
    if (m_errorBoxOpen)
        return;
    m_errorBoxOpen = true;
    showMessageBox(QCoreApplication::translate("MainWindow", "Unhandled exception occurred"),
                   QCoreApplication::translate("MainWindow", "The error message has been written to the paste board "
                                                             "and log. Do you want to report?"),
                   true, [this] { openWebPage(FEEDBACK_URL); });
    m_errorBoxOpen = false;
}

void MainWindow::onAppMessage(const QString &message)
{
    // Any message brings the window back; one from a start with arguments
    // opens the home page first. A minimised window would stay in the task
    // bar after show() alone.
    if (message != QLatin1String("show"))
        switchTo(homeInterface);
    if (windowState() & Qt::WindowMinimized) {
        showNormal();
    } else {
        show();
        raise();
        activateWindow();
    }
}

void MainWindow::showMessageBox(const QString &title, const QString &content, bool showYesButton,
                                const std::function<void()> &yesSlot)
{
    // Once the program quits, a box would hold the quit's end in a loop of
    // its own, for an answer the quit does not wait for.
    if (m_exited)
        return;
    QPointer<MessageBox> box = new MessageBox(title, content, this);
    if (!showYesButton) {
        box->cancelButton->setText(QCoreApplication::translate("MainWindow", "Close"));
        box->yesButton->hide();
        box->buttonLayout->insertStretch(0, 1);
    }
    const bool accepted = box->exec();
    if (box)
        box->deleteLater();
    if (accepted && yesSlot)
        yesSlot();
}

void MainWindow::checkUpdate(bool ignore)
{
    const std::shared_ptr<VersionService> service = versionManager;
    TaskExecutor::runTask([service] { return service->checkRelease(); })
        ->then(this, [this, ignore](const QVariant &result) {
            const ReleaseCheck check = result.value<ReleaseCheck>();
            if (check.failure)
                onVersionCheckFailed(*check.failure, ignore);
            else
                onVersionInfoFetched(check.hasNewVersion, ignore);
        });
}

void MainWindow::onVersionCheckFailed(const LoadFailure &failure, bool ignore)
{
    // The check at start-up was not asked for: its failure stays in the log.
    if (ignore)
        return;
    showMessageBox(QCoreApplication::translate("MainWindow", "Cannot check for updates"),
                   QCoreApplication::translate("MainWindow", "The check for a newer version could not be made. %1.")
                       .arg(failure.text()));
}

void MainWindow::onVersionInfoFetched(bool success, bool ignore)
{
    if (success) {
        const QString content = QCoreApplication::translate("MainWindow", "A new version") + QLatin1Char(' ')
            + versionManager->lastestVersion() + QLatin1Char(' ')
            + QCoreApplication::translate("MainWindow", "is available. Do you want to download this version?");
        showMessageBox(QCoreApplication::translate("MainWindow", "Updates available"), content, true,
                       [this] { openWebPage(RELEASE_URL); });
    } else if (!ignore) {
        showMessageBox(QCoreApplication::translate("MainWindow", "No updates available"),
                       QCoreApplication::translate("MainWindow", "Cadmora has been updated to the latest version, "
                                                                 "feel free to use it."));
    }
}

void MainWindow::onDownloadFinished(const TaskPtr &task, bool success, const QString &errorMsg)
{
    // Told nowhere else: the failed list does not draw the eye.
    if (!m_isTrayAvailable() || !m_trayShowsMessages()) {
        if (!success)
            m_failures->add(RunOutcome::failureMessage(task->fileName, errorMsg));
        return;
    }
    const QString name = QLatin1Char('"') + task->fileName + QLatin1Char('"');
    if (success) {
        systemTrayIcon->showMessage(QCoreApplication::translate("MainWindow", "Task finished"),
                                    name + QCoreApplication::translate("MainWindow", "download successfully"),
                                    lumetta::InfoBarIcon::SUCCESS.icon());
        return;
    }
    // The words the task's own log ends with.
    systemTrayIcon->showMessage(QCoreApplication::translate("MainWindow", "Task failed"),
                                RunOutcome::failureMessage(task->fileName, errorMsg),
                                lumetta::InfoBarIcon::ERROR.icon());
}

void MainWindow::onTaskNotStored(const TaskPtr &task, const QString &reason)
{
    // The task stays on its list for this session, as the task page has it.
    m_storeRefusals->add(task->fileName, reason);
}

void MainWindow::onStoreLockWaiting(int tasks)
{
    m_storeLock->setWaiting(tasks);
}

void MainWindow::onStoreLockEnded()
{
    m_storeLock->end();
}

void MainWindow::onKeptWritesUnreadable(const QString &path, const QString &why, const QString &aside)
{
    const QString content = aside.isEmpty()
        ? QCoreApplication::translate("MainWindow",
                                      "The tasks kept from the last session in %1 could not be read (%2), nor moved "
                                      "aside. The file stays as it is; tasks that wait for the database in this "
                                      "session are lost if the program ends before they are stored.")
              .arg(QDir::toNativeSeparators(path), why)
        : QCoreApplication::translate("MainWindow",
                                      "The tasks kept from the last session in %1 could not be read (%2). The file "
                                      "was moved to %3, and none of them was stored.")
              .arg(QDir::toNativeSeparators(path), why, QDir::toNativeSeparators(aside));
    m_storeBars->add(m_storeBars->make(lumetta::InfoBarIcon::ERROR,
                                       QCoreApplication::translate("MainWindow", "Kept tasks unreadable"), content));
}

void MainWindow::onSystemTrayMessageClicked()
{
    switchTo(taskInterface);
    taskInterface->stackedWidget->setCurrentIndex(1);
}

void MainWindow::onSwitchToTaskInterface()
{
    taskInterface->stackedWidget->setCurrentIndex(0);
    switchTo(taskInterface);
}

void MainWindow::onSwitchToDownloaderSetting()
{
    switchTo(settingInterface);
    settingInterface->showDownloaderPath();
}

void MainWindow::resizeEvent(QResizeEvent *e)
{
    MSSorvelWindow::resizeEvent(e);
    if (splashScreen)
        splashScreen->resize(size());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
    // Asked at each close: a tray may come or go while the program runs.
    // exit(), not quit(): quit() first asks every window to close, which this
    // window declines.
    if (!m_isTrayAvailable())
        QCoreApplication::exit(0);
}

void MainWindow::onInitFinished()
{
    splashScreen->finish();
    systemTrayIcon->show();
    if (cfg().get(cfg().checkUpdateAtStartUp).toBool())
        checkUpdate(true);
}

void MainWindow::support()
{
    const QLocale locale = languageLocale(cfg().currentLanguage());
    openWebPage(locale.name() == QLatin1String("zh_CN") ? AFDIAN_URL : KOFI_URL);
}

void MainWindow::openWebPage(const QString &url)
{
    // Told where the user is looking: on the page on show.
    cadmora::openWebPage(url, stackedWidget->currentWidget());
}

void MainWindow::onUrlNotOpened(const QUrl &url, const OpenFailure &failure)
{
    showWebPageFailure(url.toDisplayString(), stackedWidget->currentWidget(), failure);
}

void MainWindow::openFile()
{
    const QString path = m_openFileDialog(this, QCoreApplication::translate("MainWindow", "Open File"),
                                          cfg().get(cfg().saveFolder).toString(), OPEN_FILE_FILTER);
    if (path.isEmpty())
        return;
    homeInterface->setDownloadLink(path);
    switchTo(homeInterface);
    // The page keeps its place: the address chosen is brought into sight.
    homeInterface->ensureWidgetVisible(homeInterface->basicSettingCard->urlLineEdit());
}

void MainWindow::onExit()
{
    if (m_exited)
        return;
    m_exited = true;

    // Ending the downloads may take seconds, and a session that ends kills
    // the program soon after asking: the writes still waiting are kept first.
    if (databaseThread)
        databaseThread->keepWaitingWrites();
    // Running downloads are ended (a recording as a stop is, its merge
    // waited for), and recorded for the next start to store: the quit waits
    // for no write of theirs. While recordings are saved the window and the
    // tray say so; the tray's menu would run a loop of its own in the wait.
    {
        QuitSavingNotice notice(this, systemTrayIcon, m_isTrayAvailable() && m_trayShowsMessages());
        const QSignalBlocker trayQuiet(systemTrayIcon);
        Z3I8ZEService *service = z3i8zeService();
        const QMetaObject::Connection told =
            connect(service, &Z3I8ZEService::savingAtQuit, this, [&notice](int recordings) { notice.show(recordings); });
        service->endRuns();
        // The end comes by the processes' events: they go on, and the window
        // is drawn, but nothing the user does is taken now. The quit's own
        // limit ends the wait, whatever comes meanwhile.
        while (service->isQuitting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
        disconnect(told);
    }
    systemTrayIcon->hide();
    // Results already asked to be stored are written before the connection
    // goes; the thread holds copies of it, so it ends first.
    if (databaseThread) {
        databaseThread->shutdown(kStoreDrainMs);
        delete databaseThread;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(DBInitializer::CONNECTION_NAME, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(DBInitializer::CONNECTION_NAME);
    lumetta::qconfig().save();
}

void MainWindow::setOpenFileDialog(OpenFileDialog dialog)
{
    m_openFileDialog = dialog ? std::move(dialog) : OpenFileDialog(platformOpenFileDialog);
}

void MainWindow::setTrayAvailable(std::function<bool()> isAvailable)
{
    m_isTrayAvailable = isAvailable ? std::move(isAvailable) : std::function<bool()>(&QSystemTrayIcon::isSystemTrayAvailable);
}

void MainWindow::setTrayMessagesSupported(std::function<bool()> isSupported)
{
    m_trayShowsMessages = isSupported ? std::move(isSupported) : std::function<bool()>(&QSystemTrayIcon::supportsMessages);
}

} // namespace cadmora
