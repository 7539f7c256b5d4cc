/*
 * Reads progress out of the downloader's output text: each parser runs one pattern over a chunk
 * and copies its numbered groups into a value, with the speed unit rewritten, or returns nullopt
 * when nothing matches.
 */
#include "download_progress_info.h"

#include <QRegularExpression>

namespace cadmora {

// The parser reads groups by number, so a capture added or removed here shifts its captured()
// calls.
const char *const kVodProgressPattern =
    R"((\d+)\/(\d+)\s+(\d+\.\d+)%\s+(\d+\.\d+)(KB|MB|GB)\/(\d+\.\d+)(KB|MB|GB)\s+(\d+\.\d+)(GBps|MBps|KBps|Bps)\s(.+))";
const char *const kLiveProgressPattern =
    R"((\d{2}m\d{2}s)/(\d{2}m\d{2}s)\s(\d+/\d+)\s(Recording|Waiting)\s+(\d+)%\s(-|(\d+\.\d+)(GBps|MBps|KBps|Bps)))";

QString rewriteSpeedUnit(QString speed)
{
    speed.replace(QLatin1String("KBps"), QLatin1String("KB/s"));
    speed.replace(QLatin1String("MBps"), QLatin1String("MB/s"));
    speed.replace(QLatin1String("GBps"), QLatin1String("GB/s"));
    return speed;
}

bool isWarningChunk(const QString &chunk)
{
    return chunk.contains(QLatin1String("WARN"));
}

std::optional<VODDownloadProgressInfo> parseVodProgress(const QString &chunk)
{
    // Compiled at the first call and reused for later chunks.
    static const QRegularExpression pattern(QString::fromLatin1(kVodProgressPattern));
    const QRegularExpressionMatch m = pattern.match(chunk);
    if (!m.hasMatch())
        return std::nullopt;
    VODDownloadProgressInfo info;
    info.currentChunk = m.captured(1).toInt();
    info.totalChunks = m.captured(2).toInt();
    // Number and unit are separate groups, joined again: "10.20" and "MB" give "10.20MB". Group 3,
    // the percentage, is not kept.
    info.currentSize = m.captured(4) + m.captured(5);
    info.totalSize = m.captured(6) + m.captured(7);
    info.speed = rewriteSpeedUnit(m.captured(8) + m.captured(9));
    info.remainTime = m.captured(10);
    return info;
}

std::optional<LiveDownloadProgressInfo> parseLiveProgress(const QString &chunk)
{
    static const QRegularExpression pattern(QString::fromLatin1(kLiveProgressPattern));
    const QRegularExpressionMatch m = pattern.match(chunk);
    if (!m.hasMatch())
        return std::nullopt;
    LiveDownloadProgressInfo info;
    info.currentTime = m.captured(1);
    info.totalTime = m.captured(2);
    info.status = m.captured(4);
    info.percent = m.captured(5).toInt();
    // Group 6 spans the whole alternation, so it holds either "-" or number and unit together,
    // such as "5.10MBps", which becomes "5.10MB/s".
    info.speed = rewriteSpeedUnit(m.captured(6));
    return info;
}

} // namespace cadmora
