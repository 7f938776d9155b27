#pragma once

#include "components/database/Device.h"
#include "components/legacy/DeviceSelection.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace ZelmorDatabase {
class DevicesHolder;
}

namespace ZelmorUI {

// The user's choice of devices, as the preferences keep it.
using DeviceSelection = ZelmorLegacy::DeviceSelection;

// The store's devices that the selection covers, by id; every device for all.
// Chosen ids the store does not know are left out.
std::vector<ZelmorDatabase::Device>
matchingDevices(const DeviceSelection& selection,
                const QHash<QString, ZelmorDatabase::Device>& devicesByGlobalID);

// The filter the activity list applies: none (all devices) for all, else the
// matching devices (without a holder: none of them).
std::optional<std::vector<ZelmorDatabase::Device>> deviceFilter(const DeviceSelection& selection,
                                                                const ZelmorDatabase::DevicesHolder* devices);

} // namespace ZelmorUI
