#include "video_check.h"

#include "app/common/concurrent/task_manager.h"
#include "app/common/platform/open_file_limit.h"

#include <QProcess>
#include <QRegularExpression>

#include <climits>

namespace cadmora {

namespace {

QString fileUrl(const QString &video)
{
    return QStringLiteral("file:") + video;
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

QString VideoCheck::reasonOf(const QString &errors, const QString &video)
{
    // "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x55d0c2a4e780] moov atom not found": the
    // address differs at every run.
    static const QRegularExpression context(QStringLiteral(R"(^(?:\[[^\]]* @ 0x[0-9a-fA-F]+\]\s*)+)"));
    const QString input = fileUrl(video) + QStringLiteral(": ");
    QStringList messages;
    for (QString line : errors.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts)) {
        line.remove(context);
        if (line.startsWith(input))
            line.remove(0, input.size());
        line = line.trimmed();
        if (!line.isEmpty() && !messages.contains(line))
            messages << line;
    }
    QString reason = messages.join(QStringLiteral("; "));
    if (reason.size() > kMaxReasonLength)
        reason = reason.left(kMaxReasonLength - 1) + QChar(0x2026);
    return reason;
}

VideoCheck::Answer VideoCheck::of(const QString &program, const QString &video, QDeadlineTimer deadline)
{
    if (program.isEmpty())
        return {Verdict::NoFFmpeg, QStringLiteral("no FFmpeg is set")};
    if (deadline.hasExpired())
        return {Verdict::NoAnswer, QStringLiteral("no time was left to ask FFmpeg")};
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments(video));
    // No terminal input: FFmpeg would otherwise read keystrokes from it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setChildProcessModifier(restoreOpenFileLimitInChild);
    process.start();
    if (!process.waitForStarted(-1))
        return {Verdict::NoFFmpeg, process.errorString()};
    if (!process.waitForFinished(int(qMin<qint64>(deadline.remainingTime(), INT_MAX)))) {
        process.kill();
        process.waitForFinished(-1);
        return {Verdict::NoAnswer, QStringLiteral("FFmpeg gave no answer in time")};
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return {Verdict::NoAnswer, QStringLiteral("FFmpeg crashed")};
    if (process.exitCode() == 0)
        return {Verdict::Playable, QString()};
    const QString reason = reasonOf(QString::fromUtf8(process.readAllStandardError()), video);
    // A program that fails without a word is no FFmpeg judging the file.
    if (reason.isEmpty())
        return {Verdict::NoAnswer, QStringLiteral("FFmpeg ended with status %1 and said nothing").arg(process.exitCode())};
    return {Verdict::NotPlayable, reason};
}

FuturePtr VideoCheck::start(const QString &program, const QString &video)
{
    return TaskExecutor::runTask([program, video] { return of(program, video, QDeadlineTimer(kTimeoutMs)); });
}

} // namespace cadmora
