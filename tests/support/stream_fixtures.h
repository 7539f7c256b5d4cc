#pragma once

#include <QString>

namespace testsupport {

// Real streams cut by FFmpeg from a small generated video, written below one
// folder. Paths are relative to that folder, so they serve as URL paths too.
struct StreamFixtures
{
    static constexpr const char *hlsVod = "hls/vod/index.m3u8";       // ends with EXT-X-ENDLIST
    static constexpr const char *hlsLive = "hls/live/index.m3u8";     // no EXT-X-ENDLIST
    static constexpr const char *hlsMaster = "hls/multi/master.m3u8"; // three variants, on demand
    static constexpr const char *dashStatic = "dash/static/manifest.mpd";
    static constexpr const char *dashDynamic = "dash/dynamic/manifest.mpd";
};

// A multivariant playlist of one variant, "variant.m3u8" beside it, for a
// server that makes that variant answer as a case needs.
inline constexpr char kOneVariantMaster[] = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1,RESOLUTION=160x90\nvariant.m3u8\n";

// Makes every stream of StreamFixtures in `folder` with the ffmpeg found on
// PATH. Returns an empty text on success, else what went wrong.
QString makeStreamFixtures(const QString &folder);

// The ffmpeg on PATH, or an empty text.
QString ffmpegProgram();

} // namespace testsupport
