#pragma once

// A private X server for one test (or benchmark): Xvfb picks a free display
// itself (-displayfd), so parallel tests never race for a display number.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace zelmor::test {

class XvfbServer {
public:
    explicit XvfbServer(const QString& screen = QStringLiteral("1024x768x24"))
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            m_problem = QStringLiteral("Xvfb is not installed");
            return;
        }
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                  QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), screen});
        if (m_process.waitForStarted(5000)) {
            const QDeadlineTimer deadline(10000);
            while (!m_process.canReadLine() && m_process.state() == QProcess::Running && !deadline.hasExpired())
                m_process.waitForReadyRead(100);
            const QByteArray line = m_process.readLine().trimmed();
            if (!line.isEmpty()) m_display = QStringLiteral(":") + QString::fromLatin1(line);
        }
        if (m_display.isEmpty()) m_problem = QStringLiteral("Xvfb did not start");
    }
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server could not be started (problem() says why).
    QString display() const { return m_display; }
    int displayNumber() const { return m_display.mid(1).toInt(); }
    QString problem() const { return m_problem; }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) m_process.kill();
        m_process.waitForFinished(3000);
    }

private:
    QProcess m_process;
    QString m_display;
    QString m_problem;
};

} // namespace zelmor::test
