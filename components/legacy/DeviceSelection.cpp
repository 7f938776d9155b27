#include "components/legacy/DeviceSelection.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace ZelmorLegacy {

namespace {

const QString allKey = QStringLiteral("all");
const QString globalIDsKey = QStringLiteral("deviceGlobalIDs");

} // namespace

QVariant DeviceSelection::toVariant() const
{
    if (m_all) return QVariantMap{{allKey, true}};
    QStringList ids(m_globalIDs.begin(), m_globalIDs.end());
    std::sort(ids.begin(), ids.end());
    QVariantList list;
    for (const QString& id : ids)
        list.append(id);
    return QVariantMap{{globalIDsKey, list}};
}

std::optional<DeviceSelection> DeviceSelection::fromVariant(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = value.toMap();
    if (map.size() != 1) return std::nullopt;
    if (map.contains(allKey)) {
        if (map.value(allKey).typeId() != QMetaType::Bool || !map.value(allKey).toBool()) return std::nullopt;
        return all();
    }
    const QVariant ids = map.value(globalIDsKey);
    if (ids.typeId() != QMetaType::QVariantList) return std::nullopt;
    QSet<QString> globalIDs;
    for (const QVariant& id : ids.toList()) {
        if (id.typeId() != QMetaType::QString) return std::nullopt;
        globalIDs.insert(id.toString());
    }
    return devices(std::move(globalIDs));
}

} // namespace ZelmorLegacy
