#pragma once

#include "app/common/concurrent/future.h"

#include <QDeadlineTimer>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace cadmora {

// Whether FFmpeg reads the video at a path: it opens the file and finds a
// stream in it. A video it cannot read plays in no player; how long one it
// reads lasts is not looked at.
class VideoCheck
{
public:
    enum class Verdict {
        // FFmpeg read a stream of it.
        Playable,
        // FFmpeg read none; the reason is its own words.
        NotPlayable,
        // There is no FFmpeg to ask: none is set, or it cannot be started.
        NoFFmpeg,
        // FFmpeg did not answer by the deadline, crashed, or failed without
        // a word: nothing is known of the video.
        NoAnswer,
    };
    struct Answer
    {
        Verdict verdict = Verdict::NoAnswer;
        // FFmpeg's reason for NotPlayable; why nothing was judged for
        // NoFFmpeg and NoAnswer, for the log.
        QString reason;
    };

    // One header is read in well under a second; an FFmpeg that hangs must
    // not hold a pool thread for ever (as for the cover).
    static constexpr int kTimeoutMs = 120000;
    // A reason is cut to this many characters: the tray and a bar show it whole.
    static constexpr int kMaxReasonLength = 300;

    // Asks `program` about `video` and waits for its answer until `deadline`,
    // killing it then. Blocks; any thread.
    static Answer of(const QString &program, const QString &video, QDeadlineTimer deadline);
    // The same on the pool, within kTimeoutMs; the future's result is the
    // Answer. `program` is read by the caller: the setting is the GUI thread's.
    static FuturePtr start(const QString &program, const QString &video);

    // "-nostdin -hide_banner -loglevel error -i file:<video> -map 0 -c copy
    // -t 0 -f null -": every stream is mapped, so that a file of none fails
    // too, and nothing is decoded or written. The file protocol is named: a
    // name holding a colon is no protocol of FFmpeg's.
    static QStringList arguments(const QString &video);
    // FFmpeg's reason in what it printed at its error level for `video`: its
    // messages without what they are printed with (the reader's name and
    // address, the input's name), each once, joined by "; ", cut to
    // kMaxReasonLength.
    static QString reasonOf(const QString &errors, const QString &video);
};

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::VideoCheck::Answer)
