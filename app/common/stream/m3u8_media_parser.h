#pragma once

#include "app/common/stream/hls_playlist.h"
#include "app/common/stream/media_parser.h"

#include <QUrl>

#include <memory>
#include <optional>

namespace cadmora {

// HLS playlists (.m3u8, .m3u): the variant streams of a multivariant
// playlist and whether the stream is live.
class M3U8MediaParser : public MediaParser
{
public:
    // Bound of every fetch this kind makes.
    static constexpr int kFetchTimeoutMs = 3000;

    explicit M3U8MediaParser(QString url);

    static const MediaParserKind &kind();
    static QStringList formats() { return kind().formats(); }
    static bool canParse(const QString &url) { return kind().canParse(url); }

    QList<StreamInfo> getStreamInfos() override;
    // A playlist with neither variants nor segments names no stream.
    StreamList streamList() override;
    // A media playlist is live without EXT-X-ENDLIST. A multivariant playlist
    // never carries that tag, so its first variant's media playlist decides;
    // when that cannot be read, nothing does (none).
    std::optional<bool> isLive() override;

    // Whether a source is loaded; a failed load leaves none.
    bool isLoaded() const;

protected:
    void _parse() override;

private:
    struct Loaded
    {
        hls::Playlist playlist;
        QUrl location;
        bool fromNetwork = false;
    };

    std::optional<bool> firstVariantEndList(const Loaded &source);

    std::shared_ptr<const Loaded> m_m3u8;
    std::optional<bool> m_firstVariantEndList;
};

} // namespace cadmora
