#include "app/components/quit_saving_notice.h"

#include "app/components/system_tray_icon.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/components/widgets/state_tool_tip.h"

#include <QCoreApplication>
#include <QWidget>

namespace cadmora {

QuitSavingNotice::QuitSavingNotice(QWidget *window, SystemTrayIcon *tray, bool trayShowsMessages)
    : m_window(window)
    , m_tray(tray)
    , m_trayShowsMessages(trayShowsMessages)
{
}

QuitSavingNotice::~QuitSavingNotice()
{
    delete m_toast;
}

QString QuitSavingNotice::title()
{
    return QCoreApplication::translate("QuitSavingNotice", "Saving recordings");
}

QString QuitSavingNotice::content(int recordings)
{
    return QCoreApplication::translate("QuitSavingNotice", "Still being saved: %1. Cadmora closes once they are.")
        .arg(recordings);
}

void QuitSavingNotice::show(int recordings)
{
    if (recordings == m_told)
        return;
    const bool first = m_told == 0;
    m_told = recordings;
    const bool trayTells = m_tray && m_tray->isVisible() && m_trayShowsMessages;
    if (m_tray && m_tray->isVisible())
        m_tray->setToolTip(title() + QStringLiteral(": ") + content(recordings));
    if (!first) {
        if (m_toast)
            m_toast->setContent(content(recordings));
        return;
    }
    if (!m_window->isVisible()) {
        // Nothing else would tell why the program is still there.
        if (trayTells)
            m_tray->showMessage(title(), content(recordings), lumetta::InfoBarIcon::INFORMATION.icon());
        else
            m_window->showNormal();
    }
    // The toast's size is set by its first text: the most recordings.
    m_toast = new StateToolTip(title(), content(recordings), m_window);
    // Closing it would end no wait: nothing the user does is taken meanwhile.
    m_toast->closeButton->hide();
    m_toast->move(m_toast->getSuitablePos());
    m_toast->show();
    m_toast->raise();
}

} // namespace cadmora
