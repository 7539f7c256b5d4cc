#pragma once

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lumetta {

// Makes an operation failure-tolerant: any exception escaping from it is
// dropped silently and a fresh copy of the defaults is returned instead.
//
//   no defaults:  void stays void, any other result R becomes std::optional<R>
//   one default:  R, built from the default
//   two or more:  R (e.g. a std::tuple), built from the defaults in order
template <typename... Defaults>
class ExceptionHandler
{
public:
    explicit ExceptionHandler(Defaults... defaults) : m_defaults(std::move(defaults)...) {}

    template <typename F>
    auto operator()(F func) const
    {
        return [func = std::move(func), defaults = m_defaults](auto &&...args) {
            using R = std::invoke_result_t<const F &, decltype(args)...>;
            if constexpr (sizeof...(Defaults) == 0 && std::is_void_v<R>) {
                try {
                    func(std::forward<decltype(args)>(args)...);
                } catch (...) {
                }
            } else if constexpr (sizeof...(Defaults) == 0) {
                try {
                    return std::optional<R>(func(std::forward<decltype(args)>(args)...));
                } catch (...) {
                    return std::optional<R>();
                }
            } else {
                try {
                    return R(func(std::forward<decltype(args)>(args)...));
                } catch (...) {
                    // Built from a copy at every failure, so callers may change what they got.
                    if constexpr (sizeof...(Defaults) == 1)
                        return R(std::get<0>(defaults)); // R{d} would pick a list's initializer_list form
                    else
                        return std::apply([](const auto &...d) { return R{d...}; }, defaults);
                }
            }
        };
    }

private:
    std::tuple<Defaults...> m_defaults;
};

template <typename... Defaults>
ExceptionHandler<std::decay_t<Defaults>...> exceptionHandler(Defaults &&...defaults)
{
    return ExceptionHandler<std::decay_t<Defaults>...>(std::forward<Defaults>(defaults)...);
}

} // namespace lumetta
