#include "platform/rx/Notifications.h"

namespace platform::rx {

Observable<Notification> notifications(const QString& name, const void* object, NotificationCenter& center)
{
    NotificationCenter* const centre = &center;
    return Observable<Notification>::create([name, object, centre](Observer<Notification> observer) {
        const ObserverToken token =
            centre->addObserver(name, object, std::nullopt, [observer](const Notification& notification) {
                observer.onNext(notification);
            });
        return Disposable::create([centre, token] { centre->removeObserver(token); });
    });
}

} // namespace platform::rx
