/*
 * Gathers refusals of the task store into one bar and words them by the fate of the tasks. Each
 * add() with names raises the count, notes a new reason and shows the text built anew from these
 * members. closed() empties them, so the next add() starts over, while the fate stays as the
 * constructor set it.
 */
#include "store_refusal_bar.h"

#include "toolkit/components/widgets/info_bar.h"

#include <QCoreApplication>

namespace cadmora {

StoreRefusalBar::StoreRefusalBar(PageTopBars *bars, Fate fate)
    : LastingBar(bars, lumetta::InfoBarIcon::ERROR, Qt::Horizontal)
    , m_fate(fate)
{
}

void StoreRefusalBar::add(const QString &fileName, const QString &reason)
{
    add(QStringList{fileName}, reason);
}

void StoreRefusalBar::add(const QStringList &fileNames, const QString &reason)
{
    // An empty list must not reach first() below, nor show a bar that counts no task.
    if (fileNames.isEmpty())
        return;
    // Only the first name is kept, since content() names a task only while the count is 1.
    if (m_count == 0)
        m_firstName = fileNames.first();
    // Names are counted, not compared: one task and then a batch of two give 3, and a name given
    // twice counts twice.
    m_count += int(fileNames.size());
    if (!m_reasons.contains(reason))
        m_reasons << reason;
    // The bar on show counts on; one closed meanwhile starts a new count.
    showBar(title(), content());
}

QString StoreRefusalBar::content() const
{
    // A copy is changed, so m_reasons keeps the empty reason as it came and add() still finds it
    // there when another one arrives.
    QStringList reasons = m_reasons;
    for (QString &reason : reasons) {
        if (reason.isEmpty())
            reason = QCoreApplication::translate("MainWindow", "the database gave no reason");
    }
    const QString why = reasons.join(QStringLiteral("; "));
    // A single task by its name, more by their number.
    const auto told = [this, &why](const QString &one, const QString &many) {
        // The two texts number their places differently: the single one takes the name as %1 and
        // the reasons as %2, the plural one only the reasons as %1, its %n being filled by
        // translate() already.
        return m_count == 1 ? one.arg(m_firstName, why) : many.arg(why);
    };
    switch (m_fate) {
    case Fate::NotDeleted:
        return told(QCoreApplication::translate("MainWindow",
                                                "\"%1\" could not be deleted from the task database: %2. It stays in "
                                                "its list, and none of its files was removed."),
                    QCoreApplication::translate("MainWindow",
                                                "%n tasks could not be deleted from the task database: %1. They stay "
                                                "in their lists, and none of their files was removed.",
                                                nullptr, m_count));
    case Fate::KeptForNextStart:
        return told(QCoreApplication::translate("MainWindow",
                                                "\"%1\", kept from the last session, could not be written to the "
                                                "task database: %2. It stays kept and is tried again at the next "
                                                "start."),
                    QCoreApplication::translate("MainWindow",
                                                "%n tasks kept from the last session could not be written to the "
                                                "task database: %1. They stay kept and are tried again at the next "
                                                "start.",
                                                nullptr, m_count));
    case Fate::Lost:
        // Lost is worded after the switch, which leaves the function a return for the path that
        // falls out of it.
        break;
    }
    return told(QCoreApplication::translate("MainWindow",
                                            "\"%1\" could not be written to the task database and will be missing "
                                            "after a restart: %2."),
                QCoreApplication::translate("MainWindow",
                                            "%n tasks could not be written to the task database and will be missing "
                                            "after a restart: %1.",
                                            nullptr, m_count));
}

QString StoreRefusalBar::title() const
{
    // Lost and KeptForNextStart share a title; what sets them apart is told in the content.
    return m_fate == Fate::NotDeleted ? QCoreApplication::translate("MainWindow", "Task not deleted")
                                      : QCoreApplication::translate("MainWindow", "Task not saved");
}

void StoreRefusalBar::closed()
{
    // The count must go back to 0, as add() takes a new first name only then; a kept count would
    // also carry old refusals into the next bar.
    m_count = 0;
    m_reasons.clear();
    m_firstName.clear();
}

} // namespace cadmora
