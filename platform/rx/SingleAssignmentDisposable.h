#pragma once

#include "platform/rx/Disposable.h"

#include <mutex>

namespace platform::rx {

// Holds one subscription that may arrive after dispose() was asked for: a source that
// delivers during subscribe can end its subscriber before the subscriber has the
// handle. A late handle is disposed on arrival.
class SingleAssignmentDisposable final : public Cancelable {
public:
    void setDisposable(const Disposable& disposable);
    void dispose() override;
    bool isDisposed() const override;

private:
    mutable std::mutex m_mutex;
    Disposable m_disposable;
    bool m_disposed = false;
};

} // namespace platform::rx
