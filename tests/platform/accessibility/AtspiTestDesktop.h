#pragma once

// A desktop of the test's own for AT-SPI: an X server (Xvfb), a private
// session bus, and the accessibility bus that at-spi2-core's launcher starts
// on it. Made once per test process, on first use, and taken down when the
// application ends; this process reads the accessibility bus through it.

#include "tests/platform/accessibility/AccessibilityBus.h"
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
        relaxStrictStringChecks(environment);
        return environment;
    }

private:
    AtspiTestDesktop()
    {
        m_runtime = testHome() + QStringLiteral("/xdg/runtime");
        QDir().mkpath(m_runtime);
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        if (!QFile::exists(accessibilityBusLauncher())) {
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
        return startAccessibilityBus(m_launcher, launcherEnvironment, *m_bus, QStringLiteral("atspi-probe"),
                                     m_problem);
    }

    void stopLauncher() { stopProcess(m_launcher); }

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
