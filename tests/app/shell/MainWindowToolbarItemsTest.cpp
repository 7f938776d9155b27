#include "app/shell/window/MainWindowToolbarItems.h"

#include "app/shell/MainWindowToolbar.h"
#include "platform/ui/Responder.h"
#include "platform/ui/SearchToolbarItem.h"
#include "platform/ui/SplitView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/TrackingSeparatorToolbarItem.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

using MainWindowToolbar::customSearchItemIdentifier;
using MainWindowToolbar::newProjectItemIdentifier;
using platform::ui::ToolbarItem;

namespace {

const QString separator = MainWindowToolbar::leftSidebarTrackingSeparatorPrefix() + QStringLiteral("1234");

class ProjectAdder : public platform::ui::Responder {
public:
    ProjectAdder()
    {
        addAction(QStringLiteral("addProject:"), [this](QObject* sender) { senders.push_back(sender); });
    }
    std::vector<QObject*> senders;
};

} // namespace

TEST(MainWindowToolbarItems, TheFactoryHandsOutTheSameItemEachTime)
{
    platform::ui::SplitView split;
    ProjectAdder adder;
    MainWindowToolbarItems items;
    items.make({&adder, &split, separator, false});

    ToolbarItem* newProject = items.itemForItemIdentifier(newProjectItemIdentifier());
    ASSERT_TRUE(newProject);
    EXPECT_EQ(newProject, items.newProjectItem());
    EXPECT_EQ(items.itemForItemIdentifier(newProjectItemIdentifier()), newProject);
    EXPECT_EQ(newProject->label(), QStringLiteral("New Project"));
    EXPECT_EQ(newProject->visibilityPriority(), 1);

    ToolbarItem* tracking = items.itemForItemIdentifier(separator);
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking, items.leftSidebarTrackingSeparatorItem());
    EXPECT_EQ(items.leftSidebarTrackingSeparatorItem()->splitView(), &split);
    EXPECT_EQ(items.leftSidebarTrackingSeparatorItem()->dividerIndex(), 0);

    ToolbarItem* search = items.itemForItemIdentifier(customSearchItemIdentifier());
    ASSERT_TRUE(search);
    EXPECT_EQ(search, items.searchItem());
    EXPECT_EQ(items.searchItem()->preferredWidthForSearchField(), 200);
    EXPECT_EQ(items.searchField()->maximumWidth(), 200);

    // Another window's separator, and the storyboard's own items, are not ours.
    EXPECT_FALSE(items.itemForItemIdentifier(MainWindowToolbar::leftSidebarTrackingSeparatorPrefix() +
                                             QStringLiteral("other")));
    EXPECT_FALSE(items.itemForItemIdentifier(ToolbarItem::flexibleSpaceIdentifier()));
    EXPECT_FALSE(items.itemForItemIdentifier(QString()));

    // Clicking the button asks the target to add a project, the button as sender.
    items.newProjectButton()->click();
    ASSERT_EQ(adder.senders.size(), 1u);
    EXPECT_EQ(adder.senders[0], items.newProjectButton());
}

TEST(MainWindowToolbarItems, InsertedIntoAToolbarTheFactoryStaysTheSource)
{
    platform::ui::SplitView split;
    MainWindowToolbarItems items;
    items.make({nullptr, &split, separator, false});
    struct Delegate : platform::ui::ToolbarDelegate {
        MainWindowToolbarItems* items;
        ToolbarItem* itemForItemIdentifier(platform::ui::Toolbar&, const QString& identifier, bool) override
        {
            return items->itemForItemIdentifier(identifier);
        }
    } delegate;
    delegate.items = &items;
    platform::ui::Toolbar toolbar(QStringLiteral("test"));
    toolbar.setDelegate(&delegate);
    toolbar.insertItemWithItemIdentifier(ToolbarItem::flexibleSpaceIdentifier(), 0);
    toolbar.insertItemWithItemIdentifier(QStringLiteral("searchField"), 1); // none: nothing inserted
    ASSERT_EQ(toolbar.items().size(), 1);

    bool prepared = false;
    MainWindowToolbar::prepareToolbar(&toolbar, prepared, {}, {}, separator);
    ASSERT_EQ(toolbar.items().size(), 3);
    EXPECT_EQ(toolbar.items()[1], items.newProjectItem());
    EXPECT_EQ(toolbar.items()[2], items.leftSidebarTrackingSeparatorItem());
    // An item already in the toolbar is not inserted twice.
    EXPECT_FALSE(toolbar.insertItemWithItemIdentifier(newProjectItemIdentifier(), 0));
}

TEST(MainWindowToolbarItems, LabelsHiddenLeaveTheSymbolAndTheTooltip)
{
    for (const bool hidden : {false, true}) {
        MainWindowToolbarItems items;
        items.make({nullptr, nullptr, separator, hidden});
        QToolButton* button = items.newProjectButton();
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->toolTip(), QStringLiteral("New Project"));
        EXPECT_EQ(button->text(), hidden ? QString() : QStringLiteral("New Project"));
        EXPECT_EQ(button->toolButtonStyle(), hidden ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        EXPECT_EQ(items.newProjectItem()->label(), QStringLiteral("New Project"));
        // Without the sidebar's split view there is no separator to hand out.
        EXPECT_FALSE(items.leftSidebarTrackingSeparatorItem());
        EXPECT_FALSE(items.itemForItemIdentifier(separator));
    }
}

TEST(MainWindowToolbarItems, OnlyTheOrientationItemDependsOnTheContent)
{
    const QString orientation = MainWindowToolbarItems::timelineOrientationToggleItemIdentifier();
    struct Case {
        QString identifier;
        bool hasContentView;
        std::optional<bool> displayState;
        bool enabled;
    };
    const Case cases[] = {
        {orientation, false, std::nullopt, true}, // no content view yet
        {orientation, true, std::nullopt, false}, // a page without the timeline (Teams)
        {orientation, true, false, true},         // the timeline shown
        {orientation, true, true, true},          // the hint about a missing timeline
        {newProjectItemIdentifier(), true, std::nullopt, true},
        {customSearchItemIdentifier(), true, std::nullopt, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindowToolbarItems::validateToolbarItem(c.identifier, c.hasContentView, c.displayState),
                  c.enabled)
            << c.identifier.toStdString() << " " << c.hasContentView;
}
