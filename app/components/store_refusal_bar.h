#pragma once

#include "app/components/lasting_bar.h"

#include <QString>
#include <QStringList>

namespace cadmora {

// Tells, in one bar over the pages (in the band at the foot of the one on show), of
// the ended tasks the store refused for good (to store, or to
// delete): how many since the bar was last closed (a single one by its name)
// and why, each of SQLite's reasons once. The refusals of a batch
// on a full disk come one by one, and the log may be on that same disk: a
// refusal while the bar shows updates its count and reasons in place. The
// bar stays until the user closes it; the next refusal starts a new count.
class StoreRefusalBar : public LastingBar
{
    Q_OBJECT
public:
    // What becomes of the refused tasks: lost when the program ends, or kept
    // (tasks kept at the last quit, refused again) and tried at the next
    // start; or, refused their delete, still stored, in their lists.
    enum class Fate { Lost, KeptForNextStart, NotDeleted };

    explicit StoreRefusalBar(PageTopBars *bars, Fate fate = Fate::Lost);

    void add(const QString &fileName, const QString &reason);
    // Several refused for one reason, told at once.
    void add(const QStringList &fileNames, const QString &reason);

    QString title() const;
    QString content() const;

private:
    void closed() override;

    Fate m_fate;
    QString m_firstName;
    int m_count = 0;
    QStringList m_reasons;
};

} // namespace cadmora
