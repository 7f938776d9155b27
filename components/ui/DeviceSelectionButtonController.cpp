#include "components/ui/DeviceSelectionButtonController.h"

#include "components/database/DevicesHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreRelays.h"
#include "components/legacy/MainAppPreferences.h"

#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QCoreApplication>
#include <QToolButton>

#include <algorithm>

namespace ZelmorUI {

using ZelmorDatabase::AppActivityWithStrings;
using ZelmorDatabase::Device;

namespace {

const QString kSelectAction = QStringLiteral("selectDeviceFromMenu:");

QString allDevicesTitle()
{
    return QCoreApplication::translate("DeviceSelectionButtonController", "All Devices",
                                       "Devices button and menu item: activities of every device are shown.");
}

} // namespace

DeviceSelectionButtonController::DeviceSelectionButtonController(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, QToolButton* managedButton,
    platform::rx::BehaviorRelay<DeviceSelection> deviceSelectionRelay,
    platform::rx::Driver<TimelineHolder<AppActivityWithStrings>> prefilteredAppActivities)
    : m_button(managedButton), m_selection(std::move(deviceSelectionRelay)),
      m_menu(std::make_unique<platform::ui::Menu>())
{
    m_menu->setAutoenablesItems(false);
    addAction(kSelectAction, [this](QObject* sender) {
        const auto* item = qobject_cast<platform::ui::MenuItem*>(sender);
        if (!item) return;
        const QString globalID = item->representedObject().toString();
        if (globalID.isEmpty())
            selectAllDevices();
        else
            toggleDevice(globalID);
    });
    if (m_button) {
        m_button->setPopupMode(QToolButton::InstantPopup);
        m_button->setMenu(m_menu->qMenu());
        m_button->setToolTip(QCoreApplication::translate(
            "DeviceSelectionButtonController", "Choose whose devices' activities are shown",
            "Tooltip of the toolbar button that chooses the devices whose activities are shown."));
    }
    if (db) {
        m_disposeBag.insert(db->relays().devicesHolder().asDriver().drive(
            [this](const std::shared_ptr<const ZelmorDatabase::DevicesHolder>& devices) {
                m_devices = devices;
                rebuild();
            }));
    }
    m_disposeBag.insert(
        prefilteredAppActivities.drive([this](const TimelineHolder<AppActivityWithStrings>& a) {
            std::vector<int64_t> ids;
            for (const AppActivityWithStrings& activity : a)
                if (activity.activity.deviceID &&
                    std::find(ids.begin(), ids.end(), *activity.activity.deviceID) == ids.end())
                    ids.push_back(*activity.activity.deviceID);
            std::sort(ids.begin(), ids.end());
            if (ids == m_deviceIDsInRange) return;
            m_deviceIDsInRange = std::move(ids);
            rebuild();
        }));
    m_disposeBag.insert(m_selection.asDriver().drive([this](const DeviceSelection&) { rebuild(); }));
}

DeviceSelectionButtonController::~DeviceSelectionButtonController()
{
    m_disposeBag.dispose();
}

QString DeviceSelectionButtonController::title(const DeviceSelection& selection,
                                               const std::vector<Device>& listed)
{
    if (selection.isAll()) return allDevicesTitle();
    std::vector<const Device*> chosen;
    for (const Device& device : listed)
        if (selection.globalIDs().contains(device.uuid)) chosen.push_back(&device);
    if (chosen.size() == 1) return chosen.front()->name;
    return QCoreApplication::translate("DeviceSelectionButtonController", "%n Devices",
                                       "Devices button: the number of chosen devices.", int(chosen.size()));
}

void DeviceSelectionButtonController::selectAllDevices()
{
    const DeviceSelection all = DeviceSelection::all();
    ZelmorLegacy::MainAppPreferences::sharedInstance().setDeviceSelection(all);
    m_selection.accept(all);
}

void DeviceSelectionButtonController::toggleDevice(const QString& globalID)
{
    const DeviceSelection current = m_selection.value();
    QSet<QString> ids;
    if (current.isAll()) {
        // From all devices, picking one shows that device alone.
        ids.insert(globalID);
    } else {
        ids = current.globalIDs();
        if (!ids.remove(globalID)) ids.insert(globalID);
    }
    const DeviceSelection next = ids.isEmpty() ? DeviceSelection::all() : DeviceSelection::devices(ids);
    ZelmorLegacy::MainAppPreferences::sharedInstance().setDeviceSelection(next);
    m_selection.accept(next);
}

void DeviceSelectionButtonController::rebuild()
{
    const DeviceSelection& selection = m_selection.value();
    m_listed.clear();
    if (m_devices) {
        for (const Device& device : m_devices->devices()) {
            const bool inRange =
                std::binary_search(m_deviceIDsInRange.begin(), m_deviceIDsInRange.end(), device.id);
            if (inRange || (!selection.isAll() && selection.globalIDs().contains(device.uuid)))
                m_listed.push_back(device);
        }
    }
    std::stable_sort(m_listed.begin(), m_listed.end(),
                     [](const Device& a, const Device& b) { return a.name.localeAwareCompare(b.name) < 0; });

    m_menu->removeAllItems();
    auto* all = m_menu->addItem(allDevicesTitle(), kSelectAction);
    all->setTarget(this);
    all->setState(selection.isAll() ? platform::ui::MenuItem::State::on : platform::ui::MenuItem::State::off);
    if (!m_listed.empty()) m_menu->addItem(platform::ui::MenuItem::separatorItem());
    for (const Device& device : m_listed) {
        auto* item = m_menu->addItem(device.name.isEmpty() ? device.uuid : device.name, kSelectAction);
        item->setTarget(this);
        item->setRepresentedObject(device.uuid);
        item->setState(!selection.isAll() && selection.globalIDs().contains(device.uuid)
                           ? platform::ui::MenuItem::State::on
                           : platform::ui::MenuItem::State::off);
    }
    if (m_button) m_button->setText(title(selection, m_listed));
}

} // namespace ZelmorUI
