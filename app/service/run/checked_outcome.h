#pragma once

#include "app/service/files/video_check.h"

#include <QString>

#include <functional>

namespace cadmora {

class Task;

// How a run ends that RunOutcome counts finished, once FFmpeg was asked
// about its video (VideoCheck): a video of which FFmpeg reads no stream plays
// in no player and is no finished download, however its downloader ended.
// One it reads stays finished, short or not; so does one that nothing
// judged (no FFmpeg to ask, or no answer from it). The one place that
// decides it, and that owns those words. Pure; any thread.
class CheckedOutcome
{
public:
    // `diskFull`: its downloader said that the disk was full.
    static CheckedOutcome of(const VideoCheck::Answer &answer, bool diskFull);
    // What FFmpeg's word on the video of a task makes of it, where only the
    // task is at hand.
    using Judge = std::function<CheckedOutcome(const Task &task)>;

    bool finished() const { return m_finished; }
    // Why it failed, in the words its end is told in; empty when it finished.
    const QString &error() const { return m_error; }
    // Its temporary folder stays with its task: FFmpeg gave no answer on its
    // video, so what it recorded is not known to be in it.
    bool keepsTmpFolder() const { return m_keepsTmpFolder; }

    // The reason of a video FFmpeg cannot read, for FFmpeg's `reason`.
    static QString notPlayable(const QString &reason, bool diskFull);

private:
    bool m_finished = true;
    bool m_keepsTmpFolder = false;
    QString m_error;
};

} // namespace cadmora
