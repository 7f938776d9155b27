#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QToolButton;

namespace platform::ui {
class Responder;
class SearchToolbarItem;
class SplitView;
class Toolbar;
class ToolbarItem;
class TrackingSeparatorToolbarItem;
} // namespace platform::ui

// The main window's toolbar items made in code (new project, the separator over
// the sidebar's divider, search) and the factory that hands them to the toolbar:
// the same item every time it is asked. The items are owned here; the toolbar
// only shows them.
class MainWindowToolbarItems {
public:
    // The storyboard's timeline-orientation item; the only item validation varies.
    static QString timelineOrientationToggleItemIdentifier()
    {
        return QStringLiteral("info.vantorex.Zelmor2.timelineOrientationToggleItem");
    }

    MainWindowToolbarItems();
    ~MainWindowToolbarItems();
    MainWindowToolbarItems(const MainWindowToolbarItems&) = delete;
    MainWindowToolbarItems& operator=(const MainWindowToolbarItems&) = delete;

    struct Inputs {
        // Target of the new-project button's "addProject:".
        platform::ui::Responder* target = nullptr;
        // The sidebar's split view; none: no separator.
        platform::ui::SplitView* sidebarSplitView = nullptr;
        QString separatorIdentifier;
        // "MainWindowController_hideToolbarButtonLabels".
        bool hideToolbarButtonLabels = false;
        // "MainWindowController_useCompactToolbarStyle": smaller icons.
        bool useCompactToolbarStyle = false;
    };
    // Makes the three items. Without the "folder.badge.plus" symbol there is no
    // new-project item.
    void make(const Inputs& inputs);

    platform::ui::ToolbarItem* newProjectItem() const;
    platform::ui::TrackingSeparatorToolbarItem* leftSidebarTrackingSeparatorItem() const;
    platform::ui::SearchToolbarItem* searchItem() const;
    QLineEdit* searchField() const;
    QToolButton* newProjectButton() const;

    // The toolbar delegate's answer: the stored item for the three identifiers,
    // none for every other (the window's own items stand as they are).
    platform::ui::ToolbarItem* itemForItemIdentifier(const QString& identifier) const;

    // Toolbar validation: every item is enabled except the timeline-orientation
    // item, which is enabled without a content view (hasContentView false) and
    // otherwise only while the content shows the timeline or its hint
    // (timelineDisplayState present).
    static bool validateToolbarItem(const QString& identifier, bool hasContentView,
                                    std::optional<bool> timelineDisplayState);

    // Compact style: the toolbar's icons are drawn smaller.
    static void applyCompactStyle(platform::ui::Toolbar& toolbar);

private:
    QString m_separatorIdentifier;
    std::unique_ptr<platform::ui::ToolbarItem> m_newProjectItem;
    std::unique_ptr<platform::ui::TrackingSeparatorToolbarItem> m_separatorItem;
    std::unique_ptr<platform::ui::SearchToolbarItem> m_searchItem;
    QPointer<QToolButton> m_newProjectButton;
};
