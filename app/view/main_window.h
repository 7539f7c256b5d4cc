#pragma once

#include "app/store/entity/task.h"
#include "toolkit/window/sorvel_window.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QCloseEvent;
class QResizeEvent;
class SplashScreen;

namespace cadmora {

class DatabaseThread;
struct OpenFailure;
class HomeInterface;
class MenuBar;
class SettingInterface;
class PageTopBars;
class StoreLockBar;
class StoreRefusalBar;
class SystemTrayIcon;
class TaskFailureBar;
class TaskInterface;
class VersionService;
struct LoadFailure;
struct SqlResponse;

inline constexpr QSize kMainWindowSize{960, 773};
inline constexpr int kMainWindowMinimumWidth = 760;
inline constexpr QSize kSplashIconSize{106, 106};
// Room between the window's title and the menu bar in the title band.
inline constexpr int kMenuBarSpacing = 12;
// How long the exit waits for the stored results still queued, a result that
// waits for a store locked by another program included; the writes still
// waiting then are kept for the next start.
inline constexpr int kStoreDrainMs = 5000;

// The first geometry of a window that wants `size` on a screen whose free
// area is `available`: centred in it and never larger than it, so that its
// title bar is on the screen whatever the zoom.
QRect firstPlacement(const QRect &available, const QSize &size);

// Asks for one existing file: (parent, caption, start folder, filter) to the
// chosen path, empty when cancelled.
using OpenFileDialog = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;

// The application's only top-level window: navigation bar, home, task and
// settings pages, menu bar and tray icon. It turns the services' and the
// signal bus's events into notifications and releases downloads and the
// store at exit.
class MainWindow : public MSSorvelWindow
{
    Q_OBJECT
public:
    // The filter of "Open File": batch files, playlists and manifests.
    static const QString OPEN_FILE_FILTER;

    MainWindow();
    ~MainWindow() override;

    void connectSignalToSlot();
    void initNavigation();
    void initWindow();
    void initDatabase();
    void initMenuBar();

    void onDataFetched(const cadmora::SqlResponse &response);
    void onAppError(const QString &message);
    void onAppMessage(const QString &message);
    void showMessageBox(const QString &title, const QString &content, bool showYesButton = false,
                        const std::function<void()> &yesSlot = {});
    void checkUpdate(bool ignore = false);
    void onVersionInfoFetched(bool success, bool ignore = false);
    // A check the user asked for that could not be made says so, and why.
    void onVersionCheckFailed(const cadmora::LoadFailure &failure, bool ignore = false);
    void onDownloadFinished(const cadmora::TaskPtr &task, bool success, const QString &errorMsg);
    void onTaskNotStored(const cadmora::TaskPtr &task, const QString &reason);
    // Another program holds the store: `tasks` finished tasks wait.
    void onStoreLockWaiting(int tasks);
    void onStoreLockEnded();
    // The file of writes kept from the last session could not be read: moved
    // to `aside`, or left where it is when `aside` is empty.
    void onKeptWritesUnreadable(const QString &path, const QString &why, const QString &aside);
    void onSystemTrayMessageClicked();
    void onSwitchToTaskInterface();
    // The settings page, at the downloader's path.
    void onSwitchToDownloaderSetting();
    void onInitFinished();
    void support();
    // A link a toolkit widget opened by itself found no program: told on the page on show.
    void onUrlNotOpened(const QUrl &url, const cadmora::OpenFailure &failure);
    void openFile();
    // Runs once, however often the application is told to quit.
    void onExit();

    // Seams for tests: the file dialog of "Open File" and whether the desktop
    // has a tray (without one, closing the window quits, since a hidden
    // window could not be brought back).
    void setOpenFileDialog(OpenFileDialog dialog);
    void setTrayAvailable(std::function<bool()> isAvailable);
    // Whether the desktop's tray shows messages at all (some have a tray
    // without notifications); without, a failed download is told in a bar.
    void setTrayMessagesSupported(std::function<bool()> isSupported);

    QPointer<DatabaseThread> databaseThread;
    SplashScreen *splashScreen = nullptr;
    // Shared with the release check on the thread pool, which may outlive the window.
    std::shared_ptr<VersionService> versionManager;
    HomeInterface *homeInterface = nullptr;
    TaskInterface *taskInterface = nullptr;
    SettingInterface *settingInterface = nullptr;
    SystemTrayIcon *systemTrayIcon = nullptr;
    MenuBar *menuBar = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Centres the window in the primary screen's free area, its size and its
    // minimum size bounded by that area.
    void fitToScreen();
    // Tab reaches the navigation's items first, top to bottom, then the page
    // on show.
    void _initKeyboardFocus();
    // Opens a web page; a failure is told on the page on show.
    void openWebPage(const QString &url);

    OpenFileDialog m_openFileDialog;
    std::function<bool()> m_isTrayAvailable;
    std::function<bool()> m_trayShowsMessages;
    bool m_errorBoxOpen = false;
    // Over the pages, whichever shows, in the band at its foot.
    PageTopBars *m_storeBars = nullptr;
    StoreRefusalBar *m_storeRefusals = nullptr;
    // Tasks kept at the last quit that the store refused again.
    StoreRefusalBar *m_keptRefusals = nullptr;
    // Deletes the store refused: the tasks stay.
    StoreRefusalBar *m_deleteRefusals = nullptr;
    StoreLockBar *m_storeLock = nullptr;
    // Failed downloads, where no tray message can tell them.
    TaskFailureBar *m_failures = nullptr;
    bool m_exited = false;
};

} // namespace cadmora
