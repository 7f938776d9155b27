#include "platform/windows/WindowListBackend.h"

namespace platform::windows {

WindowListBackend::~WindowListBackend() = default;

} // namespace platform::windows
