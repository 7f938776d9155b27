#pragma once

#include "platform/rx/PublishSubject.h"

namespace platform::rx {

// A subject that never ends: values only. A handle: copies share the relay.
template <typename T> class PublishRelay {
public:
    using Element = T;

    void accept(const T& value) const { m_subject.onNext(value); }
    void accept() const requires std::is_same_v<T, Unit> { m_subject.onNext(Unit{}); }

    bool hasObservers() const { return m_subject.hasObservers(); }
    Observable<T> asObservable() const { return m_subject.asObservable(); }
    Driver<T> asDriver() const { return Driver<T>::fromInfallible(asObservable()); }

private:
    PublishSubject<T> m_subject;
};

} // namespace platform::rx
