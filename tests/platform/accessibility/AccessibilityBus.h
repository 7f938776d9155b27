#pragma once

// What the test desktops (X11 and Wayland) share: starting at-spi2-core's bus
// launcher on a private session bus and waiting until it hands out the
// accessibility bus, and the environment tweak for Qt programs on them.

#include "tests/platform/xpc/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace zelmor::test {

inline const QString& accessibilityBusLauncher()
{
    static const QString path = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
    return path;
}

// xkbcommon, which Qt's X11 and Wayland platforms load, hands strndup names that
// end at their length rather than at a NUL; the strict string checks of the
// sanitizer take that for an overflow. Only that check is off, and only for the
// program started with this environment.
inline void relaxStrictStringChecks(QProcessEnvironment& environment)
{
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           sanitizer + QStringLiteral(":strict_string_checks=0"));
}

// Starts the launcher in `launcher` and waits until the bus's org.a11y.Bus
// answers with an address; on failure `problem` says why.
inline bool startAccessibilityBus(QProcess& launcher, const QProcessEnvironment& environment, PrivateBus& bus,
                                  const QString& probeName, QString& problem)
{
    launcher.setProcessEnvironment(environment);
    launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launcher.setStandardOutputFile(QProcess::nullDevice());
    launcher.start(accessibilityBusLauncher(), {QStringLiteral("--launch-immediately")});
    if (!launcher.waitForStarted(5000)) {
        problem = QStringLiteral("the bus launcher did not start");
        return false;
    }
    QDBusConnection probe = bus.connect(probeName);
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && launcher.state() == QProcess::Running) {
        const QDBusMessage reply = probe.call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
            QDBus::Block, 1000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().value(0).toString().isEmpty())
            return true;
        QThread::msleep(50);
    }
    problem = QStringLiteral("the accessibility bus did not come up");
    return false;
}

// Ends a helper process, killing it when it does not end within 5 s.
inline void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace zelmor::test
