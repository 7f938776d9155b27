#pragma once

#include "platform/foundation/DispatchQueue.h"
#include "platform/rx/MainThread.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

namespace platform::rx {

// The end of a binding to a widget or other QObject: each value is applied on the
// main thread (at once when already there), the target held weakly, so a binding
// never keeps a widget alive and does nothing once it is gone.
template <typename T> class Binder {
public:
    using Element = T;

    template <typename Target, typename F>
    requires std::derived_from<Target, QObject> && std::invocable<F&, Target&, const T&>
    Binder(Target* target, F apply)
        : m_apply([target = QPointer<Target>(target), apply = std::move(apply)](const T& value) mutable {
              if (Target* t = target.data()) apply(*t, value);
          })
    {
    }

    void onNext(const T& value) const
    {
        if (detail::isMainThread()) {
            m_apply(value);
        } else {
            DispatchQueue::main().async([apply = m_apply, value] { apply(value); });
        }
    }

private:
    std::function<void(const T&)> m_apply;
};

// Sets the named Qt property of target to each value.
template <typename T> Binder<T> propertyBinder(QObject* target, const char* property)
{
    return Binder<T>(target, [property = QByteArray(property)](QObject& object, const T& value) {
        object.setProperty(property.constData(), QVariant::fromValue(value));
    });
}

} // namespace platform::rx
