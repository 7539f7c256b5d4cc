#include "store_lock_bar.h"

#include "toolkit/components/widgets/info_bar.h"

#include <QCoreApplication>
#include <QDir>

namespace cadmora {

// The title above the text: beside it, a long text would leave the page.
StoreLockBar::StoreLockBar(PageTopBars *bars)
    : LastingBar(bars, lumetta::InfoBarIcon::WARNING)
{
}

QString StoreLockBar::title()
{
    return QCoreApplication::translate("MainWindow", "Task database locked");
}

QString StoreLockBar::content(int tasks)
{
    // A Restart starts at once: only what is written waits.
    if (tasks <= 0)
        return QCoreApplication::translate("MainWindow",
                                           "Another program is holding the task database. Removals wait until it "
                                           "lets go.");
    if (tasks == 1)
        return QCoreApplication::translate("MainWindow",
                                           "Another program is holding the task database. One finished task waits "
                                           "to be stored; removals wait with it.");
    return QCoreApplication::translate("MainWindow",
                                       "Another program is holding the task database. %n finished tasks wait to be "
                                       "stored; removals wait with them.",
                                       nullptr, tasks);
}

QString StoreLockBar::content(int tasks, const QString &path, const QString &why)
{
    if (why.isEmpty())
        return content(tasks);
    return content(tasks) + QLatin1Char(' ')
        + QCoreApplication::translate("MainWindow",
                                      "What waits could not be saved to %1 (%2): it is lost if the program ends "
                                      "before the database lets go.")
              .arg(QDir::toNativeSeparators(path), why);
}

void StoreLockBar::setWaiting(int tasks)
{
    m_tasks = tasks;
    if (m_dismissed)
        return;
    show();
}

void StoreLockBar::setKeptFileTrouble(const QString &path, const QString &why)
{
    if (why == m_trouble && path == m_troublePath)
        return;
    m_troublePath = path;
    m_trouble = why;
    if (!why.isEmpty()) {
        // A task at risk is told even after the bar was closed.
        m_dismissed = false;
        show();
        return;
    }
    // Shown for that alone: nothing is told any more.
    if (m_tasks < 0) {
        end();
        return;
    }
    if (InfoBar *shown = bar())
        shown->setContent(content(m_tasks));
}

// Until the write is through.
void StoreLockBar::show()
{
    showBar(title(), content(m_tasks, m_troublePath, m_trouble));
}

void StoreLockBar::made(InfoBar *bar)
{
    // What waits to be stored stays in sight however many bars come after.
    bar->setPinned(true);
}

void StoreLockBar::closed()
{
    m_dismissed = true;
}

void StoreLockBar::end()
{
    m_dismissed = false;
    m_tasks = -1;
    m_trouble.clear();
    m_troublePath.clear();
    close();
}

} // namespace cadmora
