/*
 * Loads an HLS playlist on first need and answers from it which streams it offers and whether it
 * is live. Both questions go through loadOnce(), which runs _parse() under the load mutex and
 * keeps the result for later calls. For a multivariant playlist the live question needs a second
 * fetch, of the first variant's playlist, whose end-list answer is cached under the same mutex.
 * Failures of either question are contained here and become an empty list or no answer.
 */
#include "app/common/stream/m3u8_media_parser.h"

#include "app/common/exception_handler.h"
#include "app/common/logger.h"
#include "app/common/stream/network_fetch.h"

#include <QMutexLocker>

namespace cadmora {

namespace {

std::shared_ptr<MediaParser> makeParser(const QString &url)
{
    return std::make_shared<M3U8MediaParser>(url);
}

hls::Playlist readPlaylist(const FetchedSource &source)
{
    // Text that is not UTF-8 throws here, before any playlist syntax is looked at; the label names
    // the source in the message.
    const QString text = decodeUtf8Strict(source.body, QStringLiteral("The playlist `%1`").arg(source.location.toDisplayString()));
    return hls::parsePlaylist(text);
}

} // namespace

M3U8MediaParser::M3U8MediaParser(QString url)
    : MediaParser(std::move(url))
{
}

const MediaParserKind &M3U8MediaParser::kind()
{
    // The registry keeps this object's address, so it has to be a static that outlives the call.
    static const MediaParserKind kind(QStringLiteral("M3U8MediaParser"),
                                      {QStringLiteral(".m3u8"), QStringLiteral(".m3u")}, &makeParser);
    return kind;
}

void M3U8MediaParser::_parse()
{
    // Filled as a local object and published by the last statement: a throw on the way leaves
    // m_m3u8 empty, and a later loadOnce() can try again. The caller already holds the load mutex,
    // which is not recursive, so it must not be locked here.
    auto source = std::make_shared<Loaded>();
    const FetchedSource fetched = loadSource(url(), kFetchTimeoutMs);
    source->playlist = readPlaylist(fetched);
    // The location the fetch reports, rather than url(), becomes the base for relative variant
    // URIs.
    source->location = fetched.location;
    source->fromNetwork = !fetched.location.isLocalFile();
    m_m3u8 = std::move(source);
}

bool M3U8MediaParser::isLoaded() const
{
    return isSourceLoaded(m_m3u8);
}

QList<StreamInfo> M3U8MediaParser::getStreamInfos()
{
    return streamList().streams;
}

StreamList M3U8MediaParser::streamList()
{
    return containedStreamList([this] {
        const auto source = loadOnce(m_m3u8);
        StreamList list;
        list.streams.reserve(source->playlist.variants.size());
        for (const hls::VariantStream &variant : source->playlist.variants)
            list.streams.append(StreamInfo{variant.resolution, variant.codecs, variant.frameRate});
        // A media playlist lists no variants but has segments to download.
        if (list.streams.isEmpty() && source->playlist.segmentCount == 0)
            list.failure = LoadFailure{LoadFailure::Kind::NoStreams};
        return list;
    });
}

std::optional<bool> M3U8MediaParser::isLive()
{
    // A playlist that could not be had tells nothing of the stream either.
    return exceptionTracebackHandler(QStringLiteral("download"), std::optional<bool>()).call([this] {
        const auto source = loadOnce(m_m3u8);
        if (!source->playlist.isMultivariant())
            return std::optional<bool>(!source->playlist.endList);
        // One answer of 503 tells nothing of the stream.
        const std::optional<bool> endList = firstVariantEndList(*source);
        // This tests whether an answer exists, not its value: a stored false, meaning no end tag,
        // gives live = true.
        return endList ? std::optional<bool>(!*endList) : std::nullopt;
    });
}

std::optional<bool> M3U8MediaParser::firstVariantEndList(const Loaded &source)
{
    {
        // The lock covers only the look at the cache. Holding it during the fetch would block
        // other threads in loadOnce() for up to 3000 ms; the price is that two threads may both
        // fetch, and the later one overwrites the answer.
        QMutexLocker lock(&loadMutex());
        if (m_firstVariantEndList)
            return m_firstVariantEndList;
    }
    // first() needs a non-empty list, which isLive() has checked. A relative `low/index.m3u8` in
    // `/live/master.m3u8` becomes `/live/low/index.m3u8`.
    const QUrl variant = source.location.resolved(QUrl(source.playlist.variants.first().uri, QUrl::TolerantMode));
    try {
        FetchedSource fetched;
        if (variant.isLocalFile()) {
            // A playlist from the web must not make us read local files.
            if (source.fromNetwork)
                throw MediaLoadError("a web playlist may not name a local variant playlist");
            fetched = readLocalFile(variant.toLocalFile());
        } else {
            const QString scheme = variant.scheme().toLower();
            if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
                throw MediaLoadError(QStringLiteral("unsupported scheme `%1`").arg(scheme).toStdString());
            FetchOptions options;
            options.totalTimeoutMs = kFetchTimeoutMs;
            fetched = fetchUrl(variant, options);
        }
        const bool endList = readPlaylist(fetched).endList;
        QMutexLocker lock(&loadMutex());
        m_firstVariantEndList = endList;
        return endList;
    } catch (const std::exception &e) {
        Logger::get(QStringLiteral("download"))
            ->warning(QStringLiteral("Cannot read the first variant playlist `%1` of `%2`: %3")
                          .arg(variant.toDisplayString(), url(), QString::fromUtf8(e.what())));
        // Nothing is cached on failure, so the next call fetches again.
        return std::nullopt;
    }
}

} // namespace cadmora
