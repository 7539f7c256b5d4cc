// A batch file of N downloads started from the home page of the real main
// window, each N in a process of its own, with the test tree's stand-in
// downloader printing a progress line every 100 ms for each task:
//   - the time from the Download click until every task runs, and the
//     longest stretch the event loop was away meanwhile,
//   - with the Downloading list on show: the longest such stretch over five
//     seconds, then over five more the program's share of one core and the
//     progress records it took in per second,
//   - the resident memory then, and the time to end all downloads at exit.
// Run it under an X server (xvfb-run -a bench_batch_downloads) or with
// QT_QPA_PLATFORM=offscreen.
//   bench_batch_downloads [N...]   (default: 100 300)
#include "bench_event_loop.h"

#include "app/common/app_init.h"
#include "app/service/process_guard.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/home_interface.h"
#include "app/view/main_window.h"
#include "app/view/task_interface.h"
#include "app/components/config_card.h"

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/line_edit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <sys/resource.h>

using namespace cadmora;

namespace {

constexpr qint64 kGiveUpMs = 300000;
constexpr int kSteadyMs = 5000;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The data folder's settings, a local playlist and the batch file naming it N times.
bool prepare(const QString &folder, int count)
{
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("AppData")) || !dir.mkpath(QStringLiteral("save")))
        return false;
    const QJsonObject settings{
        {QStringLiteral("Download"),
         QJsonObject{{QStringLiteral("SaveFolder"), dir.filePath(QStringLiteral("save"))},
                     {QStringLiteral("Z3I8ZEPath"), QStringLiteral(CADMORA_STANDIN_DOWNLOADER)}}},
        {QStringLiteral("Update"), QJsonObject{{QStringLiteral("CheckUpdateAtStartUp"), false}}}};
    if (!writeFile(dir.filePath(QStringLiteral("AppData/config.json")), QJsonDocument(settings).toJson()))
        return false;
    const QString playlist = dir.filePath(QStringLiteral("episode.m3u8"));
    if (!writeFile(playlist, "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\nseg0.ts\n"
                             "#EXT-X-ENDLIST\n"))
        return false;
    QByteArray batch;
    for (int i = 0; i < count; ++i)
        batch += QStringLiteral("Episode %1 of the series,%2\n").arg(i).arg(playlist).toUtf8();
    return writeFile(dir.filePath(QStringLiteral("batch.txt")), batch);
}

int runOne(const QString &folder, int count)
{
    if (!QDir::setCurrent(folder) || !initialize())
        return 1;
    qputenv("STANDIN_SCENARIO", "hold");
    m3u8Service()->processGuard()->setProgram(QStringLiteral(CADMORA_PROCESS_GUARD));
    std::optional<MainWindow> window;
    window.emplace();
    window->show();
    bench::runUntil([] { return false; }, 1500);

    QSignalSpy created(m3u8Service(), &Z3I8ZEService::downloadCreated);
    QSignalSpy records(m3u8Service(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                          &Z3I8ZEService::downloadProcessChanged));
    bench::StallMeter stalls;
    window->homeInterface->setDownloadLink(QDir(folder).filePath(QStringLiteral("batch.txt")));
    QElapsedTimer starting;
    starting.start();
    stalls.start();
    window->homeInterface->basicSettingCard->downloadButton->click();
    const bool started = bench::runUntil([&] { return created.count() >= count; }, kGiveUpMs);
    const double startMs = starting.nsecsElapsed() / 1e6;
    const double startStallMs = stalls.stop();

    window->switchTo(window->taskInterface);
    window->taskInterface->stackedWidget->setCurrentIndex(0);
    bench::runUntil([] { return false; }, 1000);
    stalls.start();
    bench::runUntil([] { return false; }, kSteadyMs);
    const double steadyStallMs = stalls.stop();
    // Without the meter, whose turns would keep the loop busy.
    records.clear();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer steady;
    steady.start();
    bench::idleFor(kSteadyMs);
    const double steadyS = steady.nsecsElapsed() / 1e9;
    const double cpuShare = (cpuSeconds() - cpuBefore) / steadyS * 100;
    const double recordsPerS = records.count() / steadyS;
    const long rssKiB = bench::residentKiB();

    QElapsedTimer clearing;
    clearing.start();
    m3u8Service()->clearTasks();
    const double clearMs = clearing.nsecsElapsed() / 1e6;

    std::printf("%6d %9.0f ms %10.1f ms %11.1f ms %8.0f %% %10.0f/s %9.1f MB %9.0f ms%s\n", count, startMs,
                startStallMs, steadyStallMs, cpuShare, recordsPerS, rssKiB / 1024.0, clearMs,
                started ? "" : qPrintable(QStringLiteral("  (%1 started)").arg(created.count())));
    std::fflush(stdout);
    window.reset();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one"))
        return runOne(args.value(1), args.value(2).toInt());

    QList<int> sizes;
    for (const QString &arg : args)
        sizes << arg.toInt();
    if (sizes.isEmpty())
        sizes = {100, 300};

    std::printf("%6s %12s %13s %14s %10s %12s %12s %12s\n", "tasks", "all running", "start stall", "steady stall",
                "window", "records", "memory", "end all");
    std::fflush(stdout);
    for (int count : std::as_const(sizes)) {
        QTemporaryDir run;
        if (!run.isValid() || !prepare(run.path(), count)) {
            std::fprintf(stderr, "cannot prepare a batch of %d\n", count);
            return 1;
        }
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--one"), run.path(), QString::number(count)});
        one.waitForFinished(-1);
    }
    return 0;
}
