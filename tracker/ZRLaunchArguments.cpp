#include "tracker/ZRLaunchArguments.h"

#include "platform/foundation/DispatchOnce.h"

namespace {

struct Registry {
    std::mutex mutex;
    QHash<QString, ZRLaunchArguments::DumpHandler> handlers;
};

Registry& registry()
{
    static Registry instance;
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

void ZRLaunchArguments::registerDumpHandler(const QString& argument, DumpHandler handler)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.handlers.insert(argument, std::move(handler));
}

ZRLaunchArguments::DumpHandler ZRLaunchArguments::dumpHandler(const QString& argument)
{
    static platform::DispatchOnce once;
    once([] { registerBuiltInDumpHandlers(); });
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.handlers.value(argument);
}

void ZRLaunchArguments::registerBuiltInDumpHandlers()
{
    // The window, icon and power-management dumps join here as their parts of the
    // tracker are built; until then those arguments start the tracker normally.
}
