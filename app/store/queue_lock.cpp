/*
 * Locks the queue's mutex on construction and can sleep until the queue is woken.
 */
#include "queue_lock.h"

namespace cadmora {

QueueLock::QueueLock(StoreQueue &queue)
    : m_queue(queue)
    , m_locker(&queue.mutex)
{
}

void QueueLock::waitForWake(QDeadlineTimer until)
{
    m_queue.wakeUp.wait(&m_queue.mutex, until);
}

} // namespace cadmora
