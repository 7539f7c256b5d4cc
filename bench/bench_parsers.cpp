// Times the HLS and DASH readers on large generated inputs. For each input it
// prints the best time of one parse in memory (the reader alone, with its
// throughput) and through the parser object reading a file (as the home page
// loads a local playlist). Sizes grow down each table, so linear growth can be
// checked by eye: the per-item cost should stay flat.
#include "app/common/stream/dash_manifest.h"
#include "app/common/stream/hls_playlist.h"
#include "app/common/stream/m3u8_media_parser.h"
#include "app/common/stream/mpd_media_parser.h"
#include "app/common/stream/network_fetch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace cadmora;

namespace {

// Each row of a table costs fourteen timed parses: seven in memory and seven from the file.
constexpr int kRepeats = 7;

// Each variant takes two lines, its tag and then its address. Both carry the index, so no two
// variants are alike: variant 3 has BANDWIDTH=100003 and the address v3/index.m3u8.
QByteArray multivariant(int variants)
{
    QByteArray text = "#EXTM3U\n#EXT-X-VERSION:6\n";
    for (int i = 0; i < variants; ++i) {
        text += "#EXT-X-STREAM-INF:BANDWIDTH=" + QByteArray::number(100000 + i)
              + ",AVERAGE-BANDWIDTH=90000,CODECS=\"avc1.64001f,mp4a.40.2\",RESOLUTION=1280x720,FRAME-RATE=29.970,"
                "AUDIO=\"aud\",CLOSED-CAPTIONS=NONE\nv"
              + QByteArray::number(i) + "/index.m3u8\n";
    }
    return text;
}

QByteArray mediaPlaylist(int segments)
{
    QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:6\n#EXT-X-MEDIA-SEQUENCE:0\n";
    for (int i = 0; i < segments; ++i)
        text += "#EXTINF:6.006,\nsegment-" + QByteArray::number(i) + ".ts\n";
    // The end tag marks the playlist as finished. Both checks on this input in main rest on it:
    // endList must be set, and isLive() must not answer true.
    return text + "#EXT-X-ENDLIST\n";
}

// Every representation brings a segment template of its own, so the work grows with the number of
// representations and not with the length of a timeline. The single S entry stands for 100
// segments (r="99" means 99 repeats after the first) of 76800 / 12800 = 6 s.
QByteArray representations(int count)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\">"
                      "<Period id=\"0\"><AdaptationSet contentType=\"video\" mimeType=\"video/mp4\">";
    for (int i = 0; i < count; ++i) {
        text += "<Representation id=\"" + QByteArray::number(i)
              + "\" codecs=\"avc1.64001f\" bandwidth=\"3000000\" width=\"1280\" height=\"720\" frameRate=\"30000/1001\">"
                "<SegmentTemplate timescale=\"12800\" media=\"chunk-$Number$.m4s\" initialization=\"init.m4s\">"
                "<SegmentTimeline><S t=\"0\" d=\"76800\" r=\"99\"/></SegmentTimeline></SegmentTemplate></Representation>";
    }
    return text + "</AdaptationSet></Period></MPD>\n";
}

// One representation whose segment timeline lists every segment on its own.
QByteArray timeline(int entries)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"dynamic\">"
                      "<Period id=\"0\"><AdaptationSet contentType=\"video\" mimeType=\"video/mp4\">"
                      "<SegmentTemplate timescale=\"90000\" media=\"chunk-$Time$.m4s\" initialization=\"init.m4s\">"
                      "<SegmentTimeline>";
    // The start time is worked out in 64 bits because the larger sizes need it: from entry 3973
    // on, i * 540540 no longer fits a 32-bit int.
    for (int i = 0; i < entries; ++i)
        text += "<S t=\"" + QByteArray::number(qint64(i) * 540540) + "\" d=\"540540\"/>";
    // The template stands on the adaptation set, so the one representation inherits the timeline.
    // That single representation is why main expects exactly one stream.
    return text + "</SegmentTimeline></SegmentTemplate>"
                  "<Representation id=\"v\" codecs=\"avc1.64001f\" width=\"1920\" height=\"1080\"/>"
                  "</AdaptationSet></Period></MPD>\n";
}

// A static presentation cut into many periods, as ad-inserting packagers write
// it: each set states once what its representations share, each period
// carries its protection and lists its segments on timelines.
QByteArray periods(int count)
{
    // Writes a template with 40 timeline entries. The duration comes as text because it is both
    // pasted into the attribute and multiplied for the start times. For video, 540540 / 90000 =
    // 6.006 s an entry, so 40 entries fill about the 240 s between two period starts.
    const auto segmentTemplate = [](const QByteArray &timescale, const QByteArray &duration) {
        QByteArray text = "<SegmentTemplate timescale=\"" + timescale
                        + "\" media=\"$RepresentationID$/$Time$.m4s\" initialization=\"$RepresentationID$/init.mp4\">"
                          "<SegmentTimeline>";
        for (int s = 0; s < 40; ++s)
            text += "<S t=\"" + QByteArray::number(qint64(s) * duration.toLongLong()) + "\" d=\"" + duration + "\"/>";
        return text + "</SegmentTimeline></SegmentTemplate>\n";
    };
    // Built once and pasted into the video set and both audio sets of each period, so a manifest
    // of 144 periods repeats it 432 times. The repeated piece gives the pssh element a body of 128
    // characters.
    const QByteArray protection
        = "<ContentProtection schemeIdUri=\"urn:mpeg:dash:mp4protection:2011\" value=\"cenc\""
          " cenc:default_KID=\"6a3b9c1e-2f4d-4e5a-8b7c-0d1e2f3a4b5c\"/>\n"
          "<ContentProtection schemeIdUri=\"urn:uuid:0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0\"><cenc:pssh>"
        + QByteArray("AAAAW3Bzc2gAAAAA").repeated(8) + "</cenc:pssh></ContentProtection>\n";

    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" xmlns:cenc=\"urn:mpeg:cenc:2013\" type=\"static\""
                      " profiles=\"urn:mpeg:dash:profile:isoff-live:2011\" minBufferTime=\"PT2S\">\n";
    for (int p = 0; p < count; ++p) {
        const QByteArray n = QByteArray::number(p);
        // Index 2 gives id p2, start PT480S and the base address period-2/, so the same
        // representation ids lead to different segment addresses in each period.
        text += "<Period id=\"p" + n + "\" start=\"PT" + QByteArray::number(p * 240) + "S\">\n<BaseURL>period-" + n
              + "/</BaseURL>\n"
                "<AdaptationSet id=\"1\" contentType=\"video\" mimeType=\"video/mp4\" codecs=\"avc1.640028\""
                " frameRate=\"30000/1001\" segmentAlignment=\"true\" startWithSAP=\"1\" maxWidth=\"1920\""
                " maxHeight=\"1080\" par=\"16:9\">\n"
              + protection + segmentTemplate("90000", "540540");
        // Each string is pasted between the quotes of width="...": it closes the width and opens
        // the height, and the quote after it closes the height. The text before its first quote is
        // the width alone, which makes the id, such as v1920.
        for (const char *size : {"1920\" height=\"1080", "1280\" height=\"720", "960\" height=\"540",
                                 "640\" height=\"360", "480\" height=\"270", "320\" height=\"180"})
            text += "<Representation id=\"v" + QByteArray(size).left(QByteArray(size).indexOf('"'))
                  + "\" bandwidth=\"3000000\" width=\"" + size + "\" sar=\"1:1\"/>\n";
        text += "</AdaptationSet>\n";
        for (const char *language : {"en", "fr"}) {
            text += "<AdaptationSet contentType=\"audio\" mimeType=\"audio/mp4\" codecs=\"mp4a.40.2\" lang=\""
                  + QByteArray(language) + "\">\n" + protection
                  + "<AudioChannelConfiguration schemeIdUri=\"urn:mpeg:dash:23003:3:audio_channel_configuration:2011\""
                    " value=\"2\"/>\n"
                  + segmentTemplate("48000", "288768") + "<Representation id=\"a-" + language
                  + "\" bandwidth=\"128000\" audioSamplingRate=\"48000\"/>\n</AdaptationSet>\n";
        }
        // The subtitle set has neither protection nor timeline, just the address of one whole
        // file, so the reader also meets a representation without a segment template.
        text += "<AdaptationSet contentType=\"text\" mimeType=\"text/vtt\" lang=\"en\">"
                "<Representation id=\"t-en\" bandwidth=\"256\"><BaseURL>subs-en.vtt</BaseURL></Representation>"
                "</AdaptationSet>\n</Period>\n";
    }
    return text + "</MPD>\n";
}

// Best of a few runs.
double bestMs(const std::function<void()> &run)
{
    // Larger than any real time, so the first run always replaces it.
    double best = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        // The smallest time is kept because other load on the machine can lengthen a run but not
        // shorten it. Nanoseconds / 1e6 gives milliseconds.
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// False when the file cannot be opened or takes fewer bytes than given. The file is flushed and
// closed as it goes out of scope, so the parser can read it once this returns.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One table: how to make its input and the two ways to parse it. Both callbacks run once per
// repeat inside the timed part, so whatever they do besides parsing is counted too.
struct Input
{
    const char *title;
    const char *unit;
    QList<int> sizes;
    const char *suffix;
    // Takes the number of items, in the table's unit, not a size in bytes.
    QByteArray (*generate)(int);
    // The reader alone, on the bytes in memory.
    std::function<void(const QByteArray &)> read;
    // The parser object on a file.
    std::function<void(const QString &)> parse;
};

void table(const Input &input, const QTemporaryDir &dir)
{
    std::printf("%s\n  %10s %9s %14s %9s %14s %16s\n", input.title, input.unit, "KiB", "in memory ms", "MB/s",
                "from file ms", "us/1000 items");
    for (int size : input.sizes) {
        const QByteArray bytes = input.generate(size);
        // Size and suffix make the name, such as input-1250.m3u8. All tables share the folder, so
        // two with the same size and suffix would write to the same file.
        const QString path = dir.filePath(QStringLiteral("input-%1%2").arg(size).arg(QLatin1String(input.suffix)));
        // Ends this table alone; main goes on with the next one.
        if (!writeFile(path, bytes)) {
            std::printf("  cannot write %s\n", qPrintable(path));
            return;
        }
        // The input was generated and written before this point, so neither cost is in the times.
        const double memory = bestMs([&] { input.read(bytes); });
        const double file = bestMs([&] { input.parse(path); });
        // KiB is rounded down and counts 1024 bytes, while MB/s counts 1e6. The last column uses
        // the in-memory time: 50 ms for 100000 items is 50 * 1e6 / 100000 = 500 us per 1000.
        std::printf("  %10d %9lld %14.2f %9.0f %14.2f %16.1f\n", size, qlonglong(bytes.size() / 1024), memory,
                    double(bytes.size()) / 1e6 / (memory / 1e3), file, memory * 1e6 / size);
    }
    std::printf("\n");
}

// Checks that a parse gave the expected result, so a reader that stops early does not pass for a
// fast one. It prints and carries on without changing the exit code; as it runs in every repeat,
// one wrong result can print seven times per row.
void expect(bool condition, const char *what)
{
    if (!condition)
        std::printf("  unexpected: %s\n", what);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    // The HLS reader takes decoded text where the DASH reader takes bytes, so the in-memory times
    // of both HLS tables include the strict UTF-8 decoding.
    const auto hlsText = [](const QByteArray &bytes) { return decodeUtf8Strict(bytes, QStringLiteral("input")); };
    // Sizes double from row to row here and in the other tables, so with linear growth the times
    // double too. The file callback makes a new parser each time, so no repeat can reuse what an
    // earlier parser object held.
    table({"HLS multivariant playlist", "variants", {1250, 2500, 5000}, ".m3u8", &multivariant,
           [&](const QByteArray &bytes) { expect(hls::parsePlaylist(hlsText(bytes)).isMultivariant(), "no variants"); },
           [](const QString &path) { expect(!M3U8MediaParser(path).getStreamInfos().isEmpty(), "empty list"); }},
          dir);
    table({"HLS media playlist", "segments", {25000, 50000, 100000}, ".m3u8", &mediaPlaylist,
           [&](const QByteArray &bytes) { expect(hls::parsePlaylist(hlsText(bytes)).endList, "no end"); },
           [](const QString &path) { expect(!M3U8MediaParser(path).isLive(), "live answer"); }},
          dir);
    table({"DASH manifest, representations", "reps", {250, 500, 1000}, ".mpd", &representations,
           [](const QByteArray &bytes) { expect(dash::parseManifest(bytes).firstPeriod.has_value(), "no period"); },
           [](const QString &path) { expect(!MPDMediaParser(path).getStreamInfos().isEmpty(), "empty list"); }},
          dir);
    // The six expected streams match the six video sizes of a single period, and the number stays
    // six however many periods the manifest has. Each period lists 3 * 40 = 120 timeline entries,
    // so the largest input holds 17280.
    table({"DASH manifest, static, many periods", "periods", {36, 72, 144}, ".mpd", &periods,
           [](const QByteArray &bytes) { expect(dash::parseManifest(bytes).periodCount > 1, "one period"); },
           [](const QString &path) { expect(MPDMediaParser(path).getStreamInfos().size() == 6, "not six streams"); }},
          dir);
    table({"DASH manifest, segment timeline", "entries", {25000, 50000, 100000}, ".mpd", &timeline,
           [](const QByteArray &bytes) { expect(dash::parseManifest(bytes).firstPeriod.has_value(), "no period"); },
           [](const QString &path) { expect(MPDMediaParser(path).getStreamInfos().size() == 1, "not one stream"); }},
          dir);
    return 0;
}
