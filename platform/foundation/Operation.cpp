#include "platform/foundation/Operation.h"

namespace platform {

Operation::Operation(Block block, std::function<void(Operation*)> dequeue)
    : m_block(std::move(block)), m_dequeue(std::move(dequeue))
{
}

void Operation::cancel()
{
    if (m_cancelled.exchange(true)) return;
    if (m_dequeue) m_dequeue(this);
}

} // namespace platform
