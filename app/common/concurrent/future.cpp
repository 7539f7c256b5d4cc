/*
 * Implements a future that completes once, with a value or a failure, and then tells its parent,
 * its callback and its signal receivers, in that order. gather puts a parent over several futures:
 * each child's childrenDone leads to onChildDone, which files the child's value under its index
 * and completes the parent after the last one. Waiting goes by the semaphore and not by m_done, so
 * a waiter on a pool job can resume before the queued completion has been delivered. The text
 * helpers serve failures and futures alike and call each other for nested ones.
 */
#include "future.h"

#include <QStringList>

#include <stdexcept>

namespace cadmora {

// Lists and futures are rendered recursively: a list of 1, true and an invalid value gives "[1,
// True, None]".
QString variantText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("None");
    if (value.metaType() == QMetaType::fromType<FuturePtr>()) {
        const FuturePtr future = value.value<FuturePtr>();
        return future ? future->debugText() : QStringLiteral("None");
    }
    // Tested before the general conversion, which would accept a bool too and write it in lower
    // case.
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.metaType() == QMetaType::fromType<QVariantList>()
        || value.metaType() == QMetaType::fromType<QStringList>()) {
        QStringList parts;
        for (const QVariant &item : value.toList())
            parts << variantText(item);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.canConvert<QString>())
        return value.toString();
    return QString::fromLatin1(value.typeName());
}

QString errorText(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("None");
    // Rethrowing is the way to get at the type behind an exception_ptr. FutureError is not a
    // std::exception and needs a handler of its own.
    try {
        std::rethrow_exception(error);
    } catch (const FutureError &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

FutureFailed::FutureFailed(std::exception_ptr exception)
    : m_exception(std::move(exception))
{
}

QString FutureFailed::toString() const
{
    return QStringLiteral("FutureFailed(") + errorText(m_exception) + QLatin1Char(')');
}

GatheredFutureFailed::GatheredFutureFailed(QList<Failure> failures)
    : m_failures(std::move(failures))
{
}

QString GatheredFutureFailed::toString() const
{
    QStringList pairs;
    // The QPointer turns null once the child is destroyed; its failure is still listed, with
    // "None" in the child's place.
    for (const Failure &failure : m_failures) {
        const QString child = failure.first ? failure.first->debugText() : QStringLiteral("None");
        pairs << QLatin1Char('(') + child + QStringLiteral(", ") + failure.second.toString()
                     + QLatin1Char(')');
    }
    return QStringLiteral("GatheredFutureFailed([") + pairs.join(QStringLiteral(", "))
        + QStringLiteral("])");
}

QString FutureCancelled::toString() const
{
    return QStringLiteral("FutureCanceled()");
}

// With the default count of 0 a wait blocks until the work releases the semaphore once.
Future::Future(int semaphore)
    : QObject(nullptr)
    , m_failedCallback([](Future *) {})
    , m_callback([](const QVariant &) {})
    , m_semaphore(semaphore)
{
}

Future::~Future() = default;

FuturePtr Future::create(int semaphore)
{
    // The last reference may be dropped on a pool thread: hand the deletion to
    // the future's own thread.
    return FuturePtr(new Future(semaphore), [](Future *future) { future->deleteLater(); });
}

void Future::setResult(const QVariant &result)
{
    if (m_done)
        throw std::runtime_error("Future already done");
    // Stored before the parent is told, since onChildDone reads m_result straight from the child.
    m_result = result;
    m_done = true;
    if (m_parent)
        emit childrenDone(this);
    if (m_callback)
        m_callback(result);
    emit this->result(result);
    emit done(this);
}

void Future::setFailed(std::exception_ptr exception)
{
    if (m_done)
        throw std::runtime_error("Future already done");
    // The failure and its flag must both stand before childrenDone goes out: the parent reads
    // isFailed at once and collects getException when it completes.
    m_exception = FutureFailed(std::move(exception));
    m_done = true;
    m_failed = true;
    if (m_parent)
        emit childrenDone(this);
    if (m_failedCallback)
        m_failedCallback(this);
    const FutureFailed failure = *m_exception;
    emit failed(failure);
    emit done(this);
}

void Future::setCallback(std::function<void(const QVariant &)> callback)
{
    m_callback = std::move(callback);
}

void Future::setFailedCallback(std::function<void(Future *)> callback)
{
    // The wrapper passes on its own future and ignores the argument. Capturing the bare pointer is
    // enough because the function is stored in that same future. An empty callback becomes a call
    // that does nothing.
    m_failedCallback = [this, callback = std::move(callback)](Future *) {
        if (callback)
            callback(this);
    };
}

bool Future::hasException() const
{
    // A future with children answers from them, at any depth, so it can report an exception before
    // it has completed itself.
    if (hasChildren()) {
        for (const FuturePtr &child : m_children) {
            if (child->hasException())
                return true;
        }
        return false;
    }
    return m_exception.has_value();
}

FuturePtr Future::gather(const QList<FuturePtr> &futures)
{
    FuturePtr future = create();
    future->setChildren(futures);
    return future;
}

void Future::setChildren(const QList<FuturePtr> &children)
{
    m_gathered = true;
    m_children = children;
    // One invalid slot per child lets values arrive in any order: if children 2, 0 and 1 finish in
    // turn, the list still reads result 0, 1, 2.
    m_result = QVariantList(children.size());
    for (int i = 0; i < children.size(); ++i) {
        Future *child = children.at(i).get();
        child->m_idx = i;
        connect(child, &Future::childrenDone, this, &Future::onChildDone);
        child->m_parent = this;
    }
    // A child that was done beforehand will not send childrenDone again, so it is reported by hand
    // here. The others report through the connection made above.
    for (const FuturePtr &child : children) {
        if (child->isDone())
            onChildDone(child.get());
    }
}

void Future::onChildDone(Future *childFuture)
{
    // The test asks whether an index was set, not whether it is zero, so the first child with
    // index 0 passes.
    if (!childFuture->m_idx)
        throw std::runtime_error("Invalid child future: please ensure that the child future is "
                                 "created by method 'Future.setChildren'");
    {
        QMutexLocker locker(&m_mutex);
        if (childFuture->isFailed())
            m_failed = true;
        ++m_counter;
    }
    // Not under the lock: a receiver may complete another child at once,
    // which comes back here on this thread.
    emit partialDone(childFuture);
    {
        QMutexLocker locker(&m_mutex);
        // A QVariant hands out a copy of its list, so the changed copy has to be put back. The
        // lock keeps two completions from overwriting each other's slot.
        QVariantList results = m_result.toList();
        results[*childFuture->m_idx] = childFuture->m_result;
        m_result = results;
        // Whoever stores the last value completes: with a nested completion
        // the outer call stores its value after the inner one.
        if (++m_stored != m_children.size())
            return;
    }
    // Decided only after the last child, so an early failure does not cut the others short. With
    // three children of which the second failed, the list gets one pair, for child 1. Completion
    // happens outside the lock because it runs handlers.
    if (m_failed) {
        QList<GatheredFutureFailed::Failure> failures;
        for (const FuturePtr &child : std::as_const(m_children)) {
            if (const std::optional<FutureFailed> failure = child->getException())
                failures.append({QPointer<Future>(child.get()), *failure});
        }
        setFailed(GatheredFutureFailed(failures));
    } else {
        setResult(m_result);
    }
}

void Future::wait()
{
    // The children are waited for one after another, which takes as long as the slowest of them.
    // The parent's own semaphore plays no part.
    if (hasChildren()) {
        for (const FuturePtr &child : std::as_const(m_children))
            child->wait();
        return;
    }
    // No work stands behind a gathered future without children, so nothing would release its
    // semaphore and acquire would block for good.
    if (m_gathered || isDone())
        return;
    // Give the release back, so that a later wait on the same work returns too.
    m_semaphore.acquire(1);
    m_semaphore.release(1);
}

void Future::setExtra(const QString &key, const QVariant &value)
{
    // A separate mutex from the one for gathering: a runnable writes extras on a pool thread while
    // the executor reads them on its own.
    QMutexLocker locker(&m_extraMutex);
    m_extra.insert(key, value);
}

QVariant Future::getExtra(const QString &key) const
{
    QMutexLocker locker(&m_extraMutex);
    // An unknown key gives an invalid QVariant, the same as a stored invalid one; hasExtra tells
    // the two apart.
    return m_extra.value(key);
}

bool Future::hasExtra(const QString &key) const
{
    QMutexLocker locker(&m_extraMutex);
    return m_extra.contains(key);
}

Future *Future::then(SuccessHandler onSuccess, FailedHandler onFailed, FinishedHandler onFinished)
{
    return then(this, std::move(onSuccess), std::move(onFailed), std::move(onFinished));
}

Future *Future::then(const QObject *context, SuccessHandler onSuccess, FailedHandler onFailed,
                     FinishedHandler onFinished)
{
    // Empty handlers are not connected at all. The call returns this same future, not a derived
    // one, so chained handlers all see the same outcome.
    if (onSuccess)
        connect(this, &Future::result, context, std::move(onSuccess));
    if (onFailed)
        connect(this, &Future::failed, context, std::move(onFailed));
    if (onFinished)
        connect(this, &Future::done, context, std::move(onFinished));
    return this;
}

QString Future::debugText() const
{
    return QStringLiteral("Future:(") + variantText(m_result) + QLatin1Char(')');
}

QString Future::displayText() const
{
    return QStringLiteral("Future(") + variantText(m_result) + QLatin1Char(')');
}

bool Future::operator==(const Future &other) const
{
    // Futures without a value compare equal whatever their state, for instance a pending one and
    // one that completed with no value.
    if (!m_result.isValid() && !other.m_result.isValid())
        return true;
    // The types are compared first because QVariant's own comparison converts between numbers: int
    // 1 and double 1.0 would otherwise be equal.
    return m_result.metaType() == other.m_result.metaType() && m_result == other.m_result;
}

} // namespace cadmora
