/*
 * Generates short HLS and DASH streams with the ffmpeg program from its built-in test picture and
 * tone. makeStreamFixtures() makes the folders and then goes step by step: run() starts ffmpeg for
 * each finished stream, addFrameRate() edits the multivariant playlist once it exists, and
 * makeDynamicManifest() catches a manifest that is dynamic only while the muxer runs. Errors
 * travel as text, an empty string meaning success, and the first one keeps the later steps from
 * running. The caller is held until the work is done.
 */
#include "stream_fixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

namespace testsupport {

namespace {

// Bounds each run of ffmpeg separately, and the wait for the dynamic manifest; it is no limit on
// the whole set.
constexpr int kFfmpegTimeoutMs = 60000;

// Segments are cut at keyframes, and -g 12 puts these at most 12 frames apart: 0.48 s at the 25
// frames a second of testSource(), just under the shortest segment length asked for, 0.5 s.
const QStringList kVideoCodec = {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                                 QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                                 QStringLiteral("-g"), QStringLiteral("12")};

// Each source is one ffmpeg input, numbered from 0 in the order the lists are joined; the filters
// and maps below rely on picture 0 and tone 1.
QStringList testSource(int seconds, const QString &size)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc=duration=%1:size=%2:rate=25").arg(seconds).arg(size)};
}

QStringList sineSource(int seconds)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=duration=%1").arg(seconds)};
}

// With -nostdin ffmpeg leaves the test's input alone, -v error keeps its output down to what is
// worth reporting, and -y overwrites the files of an earlier call instead of asking.
QStringList baseArguments()
{
    return {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
}

// Runs ffmpeg to its end with the folder as working directory, so that relative paths among the
// arguments land there. A run past the time limit is killed and waited for; a crash or a non-zero
// exit code returns ffmpeg's own output, errors included, as the channels are merged.
QString run(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ffmpegProgram(), baseArguments() + arguments);
    // Also false when the program could not be started, not only when the time is up.
    if (!process.waitForFinished(kFfmpegTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("ffmpeg did not finish: ") + process.errorString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("ffmpeg failed: ") + QString::fromUtf8(process.readAll());
    return {};
}

// FFmpeg writes no FRAME-RATE into its multivariant playlists; real ones
// usually carry it, so it is added here.
QString addFrameRate(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + path;
    QByteArray text = file.readAll();
    file.close();
    // The attribute goes first in the list, so its trailing comma joins it to the rest:
    // #EXT-X-STREAM-INF:BANDWIDTH=1000 becomes #EXT-X-STREAM-INF:FRAME-RATE=25.000,BANDWIDTH=1000.
    // The rate is that of testSource(). A second call on the same text would add it again.
    text.replace("#EXT-X-STREAM-INF:", "#EXT-X-STREAM-INF:FRAME-RATE=25.000,");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return QStringLiteral("cannot write ") + path;
    return {};
}

// The DASH muxer rewrites its manifest as "static" when it ends, so the
// dynamic one is caught while the muxer is still running.
QString makeDynamicManifest(const QString &folder)
{
    // The muxer works in a folder of its own, so its later rewrites of the manifest do not reach
    // the copy at the target path.
    const QString liveDir = QDir(folder).filePath(QStringLiteral("dash/dynamic/run"));
    QDir().mkpath(liveDir);
    const QString running = QDir(liveDir).filePath(QStringLiteral("manifest.mpd"));
    const QString target = QDir(folder).filePath(QString::fromLatin1(StreamFixtures::dashDynamic));

    QProcess process;
    process.setWorkingDirectory(liveDir);
    process.setProcessChannelMode(QProcess::MergedChannels);

    // The folder is watched rather than the manifest, which need not exist yet; a change in the
    // folder runs the check below.
    QFileSystemWatcher watcher({liveDir});
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool caught = false;
    auto check = [&] {
        QFile file(running);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray text = file.readAll();
        // A manifest still being written lacks its closing tag, and a finished one is no longer
        // dynamic; both are passed over until the next change.
        if (!text.contains("type=\"dynamic\"") || !text.contains("</MPD>"))
            return;
        QFile out(target);
        caught = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size();
        loop.quit();
    };
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, check);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);

    // Read at five times real time, the 20 s source takes about 4 s, which leaves time to catch
    // the manifest. It lists the last 3 segments, and with no extra window the older ones are
    // deleted from the folder.
    process.start(ffmpegProgram(),
                  baseArguments() + QStringList{QStringLiteral("-readrate"), QStringLiteral("5")}
                      + testSource(20, QStringLiteral("160x90")) + kVideoCodec
                      + QStringList{QStringLiteral("-f"), QStringLiteral("dash"), QStringLiteral("-seg_duration"),
                                    QStringLiteral("0.5"), QStringLiteral("-window_size"), QStringLiteral("3"),
                                    QStringLiteral("-extra_window_size"), QStringLiteral("0"),
                                    QStringLiteral("manifest.mpd")});
    deadline.start(kFfmpegTimeoutMs);
    loop.exec();
    // Stopped before the copying below, so that the muxer deletes no segment meanwhile.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    if (!caught)
        return QStringLiteral("no dynamic manifest was written: ") + QString::fromUtf8(process.readAll());
    // The segments of the running muxer are copied beside the caught manifest.
    const QDir source(liveDir);
    for (const QString &name : source.entryList({QStringLiteral("*.m4s")}, QDir::Files))
        QFile::copy(source.filePath(name), QDir(folder).filePath(QStringLiteral("dash/dynamic/") + name));
    return {};
}

} // namespace

QString ffmpegProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QString makeStreamFixtures(const QString &folder)
{
    if (ffmpegProgram().isEmpty())
        return QStringLiteral("ffmpeg is not installed");
    const QDir root(folder);
    for (const char *sub : {"hls/vod", "hls/live", "hls/multi/v0", "hls/multi/v1", "hls/multi/v2", "dash/static",
                            "dash/dynamic"}) {
        if (!root.mkpath(QString::fromLatin1(sub)))
            return QStringLiteral("cannot create ") + root.filePath(QString::fromLatin1(sub));
    }
    const QStringList hls = {QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"),
                             QStringLiteral("1")};

    // On demand: the playlist lists the whole stream and closes with the end tag.
    QString error = run(folder, testSource(2, QStringLiteral("160x90")) + kVideoCodec + hls
                                    + QStringList{QStringLiteral("-hls_playlist_type"), QStringLiteral("vod"),
                                                  QStringLiteral("-hls_segment_filename"),
                                                  QStringLiteral("hls/vod/seg%d.ts"),
                                                  QString::fromLatin1(StreamFixtures::hlsVod)});
    if (error.isEmpty()) {
        // Looks live although the muxer is done: at most the last 3 segments are listed, and the
        // end tag is left out.
        error = run(folder, testSource(2, QStringLiteral("160x90")) + kVideoCodec + hls
                                + QStringList{QStringLiteral("-hls_list_size"), QStringLiteral("3"),
                                              QStringLiteral("-hls_flags"), QStringLiteral("omit_endlist"),
                                              QStringLiteral("-hls_segment_filename"),
                                              QStringLiteral("hls/live/seg%d.ts"),
                                              QString::fromLatin1(StreamFixtures::hlsLive)});
    }
    if (error.isEmpty()) {
        // Three variants, 320x180, 256x144 and 160x90, at 300k, 200k and 100k. The one tone is
        // mapped three times because the stream map pairs each video with an audio stream of its
        // own. The %v in a path becomes the variant's index, so v:1,a:1 is written to
        // hls/multi/v1, one of the folders made above.
        error = run(folder,
                    testSource(2, QStringLiteral("320x180")) + sineSource(2)
                        + QStringList{QStringLiteral("-filter_complex"),
                                      QStringLiteral("[0:v]split=3[a][b][c];[b]scale=256:144[b2];[c]scale=160:90[c2]"),
                                      QStringLiteral("-map"), QStringLiteral("[a]"), QStringLiteral("-map"),
                                      QStringLiteral("[b2]"), QStringLiteral("-map"), QStringLiteral("[c2]"),
                                      QStringLiteral("-map"), QStringLiteral("1:a"), QStringLiteral("-map"),
                                      QStringLiteral("1:a"), QStringLiteral("-map"), QStringLiteral("1:a")}
                        + kVideoCodec
                        + QStringList{QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
                                      QStringLiteral("32k"), QStringLiteral("-b:v:0"), QStringLiteral("300k"),
                                      QStringLiteral("-b:v:1"), QStringLiteral("200k"), QStringLiteral("-b:v:2"),
                                      QStringLiteral("100k")}
                        + hls
                        + QStringList{QStringLiteral("-hls_playlist_type"), QStringLiteral("vod"),
                                      QStringLiteral("-master_pl_name"), QStringLiteral("master.m3u8"),
                                      QStringLiteral("-var_stream_map"), QStringLiteral("v:0,a:0 v:1,a:1 v:2,a:2"),
                                      QStringLiteral("-hls_segment_filename"),
                                      QStringLiteral("hls/multi/v%v/seg%d.ts"),
                                      QStringLiteral("hls/multi/v%v/index.m3u8")});
    }
    if (error.isEmpty())
        error = addFrameRate(root.filePath(QString::fromLatin1(StreamFixtures::hlsMaster)));
    if (error.isEmpty()) {
        // Here the tone is mapped once: it has an adaptation set of its own, beside the one that
        // holds both video sizes. The muxer has ended when run() returns, so this manifest is a
        // static one.
        error = run(folder,
                    testSource(2, QStringLiteral("320x180")) + sineSource(2)
                        + QStringList{QStringLiteral("-filter_complex"),
                                      QStringLiteral("[0:v]split=2[a][b];[b]scale=160:90[b2]"),
                                      QStringLiteral("-map"), QStringLiteral("[a]"), QStringLiteral("-map"),
                                      QStringLiteral("[b2]"), QStringLiteral("-map"), QStringLiteral("1:a")}
                        + kVideoCodec
                        + QStringList{QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
                                      QStringLiteral("32k"), QStringLiteral("-f"), QStringLiteral("dash"),
                                      QStringLiteral("-seg_duration"), QStringLiteral("1"),
                                      QStringLiteral("-adaptation_sets"),
                                      QStringLiteral("id=0,streams=v id=1,streams=a"),
                                      QString::fromLatin1(StreamFixtures::dashStatic)});
    }
    if (error.isEmpty())
        error = makeDynamicManifest(folder);
    return error;
}

} // namespace testsupport
