#pragma once

#include "platform/rx/Observable.h"

#include <vector>

namespace platform::rx {

// One value, then completion, delivered inside subscribe().
template <typename T> Observable<std::decay_t<T>> just(T&& value)
{
    using V = std::decay_t<T>;
    return Observable<V>::create([value = V(std::forward<T>(value))](Observer<V> observer) {
        observer.onNext(value);
        observer.onCompleted();
    });
}

// One value, then completion, delivered by the scheduler.
template <typename T> Observable<std::decay_t<T>> just(T&& value, SchedulerPtr scheduler)
{
    using V = std::decay_t<T>;
    return Observable<V>::create([value = V(std::forward<T>(value)), scheduler](Observer<V> observer) {
        return scheduler->schedule([value, observer] {
            observer.onNext(value);
            observer.onCompleted();
        });
    });
}

// The values in order, then completion, delivered inside subscribe().
template <typename T> Observable<T> from(std::vector<T> values)
{
    return Observable<T>::create([values = std::move(values)](Observer<T> observer) {
        for (const T& value : values)
            observer.onNext(value);
        observer.onCompleted();
    });
}

template <typename T, typename... R> Observable<std::decay_t<T>> of(T&& first, R&&... rest)
{
    using V = std::decay_t<T>;
    return from(std::vector<V>{V(std::forward<T>(first)), V(std::forward<R>(rest))...});
}

// Completes at once.
template <typename T> Observable<T> empty()
{
    return Observable<T>::create([](Observer<T> observer) { observer.onCompleted(); });
}

// Delivers nothing and never ends.
template <typename T> Observable<T> never()
{
    return Observable<T>();
}

template <typename T> Observable<T> error(std::exception_ptr error)
{
    return Observable<T>::create([error](Observer<T> observer) { observer.onError(error); });
}

} // namespace platform::rx
