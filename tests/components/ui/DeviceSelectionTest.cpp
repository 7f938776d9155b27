#include "components/ui/DeviceSelection.h"
#include "components/ui/DeviceSelectionButtonController.h"

#include "components/database/DevicesHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreRelays.h"
#include "components/legacy/MainAppPreferences.h"

#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QToolButton>

using namespace ZelmorUI;
using platform::rx::BehaviorRelay;
using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::DatabaseMutator;
using ZelmorDatabase::Device;

namespace {

std::vector<QString> uuids(const std::vector<Device>& devices)
{
    std::vector<QString> result;
    for (const Device& d : devices)
        result.push_back(d.uuid);
    return result;
}

} // namespace

TEST(DeviceSelectionTest, MatchingDevicesAndTheFilterTheyMake)
{
    const QHash<QString, Device> byID{{"a", {1, "a", "Desk", 0}}, {"b", {2, "b", "Laptop", 0}}};
    EXPECT_EQ(uuids(matchingDevices(DeviceSelection::all(), byID)), (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(uuids(matchingDevices(DeviceSelection::devices({"b", "gone"}), byID)),
              std::vector<QString>{"b"})
        << "ids the store does not know are left out";
    EXPECT_FALSE(deviceFilter(DeviceSelection::all(), nullptr)) << "all: no filter";
    const auto none = deviceFilter(DeviceSelection::devices({"b"}), nullptr);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty()) << "without the store's devices nothing is let through, not everything";
}

// The menu lists the range's devices; picking toggles a device, "All Devices"
// chooses all; the choice reaches the relay and the preferences.
TEST(DeviceSelectionTest, ButtonMenuTogglesDevicesAndKeepsTheChoice)
{
    auto db = ZelmorDatabase::PotentiallyMutableDatabase::open(zelmor::test::testHome() + "/devices.sqlite");
    Device here;
    db->mutate([&](DatabaseMutator& m) {
        here = m.currentDevice();
        m.connection().exec("INSERT INTO devices (uuid, name, created_at) VALUES ('laptop', 'Laptop', 0)");
        m.connection().exec("INSERT INTO devices (uuid, name, created_at) VALUES ('old', 'Old Desk', 0)");
    });
    ASSERT_TRUE(zelmor::test::waitUntil([&] {
        const auto holder = db->relays().devicesHolder().value();
        return holder && holder->devices().size() == 3;
    }));
    const int64_t laptopID = db->relays().devicesHolder().value()->devicesByGlobalID().value("laptop").id;

    auto activityOn = [](int64_t device) {
        AppActivityWithStrings a;
        a.activity.deviceID = device;
        return a;
    };
    BehaviorRelay<TimelineHolder<AppActivityWithStrings>> activities{
        TimelineHolder<AppActivityWithStrings>({activityOn(here.id), activityOn(laptopID)})};
    BehaviorRelay<DeviceSelection> selection{DeviceSelection::all()};
    QToolButton button;
    DeviceSelectionButtonController controller(db, &button, selection, activities.asDriver());

    auto& menu = controller.menu();
    ASSERT_EQ(menu.numberOfItems(), 4) << "All Devices, a separator, the two devices of the range";
    EXPECT_EQ(menu.itemAt(0)->title(), QStringLiteral("All Devices"));
    EXPECT_EQ(menu.itemAt(0)->state(), platform::ui::MenuItem::State::on);
    EXPECT_EQ(menu.itemAt(2)->title(), QStringLiteral("Laptop"));
    EXPECT_EQ(button.text(), QStringLiteral("All Devices"));

    controller.toggleDevice("laptop");
    EXPECT_EQ(selection.value(), DeviceSelection::devices({"laptop"}));
    EXPECT_EQ(ZelmorLegacy::MainAppPreferences::sharedInstance().deviceSelection(), selection.value());
    EXPECT_EQ(button.text(), QStringLiteral("Laptop"));
    EXPECT_EQ(menu.itemWithTitle("Laptop")->state(), platform::ui::MenuItem::State::on);
    EXPECT_EQ(menu.itemAt(0)->state(), platform::ui::MenuItem::State::off);

    controller.toggleDevice(here.uuid);
    EXPECT_EQ(selection.value(), DeviceSelection::devices({"laptop", here.uuid}));
    EXPECT_EQ(button.text(), QStringLiteral("2 Devices"));

    // A chosen device stays in the menu in a range where it recorded nothing.
    activities.accept(TimelineHolder<AppActivityWithStrings>({activityOn(here.id)}));
    EXPECT_TRUE(menu.itemWithTitle("Laptop"));
    EXPECT_FALSE(menu.itemWithTitle("Old Desk"));

    controller.toggleDevice("laptop");
    controller.toggleDevice(here.uuid);
    EXPECT_EQ(selection.value(), DeviceSelection::all()) << "nothing chosen means all";
    controller.toggleDevice("laptop");
    controller.selectAllDevices();
    EXPECT_EQ(ZelmorLegacy::MainAppPreferences::sharedInstance().deviceSelection(), DeviceSelection::all());
}
