#pragma once

#include <QSystemTrayIcon>

class SystemTrayMenu;

namespace cadmora {

// The application's icon in the system tray: "Show panel" brings the main
// window back, "Exit" quits. Not visible until shown.
class SystemTrayIcon : public QSystemTrayIcon
{
    Q_OBJECT
public:
    // Takes the window's icon as it is now; the window also owns the menu.
    explicit SystemTrayIcon(QWidget *parent);

    // Shows a notification (Qt's default time); also told by messageShown.
    void showMessage(const QString &title, const QString &msg, const QIcon &icon);

    SystemTrayMenu *menu;

signals:
    void messageShown(const QString &title, const QString &msg);

private:
    void _onActivated(QSystemTrayIcon::ActivationReason reason);
};

} // namespace cadmora
