// Times the HLS and DASH parsers on large generated inputs read from disk and
// prints milliseconds per parse for growing sizes, so that linear growth can
// be checked by eye: the per-item cost should stay flat down each table.
#include "app/common/m3u8_media_parser.h"
#include "app/common/mpd_media_parser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace cadmora;

namespace {

constexpr int kRepeats = 5;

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
    return text + "#EXT-X-ENDLIST\n";
}

QByteArray manifest(int representations)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\">"
                      "<Period id=\"0\"><AdaptationSet contentType=\"video\" mimeType=\"video/mp4\">";
    for (int i = 0; i < representations; ++i) {
        text += "<Representation id=\"" + QByteArray::number(i)
              + "\" codecs=\"avc1.64001f\" bandwidth=\"3000000\" width=\"1280\" height=\"720\" frameRate=\"30000/1001\">"
                "<SegmentTemplate timescale=\"12800\" media=\"chunk-$Number$.m4s\" initialization=\"init.m4s\">"
                "<SegmentTimeline><S t=\"0\" d=\"76800\" r=\"99\"/></SegmentTimeline></SegmentTemplate></Representation>";
    }
    return text + "</AdaptationSet></Period></MPD>\n";
}

// Best of a few runs, each with a new parser object reading the file.
double bestMs(const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void table(const char *title, const char *unit, const QList<int> &sizes, const QTemporaryDir &dir,
           const char *suffix, QByteArray (*generate)(int), const std::function<void(const QString &)> &parse)
{
    std::printf("%s\n  %10s %10s %12s %14s\n", title, unit, "KiB", "ms/parse", "us/1000 items");
    for (int size : sizes) {
        const QByteArray bytes = generate(size);
        const QString path = dir.filePath(QStringLiteral("input-%1%2").arg(size).arg(QLatin1String(suffix)));
        if (!writeFile(path, bytes)) {
            std::printf("  cannot write %s\n", qPrintable(path));
            return;
        }
        const double ms = bestMs([&] { parse(path); });
        std::printf("  %10d %10lld %12.2f %14.1f\n", size, qlonglong(bytes.size() / 1024), ms, ms * 1e6 / size);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    table("HLS multivariant playlist (getStreamInfos)", "variants", {1250, 2500, 5000}, dir, ".m3u8", &multivariant,
          [](const QString &path) {
              if (M3U8MediaParser(path).getStreamInfos().isEmpty())
                  std::printf("  unexpected empty list\n");
          });
    table("HLS media playlist (isLive)", "segments", {25000, 50000, 100000}, dir, ".m3u8", &mediaPlaylist,
          [](const QString &path) {
              if (M3U8MediaParser(path).isLive())
                  std::printf("  unexpected live answer\n");
          });
    table("DASH manifest (getStreamInfos)", "reps", {250, 500, 1000}, dir, ".mpd", &manifest,
          [](const QString &path) {
              if (MPDMediaParser(path).getStreamInfos().isEmpty())
                  std::printf("  unexpected empty list\n");
          });
    return 0;
}
