#pragma once

#include "components/database/Device.h"
#include "components/ui/DeviceSelection.h"
#include "components/ui/TimelineHolder.h"

#include "platform/rx/Rx.h"
#include "platform/ui/Responder.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QToolButton;

namespace platform::ui {
class Menu;
class MenuItem;
} // namespace platform::ui
namespace ZelmorDatabase {
class DevicesHolder;
class PotentiallyMutableDatabase;
} // namespace ZelmorDatabase

namespace ZelmorUI {

// Runs the toolbar's devices button: its menu offers "All Devices" and each device
// that recorded activities in the range (and any chosen one), checked as chosen;
// picking a device adds it to or takes it from the choice, picking "All Devices"
// chooses all. The choice goes into the relay and the preferences.
class DeviceSelectionButtonController : public QObject, public platform::ui::Responder {
    Q_OBJECT
public:
    DeviceSelectionButtonController(
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, QToolButton* managedButton,
        platform::rx::BehaviorRelay<DeviceSelection> deviceSelectionRelay,
        platform::rx::Driver<TimelineHolder<ZelmorDatabase::AppActivityWithStrings>>
            prefilteredAppActivities);
    ~DeviceSelectionButtonController() override;

    platform::ui::Menu& menu() const { return *m_menu; }
    // The devices the menu lists, by name.
    const std::vector<ZelmorDatabase::Device>& listedDevices() const { return m_listed; }
    // The button's title for a choice: "All Devices", the device's name, or a count.
    static QString title(const DeviceSelection& selection, const std::vector<ZelmorDatabase::Device>& listed);

    // The actions of the menu's items.
    void selectAllDevices();
    void toggleDevice(const QString& globalID);

private:
    void rebuild();

    QPointer<QToolButton> m_button;
    platform::rx::BehaviorRelay<DeviceSelection> m_selection;
    std::unique_ptr<platform::ui::Menu> m_menu;
    std::shared_ptr<const ZelmorDatabase::DevicesHolder> m_devices;
    std::vector<int64_t> m_deviceIDsInRange;
    std::vector<ZelmorDatabase::Device> m_listed;
    platform::rx::DisposeBag m_disposeBag;
};

} // namespace ZelmorUI
