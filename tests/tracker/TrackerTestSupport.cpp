#include "tests/tracker/TrackerTestSupport.h"

#include "platform/foundation/Log.h"

namespace tracker_test {

bool logContains(const QString& text)
{
    QFile file(platform::log::logFilePath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    return QString::fromUtf8(file.readAll()).contains(text);
}

TrackerTest::TrackerTest()
{
    platform::ui::Alert::setPresenter(alerts);
    platform::ui::KeyGrabber::setShared(keys);
    ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(true);
    writeBuild(QStringLiteral("100"));
    // The relaunch checks that its launcher is there.
    QFile launcher(bundle.filePath(ZRHelperBundle::launcherName()));
    if (launcher.open(QIODevice::WriteOnly)) launcher.write("#!/bin/sh\n");
    launcher.close();
    launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TrackerTest::~TrackerTest()
{
    delegate.reset();
    ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(std::nullopt);
    platform::ui::Alert::setPresenter(nullptr);
}

void TrackerTest::writeBuild(const QString& build)
{
    QFile file(bundle.filePath(ZRHelperBundle::versionFileName()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(build.toUtf8() + '\n');
}

ZRHelperAppDelegate::Environment TrackerTest::environment()
{
    ZRHelperAppDelegate::Environment env;
    env.loop = &loop;
    env.clock = &clock;
    env.bundlePath = bundle.path();
    env.commandLine = [this] { return commandLine; };
    env.exit = [this](int status) { exits << status; };
    env.sleep = [this](double seconds) { sleeps << seconds; };
    env.openAccessibilityPreferencePane = [this] {
        ++accessibilityPaneOpenings;
        return true;
    };
    env.launchApplication = [this](const QString& identifier) { launchedApplications << identifier; };
    env.dispatchStatusUpdateRequest = [this] { ++statusUpdateRequests; };
    env.runShell = [this](const QStringList& arguments) {
        shellRuns << arguments;
        return shellOutcome;
    };
    env.terminationFlushTimeout = flushTimeout;
    env.relaunchGracePeriod = relaunchGrace;
    return env;
}

ZRHelperAppDelegate& TrackerTest::start(const QStringList& arguments)
{
    delegate = std::make_unique<ZRHelperAppDelegate>(environment());
    application.setDelegate(delegate.get());
    delegate->awakeFromNib(QStringList{QStringLiteral("/opt/zelmor/ZelmorHelper")} + arguments);
    return *delegate;
}

} // namespace tracker_test
