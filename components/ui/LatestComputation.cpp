#include "components/ui/LatestComputation.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/OperationQueue.h"

namespace ZelmorUI {

struct LatestComputation::State {
    platform::OperationQueue* queue = nullptr;
    Prepare prepare;
    bool active = false;
    bool dirty = true;
    bool held = false;
    bool pending = false; // started and neither delivered nor dropped
    int generation = 0;
    platform::OperationHandle queued;
};

LatestComputation::LatestComputation(platform::OperationQueue* queue, Prepare prepare)
    : m_state(std::make_shared<State>())
{
    m_state->queue = queue;
    m_state->prepare = std::move(prepare);
}

LatestComputation::~LatestComputation()
{
    if (m_state->queued) m_state->queued->cancel();
}

void LatestComputation::invalidate()
{
    m_state->dirty = true;
    run();
}

void LatestComputation::setActive(bool active)
{
    State& s = *m_state;
    s.active = active;
    if (!active && s.pending) {
        // Work for a hidden list is dropped; showing it again computes anew.
        if (s.queued) s.queued->cancel();
        ++s.generation;
        s.pending = false;
        s.dirty = true;
    }
    run();
}

bool LatestComputation::isActive() const
{
    return m_state->active;
}

void LatestComputation::setHeld(bool held)
{
    m_state->held = held;
    run();
}

void LatestComputation::run()
{
    State& s = *m_state;
    if (s.held || !s.active || !s.dirty) return;
    std::optional<Work> work = s.prepare();
    if (!work) return;
    s.dirty = false;
    const int generation = ++s.generation;
    if (s.queued) s.queued->cancel();
    s.pending = true;
    const std::weak_ptr<State> weak = m_state;
    const auto finish = [weak, generation](std::function<void()> deliver) {
        const auto state = weak.lock();
        if (!state || state->generation != generation) return;
        state->pending = false;
        state->queued.reset();
        deliver();
    };
    if (!s.queue) {
        finish((*work)());
        return;
    }
    s.queued = s.queue->addOperation([weak, finish, work = std::move(*work)]() {
        if (weak.expired()) return;
        std::function<void()> deliver = work();
        platform::DispatchQueue::main().async([finish, deliver = std::move(deliver)]() { finish(deliver); });
    });
}

} // namespace ZelmorUI
