#include "components/legacy/AnalyticsWrapper.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PrivateFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QThreadPool>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace ZelmorLegacy {

namespace {

// Lines wait here until the one drain task at a time writes them, in order.
struct Writer {
    std::mutex mutex;
    std::condition_variable drained;
    std::vector<QByteArray> pending;
    bool draining = false;
    std::function<void(const AnalyticsWrapper::Event&)> sink;
};

Writer& writer()
{
    static Writer instance;
    return instance;
}

QByteArray jsonLine(const AnalyticsWrapper::Event& event)
{
    QJsonObject object;
    object.insert(QStringLiteral("time"), event.time.toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("name"), event.name);
    object.insert(QStringLiteral("attributes"), QJsonObject::fromVariantMap(event.attributes));
    if (event.samplingFrequency) object.insert(QStringLiteral("samplingFrequency"), *event.samplingFrequency);
    object.insert(QStringLiteral("flags"), qint64(event.flags));
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

void drain()
{
    Writer& w = writer();
    for (;;) {
        std::vector<QByteArray> lines;
        {
            std::lock_guard lock(w.mutex);
            if (w.pending.empty()) {
                w.draining = false;
                w.drained.notify_all();
                return;
            }
            lines.swap(w.pending);
        }
        QFile file(AnalyticsWrapper::logFilePath());
        if (!platform::files::makePrivateFile(file.fileName()) ||
            !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            qCWarning(lcZelmor) << "Cannot write usage events to" << file.fileName() << "-"
                                << file.errorString();
            continue;
        }
        QByteArray chunk;
        for (const QByteArray& line : lines)
            chunk += line;
        // One appending write per batch keeps lines whole when two programs log at once.
        if (file.write(chunk) != chunk.size())
            qCWarning(lcZelmor) << "Usage events lost writing" << file.fileName() << "-"
                                << file.errorString();
    }
}

bool sampledIn(std::optional<double> samplingFrequency)
{
    if (!samplingFrequency || *samplingFrequency >= 1.0) return true;
    if (!(*samplingFrequency > 0.0)) return false; // also NaN
    return QRandomGenerator::global()->generateDouble() < *samplingFrequency;
}

} // namespace

void AnalyticsWrapper::logEvent(const QString& name, const QVariantMap& attributes)
{
    logEvent(name, attributes, std::nullopt, 0);
}

void AnalyticsWrapper::logEvent(const QString& name, const QVariantMap& attributes,
                                std::optional<double> samplingFrequency, quint32 flags)
{
    if (!sampledIn(samplingFrequency)) return;
    const Event event{QDateTime::currentDateTimeUtc(), name, attributes, samplingFrequency, flags};
    const QByteArray line = jsonLine(event);

    Writer& w = writer();
    std::function<void(const Event&)> sink;
    bool startDrain = false;
    {
        std::lock_guard lock(w.mutex);
        sink = w.sink;
        w.pending.push_back(line);
        if (!w.draining) w.draining = startDrain = true;
    }
    if (startDrain) QThreadPool::globalInstance()->start(drain);
    if (sink) sink(event);
}

double AnalyticsWrapper::roundNumberToLogScale(double value)
{
    if (!std::isfinite(value)) return 0;
    if (value < 0) return 0.0 - roundNumberToLogScale(-value); // never -0 in the file
    if (value < 10) return std::round(value);
    const double scale = std::pow(10.0, std::floor(std::log10(value)));
    return std::round(value / scale) * scale;
}

void AnalyticsWrapper::setTestSink(std::function<void(const Event&)> sink)
{
    Writer& w = writer();
    std::lock_guard lock(w.mutex);
    w.sink = std::move(sink);
}

void AnalyticsWrapper::flush()
{
    Writer& w = writer();
    std::unique_lock lock(w.mutex);
    w.drained.wait(lock, [&w] { return !w.draining; });
}

QString AnalyticsWrapper::logFilePath()
{
    return platform::paths::stateDirectory() + QStringLiteral("/analytics.jsonl");
}

} // namespace ZelmorLegacy
