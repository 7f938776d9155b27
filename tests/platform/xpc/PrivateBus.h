#pragma once

// A session bus of our own for a test: a dbus-daemon with a configuration that
// may name service folders (activation files), stopped when the object goes.

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace zelmor::test {

class PrivateBus {
public:
    explicit PrivateBus(const QStringList& serviceDirectories = {})
    {
        if (!m_dir.isValid()) return;
        QString config =
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig>\n  <type>session</type>\n  <listen>unix:dir=%1</listen>\n"
                "  <auth>EXTERNAL</auth>\n")
                .arg(m_dir.path());
        for (const QString& dir : serviceDirectories)
            config += QStringLiteral("  <servicedir>%1</servicedir>\n").arg(dir);
        config += QStringLiteral(
            "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
        const QString path = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(config.toUtf8());
        file.close();

        m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + path, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000)) return;
        while (!m_daemon.canReadLine()) {
            if (!m_daemon.waitForReadyRead(5000)) return;
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

    ~PrivateBus()
    {
        for (const QString& name : m_connectionNames)
            QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) {
                m_daemon.kill();
                m_daemon.waitForFinished();
            }
        }
    }

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isValid() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }

    // A new connection of this process to the bus (its own unique name).
    QDBusConnection connect(const QString& name)
    {
        m_connectionNames << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

    // Makes the bus this process's and its children's session bus; call it before
    // the first use of QDBusConnection::sessionBus().
    void becomeSessionBus() const { qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8()); }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connectionNames;
};

} // namespace zelmor::test
