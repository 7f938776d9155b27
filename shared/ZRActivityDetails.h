#pragma once

#include "shared/ZRAutomationConsentState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the sampler and the extractors learn about one sample. It is the only record
// that crosses from the tracker to the detail service and back, so it has a strict,
// typed encoding: a decoder that meets an unexpected type rejects the whole record.
//
// The three strings are either absent or non-empty: their setters turn an empty
// string into an absent value. pathComponents is kept exactly as given.
class ZRActivityDetails {
public:
    ZRActivityDetails() = default;
    ZRActivityDetails(const ZRActivityDetails&) = default;
    ZRActivityDetails& operator=(const ZRActivityDetails&) = default;
    virtual ~ZRActivityDetails() = default;

    // A file path or a URL string (web pages, messages).
    const std::optional<QString>& documentPath() const { return m_documentPath; }
    void setDocumentPath(std::optional<QString> value);

    const std::optional<QString>& documentTitle() const { return m_documentTitle; }
    void setDocumentTitle(std::optional<QString> value);

    const std::optional<QString>& windowTitle() const { return m_windowTitle; }
    void setWindowTitle(std::optional<QString> value);

    // Containers down to the item: an account, a mailbox and a subject, say.
    const std::optional<QStringList>& pathComponents() const { return m_pathComponents; }
    void setPathComponents(std::optional<QStringList> value) { m_pathComponents = std::move(value); }

    // Private browsing, or other content that must not be recorded in detail.
    bool isPrivateActivity() const { return m_privateActivity; }
    void setPrivateActivity(bool value) { m_privateActivity = value; }

    ZRAutomationConsentState automationConsentState() const { return m_automationConsentState; }
    void setAutomationConsentState(ZRAutomationConsentState value) { m_automationConsentState = value; }

    bool noInfoExtractorFound() const { return m_noInfoExtractorFound; }
    void setNoInfoExtractorFound(bool value) { m_noInfoExtractorFound = value; }

    // Equal only to a record of exactly this class (never a derived one) with the
    // same seven fields.
    bool isEqual(const ZRActivityDetails& other) const;
    friend bool operator==(const ZRActivityDetails& a, const ZRActivityDetails& b) { return a.isEqual(b); }

    // For logging. An absent value prints as "(null)"; pathComponents prints as
    // "(\n    first,\n    second\n)" ("(\n)" when empty), the items unquoted.
    QString description() const;

    // CBOR map with the keys "documentPath", "documentTitle", "windowTitle",
    // "pathComponents" (absent ones left out), "privateActivity" (boolean),
    // "automationConsentState" (integer) and "noInfoExtractorFound" (boolean), in
    // that order.
    QByteArray encode() const;
    // Reads what encode() writes. A missing key leaves its field absent, false or 0;
    // a key of the wrong type, bytes that are not one CBOR map, or trailing bytes
    // reject the record (with the reason in *error when given). Unknown keys are
    // ignored.
    static std::optional<ZRActivityDetails> decode(const QByteArray& data, QString* error = nullptr);

    // The same record as a map of QString, QStringList, bool and qlonglong values,
    // for D-Bus (a{sv}); decoded with the same checks.
    QVariantMap toVariantMap() const;
    static std::optional<ZRActivityDetails> fromVariantMap(const QVariantMap& map, QString* error = nullptr);

private:
    std::optional<QString> m_documentPath;
    std::optional<QString> m_documentTitle;
    std::optional<QString> m_windowTitle;
    std::optional<QStringList> m_pathComponents;
    bool m_privateActivity = false;
    ZRAutomationConsentState m_automationConsentState = ZRAutomationConsentState::unknown;
    bool m_noInfoExtractorFound = false;
};
