#include "ffmpeg_service.h"

#include "app/common/config.h"
#include "app/common/platform/open_file_limit.h"
#include "app/common/setting.h"
#include "app/service/files/entry_removal.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace cadmora {

FFmpegService::FFmpegService(QObject *parent)
    : QObject(parent)
{
}

QString FFmpegService::path() const
{
    return cfg().get(cfg().ffmpegPath).toString();
}

QStringList FFmpegService::coverArguments(const QString &videoPath, const QString &savePath)
{
    // "-update 1" has the image writer take the name as it is: a video named
    // "ep%d" would otherwise have its frame written to "ep1.jpg", over the
    // cover of the task named so.
    return {QStringLiteral("-ss"), QStringLiteral("0"), QStringLiteral("-i"), videoPath,
            QStringLiteral("-loglevel"), QStringLiteral("quiet"), QStringLiteral("-vframes"), QStringLiteral("1"),
            QStringLiteral("-update"), QStringLiteral("1"), savePath};
}

void FFmpegService::saveVideoCover(const QString &videoPath, const QString &savePath) const
{
    saveVideoCover(path(), videoPath, savePath, kCoverTimeoutMs);
}

void FFmpegService::saveVideoCover(const QString &program, const QString &videoPath, const QString &savePath,
                                   int timeoutMs)
{
    // Only an old cover inside the cover folder is ever deleted.
    if (QFileInfo::exists(savePath) || QFileInfo(savePath).isSymLink())
        removeChildFile(COVER_FOLDER(), savePath);
    // Made at start-up, but the user may have cleared it out since.
    QDir().mkpath(COVER_FOLDER());

    QProcess process;
    process.setProgram(program);
    process.setArguments(coverArguments(videoPath, savePath));
    // No terminal input: FFmpeg would otherwise read keystrokes from it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setChildProcessModifier(restoreOpenFileLimitInChild);
    process.start();
    if (!process.waitForStarted(-1))
        throw FFmpegError(process.errorString().toStdString());
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(-1);
        throw FFmpegError("ffmpeg timed out");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw FFmpegError("ffmpeg error (see stderr output for detail)");
}

FFmpegService *ffmpegService()
{
    static FFmpegService service;
    return &service;
}

} // namespace cadmora
