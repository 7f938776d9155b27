#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Stream.h"

#include <optional>
#include <tuple>
#include <utility>

namespace platform::rx {

// The main window's code names whether a combination debounces its dependencies;
// both settings deliver the latest combination whenever any input delivers.
enum class DependencyDebouncing { off, on };

namespace detail {

template <typename R, typename Selector, typename... Ts>
class CombineLatestState final : public std::enable_shared_from_this<CombineLatestState<R, Selector, Ts...>> {
public:
    static constexpr std::size_t count = sizeof...(Ts);

    CombineLatestState(ObserverPtr<R> down, const Selector& selector)
        : m_down(std::move(down)), m_selector(selector)
    {
    }

    template <std::size_t I>
    class Input final : public ObserverType<std::tuple_element_t<I, std::tuple<Ts...>>> {
    public:
        using Value = std::tuple_element_t<I, std::tuple<Ts...>>;
        explicit Input(std::shared_ptr<CombineLatestState> state) : m_state(std::move(state)) {}
        void onNext(const Value& value) override { m_state->template next<I>(value); }
        void onError(const std::exception_ptr& error) override { m_state->fail(error); }
        void onCompleted() override { m_state->template completed<I>(); }

    private:
        std::shared_ptr<CombineLatestState> m_state;
    };

    template <typename... Sources> void subscribe(const Sources&... sources)
    {
        subscribeEach(std::index_sequence_for<Ts...>{}, sources...);
    }

    CompositeDisposable m_inputs;

private:
    template <std::size_t... I, typename... Sources>
    void subscribeEach(std::index_sequence<I...>, const Sources&... sources)
    {
        ((m_stopped
              ? void()
              : void(m_inputs.add(sources.subscribe(std::make_shared<Input<I>>(this->shared_from_this()))))),
         ...);
    }

    template <std::size_t I> void next(const std::tuple_element_t<I, std::tuple<Ts...>>& value)
    {
        if (m_stopped) return;
        auto& slot = std::get<I>(m_values);
        if (!slot) ++m_withValue;
        slot = value;
        if (m_withValue < count) return;
        std::optional<R> combined;
        try {
            combined.emplace(
                std::apply([this](const auto&... values) { return m_selector(*values...); }, m_values));
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        m_down->onNext(*combined);
    }

    template <std::size_t I> void completed()
    {
        if (m_stopped) return;
        // An input that ends without a value means no combination can ever come.
        if (!std::get<I>(m_values) || ++m_completed == count) {
            m_stopped = true;
            m_down->onCompleted();
            m_inputs.dispose();
        }
    }

    void fail(const std::exception_ptr& error)
    {
        if (m_stopped) return;
        m_stopped = true;
        m_down->onError(error);
        m_inputs.dispose();
    }

    ObserverPtr<R> m_down;
    Selector m_selector;
    std::tuple<std::optional<Ts>...> m_values;
    std::size_t m_withValue = 0;
    std::size_t m_completed = 0;
    bool m_stopped = false;
};

template <typename Selector, Stream... S> auto combineLatestOf(Selector selector, const S&... streams)
{
    using R = std::decay_t<std::invoke_result_t<Selector&, const typename S::Element&...>>;
    using State = CombineLatestState<R, Selector, typename S::Element...>;
    const Observable<R> result =
        makeObservable<R>([selector = std::move(selector),
                           sources = std::make_tuple(streams.asObservable()...)](const ObserverPtr<R>& down) {
            auto state = std::make_shared<State>(down, selector);
            std::apply([&state](const auto&... source) { state->subscribe(source...); }, sources);
            return Disposable::weak(std::shared_ptr<CompositeDisposable>(state, &state->m_inputs));
        });
    return asResultOf<R, S...>(result);
}

struct MakeTuple {
    template <typename... V> auto operator()(const V&... values) const { return std::make_tuple(values...); }
};

} // namespace detail

// The latest value of every input, combined by selector, whenever any input
// delivers, from the moment all inputs have one. Completes when all inputs have, or
// at once when one completes without a value. Without a selector: tuples.
template <Stream A, Stream B, typename F>
requires std::invocable<F&, const typename A::Element&, const typename B::Element&>
auto combineLatest(const A& a, const B& b, F selector, DependencyDebouncing = DependencyDebouncing::off)
{
    return detail::combineLatestOf(std::move(selector), a, b);
}

template <Stream A, Stream B, Stream C, typename F>
requires std::invocable<F&, const typename A::Element&, const typename B::Element&,
                        const typename C::Element&>
auto combineLatest(const A& a, const B& b, const C& c, F selector,
                   DependencyDebouncing = DependencyDebouncing::off)
{
    return detail::combineLatestOf(std::move(selector), a, b, c);
}

template <Stream A, Stream B, Stream C, Stream D, typename F>
requires std::invocable<F&, const typename A::Element&, const typename B::Element&,
                        const typename C::Element&, const typename D::Element&>
auto combineLatest(const A& a, const B& b, const C& c, const D& d, F selector,
                   DependencyDebouncing = DependencyDebouncing::off)
{
    return detail::combineLatestOf(std::move(selector), a, b, c, d);
}

template <Stream A, Stream B> auto combineLatest(const A& a, const B& b)
{
    return detail::combineLatestOf(detail::MakeTuple{}, a, b);
}

template <Stream A, Stream B, Stream C> auto combineLatest(const A& a, const B& b, const C& c)
{
    return detail::combineLatestOf(detail::MakeTuple{}, a, b, c);
}

template <Stream A, Stream B, Stream C, Stream D>
auto combineLatest(const A& a, const B& b, const C& c, const D& d)
{
    return detail::combineLatestOf(detail::MakeTuple{}, a, b, c, d);
}

} // namespace platform::rx
