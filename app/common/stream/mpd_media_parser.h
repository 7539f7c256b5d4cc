#pragma once

#include "app/common/stream/dash_manifest.h"
#include "app/common/stream/media_parser.h"

#include <memory>

namespace cadmora {

class FrameRateError : public MediaLoadError
{
public:
    explicit FrameRateError(const std::string &what)
        : MediaLoadError(what, {LoadFailure::Kind::DamagedManifest})
    {
    }
};

// DASH manifests (.mpd): the video representations of the first period and
// whether the presentation is dynamic.
class MPDMediaParser : public MediaParser
{
public:
    // The manifest fetch is bounded as well: a silent server must not hold
    // the start of a download for ever.
    static constexpr int kFetchTimeoutMs = 5000;

    explicit MPDMediaParser(QString url);

    static const MediaParserKind &kind();
    static QStringList formats() { return kind().formats(); }
    static bool canParse(const QString &url) { return kind().canParse(url); }

    QList<StreamInfo> getStreamInfos() override;
    // A manifest that lists no video stream (no Period, audio alone, no
    // width) is told as NoStreams.
    StreamList streamList() override;
    std::optional<bool> isLive() override;

    bool isLoaded() const;

    // The streams listed for a manifest; throws when the first period has no
    // adaptation set, a set of it has no representation, or a frame rate of a
    // video representation cannot be read.
    static QList<StreamInfo> streamInfosOf(const dash::Manifest &manifest);
    // "30000/1001" as a quotient, anything else as a real number; throws FrameRateError.
    static double parseFrameRate(const QString &text);

protected:
    void _parse() override;
    static bool _isVideo(const dash::AdaptationSet &adaptationSet, const dash::Representation &represent);

private:
    std::shared_ptr<const dash::Manifest> m_mpd;
};

} // namespace cadmora
