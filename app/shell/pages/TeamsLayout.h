#pragma once

#include "app/shell/MainWindowLayoutBase.h"

#include <memory>
#include <optional>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

// The Teams page with its answers fixed at creation: one card filling the page
// (its card container, empty until the Teams page's own work fills it), a total
// of 0 counting no kind of activity, no selection, no timeline. The only page the
// user may hide.
class TeamsLayout : public MainWindowLayoutBase {
public:
    TeamsLayout();
    ~TeamsLayout() override;

    QString title() const override;
    QIcon tabBarIcon() const override;
    bool canBeHidden() const override { return true; }

    platform::rx::Observable<std::vector<DashboardSection>> sections() const override;
    platform::rx::Observable<TotalVisibleDuration> totalVisibleDurationObservable() const override;
    platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
    dateRangesForSelectedActivities() const override;
    void selectItemClosest(double) override {}
    bool mayShowTimeline() const override { return false; }
    bool batchCreateTaskPreviewEnabled() const override { return false; }
    QWidget* accessoryView() const override { return nullptr; }
    platform::ui::ViewController* settingsController() const override { return nullptr; }

    // The card container.
    platform::ui::ViewController* controller() const { return m_controller.get(); }

    // Hands the page's controller the store and whether the page is shown; called
    // once by the main window.
    void prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                 platform::rx::Observable<bool> layoutIsActive);
    bool isPrepared() const { return m_layoutIsActive.has_value(); }

private:
    std::unique_ptr<platform::ui::ViewController> m_controller;
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    std::optional<platform::rx::Observable<bool>> m_layoutIsActive;
};
