#pragma once

#include "platform/ui/Responder.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform::ui {
class Menu;
}

namespace ZelmorUI {

class OngoingTaskActivityManager;

// Offers the most recent time entries in the status menu, so that one click
// starts a timer with the same title and project. Main thread.
class TaskActivityQuickStartProvider : public platform::ui::Responder {
public:
    static TaskActivityQuickStartProvider& sharedInstance();

    using ManagerProvider = std::function<std::shared_ptr<OngoingTaskActivityManager>()>;
    // Without a provider the running-entry manager of DatabaseWrapper.sharedInstance is used.
    explicit TaskActivityQuickStartProvider(ManagerProvider manager = {});

    static constexpr int maximumNumberOfItems = 5;
    static QString quickStartAction(); // "startQuickStartTask:"

    // Replaces the quick-start items of the menu (those inserted before) by the
    // current recent entries, right after the "startTask:" item (at the top when
    // the menu has none), under a separator.
    void insertQuickStartMenuItemsInto(platform::ui::Menu& menu);

    bool validateMenuItem(platform::ui::MenuItem& item) override;

private:
    std::shared_ptr<OngoingTaskActivityManager> manager() const;
    void startFromItem(QObject* sender);

    ManagerProvider m_manager;
};

} // namespace ZelmorUI
