#pragma once

#include "app/components/lasting_bar.h"

#include <QString>

namespace cadmora {

// Tells, in a bar over the pages (in the band at the foot of the one on
// show), of a journal of the downloads a program that ended was running
// that could not be read at this start (Z3I8ZEService::journalUnreadable):
// which file, why, and where it was set aside, with a button that copies
// that path, so that the downloads it told of can be looked for by hand.
// One bar for each file, lasting until the user closes it.
class UnreadableJournalBar : public LastingBar
{
    Q_OBJECT
public:
    explicit UnreadableJournalBar(PageTopBars *bars);

    // As the signal tells it.
    void tell(const QString &path, const QString &why, const QString &aside, bool inPart);

    static QString title();
    static QString content(const QString &path, const QString &why, const QString &aside, bool inPart);
};

} // namespace cadmora
