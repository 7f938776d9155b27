#pragma once

#include <chrono>
#include <memory>

namespace ZelmorUI {
class InfoLogger;
class InfoLoggerCallDetector;
class InfoLoggerExtractor;
class InfoLoggerPresenter;
} // namespace ZelmorUI

// What the tracker's delegate uses of ZelmorUI's sampling loop. The delegate
// talks to the loop only through this, so tests can stand in for the loop.
class ZRSamplingLoop {
public:
    virtual ~ZRSamplingLoop() = default;

    virtual void setPresenter(ZelmorUI::InfoLoggerPresenter* presenter) = 0;
    virtual void setInfoExtractor(ZelmorUI::InfoLoggerExtractor* extractor) = 0;
    virtual void setCallDetector(ZelmorUI::InfoLoggerCallDetector* detector) = 0;

    virtual bool shouldTrack() const = 0;
    virtual void setShouldTrack(bool shouldTrack) = 0;
    virtual bool appearsActive() const = 0;

    virtual void statusItemClicked() = 0;
    // True when a final flush has started; its end is announced with the writer's
    // flushAndSyncFinishedNotification on the process's notification centre.
    virtual bool prepareForShutdown() = 0;
    // The final flush, waited for at most `timeout`: the process ends without
    // returning to its event loop. True when it finished.
    virtual bool flushSynchronously(std::chrono::milliseconds timeout) = 0;

    // The loop of this process, InfoLogger.sharedInstance.
    static ZRSamplingLoop& shared();
    // An adapter over a given loop (which must outlive it).
    static std::unique_ptr<ZRSamplingLoop> over(ZelmorUI::InfoLogger& logger);
};
