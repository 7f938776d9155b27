#pragma once

#include "platform/rx/Observable.h"

#include <type_traits>

namespace platform::rx {

// Observables and drivers, for the operators that take either.
template <typename S>
concept Stream = requires(const S& stream)
{
    typename S::Element;
    {
        stream.asObservable()
        } -> std::convertible_to<Observable<typename S::Element>>;
};

namespace detail {
template <typename S> struct IsDriver : std::false_type {
};
template <typename T> struct IsDriver<Driver<T>> : std::true_type {
};

// A driver when every input is one (the result then delivers on main and never
// fails), else an observable.
template <typename U, typename... S> auto asResultOf(const Observable<U>& result)
{
    if constexpr ((IsDriver<std::decay_t<S>>::value && ...)) {
        return Driver<U>::fromInfallible(result);
    } else {
        return result;
    }
}
} // namespace detail

} // namespace platform::rx
