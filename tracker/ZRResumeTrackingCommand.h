#pragma once

// The scripting command that resumes paused tracking.
class ZRResumeTrackingCommand {
public:
    // Asks the application's delegate to resume; no result.
    void performDefaultImplementation() const;
};
