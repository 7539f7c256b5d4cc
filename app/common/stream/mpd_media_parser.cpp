/*
 * Loads a DASH manifest on first need and draws from its first Period the video streams, with
 * their size, codecs and frame rate. Questions go through loadOnce(), which calls _parse() under
 * the load mutex, and the parsed manifest is then shared read-only by later calls. streamInfosOf()
 * walks the sets and their representations, filters them with _isVideo() and lets structural
 * errors propagate. streamList() and isLive() catch these and load failures, and answer with a
 * reason or with nothing.
 */
#include "app/common/stream/mpd_media_parser.h"

#include "app/common/exception_handler.h"
#include "app/common/logger.h"
#include "app/common/stream/network_fetch.h"


namespace cadmora {

namespace {

std::shared_ptr<MediaParser> makeParser(const QString &url)
{
    return std::make_shared<MPDMediaParser>(url);
}

bool present(const std::optional<QString> &text)
{
    // An attribute stated as empty counts the same as an absent one.
    return text && !text->isEmpty();
}

qlonglong wholeNumber(const QString &piece, const QString &frameRate)
{
    bool ok = false;
    // Trimming lets `30000 / 1001` through, while an empty piece, as in `30/`, fails the
    // conversion and throws. The message quotes the whole frame rate, not just the piece.
    const qlonglong value = QStringView(piece).trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw FrameRateError(QStringLiteral("frameRate `%1` is not a fraction of whole numbers").arg(frameRate).toStdString());
    return value;
}

} // namespace

MPDMediaParser::MPDMediaParser(QString url)
    : MediaParser(std::move(url))
{
}

const MediaParserKind &MPDMediaParser::kind()
{
    static const MediaParserKind kind(QStringLiteral("MPDMediaParser"), {QStringLiteral(".mpd")}, &makeParser);
    return kind;
}

void MPDMediaParser::_parse()
{
    const FetchedSource fetched = loadSource(url(), kFetchTimeoutMs);
    // If parsing throws, the assignment never happens and m_mpd stays empty, so a later call can
    // load again.
    m_mpd = std::make_shared<const dash::Manifest>(dash::parseManifest(fetched.body));
}

bool MPDMediaParser::isLoaded() const
{
    return isSourceLoaded(m_mpd);
}

QList<StreamInfo> MPDMediaParser::getStreamInfos()
{
    return streamList().streams;
}

StreamList MPDMediaParser::streamList()
{
    return containedStreamList([this] {
        const auto manifest = loadOnce(m_mpd);
        StreamList list{streamInfosOf(*manifest), std::nullopt};
        // Audio alone, or video without a width, leaves nothing to choose.
        if (list.streams.isEmpty())
            list.failure = LoadFailure{LoadFailure::Kind::NoStreams};
        return list;
    });
}

std::optional<bool> MPDMediaParser::isLive()
{
    // A manifest that could not be had tells nothing of the stream either.
    return exceptionTracebackHandler(QStringLiteral("download"), std::optional<bool>()).call([this] {
        // The comparison is exact and case-sensitive; any other type counts as not live.
        return std::optional<bool>(loadOnce(m_mpd)->type == QLatin1String("dynamic"));
    });
}

QList<StreamInfo> MPDMediaParser::streamInfosOf(const dash::Manifest &manifest)
{
    QList<StreamInfo> infos;
    // Having no Period is no error here: the empty list becomes NoStreams in streamList().
    if (!manifest.firstPeriod)
        return infos;
    const auto &sets = manifest.firstPeriod->adaptationSets;
    if (!sets)
        throw dash::ManifestSyntaxError("the first Period has no AdaptationSet", {LoadFailure::Kind::NoStreams});
    for (const dash::AdaptationSet &set : *sets) {
        // One such set fails the whole call, and streams already collected from earlier sets are
        // dropped.
        if (!set.representations)
            throw dash::ManifestSyntaxError("an AdaptationSet of the first Period has no Representation",
                                            {LoadFailure::Kind::DamagedManifest});
        for (const dash::Representation &represent : *set.representations) {
            // Tested first, so an unreadable frame rate on an audio representation does no harm.
            if (!_isVideo(set, represent))
                continue;
            // Read before the width test: an unreadable frame rate fails the
            // call even for a representation that is skipped.
            std::optional<double> frameRate;
            if (represent.frameRate)
                frameRate = parseFrameRate(*represent.frameRate);
            // A width is required, but a missing height is passed on as absent.
            if (!represent.width || *represent.width == 0)
                continue;
            infos.append(StreamInfo{Resolution{*represent.width, represent.height}, represent.codecs, frameRate});
        }
    }
    return infos;
}

double MPDMediaParser::parseFrameRate(const QString &text)
{
    if (text.contains(QLatin1Char('/'))) {
        const QStringList pieces = text.split(QLatin1Char('/'));
        // Empty pieces are kept by split(), so `30/` has two pieces and is left to wholeNumber(),
        // while `30/1/1` has three and stops here.
        if (pieces.size() != 2)
            throw FrameRateError(QStringLiteral("frameRate `%1` has more than one \"/\"").arg(text).toStdString());
        const qlonglong numerator = wholeNumber(pieces.at(0), text);
        const qlonglong denominator = wholeNumber(pieces.at(1), text);
        // Checked as an integer, because the floating-point division below would give infinity or
        // NaN instead of an error.
        if (denominator == 0)
            throw FrameRateError(QStringLiteral("frameRate `%1` divides by zero").arg(text).toStdString());
        // Both sides are converted before dividing: 30000/1001 gives about 29.97, where integer
        // division would give 29.
        return double(numerator) / double(denominator);
    }
    bool ok = false;
    // Without a slash, decimals are accepted too, such as `25` or `29.97`.
    const double value = QStringView(text).trimmed().toDouble(&ok);
    if (!ok)
        throw FrameRateError(QStringLiteral("frameRate `%1` is not a number").arg(text).toStdString());
    return value;
}

bool MPDMediaParser::_isVideo(const dash::AdaptationSet &adaptationSet, const dash::Representation &represent)
{
    // The content type must match as a whole in either case, while the MIME type below needs only
    // the prefix, as in `video/mp4`.
    if (present(adaptationSet.contentType) && adaptationSet.contentType->toLower() == QLatin1String("video"))
        return true;
    // The representation's MIME type is already its set's where it states none.
    if (present(represent.mimeType) && represent.mimeType->toLower().startsWith(QLatin1String("video")))
        return true;
    // The last resort is the id, matched anywhere but case-sensitively: `video-1080` counts,
    // `Video-1080` does not.
    return present(represent.id) && represent.id->contains(QLatin1String("video"));
}

} // namespace cadmora
