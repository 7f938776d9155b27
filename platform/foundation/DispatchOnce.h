#pragma once

#include <mutex>
#include <utility>

namespace platform {

// Runs a piece of initialisation exactly once per object, however many threads
// meet on first use; the others wait until it has finished.
//
//   static platform::DispatchOnce once;
//   once([] { table = loadTable(); });
class DispatchOnce {
public:
    DispatchOnce() = default;
    DispatchOnce(const DispatchOnce&) = delete;
    DispatchOnce& operator=(const DispatchOnce&) = delete;

    template <typename F> void operator()(F&& initialise)
    {
        std::call_once(m_flag, std::forward<F>(initialise));
    }

private:
    std::once_flag m_flag;
};

} // namespace platform
