#include "components/ui/DeviceSelection.h"

#include "components/database/DevicesHolder.h"

#include <algorithm>

namespace ZelmorUI {

using ZelmorDatabase::Device;

std::vector<Device> matchingDevices(const DeviceSelection& selection,
                                    const QHash<QString, Device>& devicesByGlobalID)
{
    std::vector<Device> devices;
    for (auto it = devicesByGlobalID.begin(); it != devicesByGlobalID.end(); ++it)
        if (selection.isAll() || selection.globalIDs().contains(it.key())) devices.push_back(it.value());
    std::sort(devices.begin(), devices.end(), [](const Device& a, const Device& b) { return a.id < b.id; });
    return devices;
}

std::optional<std::vector<Device>> deviceFilter(const DeviceSelection& selection,
                                                const ZelmorDatabase::DevicesHolder* devices)
{
    if (selection.isAll()) return std::nullopt;
    if (!devices) return std::vector<Device>{};
    return matchingDevices(selection, devices->devicesByGlobalID());
}

} // namespace ZelmorUI
