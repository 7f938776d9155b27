#pragma once

#include <QHashFunctions>

namespace ZelmorUI {

// The two kinds of recorded time a list or page can count. The raw values are
// stored and compared, so they never change.
enum class ActivityType : int {
    applicationActivity = 0,
    timeEntry = 1,
};

inline size_t qHash(ActivityType type, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(type), seed);
}

} // namespace ZelmorUI
