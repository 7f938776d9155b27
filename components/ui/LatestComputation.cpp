#include "components/ui/LatestComputation.h"

#include "components/ui/LatestRun.h"

namespace ZelmorUI {

struct LatestComputation::State {
    explicit State(platform::OperationQueue* queue) : runner(queue) {}
    LatestRun runner;
    Prepare prepare;
    bool active = false;
    bool dirty = true;
    bool held = false;
    bool pending = false; // started and neither delivered nor dropped
};

LatestComputation::LatestComputation(platform::OperationQueue* queue, Prepare prepare)
    : m_state(std::make_shared<State>(queue))
{
    m_state->prepare = std::move(prepare);
}

LatestComputation::~LatestComputation() = default;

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
        s.runner.cancel();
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
    s.pending = true;
    // The runner lives in the state: its results never outlive it.
    State* state = &s;
    s.runner.run([work = std::move(*work)] { return work(); },
                 [state](std::function<void()> deliver) {
                     state->pending = false;
                     deliver();
                 });
}

} // namespace ZelmorUI
