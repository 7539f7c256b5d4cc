// Start-up time: runs the program 20 times from a fresh copy in a temporary
// folder (so each run starts without a data folder but the first) and prints
// the median and the slowest wall-clock time of one run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int runs = 20;

    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Cadmora"));
    if (!dir.isValid() || !QFile::copy(QStringLiteral(CADMORA_EXE), program)) {
        std::fprintf(stderr, "cannot copy the program\n");
        return 1;
    }

    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(program, {});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            std::fprintf(stderr, "run %d failed\n", i);
            return 1;
        }
        times.push_back(timer.nsecsElapsed() / 1000);
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up over %d runs: median %.1f ms, slowest %.1f ms\n", runs,
                times[runs / 2] / 1000.0, times.back() / 1000.0);
    return 0;
}
