#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Stream.h"

#include <vector>

namespace platform::rx {

namespace detail {

template <typename T> class MergeState final {
public:
    MergeState(ObserverPtr<T> down, std::size_t count) : m_down(std::move(down)), m_active(count) {}

    class Input final : public ObserverType<T> {
    public:
        explicit Input(std::shared_ptr<MergeState> state) : m_state(std::move(state)) {}
        void onNext(const T& value) override
        {
            if (!m_state->m_stopped) m_state->m_down->onNext(value);
        }
        void onError(const std::exception_ptr& error) override
        {
            if (m_state->m_stopped) return;
            m_state->m_stopped = true;
            m_state->m_down->onError(error);
            m_state->m_inputs.dispose();
        }
        void onCompleted() override
        {
            if (m_state->m_stopped || --m_state->m_active > 0) return;
            m_state->m_stopped = true;
            m_state->m_down->onCompleted();
        }

    private:
        std::shared_ptr<MergeState> m_state;
    };

    ObserverPtr<T> m_down;
    std::size_t m_active;
    bool m_stopped = false;
    CompositeDisposable m_inputs;
};

} // namespace detail

// The values of all sources as they come; completes when all have.
template <typename T> Observable<T> merge(std::vector<Observable<T>> sources)
{
    return detail::makeObservable<T>([sources = std::move(sources)](const ObserverPtr<T>& down) {
        if (sources.empty()) {
            down->onCompleted();
            return Disposable();
        }
        auto state = std::make_shared<detail::MergeState<T>>(down, sources.size());
        // The handle below holds the inputs' subscriptions (weak handles), not the state.
        auto inputs = std::shared_ptr<CompositeDisposable>(state, &state->m_inputs);
        for (const Observable<T>& source : sources) {
            if (state->m_stopped) break;
            state->m_inputs.add(
                source.subscribe(std::make_shared<typename detail::MergeState<T>::Input>(state)));
        }
        return Disposable::weak(inputs);
    });
}

template <Stream First, Stream... Rest> auto merge(const First& first, const Rest&... rest)
{
    using T = typename First::Element;
    return detail::asResultOf<T, First, Rest...>(
        merge(std::vector<Observable<T>>{first.asObservable(), Observable<T>(rest.asObservable())...}));
}

} // namespace platform::rx
