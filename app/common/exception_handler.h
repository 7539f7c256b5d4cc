#pragma once

#include "exception_trace.h"
#include "logger.h"
#include "setting.h"

#include <QString>

#include <cxxabi.h>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace cadmora {

namespace detail {

// Writes the exception being handled to the log `log` as one ERROR entry.
inline void logCurrentException(const QString &log)
{
    const ExceptionDescription info = describeException(std::current_exception());
    Logger::get(log)->error(info.className + QStringLiteral(": ") + info.trace);
}

template <typename R, typename... Defaults>
R defaultResult(const std::tuple<Defaults...> &defaults)
{
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (sizeof...(Defaults) == 0) {
        return R{};
    } else if constexpr (sizeof...(Defaults) == 1) {
        return R(std::get<0>(defaults));
    } else {
        return R(defaults);
    }
}

// Turns a callable into one that never throws: any exception is (optionally)
// logged and replaced by a fresh copy of the default values.
template <typename... Defaults>
class ExceptionWrapper
{
public:
    ExceptionWrapper(QString log, bool writeLog, Defaults... defaults)
        : m_log(std::move(log))
        , m_writeLog(writeLog)
        , m_defaults(std::move(defaults)...)
    {
    }

    template <typename F>
    auto operator()(F operation) const
    {
        return [wrapper = *this, operation = std::move(operation)](auto &&...args) {
            return wrapper.call(operation, std::forward<decltype(args)>(args)...);
        };
    }

    // Runs `operation` with `args` at once under the wrapper.
    template <typename F, typename... Args>
    auto call(F &&operation, Args &&...args) const
        -> std::invoke_result_t<F, Args...>
    {
        using R = std::invoke_result_t<F, Args...>;
        try {
            return std::invoke(std::forward<F>(operation), std::forward<Args>(args)...);
        } catch (abi::__forced_unwind &) {
            // Thread cancellation must unwind on; swallowing it aborts the process.
            throw;
        } catch (...) {
            if (m_writeLog)
                logCurrentException(m_log);
        }
        return defaultResult<R>(m_defaults);
    }

    // As call(), and hands the exception to `observe` (as an exception_ptr)
    // before it is logged and replaced, so a caller can tell why it failed.
    template <typename F, typename Observer>
    auto callObserving(F &&operation, Observer &&observe) const -> std::invoke_result_t<F>
    {
        using R = std::invoke_result_t<F>;
        try {
            return std::invoke(std::forward<F>(operation));
        } catch (abi::__forced_unwind &) {
            throw;
        } catch (...) {
            observe(std::current_exception());
            if (m_writeLog)
                logCurrentException(m_log);
        }
        return defaultResult<R>(m_defaults);
    }

private:
    QString m_log;
    bool m_writeLog;
    std::tuple<Defaults...> m_defaults;
};

} // namespace detail

// Wraps an operation so that every exception it throws is written to the log
// `log` and replaced by the defaults: none gives the empty result (a default
// value), one gives that value, several give them as a tuple.
//   auto safe = exceptionTracebackHandler("download", QList<StreamInfo>())(parse);
template <typename... Defaults>
auto exceptionTracebackHandler(const QString &log, Defaults... defaults)
{
    return detail::ExceptionWrapper<std::decay_t<Defaults>...>(log, true, std::move(defaults)...);
}

// As exceptionTracebackHandler, but writes the log only in a DEBUG build.
template <typename... Defaults>
auto exceptionHandler(const QString &log, Defaults... defaults)
{
    return detail::ExceptionWrapper<std::decay_t<Defaults>...>(log, DEBUG, std::move(defaults)...);
}

} // namespace cadmora
