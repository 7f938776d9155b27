#include "tracker/ZRLaunchArguments.h"

#include "tracker/accessibility/AccessibilityDumper.h"
#include "tracker/calls/PowerManagementDumper.h"

#include "platform/foundation/DispatchOnce.h"

#include <QHash>

#include <mutex>

struct ZRLaunchArguments::Registry {
    std::mutex mutex;
    QHash<QString, ZRLaunchArguments::DumpHandler> handlers;
};

namespace {

ZRLaunchArguments::Registry& registryStorage()
{
    static ZRLaunchArguments::Registry instance;
    return instance;
}

} // namespace

ZRLaunchArguments::Decision ZRLaunchArguments::decide(const QStringList& arguments)
{
    if (arguments.size() < 2) return {};
    const QString& first = arguments.at(1);
    // How many arguments after the program path each mode needs.
    struct Entry {
        QString argument;
        Mode mode;
        int needs;
    };
    const Entry table[] = {
        {fromCrashRecoveryArgument(), Mode::fromCrashRecovery, 1},
        {dumpPMAssertionsArgument(), Mode::dumpPMAssertions, 1},
        {dumpApplicationWindowsArgument(), Mode::dumpApplicationWindows, 2},
        {dumpApplicationIconArgument(), Mode::dumpApplicationIcon, 2},
    };
    for (const Entry& entry : table) {
        if (first != entry.argument) continue;
        if (arguments.size() - 1 < entry.needs) return {};
        return {entry.mode, first, entry.needs >= 2 ? arguments.at(2) : QString()};
    }
    return {};
}

ZRLaunchArguments::Registry& ZRLaunchArguments::registry()
{
    // The built-in dumps first, so that a later registration replaces them.
    static platform::DispatchOnce once;
    once([] { registerBuiltInDumpHandlers(); });
    return registryStorage();
}

void ZRLaunchArguments::registerDumpHandler(const QString& argument, DumpHandler handler)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.handlers.insert(argument, std::move(handler));
}

ZRLaunchArguments::DumpHandler ZRLaunchArguments::dumpHandler(const QString& argument)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.handlers.value(argument);
}

void ZRLaunchArguments::registerBuiltInDumpHandlers()
{
    auto& handlers = registryStorage().handlers;
    handlers.insert(dumpPMAssertionsArgument(), [](const QString&) {
        PowerManagementDumper::dumpPowerManagementAssertions();
        return 0;
    });
    handlers.insert(dumpApplicationWindowsArgument(), [](const QString& bundleIdentifier) {
        return AccessibilityDumper::dumpWindowsForApplicationWithBundleIdentifier(bundleIdentifier);
    });
    handlers.insert(dumpApplicationIconArgument(), [](const QString& possibleBundleIdentifier) {
        return AccessibilityDumper::dumpIconForApplicationWithPossibleBundleIdentifier(
            possibleBundleIdentifier);
    });
}
