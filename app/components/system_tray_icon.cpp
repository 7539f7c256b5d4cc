#include "system_tray_icon.h"

#include "app/common/signal_bus.h"
#include "toolkit/base/icon.h"
#include "toolkit/components/widgets/menu.h"

#include <QApplication>
#include <QCursor>

namespace cadmora {

SystemTrayIcon::SystemTrayIcon(QWidget *parent)
    : QSystemTrayIcon(parent)
{
    setIcon(parent->windowIcon());

    menu = new SystemTrayMenu(parent);
    auto *showAction = new lumetta::Action(QCoreApplication::translate("SystemTrayIcon", "Show panel"), menu);
    connect(showAction, &QAction::triggered, this, [] { emit signalBus()->appMessageSig(QStringLiteral("show")); });
    auto *exitAction = new lumetta::Action(QCoreApplication::translate("SystemTrayIcon", "Exit"), menu);
    connect(exitAction, &QAction::triggered, this, [] { QApplication::instance()->exit(); });
    menu->addActions({showAction, exitAction});

    // The tray of this platform pops a context menu with QMenu::popup, which
    // passes by the rounded menu's own opening: it is opened here instead.
    connect(this, &QSystemTrayIcon::activated, this, &SystemTrayIcon::_onActivated);
}

void SystemTrayIcon::showMessage(const QString &title, const QString &msg, const QIcon &icon)
{
    QSystemTrayIcon::showMessage(title, msg, icon);
    emit messageShown(title, msg);
}

void SystemTrayIcon::_onActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Context)
        menu->exec(QCursor::pos());
}

} // namespace cadmora
