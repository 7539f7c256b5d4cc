#include "run_open_files.h"

#include "app/common/concurrent/task_executor.h"
#include "app/store/entity/task.h"
#include "app/service/process/process_tree.h"
#include "app/service/names/save_folder_rule.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/entry_removal.h"
#include "app/service/files/task_file_paths.h"
#include "app/service/files/run_video.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <QWaitCondition>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace cadmora {

namespace {

// The files `process` holds open, as the system names them (resolved
// paths), read straight from its table of descriptors: nothing is read
// but the links themselves.
QList<QByteArray> openFiles(qint64 process)
{
    QList<QByteArray> files;
    const QByteArray table = "/proc/" + QByteArray::number(process) + "/fd";
    DIR *dir = ::opendir(table.constData());
    if (!dir)
        return files;
    const int dirFd = ::dirfd(dir);
    char target[4096];
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const ssize_t length = ::readlinkat(dirFd, entry->d_name, target, sizeof target);
        // A path, not a pipe or socket; one cut short is no file of the folder.
        if (length > 0 && length < ssize_t(sizeof target) && target[0] == '/')
            files << QByteArray(target, length);
    }
    ::closedir(dir);
    return files;
}

} // namespace

struct RunOpenFiles::Sample
{
    enum class State { Queued, Running, Done, TakenBack };

    QMutex mutex;
    QWaitCondition done;
    State state = State::Queued;
    Held held;
};

RunOpenFiles::RunOpenFiles() = default;

RunOpenFiles::~RunOpenFiles()
{
    // One not begun yet is not worth the pool's time any more.
    if (m_sample) {
        QMutexLocker locker(&m_sample->mutex);
        if (m_sample->state == Sample::State::Queued)
            m_sample->state = Sample::State::TakenBack;
    }
}

RunOpenFiles::Held RunOpenFiles::heldOpen(const Task &task, qint64 leader)
{
    Held held;
    if (leader <= 0 || !isSafeChildName(task.fileName))
        return held;
    const QString folder = QFileInfo(task.saveFolder).canonicalFilePath();
    if (folder.isEmpty())
        return held;
    const QByteArray inFolder = QFile::encodeName(folder) + '/';
    const SaveFolderRule rule = SaveFolderRule::of(folder);
    QStringList videos;
    for (const QString &path : runVideoPaths(task))
        videos << QFileInfo(path).fileName();
    const auto isVideo = [&](const QString &name) {
        return std::any_of(videos.cbegin(), videos.cend(), [&](const QString &video) { return rule.isSameName(name, video); });
    };
    const auto addTrack = [&held](const QString &path) {
        const QString mark = fileMark(path);
        if (!mark.isEmpty() && !held.tracks.contains(mark))
            held.tracks << mark;
    };
    // One stat of each: a run with many download threads holds many segments.
    const auto addVideo = [&held](const QString &path) {
        if (const QString identity = fileIdentity(path); !identity.isEmpty())
            held.videos.insert(identity);
    };
    QSet<QByteArray> seen;
    for (const qint64 process : processTree(*ProcessTable::system(), leader)) {
        for (const QByteArray &target : openFiles(process)) {
            if (!target.startsWith(inFolder) || seen.contains(target))
                continue;
            seen.insert(target);
            const QString path = QFile::decodeName(target);
            const QString name = path.mid(folder.size() + 1);
            // Beneath its temporary folder: a segment, or the part its merge
            // writes and then renames into place.
            if (const qsizetype slash = name.indexOf(QLatin1Char('/')); slash >= 0) {
                if (rule.isSameName(name.left(slash), task.fileName))
                    addVideo(path);
                continue;
            }
            if (isVideo(name))
                addVideo(path);
            else if (isRunOutputName(task, name, rule))
                addTrack(path);
        }
    }
    return held;
}

void RunOpenFiles::note(Task &task, const Held &held)
{
    for (const QString &mark : held.tracks) {
        if (!task.tracksHeldOpen.contains(mark))
            task.tracksHeldOpen << mark;
    }
    task.videosHeldOpen.unite(held.videos);
}

void RunOpenFiles::sample(Task &task, qint64 leader)
{
    if (m_sample) {
        QMutexLocker locker(&m_sample->mutex);
        if (m_sample->state != Sample::State::Done)
            return;
        note(task, m_sample->held);
        locker.unlock();
        m_sample.reset();
    }
    if (m_finished || leader <= 0 || !m_nextSample.hasExpired() || !isSafeChildName(task.fileName))
        return;
    m_nextSample = QDeadlineTimer(kSampleMs);
    auto sample = std::make_shared<Sample>();
    m_sample = sample;
    // What the sample reads of the task, as it is now: the task is this thread's.
    std::shared_ptr<const Task> seen = std::static_pointer_cast<const Task>(task.copy());
    TaskExecutor::instance()->threadPool()->start([sample, seen = std::move(seen), leader] {
        {
            QMutexLocker locker(&sample->mutex);
            if (sample->state != Sample::State::Queued)
                return;
            sample->state = Sample::State::Running;
        }
        Held held = heldOpen(*seen, leader);
        QMutexLocker locker(&sample->mutex);
        sample->held = std::move(held);
        sample->state = Sample::State::Done;
        sample->done.wakeAll();
    });
}

void RunOpenFiles::finish(Task &task)
{
    m_finished = true;
    if (!m_sample)
        return;
    const std::shared_ptr<Sample> sample = std::exchange(m_sample, nullptr);
    QMutexLocker locker(&sample->mutex);
    // One the busy pool has not begun would find the downloader reaped, or
    // its id another process's by then.
    if (sample->state == Sample::State::Queued) {
        sample->state = Sample::State::TakenBack;
        return;
    }
    while (sample->state == Sample::State::Running)
        sample->done.wait(&sample->mutex);
    note(task, sample->held);
}

} // namespace cadmora
