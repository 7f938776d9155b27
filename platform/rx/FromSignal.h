#pragma once

#include "platform/rx/Observable.h"

#include <QObject>

#include <tuple>
#include <type_traits>
#include <utility>

namespace platform::rx {

namespace detail {

template <typename Tuple, std::size_t... I> auto firstOf(const Tuple& all, std::index_sequence<I...>)
{
    return std::tuple<std::decay_t<std::tuple_element_t<I, Tuple>>...>(std::get<I>(all)...);
}

// What a signal carries: no arguments give empty values, one gives that value, more
// a tuple. A trailing empty struct is Qt's private-signal tag and carries nothing.
template <typename... A> struct SignalArguments {
    using All = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t count = sizeof...(A);
    static constexpr bool tagged =
        count > 0 &&
        std::is_empty_v<std::tuple_element_t<(count > 0 ? count - 1 : 0), std::tuple<A..., Unit>>>;
    static constexpr std::size_t used = tagged ? count - 1 : count;
    using Used = decltype(firstOf(std::declval<All>(), std::make_index_sequence<used>{}));
    using Element = std::conditional_t<
        used == 0, Unit,
        std::conditional_t<
            used == 1,
            std::tuple_element_t<0, decltype(std::tuple_cat(std::declval<Used>(), std::tuple<Unit>()))>,
            Used>>;
};

template <typename Signal> struct SignalTraits;
template <typename C, typename... A> struct SignalTraits<void (C::*)(A...)> {
    using Arguments = SignalArguments<A...>;
    using Element = typename Arguments::Element;

    template <typename Deliver> static auto slot(Deliver deliver)
    {
        return [deliver](const auto&... arguments) {
            const auto used =
                firstOf(std::forward_as_tuple(arguments...), std::make_index_sequence<Arguments::used>{});
            if constexpr (Arguments::used == 0) {
                deliver(Unit{});
            } else if constexpr (Arguments::used == 1) {
                deliver(std::get<0>(used));
            } else {
                deliver(used);
            }
        };
    }
};
template <typename C, typename... A>
struct SignalTraits<void (C::*)(A...) const> : SignalTraits<void (C::*)(A...)> {
};

} // namespace detail

// Each emission of a Qt signal, in the thread that emits it. Completes when the
// sender is destroyed; the sender is not kept alive.
template <typename Sender, typename Signal>
requires std::derived_from<Sender, QObject>
auto fromSignal(Sender* sender, Signal signal)
{
    using Traits = detail::SignalTraits<Signal>;
    using T = typename Traits::Element;
    return Observable<T>::create([sender = QPointer<Sender>(sender), signal](Observer<T> observer) {
        Sender* object = sender.data();
        if (!object) {
            observer.onCompleted();
            return Disposable();
        }
        const QMetaObject::Connection emitted = QObject::connect(
            object, signal, Traits::slot([observer](const T& value) { observer.onNext(value); }));
        const QMetaObject::Connection destroyed =
            QObject::connect(object, &QObject::destroyed, [observer] { observer.onCompleted(); });
        return Disposable::create([emitted, destroyed] {
            QObject::disconnect(emitted);
            QObject::disconnect(destroyed);
        });
    });
}

} // namespace platform::rx
