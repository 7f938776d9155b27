#pragma once

#include "app/shell/AppDelegate.h"
#include "app/shell/MainWindowController.h"

#include "components/legacy/AnalyticsWrapper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/TestClock.h"
#include "platform/foundation/VirtualDelays.h"
#include "platform/ui/Application.h"
#include "platform/ui/RecordingUrlOpenerBackend.h"
#include "platform/ui/ScriptedAlertPresenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <map>
#include <memory>

namespace apptest {

platform::workspace::RunningApplicationHandle tracker(pid_t pid);

// Everything the delegate reaches outside, recorded: trackers that quit when
// signalled (or never), links, windows made, flushes of the usage events.
struct Fakes {
    bool migrated = false;
    QList<platform::workspace::RunningApplicationHandle> helpers;
    std::map<pid_t, QString> versions;
    QSet<pid_t> neverExit;
    QSet<pid_t> exited;
    std::map<pid_t, int> looks;
    int looksBeforeExit = 3;
    QList<pid_t> signalled;
    int starts = 0;
    int registrations = 0;
    QStringList links;
    // What was shown when each link arrived: "main", "onboarding" or "none".
    QStringList windowsAtLinks;
    int windowsMade = 0;
    int flushes = 0;
    std::shared_ptr<ZelmorUI::DatabaseWrapper> database;
    std::function<platform::ui::ViewController*()> screenTime = [] { return nullptr; };
    std::function<std::optional<ZelmorUI::WhatsNewScreenHandler::Content>()> whatsNew = [] {
        return std::nullopt;
    };
    std::function<std::optional<ZelmorIntegrations::ResumableIntegrationSetup::Effect>()> resume = [] {
        return std::nullopt;
    };
    AppDelegate* delegate = nullptr;

    AppDelegate::Seams seams();
};

// The delegate on an application object, with recorded usage events, scripted
// alerts, a recording link opener, a fixed clock and virtual time.
struct AppDelegateTest : testing::Test {
    AppDelegateTest();
    ~AppDelegateTest() override;

    std::unique_ptr<platform::ui::Application> application = std::make_unique<platform::ui::Application>();
    platform::VirtualDelays delays;
    platform::TestClock clock{QDateTime(QDate(2027, 3, 1), QTime(9, 30), Qt::UTC)};
    platform::Clock* previousClock = nullptr;
    std::shared_ptr<platform::ui::ScriptedAlertPresenter> alerts =
        std::make_shared<platform::ui::ScriptedAlertPresenter>();
    std::shared_ptr<platform::ui::RecordingUrlOpenerBackend> opened =
        std::make_shared<platform::ui::RecordingUrlOpenerBackend>();
    QList<ZelmorLegacy::AnalyticsWrapper::Event> events;
    Fakes fakes;
    std::unique_ptr<AppDelegate> delegate;

    // A new delegate for the next launch (the previous one goes away first).
    AppDelegate& makeDelegate();
    // The three start-up stages, with links that arrive in between.
    void launch(const QStringList& linksDuringLaunch = {});
    // Lets virtual time pass in small steps, running what falls due.
    void pass(std::chrono::milliseconds total);
    static void drainEvents();

    QStringList eventNames() const;
    const ZelmorLegacy::AnalyticsWrapper::Event* event(const QString& name) const;
    ZelmorUI::OnboardingWindowControllerV2* onboarding() const;
};

} // namespace apptest
