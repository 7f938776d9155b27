// One sample's X11 reads: the active window's owner and the window list, against
// a desktop of a few dozen windows on a private Xvfb, compared in the same run
// with the least a sample must spend: one _NET_ACTIVE_WINDOW property round trip.
// Three cases: nothing changed since the last sample, the active window's title
// changed (a typing user), and the first read of a new connection.

#include "platform/windows/WindowList.h"
#include "platform/windows/X11WindowListBackend.h"

#include "tests/platform/windows/X11TestDesktop.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <memory>

using namespace platform::windows;

namespace {

constexpr int kWindows = 40;

struct Desktop {
    zelmor::test::XvfbServer server;
    std::unique_ptr<zelmor::test::FakeWindowManager> wm;
    std::shared_ptr<X11WindowListBackend> backend;
    QList<xcb_window_t> windows;

    bool setUp()
    {
        if (server.display().isEmpty()) return false;
        wm = std::make_unique<zelmor::test::FakeWindowManager>(server.display());
        if (!wm->isConnected()) return false;
        QList<xcb_window_t> bottomToTop;
        for (int i = 0; i < kWindows; ++i) {
            const QString title = QStringLiteral("Document %1 — Project %2 — Editor").arg(i).arg(i % 7);
            const xcb_window_t w =
                wm->createWindow(title, quint32(2000 + i % 9), 20 * (i % 10), 15 * (i % 12));
            wm->setString(w, XCB_ATOM_WM_CLASS, QByteArray("editor\0Editor\0", 14));
            wm->setCardinals(w, "_NET_FRAME_EXTENTS", {1, 1, 28, 1});
            if (i % 10 == 0) wm->setAtoms(w, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
            bottomToTop.append(w);
        }
        windows = bottomToTop;
        wm->setStacking(bottomToTop);
        wm->setActive(bottomToTop.last());
        wm->sync();
        backend = std::make_shared<X11WindowListBackend>(server.display());
        WindowList::setBackend(backend);
        return WindowList::onScreenWindows().size() == kWindows;
    }
};

Desktop* desktop = nullptr;

void BM_FrontmostAndWindowList(benchmark::State& state)
{
    if (!desktop) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    for (auto _ : state) {
        const auto pid = WindowList::activeWindowProcessIdentifier();
        const auto windows = WindowList::onScreenWindows(DesktopElements::Exclude);
        benchmark::DoNotOptimize(pid);
        benchmark::DoNotOptimize(windows.constData());
    }
    state.counters["windows"] = kWindows;
}
BENCHMARK(BM_FrontmostAndWindowList)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrontmostAndWindowListAfterATitleChange(benchmark::State& state)
{
    if (!desktop) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    const xcb_window_t active = desktop->windows.last();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desktop->wm->setTitle(active, QStringLiteral("Document %1 — Editor").arg(++n));
        desktop->wm->sync();
        state.ResumeTiming();
        const auto pid = WindowList::activeWindowProcessIdentifier();
        const auto windows = WindowList::onScreenWindows(DesktopElements::Exclude);
        benchmark::DoNotOptimize(pid);
        benchmark::DoNotOptimize(windows.constData());
    }
}
BENCHMARK(BM_FrontmostAndWindowListAfterATitleChange)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FirstRead(benchmark::State& state)
{
    if (!desktop) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_shared<X11WindowListBackend>(desktop->server.display());
        fresh->screenFrames(); // connected
        state.ResumeTiming();
        const auto active = fresh->activeWindow();
        const auto windows = fresh->windows();
        benchmark::DoNotOptimize(active);
        benchmark::DoNotOptimize(windows.constData());
    }
}
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor: one property request and its reply on a connection of its own.
void BM_ActiveWindowRoundTrip(benchmark::State& state)
{
    if (!desktop) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    xcb_connection_t* c = xcb_connect(desktop->server.display().toLatin1().constData(), nullptr);
    const xcb_window_t root = desktop->wm->root();
    const xcb_atom_t active = desktop->wm->atom("_NET_ACTIVE_WINDOW");
    for (auto _ : state) {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1), nullptr);
        benchmark::DoNotOptimize(reply);
        std::free(reply);
    }
    xcb_disconnect(c);
}
BENCHMARK(BM_ActiveWindowRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Desktop x11;
    if (x11.setUp()) desktop = &x11;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [name, label] :
         {std::pair{"BM_FrontmostAndWindowList/real_time", "nothing changed"},
          std::pair{"BM_FrontmostAndWindowListAfterATitleChange/real_time", "after a title change"},
          std::pair{"BM_FirstRead/real_time", "first read"}}) {
        if (const auto ratio = reporter.ratio(name, "BM_ActiveWindowRoundTrip/real_time")) {
            std::printf(
                "frontmost and window list of %d windows, %s: %.1f times one _NET_ACTIVE_WINDOW round trip\n",
                kWindows, label, *ratio);
        }
    }
    WindowList::setBackend(nullptr);
    desktop = nullptr;
    benchmark::Shutdown();
    return 0;
}
