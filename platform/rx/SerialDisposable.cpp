#include "platform/rx/SerialDisposable.h"

namespace platform::rx {

void SerialDisposable::setDisposable(const Disposable& disposable)
{
    Disposable previous;
    bool disposed = false;
    {
        std::lock_guard lock(m_mutex);
        disposed = m_disposed;
        if (!disposed) {
            previous = std::move(m_current);
            m_current = disposable;
            m_set = true;
        }
    }
    previous.dispose();
    if (disposed) disposable.dispose();
}

void SerialDisposable::dispose()
{
    Disposable current;
    {
        std::lock_guard lock(m_mutex);
        if (m_disposed) return;
        m_disposed = true;
        current = std::move(m_current);
        m_current = Disposable();
    }
    current.dispose();
}

bool SerialDisposable::hasDisposable() const
{
    std::lock_guard lock(m_mutex);
    return m_set || m_disposed;
}

bool SerialDisposable::isDisposed() const
{
    std::lock_guard lock(m_mutex);
    return m_disposed;
}

} // namespace platform::rx
