#pragma once

#include "PowerManagementTestSupport.h"

#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/HelperPreferences.h"
#include "components/ui/ActivityWriter.h"
#include "components/ui/AddOrEditTaskActivityController.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "platform/notifications/InMemoryBackend.h"
#include "platform/notifications/NotificationCenter.h"
#include "shared/ZRActivity.h"
#include "tracker/calls/RunningCallDetector.h"

#include <QMutex>
#include <QMutexLocker>

#include <memory>
#include <vector>

// Remembers every editor it is asked to show; the test answers it.
class ScriptedEditor : public ZelmorUI::TaskActivityEditor {
public:
    struct Shown {
        ZelmorUI::TaskActivityEditorRequest request;
        Completion completion;
    };

    void present(const ZelmorUI::TaskActivityEditorRequest& request, Completion completion) override
    {
        shown.push_back({request, std::move(completion)});
    }

    // Confirms the last editor with what it showed.
    void confirmLast()
    {
        ASSERT_FALSE(shown.empty());
        shown.back().completion(shown.back().request.values);
    }

    std::vector<Shown> shown;
};

// A running application holding audio assertions, as the detector reads them.
struct CallHolder {
    qint32 pid = 0;
    std::optional<QString> bundleIdentifier; // none: no application behind the process
    QString name;
    bool separateAudio = false;
    QString processName = QStringLiteral("holder");
};

// The detector over in-memory assertions, workspace and notifications, the
// shared store with a running-entry manager, scripted editors, the test clock
// and recorded usage events (only those that are always sent).
class CallDetectorTest : public PowerManagementTest {
protected:
    void SetUp() override
    {
        PowerManagementTest::SetUp();
        notifications = std::make_shared<platform::notifications::InMemoryBackend>();
        platform::notifications::NotificationCenter::shared().setBackend(notifications);
        wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
        ASSERT_TRUE(wrapper);
        writer = std::make_shared<ZelmorUI::ActivityWriter>();
        manager = std::make_shared<ZelmorUI::OngoingTaskActivityManager>();
        manager->setEditor(managerEditor);
        writer->setOngoingTaskActivityManager(manager);
        wrapper->setActivityWriter(writer);
        ZelmorUI::setPopoverSubstituteEditor(editor);
        ZelmorLegacy::AnalyticsWrapper::setTestSink(
            [this](const ZelmorLegacy::AnalyticsWrapper::Event& event) {
                if (event.samplingFrequency && *event.samplingFrequency < 1.0) return;
                QMutexLocker lock(&eventsMutex);
                events.push_back(event);
            });
        detector = std::make_unique<RunningCallDetector>();
    }

    void TearDown() override
    {
        detector.reset();
        ZelmorLegacy::AnalyticsWrapper::setTestSink({});
        ZelmorUI::setPopoverSubstituteEditor(nullptr);
        if (wrapper) wrapper->setActivityWriter(nullptr);
        platform::notifications::NotificationCenter::shared().setBackend(nullptr);
        PowerManagementTest::TearDown();
    }

    static ZelmorLegacy::HelperPreferences& preferences()
    {
        return ZelmorLegacy::HelperPreferences::sharedInstance();
    }

    // The processes hold these assertions from now on (none: no assertions at all).
    void hold(const QList<CallHolder>& holders)
    {
        QVariantMap dictionary;
        QList<platform::workspace::RunningApplicationHandle> applications;
        for (const CallHolder& holder : holders) {
            auto assertion = [&](const QVariantList& resources) {
                return QVariantMap{
                    {QStringLiteral("AssertLevel"), qint64(255)},
                    {QStringLiteral("AssertType"), QStringLiteral("PreventUserIdleSystemSleep")},
                    {QStringLiteral("Process Name"), holder.processName},
                    {QStringLiteral("ResourcesUsed"), resources}};
            };
            QVariantList list;
            if (holder.separateAudio)
                list << assertion({QStringLiteral("audio-in")}) << assertion({QStringLiteral("audio-out")});
            else
                list << assertion({QStringLiteral("audio-in"), QStringLiteral("audio-out")});
            dictionary.insert(QString::number(holder.pid), list);
            if (holder.bundleIdentifier) {
                platform::workspace::RunningApplication application;
                application.processIdentifier = holder.pid;
                application.bundleIdentifier = holder.bundleIdentifier;
                application.localizedName = holder.name;
                applications.append(platform::workspace::makeRunningApplication(application));
            }
        }
        setDictionary(dictionary);
        workspace->setRunningApplications(applications);
    }

    static CallHolder zoom()
    {
        return {fakePid(1), QStringLiteral("us.zoom.xos"), QStringLiteral("zoom.us")};
    }
    // An application without a known service whose audio was recorded separately.
    static CallHolder example()
    {
        return {fakePid(2), QStringLiteral("org.example.Talk"), QStringLiteral("Example"), true};
    }

    void sample(ZRActivity* activity = nullptr) { detector->updateCallStatusForActivity(activity); }
    void advance(qint64 milliseconds) { clock.advance(std::chrono::milliseconds(milliseconds)); }

    // Holds the calls from now for `milliseconds`, sampling at the start and the
    // end, then lets them end.
    void runCall(const QList<CallHolder>& holders, qint64 milliseconds)
    {
        hold(holders);
        sample();
        advance(milliseconds);
        sample();
        hold({});
        advance(2300);
        sample();
    }

    std::vector<ZelmorLegacy::AnalyticsWrapper::Event> eventsNamed(const QString& name)
    {
        QMutexLocker lock(&eventsMutex);
        std::vector<ZelmorLegacy::AnalyticsWrapper::Event> found;
        for (const auto& event : events)
            if (event.name == name) found.push_back(event);
        return found;
    }

    std::vector<ZelmorDatabase::TaskActivity> entries() const
    {
        return wrapper->db()->taskActivities({0, 1e10});
    }

    std::shared_ptr<platform::notifications::InMemoryBackend> notifications;
    std::shared_ptr<ZelmorUI::DatabaseWrapper> wrapper;
    std::shared_ptr<ZelmorUI::ActivityWriter> writer;
    std::shared_ptr<ZelmorUI::OngoingTaskActivityManager> manager;
    std::shared_ptr<ScriptedEditor> editor = std::make_shared<ScriptedEditor>();
    std::shared_ptr<ScriptedEditor> managerEditor = std::make_shared<ScriptedEditor>();
    std::unique_ptr<RunningCallDetector> detector;
    QMutex eventsMutex;
    std::vector<ZelmorLegacy::AnalyticsWrapper::Event> events;
};
