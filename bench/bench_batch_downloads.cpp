// A batch file of N downloads started from the home page of the real main
// window, each N in a process of its own, with the test tree's stand-in
// downloader printing a progress line every 100 ms for each task:
//   - the time from the Download click until every task runs, and the
//     longest stretch the event loop was away meanwhile,
//   - with the Downloading list on show: the longest such stretch over five
//     seconds, then over five more the program's share of one core and the
//     progress records it took in per second,
//   - the resident memory then, and the time the quit takes (all downloads
//     ended, their tasks stored, the store closed);
// a batch of N short downloads that all end at once: the time until all
// have ended and are on the Finished list (their covers cut by FFmpeg), and
// the longest stretch the event loop was away meanwhile, and the files the
// program still holds open once they have; and N running downloads selected
// on the Downloading list and deleted at once with their files: the longest
// stretch the event loop was away from the confirmation on, and the time
// until every downloader has ended and its files are gone.
// Run it under an X server (xvfb-run -a bench_batch_downloads) or with
// QT_QPA_PLATFORM=offscreen.
//   bench_batch_downloads [--save-entries K] [--listed] [--only running|ending|deleting] [N...]
//   (default: 100 300 500, every table)
// With --save-entries the save folder holds K videos of earlier downloads
// already, as a folder of years does: each start looks through it for names
// like its own. With --listed the save folder is on a disk of its own that
// is not indexed (a ramfs in mounts of the run's own, standing for a share, a
// FUSE or a FAT disk), so that each start lists it.
#include "bench_event_loop.h"

#include "app/common/app_init.h"
#include "app/service/process/process_guard.h"
#include "app/service/z3i8ze_service.h"
#include "app/view/home_interface.h"
#include "app/view/main_window.h"
#include "app/view/task_card_view.h"
#include "app/view/task_interface.h"
#include "app/components/config_cards/basic_config_card.h"
#include "app/components/task_cards/delete_task_dialog.h"
#include "app/components/task_command_bar_view.h"

#include "support/private_mounts.h"

#include "toolkit/components/widgets/button.h"
#include "toolkit/components/widgets/check_box.h"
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
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>

using namespace cadmora;

namespace {

constexpr qint64 kGiveUpMs = 300000;
constexpr int kSteadyMs = 5000;

int openFiles()
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    return int(fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool makeEarlierVideos(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!writeFile(QDir(folder).filePath(QStringLiteral("save/Earlier video %1.mp4").arg(i)), QByteArray()))
            return false;
    }
    return true;
}

// The data folder's settings, a local playlist and the batch file naming it N times.
bool prepare(const QString &folder, int count, bool ending, int saveEntries)
{
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("AppData")) || !dir.mkpath(QStringLiteral("save"))
        || !makeEarlierVideos(folder, saveEntries))
        return false;
    const QJsonObject settings{
        {QStringLiteral("Download"),
         QJsonObject{{QStringLiteral("SaveFolder"), dir.filePath(QStringLiteral("save"))},
                     {QStringLiteral("Z3I8ZEPath"), QStringLiteral(CADMORA_STANDIN_DOWNLOADER)},
                     {QStringLiteral("FFmpegPath"), QStringLiteral("/usr/bin/ffmpeg")}}},
        {QStringLiteral("Update"), QJsonObject{{QStringLiteral("CheckUpdateAtStartUp"), false}}}};
    if (!writeFile(dir.filePath(QStringLiteral("AppData/config.json")), QJsonDocument(settings).toJson()))
        return false;
    const QString playlist = dir.filePath(QStringLiteral("episode.m3u8"));
    if (!writeFile(playlist, "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\nseg0.ts\n"
                             "#EXT-X-ENDLIST\n"))
        return false;
    // A playlist that is not there: the stand-in then writes a small file as
    // the video at once, and the download ends.
    const QString address = ending ? dir.filePath(QStringLiteral("gone.m3u8")) : playlist;
    QByteArray batch;
    for (int i = 0; i < count; ++i)
        batch += QStringLiteral("Episode %1 of the series,%2\n").arg(i).arg(address).toUtf8();
    return writeFile(dir.filePath(QStringLiteral("batch.txt")), batch);
}

// The main window of a fresh data folder, shown, with the batch file in
// the address field; the downloads start at the caller's click.
std::unique_ptr<MainWindow> openWindow(const QString &folder, const char *scenario)
{
    if (!QDir::setCurrent(folder) || !initialize())
        return nullptr;
    qputenv("STANDIN_SCENARIO", scenario);
    z3i8zeService()->processGuard()->setProgram(QStringLiteral(CADMORA_PROCESS_GUARD));
    auto window = std::make_unique<MainWindow>();
    window->show();
    bench::idleFor(1500);
    window->homeInterface->setDownloadLink(QDir(folder).filePath(QStringLiteral("batch.txt")));
    return window;
}

int runHeld(const QString &folder, int count)
{
    std::unique_ptr<MainWindow> window = openWindow(folder, "hold");
    if (!window)
        return 1;
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QSignalSpy records(z3i8zeService(), qOverload<const TaskPtr &, const VODDownloadProgressInfo &>(
                                          &Z3I8ZEService::progressChanged));
    bench::StallMeter stalls;
    QElapsedTimer starting;
    starting.start();
    stalls.start();
    window->homeInterface->basicSettingCard->downloadButton()->click();
    const bool started = bench::runUntil([&] { return created.count() >= count; }, kGiveUpMs);
    const double startMs = starting.nsecsElapsed() / 1e6;
    const double startStallMs = stalls.stop();

    window->switchTo(window->taskInterface);
    window->taskInterface->stackedWidget->setCurrentIndex(0);
    bench::idleFor(1000);
    stalls.start();
    bench::runUntil([] { return false; }, kSteadyMs);
    const double steadyStallMs = stalls.stop();
    // Without the meter, whose turns would keep the loop busy.
    records.clear();
    const double cpuBefore = bench::cpuSeconds();
    QElapsedTimer steady;
    steady.start();
    bench::idleFor(kSteadyMs);
    const double steadyS = steady.nsecsElapsed() / 1e9;
    const double cpuShare = (bench::cpuSeconds() - cpuBefore) / steadyS * 100;
    const double recordsPerS = records.count() / steadyS;
    const long rssKiB = bench::residentKiB();

    // The whole quit: the downloads ended, what is to be stored written,
    // the store closed.
    QElapsedTimer clearing;
    clearing.start();
    window->onExit();
    const double clearMs = clearing.nsecsElapsed() / 1e6;

    std::printf("%6d %9.0f ms %10.1f ms %11.1f ms %8.0f %% %10.0f/s %9.1f MB %9.0f ms%s\n", count, startMs,
                startStallMs, steadyStallMs, cpuShare, recordsPerS, rssKiB / 1024.0, clearMs,
                started ? "" : qPrintable(QStringLiteral("  (%1 started)").arg(created.count())));
    std::fflush(stdout);
    return 0;
}

int runEnding(const QString &folder, int count)
{
    std::unique_ptr<MainWindow> window = openWindow(folder, "vod");
    if (!window)
        return 1;
    window->switchTo(window->taskInterface);
    window->taskInterface->stackedWidget->setCurrentIndex(1);
    bench::idleFor(500);
    QSignalSpy finished(z3i8zeService(), &Z3I8ZEService::taskEnded);
    StoredTaskCardView *list = window->taskInterface->successTaskView;
    bench::StallMeter stalls;
    QElapsedTimer ending;
    ending.start();
    stalls.start();
    window->homeInterface->basicSettingCard->downloadButton()->click();
    const bool ended = bench::runUntil([&] { return finished.count() >= count; }, kGiveUpMs);
    const double endedMs = ending.nsecsElapsed() / 1e6;
    const bool listed = bench::runUntil([&] { return list->count() >= count; }, kGiveUpMs);
    const double listedMs = ending.nsecsElapsed() / 1e6;
    // Until the covers have been cut and the window is idle again.
    bench::runUntil([] { return false; }, 3000);
    const double stallMs = stalls.stop();
    std::printf("%6d %9.0f ms %9.0f ms %10.1f ms %9.1f MB %10d%s\n", count, endedMs, listedMs, stallMs,
                bench::residentKiB() / 1024.0, openFiles(),
                ended && listed ? "" : qPrintable(QStringLiteral("  (%1 ended, %2 listed)").arg(finished.count()).arg(list->count())));
    std::fflush(stdout);
    return 0;
}

int runDeleting(const QString &folder, int count)
{
    std::unique_ptr<MainWindow> window = openWindow(folder, "hold");
    if (!window)
        return 1;
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    window->homeInterface->basicSettingCard->downloadButton()->click();
    const bool started = bench::runUntil([&] { return created.count() >= count; }, kGiveUpMs);
    window->switchTo(window->taskInterface);
    window->taskInterface->stackedWidget->setCurrentIndex(0);
    DownloadingTaskView *list = window->taskInterface->downloadingTaskView;
    bench::idleFor(1000);
    list->setSelectionMode(true);
    list->selectAll();
    bench::idleFor(500);

    // The question answered as the user does, "Remove file" ticked; from
    // the answer on, the loop is measured.
    bench::StallMeter stalls;
    QElapsedTimer deleting;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (DeleteTaskDialog *dialog : window->findChildren<DeleteTaskDialog *>()) {
            if (!dialog->isVisible())
                continue;
            answer.stop();
            dialog->deleteFileCheckBox->setChecked(true);
            stalls.start();
            deleting.start();
            dialog->yesButton->click();
            return;
        }
    });
    answer.start();
    list->commandView->deleteAction->trigger();
    const double listedMs = deleting.nsecsElapsed() / 1e6;
    const bool gone = bench::runUntil([] { return z3i8zeService()->fileRemover()->isIdle(); }, kGiveUpMs);
    const double goneMs = deleting.nsecsElapsed() / 1e6;
    bench::runUntil([] { return false; }, 1000);
    const double stallMs = stalls.stop();
    std::printf("%6d %12.1f ms %9.0f ms %13.1f ms%s\n", count, listedMs, goneMs, stallMs,
                started && gone && list->count() == 0
                    ? ""
                    : qPrintable(QStringLiteral("  (%1 started, %2 left)").arg(created.count()).arg(list->count())));
    std::fflush(stdout);
    window->onExit();
    return 0;
}

// Each N in a process of its own, on a fresh data folder. A listed save
// folder is mounted and filled by that process.
int runAll(const QList<int> &sizes, const QString &table, int saveEntries, bool listed)
{
    const bool ending = table == QLatin1String("ending");
    for (int count : sizes) {
        QTemporaryDir run;
        if (!run.isValid() || !prepare(run.path(), count, ending, listed ? 0 : saveEntries)) {
            std::fprintf(stderr, "cannot prepare a batch of %d\n", count);
            return 1;
        }
        QStringList args{QStringLiteral("--") + table, run.path(), QString::number(count)};
        if (listed)
            args << QStringLiteral("--listed") << QString::number(saveEntries);
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(QCoreApplication::applicationFilePath(), args);
        one.waitForFinished(-1);
    }
    return 0;
}

// In the process of one N, before any thread starts: its save folder on a
// disk that is listed, holding the earlier videos.
bool listSaveFolder(int argc, char *argv[])
{
    if (argc < 6 || std::strcmp(argv[4], "--listed") != 0)
        return true;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (!testsupport::enterMountsOfItsOwn()
        || !testsupport::mountListedDisk(QDir(folder).filePath(QStringLiteral("save")))) {
        std::fprintf(stderr, "this system gives a program no mounts of its own\n");
        return false;
    }
    return makeEarlierVideos(folder, std::atoi(argv[5]));
}

} // namespace

int main(int argc, char *argv[])
{
    if (!listSaveFolder(argc, argv))
        return 1;
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--running"))
        return runHeld(args.value(1), args.value(2).toInt());
    if (args.value(0) == QLatin1String("--ending"))
        return runEnding(args.value(1), args.value(2).toInt());
    if (args.value(0) == QLatin1String("--deleting"))
        return runDeleting(args.value(1), args.value(2).toInt());

    QList<int> sizes;
    int saveEntries = 0;
    bool listed = false;
    QString only;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--save-entries"))
            saveEntries = args.value(++i).toInt();
        else if (args.at(i) == QLatin1String("--listed"))
            listed = true;
        else if (args.at(i) == QLatin1String("--only"))
            only = args.value(++i);
        else
            sizes << args.at(i).toInt();
    }
    if (sizes.isEmpty())
        sizes = {100, 300, 500};

    if (saveEntries > 0)
        std::printf("(the save folder holds %d earlier videos%s)\n", saveEntries, listed ? ", listed" : "");
    const auto wanted = [&only](const char *table) { return only.isEmpty() || only == QLatin1String(table); };
    if (wanted("running")) {
        std::printf("Running together\n%6s %12s %13s %14s %10s %12s %12s %12s\n", "tasks", "all running",
                    "start stall", "steady stall", "window", "records", "memory", "quit");
        std::fflush(stdout);
        if (runAll(sizes, QStringLiteral("running"), saveEntries, listed) != 0)
            return 1;
    }
    if (wanted("ending")) {
        std::printf("\nEnding together\n%6s %12s %12s %13s %12s %10s\n", "tasks", "all ended", "all listed",
                    "longest stall", "memory", "open files");
        std::fflush(stdout);
        if (runAll(sizes, QStringLiteral("ending"), saveEntries, listed) != 0)
            return 1;
    }
    if (wanted("deleting")) {
        std::printf("\nDeleted together, with their files\n%6s %15s %12s %16s\n", "tasks", "off the list",
                    "files gone", "longest stall");
        std::fflush(stdout);
        if (runAll(sizes, QStringLiteral("deleting"), saveEntries, listed) != 0)
            return 1;
    }
    return 0;
}
