#pragma once

#include <QHash>
#include <QList>
#include <QMultiHash>

#include <memory>
#include <optional>

namespace cadmora {

// A process as its entry in the process table tells it.
struct ProcessEntry
{
    qint64 parent = 0;
    qint64 group = 0;
    qint64 session = 0;
    // In clock ticks since boot: with the id, it tells a process from a
    // later one the id was handed to.
    qint64 start = 0;
    bool zombie = false;
};

// The table of processes as this program reads and signals it: the
// system's (system()), or one a test builds. Read and signalled from any
// thread.
class ProcessTable
{
public:
    virtual ~ProcessTable() = default;

    // The entry of `pid`; nothing once it is gone.
    virtual std::optional<ProcessEntry> entry(qint64 pid) const = 0;
    // The processes the kernel lists as children of `pid`, by each of its
    // threads. `listed`, when given, turns false where a thread's list cannot
    // be read while the thread is still there (a kernel that keeps no such
    // lists); it is never set to true here.
    virtual QList<qint64> children(qint64 pid, bool *listed = nullptr) const = 0;
    // Every process, by its id, in one pass over the table.
    virtual QHash<qint64, ProcessEntry> entries() const = 0;
    // Sends `signal` to the process `pid` only while it is the one that
    // started at `start`, whatever the id is given to later.
    virtual void signal(qint64 pid, qint64 start, int signal) = 0;
    // Sends `signal` to the process group `group`: only while its leader is
    // not reaped is the group id its own. False when it was not sent.
    virtual bool signalGroup(qint64 group, int signal) = 0;
    // Reaps `pid`, a child of this program that has ended and that nothing
    // else waits for; a waitpid(-1) would take another's exit status.
    virtual void reap(qint64 pid) = 0;

    // The system's table, read from /proc.
    static std::shared_ptr<ProcessTable> system();
};

// The processes of a table as one pass over it saw them.
class ProcessSnapshot
{
public:
    explicit ProcessSnapshot(const ProcessTable &table);

    std::optional<ProcessEntry> entry(qint64 pid) const;
    // Those whose entries name `pid` their parent.
    QList<qint64> children(qint64 pid, bool *listed = nullptr) const;
    const QHash<qint64, ProcessEntry> &entries() const { return m_entries; }

private:
    QHash<qint64, ProcessEntry> m_entries;
    QMultiHash<qint64, qint64> m_children;
};

// Where a walk down a process tree begins.
struct TreeRoots
{
    // Walked down from, but not among what is found; when `leaderStart` is
    // given, only while it is the process that started then.
    qint64 leader = 0;
    std::optional<qint64> leaderStart;
    // Found with what they started, each while it is the process that
    // started at the time given (process id to start time).
    QHash<qint64, qint64> known;
    // Found with what they started, as they are.
    QList<qint64> more;
};

// A process a walk found.
struct TreeMember
{
    qint64 pid = 0;
    ProcessEntry entry;
};

// The processes below `roots` and theirs, each once: a child counts while
// its entry names the parent it was listed under, so that an id handed out
// again meanwhile leads nowhere. Read live, a few files per process of the
// tree; from a snapshot, as that pass saw them. `listed` as for
// ProcessTable::children.
QList<TreeMember> walkTree(const ProcessTable &table, const TreeRoots &roots, bool *listed = nullptr);
QList<TreeMember> walkTree(const ProcessSnapshot &snapshot, const TreeRoots &roots);

// The process `leader` and every process below it, as the kernel lists
// them now.
QList<qint64> processTree(const ProcessTable &table, qint64 leader);

} // namespace cadmora
