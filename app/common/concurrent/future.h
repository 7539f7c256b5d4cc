#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSemaphore>
#include <QString>
#include <QVariant>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace cadmora {

class Future;
using FuturePtr = std::shared_ptr<Future>;

// Text of any value carried by a future: "None" for no value, lists as
// "[a, b]", nested futures by their debug text.
QString variantText(const QVariant &value);

// Message text of a thrown object: what() of a standard exception, the text
// of a failure of this family, "None" for a null pointer.
QString errorText(const std::exception_ptr &error);

// Root of the future failures. Deliberately not a std::exception, so that a
// handler of ordinary errors does not take a future failure for one.
class FutureError
{
public:
    virtual ~FutureError() = default;
    virtual QString toString() const = 0;
};

// Every failure stored in a future: the error that caused it, or nothing.
class FutureFailed : public FutureError
{
public:
    FutureFailed() = default;
    explicit FutureFailed(std::exception_ptr exception);

    std::exception_ptr exception() const { return m_exception; }
    bool hasException() const { return bool(m_exception); }

    // A copy of the wrapped error when it is of type E.
    template<class E>
    std::optional<E> exceptionAs() const
    {
        if (!m_exception)
            return std::nullopt;
        try {
            std::rethrow_exception(m_exception);
        } catch (const E &e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }

    QString toString() const override;

private:
    std::exception_ptr m_exception;
};

// The failure of a gathered future: one pair per failed child, in child order.
// The children are referred to, not owned.
class GatheredFutureFailed : public FutureError
{
public:
    using Failure = QPair<QPointer<Future>, FutureFailed>;

    GatheredFutureFailed() = default;
    explicit GatheredFutureFailed(QList<Failure> failures);

    const QList<Failure> &failures() const { return m_failures; }
    qsizetype size() const { return m_failures.size(); }
    QList<Failure>::const_iterator begin() const { return m_failures.cbegin(); }
    QList<Failure>::const_iterator end() const { return m_failures.cend(); }

    QString toString() const override;

private:
    QList<Failure> m_failures;
};

class FutureCancelled : public FutureError
{
public:
    QString toString() const override;
};

// The promise of one piece of work: a value or a failure, delivered to the
// handlers on the thread that owns the future. Futures of the executor are
// shared: the executor keeps its reference until it has completed the future,
// a gathered future keeps its children.
class Future : public QObject
{
    Q_OBJECT

public:
    using SuccessHandler = std::function<void(const QVariant &)>;
    using FailedHandler = std::function<void(const FutureFailed &)>;
    using FinishedHandler = std::function<void(Future *)>;

    explicit Future(int semaphore = 0);
    ~Future() override;

    // A shared future, deleted through the event loop of its thread once the
    // last reference is gone.
    static FuturePtr create(int semaphore = 0);

    // Throws std::runtime_error "Future already done" on a second completion.
    void setResult(const QVariant &result);
    void setFailed(std::exception_ptr exception);
    template<class E>
    void setFailed(const E &exception)
    {
        setFailed(std::make_exception_ptr(exception));
    }

    void setCallback(std::function<void(const QVariant &)> callback);
    void setFailedCallback(std::function<void(Future *)> callback);

    bool hasException() const;
    bool hasChildren() const { return !m_children.isEmpty(); }
    std::optional<FutureFailed> getException() const { return m_exception; }

    void setTaskID(int id) { m_taskID = id; }
    std::optional<int> getTaskID() const { return m_taskID; }

    const QList<FuturePtr> &getChildren() const { return m_children; }

    // A new future that completes once all of `futures` have completed.
    static FuturePtr gather(const QList<FuturePtr> &futures);

    QSemaphore *semaphore() { return &m_semaphore; }

    // Blocks until the work behind this future (or behind each child) has
    // ended. Waiting again on the same future returns at once; a future
    // without work that is already done, and a gathered future without
    // children, return at once too.
    void wait();
    void synchronize() { wait(); }

    bool isDone() const { return m_done.load(); }
    bool isFailed() const { return m_failed; }
    QVariant getResult() const { return m_result; }

    // Extras may be written from a pool thread; they are guarded.
    void setExtra(const QString &key, const QVariant &value);
    QVariant getExtra(const QString &key) const;
    bool hasExtra(const QString &key) const;
    // Reads an extra like a member: an unknown name reads as no value.
    QVariant member(const QString &name) const { return getExtra(name); }

    // Attaches handlers; they see only completions that happen afterwards.
    // Handlers run on this future's thread. With `context`, they are dropped
    // when the context object is destroyed.
    Future *then(SuccessHandler onSuccess, FailedHandler onFailed = {},
                 FinishedHandler onFinished = {});
    Future *then(const QObject *context, SuccessHandler onSuccess, FailedHandler onFailed = {},
                 FinishedHandler onFinished = {});

    QString debugText() const;
    QString displayText() const;

    bool operator==(const Future &other) const;
    bool operator!=(const Future &other) const { return !(*this == other); }

signals:
    void result(const QVariant &value);
    void done(cadmora::Future *future);
    void failed(const cadmora::FutureFailed &failure);
    void partialDone(cadmora::Future *child);
    void childrenDone(cadmora::Future *self);

private:
    void onChildDone(Future *childFuture);
    void setChildren(const QList<FuturePtr> &children);

    std::optional<int> m_taskID;
    std::function<void(Future *)> m_failedCallback;
    std::atomic<bool> m_done{false};
    bool m_failed = false;
    QVariant m_result;
    std::optional<FutureFailed> m_exception;
    QList<FuturePtr> m_children;
    int m_counter = 0;
    // Children whose value has been stored; the gathered future completes on the last.
    int m_stored = 0;
    QPointer<Future> m_parent;
    std::function<void(const QVariant &)> m_callback;
    QMutex m_mutex;
    mutable QMutex m_extraMutex;
    QHash<QString, QVariant> m_extra;
    QSemaphore m_semaphore;
    std::optional<int> m_idx;
    bool m_gathered = false;
};

} // namespace cadmora

Q_DECLARE_METATYPE(cadmora::FutureFailed)
Q_DECLARE_METATYPE(cadmora::FuturePtr)
Q_DECLARE_METATYPE(std::exception_ptr)
