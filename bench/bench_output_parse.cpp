// Throughput of the downloader-output path: decode each chunk, keep its last
// error line, skip warning chunks, search the progress pattern. Prints MB/s for on-demand and live
// transcripts cut into chunks of the size a pipe read typically gives.
#include "app/service/run/download_progress_info.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringDecoder>

#include <cstdio>

using namespace cadmora;

namespace {

// Appends whole lines until targetBytes is reached, so the result may run past it by part of the
// last round; the 256 spare bytes hold that without a reallocation.
QByteArray transcript(bool live, qsizetype targetBytes)
{
    QByteArray out;
    out.reserve(targetBytes + 256);
    for (int i = 0; out.size() < targetBytes; ++i) {
        // Round 0 is divisible by 7 as well, but the else leaves it only the warning and error
        // pair.
        if (i % 20000 == 0)
            out += "WARN : segment " + QByteArray::number(i) + " retried\nERROR: segment " + QByteArray::number(i)
                + " failed\n";
        else if (i % 7 == 0)
            out += "INFO : Réessai du segment " + QByteArray::number(i) + " — ok\n";
        // Live round 75 gives "35m35s/59m59s 75/99999 Recording  75% 1.25MBps".
        if (live) {
            out += QByteArray::number(10 + i % 50) + "m" + QByteArray::number(10 + i % 50) + "s/59m59s "
                + QByteArray::number(i) + "/99999 Recording  " + QByteArray::number(i % 100) + "% 1.25MBps\n";
        } else {
            out += "Vid 1920x1080 | 4 Mbps ----- " + QByteArray::number(i) + "/99999  12.34%  1.20MB/34.50MB  "
                + "2.50MBps 00:01:10\n";
        }
    }
    return out;
}

void run(const char *name, bool live, qsizetype chunkSize)
{
    const QByteArray data = transcript(live, 64 * 1024 * 1024);
    // One decoder serves the whole run because it carries state: a chunk may end inside the two
    // bytes of "é", and the next call completes the character.
    QStringDecoder decoder(QStringDecoder::Utf8);
    DownloaderErrorLines errors;
    qsizetype records = 0;
    QElapsedTimer timer;
    timer.start();
    for (qsizetype pos = 0; pos < data.size(); pos += chunkSize) {
        const QString chunk = decoder.decode(QByteArrayView(data.constData() + pos, qMin(chunkSize, data.size() - pos)));
        // Must come before the warning test, since an ERROR line directly follows each WARN line
        // and often shares its chunk, which the continue would drop.
        errors.read(chunk);
        if (isWarningChunk(chunk))
            continue;
        // Adds at most one per chunk, however many progress lines it holds: chunks of 65536 bytes
        // give no more than 1025 records.
        if (live ? bool(parseLiveProgress(chunk)) : bool(parseVodProgress(chunk)))
            ++records;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%-6s chunk %6lld B: %8.1f MB/s, %lld records from %.1f MB in %.3f s, last error \"%s\"\n", name,
                static_cast<long long>(chunkSize), data.size() / 1048576.0 / seconds, static_cast<long long>(records),
                data.size() / 1048576.0, seconds, qPrintable(errors.last()));
}

} // namespace

int main()
{
    for (const qsizetype chunk : {qsizetype(256), qsizetype(4096), qsizetype(65536)}) {
        run("vod", false, chunk);
        run("live", true, chunk);
    }
    return 0;
}
