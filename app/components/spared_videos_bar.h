#pragma once

#include "app/components/lasting_bar.h"

#include <QString>
#include <QStringList>

namespace cadmora {

// Tells, in one bar at the bottom of the task page, of the videos that one
// delete with "Remove file" spared: how many (a single one by its name) and
// why. The bar is that delete's: it stays until the user closes it, and goes
// once the page closes it as another removal of videos begins, since what it
// told may no longer hold then (that removal may take the very file it
// named); the next delete that spares a video has a bar of its own.
class SparedVideosBar : public LastingBar
{
    Q_OBJECT
public:
    explicit SparedVideosBar(QWidget *page);

    // What one delete spared: `notOwn`, file names of tasks whose video's name
    // now has another file; `notKnown`, of those where that cannot be told;
    // `notRemoved`, of those whose video could not be removed, `why` in the
    // system's words; `files`, names of files named like what a deleted
    // download's run writes, not known to be written by it; `changed`, of
    // tasks whose video is there with its time changed since. In place of
    // what the bar told before; nothing spared, no bar.
    void tell(const QStringList &notOwn, const QStringList &notKnown, const QStringList &notRemoved = {},
              const QString &why = {}, const QStringList &files = {}, const QStringList &changed = {});
    // The bar goes: what it told may no longer hold.
    using LastingBar::close;

    QString title() const;
    QString content() const;

private:
    // What is told of the videos not the task's own or not known to be.
    QString othersContent() const;
    // What is told of the videos changed since their downloads saved them.
    QString changedContent() const;
    // What is told of the files not known to be a run's.
    QString filesContent() const;

    QStringList m_notOwn;
    QStringList m_changed;
    QStringList m_notKnown;
    QStringList m_notRemoved;
    QString m_whyNotRemoved;
    QStringList m_files;
};

} // namespace cadmora
