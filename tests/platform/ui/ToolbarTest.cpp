#include "platform/ui/Toolbar.h"
#include "platform/ui/SearchToolbarItem.h"
#include "platform/ui/SplitView.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/SplitViewItem.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/TrackingSeparatorToolbarItem.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include <map>

using namespace platform::ui;

namespace {

// Hands out one stored item per identifier, as a window controller does.
class StoredItems : public ToolbarDelegate {
public:
    std::map<QString, std::unique_ptr<ToolbarItem>> items;
    QStringList defaults;
    int asked = 0;

    ToolbarItem* add(std::unique_ptr<ToolbarItem> item)
    {
        ToolbarItem* raw = item.get();
        items[item->itemIdentifier()] = std::move(item);
        return raw;
    }
    ToolbarItem* itemForItemIdentifier(Toolbar&, const QString& identifier, bool) override
    {
        ++asked;
        const auto found = items.find(identifier);
        return found == items.end() ? nullptr : found->second.get();
    }
    QStringList defaultItemIdentifiers(Toolbar&) override { return defaults; }
};

QStringList identifiers(const Toolbar& toolbar)
{
    QStringList ids;
    for (ToolbarItem* item : toolbar.items())
        ids << item->itemIdentifier();
    return ids;
}

QStringList mirrored(QToolBar* bar)
{
    QStringList ids;
    for (QAction* action : bar->actions())
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
            ids << widgetAction->defaultWidget()->objectName();
    return ids;
}

} // namespace

TEST(Toolbar, EditsByIdentifierGiveTheExpectedOrder)
{
    StoredItems store;
    for (const char* id : {"leftSpacer", "datePicker", "addTaskActivity", "searchField", "newProject"})
        store.add(std::make_unique<ToolbarItem>(id));
    auto* search =
        static_cast<SearchToolbarItem*>(store.add(std::make_unique<SearchToolbarItem>("customSearch")));
    search->setPreferredWidthForSearchField(200);
    store.add(std::make_unique<ToolbarItem>("separator"));
    store.defaults = {"leftSpacer", ToolbarItem::flexibleSpaceIdentifier(), "datePicker", "addTaskActivity",
                      "searchField"};

    Toolbar toolbar("MainWindow");
    QToolBar* bar = toolbar.qToolBar();
    toolbar.setDelegate(&store);
    ASSERT_EQ(identifiers(toolbar), QStringList({"leftSpacer", ToolbarItem::flexibleSpaceIdentifier(),
                                                 "datePicker", "addTaskActivity", "searchField"}));

    // The search field item gives way to the search item at its place.
    const int searchAt = toolbar.indexOfItem(toolbar.itemWithIdentifier("searchField"));
    toolbar.removeItemAtIndex(searchAt);
    EXPECT_TRUE(toolbar.insertItemWithItemIdentifier("customSearch", searchAt));
    toolbar.removeItemAtIndex(toolbar.indexOfItem(toolbar.itemWithIdentifier("leftSpacer")));
    const int flexible =
        toolbar.indexOfItem(toolbar.itemWithIdentifier(ToolbarItem::flexibleSpaceIdentifier()));
    EXPECT_TRUE(toolbar.insertItemWithItemIdentifier("separator", flexible + 1));
    EXPECT_TRUE(toolbar.insertItemWithItemIdentifier("newProject", flexible + 1));

    const QStringList expected = {ToolbarItem::flexibleSpaceIdentifier(),
                                  "newProject",
                                  "separator",
                                  "datePicker",
                                  "addTaskActivity",
                                  "customSearch"};
    EXPECT_EQ(identifiers(toolbar), expected);
    EXPECT_EQ(mirrored(bar), expected);

    // An item already in the toolbar is not inserted twice; unknown identifiers insert nothing.
    EXPECT_FALSE(toolbar.insertItemWithItemIdentifier("newProject", 0));
    EXPECT_FALSE(toolbar.insertItemWithItemIdentifier("noSuchItem", 0));
    toolbar.removeItemAtIndex(99);
    EXPECT_EQ(identifiers(toolbar), expected);
    EXPECT_EQ(search->searchField()->maximumWidth(), 200);

    // A removed item can come back, and the same object is used again.
    toolbar.removeItemAtIndex(toolbar.indexOfItem(toolbar.itemWithIdentifier("newProject")));
    EXPECT_TRUE(toolbar.insertItemWithItemIdentifier("newProject", 0));
    EXPECT_EQ(toolbar.items().first(), store.items["newProject"].get());
    EXPECT_EQ(mirrored(bar).first(), "newProject");
}

TEST(Toolbar, HiddenLabelsLeaveTheImageAndTheToolTip)
{
    StoredItems store;
    ToolbarItem* item = store.add(std::make_unique<ToolbarItem>("newProject"));
    item->setLabel("New Project");
    item->setToolTip("New Project");
    item->setImage(QIcon(QPixmap(16, 16)));
    Toolbar toolbar("MainWindow");
    toolbar.setDelegate(&store);
    toolbar.insertItemWithItemIdentifier("newProject", 0);
    EXPECT_EQ(item->button()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    toolbar.setDisplayMode(Toolbar::DisplayMode::iconOnly);
    EXPECT_EQ(item->button()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(item->button()->toolTip(), "New Project");
    EXPECT_EQ(item->label(), "New Project");
}

TEST(Toolbar, TheTrackingSeparatorEndsAtTheDivider)
{
    QMainWindow window;
    SplitViewController split;
    ViewController sidebar;
    ViewController main;
    auto* sidebarItem = new SplitViewItem(&sidebar);
    sidebarItem->setMinimumThickness(120);
    split.addSplitViewItem(sidebarItem);
    split.addSplitViewItem(new SplitViewItem(&main));
    window.setCentralWidget(split.view());

    StoredItems store;
    store.add(std::make_unique<TrackingSeparatorToolbarItem>("tracking", split.splitView(), 0));
    Toolbar toolbar("MainWindow");
    toolbar.setDelegate(&store);
    window.addToolBar(toolbar.qToolBar());
    toolbar.insertItemWithItemIdentifier("tracking", 0);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    split.splitView()->setSizes({250, 550});
    auto* tracking = static_cast<TrackingSeparatorToolbarItem*>(store.items["tracking"].get());
    tracking->updateWidth();
    QWidget* host = tracking->hostWidget();
    const int dividerX =
        split.splitView()->mapTo(&window, QPoint(split.splitView()->dividerPosition(0), 0)).x();
    EXPECT_EQ(host->mapTo(&window, QPoint(0, 0)).x() + host->width(), dividerX);
}
