/*
 * Words the bar that tells what one delete left in place. tell() closes the bar when its five
 * lists are empty; otherwise it replaces the stored lists and the reason, then passes showBar() a
 * fresh title() and content(). Both read the members, so these must be set before the bar is
 * shown. content() joins up to four parts, three of them from helpers that return an empty string
 * when their lists are empty.
 */
#include "spared_videos_bar.h"

#include "toolkit/components/widgets/info_bar.h"

#include <QCoreApplication>

namespace cadmora {

SparedVideosBar::SparedVideosBar(QWidget *page)
    : LastingBar(page, lumetta::InfoBarIcon::WARNING)
{
}

void SparedVideosBar::tell(const QStringList &notOwn, const QStringList &notKnown, const QStringList &notRemoved,
                         const QString &why, const QStringList &files, const QStringList &changed)
{
    // `why` is left out of the test: with no video that could not be removed, a reason has nothing
    // to explain.
    if (notOwn.isEmpty() && notKnown.isEmpty() && notRemoved.isEmpty() && files.isEmpty() && changed.isEmpty()) {
        close();
        return;
    }
    // All six members are replaced, even by empty lists, so nothing told of an earlier delete
    // mixes with this one.
    m_files = files;
    m_notOwn = notOwn;
    m_changed = changed;
    m_notKnown = notKnown;
    m_notRemoved = notRemoved;
    m_whyNotRemoved = why;
    // The bar on show tells of this delete from now on.
    showBar(title(), content());
}

QString SparedVideosBar::title() const
{
    // Kept files are not counted as videos: one video and three files give "Video kept", and the
    // files are told in the content alone.
    const qsizetype videos = m_notOwn.size() + m_changed.size() + m_notKnown.size() + m_notRemoved.size();
    if (videos == 0)
        return m_files.size() == 1 ? QCoreApplication::translate("SparedVideosBar", "File kept")
                                   : QCoreApplication::translate("SparedVideosBar", "Files kept");
    return videos == 1 ? QCoreApplication::translate("SparedVideosBar", "Video kept")
                       : QCoreApplication::translate("SparedVideosBar", "Videos kept");
}

QString SparedVideosBar::content() const
{
    // Those that could not be removed are told apart, with the reason.
    QString notRemoved;
    if (m_notRemoved.size() == 1) {
        // One arg() call fills both places in a single pass, so a file name that itself holds "%2"
        // stays as it is; chained calls would put the reason into it.
        notRemoved = QCoreApplication::translate("SparedVideosBar", "\"%1\" was kept: it could not be removed (%2).")
                         .arg(m_notRemoved.first(), m_whyNotRemoved);
    } else if (m_notRemoved.size() > 1) {
        // translate() replaces %n with the count and leaves %1 for arg() to fill with the reason.
        notRemoved = QCoreApplication::translate("SparedVideosBar",
                                                 "%n videos were kept: they could not be removed (%1).", nullptr,
                                                 int(m_notRemoved.size()))
                         .arg(m_whyNotRemoved);
    }
    QStringList parts{othersContent(), changedContent(), notRemoved, filesContent()};
    // Empty parts would leave stray spaces in the joined text. With one changed video and two
    // files, the list holds two texts and two blanks, and the result is two texts with one space
    // between.
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

QString SparedVideosBar::changedContent() const
{
    if (m_changed.isEmpty())
        return QString();
    // Named when it is the only one.
    if (m_changed.size() == 1)
        return QCoreApplication::translate("SparedVideosBar",
                                           "\"%1\" was kept: it has changed since its download saved it.")
            .arg(m_changed.first());
    // The last argument gives %n its number and picks the plural form; it is an int, hence the
    // cast from the list's qsizetype.
    return QCoreApplication::translate("SparedVideosBar",
                                       "%n videos were kept: they have changed since their downloads saved them.",
                                       nullptr, int(m_changed.size()));
}

QString SparedVideosBar::filesContent() const
{
    if (m_files.isEmpty())
        return QString();
    // Named when it is the only one.
    if (m_files.size() == 1)
        return QCoreApplication::translate("SparedVideosBar",
                                           "\"%1\" was kept: it is not known to have been written by its download.")
            .arg(m_files.first());
    return QCoreApplication::translate("SparedVideosBar",
                                       "%n files named like their downloads were kept: they are not known to have "
                                       "been written by them.",
                                       nullptr, int(m_files.size()));
}

// Two lists share one text here, so the single-name wordings depend on their sum: one video in
// each list makes two, and neither is named.
QString SparedVideosBar::othersContent() const
{
    const int kept = int(m_notOwn.size() + m_notKnown.size());
    if (kept == 0)
        return QString();
    // Named when it is the only one.
    if (kept == 1 && m_notOwn.size() == 1)
        return QCoreApplication::translate("SparedVideosBar",
                                           "\"%1\" was kept: the file with that name is no longer the video "
                                           "its download saved.")
            .arg(m_notOwn.first());
    // One is kept and it is not in m_notOwn, so it must be in m_notKnown and first() has an
    // element to return.
    if (kept == 1)
        return QCoreApplication::translate("SparedVideosBar",
                                           "\"%1\" was kept: it could not be checked whether it is the video "
                                           "its download saved.")
            .arg(m_notKnown.first());
    if (m_notKnown.isEmpty())
        return QCoreApplication::translate("SparedVideosBar",
                                           "%n videos were kept: the files with their names are no longer the "
                                           "videos their downloads saved.",
                                           nullptr, kept);
    if (m_notOwn.isEmpty())
        return QCoreApplication::translate("SparedVideosBar",
                                           "%n videos were kept: it could not be checked whether they are the "
                                           "videos their downloads saved.",
                                           nullptr, kept);
    // Both lists have entries here: one replaced video and two unchecked ones read "3 videos were
    // kept", without a number for either cause.
    return QCoreApplication::translate("SparedVideosBar",
                                       "%n videos were kept: some files with their names are no longer the "
                                       "videos their downloads saved, and the others could not be checked.",
                                       nullptr, kept);
}

} // namespace cadmora
