#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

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
// The last on-demand progress line of a chunk.
std::optional<VODDownloadProgressInfo> parseLastVodProgress(const QString &chunk);
// Whether the chunk's first progress line, of either form, is a recording's;
// none when it holds none.
std::optional<bool> firstProgressIsLive(const QString &chunk);

// The downloader says why it gives up in lines of their own, "ERROR: " and the
// reason, often a few lines before its end. Reads one downloader's output
// chunk by chunk and keeps the reason of the last such line; a line cut
// between two chunks is read whole.
class DownloaderErrorLines
{
public:
    // A reason is cut to this many characters: the tray and a bar show it whole.
    static constexpr int kMaxReasonLength = 300;

    void read(const QString &chunk);
    // The reason of the last error line so far, a last line not ended yet
    // included; empty when there was none.
    QString last() const;

private:
    // The reason of `line` when it is an error line, else empty.
    static QString reasonOf(QStringView line);
    // Takes a reason that is not empty as the last one.
    void keep(const QString &reason);

    QString m_partial;
    QString m_last;
};

// Whether the downloader said that its disk is full: it passes on the
// system's words, "No space left on device", in a line of its own. Reads one
// downloader's output chunk by chunk, the words read whole also when cut
// between two chunks; or what its task log kept of it.
class DiskFullLines
{
public:
    static constexpr QStringView kWords = u"No space left on device";

    void read(const QString &chunk);
    bool said() const { return m_said; }
    // Whether the log at `path` holds those words; false for one that cannot be read.
    static bool inLog(const QString &path);

private:
    // The end of the last chunk, where the words may have begun.
    QString m_tail;
    bool m_said = false;
};

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::VODDownloadProgressInfo)
Q_DECLARE_METATYPE(cadmora::LiveDownloadProgressInfo)
