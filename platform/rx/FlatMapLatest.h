#pragma once

#include "platform/rx/Observable.h"
#include "platform/rx/SerialDisposable.h"

#include <cstdint>
#include <optional>

namespace platform::rx {

namespace detail {

template <typename T, typename U, typename F>
class FlatMapLatestSink final : public Sink<T, U>,
                                public std::enable_shared_from_this<FlatMapLatestSink<T, U, F>> {
public:
    FlatMapLatestSink(ObserverPtr<U> down, const F& selector)
        : Sink<T, U>(std::move(down)), m_selector(selector)
    {
    }

    void onNext(const T& value) override
    {
        if (this->isStopped()) return;
        // The previous inner stream ends before the next one starts, so a stream that
        // delivers during subscribe cannot mix with the old one.
        m_inner.setDisposable(Disposable());
        const std::uint64_t generation = ++m_generation;
        m_innerActive = true;
        std::optional<Observable<U>> inner;
        try {
            inner.emplace(m_selector(value).asObservable());
        } catch (...) {
            this->forwardError(std::current_exception());
            return;
        }
        auto innerSink = std::make_shared<Inner>(this->weak_from_this(), generation);
        m_currentInner = innerSink;
        const Disposable subscription = inner->subscribe(innerSink);
        if (generation == m_generation) m_inner.setDisposable(subscription);
    }

    void onCompleted() override
    {
        if (this->isStopped()) return;
        m_outerCompleted = true;
        if (!m_innerActive) {
            this->forwardCompleted();
        } else if (const auto inner = m_currentInner.lock()) {
            // Only the inner stream feeds this sink from now on.
            inner->holdParent();
        }
    }

private:
    // Holds the parent weakly while the outer stream runs (the outer source owns the
    // parent, and a selector that captures the inner stream's relay would otherwise
    // close a cycle through it); strongly once the outer stream has completed.
    class Inner final : public ObserverType<U> {
    public:
        Inner(std::weak_ptr<FlatMapLatestSink> parent, std::uint64_t generation)
            : m_parent(std::move(parent)), m_generation(generation)
        {
        }
        void holdParent() { m_strongParent = m_parent.lock(); }
        void releaseParent() { m_strongParent.reset(); }
        void onNext(const U& value) override
        {
            if (const auto parent = current()) parent->forwardNext(value);
        }
        void onError(const std::exception_ptr& error) override
        {
            if (const auto parent = current()) parent->forwardError(error);
            m_strongParent.reset();
        }
        void onCompleted() override
        {
            const auto parent = current();
            m_strongParent.reset();
            if (!parent) return;
            parent->m_innerActive = false;
            if (parent->m_outerCompleted) parent->forwardCompleted();
        }

    private:
        std::shared_ptr<FlatMapLatestSink> current() const
        {
            auto parent = m_parent.lock();
            if (!parent || parent->m_generation != m_generation) return nullptr;
            return parent;
        }
        std::weak_ptr<FlatMapLatestSink> m_parent;
        std::shared_ptr<FlatMapLatestSink> m_strongParent;
        std::uint64_t m_generation;
    };

    void disposeResources() override
    {
        m_inner.dispose();
        if (const auto inner = m_currentInner.lock()) inner->releaseParent();
    }

    F m_selector;
    SerialDisposable m_inner;
    std::weak_ptr<Inner> m_currentInner;
    std::uint64_t m_generation = 0;
    bool m_innerActive = false;
    bool m_outerCompleted = false;
};

} // namespace detail

template <typename T> template <typename F> auto Observable<T>::flatMapLatest(F selector) const
{
    using Inner = std::decay_t<std::invoke_result_t<F&, const T&>>;
    using U = typename Inner::Element;
    return detail::makeObservable<U>(
        [source = *this, selector = std::move(selector)](const ObserverPtr<U>& down) {
            auto sink = std::make_shared<detail::FlatMapLatestSink<T, U, F>>(down, selector);
            sink->setUpstream(source.subscribe(sink));
            return Disposable::weak(sink);
        });
}

template <typename T> auto Observable<T>::switchLatest() const requires detail::IsObservable<T>::value
{
    return flatMapLatest([](const T& inner) { return inner; });
}

} // namespace platform::rx
