#include "run_journal.h"

#include "app/store/utils/uuid_utils.h"
#include "app/common/platform/durable_file.h"
#include "app/common/logger.h"
#include "app/service/run/run_outcome.h"
#include "app/service/files/entry_facts.h"
#include "app/service/files/task_file_paths.h"
#include "app/service/files/run_video.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace cadmora {

namespace {

const QString kLockEnding = QStringLiteral(".lock");
const QString kRunsEnding = QStringLiteral(".runs");
const QString kPartEnding = QStringLiteral(".part");
const QString kRunKey = QStringLiteral("run");
const QString kForgetKey = QStringLiteral("forget");
const QString kJournalKey = QStringLiteral("journal");
const QString kAsideEnding = QStringLiteral(".unreadable-");
// The first line of every file. An empty one holds no run either: the
// version before this one cut its file to nothing once nothing was left.
const QByteArray kHeader = QByteArrayLiteral("{\"journal\":1}\n");
// A run's marks are taken this often while it lacks one.
constexpr int kMarkEveryMs = 1000;
// A file grown past this while runs go on is written anew with what is left.
constexpr qint64 kLongestFileBytes = 4 * 1024 * 1024;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The fields of an entry as they are stored, each with its type; the
// process id is not one of them.
QJsonObject entryObject(const Task &task)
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

TaskPtr entryTask(const QJsonObject &fields)
{
    auto task = std::make_shared<Task>();
    // A field that a line of an earlier version lacks keeps its default: a
    // line without "liveKnown" tells a told kind.
    for (const QString &name : task->fieldNames()) {
        if (!fields.contains(name) || name == QLatin1String("pid"))
            continue;
        const QJsonValue value = fields.value(name);
        if (task->value(name).metaType() == QMetaType::fromType<QDateTime>())
            task->setValue(name, QDateTime::fromString(value.toString(), Qt::ISODateWithMs));
        else
            task->setValue(name, value.isNull() ? QVariant() : value.toVariant());
    }
    // An entry without its identity tells of no task.
    return task->id.isEmpty() || task->fileName.isNull() ? nullptr : task;
}

QByteArray runLine(const Task &task)
{
    return QJsonDocument(QJsonObject{{kRunKey, entryObject(task)}}).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray forgetLine(const QString &taskId)
{
    return QJsonDocument(QJsonObject{{kForgetKey, taskId}}).toJson(QJsonDocument::Compact) + '\n';
}

// What a file tells: the runs, the last entry of each that it did not
// forget, oldest first, and what of it could not be read.
struct Replay
{
    QByteArray bytes;
    QList<TaskPtr> tasks;
    // Why the file could not be read; then nothing of it is.
    QString failure;
    // Lines that tell nothing, and entries read only in part (text in them
    // that is not UTF-8 read as the sign for a character not known).
    int unreadable = 0;
    int inPart = 0;

    bool isWhole() const { return failure.isEmpty() && unreadable == 0 && inPart == 0; }
    // Why it is not, as the user reads it.
    QString why() const
    {
        if (!failure.isEmpty())
            return failure;
        QStringList why;
        if (unreadable > 0)
            why << QCoreApplication::translate("RunJournal", "%n of its lines cannot be read", nullptr, unreadable);
        if (inPart > 0)
            why << QCoreApplication::translate("RunJournal", "%n of its records could be read only in part", nullptr,
                                               inPart);
        return why.join(QStringLiteral("; "));
    }
};

Replay replay(int fd)
{
    Replay replayed;
    char buffer[65536];
    ssize_t n;
    while ((n = ::pread(fd, buffer, sizeof buffer, replayed.bytes.size())) > 0)
        replayed.bytes.append(buffer, n);
    if (n < 0) {
        replayed.failure = QString::fromLocal8Bit(std::strerror(errno));
        return replayed;
    }
    QHash<QString, TaskPtr> runs;
    QStringList order;
    // The runs whose last entry was read only in part.
    QSet<QString> inPart;
    const QList<QByteArray> lines = replayed.bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        QJsonDocument document = QJsonDocument::fromJson(line, &error);
        bool repaired = false;
        if (document.isNull() && error.error == QJsonParseError::IllegalUTF8String) {
            // What the rest of the entry says is kept.
            document = QJsonDocument::fromJson(QString::fromUtf8(line).toUtf8());
            repaired = !document.isNull();
        }
        const QJsonObject entry = document.object();
        if (entry.contains(kJournalKey))
            continue;
        if (const QJsonValue forgotten = entry.value(kForgetKey); forgotten.isString()) {
            runs.remove(forgotten.toString());
            inPart.remove(forgotten.toString());
        } else if (const TaskPtr task = entryTask(entry.value(kRunKey).toObject())) {
            if (!runs.contains(task->id))
                order << task->id;
            runs.insert(task->id, task);
            if (repaired)
                inPart.insert(task->id);
            else
                inPart.remove(task->id);
        } else if (i == 0 || i + 1 < lines.size() || !line.startsWith("{\"")) {
            // Only a last line after others, an entry a kill cut short,
            // tells nothing and was meant to.
            ++replayed.unreadable;
        }
    }
    for (const QString &id : std::as_const(order)) {
        if (const TaskPtr task = runs.value(id))
            replayed.tasks << task;
    }
    replayed.inPart = int(inPart.size());
    std::stable_sort(replayed.tasks.begin(), replayed.tasks.end(),
                     [](const TaskPtr &a, const TaskPtr &b) { return a->createTime < b->createTime; });
    return replayed;
}

// A file that cannot be read, in whole or in part, goes under a name no
// start reads again, never deleted: the runs it told of may be found in it
// by hand. Read in part, a copy of it as it was goes there, and what could
// be read is written anew in its place, `file` then the new one's.
RunJournal::SetAside setAsideUnreadable(const QString &runs, const Replay &replayed, FileDescriptor &file)
{
    RunJournal::SetAside told{runs, replayed.why(), QString(), !replayed.tasks.isEmpty()};
    // Not opened: it stays where it is, read again at the next start.
    if (!file.isOpen())
        return told;
    const QString stem =
        runs + kAsideEnding + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString notMoved;
    if (replayed.tasks.isEmpty()) {
        file.close();
        told.aside = DurableFile::moveAside(runs, stem, &notMoved);
    } else {
        told.aside = DurableFile::writeAside(stem, replayed.bytes, &notMoved);
        QByteArray readable = kHeader;
        for (const TaskPtr &task : replayed.tasks)
            readable += runLine(*task);
        FileDescriptor rewritten;
        if (!told.aside.isEmpty())
            DurableFile::replace(runs, readable, &rewritten);
        if (rewritten.isOpen())
            file = std::move(rewritten);
    }
    if (told.aside.isEmpty())
        told.why = QCoreApplication::translate("RunJournal", "%1; it could not be set aside: %2").arg(told.why, notMoved);
    return told;
}

// The file goes first, its lock last, while it is held.
void removeFileAndLock(const QString &path, DurableFile::Lock &lock)
{
    DurableFile::remove(path + kRunsEnding);
    DurableFile::remove(path + kLockEnding);
    lock.release();
}

// The lock of the program whose files are at `path` (no ending), held once
// that program has gone: the lock beside them; the one it held while it made
// its file (killed then, or the name it was giving it lost with a power
// cut), under the name a start takes; or one made anew where there is none
// (removed by hand, lost with a power cut). Not held while a program holds
// either. A program renames the one it makes into the other: the one it
// makes is looked for after the other is not there.
DurableFile::Lock lockOfGoneProgram(const QString &path)
{
    const QString name = path + kLockEnding;
    DurableFile::Lock lock(name, DurableFile::Lock::Open::Existing);
    if (lock.isHeld() || lock.heldElsewhere())
        return lock;
    const QString part = name + kPartEnding;
    DurableFile::Lock making(part, DurableFile::Lock::Open::Existing);
    if (making.heldElsewhere())
        return DurableFile::Lock();
    if (making.isHeld()) {
        if (::rename(encoded(part).constData(), encoded(name).constData()) != 0)
            return DurableFile::Lock();
        DurableFile::syncFolderOf(name);
        return making;
    }
    return DurableFile::Lock(name, DurableFile::Lock::Open::New);
}

} // namespace

RunJournal::Claimed::Claimed(QString path, DurableFile::Lock lock, FileDescriptor file, QList<TaskPtr> tasks,
                                 bool keepsFile)
    : m_path(std::move(path))
    , m_lock(std::move(lock))
    , m_file(std::move(file))
    , m_tasks(std::move(tasks))
    , m_left(int(m_tasks.size()))
    , m_keepsFile(keepsFile)
{
}

RunJournal::Claimed::~Claimed()
{
    // What is not stored yet stays for the start after.
    m_file.close();
    m_lock.release();
}

void RunJournal::Claimed::rewrite(const Task &task)
{
    // On a line of its own, after one its program may have cut short.
    if (m_file.isOpen())
        DurableFile::writeAll(m_file.get(), '\n' + runLine(task));
}

void RunJournal::Claimed::stored(const QString &taskId)
{
    if (!m_file.isOpen())
        return;
    // A file whose unreadable lines are nowhere else stays, its runs forgotten.
    if (--m_left > 0 || m_keepsFile) {
        DurableFile::writeAll(m_file.get(), '\n' + forgetLine(taskId));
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
    DurableFile::Lock lock(part, DurableFile::Lock::Open::New);
    FileDescriptor file(!lock.isHeld()
        ? -1
        : ::open(encoded(path + kRunsEnding).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600));
    QString why = lock.isHeld() ? QString() : lock.why();
    if (why.isEmpty() && !file.isOpen())
        why = qt_error_string(errno);
    if (why.isEmpty())
        why = DurableFile::writeAll(file.get(), kHeader);
    if (why.isEmpty() && ::rename(encoded(part).constData(), encoded(path + kLockEnding).constData()) != 0)
        why = qt_error_string(errno);
    if (!why.isEmpty()) {
        note(path + QStringLiteral(": ") + why);
        if (file.isOpen()) {
            file.close();
            ::unlink(encoded(path + kRunsEnding).constData());
        }
        if (lock.isHeld()) {
            ::unlink(encoded(part).constData());
            lock.release();
        }
        return false;
    }
    // Kept through a power cut, the lock's name tells a start after it of
    // the runs to come, not of a program killed while it made its file.
    if (const QString notSynced = DurableFile::syncFolderOf(path + kLockEnding); !notSynced.isEmpty())
        note(m_folder + QStringLiteral(": ") + notSynced);
    m_path = path;
    m_lock = std::move(lock);
    m_file = std::move(file);
    m_size = kHeader.size();
    return true;
}

void RunJournal::append(const QByteArray &lines)
{
    if (!open())
        return;
    if (m_size + lines.size() > kLongestFileBytes) {
        // What is left, with what comes now, written anew in its place.
        QByteArray live = kHeader;
        for (const Run &run : std::as_const(m_runsByTaskId))
            live += runLine(run.entry);
        live += lines;
        FileDescriptor fresh;
        const QString why = DurableFile::replace(m_path + kRunsEnding, live, &fresh);
        if (!why.isEmpty())
            note(m_path + kRunsEnding + QStringLiteral(": ") + why);
        if (fresh.isOpen()) {
            m_file = std::move(fresh);
            m_size = live.size();
            return;
        }
    }
    const QString why = DurableFile::writeAll(m_file.get(), lines);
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
        ->error(QStringLiteral("The journal entry of a running download could not be written in %1; should the "
                               "program be killed, the download will be missing at the next start")
                    .arg(why));
}

void RunJournal::begun(const Task &task)
{
    Run &run = m_runsByTaskId[task.id];
    run.entry = task;
    run.nextMarks = QDeadlineTimer(kMarkEveryMs);
    append(runLine(run.entry));
}

void RunJournal::takeMarks(const Task &task)
{
    const auto it = m_runsByTaskId.find(task.id);
    if (it == m_runsByTaskId.end() || !it->nextMarks.hasExpired())
        return;
    Run &run = it.value();
    const bool recording = task.isLive && task.isLiveRealTimeMerge;
    const bool wantsFolder = task.ownsTmpFolder && run.entry.tmpFolderMark.isEmpty();
    // One of a kind untold may record as it goes.
    const bool wantsVideo = (recording || !task.liveKnown) && run.entry.videoMark.isEmpty();
    if (!wantsFolder && !wantsVideo) {
        run.nextMarks = QDeadlineTimer(QDeadlineTimer::Forever);
        return;
    }
    run.nextMarks = QDeadlineTimer(kMarkEveryMs);
    bool found = false;
    try {
        // Nothing of the name was there when the run began (the clash check
        // saw to it): what is there now is what the run made.
        if (wantsFolder) {
            run.entry.tmpFolderMark = folderMark(taskTemporaryFolder(task));
            found = !run.entry.tmpFolderMark.isEmpty();
        }
        if (wantsVideo && task.liveKnown) {
            run.entry.videoMark = fileMark(task.videoPath());
            found = found || !run.entry.videoMark.isEmpty();
        } else if (wantsVideo) {
            // Only the file its processes were seen writing, of either of
            // its names, which tells its kind by its ending: one the user
            // copied there meanwhile is not its own.
            if (const std::optional<RunVideo> seen = seenVideoOf(task)) {
                run.entry.videoMark = fileMark(videoPathOf(task, *seen));
                if (!run.entry.videoMark.isEmpty()) {
                    if (const std::optional<bool> live = RunOutcome::kindOfVideo(task, *seen)) {
                        run.entry.isLive = *live;
                        run.entry.liveKnown = true;
                    }
                    found = true;
                }
            }
        }
    } catch (const std::invalid_argument &) {
        // Without a save folder there is nothing of it to mark.
    }
    if (found)
        append(runLine(run.entry));
}

QString RunJournal::videoMarkOf(const Task &task) const
{
    const auto it = m_runsByTaskId.constFind(task.id);
    return it != m_runsByTaskId.cend() ? it->entry.videoMark : QString();
}

void RunJournal::kindTold(const Task &task)
{
    const auto it = m_runsByTaskId.find(task.id);
    if (it == m_runsByTaskId.end())
        return;
    it->entry.isLive = task.isLive;
    it->entry.liveKnown = task.liveKnown;
    it->nextMarks = QDeadlineTimer(0);
    append(runLine(it->entry));
}

void RunJournal::ended(const Task &task)
{
    Run &run = m_runsByTaskId[task.id];
    run.entry = task;
    run.nextMarks = QDeadlineTimer(QDeadlineTimer::Forever);
    append(runLine(run.entry));
}

void RunJournal::forget(const Task &task)
{
    if (m_runsByTaskId.remove(task.id) == 0 || !m_file.isOpen())
        return;
    // With nothing left to tell, the file starts over.
    if (m_runsByTaskId.isEmpty() && ::ftruncate(m_file.get(), kHeader.size()) == 0) {
        m_size = kHeader.size();
        return;
    }
    append(forgetLine(task.id));
}

QList<TaskPtr> RunJournal::close(const QList<TaskPtr> &endedByQuit)
{
    if (!m_file.isOpen())
        return {};
    QByteArray lines;
    QList<TaskPtr> written;
    for (const TaskPtr &task : endedByQuit) {
        if (m_runsByTaskId.contains(task->id)) {
            lines += runLine(*task);
            written << task;
        }
    }
    if (!lines.isEmpty())
        append(lines);
    m_file.close();
    // With nothing left to tell, nothing stays behind.
    if (m_runsByTaskId.isEmpty())
        removeFileAndLock(m_path, m_lock);
    else
        m_lock.release();
    m_path.clear();
    m_runsByTaskId.clear();
    return written;
}

std::vector<std::unique_ptr<RunJournal::Claimed>> RunJournal::claim(const QString &folder,
                                                                       QList<SetAside> *setAside)
{
    std::vector<std::unique_ptr<Claimed>> taken;
    const QDir dir(folder);
    if (!dir.exists())
        return taken;
    // Each program's files by their name without its ending, whichever of
    // them is there.
    QStringList programs;
    for (const QString &ending : {kLockEnding, kLockEnding + kPartEnding, kRunsEnding}) {
        for (const QString &name : dir.entryList({QLatin1Char('*') + ending}, QDir::Files))
            programs << name.chopped(ending.size());
    }
    programs.sort();
    programs.removeDuplicates();
    for (const QString &program : std::as_const(programs)) {
        const QString path = dir.filePath(program);
        DurableFile::Lock lock = lockOfGoneProgram(path);
        if (!lock.isHeld())
            continue; // its program lives
        const QString runs = path + kRunsEnding;
        FileDescriptor file(::open(encoded(runs).constData(), O_RDWR | O_APPEND | O_CLOEXEC));
        Replay replayed;
        if (!file.isOpen()) {
            // Never made: its program wrote nothing there.
            if (errno == ENOENT) {
                removeFileAndLock(path, lock);
                continue;
            }
            replayed.failure = qt_error_string(errno);
        } else {
            replayed = replay(file.get());
        }
        if (replayed.isWhole() && replayed.tasks.isEmpty()) {
            file.close();
            removeFileAndLock(path, lock);
            continue;
        }
        bool keepsFile = false;
        if (!replayed.isWhole()) {
            const SetAside told = setAsideUnreadable(runs, replayed, file);
            if (setAside)
                *setAside << told;
            keepsFile = told.aside.isEmpty();
            if (replayed.tasks.isEmpty()) {
                if (!keepsFile)
                    removeFileAndLock(path, lock);
                continue;
            }
        }
        taken.push_back(std::unique_ptr<Claimed>(
            new Claimed(path, std::move(lock), std::move(file), std::move(replayed.tasks), keepsFile)));
    }
    return taken;
}

} // namespace cadmora
