#pragma once

#include <QList>
#include <QString>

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

// The entry of `pid`, or of the process whose stat file is `statPath`;
// nothing once it is gone.
std::optional<ProcessEntry> processEntry(qint64 pid);
std::optional<ProcessEntry> processEntry(const QString &statPath);

// The processes the kernel lists as children of `pid`, by each of its
// threads. `listed`, when given, turns false where a thread's list cannot be
// read while the thread is still there (a kernel that keeps no such lists);
// it is never set to true here.
QList<qint64> childProcesses(qint64 pid, bool *listed = nullptr);

} // namespace cadmora
