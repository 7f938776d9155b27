#include "tracker/calls/RunningCallDetector.h"

#include "components/database/ReferenceDate.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// About ±3000 years around the reference date; further out is no call's date.
constexpr double largestReferenceSeconds = 1e11;

double referenceSeconds(const QDateTime& date)
{
    return ZelmorDatabase::referenceSecondsFromDateTime(date);
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > largestReferenceSeconds) return std::nullopt;
    return ZelmorDatabase::dateTimeFromReferenceSeconds(seconds);
}

const QString startedAtKey = QStringLiteral("startedAt");
const QString lastSeenKey = QStringLiteral("lastSeen");
const QString metadataKey = QStringLiteral("metadata");
const QString serviceNameKey = QStringLiteral("serviceName");
const QString appNameKey = QStringLiteral("appName");
const QString meetingTitleKey = QStringLiteral("meetingTitle");
const QString separateKey = QStringLiteral("audioInAndOutAssertionsHaveBeenRecordedSeparately");

} // namespace

std::optional<QString> RunningCallDetector::CallMetadata::effectiveServiceName() const
{
    if (!audioInAndOutAssertionsHaveBeenRecordedSeparately && alwaysRequiresSeparateAudioAssertions())
        return std::nullopt;
    if (serviceName) return serviceName;
    if (!appName) return std::nullopt;
    if (!audioInAndOutAssertionsHaveBeenRecordedSeparately &&
        requiresSeparateAudioAssertionsIfServiceNameUnknown())
        return std::nullopt;
    return appName;
}

std::optional<QString> RunningCallDetector::CallMetadata::timeEntryTitle() const
{
    const std::optional<QString> service = effectiveServiceName();
    if (!service) return std::nullopt;
    QString title = QCoreApplication::translate("RunningCallDetector", "%1 call",
                                                "Template for a time entry title based on a video call, e.g. "
                                                "'Zoom Call'.")
                        .arg(*service);
    if (meetingTitle) title += QString(QStringLiteral(": ") + *meetingTitle);
    return title;
}

QByteArray RunningCallDetector::CallProperties::encodedJSON() const
{
    QJsonObject metadataObject;
    if (metadata.serviceName) metadataObject.insert(serviceNameKey, *metadata.serviceName);
    if (metadata.appName) metadataObject.insert(appNameKey, *metadata.appName);
    if (metadata.meetingTitle) metadataObject.insert(meetingTitleKey, *metadata.meetingTitle);
    metadataObject.insert(separateKey, metadata.audioInAndOutAssertionsHaveBeenRecordedSeparately);

    QJsonObject object;
    object.insert(startedAtKey, referenceSeconds(startedAt));
    object.insert(lastSeenKey, referenceSeconds(lastSeen));
    object.insert(metadataKey, metadataObject);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<RunningCallDetector::CallProperties>
RunningCallDetector::CallProperties::decodeJSON(const QByteArray& json, QString* error)
{
    auto fail = [error](const QString& message) -> std::optional<CallProperties> {
        if (error) *error = message;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QString(QStringLiteral("call record: ") + parseError.errorString()));
    if (!document.isObject()) return fail(QStringLiteral("call record: not a JSON object"));
    const QJsonObject object = document.object();

    CallProperties properties;
    for (const auto& [key, date] :
         {std::pair{startedAtKey, &properties.startedAt}, std::pair{lastSeenKey, &properties.lastSeen}}) {
        const QJsonValue value = object.value(key);
        if (!value.isDouble())
            return fail(QString(QStringLiteral("call record: \"") + key +
                                QStringLiteral("\" is missing or not a number")));
        const std::optional<QDateTime> decoded = dateFromReferenceSeconds(value.toDouble());
        if (!decoded)
            return fail(
                QString(QStringLiteral("call record: \"") + key + QStringLiteral("\" is out of range")));
        *date = *decoded;
    }
    if (properties.lastSeen < properties.startedAt)
        return fail(QStringLiteral("call record: \"lastSeen\" lies before \"startedAt\""));

    const QJsonValue metadataValue = object.value(metadataKey);
    if (!metadataValue.isObject())
        return fail(QStringLiteral("call record: \"metadata\" is missing or not an object"));
    const QJsonObject metadataObject = metadataValue.toObject();
    for (const auto& [key, field] : {std::pair{serviceNameKey, &properties.metadata.serviceName},
                                     std::pair{appNameKey, &properties.metadata.appName},
                                     std::pair{meetingTitleKey, &properties.metadata.meetingTitle}}) {
        const QJsonValue value = metadataObject.value(key);
        if (value.isUndefined() || value.isNull()) continue;
        if (!value.isString())
            return fail(
                QString(QStringLiteral("call record: \"") + key + QStringLiteral("\" is not a string")));
        *field = value.toString();
    }
    const QJsonValue separate = metadataObject.value(separateKey);
    if (!separate.isBool())
        return fail(QString(QStringLiteral("call record: \"") + separateKey +
                            QStringLiteral("\" is missing or not a Boolean")));
    properties.metadata.audioInAndOutAssertionsHaveBeenRecordedSeparately = separate.toBool();
    return properties;
}
