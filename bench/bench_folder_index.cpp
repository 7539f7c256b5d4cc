// The clash check's index of a save folder of N entries: the time of the
// first answer (a listing), then of the answer after K of the entries were
// removed in no particular order, as the videos of a deleted history go, and
// after K were made again, as a batch's files come. Each answer is asked on
// the window's thread at a start; the notices of a change of more entries
// than the kernel queues (fs.inotify.max_queued_events) are lost, and the
// folder is listed again.
//   bench_folder_index [N] [K...]   (default: 100000, 1000 10000 16000)
#include "app/service/names/folder_index.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <numeric>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace cadmora;

namespace {

QByteArray entryPath(const QString &folder, int i)
{
    return QFile::encodeName(QDir(folder).filePath(QStringLiteral("Earlier video %1.mp4").arg(i)));
}

bool make(const QString &folder, int i)
{
    const int fd = ::open(entryPath(folder, i).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

double answerMs(FolderIndex &index, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    index.entriesNamedLike(folder, QStringLiteral("New download"));
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int entries = args.isEmpty() ? 100000 : args.first().toInt();
    QList<int> changes;
    for (const QString &arg : args.mid(1))
        changes << arg.toInt();
    if (changes.isEmpty())
        changes = {1000, 10000, 16000};

    std::printf("%8s %8s %12s %14s %14s\n", "entries", "changed", "first", "after removal", "after making");
    for (int changed : std::as_const(changes)) {
        QTemporaryDir run;
        const QString folder = run.path();
        for (int i = 0; i < entries; ++i) {
            if (!make(folder, i)) {
                std::fprintf(stderr, "cannot make the entries\n");
                return 1;
            }
        }
        QList<int> order(entries);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
        order.resize(std::min(changed, entries));

        FolderIndex index;
        const double first = answerMs(index, folder);
        for (int i : std::as_const(order))
            ::unlink(entryPath(folder, i).constData());
        const double removal = answerMs(index, folder);
        for (int i : std::as_const(order))
            make(folder, i);
        const double making = answerMs(index, folder);
        std::printf("%8d %8lld %9.1f ms %11.1f ms %11.1f ms\n", entries, static_cast<long long>(order.size()), first,
                    removal, making);
        std::fflush(stdout);
    }
    return 0;
}
