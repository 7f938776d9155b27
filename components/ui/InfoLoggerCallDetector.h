#pragma once

#include <QString>

#include <optional>

class ZRActivity;

namespace ZelmorUI {

// Detects calls and meetings from what every sample shows.
class InfoLoggerCallDetector {
public:
    virtual ~InfoLoggerCallDetector() = default;

    virtual bool hasRunningCall() = 0;
    // A text naming the running calls, or none when there is none.
    virtual std::optional<QString> descriptionOfRunningCalls() = 0;
    // Once per sample, on the sampling loop's thread; the activity may be absent.
    virtual void updateCallStatusForActivity(ZRActivity* activity) = 0;
};

} // namespace ZelmorUI
