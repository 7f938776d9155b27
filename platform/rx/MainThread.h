#pragma once

namespace platform::rx::detail {

// True on the thread of the Qt application object (any thread before one exists).
bool isMainThread();

// Relays and subjects belong to the main thread; debug builds stop on other use.
#ifndef NDEBUG
void assertMainThread(const char* what);
#else
inline void assertMainThread(const char*) {}
#endif

} // namespace platform::rx::detail
