#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"

#include <optional>
#include <tuple>

namespace platform::rx {

namespace detail {

template <typename T, typename U, typename F> class MapSink final : public Sink<T, U> {
public:
    MapSink(ObserverPtr<U> down, const F& transform) : Sink<T, U>(std::move(down)), m_transform(transform) {}
    void onNext(const T& value) override
    {
        if (this->isStopped()) return;
        std::optional<U> result;
        try {
            result.emplace(m_transform(value));
        } catch (...) {
            this->forwardError(std::current_exception());
            return;
        }
        this->forwardNext(*result);
    }

private:
    F m_transform;
};

template <typename T, typename U, typename F> class CompactMapSink final : public Sink<T, U> {
public:
    CompactMapSink(ObserverPtr<U> down, const F& transform)
        : Sink<T, U>(std::move(down)), m_transform(transform)
    {
    }
    void onNext(const T& value) override
    {
        if (this->isStopped()) return;
        std::optional<U> result;
        try {
            if (auto transformed = m_transform(value)) result.emplace(std::move(*transformed));
        } catch (...) {
            this->forwardError(std::current_exception());
            return;
        }
        if (result) this->forwardNext(*result);
    }

private:
    F m_transform;
};

template <typename T, typename F> class FilterSink final : public Sink<T, T> {
public:
    FilterSink(ObserverPtr<T> down, const F& predicate) : Sink<T, T>(std::move(down)), m_predicate(predicate)
    {
    }
    void onNext(const T& value) override
    {
        if (this->isStopped()) return;
        bool passes = false;
        try {
            passes = m_predicate(value);
        } catch (...) {
            this->forwardError(std::current_exception());
            return;
        }
        if (passes) this->forwardNext(value);
    }

private:
    F m_predicate;
};

template <typename T, typename F> class DistinctSink final : public Sink<T, T> {
public:
    DistinctSink(ObserverPtr<T> down, const F& equal) : Sink<T, T>(std::move(down)), m_equal(equal) {}
    void onNext(const T& value) override
    {
        if (this->isStopped()) return;
        try {
            if (m_previous && m_equal(*m_previous, value)) return;
        } catch (...) {
            this->forwardError(std::current_exception());
            return;
        }
        m_previous = value;
        this->forwardNext(value);
    }

private:
    F m_equal;
    std::optional<T> m_previous;
};

template <typename T> class TakeSink final : public Sink<T, T> {
public:
    TakeSink(ObserverPtr<T> down, std::size_t count) : Sink<T, T>(std::move(down)), m_remaining(count) {}
    void onNext(const T& value) override
    {
        if (this->isStopped() || m_remaining == 0) return;
        --m_remaining;
        this->forwardNext(value);
        if (m_remaining == 0) this->forwardCompleted();
    }

private:
    std::size_t m_remaining;
};

// Continues with a fallback stream after an error. The handle below holds the
// current subscription (above, then the fallback's), not this sink.
template <typename T, typename F> class CatchSink final : public ObserverType<T> {
public:
    CatchSink(ObserverPtr<T> down, const F& handler, std::shared_ptr<SerialDisposable> subscription)
        : m_down(std::move(down)), m_handler(handler), m_subscription(std::move(subscription))
    {
    }
    void onNext(const T& value) override
    {
        if (!m_stopped) m_down->onNext(value);
    }
    void onCompleted() override
    {
        if (m_stopped) return;
        m_stopped = true;
        m_down->onCompleted();
    }
    void onError(const std::exception_ptr& error) override
    {
        if (m_stopped) return;
        m_stopped = true;
        const Observable<T> fallback = m_handler(error);
        m_subscription->setDisposable(fallback.subscribe(m_down));
    }

private:
    ObserverPtr<T> m_down;
    F m_handler;
    std::shared_ptr<SerialDisposable> m_subscription;
    bool m_stopped = false;
};

struct EqualTo {
    template <typename T> bool operator()(const T& a, const T& b) const { return a == b; }
};

} // namespace detail

template <typename T>
template <typename F>
auto Observable<T>::map(F transform) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>>
{
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    return detail::makeObservable<U>(
        [source = *this, transform = std::move(transform)](const ObserverPtr<U>& down) {
            return detail::subscribeSink<detail::MapSink<T, U, F>>(source, down, transform);
        });
}

template <typename T>
template <typename F>
auto Observable<T>::compactMap(F transform) const
    -> Observable<typename std::decay_t<std::invoke_result_t<F&, const T&>>::value_type>
{
    using U = typename std::decay_t<std::invoke_result_t<F&, const T&>>::value_type;
    return detail::makeObservable<U>(
        [source = *this, transform = std::move(transform)](const ObserverPtr<U>& down) {
            return detail::subscribeSink<detail::CompactMapSink<T, U, F>>(source, down, transform);
        });
}

template <typename T> auto Observable<T>::compactMap() const requires detail::IsOptional<T>::value
{
    return compactMap([](const T& value) { return value; });
}

template <typename T> template <typename F> Observable<T> Observable<T>::filter(F predicate) const
{
    return detail::makeObservable<T>(
        [source = *this, predicate = std::move(predicate)](const ObserverPtr<T>& down) {
            return detail::subscribeSink<detail::FilterSink<T, F>>(source, down, predicate);
        });
}

template <typename T> Observable<T> Observable<T>::distinctUntilChanged() const
{
    return distinctUntilChanged(detail::EqualTo{});
}

template <typename T> template <typename F> Observable<T> Observable<T>::distinctUntilChanged(F equal) const
{
    return detail::makeObservable<T>([source = *this, equal = std::move(equal)](const ObserverPtr<T>& down) {
        return detail::subscribeSink<detail::DistinctSink<T, F>>(source, down, equal);
    });
}

template <typename T> template <typename... V> Observable<T> Observable<T>::startWith(V&&... values) const
{
    return detail::makeObservable<T>(
        [source = *this, first = std::vector<T>{T(std::forward<V>(values))...}](const ObserverPtr<T>& down) {
            auto sink = std::make_shared<detail::CreateSink<T>>(down);
            for (const T& value : first) {
                if (sink->isDisposed()) return Disposable();
                sink->onNext(value);
            }
            sink->setUpstream(source.subscribe(sink));
            return Disposable::weak(sink);
        });
}

template <typename T> Observable<T> Observable<T>::take(std::size_t count) const
{
    if (count == 0) {
        return create([](Observer<T> observer) { observer.onCompleted(); });
    }
    return detail::makeObservable<T>([source = *this, count](const ObserverPtr<T>& down) {
        return detail::subscribeSink<detail::TakeSink<T>>(source, down, count);
    });
}

template <typename T> template <typename F> Observable<T> Observable<T>::catchError(F handler) const
{
    return detail::makeObservable<T>(
        [source = *this, handler = std::move(handler)](const ObserverPtr<T>& down) {
            auto subscription = std::make_shared<SerialDisposable>();
            auto sink = std::make_shared<detail::CatchSink<T, F>>(down, handler, subscription);
            // Set before subscribing only if nothing was set yet: an error during
            // subscribe has already put the fallback's subscription in place.
            const Disposable upstream = source.subscribe(sink);
            if (!subscription->hasDisposable()) subscription->setDisposable(upstream);
            return Disposable(subscription);
        });
}

template <typename T> Observable<T> Observable<T>::catchErrorJustReturn(T value) const
{
    return catchError([value](const std::exception_ptr&) {
        return create([value](Observer<T> observer) {
            observer.onNext(value);
            observer.onCompleted();
        });
    });
}

} // namespace platform::rx
