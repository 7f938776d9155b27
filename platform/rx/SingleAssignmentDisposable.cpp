#include "platform/rx/SingleAssignmentDisposable.h"

namespace platform::rx {

void SingleAssignmentDisposable::setDisposable(const Disposable& disposable)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_disposed) {
            m_disposable = disposable;
            return;
        }
    }
    disposable.dispose();
}

void SingleAssignmentDisposable::dispose()
{
    Disposable disposable;
    {
        std::lock_guard lock(m_mutex);
        if (m_disposed) return;
        m_disposed = true;
        disposable = std::move(m_disposable);
        m_disposable = Disposable();
    }
    disposable.dispose();
}

bool SingleAssignmentDisposable::isDisposed() const
{
    std::lock_guard lock(m_mutex);
    return m_disposed;
}

} // namespace platform::rx
