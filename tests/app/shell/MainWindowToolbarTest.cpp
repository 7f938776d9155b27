#include "app/shell/MainWindowToolbar.h"

#include "components/legacy/HelperPreferences.h"
#include "components/legacy/MainAppPreferences.h"
#include "platform/ui/SplitView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/TrackingSeparatorToolbarItem.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMap>

#include <memory>

using namespace MainWindowToolbar;
using platform::ui::Toolbar;
using platform::ui::ToolbarItem;

namespace {

const QString flexible = ToolbarItem::flexibleSpaceIdentifier();
const QString separator = leftSidebarTrackingSeparatorPrefix() + QStringLiteral("uuid");

// Makes every identifier's item once; the separator tracks a split view.
class Items : public platform::ui::ToolbarDelegate {
public:
    ToolbarItem* itemForItemIdentifier(Toolbar&, const QString& identifier, bool) override
    {
        if (!items.contains(identifier)) {
            ToolbarItem* item = identifier.startsWith(leftSidebarTrackingSeparatorPrefix())
                                    ? new platform::ui::TrackingSeparatorToolbarItem(identifier, &split, 0)
                                    : new ToolbarItem(identifier);
            if (identifier == customSearchItemIdentifier()) item->setView(new QLineEdit);
            items.insert(identifier, item);
        }
        return items.value(identifier);
    }
    ~Items() override { qDeleteAll(items); }

    platform::ui::SplitView split;
    QMap<QString, ToolbarItem*> items;
};

QStringList identifiersOf(const Toolbar& toolbar)
{
    QStringList identifiers;
    for (const ToolbarItem* item : toolbar.items())
        identifiers << item->itemIdentifier();
    return identifiers;
}

} // namespace

TEST(MainWindowToolbar, TheRebuildPutsTheCodeMadeItemsInPlace)
{
    struct Case {
        const char* what;
        QStringList before;
        bool hasSeparator;
        QStringList after;
    };
    const QString separatorThere = QStringLiteral("existingSeparator");
    const Case cases[] = {
        {"the window's toolbar",
         {"leftSpacer", flexible, "picker", "addEntry", "timer", "searchField"},
         false,
         {flexible, newProjectItemIdentifier(), separator, "picker", "addEntry", "timer",
          customSearchItemIdentifier()}},
        {"a separator already there",
         {"leftSpacer", flexible, separatorThere, "picker", "searchField"},
         true,
         {flexible, newProjectItemIdentifier(), separatorThere, "picker", customSearchItemIdentifier()}},
        {"no flexible space: nothing inserted",
         {"leftSpacer", "picker", "searchField"},
         false,
         {"picker", customSearchItemIdentifier()}},
        {"outlets missing",
         {flexible, "picker"},
         false,
         {flexible, newProjectItemIdentifier(), separator, "picker"}},
    };
    for (const Case& c : cases) {
        const std::vector<Edit> edits = rebuildEdits(c.before, QStringLiteral("searchField"),
                                                     QStringLiteral("leftSpacer"), separator, c.hasSeparator);
        EXPECT_EQ(applied(c.before, edits), c.after) << c.what;
    }
}

TEST(MainWindowToolbar, TheToolbarIsRebuiltOnceAndItsViewsKeepTheirSize)
{
    Items delegate;
    Toolbar toolbar(QStringLiteral("main"));
    toolbar.setDelegate(&delegate);
    for (const QString& identifier :
         {QStringLiteral("leftSpacer"), flexible, QStringLiteral("picker"), QStringLiteral("searchField")})
        ASSERT_TRUE(toolbar.insertItemWithItemIdentifier(identifier, int(toolbar.items().size())));

    bool prepared = false;
    prepareToolbar(nullptr, prepared, {}, {}, {});
    EXPECT_FALSE(prepared); // no toolbar: nothing done, tried again later
    prepareToolbar(&toolbar, prepared, QStringLiteral("searchField"), QStringLiteral("leftSpacer"),
                   separator);
    EXPECT_TRUE(prepared);
    const QStringList expected{flexible, newProjectItemIdentifier(), separator, QStringLiteral("picker"),
                               customSearchItemIdentifier()};
    EXPECT_EQ(identifiersOf(toolbar), expected);
    const QWidget* search = toolbar.itemWithIdentifier(customSearchItemIdentifier())->view();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);

    // A second run changes nothing, even on a toolbar that changed since.
    toolbar.removeItemAtIndex(0);
    prepareToolbar(&toolbar, prepared, QStringLiteral("searchField"), QStringLiteral("leftSpacer"),
                   separator);
    EXPECT_EQ(identifiersOf(toolbar), expected.mid(1));
}

TEST(MainWindowToolbar, TheTimerButtonFollowsTheRunningTimer)
{
    const QColor red(Qt::red);
    const RunningTimer report{QStringLiteral("Report"), QStringLiteral("Client"), red};
    const RunningTimer projectOnly{std::nullopt, QStringLiteral("Client"), red};
    const RunningTimer untitled{std::nullopt, std::nullopt, std::nullopt};
    const RunningTimer emptyTitle{QString(), QStringLiteral("Client"), red};
    const RunningTimer placeholderTitle{QStringLiteral("50%2 done"), std::nullopt, std::nullopt};
    const TimerButtonSettings plain;
    TimerButtonSettings tintSet = plain, tintCleared = plain, tintFromTracker = plain, hidden = plain;
    tintSet.colorStopTimerItemForCurrentTimerProject = true;
    tintCleared.colorStopTimerItemForCurrentTimerProject = false;
    tintCleared.colorStatusItemForCurrentTaskProject = true;
    tintFromTracker.colorStatusItemForCurrentTaskProject = true;
    hidden.hideToolbarButtonLabels = true;

    struct Case {
        const char* what;
        std::optional<RunningTimer> running;
        TimerButtonSettings settings;
        QString symbol, text;
        std::optional<QColor> tint;
        TimerAction action;
    };
    const Case cases[] = {
        {"none", std::nullopt, plain, "clock.badge.play", "Start Timer", std::nullopt,
         TimerAction::startTaskActivity},
        {"Report running", report, plain, "clock.badge.stop", "Stop 'Report'", std::nullopt,
         TimerAction::stopTaskActivity},
        {"tint set", report, tintSet, "clock.badge.stop", "Stop 'Report'", red,
         TimerAction::stopTaskActivity},
        {"tint cleared wins over the tracker's", report, tintCleared, "clock.badge.stop", "Stop 'Report'",
         std::nullopt, TimerAction::stopTaskActivity},
        {"tint unset: the tracker's", report, tintFromTracker, "clock.badge.stop", "Stop 'Report'", red,
         TimerAction::stopTaskActivity},
        {"the project's title", projectOnly, plain, "clock.badge.stop", "Stop 'Client'", std::nullopt,
         TimerAction::stopTaskActivity},
        {"no title", untitled, tintSet, "clock.badge.stop", "Stop Timer", std::nullopt,
         TimerAction::stopTaskActivity},
        {"an empty title is a title", emptyTitle, plain, "clock.badge.stop", "Stop ''", std::nullopt,
         TimerAction::stopTaskActivity},
        {"a title with a placeholder stays", placeholderTitle, plain, "clock.badge.stop", "Stop '50%2 done'",
         std::nullopt, TimerAction::stopTaskActivity},
    };
    for (const Case& c : cases) {
        const TimerButtonAppearance appearance = timerButtonAppearance(c.running, c.settings);
        EXPECT_EQ(appearance.symbol, c.symbol) << c.what;
        EXPECT_EQ(appearance.text, c.text) << c.what;
        EXPECT_EQ(appearance.title, c.text) << c.what;
        EXPECT_EQ(appearance.tint, c.tint) << c.what;
        EXPECT_EQ(appearance.action, c.action) << c.what;
        EXPECT_FALSE(appearance.imageOnly) << c.what;
    }

    // Hidden labels: symbols only, the tooltip still the text.
    const TimerButtonAppearance stop = timerButtonAppearance(report, hidden);
    EXPECT_TRUE(stop.imageOnly);
    EXPECT_EQ(stop.title, QString());
    EXPECT_EQ(stop.text, QStringLiteral("Stop 'Report'"));
    const TimerButtonAppearance add = addTimeEntryButtonAppearance(QStringLiteral("Add Time Entry"), hidden);
    EXPECT_EQ(add.symbol, QStringLiteral("clock.badge.plus"));
    EXPECT_TRUE(add.imageOnly);
    EXPECT_EQ(add.title, QString());
    EXPECT_EQ(add.text, QStringLiteral("Add Time Entry"));
}

TEST(MainWindowToolbar, TheSettingsAreReadFromBothSuites)
{
    EXPECT_EQ(storedTimerButtonSettings().colorStopTimerItemForCurrentTimerProject, std::nullopt);
    EXPECT_FALSE(storedTimerButtonSettings().hideToolbarButtonLabels);
    ZelmorLegacy::MainAppPreferences::sharedInstance().setBool(
        true, QStringLiteral("MainWindowController_hideToolbarButtonLabels"));
    ZelmorLegacy::MainAppPreferences::sharedInstance().setBool(
        false, QStringLiteral("MainWindowController_colorStopTimerItemForCurrentTimerProject"));
    ZelmorLegacy::HelperPreferences::sharedInstance().setColorStatusItemForCurrentTaskProject(true);
    const TimerButtonSettings settings = storedTimerButtonSettings();
    EXPECT_TRUE(settings.hideToolbarButtonLabels);
    EXPECT_EQ(settings.colorStopTimerItemForCurrentTimerProject, false);
    EXPECT_TRUE(settings.colorStatusItemForCurrentTaskProject);
}
