#include "platform/notifications/Backend.h"

namespace platform::notifications {

Backend::~Backend() = default;

} // namespace platform::notifications
