#pragma once

#include "app/components/lasting_bar.h"

#include <QString>

namespace cadmora {

// Tells, in one bar over the pages, that another program holds the task
// store, so that the finished tasks wait to be stored (and a removal waits
// with them; a Restart starts at once): how many, updated in place while it
// lasts; and, at once, when what waits could not be kept in the file that
// keeps it through a kill (with why), until it is. The bar goes once the
// waiting write is through. Closed by the user, it stays closed until the
// next wait or the next failure to keep.
class StoreLockBar : public LastingBar
{
    Q_OBJECT
public:
    explicit StoreLockBar(PageTopBars *bars);

    // A write waits for the lock; `tasks` finished tasks wait to be stored.
    void setWaiting(int tasks);
    // What waits could not be kept in the file at `path`, for `why`; an
    // empty `why`: it is kept now.
    void setKeptFileTrouble(const QString &path, const QString &why);
    // The write is through.
    void end();

    static QString title();
    static QString content(int tasks);
    // With what could not be kept, when `why` is not empty.
    static QString content(int tasks, const QString &path, const QString &why);
    using LastingBar::bar;

private:
    void show();
    void made(InfoBar *bar) override;
    void closed() override;

    // Closed by the user during this wait.
    bool m_dismissed = false;
    // The finished tasks told to wait; -1 while no wait is told.
    int m_tasks = -1;
    QString m_troublePath;
    QString m_trouble;
};

} // namespace cadmora
