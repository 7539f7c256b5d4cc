/*
 * Turns FFmpeg's verdict on a saved video into the run's end, starting from a finished outcome
 * that only an unplayable video or a missing answer changes.
 */
#include "checked_outcome.h"

#include <QCoreApplication>

namespace cadmora {

CheckedOutcome CheckedOutcome::of(const VideoCheck::Answer &answer, bool diskFull)
{
    CheckedOutcome outcome;
    // With no default case, a verdict added later and not handled here would pass as finished.
    switch (answer.verdict) {
    case VideoCheck::Verdict::NotPlayable:
        outcome.m_finished = false;
        outcome.m_error = notPlayable(answer.reason, diskFull);
        break;
    case VideoCheck::Verdict::NoAnswer:
        outcome.m_keepsTmpFolder = true;
        break;
    // Without FFmpeg the folder is not kept, unlike after NoAnswer.
    case VideoCheck::Verdict::Playable:
    case VideoCheck::Verdict::NoFFmpeg:
        break;
    }
    return outcome;
}

QString CheckedOutcome::notPlayable(const QString &reason, bool diskFull)
{
    // The disk comes first: it is what the user can mend.
    if (diskFull)
        return QCoreApplication::translate("Z3I8ZEService",
                                           "the disk is full, and the saved video cannot be played: %1")
            .arg(reason);
    // The reason is filled in after translation, so each translation must keep %1.
    return QCoreApplication::translate("Z3I8ZEService", "the saved video cannot be played: %1").arg(reason);
}

} // namespace cadmora
