#include "tracker/ZRSamplingLoop.h"

#include "components/ui/InfoLogger.h"

namespace {

class InfoLoggerSamplingLoop : public ZRSamplingLoop {
public:
    explicit InfoLoggerSamplingLoop(ZelmorUI::InfoLogger& logger) : m_logger(logger) {}

    void setPresenter(ZelmorUI::InfoLoggerPresenter* presenter) override { m_logger.setPresenter(presenter); }
    void setInfoExtractor(ZelmorUI::InfoLoggerExtractor* extractor) override
    {
        m_logger.setInfoExtractor(extractor);
    }
    void setCallDetector(ZelmorUI::InfoLoggerCallDetector* detector) override
    {
        m_logger.setCallDetector(detector);
    }
    bool shouldTrack() const override { return m_logger.shouldTrack(); }
    void setShouldTrack(bool shouldTrack) override { m_logger.setShouldTrack(shouldTrack); }
    bool appearsActive() const override { return m_logger.appearsActive(); }
    void statusItemClicked() override { m_logger.statusItemClicked(); }
    bool prepareForShutdown() override { return m_logger.prepareForShutdown(); }
    bool flushSynchronously(std::chrono::milliseconds timeout) override
    {
        return m_logger.flushSynchronously(timeout);
    }

private:
    ZelmorUI::InfoLogger& m_logger;
};

} // namespace

ZRSamplingLoop& ZRSamplingLoop::shared()
{
    static InfoLoggerSamplingLoop* loop = new InfoLoggerSamplingLoop(ZelmorUI::InfoLogger::sharedInstance());
    return *loop;
}

std::unique_ptr<ZRSamplingLoop> ZRSamplingLoop::over(ZelmorUI::InfoLogger& logger)
{
    return std::make_unique<InfoLoggerSamplingLoop>(logger);
}
