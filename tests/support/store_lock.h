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
