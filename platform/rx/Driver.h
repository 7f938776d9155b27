#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/Schedulers.h"

namespace platform::rx {

// A stream for the user interface: never fails, delivers on the main scheduler, and
// shares one subscription above among its subscribers, replaying the latest value to
// each new one while any is subscribed. Operators on a driver give drivers.
template <typename T> class Driver {
public:
    using Element = T;

    // A driver that delivers nothing.
    Driver() : Driver(Observable<T>()) {}

    // For a stream that is known not to fail (a relay); others go through
    // Observable::asDriverOnError...().
    static Driver fromInfallible(const Observable<T>& source)
    {
        return Driver(source.observeOn(Schedulers::main()));
    }

    const Observable<T>& asObservable() const { return m_source; }

    Disposable drive() const { return m_source.subscribe(); }
    template <typename OnNext>
    requires std::invocable<OnNext&, const T&> Disposable drive(OnNext onNext)
    const { return m_source.subscribe(std::move(onNext)); }
    template <typename Owner, typename F> Disposable drive(Owner&& owner, F onNext) const
    {
        return m_source.subscribe(std::forward<Owner>(owner), std::move(onNext));
    }
    Disposable drive(Handlers<T> handlers) const { return m_source.subscribe(std::move(handlers)); }
    // Binds to a relay or binder.
    template <typename Target>
    requires(!std::invocable<const Target&, const T&>) Disposable drive(const Target& target)
    const { return m_source.bind(target); }

    template <typename F> auto map(F transform) const { return wrap(m_source.map(std::move(transform))); }
    template <typename F> auto compactMap(F transform) const
    {
        return wrap(m_source.compactMap(std::move(transform)));
    }
    auto compactMap() const requires detail::IsOptional<T>::value { return wrap(m_source.compactMap()); }
    template <typename F> Driver filter(F predicate) const
    {
        return wrap(m_source.filter(std::move(predicate)));
    }
    Driver distinctUntilChanged() const { return wrap(m_source.distinctUntilChanged()); }
    template <typename F> Driver distinctUntilChanged(F equal) const
    {
        return wrap(m_source.distinctUntilChanged(std::move(equal)));
    }
    template <typename... V> Driver startWith(V&&... values) const
    {
        return wrap(m_source.startWith(std::forward<V>(values)...));
    }
    // The selector gives drivers.
    template <typename F> auto flatMapLatest(F selector) const
    {
        return wrap(m_source.flatMapLatest(
            [selector = std::move(selector)](const T& value) { return selector(value).asObservable(); }));
    }
    Driver throttle(Scheduler::Duration interval, bool latest = true) const
    {
        return wrap(m_source.throttle(interval, latest, Schedulers::main()));
    }
    Driver delay(Scheduler::Duration interval) const
    {
        return wrap(m_source.delay(interval, Schedulers::main()));
    }
    Driver take(std::size_t count) const { return wrap(m_source.take(count)); }

    // Pass-through: the same values in the same order.
    Driver withoutDependencies() const { return *this; }

private:
    template <typename U> friend class Observable;
    template <typename U> friend class Driver;

    // Shares source, which already delivers on main and never fails.
    explicit Driver(const Observable<T>& source)
        : m_source(source.share(1, SubjectLifetimeScope::whileConnected))
    {
    }

    template <typename U> static Driver<U> wrap(const Observable<U>& source) { return Driver<U>(source); }

    Observable<T> m_source;
};

template <typename T> Driver<T> Observable<T>::asDriverOnErrorJustReturn(T value) const
{
    return Driver<T>(catchErrorJustReturn(std::move(value)).observeOn(Schedulers::main()));
}

template <typename T> Driver<T> Observable<T>::asDriverOnErrorDriveWith(Driver<T> fallback) const
{
    return Driver<T>(catchError([fallback](const std::exception_ptr&) {
                         return fallback.asObservable();
                     }).observeOn(Schedulers::main()));
}

template <typename T> Driver<T> Observable<T>::asDriverOnErrorComplete() const
{
    return Driver<T>(
        catchError([](const std::exception_ptr&) { return empty<T>(); }).observeOn(Schedulers::main()));
}

// A driver of one value.
template <typename T> Driver<std::decay_t<T>> justDriver(T&& value)
{
    return just(std::forward<T>(value)).asDriverOnErrorComplete();
}

} // namespace platform::rx
