#pragma once

#include <QByteArray>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class QThreadPool;
class QTranslator;

class QObject;

namespace testsupport {

// Whether the process runs: false once it is gone or a zombie.
bool processRuns(qint64 pid);
// Whether the process has not been reaped yet: it runs or is a zombie.
bool processExists(qint64 pid);

// Whether the process ignores `signal`, from its status in /proc.
bool ignoresSignal(qint64 pid, int signal);

// For a test's child program: quits the application when "quit" arrives on
// standard input or the input ends, for as long as `context` lives.
void quitOnQuitLine(QObject *context);

// Folder of the checked-in test data (tests/).
QString sourceDataDir();

// Copies every file below `from` into `to`, keeping the sub-folders.
bool copyTree(const QString &from, const QString &to);

// The file's text as UTF-8, or an empty text when it cannot be read.
QString readText(const QString &path);

// Writes `content` to `path` (made or replaced); false when it cannot.
bool writeFile(const QString &path, const QByteArray &content);
// The same, in its folder made first.
bool touch(const QString &path, const QByteArray &content = "x");

// A shell script at `path` that its owner may run, of the lines `body`;
// without any it ends at once: a downloader the pages take for usable.
bool writeProgram(const QString &path, const QByteArray &body = {});

// Birth time of the entry at `path` (not followed when a link), in
// nanoseconds since the epoch; nothing where the file system keeps none.
std::optional<qint64> birthTimeOf(const QString &path);

// A time just before the birth of what is made in `folder` from now on, as a
// run's start (Task::runStart) before which nothing of it was made: a file
// made there at once may be stamped with the clock tick of a start taken
// now. Nothing where the folder's disk keeps no birth time.
std::optional<qint64> startBeforeNextEntry(const QString &folder);

// The same `size` bytes every time, with no structure any reader knows.
QByteArray noiseBytes(int size);

// Every file and folder below `folder`, by relative path, files with their
// size and time of last change: equal lists mean nothing was made, removed
// or written there.
QStringList treeOf(const QString &folder);

// Loads the application's catalogue of `locale` into `translator` and
// installs it; English ("" or "en_US") has none. False when it cannot be read.
bool installAppCatalogue(QTranslator &translator, const QString &locale);

// A fresh temporary folder that is also made the working directory for the
// lifetime of the object, so relative data folders ("AppData") land inside it.
// One that cannot be made (a full disk) ends the case at once: its paths
// would be empty, and so name the case's own run folder.
class ScopedWorkDir
{
public:
    ScopedWorkDir();
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir &) = delete;
    ScopedWorkDir &operator=(const ScopedWorkDir &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Holds every thread of `pool` until release() or its end: what is started
// on the pool meanwhile waits its turn. The end waits for the pool.
class BusyPool
{
public:
    explicit BusyPool(QThreadPool *pool);
    ~BusyPool();
    BusyPool(const BusyPool &) = delete;
    BusyPool &operator=(const BusyPool &) = delete;

    void release();

private:
    QThreadPool *m_pool;
    QSemaphore m_hold;
    int m_threads;
    bool m_released = false;
};

} // namespace testsupport
