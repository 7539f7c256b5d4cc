#include "store_lock_bar.h"

#include "app/components/page_top_bars.h"
#include "toolkit/components/widgets/info_bar.h"
#include "toolkit/window/stacked_widget.h"

#include <QCoreApplication>

namespace cadmora {

StoreLockBar::StoreLockBar(PageTopBars *bars)
    : QObject(bars)
    , m_bars(bars)
{
}

QString StoreLockBar::title()
{
    return QCoreApplication::translate("MainWindow", "Task database locked");
}

QString StoreLockBar::content(int tasks)
{
    if (tasks <= 0)
        return QCoreApplication::translate("MainWindow",
                                           "Another program is holding the task database. Restarts and removals "
                                           "wait until it lets go.");
    if (tasks == 1)
        return QCoreApplication::translate("MainWindow",
                                           "Another program is holding the task database. One finished task waits "
                                           "to be stored; restarts and removals wait with it.");
    return QCoreApplication::translate("MainWindow",
                                       "Another program is holding the task database. %n finished tasks wait to be "
                                       "stored; restarts and removals wait with them.",
                                       nullptr, tasks);
}

void StoreLockBar::setWaiting(int tasks)
{
    if (m_dismissed)
        return;
    if (InfoBar *shown = m_bar) {
        shown->setContent(content(tasks));
        return;
    }
    // Until the write is through: the window may be hidden in the tray meanwhile.
    // The title above the text: beside it, a long text would leave the page.
    m_bar = InfoBar::warning(title(), content(tasks), Qt::Vertical, true, -1, lumetta::InfoBarPosition::NONE,
                             m_bars->pages());
    m_bars->add(m_bar);
    connect(m_bar, &InfoBar::closedSignal, this, [this] {
        m_bar = nullptr;
        m_dismissed = true;
    });
}

void StoreLockBar::end()
{
    m_dismissed = false;
    if (InfoBar *shown = m_bar) {
        m_bar = nullptr;
        shown->disconnect(this);
        shown->close();
    }
}

} // namespace cadmora
