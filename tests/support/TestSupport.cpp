#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace zelmor::test {

QMap<QString, ChildMain>& childModes()
{
    static QMap<QString, ChildMain> modes;
    return modes;
}

bool registerChildMode(const QString& name, ChildMain main)
{
    childModes().insert(name, std::move(main));
    return true;
}

void startChild(QProcess& process, const QString& mode, const QStringList& arguments)
{
    QStringList args{QStringLiteral("--zelmor-child=") + mode};
    args += arguments;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QCoreApplication::applicationFilePath(), args);
}

int runChild(const QString& mode, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    startChild(process, mode, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

QString testHome()
{
    return qEnvironmentVariable("ZELMOR_HOME");
}

int fileMode(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    return int(info.st_mode & 07777);
}

QString testRoot()
{
    return qEnvironmentVariable("ZELMOR_TEST_ROOT");
}

bool removeFolderInsideTestRoot(const QString& path)
{
    const QString root = QFileInfo(testRoot()).canonicalFilePath();
    const QFileInfo target(path);
    if (!target.exists()) return true;
    // Canonical paths, so neither ".." nor a link leads out of the root.
    const QString canonical = target.canonicalFilePath();
    if (root.isEmpty() || canonical == root || !canonical.startsWith(root + QLatin1Char('/'))) {
        ADD_FAILURE() << "refusing to remove " << path.toStdString() << ", which is outside the test root "
                      << root.toStdString();
        return false;
    }
    return QDir(canonical).removeRecursively();
}

bool signalProcess(qint64 pid, int signal)
{
    if (pid <= 0) {
        ADD_FAILURE() << "no process to signal (pid " << pid << ")";
        return false;
    }
    return ::kill(pid_t(pid), signal) == 0;
}

bool waitUntil(const std::function<bool()>& predicate, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

} // namespace zelmor::test
