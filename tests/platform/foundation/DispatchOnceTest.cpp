#include "platform/foundation/DispatchOnce.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(DispatchOnce, RunsOnceWhenManyThreadsMeetOnFirstUse)
{
    platform::DispatchOnce once;
    std::atomic<int> runs = 0;
    std::atomic<int> sawInitialised = 0;
    std::atomic<bool> initialised = false;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            once([&] {
                std::this_thread::sleep_for(20ms);
                ++runs;
                initialised = true;
            });
            // Nobody returns before the initialisation has finished.
            if (initialised) ++sawInitialised;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sawInitialised, 8);
}
