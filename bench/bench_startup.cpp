// Start-up: the time from starting the program to its first painted main
// window, and its resident memory once idle, with 0 and with 10,000 stored
// tasks, and with a task kept from the last session while another copy of
// the program holds the kept file's lock, beside a bare Qt Widgets window
// program measured in the same run.
// Needs an X display (run it under xvfb-run); each run starts a fresh copy in
// a temporary folder, with its own runtime folder so that no running
// instance is met, and without the release check.
#include "app/common/setting.h"
#include "app/store/database.h"
#include "app/store/kept_writes/kept_writes_file.h"

#include "bench_event_loop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstdio>
#include <vector>

using namespace cadmora;

namespace {

constexpr int kRuns = 5;
constexpr int kStoredTasks = 10000;

struct Run
{
    qint64 firstPaintUs = -1;
    qint64 idleRssKb = -1;
    bool idle = false;
};

qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the whole line.
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// Idle: no processor time used for a whole second. False when still busy
// after a minute (the memory is then read all the same).
bool waitUntilIdle(qint64 pid)
{
    QDeadlineTimer deadline(60000);
    qint64 last = cpuTicks(pid);
    int quietChecks = 0;
    while (quietChecks < 4 && !deadline.hasExpired()) {
        QThread::msleep(250);
        const qint64 now = cpuTicks(pid);
        quietChecks = now == last ? quietChecks + 1 : 0;
        last = now;
    }
    return quietChecks >= 4;
}

// Starts `program` in `folder`, times the first paint and
// reads the memory once idle, then ends it with SIGTERM.
Run measure(const QString &program, const QString &folder)
{
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CADMORA_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    Run run;
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray output;
    QDeadlineTimer deadline(60000);
    while (!output.contains("first-paint\n") && !deadline.hasExpired()
           && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    if (output.contains("first-paint\n")) {
        run.firstPaintUs = timer.nsecsElapsed() / 1000;
        run.idle = waitUntilIdle(process.processId());
        run.idleRssKb = bench::residentKiB(QString::number(process.processId()));
    }
    process.terminate();
    if (!process.waitForFinished(30000))
        process.kill();
    process.waitForFinished(10000);
    return run;
}

// A fresh folder holding a copy of `program` and, for the application, a data
// folder whose settings skip the release check, with `seed` as its store.
QString prepare(QTemporaryDir &dir, const QString &program, const QString &seed)
{
    const QString copy = dir.filePath(QFileInfo(program).fileName());
    if (!QFile::copy(program, copy))
        return QString();
    if (!seed.isNull()) {
        QDir().mkpath(dir.filePath(QStringLiteral("AppData")));
        QFile config(dir.filePath(QStringLiteral("AppData/config.json")));
        if (!config.open(QIODevice::WriteOnly))
            return QString();
        config.write("{\"Update\": {\"CheckUpdateAtStartUp\": false}}");
        if (!seed.isEmpty() && !QFile::copy(seed, dir.filePath(QStringLiteral("AppData/database.db"))))
            return QString();
    }
    return copy;
}

// A task kept in the kept file of the copy in `dir`, whose
// lock this process then holds, as another copy does while it changes the
// file; answers the lock's descriptor, -1 when it could not be had.
int keepTaskLocked(const QTemporaryDir &dir)
{
    const QString keptPath = dir.filePath(QStringLiteral("AppData/pending_writes.json"));
    auto task = std::make_shared<Task>();
    task->fileName = QStringLiteral("kept from the last session");
    task->saveFolder = QStringLiteral("/videos");
    task->status = TaskStatus::SUCCESS;
    if (!KeptWritesFile(keptPath)
             .keep({SqlRequest(QStringLiteral("taskService"), QStringLiteral("add"), {},
                               {{QStringLiteral("task"), QVariant::fromValue(task)}})})
             .isEmpty())
        return -1;
    const int fd = ::open(QFile::encodeName(keptPath + QStringLiteral(".lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A store of `count` finished and failed tasks, made in `dir`.
QString makeSeed(QTemporaryDir &dir, int count)
{
    if (!QDir::setCurrent(dir.path()) || !initializeDataFolder() || !DBInitializer::init())
        return QString();
    {
        TaskService service(QSqlDatabase::database(DBInitializer::CONNECTION_NAME));
        QList<EntityPtr> tasks;
        const QDateTime start = QDateTime::currentDateTime().addDays(-30);
        for (int i = 0; i < count; ++i) {
            auto task = std::make_shared<Task>();
            task->fileName = QStringLiteral("video-%1").arg(i);
            task->saveFolder = QStringLiteral("/videos");
            task->url = QStringLiteral("https://media.example.org/%1/index.m3u8").arg(i);
            task->status = i % 4 ? TaskStatus::SUCCESS : TaskStatus::FAILED;
            task->createTime = start.addSecs(i * 60);
            tasks.append(task);
        }
        if (!service.addBatch(tasks))
            return QString();
    }
    QSqlDatabase::database(DBInitializer::CONNECTION_NAME).close();
    QSqlDatabase::removeDatabase(DBInitializer::CONNECTION_NAME);
    return DB_PATH();
}

void report(const char *label, std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.firstPaintUs < b.firstPaintUs; });
    if (runs.front().firstPaintUs < 0) {
        std::printf("%-34s a run never painted\n", label);
        return;
    }
    std::vector<qint64> rss;
    for (const Run &run : runs)
        rss.push_back(run.idleRssKb);
    std::sort(rss.begin(), rss.end());
    const bool allIdle = std::all_of(runs.begin(), runs.end(), [](const Run &run) { return run.idle; });
    std::printf("%-34s first paint median %7.1f ms, slowest %7.1f ms; idle RSS median %6.1f MB%s\n", label,
                runs[runs.size() / 2].firstPaintUs / 1000.0, runs.back().firstPaintUs / 1000.0,
                rss[rss.size() / 2] / 1024.0, allIdle ? "" : " (still busy after a minute)");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs an X display: run it under xvfb-run\n");
        return 1;
    }

    QTemporaryDir seedDir;
    const QString seed = makeSeed(seedDir, kStoredTasks);
    if (seed.isEmpty()) {
        std::fprintf(stderr, "cannot make the stored tasks\n");
        return 1;
    }

    struct Case
    {
        const char *label;
        QString program;
        QString seed; // null: not the application
        bool keptFileLocked = false;
    };
    const Case cases[] = {
        {"bare Qt window", QStringLiteral(BARE_WINDOW_EXE), QString()},
        {"Cadmora, no stored tasks", QStringLiteral(CADMORA_EXE), QStringLiteral("")},
        {"Cadmora, 10,000 stored tasks", QStringLiteral(CADMORA_EXE), seed},
        {"Cadmora, kept file's lock held", QStringLiteral(CADMORA_EXE), QStringLiteral(""), true},
    };
    std::vector<std::vector<Run>> results(std::size(cases));
    // Interleaved, so that a change of machine load reaches every case alike.
    for (int i = 0; i < kRuns; ++i) {
        for (size_t c = 0; c < std::size(cases); ++c) {
            QTemporaryDir dir;
            const QString program = prepare(dir, cases[c].program, cases[c].seed);
            if (program.isEmpty()) {
                std::fprintf(stderr, "cannot prepare %s\n", cases[c].label);
                return 1;
            }
            const int lock = cases[c].keptFileLocked ? keepTaskLocked(dir) : -1;
            if (cases[c].keptFileLocked && lock < 0) {
                std::fprintf(stderr, "cannot hold the kept file's lock for %s\n", cases[c].label);
                return 1;
            }
            results[c].push_back(measure(program, dir.path()));
            if (lock >= 0)
                ::close(lock);
        }
    }
    std::printf("over %d runs each:\n", kRuns);
    for (size_t c = 0; c < std::size(cases); ++c)
        report(cases[c].label, results[c]);
    return 0;
}
