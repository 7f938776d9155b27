#pragma once

#include "tracker/ZRHelperAppDelegate.h"
#include "tracker/ZRHelperBundle.h"
#include "tracker/ZRSamplingLoop.h"

#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/ZRHelper.h"
#include "platform/foundation/TestClock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/InMemoryKeyGrabber.h"
#include "platform/ui/KeyGrabber.h"
#include "platform/ui/ScriptedAlertPresenter.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tracker_test {

// Stands in for the sampling loop: remembers what the delegate set and asked.
class FakeSamplingLoop : public ZRSamplingLoop {
public:
    void setPresenter(ZelmorUI::InfoLoggerPresenter* p) override { presenter = p; }
    void setInfoExtractor(ZelmorUI::InfoLoggerExtractor* e) override { extractor = e; }
    void setCallDetector(ZelmorUI::InfoLoggerCallDetector* d) override { callDetector = d; }
    bool shouldTrack() const override { return tracking; }
    void setShouldTrack(bool value) override
    {
        tracking = value;
        shouldTrackWrites << value;
    }
    bool appearsActive() const override { return active.value_or(tracking); }
    void statusItemClicked() override { ++clicks; }
    bool prepareForShutdown() override
    {
        ++shutdownRequests;
        return flushStarts;
    }
    bool flushSynchronously(std::chrono::milliseconds) override
    {
        ++synchronousFlushes;
        return true;
    }

    ZelmorUI::InfoLoggerPresenter* presenter = nullptr;
    ZelmorUI::InfoLoggerExtractor* extractor = nullptr;
    ZelmorUI::InfoLoggerCallDetector* callDetector = nullptr;
    bool tracking = false;
    QList<bool> shouldTrackWrites;
    std::optional<bool> active;
    int clicks = 0;
    int shutdownRequests = 0;
    int synchronousFlushes = 0;
    bool flushStarts = false;
};

// Usage events, as the delegate sent them (from any thread).
class EventRecorder {
public:
    EventRecorder()
    {
        ZelmorLegacy::AnalyticsWrapper::setTestSink(
            [this](const ZelmorLegacy::AnalyticsWrapper::Event& event) {
                QMutexLocker locker(&m_mutex);
                m_events << event;
            });
    }
    ~EventRecorder() { ZelmorLegacy::AnalyticsWrapper::setTestSink({}); }

    QList<ZelmorLegacy::AnalyticsWrapper::Event> named(const QString& name) const
    {
        QMutexLocker locker(&m_mutex);
        QList<ZelmorLegacy::AnalyticsWrapper::Event> found;
        for (const auto& event : m_events)
            if (event.name == name) found << event;
        return found;
    }

private:
    mutable QMutex m_mutex;
    QList<ZelmorLegacy::AnalyticsWrapper::Event> m_events;
};

// Whether the program's log file (where start-up sends every message) holds the text.
bool logContains(const QString& text);

// A delegate with everything that would leave the test replaced: the loop, the
// clock, alerts, exits, sleeps, the shell and launching other programs.
class TrackerTest : public testing::Test {
protected:
    TrackerTest();
    ~TrackerTest() override;

    ZRHelperAppDelegate::Environment environment();
    // Creates the delegate and runs start-up with the given arguments after the program path.
    ZRHelperAppDelegate& start(const QStringList& arguments = {});
    platform::UserDefaults& defaults() { return *platform::UserDefaults::standard(); }
    void writeBuild(const QString& build);

    platform::ui::Application application;
    std::shared_ptr<platform::ui::ScriptedAlertPresenter> alerts =
        std::make_shared<platform::ui::ScriptedAlertPresenter>();
    std::shared_ptr<platform::ui::InMemoryKeyGrabber> keys =
        std::make_shared<platform::ui::InMemoryKeyGrabber>();
    FakeSamplingLoop loop;
    platform::TestClock clock{QDateTime(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC)};
    QTemporaryDir bundle;
    EventRecorder events;

    std::optional<QString> commandLine = QStringLiteral("/opt/zelmor/ZelmorHelper");
    QList<int> exits;
    QList<double> sleeps;
    int accessibilityPaneOpenings = 0;
    QStringList launchedApplications;
    int statusUpdateRequests = 0;
    QList<QStringList> shellRuns;
    ZRHelperAppDelegate::ShellOutcome shellOutcome{true, {}, 0, {}};
    std::chrono::milliseconds flushTimeout{5000};
    std::chrono::milliseconds relaunchGrace{20000};

    std::unique_ptr<ZRHelperAppDelegate> delegate;
};

} // namespace tracker_test
