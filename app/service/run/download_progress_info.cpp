#include "download_progress_info.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace cadmora {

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

namespace {

const QRegularExpression &vodPattern()
{
    static const QRegularExpression pattern(QString::fromLatin1(kVodProgressPattern));
    return pattern;
}

const QRegularExpression &livePattern()
{
    static const QRegularExpression pattern(QString::fromLatin1(kLiveProgressPattern));
    return pattern;
}

VODDownloadProgressInfo vodInfoOf(const QRegularExpressionMatch &m)
{
    VODDownloadProgressInfo info;
    info.currentChunk = m.captured(1).toInt();
    info.totalChunks = m.captured(2).toInt();
    info.currentSize = m.captured(4) + m.captured(5);
    info.totalSize = m.captured(6) + m.captured(7);
    info.speed = rewriteSpeedUnit(m.captured(8) + m.captured(9));
    info.remainTime = m.captured(10);
    return info;
}

} // namespace

std::optional<VODDownloadProgressInfo> parseVodProgress(const QString &chunk)
{
    const QRegularExpressionMatch m = vodPattern().match(chunk);
    if (!m.hasMatch())
        return std::nullopt;
    return vodInfoOf(m);
}

std::optional<VODDownloadProgressInfo> parseLastVodProgress(const QString &chunk)
{
    std::optional<VODDownloadProgressInfo> last;
    for (QRegularExpressionMatchIterator it = vodPattern().globalMatch(chunk); it.hasNext();)
        last = vodInfoOf(it.next());
    return last;
}

std::optional<LiveDownloadProgressInfo> parseLiveProgress(const QString &chunk)
{
    const QRegularExpressionMatch m = livePattern().match(chunk);
    if (!m.hasMatch())
        return std::nullopt;
    LiveDownloadProgressInfo info;
    info.currentTime = m.captured(1);
    info.totalTime = m.captured(2);
    info.status = m.captured(4);
    info.percent = m.captured(5).toInt();
    info.speed = rewriteSpeedUnit(m.captured(6));
    return info;
}

std::optional<bool> firstProgressIsLive(const QString &chunk)
{
    const QRegularExpressionMatch vod = vodPattern().match(chunk);
    const QRegularExpressionMatch live = livePattern().match(chunk);
    if (!vod.hasMatch() && !live.hasMatch())
        return std::nullopt;
    if (!vod.hasMatch() || !live.hasMatch())
        return live.hasMatch();
    return live.capturedStart() < vod.capturedStart();
}

QString DownloaderErrorLines::reasonOf(QStringView line)
{
    // "ERROR" as a word of its own at the line's start or after a blank (a
    // clock time may come first), then the colon.
    static const QRegularExpression pattern(QStringLiteral(R"((?:^|\s)ERROR\s*:\s*(\S.*))"));
    // The pattern is tried only where it can match.
    if (!line.contains(QLatin1String("ERROR")))
        return QString();
    const QRegularExpressionMatch m = pattern.match(line);
    if (!m.hasMatch())
        return QString();
    QString reason = m.captured(1).trimmed();
    if (reason.size() > kMaxReasonLength)
        reason = reason.left(kMaxReasonLength - 1) + QChar(0x2026);
    return reason;
}

namespace {

// Progress is redrawn with a carriage return: it ends a line too.
bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

void DownloaderErrorLines::keep(const QString &reason)
{
    if (!reason.isEmpty())
        m_last = reason;
}

void DownloaderErrorLines::read(const QString &chunk)
{
    // A line that never ends (a stream of dots) is not kept whole: only its
    // beginning can say it is an error line.
    constexpr qsizetype kMaxPartial = kMaxReasonLength * 4;
    QStringView rest(chunk);
    if (!m_partial.isEmpty()) {
        qsizetype end = 0;
        while (end < rest.size() && !isLineEnd(rest.at(end)))
            ++end;
        if (end == rest.size()) {
            m_partial += rest.left(qMax<qsizetype>(0, kMaxPartial - m_partial.size()));
            return;
        }
        m_partial += rest.left(end);
        keep(reasonOf(m_partial));
        m_partial.clear();
        rest = rest.mid(end + 1);
    }
    // The unfinished last line is read with the next chunk.
    qsizetype end = rest.size();
    while (end > 0 && !isLineEnd(rest.at(end - 1)))
        --end;
    m_partial = rest.mid(end, kMaxPartial).toString();
    const QStringView lines = rest.left(end);
    // Nearly every chunk is progress alone: only one that holds the word is read line by line.
    if (!lines.contains(u"ERROR"))
        return;
    qsizetype from = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isLineEnd(lines.at(i))) {
            keep(reasonOf(lines.mid(from, i - from)));
            from = i + 1;
        }
    }
}

QString DownloaderErrorLines::last() const
{
    const QString reason = reasonOf(m_partial);
    return reason.isEmpty() ? m_last : reason;
}

void DiskFullLines::read(const QString &chunk)
{
    if (m_said)
        return;
    const QString text = m_tail + chunk;
    m_said = text.contains(kWords);
    m_tail = text.right(kWords.size() - 1);
}

bool DiskFullLines::inLog(const QString &path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return false;
    // A recording's log grows by a line a second: read by blocks, not whole.
    constexpr qint64 kBlock = 1 << 16;
    QStringDecoder decoder(QStringDecoder::Utf8);
    DiskFullLines lines;
    while (!lines.said() && !log.atEnd())
        lines.read(decoder.decode(log.read(kBlock)));
    return lines.said();
}

} // namespace cadmora
