/*
 * Turns the values of a download form into argument lists for the downloader.
 * BasicOptions::tasks() builds one list per download, with the address first, then the name,
 * folders, thread count and stream selection; the other groups each give an optionList() that
 * holds no address. An address that MediaParser can parse is one download, and any other text is
 * taken as the path of a batch file and read through BatchM3U8FileParser. The groups share no
 * state, and values are trimmed or dropped here when blank, so the stored fields stay as typed.
 */
#include "app/service/download_options.h"

#include "app/common/utils.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadmora {

namespace {

// The lines of a multi-line box as typed, without the blank ones: an empty
// value would reach the downloader as a bare "--header=" or "--key=".
QStringList nonBlankLines(const QString &text)
{
    QStringList lines;
    // Trimming only decides whether a line is kept; the line itself goes on with its blanks. "a:
    // 1", "", "b: 2" gives two lines.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines.append(line);
    return lines;
}

QStringList switchOptions(const QList<SwitchOption> &switches)
{
    QStringList options;
    for (const SwitchOption &option : switches)
        options.append(option.command.command(option.on));
    return options;
}

// "<scheme>://<host>[:port]", optionally with user info.
bool isProxyAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty()
           && (url.path().isEmpty() || url.path() == QLatin1String("/")) && !url.hasQuery() && !url.hasFragment();
}

// The integer part of a frame rate, for a rate that has one to give.
std::optional<int> wholeFrames(const std::optional<double> &frameRate)
{
    if (!frameRate || *frameRate == 0 || !std::isfinite(*frameRate))
        return std::nullopt;
    const double whole = std::trunc(*frameRate);
    // Checked before the cast, because converting a double that int cannot hold is undefined
    // behaviour.
    if (std::abs(whole) > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(whole);
}

// The selection filter of a stream; empty when it states nothing to select by.
QString streamFilter(const StreamInfo &info)
{
    // A width of 1920 and a rate of 29.97 give res="1920*":frame="29*". The rate is cut, not
    // rounded, so that the digits before the star are still a prefix of the real rate.
    QStringList pieces;
    if (info.resolution)
        pieces.append(QStringLiteral("res=\"%1*\"").arg(info.resolution->width));
    if (const auto frames = wholeFrames(info.frame_rate))
        pieces.append(QStringLiteral("frame=\"%1*\"").arg(*frames));
    return pieces.join(QLatin1Char(':'));
}

QStringList streamSelection(const std::optional<StreamInfo> &stream)
{
    if (stream) {
        const QString filter = streamFilter(*stream);
        // A stream without width and frame rate has nothing to filter by.
        if (!filter.isEmpty())
            return {Z3I8ZECommand::SELECT_VIDEO.command(), filter};
    }
    // Reached both when no stream was chosen and when the chosen one gave an empty filter.
    return {Z3I8ZECommand::SELECT_VIDEO.command("best")};
}

} // namespace

// ---------------------------------------------------------------- BasicOptions

QString BasicOptions::address() const
{
    return url.trimmed();
}

bool BasicOptions::isStream() const
{
    return MediaParser::canParse(address());
}

QString BasicOptions::saveName() const
{
    return adjustFileName(fileName);
}

bool BasicOptions::isSingleTask(const SaveNameLimit &limit) const
{
    // A name of blanks or dots only would become an empty save name.
    const QString name = saveName();
    return isStream() && !name.isEmpty() && limit.fitsNewName(name);
}

QString BasicOptions::changedSaveName() const
{
    // A batch takes its names from the file, so the typed name is not used there. An empty result
    // also comes back when nothing is left of the name; isSingleTask() tells that case apart.
    if (!isStream())
        return QString();
    // Blanks around the name are no part of it.
    const QString typed = fileName.trimmed();
    const QString name = adjustFileName(typed);
    return name == typed ? QString() : name;
}

QList<QStringList> BasicOptions::tasks(const SaveNameLimit &limit, BatchSkips *skips) const
{
    // Reset before the early returns, so that a reused object does not keep the skips of an
    // earlier call.
    if (skips)
        *skips = BatchSkips();
    QList<QStringList> result;
    const QString source = address();
    if (source.isEmpty())
        return result;

    // The save name, the folders, the thread count and the stream selection.
    const auto shared = [this](const QString &name) {
        // Both folder options get the save folder: DownloadNamePlanner looks for a download's
        // temporary folder among the entries there.
        return QStringList{Z3I8ZECommand::SAVE_NAME.command(name), Z3I8ZECommand::SAVE_DIR.command(saveFolder),
                           Z3I8ZECommand::TMP_DIR.command(saveFolder),
                           Z3I8ZECommand::THREAD_COUNT.command(threadCount)}
               + streamSelection(stream);
    };

    if (isStream()) {
        // A refused name gives an empty list and leaves `skips` empty too, as those tell only of
        // batch lines.
        if (isSingleTask(limit))
            result.append(QStringList{source} + shared(saveName()));
        return result;
    }

    // The names come back already made safe and the addresses trimmed, so neither is adjusted
    // again below. A faulty file gives no entries, and its reason travels in the skips.
    const BatchTasks batch = BatchM3U8FileParser().tasks(source, limit);
    if (skips)
        *skips = batch.skips;
    for (const BatchEntry &entry : batch.entries)
        result.append(QStringList{entry.second} + shared(entry.first));
    return result;
}

// ---------------------------------------------------------------- AdvanceOptions

QStringList AdvanceOptions::optionList() const
{
    QStringList options{Z3I8ZECommand::HTTP_REQUEST_TIMEOUT.command(requestTimeout),
                        Z3I8ZECommand::DOWNLOAD_RETRY_COUNT.command(retryCount),
                        Z3I8ZECommand::SUB_FORMAT.command(subtitleFormat)};

    for (const QString &header : nonBlankLines(headers))
        options.append(Z3I8ZECommand::HEADER.command(header));

    // Zero means no limit and leaves the option out. The unit follows the number directly: 5 with
    // "M" becomes "5M".
    if (maxSpeed > 0)
        options.append(Z3I8ZECommand::MAX_SPEED.command(QString::number(maxSpeed) + speedUnit));

    const QString keyword = adKeyword.trimmed();
    if (!keyword.isEmpty())
        options.append(Z3I8ZECommand::AD_KEYWORD.command(keyword));

    return options + switchOptions(switches);
}

bool AdvanceOptions::hasRefusedHeader(const QString &headers)
{
    const QStringList lines = nonBlankLines(headers);
    // One line without a colon is enough to refuse the whole text; blank lines do not count, so an
    // empty box is accepted.
    return std::any_of(lines.cbegin(), lines.cend(),
                       [](const QString &line) { return !line.contains(QLatin1Char(':')); });
}

// ---------------------------------------------------------------- ProxyOptions

QStringList ProxyOptions::optionList() const
{
    // A custom proxy that is still filled in is ignored here, as in proxyInUse().
    if (useSystemProxy)
        return {};

    QStringList options{Z3I8ZECommand::USE_SYSTEM_PROXY.command(false)};
    const QString proxy = proxyInUse();
    if (!proxy.isEmpty())
        options.append(Z3I8ZECommand::CUSTOM_PROXY.command(proxy));
    return options;
}

QString ProxyOptions::proxyInUse() const
{
    return useSystemProxy ? QString() : customProxy.trimmed();
}

bool ProxyOptions::isRefusedProxy(const QString &proxy)
{
    const QString text = proxy.trimmed();
    // An empty box is not refused: it means that no custom proxy is wanted.
    return !text.isEmpty() && !isProxyAddress(text);
}

// ---------------------------------------------------------------- LiveOptions

QString RecordLimit::text() const
{
    if (hours + minutes + seconds == 0)
        return QString();
    // Two digits are a minimum width: 1, 5 and 0 give "01:05:00", while 100 hours give
    // "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

QStringList LiveOptions::optionList() const
{
    QStringList options = switchOptions(switches);
    const QString limit = recordLimit.text();
    if (!limit.isEmpty())
        options.append(Z3I8ZECommand::LIVE_RECORD_LIMIT.command(limit));
    return options;
}

// ---------------------------------------------------------------- DecryptionOptions

QStringList DecryptionOptions::optionList() const
{
    QStringList options{Z3I8ZECommand::MP4_REAL_TIME_DECRYPTION.command(realTimeDecryption),
                        Z3I8ZECommand::DECRYPTION_ENGINE.command(engine),
                        Z3I8ZECommand::DECRYPTION_BINARY_PATH.command(binaryPath)};
    if (keyTextFile)
        options.append(Z3I8ZECommand::KEY_TEXT_FILE.command(*keyTextFile));
    // Each key line becomes an option of its own, in the order typed.
    for (const QString &key : nonBlankLines(keys))
        options.append(Z3I8ZECommand::KEY.command(key));
    return options;
}

// ---------------------------------------------------------------- MuxOptions

QStringList MuxOptions::optionList() const
{
    QStringList options;
    const QString after = afterDoneInUse();
    if (!after.isEmpty())
        options.append(Z3I8ZECommand::MUX_AFTER_DONE.command(after));
    for (const QString &import : nonBlankLines(imports))
        options.append(Z3I8ZECommand::MUX_IMPORT.command(import));
    return options;
}

QString MuxOptions::afterDoneInUse() const
{
    // A value of blanks only counts as unset, so optionList() leaves the option out.
    return afterDone.trimmed();
}

} // namespace cadmora
