#include "run_journal.h"

#include "app/common/database/utils/uuid_utils.h"
#include "app/common/logger.h"
#include "app/service/task_files.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace cadmora {

namespace {

const QString kLockEnding = QStringLiteral(".lock");
const QString kRunsEnding = QStringLiteral(".runs");
const QString kPartEnding = QStringLiteral(".part");
const QString kRunKey = QStringLiteral("run");
const QString kForgetKey = QStringLiteral("forget");
// A run's marks are looked for this often while it lacks one.
constexpr int kMarkLookMs = 1000;
// A file grown past this while runs go on is written anew with what is left.
constexpr qint64 kLongestFileBytes = 4 * 1024 * 1024;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The fields of the record as they are stored, each with its type; the
// process id is not one of them.
QJsonObject recordObject(const Task &task)
{
    QJsonObject fields;
    for (const QString &name : task.fieldNames()) {
        if (name == QLatin1String("pid"))
            continue;
        const QVariant value = task.value(name);
        if (value.metaType() == QMetaType::fromType<QDateTime>())
            fields.insert(name, value.toDateTime().toString(Qt::ISODateWithMs));
        else
            fields.insert(name, QJsonValue::fromVariant(value));
    }
    return fields;
}

TaskPtr recordTask(const QJsonObject &fields)
{
    auto task = std::make_shared<Task>();
    for (const QString &name : task->fieldNames()) {
        if (!fields.contains(name) || name == QLatin1String("pid"))
            continue;
        const QJsonValue value = fields.value(name);
        if (task->value(name).metaType() == QMetaType::fromType<QDateTime>())
            task->setValue(name, QDateTime::fromString(value.toString(), Qt::ISODateWithMs));
        else
            task->setValue(name, value.isNull() ? QVariant() : value.toVariant());
    }
    // A record without its identity tells of no task.
    return task->id.isEmpty() || task->fileName.isNull() ? nullptr : task;
}

QByteArray runLine(const Task &task)
{
    return QJsonDocument(QJsonObject{{kRunKey, recordObject(task)}}).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray forgetLine(const QString &taskId)
{
    return QJsonDocument(QJsonObject{{kForgetKey, taskId}}).toJson(QJsonDocument::Compact) + '\n';
}

// The whole of `bytes` in one write where the system allows; why it could
// not, empty once done.
QString writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return qt_error_string(n < 0 ? errno : ENOSPC);
        written += n;
    }
    return QString();
}

// The runs a file tells of, the last record of each that it did not
// forget, oldest first. A line cut short by a kill is the last, and tells
// nothing.
QList<TaskPtr> replay(int fd)
{
    QByteArray bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::pread(fd, buffer, sizeof buffer, bytes.size())) > 0;)
        bytes.append(buffer, n);
    QHash<QString, TaskPtr> runs;
    QStringList order;
    for (const QByteArray &line : bytes.split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.contains(kForgetKey)) {
            runs.remove(entry.value(kForgetKey).toString());
        } else if (const TaskPtr task = recordTask(entry.value(kRunKey).toObject())) {
            if (!runs.contains(task->id))
                order << task->id;
            runs.insert(task->id, task);
        }
    }
    QList<TaskPtr> tasks;
    for (const QString &id : std::as_const(order)) {
        if (const TaskPtr task = runs.value(id))
            tasks << task;
    }
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const TaskPtr &a, const TaskPtr &b) { return a->createTime < b->createTime; });
    return tasks;
}

// The lock of a program's file of runs when no program holds it, else none.
FileDescriptor takeLock(const QString &path)
{
    FileDescriptor fd(::open(encoded(path).constData(), O_RDWR | O_CLOEXEC));
    if (!fd.isOpen() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return FileDescriptor();
    return fd;
}

// The file goes first, its lock last, while it is held.
void removeFileAndLock(const QString &path, FileDescriptor &lock)
{
    ::unlink(encoded(path + kRunsEnding).constData());
    ::unlink(encoded(path + kLockEnding).constData());
    lock.close();
}

} // namespace

RunJournal::TakenOver::TakenOver(QString path, FileDescriptor lock, FileDescriptor file, QList<TaskPtr> tasks)
    : m_path(std::move(path))
    , m_lock(std::move(lock))
    , m_file(std::move(file))
    , m_tasks(std::move(tasks))
    , m_left(int(m_tasks.size()))
{
}

RunJournal::TakenOver::~TakenOver()
{
    // What is not stored yet stays for the start after.
    m_file.close();
    m_lock.close();
}

void RunJournal::TakenOver::rewrite(const Task &task)
{
    // On a line of its own, after one its program may have cut short.
    if (m_file.isOpen())
        writeAll(m_file.get(), '\n' + runLine(task));
}

void RunJournal::TakenOver::stored(const QString &taskId)
{
    if (!m_file.isOpen())
        return;
    if (--m_left > 0) {
        writeAll(m_file.get(), '\n' + forgetLine(taskId));
        return;
    }
    m_file.close();
    removeFileAndLock(m_path, m_lock);
}

RunJournal::RunJournal(QString folder)
    : m_folder(std::move(folder))
{
}

RunJournal::~RunJournal()
{
    close();
}

bool RunJournal::open()
{
    if (m_file.isOpen())
        return true;
    if (!QDir().mkpath(m_folder)) {
        note(m_folder + QStringLiteral(": it cannot be made"));
        return false;
    }
    // Locked before its name is there to be seen: a later start never takes
    // a file whose program is still making it.
    const QString path = QDir(m_folder).filePath(UUIDUtils::getUUID());
    const QString part = path + kLockEnding + kPartEnding;
    FileDescriptor lock(::open(encoded(part).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    FileDescriptor file(!lock.isOpen() || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0
        ? -1
        : ::open(encoded(path + kRunsEnding).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600));
    if (!file.isOpen() || ::rename(encoded(part).constData(), encoded(path + kLockEnding).constData()) != 0) {
        note(path + QStringLiteral(": ") + qt_error_string(errno));
        if (file.isOpen()) {
            file.close();
            ::unlink(encoded(path + kRunsEnding).constData());
        }
        if (lock.isOpen()) {
            ::unlink(encoded(part).constData());
            lock.close();
        }
        return false;
    }
    m_path = path;
    m_lock = std::move(lock);
    m_file = std::move(file);
    m_size = 0;
    return true;
}

void RunJournal::append(const QByteArray &lines)
{
    if (!open())
        return;
    if (m_size + lines.size() > kLongestFileBytes) {
        // What is left, written anew beside it and put in its place.
        QByteArray live;
        for (const Run &run : std::as_const(m_runs))
            live += runLine(run.record);
        const QString part = m_path + kRunsEnding + kPartEnding;
        FileDescriptor fresh(
            ::open(encoded(part).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600));
        if (fresh.isOpen() && writeAll(fresh.get(), live).isEmpty()
            && ::rename(encoded(part).constData(), encoded(m_path + kRunsEnding).constData()) == 0) {
            m_file = std::move(fresh);
            m_size = live.size();
            return;
        }
        fresh.close();
        ::unlink(encoded(part).constData());
    }
    const QString why = writeAll(m_file.get(), lines);
    if (!why.isEmpty())
        note(m_path + kRunsEnding + QStringLiteral(": ") + why);
    m_size += lines.size();
}

void RunJournal::note(const QString &why)
{
    // Said once while it lasts: a full disk would fill the log otherwise.
    if (why == m_trouble)
        return;
    m_trouble = why;
    Logger::get(QStringLiteral("download"))
        ->error(QStringLiteral("The record of a running download could not be kept in %1; should the program be "
                               "killed, the download will be missing at the next start")
                    .arg(why));
}

void RunJournal::begun(const Task &task)
{
    Run &run = m_runs[task.id];
    run.record = task;
    run.nextLook = QDeadlineTimer(kMarkLookMs);
    append(runLine(run.record));
}

void RunJournal::lookForMarks(const Task &task)
{
    const auto it = m_runs.find(task.id);
    if (it == m_runs.end() || !it->nextLook.hasExpired())
        return;
    Run &run = it.value();
    const bool recording = task.isLive && task.isLiveRealTimeMerge;
    const bool wantsFolder = task.ownsTmpFolder && run.record.tmpFolderMark.isEmpty();
    const bool wantsVideo = recording && run.record.videoMark.isEmpty();
    if (!wantsFolder && !wantsVideo) {
        run.nextLook = QDeadlineTimer(QDeadlineTimer::Forever);
        return;
    }
    run.nextLook = QDeadlineTimer(kMarkLookMs);
    bool found = false;
    try {
        // Nothing of the name was there when the run began (the clash check
        // saw to it): what is there now is what the run made.
        if (wantsFolder) {
            run.record.tmpFolderMark = folderMark(taskTemporaryFolder(task));
            found = !run.record.tmpFolderMark.isEmpty();
        }
        if (wantsVideo) {
            run.record.videoMark = fileMark(task.videoPath());
            found = found || !run.record.videoMark.isEmpty();
        }
    } catch (const std::invalid_argument &) {
        // Without a save folder there is nothing of it to mark.
    }
    if (found)
        append(runLine(run.record));
}

void RunJournal::ended(const Task &task)
{
    Run &run = m_runs[task.id];
    run.record = task;
    run.nextLook = QDeadlineTimer(QDeadlineTimer::Forever);
    append(runLine(run.record));
}

void RunJournal::forget(const Task &task)
{
    if (m_runs.remove(task.id) == 0 || !m_file.isOpen())
        return;
    // With nothing left to tell, the file starts over.
    if (m_runs.isEmpty() && ::ftruncate(m_file.get(), 0) == 0) {
        m_size = 0;
        return;
    }
    append(forgetLine(task.id));
}

void RunJournal::close(const QList<TaskPtr> &endedByQuit)
{
    if (!m_file.isOpen())
        return;
    QByteArray lines;
    for (const TaskPtr &task : endedByQuit) {
        if (m_runs.contains(task->id))
            lines += runLine(*task);
    }
    if (!lines.isEmpty())
        append(lines);
    m_file.close();
    // With nothing left to tell, nothing stays behind.
    if (m_runs.isEmpty())
        removeFileAndLock(m_path, m_lock);
    else
        m_lock.close();
    m_path.clear();
    m_runs.clear();
}

std::vector<std::unique_ptr<RunJournal::TakenOver>> RunJournal::takeOver(const QString &folder)
{
    std::vector<std::unique_ptr<TakenOver>> taken;
    const QDir dir(folder);
    if (!dir.exists())
        return taken;
    // The lock of a program killed while it made its file.
    for (const QString &part : dir.entryList({QLatin1Char('*') + kLockEnding + kPartEnding}, QDir::Files)) {
        FileDescriptor lock = takeLock(dir.filePath(part));
        if (!lock.isOpen())
            continue;
        const QString path = dir.filePath(part.chopped(kLockEnding.size() + kPartEnding.size()));
        ::unlink(encoded(path + kRunsEnding).constData());
        ::unlink(encoded(dir.filePath(part)).constData());
        lock.close();
    }
    for (const QString &name : dir.entryList({QLatin1Char('*') + kLockEnding}, QDir::Files, QDir::Name)) {
        FileDescriptor lock = takeLock(dir.filePath(name));
        if (!lock.isOpen())
            continue; // its program lives
        const QString path = dir.filePath(name.chopped(kLockEnding.size()));
        FileDescriptor file(::open(encoded(path + kRunsEnding).constData(), O_RDWR | O_APPEND | O_CLOEXEC));
        QList<TaskPtr> tasks = file.isOpen() ? replay(file.get()) : QList<TaskPtr>();
        if (tasks.isEmpty()) {
            file.close();
            removeFileAndLock(path, lock);
            continue;
        }
        taken.push_back(std::unique_ptr<TakenOver>(new TakenOver(path, std::move(lock), std::move(file), std::move(tasks))));
    }
    return taken;
}

} // namespace cadmora
