#include "shared/ZRActivityDetails.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>

#include <limits>
#include <typeinfo>

namespace {

const QString kDocumentPath = QStringLiteral("documentPath");
const QString kDocumentTitle = QStringLiteral("documentTitle");
const QString kWindowTitle = QStringLiteral("windowTitle");
const QString kPathComponents = QStringLiteral("pathComponents");
const QString kPrivateActivity = QStringLiteral("privateActivity");
const QString kAutomationConsentState = QStringLiteral("automationConsentState");
const QString kNoInfoExtractorFound = QStringLiteral("noInfoExtractorFound");

std::optional<QString> nonEmpty(std::optional<QString> value)
{
    if (value && value->isEmpty()) return std::nullopt;
    return value;
}

QString textOf(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("(null)");
}

QString textOf(const std::optional<QStringList>& list)
{
    if (!list) return QStringLiteral("(null)");
    if (list->isEmpty()) return QStringLiteral("(\n)");
    QString text = QStringLiteral("(\n");
    for (qsizetype i = 0; i < list->size(); ++i) {
        text += QStringLiteral("    ") + list->at(i);
        text += i + 1 < list->size() ? QStringLiteral(",\n") : QStringLiteral("\n");
    }
    return text + QLatin1Char(')');
}

std::optional<ZRActivityDetails> failure(QString* error, const QString& reason)
{
    if (error) *error = reason;
    return std::nullopt;
}

QString wrongType(const QString& key)
{
    return QStringLiteral("key \"%1\" holds a value of the wrong type").arg(key);
}

} // namespace

void ZRActivityDetails::setDocumentPath(std::optional<QString> value)
{
    m_documentPath = nonEmpty(std::move(value));
}

void ZRActivityDetails::setDocumentTitle(std::optional<QString> value)
{
    m_documentTitle = nonEmpty(std::move(value));
}

void ZRActivityDetails::setWindowTitle(std::optional<QString> value)
{
    m_windowTitle = nonEmpty(std::move(value));
}

bool ZRActivityDetails::isEqual(const ZRActivityDetails& other) const
{
    if (typeid(*this) != typeid(ZRActivityDetails) || typeid(other) != typeid(ZRActivityDetails))
        return false;
    return m_pathComponents == other.m_pathComponents && m_documentPath == other.m_documentPath &&
           m_documentTitle == other.m_documentTitle && m_windowTitle == other.m_windowTitle &&
           m_privateActivity == other.m_privateActivity &&
           m_automationConsentState == other.m_automationConsentState &&
           m_noInfoExtractorFound == other.m_noInfoExtractorFound;
}

QString ZRActivityDetails::description() const
{
    QString text = QStringLiteral("pathComponents: ") + textOf(m_pathComponents) +
                   QStringLiteral("\ndocumentPath: ") + textOf(m_documentPath) +
                   QStringLiteral("\ndocumentTitle: ") + textOf(m_documentTitle) +
                   QStringLiteral("\nwindowTitle: ") + textOf(m_windowTitle) + QStringLiteral("\nprivate: ") +
                   QString::number(m_privateActivity ? 1 : 0) + QStringLiteral(" automationConsentState: ") +
                   QString::number(qint64(m_automationConsentState));
    if (m_noInfoExtractorFound) text += QStringLiteral(" noInfoExtractorFound");
    return text;
}

QByteArray ZRActivityDetails::encode() const
{
    QCborMap map;
    if (m_documentPath) map.insert(kDocumentPath, *m_documentPath);
    if (m_documentTitle) map.insert(kDocumentTitle, *m_documentTitle);
    if (m_windowTitle) map.insert(kWindowTitle, *m_windowTitle);
    if (m_pathComponents) map.insert(kPathComponents, QCborArray::fromStringList(*m_pathComponents));
    map.insert(kPrivateActivity, m_privateActivity);
    map.insert(kAutomationConsentState, qint64(m_automationConsentState));
    map.insert(kNoInfoExtractorFound, m_noInfoExtractorFound);
    return map.toCborValue().toCbor();
}

std::optional<ZRActivityDetails> ZRActivityDetails::decode(const QByteArray& data, QString* error)
{
    QCborStreamReader reader(data);
    const QCborValue root = QCborValue::fromCbor(reader);
    if (reader.lastError() != QCborError::NoError)
        return failure(error, QStringLiteral("not a CBOR value: ") + reader.lastError().toString());
    if (reader.currentOffset() != data.size())
        return failure(error, QStringLiteral("bytes left after the record"));
    if (!root.isMap()) return failure(error, QStringLiteral("the record is not a map"));
    const QCborMap map = root.toMap();

    ZRActivityDetails details;
    for (const QString* key : {&kDocumentPath, &kDocumentTitle, &kWindowTitle}) {
        if (!map.contains(*key)) continue;
        const QCborValue value = map.value(*key);
        if (!value.isString()) return failure(error, wrongType(*key));
        if (key == &kDocumentPath)
            details.setDocumentPath(value.toString());
        else if (key == &kDocumentTitle)
            details.setDocumentTitle(value.toString());
        else
            details.setWindowTitle(value.toString());
    }
    if (map.contains(kPathComponents)) {
        const QCborValue value = map.value(kPathComponents);
        if (!value.isArray()) return failure(error, wrongType(kPathComponents));
        QStringList components;
        for (const QCborValue& item : value.toArray()) {
            if (!item.isString()) return failure(error, wrongType(kPathComponents));
            components.append(item.toString());
        }
        details.setPathComponents(std::move(components));
    }
    for (const QString* key : {&kPrivateActivity, &kNoInfoExtractorFound}) {
        if (!map.contains(*key)) continue;
        const QCborValue value = map.value(*key);
        if (!value.isBool()) return failure(error, wrongType(*key));
        if (key == &kPrivateActivity)
            details.setPrivateActivity(value.toBool());
        else
            details.setNoInfoExtractorFound(value.toBool());
    }
    if (map.contains(kAutomationConsentState)) {
        const QCborValue value = map.value(kAutomationConsentState);
        if (!value.isInteger()) return failure(error, wrongType(kAutomationConsentState));
        details.setAutomationConsentState(ZRAutomationConsentState(value.toInteger()));
    }
    return details;
}

QVariantMap ZRActivityDetails::toVariantMap() const
{
    QVariantMap map;
    if (m_documentPath) map.insert(kDocumentPath, *m_documentPath);
    if (m_documentTitle) map.insert(kDocumentTitle, *m_documentTitle);
    if (m_windowTitle) map.insert(kWindowTitle, *m_windowTitle);
    if (m_pathComponents) map.insert(kPathComponents, *m_pathComponents);
    map.insert(kPrivateActivity, m_privateActivity);
    map.insert(kAutomationConsentState, qlonglong(m_automationConsentState));
    map.insert(kNoInfoExtractorFound, m_noInfoExtractorFound);
    return map;
}

std::optional<ZRActivityDetails> ZRActivityDetails::fromVariantMap(const QVariantMap& map, QString* error)
{
    ZRActivityDetails details;
    for (const QString* key : {&kDocumentPath, &kDocumentTitle, &kWindowTitle}) {
        if (!map.contains(*key)) continue;
        const QVariant value = map.value(*key);
        if (value.typeId() != QMetaType::QString) return failure(error, wrongType(*key));
        if (key == &kDocumentPath)
            details.setDocumentPath(value.toString());
        else if (key == &kDocumentTitle)
            details.setDocumentTitle(value.toString());
        else
            details.setWindowTitle(value.toString());
    }
    if (map.contains(kPathComponents)) {
        const QVariant value = map.value(kPathComponents);
        if (value.typeId() == QMetaType::QStringList) {
            details.setPathComponents(value.toStringList());
        } else if (value.typeId() == QMetaType::QVariantList) {
            QStringList components;
            for (const QVariant& item : value.toList()) {
                if (item.typeId() != QMetaType::QString) return failure(error, wrongType(kPathComponents));
                components.append(item.toString());
            }
            details.setPathComponents(std::move(components));
        } else {
            return failure(error, wrongType(kPathComponents));
        }
    }
    for (const QString* key : {&kPrivateActivity, &kNoInfoExtractorFound}) {
        if (!map.contains(*key)) continue;
        const QVariant value = map.value(*key);
        if (value.typeId() != QMetaType::Bool) return failure(error, wrongType(*key));
        if (key == &kPrivateActivity)
            details.setPrivateActivity(value.toBool());
        else
            details.setNoInfoExtractorFound(value.toBool());
    }
    if (map.contains(kAutomationConsentState)) {
        const QVariant value = map.value(kAutomationConsentState);
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            details.setAutomationConsentState(ZRAutomationConsentState(value.toLongLong()));
            break;
        case QMetaType::ULongLong:
            if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                return failure(error, wrongType(kAutomationConsentState));
            details.setAutomationConsentState(ZRAutomationConsentState(value.toLongLong()));
            break;
        default:
            return failure(error, wrongType(kAutomationConsentState));
        }
    }
    return details;
}
