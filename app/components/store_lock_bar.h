#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class InfoBar;

namespace cadmora {

class PageTopBars;

// Tells, in one bar over the pages, that another program holds the task
// database, so that the finished tasks wait to be stored (and a restart or a
// removal waits with them): how many, updated in place while it lasts. The
// bar goes once the waiting write is through. Closed by the user, it stays
// closed until the next wait.
class StoreLockBar : public QObject
{
    Q_OBJECT
public:
    explicit StoreLockBar(PageTopBars *bars);

    // A write waits for the lock; `tasks` finished tasks wait to be stored.
    void setWaiting(int tasks);
    // The write is through.
    void end();

    static QString title();
    static QString content(int tasks);
    InfoBar *bar() const { return m_bar; }

private:
    PageTopBars *m_bars;
    QPointer<InfoBar> m_bar;
    // Closed by the user during this wait.
    bool m_dismissed = false;
};

} // namespace cadmora
