#pragma once

#include "app/common/stream/load_failure.h"

#include <QElapsedTimer>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace cadmora {

// Picture size in pixels. A DASH representation may state a width without a
// height, so the height is optional.
struct Resolution
{
    int width = 0;
    std::optional<int> height;

    friend bool operator==(const Resolution &a, const Resolution &b)
    {
        return a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const Resolution &a, const Resolution &b) { return !(a == b); }
};

// One video stream offered by a playlist or manifest. Every field is absent
// unless the source states it; nothing is validated or normalised.
struct StreamInfo
{
    std::optional<Resolution> resolution;
    std::optional<QString> codecs;
    std::optional<double> frame_rate;

    friend bool operator==(const StreamInfo &a, const StreamInfo &b)
    {
        return a.resolution == b.resolution && a.codecs == b.codecs && a.frame_rate == b.frame_rate;
    }
    friend bool operator!=(const StreamInfo &a, const StreamInfo &b) { return !(a == b); }
};

// Raised by the loaders when a source cannot be fetched, read or understood.
// The class name is what the "download" log shows, so each kind has its own;
// the failure is what the user is told.
class MediaLoadError : public std::runtime_error
{
public:
    explicit MediaLoadError(const std::string &what, LoadFailure failure = {})
        : std::runtime_error(what)
        , m_failure(failure)
    {
    }
    explicit MediaLoadError(const char *what, LoadFailure failure = {})
        : std::runtime_error(what)
        , m_failure(failure)
    {
    }

    const LoadFailure &failure() const noexcept { return m_failure; }

private:
    LoadFailure m_failure;
};

// The streams of a source and, when it could not be loaded or read, why:
// an empty list alone cannot tell a failure from a media playlist.
struct StreamList
{
    QList<StreamInfo> streams;
    std::optional<LoadFailure> failure;
};

class NotImplementedError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

class MediaParser;

// A parser kind: the file-name suffixes it accepts (lower case, with their
// leading ".") and a factory that makes an unloaded parser object.
class MediaParserKind
{
public:
    using Factory = std::shared_ptr<MediaParser> (*)(const QString &url);

    MediaParserKind(QString name, QStringList formats, Factory factory);

    const QString &name() const { return m_name; }
    const QStringList &formats() const { return m_formats; }

    // True when the address's file name ends with one of this kind's suffixes.
    bool canParse(const QString &url) const;
    std::shared_ptr<MediaParser> create(const QString &url) const;

private:
    QString m_name;
    QStringList m_formats;
    Factory m_factory;
};

// Base of the parser kinds and home of their registry. Parser objects are
// shared: the home page may hand its object to the download service, and both
// may ask it from two pool threads at once; the first load is serialised.
class MediaParser
{
public:
    // How long a load that had no answer stands for the next one.
    static constexpr int kSilenceKeptMs = 30000;

    explicit MediaParser(QString url);
    virtual ~MediaParser();
    MediaParser(const MediaParser &) = delete;
    MediaParser &operator=(const MediaParser &) = delete;

    // The address given to the constructor, unchanged.
    const QString &url() const { return m_url; }

    // The video streams of the source; never throws in a parser kind (a
    // failure is logged to "download" and gives an empty list).
    virtual QList<StreamInfo> getStreamInfos();
    // getStreamInfos() with the reason of a failed load or of a source that
    // names no stream; a thrown failure is logged as getStreamInfos() logs it.
    virtual StreamList streamList();
    // Whether the stream is live; none when nothing tells: the source, or
    // the playlist that would say, could not be loaded or read (a failure is
    // logged to "download"). Never throws in a parser kind.
    virtual std::optional<bool> isLive();

    // The address in use is no longer this parser's (the user typed on): a
    // stream list that cannot be read after this is told in the log as a
    // note, not as an error. Any thread.
    void markReplaced();
    bool isReplaced() const;

    // Union test over every registered kind's suffixes.
    static bool canParse(const QString &url);
    // Adds a kind once; a kind already registered changes nothing.
    // ("register" is a C++ keyword.)
    static const MediaParserKind *registerParser(const MediaParserKind *kind);
    // A new, unloaded parser of the first registered kind that accepts the
    // address, or nullptr with a warning in the "download" log.
    static std::shared_ptr<MediaParser> parse(const QString &url);

    // Registered kinds in registration order: HLS first, then DASH.
    static QList<const MediaParserKind *> parsers();
    // Union of the registered kinds' suffixes, in registration order.
    static QStringList formats();

protected:
    // Loads the source named by url(); failures propagate to the caller.
    virtual void _parse();

    // Runs `read` contained as getStreamInfos() is: a failure is logged to
    // "download" (as a note once replaced) and gives an empty list, here with its reason.
    StreamList containedStreamList(const std::function<StreamList()> &read) const;

    // Held by a parser kind around its load-on-first-need step.
    QMutex &loadMutex() const { return m_loadMutex; }

    // Load on first need: runs _parse() under the load lock unless `source`
    // (the kind's loaded-source member, set by _parse()) is already loaded,
    // and answers it. A failed load leaves the member empty.
    template<typename Source>
    std::shared_ptr<const Source> loadOnce(const std::shared_ptr<const Source> &source)
    {
        QMutexLocker lock(&m_loadMutex);
        if (!source)
            loadLocked();
        return source;
    }
    template<typename Source>
    bool isSourceLoaded(const std::shared_ptr<const Source> &source) const
    {
        QMutexLocker lock(&m_loadMutex);
        return source != nullptr;
    }

private:
    // _parse(), unless the address gave no answer a moment ago: the live
    // probe of a download comes right after the stream list's fetch, and
    // would wait the whole time-out again for the same silence.
    void loadLocked();

    QString m_url;
    mutable QMutex m_loadMutex;
    // Since the last load that had no answer; invalid after any other end.
    QElapsedTimer m_silentSince;
    std::atomic<bool> m_replaced{false};
};

} // namespace cadmora

// Stream lists travel through futures and item data as variants.
Q_DECLARE_METATYPE(cadmora::StreamInfo)
Q_DECLARE_METATYPE(cadmora::StreamList)
