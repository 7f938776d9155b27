#include "components/database/DevicesHolder.h"

#include "components/database/EntityRows.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>

namespace ZelmorDatabase {

std::shared_ptr<const DevicesHolder> DevicesHolder::fetch(SQLite::Database& connection)
{
    static const std::string sql =
        std::string("SELECT ") + rows::kDeviceColumns + " FROM devices ORDER BY id";
    auto holder = std::make_shared<DevicesHolder>();
    SQLite::Statement s(connection, sql);
    while (s.executeStep())
        holder->m_devices.push_back(rows::device(s));
    return holder;
}

const Device* DevicesHolder::device(int64_t id) const
{
    const auto it =
        std::find_if(m_devices.begin(), m_devices.end(), [&](const Device& d) { return d.id == id; });
    return it == m_devices.end() ? nullptr : &*it;
}

QHash<QString, Device> DevicesHolder::devicesByGlobalID() const
{
    QHash<QString, Device> byGlobalID;
    for (const Device& device : m_devices)
        byGlobalID.insert(device.uuid, device);
    return byGlobalID;
}

} // namespace ZelmorDatabase
