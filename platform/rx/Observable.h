#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observer.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Sink.h"

#include <QObject>
#include <QPointer>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace platform::rx {

template <typename T> class Observable;
template <typename T> class Driver;

// How long share() keeps its replay buffer: with its last subscriber
// (whileConnected: a new subscriber after that starts afresh) or for good (forever:
// a new subscriber first gets the kept values, and a stream that ended stays ended).
enum class SubjectLifetimeScope { whileConnected, forever };

namespace detail {

template <typename T> class Producer {
public:
    virtual ~Producer() = default;
    virtual Disposable subscribe(const ObserverPtr<T>& observer) const = 0;
};

template <typename T, typename F> class LambdaProducer final : public Producer<T> {
public:
    explicit LambdaProducer(F function) : m_function(std::move(function)) {}
    Disposable subscribe(const ObserverPtr<T>& observer) const override { return m_function(observer); }

private:
    F m_function;
};

template <typename T> struct IsObservable : std::false_type {
};
template <typename T> struct IsObservable<Observable<T>> : std::true_type {
};

template <typename T> struct IsOptional : std::false_type {
};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {
};

// The end of a chain: the handlers of subscribe().
template <typename T, typename OnNext>
class LambdaObserver final : public ObserverType<T>, public Cancelable {
public:
    LambdaObserver(OnNext onNext, std::function<void(const std::exception_ptr&)> onError,
                   std::function<void()> onCompleted)
        : m_onNext(std::move(onNext)), m_onError(std::move(onError)), m_onCompleted(std::move(onCompleted))
    {
    }

    void setUpstream(const Disposable& upstream) { m_upstream.setDisposable(upstream); }

    void onNext(const T& value) override
    {
        if (!m_disposed.load(std::memory_order_relaxed)) m_onNext(value);
    }
    void onError(const std::exception_ptr& error) override
    {
        if (m_disposed.exchange(true)) return;
        if (m_onError) {
            m_onError(error);
        } else {
            reportUnhandledError(error);
        }
        m_upstream.dispose();
    }
    void onCompleted() override
    {
        if (m_disposed.exchange(true)) return;
        if (m_onCompleted) m_onCompleted();
        m_upstream.dispose();
    }
    void dispose() override
    {
        if (!m_disposed.exchange(true)) m_upstream.dispose();
    }
    bool isDisposed() const override { return m_disposed.load(); }

private:
    OnNext m_onNext;
    std::function<void(const std::exception_ptr&)> m_onError;
    std::function<void()> m_onCompleted;
    SingleAssignmentDisposable m_upstream;
    std::atomic<bool> m_disposed = false;
};

struct IgnoreValue {
    template <typename T> void operator()(const T&) const {}
};

// Delivers events from a create() function, keeping to the order of events
// (nothing after an end) whatever that function does.
template <typename T> class CreateSink final : public Sink<T, T> {
public:
    using Sink<T, T>::Sink;
    void onNext(const T& value) override { this->forwardNext(value); }
};

} // namespace detail

// A stream of values of type T, ended by a completion or an error. Nothing runs until
// it is subscribed; each subscription runs the stream anew unless it is shared.
// Copies are cheap and refer to the same stream.
template <typename T> class Observable {
public:
    using Element = T;

    // A stream that delivers nothing and never ends.
    Observable();
    explicit Observable(std::shared_ptr<const detail::Producer<T>> producer) : m_producer(std::move(producer))
    {
    }

    // subscribe(Observer<T>) delivers the stream's events and returns a Disposable
    // (or nothing) that stops it. What it returns should not own what delivers: a
    // subscription belongs to its source.
    template <typename F> static Observable create(F subscribe);

    // Subscribing
    Disposable subscribe(const ObserverPtr<T>& observer) const { return m_producer->subscribe(observer); }
    // Runs the stream for its effects (a shared stream kept connected).
    Disposable subscribe() const { return subscribe(detail::IgnoreValue{}); }
    template <typename OnNext>
    requires std::invocable<OnNext&, const T&> Disposable subscribe(OnNext onNext)
    const { return subscribeHandlers(std::move(onNext), {}, {}); }
    Disposable subscribe(Handlers<T> handlers) const;
    // With an owner held weakly: the handler, called as handler(owner, value), is
    // skipped once the owner is gone.
    template <typename Owner, typename F>
    requires std::derived_from<Owner, QObject> && std::invocable<F&, Owner&, const T&>
        Disposable subscribe(Owner* owner, F onNext)
    const
    {
        return subscribe(
            [owner = QPointer<Owner>(owner), onNext = std::move(onNext)](const T& value) mutable {
                if (Owner* o = owner.data()) onNext(*o, value);
            });
    }
    template <typename Owner, typename F>
    requires std::invocable<F&, Owner&, const T&> Disposable subscribe(const std::weak_ptr<Owner>& owner,
                                                                       F onNext)
    const
    {
        return subscribe([owner, onNext = std::move(onNext)](const T& value) mutable {
            if (const auto o = owner.lock()) onNext(*o, value);
        });
    }
    template <typename Owner, typename F>
    requires std::invocable<F&, Owner&, const T&> Disposable subscribe(const std::shared_ptr<Owner>& owner,
                                                                       F onNext)
    const { return subscribe(std::weak_ptr<Owner>(owner), std::move(onNext)); }

    // Each value becomes the target's value: a relay (accept) or a binder; a subject
    // also gets the end of the stream.
    template <typename Target> Disposable bind(const Target& target) const;

    const Observable& asObservable() const { return *this; }

    // Operators
    template <typename F>
    auto map(F transform) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>>;
    // transform gives an optional; absent results are skipped.
    template <typename F>
    auto compactMap(F transform) const
        -> Observable<typename std::decay_t<std::invoke_result_t<F&, const T&>>::value_type>;
    // For a stream of optionals: the present values.
    auto compactMap() const requires detail::IsOptional<T>::value;
    template <typename F> Observable filter(F predicate) const;
    // Drops a value equal to the one before (== or equal(previous, value)).
    Observable distinctUntilChanged() const;
    template <typename F> Observable distinctUntilChanged(F equal) const;
    template <typename... V> Observable startWith(V&&... values) const;
    // The first count values, then completes and ends the subscription above.
    Observable take(std::size_t count) const;
    // For every value a new inner stream; values of the latest one only. An inner
    // stream's completion does not end the result; the result completes when the outer
    // stream and the latest inner one have.
    template <typename F> auto flatMapLatest(F selector) const;
    // For a stream of streams: values of the latest one.
    auto switchLatest() const requires detail::IsObservable<T>::value;
    // One subscription above for all subscribers; each new subscriber first gets up to
    // `replay` latest values.
    Observable share(std::size_t replay = 0,
                     SubjectLifetimeScope scope = SubjectLifetimeScope::whileConnected) const;
    // The first value at once, then at most one per interval; with latest, the last
    // value of a window goes out at its end (also before a completion).
    Observable throttle(Scheduler::Duration interval, bool latest, SchedulerPtr scheduler) const;
    // Values and the completion moved later by interval; an error goes out at once.
    Observable delay(Scheduler::Duration interval, SchedulerPtr scheduler) const;
    // Delivers on the scheduler: at once when already there with nothing of this chain
    // queued, else queued in order.
    Observable observeOn(SchedulerPtr scheduler) const;
    // On an error, continues with the stream handler(error) gives.
    template <typename F> Observable catchError(F handler) const;
    Observable catchErrorJustReturn(T value) const;

    // Drivers: the stream on the main scheduler, shared with replay 1 while
    // subscribed, an error replaced as said.
    Driver<T> asDriverOnErrorJustReturn(T value) const;
    Driver<T> asDriverOnErrorDriveWith(Driver<T> fallback) const;
    Driver<T> asDriverOnErrorComplete() const;

    // Pass-through facilities of the main window's code: the same values in the same
    // order; `other` is not subscribed.
    Observable withoutDependencies() const { return *this; }
    template <typename Other> Observable withIndirectDependency(const Other&) const { return *this; }

private:
    template <typename OnNext>
    Disposable subscribeHandlers(OnNext onNext, std::function<void(const std::exception_ptr&)> onError,
                                 std::function<void()> onCompleted) const
    {
        auto observer = std::make_shared<detail::LambdaObserver<T, OnNext>>(
            std::move(onNext), std::move(onError), std::move(onCompleted));
        observer->setUpstream(subscribe(observer));
        return Disposable::weak(observer);
    }

    std::shared_ptr<const detail::Producer<T>> m_producer;
};

namespace detail {
template <typename T, typename F> Observable<T> makeObservable(F subscribe)
{
    return Observable<T>(std::make_shared<const LambdaProducer<T, F>>(std::move(subscribe)));
}
} // namespace detail

template <typename T>
Observable<T>::Observable()
    : Observable(detail::makeObservable<T>([](const ObserverPtr<T>&) { return Disposable(); }))
{
}

template <typename T> template <typename F> Observable<T> Observable<T>::create(F subscribe)
{
    return detail::makeObservable<T>([subscribe = std::move(subscribe)](const ObserverPtr<T>& down) {
        auto sink = std::make_shared<detail::CreateSink<T>>(down);
        Observer<T> observer(sink);
        if constexpr (std::is_void_v<std::invoke_result_t<const F&, Observer<T>>>) {
            subscribe(observer);
        } else {
            sink->setUpstream(subscribe(observer));
        }
        return Disposable::weak(sink);
    });
}

template <typename T> Disposable Observable<T>::subscribe(Handlers<T> handlers) const
{
    if (handlers.onNext) {
        return subscribeHandlers(std::move(handlers.onNext), std::move(handlers.onError),
                                 std::move(handlers.onCompleted));
    }
    return subscribeHandlers(detail::IgnoreValue{}, std::move(handlers.onError),
                             std::move(handlers.onCompleted));
}

namespace detail {
template <typename Target, typename T>
concept Accepting = requires(const Target& target, const T& value)
{
    target.accept(value);
};
template <typename Target, typename T>
concept ObservingAll = requires(const Target& target, const T& value, const std::exception_ptr& error)
{
    target.onNext(value);
    target.onError(error);
    target.onCompleted();
};
template <typename Target, typename T>
concept ObservingNext = requires(const Target& target, const T& value)
{
    target.onNext(value);
};
} // namespace detail

template <typename T> template <typename Target> Disposable Observable<T>::bind(const Target& target) const
{
    if constexpr (detail::Accepting<Target, T>) {
        return subscribe([target](const T& value) { target.accept(value); });
    } else if constexpr (detail::ObservingAll<Target, T>) {
        return subscribe(Handlers<T>{.onNext = [target](const T& value) { target.onNext(value); },
                                     .onError = [target](const std::exception_ptr& e) { target.onError(e); },
                                     .onCompleted = [target] { target.onCompleted(); }});
    } else if constexpr (detail::ObservingNext<Target, T>) {
        return subscribe([target](const T& value) { target.onNext(value); });
    } else {
        static_assert(sizeof(Target) == 0, "bind() needs a relay, a subject or a binder");
    }
}

} // namespace platform::rx

#include "platform/rx/BasicOperators.h"
#include "platform/rx/Creation.h"
#include "platform/rx/Delay.h"
#include "platform/rx/Driver.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Share.h"
#include "platform/rx/Throttle.h"
