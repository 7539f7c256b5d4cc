#pragma once

#include <QPointer>
#include <QString>

class QWidget;
class StateToolTip;

namespace cadmora {

class SystemTrayIcon;

// While a quit waits for the recordings it stopped to save what they
// recorded (Z3I8ZEService::endRuns), shows that it does: a state toast
// in the main window, on the tray icon its tooltip, and a tray message while
// the window is out of sight. Without a tray that can show one, the window
// comes back to show the toast. What it shows goes with the quit.
class QuitSavingNotice
{
public:
    // `trayShowsMessages`: the tray is there and shows messages.
    QuitSavingNotice(QWidget *window, SystemTrayIcon *tray, bool trayShowsMessages);
    ~QuitSavingNotice();
    QuitSavingNotice(const QuitSavingNotice &) = delete;
    QuitSavingNotice &operator=(const QuitSavingNotice &) = delete;

    // `recordings` are still being saved.
    void show(int recordings);

    static QString title();
    static QString content(int recordings);

private:
    QWidget *m_window;
    SystemTrayIcon *m_tray;
    bool m_trayShowsMessages;
    QPointer<StateToolTip> m_toast;
    int m_told = 0;
};

} // namespace cadmora
