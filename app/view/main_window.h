#pragma once

#include "app/common/database/entity/task.h"
#include "toolkit/window/sorvel_window.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QCloseEvent;
class QResizeEvent;
class SplashScreen;

namespace cadmora {

class DatabaseThread;
class HomeInterface;
class MenuBar;
class SystemTrayIcon;
class TaskInterface;
class VersionService;
struct SqlResponse;

inline constexpr QSize kMainWindowSize{960, 773};
inline constexpr int kMainWindowMinimumWidth = 760;
inline constexpr QSize kSplashIconSize{106, 106};
// Room between the window's title and the menu bar in the title band.
inline constexpr int kMenuBarSpacing = 12;
// How long the exit waits for the stored results still queued.
inline constexpr int kDatabaseDrainMs = 5000;

// Asks for one existing file: (parent, caption, start folder, filter) to the
// chosen path, empty when cancelled.
using OpenFileDialog = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;

// The application's only top-level window: navigation bar, home and task
// pages, menu bar and tray icon. It turns the services' and the signal bus's
// events into notifications and releases downloads and the database at exit.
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
    void onDownloadFinished(const cadmora::TaskPtr &task, bool success, const QString &errorMsg);
    void onSystemTrayMessageClicked();
    void onSwitchToTaskInterface();
    void onInitFinished();
    void support();
    void openFile();
    // Runs once, however often the application is told to quit.
    void onExit();

    // Seams for tests: the file dialog of "Open File" and whether the desktop
    // has a tray (without one, closing the window quits, since a hidden
    // window could not be brought back).
    void setOpenFileDialog(OpenFileDialog dialog);
    void setTrayAvailable(std::function<bool()> isAvailable);

    QPointer<DatabaseThread> databaseThread;
    SplashScreen *splashScreen = nullptr;
    // Shared with the release check on the thread pool, which may outlive the window.
    std::shared_ptr<VersionService> versionManager;
    HomeInterface *homeInterface = nullptr;
    TaskInterface *taskInterface = nullptr;
    SystemTrayIcon *systemTrayIcon = nullptr;
    MenuBar *menuBar = nullptr;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *event) override;

private:
    OpenFileDialog m_openFileDialog;
    std::function<bool()> m_isTrayAvailable;
    bool m_errorBoxOpen = false;
    bool m_exited = false;
};

} // namespace cadmora
