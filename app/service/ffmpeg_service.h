#pragma once

#include <QObject>
#include <QStringList>

#include <stdexcept>

namespace cadmora {

// FFmpeg could not be started, ran too long or ended with a nonzero status.
class FFmpegError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Cuts the first frame of a video into the task's cover image.
class FFmpegService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path)
public:
    // FFmpeg normally needs well under a second for one frame; a hanging one
    // must not hold a pool thread for ever.
    static constexpr int kCoverTimeoutMs = 120000;

    explicit FFmpegService(QObject *parent = nullptr);

    // The configured FFmpeg program, read at every use.
    QString path() const;

    // Blocks until FFmpeg has ended. Throws FFmpegError when FFmpeg cannot
    // start, times out or fails. Reads the setting, which belongs to the GUI
    // thread: a pool thread uses the overload below with the program read
    // beforehand.
    void saveVideoCover(const QString &videoPath, const QString &savePath) const;

    // The same with an explicit program; touches no setting, so it may run on a pool thread.
    static void saveVideoCover(const QString &program, const QString &videoPath, const QString &savePath,
                               int timeoutMs);

    // "-ss 0 -i <video> -loglevel quiet -vframes 1 -update 1 <cover>".
    static QStringList coverArguments(const QString &videoPath, const QString &savePath);
};

FFmpegService *ffmpegService();

} // namespace cadmora
