#include "platform/foundation/Log.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PrivateFiles.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include <algorithm>
#include <cstdio>
#include <utility>

// Debug messages only when asked for (QT_LOGGING_RULES="zelmor.debug=true"): the
// loop runs every second, and its debug lines would fill the disk.
Q_LOGGING_CATEGORY(lcZelmor, "zelmor", QtInfoMsg)

namespace platform::log {

namespace {

QMutex logMutex;
QFile* logFile = nullptr;
QString logPath;
qint64 logSize = 0;
RotationLimits limits;

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "error";
    case QtFatalMsg:
        return "fatal";
    }
    return "info";
}

// Under logMutex.
void openLogFile()
{
    auto* file = new QFile(logPath);
    if (platform::files::makePrivateFile(logPath) && file->open(QIODevice::Append | QIODevice::Text)) {
        logFile = file;
        logSize = file->size();
    } else {
        delete file;
        logFile = nullptr;
    }
}

// Under logMutex.
void rotate()
{
    delete logFile;
    logFile = nullptr;
    const auto numbered = [](int n) -> QString { return logPath + QLatin1Char('.') + QString::number(n); };
    QFile::remove(numbered(limits.rotatedFilesKept));
    for (int n = limits.rotatedFilesKept - 1; n >= 1; --n)
        if (QFile::exists(numbered(n))) QFile::rename(numbered(n), numbered(n + 1));
    if (limits.rotatedFilesKept > 0)
        QFile::rename(logPath, numbered(1));
    else
        QFile::remove(logPath);
    openLogFile();
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                            levelName(type) + ' ' + (context.category ? context.category : "default") + ": " +
                            message.toUtf8() + '\n';
    QMutexLocker locker(&logMutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    if (logFile) {
        if (logSize > 0 && logSize + line.size() > limits.maximumFileSize) rotate();
        if (logFile && logFile->write(line) == line.size()) {
            logFile->flush();
            logSize += line.size();
        }
    }
    if (type == QtFatalMsg) std::abort();
}

} // namespace

void install(const QString& programName)
{
    QMutexLocker locker(&logMutex);
    if (!logFile) {
        logPath = paths::stateDirectory() + QLatin1Char('/') + programName + QStringLiteral(".log");
        openLogFile();
    }
    locker.unlock();
    qInstallMessageHandler(handler);
}

QString logFilePath()
{
    QMutexLocker locker(&logMutex);
    return logPath;
}

void setRotationLimits(RotationLimits newLimits)
{
    QMutexLocker locker(&logMutex);
    limits = newLimits;
    limits.maximumFileSize = std::max<qint64>(1, limits.maximumFileSize);
    limits.rotatedFilesKept = std::max(0, limits.rotatedFilesKept);
}

RotationLimits rotationLimits()
{
    QMutexLocker locker(&logMutex);
    return limits;
}

RepeatedFailure::RepeatedFailure(QString what) : m_what(std::move(what)) {}

bool RepeatedFailure::failed(const QString& reason)
{
    qint64 count = 0;
    {
        std::lock_guard lock(m_mutex);
        count = ++m_count;
        if (count == 1) {
            m_nextReport = 10;
        } else if (count == m_nextReport) {
            m_nextReport *= 10;
        } else {
            return false;
        }
    }
    if (count == 1)
        qCWarning(lcZelmor).noquote() << m_what << "failed:" << reason;
    else
        qCWarning(lcZelmor).noquote() << m_what << "has failed" << count << "times in a row; last:" << reason;
    return true;
}

void RepeatedFailure::succeeded()
{
    qint64 count = 0;
    {
        std::lock_guard lock(m_mutex);
        count = std::exchange(m_count, 0);
    }
    if (count > 0) qCInfo(lcZelmor).noquote() << m_what << "works again after" << count << "failures";
}

qint64 RepeatedFailure::count() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

} // namespace platform::log
