#pragma once

#include <QObject>
#include <QPointer>

namespace platform {

// A weak reference to a delegate given as an interface. When the object behind the
// interface is a QObject, the reference answers none once that object is gone;
// any other delegate is kept as a plain pointer that its owner clears.
template <typename Interface> class WeakDelegate {
public:
    WeakDelegate() = default;

    Interface* get() const { return m_isObject && !m_object ? nullptr : m_pointer; }
    void reset(Interface* delegate)
    {
        m_pointer = delegate;
        m_object = dynamic_cast<QObject*>(delegate);
        m_isObject = m_object != nullptr;
    }

private:
    Interface* m_pointer = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};

} // namespace platform
