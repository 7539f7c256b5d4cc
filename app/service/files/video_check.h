#pragma once

#include <QDeadlineTimer>
#include <QMetaType>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

class QTimer;

namespace cadmora {

// Whether FFmpeg reads the video at a path: it opens the file and finds a
// stream in it. A video it cannot read plays in no player; how long one it
// reads lasts is not asked. Asked at once and answered blocking (of), or
// asked as an object that answers from the event loop of its thread, FFmpeg
// running meanwhile as its child: that one can be hurried, and FFmpeg goes
// with it.
class VideoCheck : public QObject
{
    Q_OBJECT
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
    // not keep a run from ending for ever (as for the cover).
    static constexpr int kTimeoutMs = 120000;
    // A reason is cut to this many characters: the tray and a bar show it whole.
    static constexpr int kMaxReasonLength = 300;

    // Asks `program` about `video`: answered tells FFmpeg's answer, once,
    // always from the event loop, by `deadline` at the latest (FFmpeg is
    // killed then); the check may be destroyed as it is told. `program` is
    // read by the caller: the setting is the GUI thread's. Destroyed before
    // it answered, it kills FFmpeg.
    VideoCheck(const QString &program, const QString &video, QDeadlineTimer deadline, QObject *parent = nullptr);
    ~VideoCheck() override;

    // The answer once it was told, else none.
    const std::optional<Answer> &answer() const { return m_answer; }
    // It answers by `deadline` at the latest, where that is sooner than the
    // one it had.
    void answerBy(QDeadlineTimer deadline);

    // Asks `program` about `video` and waits for its answer until `deadline`,
    // killing it then. Blocks; any thread.
    static Answer of(const QString &program, const QString &video, QDeadlineTimer deadline);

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

signals:
    void answered(const cadmora::VideoCheck::Answer &answer);

private:
    // A process set up to ask about `video`, not started.
    static void prepare(QProcess &process, const QString &program, const QString &video);
    // What FFmpeg's end says of `video`.
    static Answer answerOf(QProcess &ended, const QString &video);
    // Keeps `answer`, ends FFmpeg, and tells it from the event loop.
    void settle(const Answer &answer);

    QString m_video;
    QProcess *m_process;
    QTimer *m_deadline;
    std::optional<Answer> m_answer;
};

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::VideoCheck::Answer)
