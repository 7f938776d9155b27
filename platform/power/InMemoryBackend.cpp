#include "platform/power/InMemoryBackend.h"

#include "platform/foundation/Clock.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include <cmath>

namespace platform::power {

namespace {

const QString dateMarker = QStringLiteral("$date");
const QString secondsAgoMarker = QStringLiteral("$secondsAgo");
const QString doubleMarker = QStringLiteral("$double");

bool isMarkerObject(const QJsonObject& object)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().startsWith(QLatin1Char('$'))) return true;
    }
    return false;
}

bool validate(const QJsonValue& value, const QString& where, QString* error)
{
    auto fail = [&](const QString& message) {
        if (error) *error = QString(where % QStringLiteral(": ") % message);
        return false;
    };
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (!validate(array.at(i),
                          QString(where % QLatin1Char('[') % QString::number(i) % QLatin1Char(']')), error))
                return false;
        }
        return true;
    }
    if (!value.isObject()) return true;
    const QJsonObject object = value.toObject();
    if (isMarkerObject(object)) {
        if (object.size() != 1) return fail(QStringLiteral("a typed value has exactly one key"));
        const QString key = object.begin().key();
        const QJsonValue inner = object.begin().value();
        if (key == dateMarker) {
            const QDateTime date = QDateTime::fromString(inner.toString(), Qt::ISODateWithMs);
            if (!inner.isString() || !date.isValid())
                return fail(QStringLiteral("$date needs an ISO 8601 date with its offset"));
            return true;
        }
        if (key == secondsAgoMarker || key == doubleMarker) {
            if (!inner.isDouble()) return fail(QString(key % QStringLiteral(" needs a number")));
            return true;
        }
        return fail(QString(QStringLiteral("unknown typed value ") % key));
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!validate(it.value(), QString(where % QLatin1Char('.') % it.key()), error)) return false;
    }
    return true;
}

QVariant resolve(const QJsonValue& value, const QDateTime& now)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        // An integral JSON number arrives as qint64, like an integer of the platform.
        return value.toVariant();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& element : value.toArray())
            list.append(resolve(element, now));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (isMarkerObject(object)) {
            const QString key = object.begin().key();
            const QJsonValue inner = object.begin().value();
            if (key == dateMarker) return QDateTime::fromString(inner.toString(), Qt::ISODateWithMs).toUTC();
            if (key == secondsAgoMarker)
                return now.addMSecs(-static_cast<qint64>(std::llround(inner.toDouble() * 1000.0)));
            return inner.toDouble();
        }
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), resolve(it.value(), now));
        return map;
    }
    }
    return {};
}

} // namespace

bool InMemoryBackend::loadFixture(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QString(path % QStringLiteral(": ") % file.errorString());
        return false;
    }
    return loadFixtureData(file.readAll(), error);
}

bool InMemoryBackend::loadFixtureData(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("a fixture is a JSON object");
        return false;
    }
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != QLatin1String("comment") && it.key() != QLatin1String("status") &&
            it.key() != QLatin1String("assertionsByProcess")) {
            if (error) *error = QString(QStringLiteral("unknown key ") % it.key());
            return false;
        }
    }
    AssertionsReading::Status status = AssertionsReading::Status::success;
    if (root.contains(QLatin1String("status"))) {
        const QString text = root.value(QLatin1String("status")).toString();
        if (text == QLatin1String("success")) {
            status = AssertionsReading::Status::success;
        } else if (text == QLatin1String("failure")) {
            status = AssertionsReading::Status::failure;
        } else {
            if (error) *error = QStringLiteral("status is \"success\" or \"failure\"");
            return false;
        }
    }
    const QJsonValue assertions = root.value(QLatin1String("assertionsByProcess"));
    if (!validate(assertions, QStringLiteral("assertionsByProcess"), error)) return false;

    QMutexLocker lock(&m_mutex);
    m_fromFixture = true;
    m_fixtureStatus = status;
    m_fixtureAssertions = assertions;
    return true;
}

void InMemoryBackend::setReading(AssertionsReading reading)
{
    QMutexLocker lock(&m_mutex);
    m_fromFixture = false;
    m_reading = std::move(reading);
}

AssertionsReading InMemoryBackend::copyAssertionsByProcess()
{
    QMutexLocker lock(&m_mutex);
    if (!m_fromFixture) return m_reading;
    AssertionsReading reading;
    reading.status = m_fixtureStatus;
    // Absent and null both stand for "no dictionary".
    if (!m_fixtureAssertions.isUndefined() && !m_fixtureAssertions.isNull())
        reading.assertionsByProcess = resolve(m_fixtureAssertions, Clock::current().now());
    return reading;
}

} // namespace platform::power
