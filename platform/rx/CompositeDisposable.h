#pragma once

#include "platform/rx/Disposable.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::rx {

// Several subscriptions ended together; each can also be taken out by its key.
class CompositeDisposable final : public Cancelable {
public:
    using Key = std::uint64_t;

    // Returns the key for remove(); a disposable added after dispose() is ended at once.
    Key add(const Disposable& disposable);
    // Ends and forgets one subscription.
    void remove(Key key);
    void dispose() override;
    bool isDisposed() const override;

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<Key, Disposable>> m_disposables;
    Key m_nextKey = 1;
    bool m_disposed = false;
};

} // namespace platform::rx
