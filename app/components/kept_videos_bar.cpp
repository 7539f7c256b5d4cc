/*
 * Counts the videos a delete kept, in three groups, and words one warning bar from the counts.
 * add() notes a first name while the counts are still zero, raises them, then rewrites the bar on
 * show or makes a new one. Title and text are built afresh from the counters each time, so the
 * counters must change before the bar does. The bar's closing clears them all, so a count lasts as
 * long as its bar.
 */
#include "kept_videos_bar.h"

#include <QCoreApplication>

namespace cadmora {

KeptVideosBar::KeptVideosBar(QWidget *page)
    : QObject(page)
    , m_page(page)
{
}

void KeptVideosBar::add(const QStringList &notOwn, const QStringList &notKnown, const QStringList &notRemoved,
                        const QString &why)
{
    if (notOwn.isEmpty() && notKnown.isEmpty() && notRemoved.isEmpty())
        return;
    // Tested before the counts grow, so only the first batch sets the name. It is shown only when
    // the two counts sum to 1, so with both lists filled it does not matter which one gives it.
    if (m_notOwn + m_notKnown == 0 && (!notOwn.isEmpty() || !notKnown.isEmpty()))
        m_firstName = notOwn.isEmpty() ? notKnown.first() : notOwn.first();
    if (m_notRemoved == 0 && !notRemoved.isEmpty()) {
        m_firstNotRemoved = notRemoved.first();
        m_whyNotRemoved = why;
    }
    m_notOwn += int(notOwn.size());
    m_notKnown += int(notKnown.size());
    m_notRemoved += int(notRemoved.size());
    // The bar on show counts on.
    if (InfoBar *shown = m_bar) {
        shown->title = title();
        shown->setContent(content());
        return;
    }
    m_bar = InfoBar::warning(title(), content(), Qt::Vertical, true, -1, lumetta::InfoBarPosition::BOTTOM, m_page);
    connect(m_bar, &InfoBar::closedSignal, this, [this] {
        // Not left to the QPointer, which turns null only once the bar is deleted: an add() before
        // that must start a new bar.
        m_bar = nullptr;
        m_notOwn = 0;
        m_notKnown = 0;
        m_notRemoved = 0;
        m_firstName.clear();
        m_firstNotRemoved.clear();
        m_whyNotRemoved.clear();
    });
}

QString KeptVideosBar::title() const
{
    // The groups count together: one not own and one not removed make 2, hence the plural.
    return m_notOwn + m_notKnown + m_notRemoved == 1 ? QCoreApplication::translate("KeptVideosBar", "Video kept")
                                                     : QCoreApplication::translate("KeptVideosBar", "Videos kept");
}

QString KeptVideosBar::content() const
{
    // Those that could not be removed are told apart, with the reason.
    QString notRemoved;
    if (m_notRemoved == 1) {
        // Both places are filled in one pass, so a "%2" inside the file name stays as it is.
        notRemoved = QCoreApplication::translate("KeptVideosBar", "\"%1\" was kept: it could not be removed (%2).")
                         .arg(m_firstNotRemoved, m_whyNotRemoved);
    } else if (m_notRemoved > 1) {
        notRemoved = QCoreApplication::translate("KeptVideosBar", "%n videos were kept: they could not be removed (%1).",
                                                 nullptr, m_notRemoved)
                         .arg(m_whyNotRemoved);
    }
    const QString others = othersContent();
    if (others.isEmpty() || notRemoved.isEmpty())
        return others + notRemoved;
    return others + QLatin1Char(' ') + notRemoved;
}

QString KeptVideosBar::othersContent() const
{
    const int kept = m_notOwn + m_notKnown;
    if (kept == 0)
        return QString();
    // Named when it is the only one.
    if (kept == 1 && m_notOwn == 1)
        return QCoreApplication::translate("KeptVideosBar",
                                           "\"%1\" was kept: the file with that name is no longer the video "
                                           "its download saved.")
            .arg(m_firstName);
    if (kept == 1)
        return QCoreApplication::translate("KeptVideosBar",
                                           "\"%1\" was kept: it could not be checked whether it is the video "
                                           "its download saved.")
            .arg(m_firstName);
    // From here on kept is at least 2, and %n takes its number from the last argument.
    if (m_notKnown == 0)
        return QCoreApplication::translate("KeptVideosBar",
                                           "%n videos were kept: the files with their names are no longer the "
                                           "videos their downloads saved.",
                                           nullptr, kept);
    if (m_notOwn == 0)
        return QCoreApplication::translate("KeptVideosBar",
                                           "%n videos were kept: it could not be checked whether they are the "
                                           "videos their downloads saved.",
                                           nullptr, kept);
    // Both counts are at least 1 here: 2 not own and 3 not known read as 5 videos.
    return QCoreApplication::translate("KeptVideosBar",
                                       "%n videos were kept: some files with their names are no longer the "
                                       "videos their downloads saved, and the others could not be checked.",
                                       nullptr, kept);
}

} // namespace cadmora
