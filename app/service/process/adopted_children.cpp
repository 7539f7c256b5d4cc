#include "adopted_children.h"

#include "app/common/platform/file_descriptor.h"
#include "app/service/process/process_tree.h"

#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/syscall.h>
#endif

namespace cadmora {

namespace {

enum class State { Gone, Runs, Ended };

// Whether `pid` is still the child of this program that started at `start`,
// and whether it has ended. Unreaped, a child keeps its id: nothing else
// here takes it.
State stateOf(qint64 pid, qint64 start)
{
    const std::optional<ProcessEntry> entry = ProcessTable::system()->entry(pid);
    if (!entry || entry->start != start || entry->parent != ::getpid())
        return State::Gone;
    return entry->zombie ? State::Ended : State::Runs;
}

} // namespace

struct AdoptedChildren::Child
{
    ~Child() { delete ended; }

    qint64 start = 0;
    // A handle on the process, readable once it has ended; none where the
    // system gives none, and then it is polled at a pace.
    FileDescriptor handle;
    QSocketNotifier *ended = nullptr;
};

AdoptedChildren::AdoptedChildren(QObject *parent)
    : QObject(parent)
    , m_poll(new QTimer(this))
{
    m_poll->setInterval(kPollPauseMs);
    connect(m_poll, &QTimer::timeout, this, &AdoptedChildren::pollAll);
}

AdoptedChildren::~AdoptedChildren() = default;

void AdoptedChildren::add(qint64 pid, qint64 start)
{
    if (pid <= 0 || m_children.count(pid) > 0)
        return;
    auto child = std::make_unique<Child>();
    child->start = start;
#ifdef Q_OS_LINUX
    // Taken before the table is read: it holds the process read there.
    child->handle = FileDescriptor(int(::syscall(SYS_pidfd_open, pid_t(pid), 0)));
#endif
    switch (stateOf(pid, start)) {
    case State::Gone:
        return;
    case State::Ended:
        ProcessTable::system()->reap(pid);
        return;
    case State::Runs:
        break;
    }
    if (child->handle.isOpen()) {
        child->ended = new QSocketNotifier(child->handle.get(), QSocketNotifier::Read, this);
        connect(child->ended, &QSocketNotifier::activated, this, [this, pid] { ended(pid); });
    } else if (!m_poll->isActive()) {
        m_poll->start();
    }
    m_children.emplace(pid, std::move(child));
}

void AdoptedChildren::ended(qint64 pid)
{
    const auto it = m_children.find(pid);
    if (it == m_children.end())
        return;
    Child &child = *it->second;
    switch (stateOf(pid, child.start)) {
    case State::Runs:
        // The handle stays readable: it is told again once the end is there.
        return;
    case State::Ended:
        ProcessTable::system()->reap(pid);
        break;
    case State::Gone:
        break;
    }
    if (child.ended) {
        // It may be the notifier telling this now.
        child.ended->setEnabled(false);
        child.ended->deleteLater();
        child.ended = nullptr;
    }
    m_children.erase(it);
}

void AdoptedChildren::pollAll()
{
    QList<qint64> polled;
    for (const auto &[pid, child] : m_children) {
        if (!child->ended)
            polled.append(pid);
    }
    for (qint64 pid : std::as_const(polled))
        ended(pid);
    for (const auto &[pid, child] : m_children) {
        if (!child->ended)
            return;
    }
    m_poll->stop();
}

} // namespace cadmora
