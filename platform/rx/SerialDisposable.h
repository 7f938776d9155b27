#pragma once

#include "platform/rx/Disposable.h"

#include <mutex>

namespace platform::rx {

// Holds the latest of a series of subscriptions: setting a new one ends the one
// before; once disposed, every new one is ended on arrival.
class SerialDisposable final : public Cancelable {
public:
    void setDisposable(const Disposable& disposable);
    // True once a subscription was set (or the holder disposed).
    bool hasDisposable() const;
    void dispose() override;
    bool isDisposed() const override;

private:
    mutable std::mutex m_mutex;
    Disposable m_current;
    bool m_set = false;
    bool m_disposed = false;
};

} // namespace platform::rx
