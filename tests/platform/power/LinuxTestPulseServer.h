#pragma once

// A PulseAudio server of the test's own, with a null output and a null input
// and nothing else: no hardware, no session bus, no cookie. Stopped with the
// object.

#include "platform/power/PulseAudioClient.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace zelmor::test {

class PulseServer {
public:
    static constexpr const char* speaker = "zelmor_speaker";
    static constexpr const char* microphone = "zelmor_microphone";

    PulseServer()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty()) {
            m_problem = QStringLiteral("pulseaudio is not installed");
            return;
        }
        if (!m_dir.isValid()) return;
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_socket = m_dir.filePath(QStringLiteral("native"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        // Tests run side by side: keep each server off the shared session bus.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("PULSE_SERVER"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);

        QStringList arguments{
            QStringLiteral("--daemonize=no"),
            QStringLiteral("-n"),
            QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--use-pid-file=no"),
            QStringLiteral("--disable-shm=yes"),
            QStringLiteral("--log-target=stderr"),
            QStringLiteral("--load=module-null-sink sink_name=%1").arg(QLatin1String(speaker)),
            QStringLiteral("--load=module-null-source source_name=%1").arg(QLatin1String(microphone)),
            QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(m_socket)};
        // As root the server warns but runs as a per-user server when told so.
        if (geteuid() == 0) arguments << QStringLiteral("--system=false");
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(5000)) {
            m_problem = QStringLiteral("pulseaudio did not start");
            return;
        }
        const QDeadlineTimer deadline(15000);
        platform::power::PulseAudioClient client;
        qputenv("PULSE_SERVER", address().toUtf8());
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (QFile::exists(m_socket) && client.streams(1000)) {
                m_ready = true;
                return;
            }
            QThread::msleep(50);
        }
        m_problem =
            QStringLiteral("pulseaudio did not answer: ") + QString::fromLocal8Bit(m_process.readAll());
    }

    ~PulseServer()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Ready for clients; the process's PULSE_SERVER points at it.
    bool isReady() const { return m_ready; }
    QString problem() const { return m_problem; }
    QString address() const { return QStringLiteral("unix:") + m_socket; }

    // pacat (playback) or parec (capture) of a named stream, which names the
    // given process as its owner.
    void startStream(QProcess& process, bool capture, const QString& device, const QString& name,
                     qint64 ownerPid) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), address());
        process.setProcessEnvironment(environment);
        if (capture)
            process.setStandardOutputFile(QProcess::nullDevice());
        else
            process.setStandardInputFile(QStringLiteral("/dev/zero"));
        process.start(capture ? QStringLiteral("parec") : QStringLiteral("pacat"),
                      {QStringLiteral("--raw"), QStringLiteral("--device=") + device,
                       QStringLiteral("--stream-name=") + name,
                       QStringLiteral("--property=application.process.id=%1").arg(ownerPid)});
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_socket;
    QString m_problem;
    bool m_ready = false;
};

} // namespace zelmor::test
