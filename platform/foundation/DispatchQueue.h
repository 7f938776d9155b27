#pragma once

#include "platform/foundation/QualityOfService.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace platform {

// A queue of blocks. Three kinds:
// - main(): blocks run on the Qt event loop of the main thread, in order;
// - global(qos): blocks run concurrently on a thread pool of that quality of service;
// - a serial queue made with the constructor: blocks run one at a time, in the order
//   they were added, on a pool thread.
// DispatchQueue is a handle: copies refer to the same queue, and a queue lives as
// long as a handle or one of its pending blocks does.
class DispatchQueue {
public:
    using Block = std::function<void()>;

    static DispatchQueue main();
    static DispatchQueue global(QualityOfService qos = QualityOfService::Default);

    // A new serial queue.
    explicit DispatchQueue(const QString& label, QualityOfService qos = QualityOfService::Default);

    QString label() const;
    QualityOfService qualityOfService() const;
    bool isMain() const;
    bool isSerial() const;

    // True when the calling code runs on this queue (for main: on the main thread).
    bool isCurrent() const;

    // Queues the block and returns at once.
    void async(Block block) const;

    // Runs the block on this queue and waits for it. Runs it inline where waiting
    // could only deadlock or gains nothing: on the main queue from the main thread,
    // on a serial queue from one of its own blocks, and on a global queue.
    void sync(const Block& block) const;

    template <typename F>
    requires(!std::is_void_v<std::invoke_result_t<F&>>) std::invoke_result_t<F&> sync(F&& function)
    const
    {
        std::optional<std::invoke_result_t<F&>> result;
        sync(Block([&] { result.emplace(function()); }));
        return std::move(*result);
    }

    // Queues the block once the delay has passed (measured on the monotonic clock).
    void asyncAfter(std::chrono::milliseconds delay, Block block) const;

    friend bool operator==(const DispatchQueue& a, const DispatchQueue& b) { return a.m_impl == b.m_impl; }

    struct Impl;

private:
    explicit DispatchQueue(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> m_impl;
};

} // namespace platform
