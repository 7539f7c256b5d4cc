#pragma once

#include <QString>

#include <future>
#include <mutex>
#include <thread>

namespace testsupport {

// Holds the write lock of the SQLite file at `path` from a connection of its
// own, as another program would, until released; on a thread of its own, so
// that it can let go while the test's thread is held (in a quit, say).
class StoreLock
{
public:
    // `exclusive`: readers are held too, where the store keeps no write-ahead log.
    explicit StoreLock(const QString &path, bool exclusive = false);
    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    // Whether the lock is held; waits for the answer, asked once.
    bool taken();
    // Lets go, on the lock's own thread: the caller does not wait for it.
    void release();

private:
    void hold();

    QString m_path;
    bool m_exclusive;
    std::promise<bool> m_taken;
    std::future<bool> m_takenAnswer = m_taken.get_future();
    std::promise<void> m_release;
    std::once_flag m_released;
    // Last: it starts once everything it uses exists.
    std::thread m_thread;
};

// Holds the write lock of the SQLite file at `path` from a connection of the
// calling thread, as another copy of the program does while it writes there:
// what is written meanwhile on the connection of connectionName() is stored
// at commit(), which lets go of the lock or takes it again at once.
class StoreWriter
{
public:
    explicit StoreWriter(const QString &path);
    ~StoreWriter();
    StoreWriter(const StoreWriter &) = delete;
    StoreWriter &operator=(const StoreWriter &) = delete;

    bool taken() const { return m_held; }
    const QString &connectionName() const { return m_name; }
    // `holdAgain`: the lock is taken again at once; false when the commit or
    // that failed.
    bool commit(bool holdAgain);
    // Lets go, dropping what was written since the last commit.
    void release();

private:
    QString m_name;
    bool m_held = false;
};

// Holds the lock of the kept writes' file at `keptPath` (its ".lock" beside
// it), as another copy of the program does while it changes the file, until
// released or gone.
class KeptFileLock
{
public:
    explicit KeptFileLock(const QString &keptPath);
    ~KeptFileLock();
    KeptFileLock(const KeptFileLock &) = delete;
    KeptFileLock &operator=(const KeptFileLock &) = delete;

    bool taken() const { return m_fd >= 0; }
    void release();

private:
    int m_fd = -1;
};

} // namespace testsupport
