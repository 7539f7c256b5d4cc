// Loading stored tasks into the Finished list: the longest stretch the GUI
// thread spends away from its event loop (measured by a zero timer between
// turns), the whole load's time and the memory the cards take, for 5,000 and
// 10,000 rows, with the list on show and hidden (as at start-up; then also
// the time of the turn that shows it). Each figure comes from a process of
// its own, so that memory freed by one load does not flatter the next.
//   bench_task_page_load [rows...]   (default: 5000 10000)
#include "app/common/config.h"
#include "app/common/resource.h"
#include "app/common/setting.h"
#include "app/view/task_interface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace cadmora;

namespace {

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLong() * 4;
}

struct Figures
{
    double longestStallMs = 0;
    double totalMs = 0;
    double firstShowMs = 0;
    int turns = 0;
    long cardKiB = 0;
};

Figures load(int rows, bool shown, const QString &saveFolder)
{
    QList<TaskPtr> tasks;
    tasks.reserve(rows);
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < rows; ++i) {
        auto task = std::make_shared<Task>();
        task->fileName = QStringLiteral("stored task %1").arg(i);
        task->saveFolder = saveFolder;
        task->status = TaskStatus::SUCCESS;
        task->size = QStringLiteral("12.34MB");
        task->createTime = base.addSecs(i);
        tasks << task;
    }

    QWidget window;
    window.resize(960, 773);
    auto *list = new SuccessTaskView(&window);
    list->resize(900, 700);
    if (shown)
        window.show();
    QCoreApplication::processEvents();

    Figures figures;
    const long before = residentKiB();
    QElapsedTimer total;
    QElapsedTimer sinceTurn;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        figures.longestStallMs = std::max(figures.longestStallMs, sinceTurn.nsecsElapsed() / 1e6);
        ++figures.turns;
        sinceTurn.restart();
    });
    total.start();
    sinceTurn.start();
    turn.start();
    list->_loadTasks(tasks);
    while (list->isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // The layout and paint that follow the last batch belong to the load too.
    QCoreApplication::processEvents();
    figures.longestStallMs = std::max(figures.longestStallMs, sinceTurn.nsecsElapsed() / 1e6);
    figures.totalMs = total.nsecsElapsed() / 1e6;
    turn.stop();
    figures.cardKiB = (residentKiB() - before) / std::max(rows, 1);
    if (!shown) {
        // The user opens the list afterwards: one turn lays out and paints it.
        QElapsedTimer show;
        show.start();
        window.show();
        QCoreApplication::processEvents();
        figures.firstShowMs = show.nsecsElapsed() / 1e6;
    }
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path()) || !initializeDataFolder() || !initResources()) {
        std::fprintf(stderr, "cannot prepare the data folder\n");
        return 1;
    }
    initializeSettings();

    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--one")) {
        const int rows = args.value(1).toInt();
        const bool shown = args.value(2) == QLatin1String("shown");
        const Figures f = load(rows, shown, work.filePath(QStringLiteral("save")));
        std::printf("%8d %7s %11.1f ms %7.0f ms %7d %7ld KiB %9.0f ms\n", rows, shown ? "shown" : "hidden",
                    f.longestStallMs, f.totalMs, f.turns, f.cardKiB, f.firstShowMs);
        return 0;
    }

    QList<int> sizes;
    for (const QString &arg : args)
        sizes << arg.toInt();
    if (sizes.isEmpty())
        sizes = {5000, 10000};
    std::printf("%8s %7s %14s %10s %7s %10s %12s\n", "rows", "list", "longest stall", "total", "turns", "per card",
                "first show");
    std::fflush(stdout);
    for (int rows : std::as_const(sizes)) {
        for (const char *mode : {"shown", "hidden"}) {
            QProcess one;
            one.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            one.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--one"), QString::number(rows), QString::fromLatin1(mode)});
            one.waitForFinished(-1);
        }
    }
    return 0;
}
