#pragma once

#include <QObject>

#include <memory>
#include <unordered_map>

class QTimer;

namespace cadmora {

// The children this program adopted as the subreaper of its downloaders
// that are no run's: a program it started detached, or the process that
// waits for one, whose first parent ended while runs went. Each is reaped
// as it ends, also once no download runs and nothing reads the process
// table any more. Nothing else waits for them; a child this program started
// itself, which Qt waits for by its own id, is never given here. Used on
// one thread.
class AdoptedChildren : public QObject
{
    Q_OBJECT
public:
    // Where the system gives no handles on processes, those added are
    // polled this often: one read of a small file each.
    static constexpr int kPollPauseMs = 1600;

    explicit AdoptedChildren(QObject *parent = nullptr);
    ~AdoptedChildren() override;

    // Adds `pid`, started at `start` (as the process table tells it), to be
    // reaped as it ends while it is this program's child; one that has ended
    // is reaped at once.
    void add(qint64 pid, qint64 start);
    int count() const { return int(m_children.size()); }

private:
    struct Child;

    // `pid` may have ended: reaped then, and taken out.
    void ended(qint64 pid);
    // Polls those without a handle.
    void pollAll();

    std::unordered_map<qint64, std::unique_ptr<Child>> m_children;
    QTimer *m_poll;
};

} // namespace cadmora
