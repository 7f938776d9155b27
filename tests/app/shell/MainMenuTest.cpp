#include "app/shell/MainMenu.h"

#include "components/legacy/MainAppPreferences.h"
#include "platform/ui/DateRange.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <gtest/gtest.h>

using platform::ui::DateRange;
using platform::ui::Menu;
using platform::ui::MenuItem;

namespace {

QStringList titlesOf(const Menu& menu)
{
    QStringList titles;
    for (const MenuItem* item : menu.items())
        titles << (item->isSeparatorItem() ? QStringLiteral("-") : item->title());
    return titles;
}

Menu& submenu(const Menu& bar, const QString& title)
{
    MenuItem* item = bar.itemWithTitle(title);
    EXPECT_NE(item, nullptr) << title.toStdString();
    return *item->submenu();
}

} // namespace

TEST(MainMenu, TheWindowMenusSitBetweenEditAndHelp)
{
    const auto bar = MainMenu::make();
    EXPECT_EQ(titlesOf(*bar),
              (QStringList{QStringLiteral("Zelmor"), QStringLiteral("Edit"), QStringLiteral("Timer"),
                           QStringLiteral("View"), QStringLiteral("Date"), QStringLiteral("Help")}));
    const Menu& timer = submenu(*bar, QStringLiteral("Timer"));
    for (const char* action :
         {"addTaskActivity:", "startTaskActivity:", "stopTaskActivity:", "editLatestTaskActivity:",
          "createTasksFromAllActivities:", "reapplyAllRules:", "addProject:"})
        EXPECT_NE(timer.itemWithAction(QString::fromLatin1(action)), nullptr) << action;
    // The timer items' keys come from the tracker's shortcut when validated.
    EXPECT_TRUE(timer.itemWithAction(QStringLiteral("startTaskActivity:"))->keyEquivalent().isEmpty());
    EXPECT_EQ(timer.itemWithAction(QStringLiteral("startTaskActivity:"))->title(),
              QStringLiteral("Start Timer…"));
    EXPECT_NE(bar->itemWithAction(QStringLiteral("search:")), nullptr);
}

TEST(MainMenu, PageItemsCarryTheirPlaceAndTheModesTheirSegment)
{
    const auto bar = MainMenu::make();
    const Menu& view = submenu(*bar, QStringLiteral("View"));
    QStringList pages;
    for (qint64 tag = 0; tag < 4; ++tag) {
        MenuItem* item = view.itemWithTag(tag);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->action(), QStringLiteral("selectMainWindowTab:"));
        EXPECT_EQ(item->keyEquivalent(), QString::number(tag + 1));
        pages << item->title();
    }
    EXPECT_EQ(pages, (QStringList{QStringLiteral("Activities"), QStringLiteral("Stats"),
                                  QStringLiteral("Reports"), QStringLiteral("Teams")}));
    // Teams shows once the window validates it: the page may be hidden.
    EXPECT_TRUE(view.itemWithTag(3)->isHidden());

    const Menu& modes = submenu(view, QStringLiteral("Group Activities"));
    EXPECT_EQ(titlesOf(modes), (QStringList{QStringLiteral("Unified"), QStringLiteral("Split"),
                                            QStringLiteral("Chronological")}));
    for (int tag = 0; tag < modes.numberOfItems(); ++tag) {
        EXPECT_EQ(modes.itemAt(tag)->tag(), tag);
        EXPECT_EQ(modes.itemAt(tag)->action(), QStringLiteral("selectDetailLayoutWithMode:"));
    }

    ZelmorLegacy::MainAppPreferences::sharedInstance().setBool(
        true, QStringLiteral("DetailLayout_includeExtraGroupingModes"));
    const auto extra = MainMenu::make();
    EXPECT_EQ(
        titlesOf(submenu(submenu(*extra, QStringLiteral("View")), QStringLiteral("Group Activities"))).size(),
        5);
}

TEST(MainMenu, DateItemsStandForTheirRanges)
{
    struct Case {
        const char* action;
        qint64 tag;
        std::optional<DateRange> range;
    };
    const int shift = 4;
    const Case cases[] = {
        {"selectToday:", 0, DateRange::relative(0, DateRange::Unit::day, shift)},
        {"selectYesterday:", 0, DateRange::relative(-1, DateRange::Unit::day, shift)},
        {"selectThisWeek:", 0, DateRange::relative(0, DateRange::Unit::week, shift)},
        {"selectThisMonth:", 0, DateRange::relative(0, DateRange::Unit::month, shift)},
        {"selectThisYear:", 0, DateRange::relative(0, DateRange::Unit::year, shift)},
        {"selectPastDays:", 7, DateRange::pastNDays(7, shift)},
        {"selectPastDays:", 1, DateRange::pastNDays(1, shift)},
        {"selectPastDays:", 0, std::nullopt},
        {"selectPastDays:", -3, std::nullopt},
        {"selectPastDays:", qint64(DateRange::kMaximumDays) + 1, std::nullopt},
        {"selectPreviousDateRange:", 7, std::nullopt},
        {"addTaskActivity:", 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainMenu::dateRangeForAction(QString::fromLatin1(c.action), c.tag, shift), c.range)
            << c.action << " " << c.tag;

    const auto bar = MainMenu::make();
    const Menu& date = submenu(*bar, QStringLiteral("Date"));
    EXPECT_EQ(
        titlesOf(date).mid(0, 9),
        (QStringList{QStringLiteral("Today"), QStringLiteral("Yesterday"), QStringLiteral("This Week"),
                     QStringLiteral("This Month"), QStringLiteral("This Year"), QStringLiteral("-"),
                     QStringLiteral("Past 7 Days"), QStringLiteral("Past 30 Days"), QStringLiteral("-")}));
    EXPECT_EQ(date.itemWithTitle(QStringLiteral("Past 30 Days"))->tag(), 30);
}
