#pragma once

#include "app/common/stream/dash_manifest.h"
#include "app/common/stream/hls_playlist.h"
#include "app/common/stream/mpd_media_parser.h"
#include "app/common/stream/network_fetch.h"
#include "app/common/utils.h"

#include <QByteArray>
#include <QString>

// One input through a parser, as the fuzz targets and the corpus replay test
// run it. Only the parsers' documented failures may leave them; anything
// else (another exception, a crash, a sanitizer report) is a finding.
namespace fuzzinputs {

inline void playlist(const QByteArray &bytes)
{
    QString text;
    try {
        text = cadmora::decodeUtf8Strict(bytes, QStringLiteral("input"));
    } catch (const cadmora::UnicodeDecodeError &) {
        text = QString::fromUtf8(bytes); // the reader must also survive replacement characters
    }
    try {
        const cadmora::hls::Playlist parsed = cadmora::hls::parsePlaylist(text);
        for (const cadmora::hls::VariantStream &variant : parsed.variants)
            (void)variant.uri.size();
    } catch (const cadmora::hls::PlaylistSyntaxError &) {
    }
    try {
        (void)cadmora::hls::parseAttributeList(text).items().size();
    } catch (const cadmora::hls::PlaylistSyntaxError &) {
    }
}

inline void manifest(const QByteArray &bytes)
{
    try {
        const cadmora::dash::Manifest parsed = cadmora::dash::parseManifest(bytes);
        (void)cadmora::MPDMediaParser::streamInfosOf(parsed).size();
    } catch (const cadmora::dash::ManifestSyntaxError &) {
    } catch (const cadmora::FrameRateError &) {
    }
}

} // namespace fuzzinputs
