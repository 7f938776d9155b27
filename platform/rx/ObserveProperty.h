#pragma once

#include "platform/rx/FromSignal.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PropertyObserver.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <stdexcept>

namespace platform::rx {

namespace detail {

template <typename T>
Observable<T> observeNamedProperty(QPointer<QObject> target, QByteArray property,
                                   std::shared_ptr<QObject> keepAlive)
{
    return Observable<T>::create([target, property, keepAlive](Observer<T> observer) {
        QObject* object = target.data();
        if (!object) {
            observer.onCompleted();
            return Disposable();
        }
        QString error;
        const auto deliver = [observer](const QVariant& value) {
            if constexpr (std::is_same_v<T, QVariant>) {
                observer.onNext(value);
            } else {
                observer.onNext(value.value<T>());
            }
        };
        QPointer<PropertyObserver> watcher(
            PropertyObserver::create(object, property.constData(), deliver, &error));
        if (!watcher) {
            observer.onError(std::make_exception_ptr(std::invalid_argument(error.toStdString())));
            return Disposable();
        }
        const QMetaObject::Connection destroyed =
            QObject::connect(object, &QObject::destroyed, [observer] { observer.onCompleted(); });
        deliver(watcher->value());
        // A strong observation holds the object until it is disposed.
        return Disposable::create([watcher, destroyed, keepAlive] {
            QObject::disconnect(destroyed);
            if (watcher) watcher->deleteLater();
        });
    });
}

} // namespace detail

// A Qt property: its current value at once, then its value at each emission of its
// change (NOTIFY) signal. An unknown property, or one without a change signal, is an
// error. T may be QVariant; otherwise the value is converted as QVariant::value<T>()
// does.
//
// Weak: the object is not kept alive; the stream completes when it is destroyed.
template <typename T> Observable<T> observeProperty(QObject* object, const char* property)
{
    return detail::observeNamedProperty<T>(QPointer<QObject>(object), QByteArray(property), nullptr);
}

// Strong: the stream holds the object while subscribed.
template <typename T, typename O>
requires std::derived_from<O, QObject> Observable<T> observeProperty(const std::shared_ptr<O>& object,
                                                                     const char* property)
{
    return detail::observeNamedProperty<T>(QPointer<QObject>(object.get()), QByteArray(property),
                                           std::static_pointer_cast<QObject>(object));
}

// A typed property: getter() at once, then getter() at each emission of the change
// signal. Weak: completes when the object is destroyed.
template <typename O, typename Getter, typename Signal>
requires std::derived_from<O, QObject>
auto observeProperty(O* object, Getter getter, Signal changed)
{
    using T = std::decay_t<std::invoke_result_t<Getter, const O&>>;
    return Observable<T>::create([target = QPointer<O>(object), getter, changed](Observer<T> observer) {
        O* current = target.data();
        if (!current) {
            observer.onCompleted();
            return Disposable();
        }
        const Observable<T> values = fromSignal(current, changed)
                                         .map([target, getter](const auto&) -> std::optional<T> {
                                             if (O* o = target.data()) return std::invoke(getter, *o);
                                             return std::nullopt;
                                         })
                                         .compactMap();
        return values.startWith(std::invoke(getter, *current)).subscribe(observer.pointer());
    });
}

} // namespace platform::rx
