#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace cadmora {

// One recognised on-demand progress line of the downloader.
struct VODDownloadProgressInfo
{
    int currentChunk = 0;
    int totalChunks = 0;
    QString speed;
    QString remainTime;
    QString currentSize;
    QString totalSize;

    friend bool operator==(const VODDownloadProgressInfo &a, const VODDownloadProgressInfo &b)
    {
        return a.currentChunk == b.currentChunk && a.totalChunks == b.totalChunks && a.speed == b.speed
            && a.remainTime == b.remainTime && a.currentSize == b.currentSize && a.totalSize == b.totalSize;
    }
};

// One recognised live-recording progress line of the downloader.
struct LiveDownloadProgressInfo
{
    QString status;
    QString speed;
    int percent = 0;
    QString currentTime;
    QString totalTime;

    friend bool operator==(const LiveDownloadProgressInfo &a, const LiveDownloadProgressInfo &b)
    {
        return a.status == b.status && a.speed == b.speed && a.percent == b.percent
            && a.currentTime == b.currentTime && a.totalTime == b.totalTime;
    }
};

// The recording states the live line form recognises.
struct LiveDownloadStatus
{
    static inline const QString RECORDING = QStringLiteral("Recording");
    static inline const QString WAITING = QStringLiteral("Waiting");
};

// The two line patterns, exactly as the downloader's output is read.
extern const char *const kVodProgressPattern;
extern const char *const kLiveProgressPattern;

// "KBps"/"MBps"/"GBps" become "KB/s"/"MB/s"/"GB/s"; "Bps" and "-" stay.
QString rewriteSpeedUnit(QString speed);

// A chunk holding "WARN" anywhere yields no progress.
bool isWarningChunk(const QString &chunk);

// The first match of each form in a chunk, already unit-rewritten.
std::optional<VODDownloadProgressInfo> parseVodProgress(const QString &chunk);
std::optional<LiveDownloadProgressInfo> parseLiveProgress(const QString &chunk);

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::VODDownloadProgressInfo)
Q_DECLARE_METATYPE(cadmora::LiveDownloadProgressInfo)
