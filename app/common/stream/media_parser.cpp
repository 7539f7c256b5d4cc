/*
 * Keeps the registry of parser kinds, picks a kind by an address's file name, and holds the
 * loading and failure handling the kinds share. An address passes through parse() to the first
 * matching kind's factory, which makes an unloaded parser; its first question then reaches
 * loadLocked() through loadOnce(). Registry access takes the registry's own lock, while each
 * parser's load state is guarded by that parser's load mutex.
 */
#include "app/common/stream/media_parser.h"

#include "app/common/stream/m3u8_media_parser.h"
#include "app/common/stream/mpd_media_parser.h"

#include "app/common/exception_handler.h"
#include "app/common/logger.h"
#include "app/common/stream/network_fetch.h"

#include <QMutex>
#include <QUrl>

namespace cadmora {

namespace {

// Read from pool threads (parse, canParse) while a kind may still be added.
struct Registry
{
    // Guards both lists, which addKind() extends together.
    QMutex lock;
    QList<const MediaParserKind *> kinds;
    QStringList formats;
};

// Kept apart from registry() because the built-in kinds are added through it: calling registry()
// there would re-enter the initialisation of its own static.
Registry &rawRegistry()
{
    static Registry registry;
    return registry;
}

void addKind(Registry &registry, const MediaParserKind *kind)
{
    QMutexLocker locker(&registry.lock);
    // Duplicates are told by pointer, not by name or suffixes.
    if (!kind || registry.kinds.contains(kind))
        return;
    registry.kinds.append(kind);
    registry.formats.append(kind->formats());
}

// The built-in kinds go in first, HLS before DASH, whoever touches the registry first.
Registry &registry()
{
    // A static initialiser runs once, and other threads arriving meanwhile wait for it, so none
    // sees the registry without the built-in kinds.
    static const bool builtinsRegistered = [] {
        addKind(rawRegistry(), &M3U8MediaParser::kind());
        addKind(rawRegistry(), &MPDMediaParser::kind());
        return true;
    }();
    Q_UNUSED(builtinsRegistered);
    return rawRegistry();
}

bool fileNameHasSuffix(const QString &url, const QStringList &formats)
{
    if (formats.isEmpty())
        return false;
    // Only the last path segment counts, without query or fragment: `/a/Show.M3U8?x=1` gives
    // `show.m3u8`. As the name is lowered, a suffix with capitals would never match.
    const QString name = QUrl(url, QUrl::TolerantMode).fileName().toLower();
    for (const QString &suffix : formats) {
        if (name.endsWith(suffix))
            return true;
    }
    return false;
}

} // namespace

MediaParserKind::MediaParserKind(QString name, QStringList formats, Factory factory)
    : m_name(std::move(name))
    , m_formats(std::move(formats))
    , m_factory(factory)
{
}

bool MediaParserKind::canParse(const QString &url) const
{
    return fileNameHasSuffix(url, m_formats);
}

std::shared_ptr<MediaParser> MediaParserKind::create(const QString &url) const
{
    return m_factory ? m_factory(url) : nullptr;
}

MediaParser::MediaParser(QString url)
    : m_url(std::move(url))
{
}

MediaParser::~MediaParser() = default;

void MediaParser::_parse()
{
    throw NotImplementedError("MediaParser::_parse");
}

void MediaParser::loadLocked()
{
    // Must run with the load mutex held, which also guards m_silentSince. A call 10 s after a
    // silent load fails at once with the same NoAnswer kind. This throw is outside the try block,
    // so it does not restart the timer, and the 30 s count from the last real attempt.
    if (m_silentSince.isValid() && !m_silentSince.hasExpired(kSilenceKeptMs))
        throw NetworkError(QStringLiteral("`%1` gave no answer %2 ms ago; not asked again yet")
                               .arg(m_url)
                               .arg(m_silentSince.elapsed())
                               .toStdString(),
                           {LoadFailure::Kind::NoAnswer});
    // Cleared before the attempt, so that success or a different failure leaves no old silence
    // behind.
    m_silentSince.invalidate();
    try {
        _parse();
    } catch (const MediaLoadError &e) {
        // Started once the attempt has failed, so the time spent waiting for the answer does not
        // use up the window.
        if (e.failure().kind == LoadFailure::Kind::NoAnswer)
            m_silentSince.start();
        throw;
    }
}

QList<StreamInfo> MediaParser::getStreamInfos()
{
    throw NotImplementedError("MediaParser::getStreamInfos");
}

StreamList MediaParser::streamList()
{
    // Does not contain failures: what getStreamInfos() throws passes through. The HLS and DASH
    // kinds turn the call round, with getStreamInfos() asking streamList(), so a kind must
    // override at least one of them.
    return {getStreamInfos(), std::nullopt};
}

std::optional<bool> MediaParser::isLive()
{
    return false;
}

void MediaParser::markReplaced()
{
    // Relaxed order is enough because the flag announces no other data.
    m_replaced.store(true, std::memory_order_relaxed);
}

bool MediaParser::isReplaced() const
{
    return m_replaced.load(std::memory_order_relaxed);
}

StreamList MediaParser::containedStreamList(const std::function<StreamList()> &read) const
{
    std::optional<LoadFailure> failure;
    // Logged here, not by the wrapper: whether it is an error is known only
    // once the load has failed, as the address may have been replaced meanwhile.
    StreamList list = detail::ExceptionWrapper<StreamList>(QStringLiteral("download"), false, StreamList())
                          .callObserving(read, [this, &failure](const std::exception_ptr &error) {
                              failure = LoadFailure::of(error);
                              const ExceptionDescription told = describeException(error);
                              const std::shared_ptr<Logger> log = Logger::get(QStringLiteral("download"));
                              if (isReplaced())
                                  log->info(QStringLiteral("The stream list of `%1`, an address since replaced, "
                                                           "was not read: %2: %3")
                                                .arg(m_url, told.className, told.message.trimmed()));
                              else
                                  log->error(told.className + QStringLiteral(": ") + told.trace);
                          });
    // With no exception observed, a failure set by `read` itself stays, such as NoStreams after a
    // good load.
    if (failure)
        list.failure = failure;
    return list;
}

bool MediaParser::canParse(const QString &url)
{
    return fileNameHasSuffix(url, formats());
}

const MediaParserKind *MediaParser::registerParser(const MediaParserKind *kind)
{
    // The registry stores the bare pointer and never frees it, so the kind must live as long as
    // the registry is used.
    addKind(registry(), kind);
    return kind;
}

std::shared_ptr<MediaParser> MediaParser::parse(const QString &url)
{
    // Works on a copy, so the registry lock is not held while a factory runs. The first match
    // wins: a kind added later cannot take `.m3u8` from the HLS kind.
    for (const MediaParserKind *kind : parsers()) {
        if (kind->canParse(url))
            return kind->create(url);
    }
    Logger::get(QStringLiteral("download"))->warning(QStringLiteral("No media parser available for `%1`").arg(url));
    return nullptr;
}

QList<const MediaParserKind *> MediaParser::parsers()
{
    Registry &reg = registry();
    QMutexLocker locker(&reg.lock);
    // A copy of its own, not one sharing the buffer that a registration may grow in place.
    return QList<const MediaParserKind *>(reg.kinds.cbegin(), reg.kinds.cend());
}

QStringList MediaParser::formats()
{
    Registry &reg = registry();
    QMutexLocker locker(&reg.lock);
    return QStringList(reg.formats.cbegin(), reg.formats.cend());
}

} // namespace cadmora
