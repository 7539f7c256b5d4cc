// Stopped recordings whose helper ignores the request to end: how long their
// endings stay open, and what this program spends on them meanwhile.
//   bench_process_endings [N...]   (default: 1 10)
// For each N, N recordings of the test tree's stand-in downloader run, each
// with a helper of its own that ignores SIGTERM, and are stopped at once.
// Over the watch (kWatchMs) it reports: when the last ending was over (the
// helpers killed), or "open" when one still was at its end; the share of one
// core this process took, and its main thread (the window's) apart; and,
// for scale, the processes on the machine and what one look through them
// costs. An idle watch without endings comes first, as the yardstick.
#include "bench_event_loop.h"

#include "app/common/config.h"
#include "app/common/stream/media_parser.h"
#include "app/common/setting.h"
#include "app/service/process/process_guard.h"
#include "app/service/z3i8ze_command.h"
#include "app/service/z3i8ze_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>

using namespace cadmora;

namespace {

constexpr int kWatchMs = 10000;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// A recording, whatever the address says.
class LiveParser : public MediaParser
{
public:
    using MediaParser::MediaParser;
    std::optional<bool> isLive() override { return true; }
};

// The processes on the machine, and the mean time to read the state of
// each once, as a look for a group's members does.
QPair<int, double> procScan()
{
    const QDir proc(QStringLiteral("/proc"));
    QElapsedTimer clock;
    int processes = 0;
    constexpr int kRounds = 20;
    clock.start();
    for (int round = 0; round < kRounds; ++round) {
        processes = 0;
        for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool isPid = false;
            entry.toLongLong(&isPid);
            if (!isPid)
                continue;
            QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
            if (stat.open(QIODevice::ReadOnly) && !stat.readAll().isEmpty())
                ++processes;
        }
    }
    return {processes, clock.nsecsElapsed() / 1e6 / kRounds};
}

struct Watch
{
    double cpuShare = 0;
    double mainShare = 0;
};

// Idles the event loop for the watch, `until` checked as it goes: the time
// it first held, -1 when never.
Watch watch(const std::function<bool()> &until, double *overMs)
{
    const double cpu = bench::cpuSeconds();
    const double main = threadCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    *overMs = -1;
    while (clock.elapsed() < kWatchMs) {
        bench::idleFor(100);
        if (*overMs < 0 && until && until())
            *overMs = clock.elapsed();
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    return {(bench::cpuSeconds() - cpu) / seconds * 100, (threadCpuSeconds() - main) / seconds * 100};
}

int run(const QString &folder, int count)
{
    QSignalSpy created(z3i8zeService(), &Z3I8ZEService::taskCreated);
    QList<TaskPtr> tasks;
    for (int i = 0; i < count; ++i) {
        const QString address = QStringLiteral("recording-%1-%2").arg(count).arg(i);
        QStringList options{address, Z3I8ZECommand::SAVE_NAME.command(address), Z3I8ZECommand::SAVE_DIR.command(folder),
                            Z3I8ZECommand::TMP_DIR.command(folder)};
        if (!z3i8zeService()->startRun(options, std::make_shared<LiveParser>(address)))
            return 1;
    }
    for (const QList<QVariant> &call : std::as_const(created))
        tasks << call.at(0).value<TaskPtr>();
    // Once every recording has made its helper and printed a line or two.
    bench::idleFor(1500);
    int ended = 0;
    for (const TaskPtr &task : std::as_const(tasks)) {
        z3i8zeService()->finishLiveRecordingTask(task);
        z3i8zeService()->whenGone(task, [&ended] { ++ended; });
    }
    double overMs = -1;
    const Watch taken = watch([&] { return ended == count; }, &overMs);
    std::printf("%6d %12s %9.2f %% %9.2f %%\n", count,
                overMs < 0 ? "open" : qPrintable(QStringLiteral("%1 ms").arg(overMs, 0, 'f', 0)), taken.cpuShare,
                taken.mainShare);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path()) || !initializeDataFolder())
        return 1;
    initializeSettings();
    cfg().set(cfg().z3i8zePath, QStringLiteral(CADMORA_STANDIN_DOWNLOADER));
    z3i8zeService()->processGuard()->setProgram(QStringLiteral(CADMORA_PROCESS_GUARD));
    qputenv("STANDIN_SCENARIO", "live");
    qputenv("STANDIN_HELPER_IGNORES_TERM", "1");
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    if (counts.isEmpty())
        counts = {1, 10};

    const auto [processes, scanMs] = procScan();
    std::printf("processes on the machine: %d; one look through them: %.2f ms\n", processes, scanMs);
    std::printf("%6s %12s %11s %11s\n", "N", "ended after", "process", "main thread");
    double unused = 0;
    const Watch idle = watch({}, &unused);
    std::printf("%6s %12s %9.2f %% %9.2f %%\n", "idle", "-", idle.cpuShare, idle.mainShare);
    for (int count : std::as_const(counts)) {
        const QString folder = QDir(work.path()).filePath(QStringLiteral("save-%1").arg(count));
        if (!QDir().mkpath(folder))
            return 1;
        // The stand-in starts its helper only when told where to write its id.
        qputenv("STANDIN_GRANDCHILD_PID_FILE", QDir(folder).filePath(QStringLiteral("helper.pid")).toUtf8());
        if (run(folder, count) != 0)
            return 1;
    }
    z3i8zeService()->endRuns();
    while (z3i8zeService()->isQuitting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
