#pragma once

#include <QList>

namespace cadmora {

// The processes the kernel lists as children of `pid`, by each of its
// threads. `listed`, when given, turns false where a thread's list cannot be
// read while the thread is still there (a kernel that keeps no such lists);
// it is never set to true here.
QList<qint64> childProcesses(qint64 pid, bool *listed = nullptr);

} // namespace cadmora
