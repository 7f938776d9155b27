#pragma once

#include "platform/ui/Toolbar.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CustomizedDateRangePickerView;
class MainWindowContentViewController;
class QLineEdit;
class QMainWindow;
class QProgressBar;
class QToolButton;
class SidebarViewController;

namespace platform::ui {
class ToolbarItem;
}

// The main window's interface, built in code: a window with the toolbar (left
// spacer, flexible space, date-range picker, add entry, timer, devices, filters,
// orientation, search field, busy indicator) over the three-pane split whose
// middle pane is the content view controller. It owns the toolbar, its items and
// the controllers of the split; the window goes to whoever asks for it.
class MainWindowInterface : public QObject, public platform::ui::ToolbarDelegate {
    Q_OBJECT
public:
    explicit MainWindowInterface(QObject* parent = nullptr);
    ~MainWindowInterface() override;

    static QString toolbarIdentifier() { return QStringLiteral("MainWindowToolbar"); }
    static QString leftSpacerItemIdentifier() { return QStringLiteral("info.vantorex.Zelmor2.leftSpacer"); }
    static QString dateRangePickerItemIdentifier()
    {
        return QStringLiteral("info.vantorex.Zelmor2.dateRangePicker");
    }
    static QString addTaskActivityItemIdentifier()
    {
        return QStringLiteral("info.vantorex.Zelmor2.addTaskActivity");
    }
    static QString startTaskActivityItemIdentifier()
    {
        return QStringLiteral("info.vantorex.Zelmor2.startTaskActivity");
    }
    static QString deviceSelectionItemIdentifier()
    {
        return QStringLiteral("info.vantorex.Zelmor2.deviceSelection");
    }
    static QString showFiltersItemIdentifier() { return QStringLiteral("info.vantorex.Zelmor2.showFilters"); }
    static QString toggleTimelineOrientationItemIdentifier()
    {
        return QStringLiteral("info.vantorex.Zelmor2.timelineOrientationToggleItem");
    }
    static QString searchFieldItemIdentifier() { return QStringLiteral("info.vantorex.Zelmor2.searchField"); }
    static QString progressIndicatorItemIdentifier()
    {
        return QStringLiteral("info.vantorex.Zelmor2.progressIndicator");
    }

    // Made on the first call: the window with the toolbar and the split as its
    // content. The caller owns the window.
    QMainWindow* window();

    platform::ui::Toolbar& toolbar() { return *m_toolbar; }
    SidebarViewController& sidebarViewController() { return *m_sidebarViewController; }
    MainWindowContentViewController& contentViewController() { return *m_contentViewController; }

    // The outlets.
    CustomizedDateRangePickerView* dateRangePicker() const { return m_dateRangePicker; }
    platform::ui::ToolbarItem* dateRangePickerItem() const { return m_dateRangePickerItem.get(); }
    QLineEdit* searchField() const { return m_searchField; }
    platform::ui::ToolbarItem* searchFieldItem() const { return m_searchFieldItem.get(); }
    QToolButton* addTaskActivityButton() const { return m_addTaskActivityButton; }
    platform::ui::ToolbarItem* addTaskActivityItem() const { return m_addTaskActivityItem.get(); }
    QToolButton* startTaskActivityButton() const { return m_startTaskActivityButton; }
    platform::ui::ToolbarItem* startTaskActivityItem() const { return m_startTaskActivityItem.get(); }
    QToolButton* deviceSelectionButton() const { return m_deviceSelectionButton; }
    platform::ui::ToolbarItem* deviceSelectionItem() const { return m_deviceSelectionItem.get(); }
    QToolButton* showFiltersButton() const { return m_showFiltersButton; }
    platform::ui::ToolbarItem* showFiltersItem() const { return m_showFiltersItem.get(); }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    platform::ui::ToolbarItem* progressIndicatorItem() const { return m_progressIndicatorItem.get(); }
    platform::ui::ToolbarItem* toggleTimelineOrientationItem() const
    {
        return m_toggleTimelineOrientationItem.get();
    }
    platform::ui::ToolbarItem* leftSpacerItem() const { return m_leftSpacerItem.get(); }

    // Asked for every identifier that is not one of the interface's own items (the
    // items the window's set-up makes in code); the items stay the factory's.
    using ItemFactory = std::function<platform::ui::ToolbarItem*(const QString& identifier)>;
    void setExtraItemFactory(ItemFactory factory) { m_extraItemFactory = std::move(factory); }

    // ToolbarDelegate
    platform::ui::ToolbarItem* itemForItemIdentifier(platform::ui::Toolbar& toolbar,
                                                     const QString& identifier,
                                                     bool willBeInsertedIntoToolbar) override;
    QStringList defaultItemIdentifiers(platform::ui::Toolbar& toolbar) override;

private:
    std::unique_ptr<platform::ui::ToolbarItem> makeButtonItem(const QString& identifier, const QString& label,
                                                              const QString& symbol, const QString& action,
                                                              QPointer<QToolButton>& button);

    std::unique_ptr<MainWindowContentViewController> m_contentViewController;
    std::unique_ptr<SidebarViewController> m_sidebarViewController;

    std::unique_ptr<platform::ui::ToolbarItem> m_leftSpacerItem;
    std::unique_ptr<platform::ui::ToolbarItem> m_dateRangePickerItem;
    QPointer<CustomizedDateRangePickerView> m_dateRangePicker;
    std::unique_ptr<platform::ui::ToolbarItem> m_addTaskActivityItem;
    QPointer<QToolButton> m_addTaskActivityButton;
    std::unique_ptr<platform::ui::ToolbarItem> m_startTaskActivityItem;
    QPointer<QToolButton> m_startTaskActivityButton;
    std::unique_ptr<platform::ui::ToolbarItem> m_deviceSelectionItem;
    QPointer<QToolButton> m_deviceSelectionButton;
    std::unique_ptr<platform::ui::ToolbarItem> m_showFiltersItem;
    QPointer<QToolButton> m_showFiltersButton;
    std::unique_ptr<platform::ui::ToolbarItem> m_toggleTimelineOrientationItem;
    std::unique_ptr<platform::ui::ToolbarItem> m_searchFieldItem;
    QPointer<QLineEdit> m_searchField;
    std::unique_ptr<platform::ui::ToolbarItem> m_progressIndicatorItem;
    QPointer<QProgressBar> m_progressIndicator;
    // After the items, so that it goes first and lets them go.
    std::unique_ptr<platform::ui::Toolbar> m_toolbar;

    ItemFactory m_extraItemFactory;
    QPointer<QMainWindow> m_window;
};
