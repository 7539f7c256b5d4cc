/*
 * Runs FFmpeg as a child process on a video and turns its exit into a verdict with a reason. The
 * blocking path and the event-loop path share the same set-up and the same reading of the exit, so
 * both judge a file alike. On the event-loop path, the process's end, its failure to start, the
 * timer and a hurried deadline meet in one function that accepts the first answer and ignores
 * later ones. That answer is kept at once but signalled from a later turn of the event loop.
 */
#include "video_check.h"

#include "app/common/platform/open_file_limit.h"

#include <QRegularExpression>
#include <QTimer>

#include <climits>

namespace cadmora {

namespace {

// Both the argument given to FFmpeg and the prefix reasonOf strips come from here: if they
// differed, the path would stay in the reason.
QString fileUrl(const QString &video)
{
    return QStringLiteral("file:") + video;
}

// A deadline without end stays -1, which waitForFinished takes as no limit. A timer has no such
// value, so isForever is checked before one is started.
int remainingMs(const QDeadlineTimer &deadline)
{
    return int(qMin<qint64>(deadline.remainingTime(), INT_MAX));
}

VideoCheck::Answer noFFmpegSet()
{
    return {VideoCheck::Verdict::NoFFmpeg, QStringLiteral("no FFmpeg is set")};
}

VideoCheck::Answer noTimeLeft()
{
    return {VideoCheck::Verdict::NoAnswer, QStringLiteral("no time was left to ask FFmpeg")};
}

VideoCheck::Answer noAnswerInTime()
{
    return {VideoCheck::Verdict::NoAnswer, QStringLiteral("FFmpeg gave no answer in time")};
}

} // namespace

QStringList VideoCheck::arguments(const QString &video)
{
    return {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
            QStringLiteral("error"),    QStringLiteral("-i"),           fileUrl(video),
            QStringLiteral("-map"),     QStringLiteral("0"),            QStringLiteral("-c"),
            QStringLiteral("copy"),     QStringLiteral("-t"),           QStringLiteral("0"),
            QStringLiteral("-f"),       QStringLiteral("null"),         QStringLiteral("-")};
}

// For "/v/a.mp4", the lines "[mov @ 0x55d0] moov atom not found" and "file:/v/a.mp4: Invalid data"
// become "moov atom not found; Invalid data".
QString VideoCheck::reasonOf(const QString &errors, const QString &video)
{
    // "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x55d0c2a4e780] moov atom not found": the
    // address differs at every run.
    static const QRegularExpression context(QStringLiteral(R"(^(?:\[[^\]]* @ 0x[0-9a-fA-F]+\]\s*)+)"));
    const QString input = fileUrl(video) + QStringLiteral(": ");
    QStringList messages;
    for (QString line : errors.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts)) {
        // The context goes first, since the input's name is looked for only at the start of what
        // is left.
        line.remove(context);
        if (line.startsWith(input))
            line.remove(0, input.size());
        line = line.trimmed();
        // Compared after stripping, so one message printed from two addresses counts once.
        if (!line.isEmpty() && !messages.contains(line))
            messages << line;
    }
    QString reason = messages.join(QStringLiteral("; "));
    // 299 characters are kept and the ellipsis makes 300.
    if (reason.size() > kMaxReasonLength)
        reason = reason.left(kMaxReasonLength - 1) + QChar(0x2026);
    return reason;
}

void VideoCheck::prepare(QProcess &process, const QString &program, const QString &video)
{
    process.setProgram(program);
    process.setArguments(arguments(video));
    // No terminal input: FFmpeg would otherwise read keystrokes from it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child between fork and exec, so this process's own limit is untouched.
    process.setChildProcessModifier(restoreOpenFileLimitInChild);
}

// Call it once, after the end: it consumes the error output. The exit status is checked first, as
// an exit code means nothing after a crash.
VideoCheck::Answer VideoCheck::answerOf(QProcess &ended, const QString &video)
{
    if (ended.exitStatus() != QProcess::NormalExit)
        return {Verdict::NoAnswer, QStringLiteral("FFmpeg crashed")};
    if (ended.exitCode() == 0)
        return {Verdict::Playable, QString()};
    const QString reason = reasonOf(QString::fromUtf8(ended.readAllStandardError()), video);
    // A program that fails without a word is no FFmpeg judging the file.
    if (reason.isEmpty())
        return {Verdict::NoAnswer, QStringLiteral("FFmpeg ended with status %1 and said nothing").arg(ended.exitCode())};
    return {Verdict::NotPlayable, reason};
}

VideoCheck::Answer VideoCheck::of(const QString &program, const QString &video, QDeadlineTimer deadline)
{
    if (program.isEmpty())
        return noFFmpegSet();
    if (deadline.hasExpired())
        return noTimeLeft();
    QProcess process;
    prepare(process, program, video);
    process.start();
    // Waits without a limit, so false means the start failed, not that time ran out.
    if (!process.waitForStarted(-1))
        return {Verdict::NoFFmpeg, process.errorString()};
    if (!process.waitForFinished(remainingMs(deadline))) {
        process.kill();
        process.waitForFinished(-1);
        return noAnswerInTime();
    }
    return answerOf(process, video);
}

VideoCheck::VideoCheck(const QString &program, const QString &video, QDeadlineTimer deadline, QObject *parent)
    : QObject(parent)
    , m_video(video)
    , m_process(new QProcess(this))
    , m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { settle(noAnswerInTime()); });
    if (program.isEmpty()) {
        settle(noFFmpegSet());
        return;
    }
    if (deadline.hasExpired()) {
        settle(noTimeLeft());
        return;
    }
    prepare(*m_process, program, video);
    connect(m_process, &QProcess::finished, this, [this] { settle(answerOf(*m_process, m_video)); });
    // Not started, no end follows.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            settle({Verdict::NoFFmpeg, m_process->errorString()});
    });
    // Armed before the start, which may report a failure at once: settle then finds the timer
    // running and stops it.
    if (!deadline.isForever())
        m_deadline->start(remainingMs(deadline));
    m_process->start();
}

VideoCheck::~VideoCheck()
{
    // Cut first, so that the kill below calls nothing in an object being destroyed.
    m_process->disconnect(this);
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Killed, it is reaped from the event loop and goes then: an FFmpeg
    // held in a read of a lost disk would hold this thread for as long.
    m_process->kill();
    m_process->setParent(nullptr);
    connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
}

void VideoCheck::answerBy(QDeadlineTimer deadline)
{
    if (m_answer)
        return;
    if (deadline.hasExpired()) {
        settle(noAnswerInTime());
        return;
    }
    // With 90 s left, a deadline of 5 s restarts the timer and one of 200 s changes nothing. An
    // idle timer reports -1 left, hence the separate check.
    if (!deadline.isForever() && (!m_deadline->isActive() || remainingMs(deadline) < m_deadline->remainingTime()))
        m_deadline->start(remainingMs(deadline));
}

void VideoCheck::settle(const Answer &answer)
{
    if (m_answer)
        return;
    m_answer = answer;
    m_deadline->stop();
    // Disconnected before the kill, whose end would otherwise come back here as a crash.
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning)
        m_process->kill();
    // Also of an answer known at once: it is told to whoever asked. By a
    // timer of its own, not an event of this object's: the receiver may
    // destroy this check as it is told.
    QTimer::singleShot(0, this, [this, told = answer] { emit answered(told); });
}

} // namespace cadmora
