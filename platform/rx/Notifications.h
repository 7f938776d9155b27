#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/rx/Observable.h"

namespace platform::rx {

// Every posting of name (an empty name: every name) by object (null: any sender) on
// the centre, delivered on the posting thread. Never ends; the centre must outlive
// the subscriptions.
Observable<Notification> notifications(const QString& name, const void* object = nullptr,
                                       NotificationCenter& center = NotificationCenter::defaultCenter());

} // namespace platform::rx
