/*
 * Reads processes from /proc, signals and reaps them, and walks down process trees from given
 * roots. A process is identified by its id together with its start time, because ids are reused.
 * The same walk serves the live table, which may change between two reads, and a snapshot, which
 * indexes one pass over the table by parent and then stays fixed.
 */
#include "process_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/syscall.h>
#endif

namespace cadmora {

namespace {

std::optional<ProcessEntry> readEntry(const QString &statPath)
{
    QFile stat(statPath);
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // "pid (name) state ppid pgrp session ... starttime": the name may hold
    // anything but the last ')'; the start time is the 22nd field.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // Splitting starts after ") ", so index 0 is the third field of the line, the state, and the
    // 22nd, the start time, is index 19. For "7 (a) b) S 1 7 7 ..." the last ')' is the one before
    // S, giving parent 1, group 7 and session 7.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() <= 19)
        return std::nullopt;
    ProcessEntry entry;
    entry.zombie = fields.at(0) == "Z" || fields.at(0) == "X";
    entry.parent = fields.at(1).toLongLong();
    entry.group = fields.at(2).toLongLong();
    entry.session = fields.at(3).toLongLong();
    entry.start = fields.at(19).toLongLong();
    return entry;
}

class SystemProcessTable : public ProcessTable
{
public:
    std::optional<ProcessEntry> entry(qint64 pid) const override
    {
        return readEntry(QStringLiteral("/proc/%1/stat").arg(pid));
    }

    QList<qint64> children(qint64 pid, bool *listed) const override
    {
        QList<qint64> children;
        // The kernel keeps a children list per thread, so every thread's list has to be read. For
        // a process that is gone there are no threads to go through: the result is empty and
        // `listed` stays as it was.
        const QDir threads(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString &thread : threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile file(threads.filePath(thread + QStringLiteral("/children")));
            if (!file.open(QIODevice::ReadOnly)) {
                // A thread that ended meanwhile lists nothing, and is no fault.
                if (listed && (file.exists() || QFileInfo::exists(threads.filePath(thread))))
                    *listed = false;
                continue;
            }
            for (const QByteArray &child : file.readAll().split(' ')) {
                // The text may end in a space, so "12 34 " splits into 12, 34 and an empty piece;
                // that piece converts to 0 and is dropped.
                if (const qint64 id = child.trimmed().toLongLong(); id > 0)
                    children.append(id);
            }
        }
        return children;
    }

    QHash<qint64, ProcessEntry> entries() const override
    {
        QHash<qint64, ProcessEntry> entries;
        const QDir proc(QStringLiteral("/proc"));
        for (const QString &name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool isPid = false;
            const qint64 pid = name.toLongLong(&isPid);
            if (!isPid)
                continue;
            // A process may end between the directory listing and this read; it is then left out.
            if (const std::optional<ProcessEntry> entry = readEntry(proc.filePath(name + QStringLiteral("/stat"))))
                entries.insert(pid, *entry);
        }
        return entries;
    }

    void signal(qint64 pid, qint64 start, int signal) override
    {
#ifdef Q_OS_LINUX
        // The pidfd holds that process, and the table is read after it was
        // taken. By their numbers: the C library's wrappers are not declared
        // for C++ here.
        const int handle = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
        if (handle >= 0) {
            const std::optional<ProcessEntry> seen = entry(pid);
            if (seen && seen->start == start)
                ::syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0);
            ::close(handle);
            return;
        }
        // Any other error, such as ESRCH for a process that is gone, ends here with nothing sent;
        // only a kernel without the call goes on to kill().
        if (errno != ENOSYS)
            return;
#endif
        // Without pidfds, only a child of this program, which it has not
        // reaped, keeps its id.
        const std::optional<ProcessEntry> seen = entry(pid);
        if (seen && seen->start == start && seen->parent == ::getpid())
            ::kill(pid_t(pid), signal);
    }

    bool signalGroup(qint64 group, int signal) override
    {
        // A group of 0 would make kill() signal this program's own group, and a negative one would
        // turn into a single process id.
        return group > 0 && ::kill(-static_cast<pid_t>(group), signal) == 0;
    }

    void reap(qint64 pid) override
    {
        int status = 0;
        // WNOHANG returns 0 at once for a child still running, so this never blocks; only an
        // interrupted call is repeated.
        while (::waitpid(pid_t(pid), &status, WNOHANG) < 0 && errno == EINTR) {
        }
    }
};

// A template because the table and the snapshot share no base class, only entry() and children()
// of the same shape. With leader 10, its child 11 and 11's child 12, the result is 11 and 12: the
// leader is queued for a visit but not added.
template <typename Table>
QList<TreeMember> walk(const Table &table, const TreeRoots &roots, bool *listed)
{
    QList<TreeMember> found;
    QSet<qint64> seen;
    QList<qint64> toVisit;
    const auto add = [&](qint64 pid, const ProcessEntry &entry) {
        // An id seen before is neither reported nor queued again, so a recorded process also
        // reached through its parent appears once and the loop below comes to an end.
        if (seen.contains(pid))
            return;
        seen.insert(pid);
        found.append({pid, entry});
        toVisit.append(pid);
    };
    if (roots.leader > 0) {
        bool isLeader = true;
        if (roots.leaderStart) {
            const std::optional<ProcessEntry> entry = table.entry(roots.leader);
            isLeader = entry && entry->start == *roots.leaderStart;
        }
        // A leader that is gone, or whose id now has another start time, is skipped, but the known
        // and further roots are still walked.
        if (isLeader)
            toVisit.append(roots.leader);
    }
    // Recorded processes are looked up directly, since one whose parent has ended gets a new
    // parent and can no longer be reached from the leader. With 12 recorded as started at 500, an
    // entry for 12 that says 900 is a different process and is passed over.
    for (auto it = roots.known.cbegin(); it != roots.known.cend(); ++it) {
        if (const std::optional<ProcessEntry> entry = table.entry(it.key()); entry && entry->start == it.value())
            add(it.key(), *entry);
    }
    for (qint64 pid : roots.more) {
        if (const std::optional<ProcessEntry> entry = table.entry(pid))
            add(pid, *entry);
    }
    while (!toVisit.isEmpty()) {
        const qint64 parent = toVisit.takeLast();
        for (qint64 child : table.children(parent, listed)) {
            // The entry is read after the listing, so a live id may have changed hands in between;
            // in a snapshot both come from the same pass and agree.
            if (const std::optional<ProcessEntry> entry = table.entry(child); entry && entry->parent == parent)
                add(child, *entry);
        }
    }
    return found;
}

} // namespace

std::shared_ptr<ProcessTable> ProcessTable::system()
{
    // It holds nothing of its own: one serves every thread.
    static const auto table = std::make_shared<SystemProcessTable>();
    return table;
}

ProcessSnapshot::ProcessSnapshot(const ProcessTable &table)
    : m_entries(table.entries())
{
    // Filed under the parent's id even when that parent has no entry of its own in this pass.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        m_children.insert(it->parent, it.key());
}

std::optional<ProcessEntry> ProcessSnapshot::entry(qint64 pid) const
{
    const auto it = m_entries.constFind(pid);
    return it != m_entries.constEnd() ? std::optional<ProcessEntry>(*it) : std::nullopt;
}

// The flag is left untouched: the index is complete for its pass, so there is no list that could
// fail to be read.
QList<qint64> ProcessSnapshot::children(qint64 pid, bool *) const
{
    return m_children.values(pid);
}

QList<TreeMember> walkTree(const ProcessTable &table, const TreeRoots &roots, bool *listed)
{
    return walk(table, roots, listed);
}

QList<TreeMember> walkTree(const ProcessSnapshot &snapshot, const TreeRoots &roots)
{
    return walk(snapshot, roots, nullptr);
}

QList<qint64> processTree(const ProcessTable &table, qint64 leader)
{
    // The leader goes in first without a check that it still exists, as the walk does not report
    // it; the result therefore has at least one id.
    QList<qint64> tree{leader};
    for (const TreeMember &member : walkTree(table, {leader, std::nullopt, {}, {}}))
        tree << member.pid;
    return tree;
}

} // namespace cadmora
