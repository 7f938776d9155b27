#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/SingleAssignmentDisposable.h"

#include <atomic>
#include <exception>
#include <memory>

namespace platform::rx::detail {

// Logs an error that reached a subscriber without an error handler.
void reportUnhandledError(const std::exception_ptr& error);

// One operator's link in a subscribed chain: observes the stream above and delivers
// to the observer below. A sink is owned by what feeds it (the subject, timer or
// connection above), never by the handle below, so a chain whose source is gone is
// freed without being disposed. After a completion, an error or dispose() it
// delivers nothing more and ends its subscription above.
template <typename In, typename Out> class Sink : public ObserverType<In>, public Cancelable {
public:
    explicit Sink(ObserverPtr<Out> down) : m_down(std::move(down)) {}

    void setUpstream(const Disposable& upstream) { m_upstream.setDisposable(upstream); }

    void onError(const std::exception_ptr& error) override { forwardError(error); }
    void onCompleted() override { forwardCompleted(); }

    void dispose() override
    {
        if (m_stopped.exchange(true)) return;
        m_upstream.dispose();
        disposeResources();
    }
    bool isDisposed() const override { return m_stopped.load(); }

protected:
    // Timers and inner subscriptions of the operator, ended with it.
    virtual void disposeResources() {}

    bool isStopped() const { return m_stopped.load(std::memory_order_relaxed); }

    void forwardNext(const Out& value)
    {
        if (!isStopped()) m_down->onNext(value);
    }
    void forwardError(const std::exception_ptr& error)
    {
        if (m_stopped.exchange(true)) return;
        m_down->onError(error);
        m_upstream.dispose();
        disposeResources();
    }
    void forwardCompleted()
    {
        if (m_stopped.exchange(true)) return;
        m_down->onCompleted();
        m_upstream.dispose();
        disposeResources();
    }

    const ObserverPtr<Out> m_down;

private:
    SingleAssignmentDisposable m_upstream;
    std::atomic<bool> m_stopped = false;
};

// Makes SinkType(down, args...), subscribes it to source and returns the handle
// that ends it.
template <typename SinkType, typename Source, typename Out, typename... Args>
Disposable subscribeSink(const Source& source, const ObserverPtr<Out>& down, Args&&... args)
{
    auto sink = std::make_shared<SinkType>(down, std::forward<Args>(args)...);
    sink->setUpstream(source.subscribe(sink));
    return Disposable::weak(sink);
}

} // namespace platform::rx::detail
