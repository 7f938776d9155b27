#pragma once

// A Wayland session of the test's own, with no X server: weston's headless
// backend with a seat of ours (tests/support/weston), a private session bus, and the accessibility bus
// at-spi2-core's launcher starts on it. This process becomes a client of that session: its WAYLAND_DISPLAY,
// session bus and XDG_RUNTIME_DIR point there and DISPLAY is unset. Made once per test process, on first use.

#include "tests/platform/accessibility/AccessibilityBus.h"
#include "tests/platform/xpc/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <memory>

namespace zelmor::test {

class WaylandTestDesktop {
public:
    static WaylandTestDesktop& instance()
    {
        static WaylandTestDesktop* desktop = nullptr;
        if (!desktop) {
            desktop = new WaylandTestDesktop();
            qAddPostRoutine([] { delete desktop; });
        }
        return *desktop;
    }

    bool isReady() const { return m_ready; }
    QString problem() const { return m_problem; }
    // The X server of the session's X11 programs (XWayland); empty without one.
    QString xwaylandDisplay() const { return m_xwaylandDisplay; }

    // For a Qt program of this session, with its accessibility switched on.
    QProcessEnvironment applicationEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        relaxStrictStringChecks(environment);
        return environment;
    }

private:
    WaylandTestDesktop()
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty()) {
            m_problem = QStringLiteral("weston is not installed");
            return;
        }
#ifndef ZELMOR_WESTON_TEST_SEAT
        m_problem = QStringLiteral("weston's plugin headers (libweston-10-dev) were not there at build time");
        return;
#else
        const QString seat = QStringLiteral(ZELMOR_WESTON_TEST_SEAT);
#endif
        if (!QFile::exists(accessibilityBusLauncher())) {
            m_problem = QStringLiteral("at-spi2-core's bus launcher is not installed");
            return;
        }
        m_runtime = testHome() + QStringLiteral("/xdg/runtime");
        QDir().mkpath(m_runtime);
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_socket = QStringLiteral("wayland-zelmor-%1").arg(QCoreApplication::applicationPid());

        m_bus = std::make_unique<PrivateBus>();
        if (!m_bus->isValid()) {
            m_problem = QStringLiteral("no private session bus");
            return;
        }

        QProcessEnvironment environment = applicationEnvironment();
        m_weston.setProcessEnvironment(environment);
        m_weston.setProcessChannelMode(QProcess::SeparateChannels);
        m_weston.setStandardOutputFile(QProcess::nullDevice());
        m_weston.setStandardErrorFile(QString(m_runtime + QStringLiteral("/weston.log")));
        QStringList arguments{QStringLiteral("--backend=headless-backend.so"),
                              QStringLiteral("--socket=") + m_socket,
                              QStringLiteral("--idle-time=0"),
                              QStringLiteral("--no-config"),
                              QStringLiteral("--width=1024"),
                              QStringLiteral("--height=768"),
                              QStringLiteral("--shell=kiosk-shell.so"),
                              QStringLiteral("--modules=") + seat};
        // X11 programs beside, where Xwayland is installed.
        if (!QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty())
            arguments << QStringLiteral("--xwayland");
        m_weston.start(weston, arguments);
        const QString socketPath = QString(m_runtime + QLatin1Char('/') + m_socket);
        const QDeadlineTimer westonDeadline(15000);
        while (!QFileInfo::exists(socketPath) && !westonDeadline.hasExpired() &&
               m_weston.state() != QProcess::NotRunning)
            QThread::msleep(50);
        if (!QFileInfo::exists(socketPath)) {
            m_problem = QStringLiteral("weston did not start");
            return;
        }
        if (!QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty()) {
            // "xserver listening on display :N" once its sockets are there.
            static const QRegularExpression listening(QStringLiteral("listening on display (:[0-9]+)"));
            const QDeadlineTimer xDeadline(10000);
            while (m_xwaylandDisplay.isEmpty() && !xDeadline.hasExpired()) {
                QFile log(QString(m_runtime + QStringLiteral("/weston.log")));
                if (log.open(QIODevice::ReadOnly))
                    m_xwaylandDisplay = listening.match(QString::fromUtf8(log.readAll())).captured(1);
                if (m_xwaylandDisplay.isEmpty()) QThread::msleep(50);
            }
        }

        if (!startAccessibilityBus(m_launcher, environment, *m_bus, QStringLiteral("wayland-atspi-probe"),
                                   m_problem))
            return;
        m_bus->becomeSessionBus();
        qunsetenv("AT_SPI_BUS_ADDRESS");
        qunsetenv("DISPLAY");
        qputenv("WAYLAND_DISPLAY", m_socket.toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_runtime.toUtf8());
        m_ready = true;
    }

    ~WaylandTestDesktop()
    {
        stopProcess(m_launcher);
        stopProcess(m_weston);
    }

    QString m_runtime;
    QString m_socket;
    QString m_xwaylandDisplay;
    std::unique_ptr<PrivateBus> m_bus;
    QProcess m_weston;
    QProcess m_launcher;
    QString m_problem;
    bool m_ready = false;
};

} // namespace zelmor::test
