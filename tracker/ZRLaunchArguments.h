#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the tracker's launch arguments ask for. The first argument after the
// program path decides; the one after it is its operand. A dump argument
// without its operand, and any other argument, mean a normal start.
class ZRLaunchArguments {
public:
    enum class Mode {
        normalStart,
        fromCrashRecovery,
        dumpPMAssertions,
        dumpApplicationWindows,
        dumpApplicationIcon
    };

    struct Decision {
        Mode mode = Mode::normalStart;
        QString argument; // the deciding argument, empty for a normal start
        QString operand;  // the dump's operand where it takes one
        bool operator==(const Decision&) const = default;
    };

    static QString fromCrashRecoveryArgument() { return QStringLiteral("--fromCrashRecovery"); }
    static QString dumpPMAssertionsArgument() { return QStringLiteral("--dumpPMAssertions"); }
    static QString dumpApplicationWindowsArgument() { return QStringLiteral("--dumpApplicationWindows"); }
    static QString dumpApplicationIconArgument() { return QStringLiteral("--dumpApplicationIcon"); }

    // `arguments` starts with the program path, as QCoreApplication::arguments().
    static Decision decide(const QStringList& arguments);

    // The dumps live with the parts that read what they dump; each is registered
    // by argument here and answers the exit status of its mode. A dump argument
    // without a handler starts normally.
    using DumpHandler = std::function<int(const QString& operand)>;
    static void registerDumpHandler(const QString& argument, DumpHandler handler);
    // The handler of a dump argument, or an empty function. The built-in dumps
    // are registered before the first lookup.
    static DumpHandler dumpHandler(const QString& argument);

    struct Registry;

private:
    static Registry& registry();
    static void registerBuiltInDumpHandlers();
};
