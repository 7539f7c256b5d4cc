/*
 * Words and shows the bars about journals that could not be read. tell() hands the title, the text
 * from content() and a copy button to addBar(). What is said hangs on `aside`: when it is empty
 * the file is still at `path`, otherwise `aside` is where its contents can be found now.
 */
#include "app/components/unreadable_journal_bar.h"

#include "app/components/open_failure_bar.h"
#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/info_bar.h"

#include <QCoreApplication>
#include <QDir>

namespace cadmora {

UnreadableJournalBar::UnreadableJournalBar(PageTopBars *bars)
    : LastingBar(bars, lumetta::InfoBarIcon::ERROR)
{
}

void UnreadableJournalBar::tell(const QString &path, const QString &why, const QString &aside, bool inPart)
{
    // The button copies the place where the file can be found: `aside` if there is one, else
    // `path`.
    addBar(title(), content(path, why, aside, inPart),
           {copyPathButton(QDir::toNativeSeparators(aside.isEmpty() ? path : aside))});
}

QString UnreadableJournalBar::title()
{
    return QCoreApplication::translate("UnreadableJournalBar", "Record of downloads unreadable");
}

QString UnreadableJournalBar::content(const QString &path, const QString &why, const QString &aside, bool inPart)
{
    // Each text below takes its values in a single arg() call, which fills all places in one pass:
    // a "%2" inside a file name stays as it is, where chained calls would replace it.
    const QString file = QDir::toNativeSeparators(path);
    // Tested before `inPart`, which makes no difference to a file left in place.
    if (aside.isEmpty())
        return QCoreApplication::translate("UnreadableJournalBar",
                                           "The record of the downloads that ran when the program last ended, %1, "
                                           "could not be read (%2). It stays as it is and is read again at the next "
                                           "start.")
            .arg(file, why);
    if (inPart)
        return QCoreApplication::translate("UnreadableJournalBar",
                                           "Part of the record of the downloads that ran when the program last "
                                           "ended, %1, could not be read (%2). The downloads it could be read for "
                                           "were kept; the file as it was is kept at %3.")
            .arg(file, why, QDir::toNativeSeparators(aside));
    return QCoreApplication::translate("UnreadableJournalBar",
                                       "The record of the downloads that ran when the program last ended, %1, could "
                                       "not be read (%2): they are missing from the lists. The file was moved to %3.")
        .arg(file, why, QDir::toNativeSeparators(aside));
}

} // namespace cadmora
