#pragma once

// A desktop of the test's own for AT-SPI: an X server (Xvfb), a private
// session bus, and the accessibility bus that at-spi2-core's launcher starts
// on it. Made once per test process, on first use, and taken down when the
// application ends; this process reads the accessibility bus through it.

#include "tests/platform/xpc/PrivateBus.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <memory>

namespace zelmor::test {

class AtspiTestDesktop {
public:
    static AtspiTestDesktop& instance()
    {
        static AtspiTestDesktop* desktop = nullptr;
        if (!desktop) {
            desktop = new AtspiTestDesktop();
            // Down with the application, while Qt can still wait for processes.
            qAddPostRoutine([] { delete desktop; });
        }
        return *desktop;
    }

    bool isReady() const { return m_ready; }
    // The X server of this desktop (":N").
    QString display() const { return m_display; }

    // Ends the accessibility bus (its launcher) and starts a new one, as a
    // desktop does when the launcher restarts; true once it answers again.
    bool restartAccessibilityBus()
    {
        stopLauncher();
        return startLauncher();
    }
    QString problem() const { return m_problem; }

    // For an application of this desktop: its X server, its session bus, and
    // Qt's accessibility switched on.
    QProcessEnvironment applicationEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        // xkbcommon, which Qt's X11 platform loads, hands strndup names that
        // end at their length rather than at a NUL; the strict string checks of
        // the sanitizer take that for an overflow. Only that check is off, and only
        // for the window.
        const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        if (!sanitizer.isEmpty())
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               sanitizer + QStringLiteral(":strict_string_checks=0"));
        return environment;
    }

private:
    AtspiTestDesktop()
    {
        m_runtime = testHome() + QStringLiteral("/xdg/runtime");
        QDir().mkpath(m_runtime);
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QString launcher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
        if (!QFile::exists(launcher)) {
            m_problem = QStringLiteral("at-spi2-core's bus launcher is not installed");
            return;
        }
        if (!startXvfb()) return;
        m_bus = std::make_unique<PrivateBus>();
        if (!m_bus->isValid()) {
            m_problem = QStringLiteral("no private session bus");
            return;
        }

        if (!startLauncher()) return;
        // This process finds the accessibility bus through its session bus,
        // as the tracker does.
        m_bus->becomeSessionBus();
        qunsetenv("AT_SPI_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        m_ready = true;
    }

    bool startLauncher()
    {
        // The launcher keeps the desktop's accessibility switch in GSettings; the
        // test's bus has no dconf, so it is kept in memory.
        QProcessEnvironment launcherEnvironment = applicationEnvironment();
        launcherEnvironment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        m_launcher.setProcessEnvironment(launcherEnvironment);
        m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_launcher.setStandardOutputFile(QProcess::nullDevice());
        m_launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                         {QStringLiteral("--launch-immediately")});
        if (!m_launcher.waitForStarted(5000)) {
            m_problem = QStringLiteral("the bus launcher did not start");
            return false;
        }
        QDBusConnection probe = m_bus->connect(QStringLiteral("atspi-probe"));
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && m_launcher.state() == QProcess::Running) {
            const QDBusMessage reply =
                probe.call(QDBusMessage::createMethodCall(
                               QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                               QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                           QDBus::Block, 1000);
            if (reply.type() == QDBusMessage::ReplyMessage &&
                !reply.arguments().value(0).toString().isEmpty())
                return true;
            QThread::msleep(50);
        }
        m_problem = QStringLiteral("the accessibility bus did not come up");
        return false;
    }

    void stopLauncher()
    {
        if (m_launcher.state() == QProcess::NotRunning) return;
        m_launcher.terminate();
        if (!m_launcher.waitForFinished(5000)) {
            m_launcher.kill();
            m_launcher.waitForFinished();
        }
    }

    bool startXvfb()
    {
        m_xvfb = std::make_unique<XvfbServer>();
        m_display = m_xvfb->display();
        if (m_display.isEmpty()) m_problem = m_xvfb->problem();
        return !m_display.isEmpty();
    }

    ~AtspiTestDesktop()
    {
        stopLauncher();
        m_xvfb.reset();
    }

private:
    std::unique_ptr<XvfbServer> m_xvfb;
    QString m_display;
    QString m_runtime;
    std::unique_ptr<PrivateBus> m_bus;
    QProcess m_launcher;
    QString m_problem;
    bool m_ready = false;
};

} // namespace zelmor::test
