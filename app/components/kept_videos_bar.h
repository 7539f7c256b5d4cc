#pragma once

#include "toolkit/components/widgets/info_bar.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace cadmora {

// Tells, in one bar at the bottom of the task page, of the videos that a
// delete with "Remove file" kept: how many (a single one by its name) and
// why. A long history's removal ends in batches, and stored rows end apart
// from this session's tasks: what is kept while the bar shows adds to its
// count. The bar stays until the user closes it; the next delete that keeps
// a video starts a new count.
class KeptVideosBar : public QObject
{
    Q_OBJECT
public:
    explicit KeptVideosBar(QWidget *page);

    // `notOwn`: file names of tasks whose video's name now has another file;
    // `notKnown`: of those where that cannot be told; `notRemoved`: of those
    // whose video could not be removed, `why` in the system's words.
    void add(const QStringList &notOwn, const QStringList &notKnown, const QStringList &notRemoved = {},
             const QString &why = {});

    QString title() const;
    QString content() const;

private:
    // What is told of the videos not the task's own or not known to be.
    QString othersContent() const;

    QWidget *m_page;
    QPointer<InfoBar> m_bar;
    // The first of the videos not the task's own or not known to be.
    QString m_firstName;
    int m_notOwn = 0;
    int m_notKnown = 0;
    QString m_firstNotRemoved;
    QString m_whyNotRemoved;
    int m_notRemoved = 0;
};

} // namespace cadmora
