// The stream library's cost per value: a relay through map, filter and
// distinctUntilChanged to a subscriber against the same lambdas called directly,
// and combineLatest of four relays. Heap allocations per value are counted by
// replacing the global allocation functions of this program.

#include "platform/rx/Rx.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <optional>

namespace {
std::atomic<std::size_t> g_allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace platform::rx;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kBatch = 1000;

const auto triple = [](int v) { return v * 3; };
const auto isEven = [](int v) { return v % 2 == 0; };

void BM_RelayChainAgainstDirectCalls(benchmark::State& state)
{
    BehaviorRelay<int> relay(0);
    long long chainSum = 0;
    const Disposable subscription =
        relay.asObservable().map(triple).filter(isEven).distinctUntilChanged().subscribe(
            [&chainSum](const int& v) { chainSum += v; });

    long long directSum = 0;
    std::optional<int> previous;
    const auto direct = [&](int value) {
        const int mapped = triple(value);
        if (!isEven(mapped)) return;
        if (previous && *previous == mapped) return;
        previous = mapped;
        directSum += mapped;
    };

    Clock::duration chainTime{};
    Clock::duration directTime{};
    std::size_t allocations = 0;
    long long values = 0;
    int next = 1;
    for (auto _ : state) {
        const std::size_t before = g_allocations.load();
        const auto chainStart = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            relay.accept(next + i);
        const auto chainEnd = Clock::now();
        allocations += g_allocations.load() - before;
        for (int i = 0; i < kBatch; ++i)
            direct(next + i);
        const auto directEnd = Clock::now();
        benchmark::DoNotOptimize(directSum);
        benchmark::DoNotOptimize(chainSum);
        chainTime += chainEnd - chainStart;
        directTime += directEnd - chainEnd;
        next += kBatch;
        values += kBatch;
    }
    const double chainNs = std::chrono::duration<double, std::nano>(chainTime).count() / double(values);
    const double directNs = std::chrono::duration<double, std::nano>(directTime).count() / double(values);
    state.counters["chain_ns_per_value"] = chainNs;
    state.counters["direct_ns_per_value"] = directNs;
    state.counters["ratio"] = directNs > 0 ? chainNs / directNs : 0;
    state.counters["allocations_per_value"] = double(allocations) / double(values);
    state.SetItemsProcessed(values);
    subscription.dispose();
}
BENCHMARK(BM_RelayChainAgainstDirectCalls);

void BM_CombineLatestOfFourRelays(benchmark::State& state)
{
    BehaviorRelay<int> a(0);
    BehaviorRelay<int> b(0);
    BehaviorRelay<double> c(0);
    BehaviorRelay<bool> d(false);
    double sum = 0;
    const Disposable subscription = combineLatest(a, b, c, d, [](int x, int y, double z, bool f) {
                                        return f ? x + y + z : x - y - z;
                                    }).subscribe([&sum](const double& v) { sum += v; });
    std::size_t allocations = 0;
    long long values = 0;
    int next = 1;
    for (auto _ : state) {
        const std::size_t before = g_allocations.load();
        for (int i = 0; i < kBatch; ++i) {
            switch (i % 4) {
            case 0:
                a.accept(next + i);
                break;
            case 1:
                b.accept(next + i);
                break;
            case 2:
                c.accept(0.5 * i);
                break;
            default:
                d.accept(i % 8 == 3);
                break;
            }
        }
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(sum);
        next += kBatch;
        values += kBatch;
    }
    state.counters["allocations_per_value"] = double(allocations) / double(values);
    state.SetItemsProcessed(values);
    subscription.dispose();
}
BENCHMARK(BM_CombineLatestOfFourRelays);

} // namespace

BENCHMARK_MAIN();
