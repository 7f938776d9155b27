#pragma once

#include "components/database/Device.h"

#include <SQLiteCpp/Database.h>

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace ZelmorDatabase {

class DevicesHolder {
public:
    static std::shared_ptr<const DevicesHolder> fetch(SQLite::Database& connection);
    const std::vector<Device>& devices() const { return m_devices; }
    const Device* device(int64_t id) const;
    // The devices by their global identifier (uuid).
    QHash<QString, Device> devicesByGlobalID() const;

private:
    std::vector<Device> m_devices;
};

} // namespace ZelmorDatabase
