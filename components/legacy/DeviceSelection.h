#pragma once

#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace ZelmorLegacy {

// Which devices' activities the main window shows: all of them, or those with the
// given global identifiers (the store's device uuids).
class DeviceSelection {
public:
    static DeviceSelection all() { return DeviceSelection(true, {}); }
    static DeviceSelection devices(QSet<QString> globalIDs)
    {
        return DeviceSelection(false, std::move(globalIDs));
    }

    bool isAll() const { return m_all; }
    const QSet<QString>& globalIDs() const { return m_globalIDs; }

    // Stored form: {"all": true} or {"deviceGlobalIDs": [id, ...]} (sorted).
    QVariant toVariant() const;
    // None when the value is not a stored form.
    static std::optional<DeviceSelection> fromVariant(const QVariant& value);

    friend bool operator==(const DeviceSelection&, const DeviceSelection&) = default;

private:
    DeviceSelection(bool all, QSet<QString> globalIDs) : m_all(all), m_globalIDs(std::move(globalIDs)) {}
    bool m_all;
    QSet<QString> m_globalIDs;
};

} // namespace ZelmorLegacy
