#include "platform/foundation/Log.h"

#include "platform/foundation/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include <cstdio>

Q_LOGGING_CATEGORY(lcZelmor, "zelmor")

namespace platform::log {

namespace {

QMutex logMutex;
QFile* logFile = nullptr;
QString logPath;

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "error";
    case QtFatalMsg: return "fatal";
    }
    return "info";
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                            levelName(type) + ' ' + (context.category ? context.category : "default") +
                            ": " + message.toUtf8() + '\n';
    QMutexLocker locker(&logMutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    if (logFile) {
        logFile->write(line);
        logFile->flush();
    }
    if (type == QtFatalMsg) std::abort();
}

}  // namespace

void install(const QString& programName)
{
    QMutexLocker locker(&logMutex);
    if (!logFile) {
        logPath = paths::stateDirectory() + QLatin1Char('/') + programName + QStringLiteral(".log");
        auto* file = new QFile(logPath);
        if (file->open(QIODevice::Append | QIODevice::Text)) {
            logFile = file;
        } else {
            delete file;
        }
    }
    locker.unlock();
    qInstallMessageHandler(handler);
}

QString logFilePath()
{
    QMutexLocker locker(&logMutex);
    return logPath;
}

}  // namespace platform::log
