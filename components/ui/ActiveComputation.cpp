#include "components/ui/ActiveComputation.h"

namespace ZelmorUI {

ActiveComputation::ActiveComputation(platform::OperationQueue* queue, Prepare prepare)
    : m_prepare(std::move(prepare)), m_latest(queue)
{
}

void ActiveComputation::invalidate()
{
    m_dirty = true;
    run();
}

void ActiveComputation::setActive(bool active)
{
    m_active = active;
    if (!active && m_pending) {
        // Work for a hidden list is dropped; showing it again computes anew.
        m_latest.cancel();
        m_pending = false;
        m_dirty = true;
    }
    run();
}

void ActiveComputation::setHeld(bool held)
{
    m_held = held;
    run();
}

void ActiveComputation::run()
{
    if (m_held || !m_active || !m_dirty) return;
    std::optional<Work> work = m_prepare();
    if (!work) return;
    m_dirty = false;
    m_pending = true;
    // The runner delivers only while it (and so this object) exists.
    m_latest.run(std::move(*work), [this](std::function<void()> deliver) {
        m_pending = false;
        deliver();
    });
}

} // namespace ZelmorUI
