#pragma once

#include "app/common/concurrent/future.h"

#include <QEventLoop>

namespace cadmora {

// A wait during a download's start (the probe of its stream, the removal of
// files of its name, the listing of its save folder) in an event loop of its
// own, so that the window goes on meanwhile. A quit ends every such loop:
// the wait then ends without an answer, and nothing may start, since
// clearing the tasks at exit would never see it. Used on one thread.
class NestedWait
{
public:
    NestedWait() = default;
    NestedWait(const NestedWait &) = delete;
    NestedWait &operator=(const NestedWait &) = delete;

    // The loop, and the object that the handlers that answer are bound to:
    // they are dropped with the wait.
    QEventLoop *loop() { return &m_loop; }
    // Ends the wait with an answer.
    void answer();
    // Ends the wait with an answer after `ms`, unless it has ended before.
    void answerAfter(int ms);
    // Waits for the future: either of its handlers answers, after it ran.
    bool forFuture(const FuturePtr &future, Future::SuccessHandler onValue, Future::FailedHandler onFailed);
    // Runs the loop until the answer; false when it ended without one.
    bool exec();

private:
    QEventLoop m_loop;
    bool m_answered = false;
};

} // namespace cadmora
