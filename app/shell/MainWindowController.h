#pragma once

#include "platform/ui/Menu.h"
#include "platform/ui/WindowController.h"

#include <QPointer>

#include <cstdint>
#include <functional>

class GroupingListViewController;
namespace platform::ui {
class DateRangePickerView;
class SegmentedControl;
} // namespace platform::ui

// The main window. For now a frame with the application's menu bar; the window's
// pages, toolbar and sidebar come into it later.
class MainWindowController : public platform::ui::WindowController {
    Q_OBJECT

public:
    explicit MainWindowController(QObject* parent = nullptr);
    ~MainWindowController() override;

    // The application's menus, shown as the window's menu bar; not owned.
    void setMainMenu(platform::ui::Menu* menu);
    platform::ui::Menu* mainMenu() const { return m_mainMenu; }

    // What links and scripts reach of the window's content; the window's
    // construction fills it. A part left empty, or answering none, is missing.
    struct LinkTargets {
        // The toolbar's date-range picker: setting its range changes the window's.
        std::function<platform::ui::DateRangePickerView*()> dateRangePicker;
        // Shows the page at that place of the full page list (0: Activities).
        std::function<void(int layoutIndex)> selectLayout;
        // The Activities page's grouping-mode control, and that control's action.
        std::function<platform::ui::SegmentedControl*()> activitiesModeSegment;
        std::function<void(platform::ui::SegmentedControl& sender)> activitiesSegmentSelected;
        // Opens the editor of that time entry.
        std::function<void(int64_t timeEntryID)> editTaskActivity;
        // The sidebar's project list (of the content view controller).
        std::function<GroupingListViewController*()> projectListController;
    };
    void setLinkTargets(LinkTargets targets) { m_linkTargets = std::move(targets); }
    const LinkTargets& linkTargets() const { return m_linkTargets; }

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;

private:
    void installMenuBar();

    QPointer<platform::ui::Menu> m_mainMenu;
    LinkTargets m_linkTargets;
};
