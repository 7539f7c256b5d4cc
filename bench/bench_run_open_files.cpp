// What the sampling of a run's open files costs the window's thread: a stand-in
// downloader tree (a downloader and a muxer it started) holds F files open
// each, some of them track files beside the video, the rest segments in its
// temporary folder, as one with many download threads does.
//   bench_run_open_files [F...]   (default: 16 64 256)
// For each F it reports the mean time of one sample (on the pool) and what
// beginning one costs the window's thread, with the share of a core, and of
// the window's thread, that samples at their pace take for 10 and 50
// downloads at once.
#include "app/service/run/run_open_files.h"
#include "app/store/entity/task.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cadmora;

namespace {

// Opens `files` files in `folder` under names of its own, then waits.
void holdFiles(const QString &folder, const QString &prefix, int files)
{
    for (int i = 0; i < files; ++i) {
        // Every eighth a track file of the run, by a language of its own; the
        // rest segments in its temporary folder.
        const int track = i / 8 + (prefix == QLatin1String("m") ? 338 : 0);
        const QString language = QString(QChar(u'a' + track % 26)) + QChar(u'a' + (track / 26) % 26);
        const QString name = i % 8 == 0 ? QStringLiteral("%1/clip.%2.srt").arg(folder, language)
                                        : QStringLiteral("%1/clip/%2segment_%3.ts").arg(folder, prefix).arg(i);
        ::open(QFile::encodeName(name).constData(), O_CREAT | O_WRONLY, 0644);
    }
}

// A downloader holding `files` files, with a muxer child holding as many.
pid_t startTree(const QString &folder, int files, int ready)
{
    const pid_t leader = ::fork();
    if (leader == 0) {
        // A group of its own, as a downloader has, so that it goes whole.
        ::setpgid(0, 0);
        holdFiles(folder, QStringLiteral("d"), files);
        if (::fork() == 0) {
            holdFiles(folder, QStringLiteral("m"), files);
            ::write(ready, "m", 1);
            for (;;)
                ::pause();
        }
        ::write(ready, "d", 1);
        for (;;)
            ::pause();
    }
    return leader;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (const QString &arg : app.arguments().mid(1))
        counts << arg.toInt();
    if (counts.isEmpty())
        counts = {16, 64, 256};
    for (const int files : std::as_const(counts)) {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("clip"));
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return 1;
        const pid_t leader = startTree(dir.path(), files, pipeFds[1]);
        char seen[2];
        if (::read(pipeFds[0], seen, 1) != 1 || ::read(pipeFds[0], seen + 1, 1) != 1)
            return 1;
        Task task;
        task.fileName = QStringLiteral("clip");
        task.saveFolder = dir.path();
        constexpr int kRounds = 200;
        QElapsedTimer clock;
        clock.start();
        RunOpenFiles::Held held;
        for (int round = 0; round < kRounds; ++round)
            held = RunOpenFiles::heldOpen(task, leader);
        const double usPerSample = clock.nsecsElapsed() / 1e3 / kRounds;
        qint64 beginNs = 0;
        for (int round = 0; round < kRounds; ++round) {
            // A sample of its own each round: one sample is due per kSampleMs.
            RunOpenFiles openFiles;
            clock.restart();
            openFiles.sample(task, leader);
            beginNs += clock.nsecsElapsed();
            openFiles.finish(task);
        }
        const double usPerBegin = beginNs / 1e3 / kRounds;
        const auto share = [](double us, int runs) { return 100.0 * runs * us / (RunOpenFiles::kSampleMs * 1e3); };
        std::printf("%d files open in each of 2 processes, %lld track files and %lld of its folder seen:\n"
                    "  one sample %.0f us on the pool: %.2f%% of a core for 10 downloads, %.2f%% for 50\n"
                    "  its beginning %.1f us on the window's thread: %.3f%% for 10 downloads, %.3f%% for 50\n",
                    files, static_cast<long long>(held.tracks.size()), static_cast<long long>(held.videos.size()), usPerSample, share(usPerSample, 10),
                    share(usPerSample, 50), usPerBegin, share(usPerBegin, 10), share(usPerBegin, 50));
        ::kill(-leader, SIGKILL);
        ::waitpid(leader, nullptr, 0);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
    }
    return 0;
}
