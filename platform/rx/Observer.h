#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform::rx {

// The value of streams that only say "it happened" (a click, a notification).
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

// What a stream delivers to: any number of values, then at most one completion or
// one error. Nothing arrives after the completion or error.
template <typename T> class ObserverType {
public:
    virtual ~ObserverType() = default;
    virtual void onNext(const T& value) = 0;
    virtual void onError(const std::exception_ptr& error) = 0;
    virtual void onCompleted() = 0;
};

template <typename T> using ObserverPtr = std::shared_ptr<ObserverType<T>>;

// The observer handed to Observable<T>::create.
template <typename T> class Observer {
public:
    explicit Observer(ObserverPtr<T> observer) : m_observer(std::move(observer)) {}

    void onNext(const T& value) const { m_observer->onNext(value); }
    void onNext() const requires std::is_same_v<T, Unit> { m_observer->onNext(Unit{}); }
    void onError(const std::exception_ptr& error) const { m_observer->onError(error); }
    void onCompleted() const { m_observer->onCompleted(); }

    const ObserverPtr<T>& pointer() const { return m_observer; }

private:
    ObserverPtr<T> m_observer;
};

// Handlers of a subscription; each may be left empty:
// stream.subscribe({.onNext = ..., .onCompleted = ...}).
template <typename T> struct Handlers {
    std::function<void(const T&)> onNext;
    std::function<void(const std::exception_ptr&)> onError;
    std::function<void()> onCompleted;
};

} // namespace platform::rx
