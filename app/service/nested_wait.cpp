/*
 * Holds its caller in a private event loop until answer() sets a flag and quits that loop; the
 * flag tells an answer from a loop that ended for another reason.
 */
#include "nested_wait.h"

#include <QTimer>

namespace cadmora {

void NestedWait::answer()
{
    m_answered = true;
    m_loop.quit();
}

void NestedWait::answerAfter(int ms)
{
    QTimer::singleShot(ms, &m_loop, [this] { answer(); });
}

bool NestedWait::forFuture(const FuturePtr &future, Future::SuccessHandler onValue, Future::FailedHandler onFailed)
{
    future->then(
        &m_loop,
        [this, onValue = std::move(onValue)](const QVariant &value) {
            if (onValue)
                onValue(value);
            // Comes after the handler, so what that stored is there once forFuture() returns.
            answer();
        },
        [this, onFailed = std::move(onFailed)](const FutureFailed &failure) {
            if (onFailed)
                onFailed(failure);
            answer();
        });
    return exec();
}

bool NestedWait::exec()
{
    // A loop told to quit before it runs would run on.
    if (!m_answered)
        m_loop.exec();
    return m_answered;
}

} // namespace cadmora
