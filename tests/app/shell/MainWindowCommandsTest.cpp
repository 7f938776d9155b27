#include "app/shell/window/FilterSelectionEvents.h"
#include "app/shell/window/FiltersButtonLook.h"

#include "components/database/FilterWrapper.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/ui/Appearance.h"
#include "components/ui/GroupingListElement.h"
#include "components/ui/VirtualGroupingListElement.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <deque>
#include <memory>
#include <vector>

using Elements = ZelmorUI::CombinedGroupingListViewModel::Elements;
using ZelmorLegacy::AnalyticsWrapper;

namespace {

// Usage events as the wrapper records them, for one test.
struct RecordedEvents {
    RecordedEvents()
    {
        AnalyticsWrapper::setTestSink(
            [this](const AnalyticsWrapper::Event& event) { events.push_back(event); });
    }
    ~RecordedEvents() { AnalyticsWrapper::setTestSink({}); }
    int count(const QString& name) const
    {
        return int(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
    }
    const AnalyticsWrapper::Event* last(const QString& name) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    std::vector<AnalyticsWrapper::Event> events;
};

// Saved filters as the filter list's elements, plus the list's virtual rows.
struct FilterElements {
    std::shared_ptr<ZelmorUI::GroupingListElement> filter(int64_t id, const QString& title)
    {
        auto& wrapper = wrappers.emplace_back();
        ZelmorDatabase::Filter entity;
        entity.id = id;
        entity.title = title;
        wrapper.backingEntity = entity;
        cache.beginRebuild();
        auto element = cache.filterElement(wrapper, owner);
        cache.endRebuild();
        kept.push_back(element);
        return element;
    }
    static std::shared_ptr<ZelmorUI::GroupingListElement> virtualRow()
    {
        return std::make_shared<ZelmorUI::VirtualGroupingListElement>(
            ZelmorUI::VirtualGroupingListElement::RepresentedGroup{}, std::nullopt);
    }

    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::deque<ZelmorDatabase::FilterWrapper> wrappers;
    std::vector<std::shared_ptr<ZelmorUI::GroupingListElement>> kept;
    ZelmorUI::GroupingListElementCache cache;
};

} // namespace

TEST(FiltersButton, TitleAndLookFollowTheSelectedFilters)
{
    FilterElements make;
    const auto evenings = make.filter(1, QStringLiteral("Evenings"));
    const auto meetings = make.filter(2, QStringLiteral("Meetings"));
    const auto untitled = make.filter(3, QString());
    const QString plain = ZelmorDatabase::FilterWrapper::filtersButtonTitle();
    struct Case {
        const char* what;
        Elements selected;
        FiltersButtonLook look;
    };
    const Case cases[] = {
        {"none", {}, {plain, false}},
        {"one virtual row", {FilterElements::virtualRow()}, {plain, false}},
        {"one filter", {evenings}, {QStringLiteral("Evenings"), true}},
        {"one filter without a title", {untitled}, {plain, true}},
        {"two", {evenings, meetings}, {QStringLiteral("2 Filters"), true}},
        {"a filter and a virtual row",
         {evenings, FilterElements::virtualRow()},
         {QStringLiteral("2 Filters"), true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FiltersButtonLook::forSelection(c.selected), c.look) << c.what;

    QPushButton button;
    FiltersButtonLook::forSelection({evenings, meetings}).apply(button);
    EXPECT_EQ(button.text(), QStringLiteral("2 Filters"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("2 Filters"));
    EXPECT_EQ(button.property("symbolName").toString(),
              QStringLiteral("line.horizontal.3.decrease.circle.fill_11_medium_large"));
    EXPECT_EQ(button.font(), ZelmorUI::Appearance::fonts().systemSemibold);
    FiltersButtonLook::forSelection({FilterElements::virtualRow()}).apply(button);
    EXPECT_EQ(button.text(), plain);
    EXPECT_EQ(button.property("symbolName").toString(),
              QStringLiteral("line.horizontal.3.decrease.circle_11_medium_large"));
    EXPECT_EQ(button.font(), ZelmorUI::Appearance::fonts().system);
}

TEST(FiltersButton, OnlyChangesOfTheSelectedSetAreLoggedAfterTheFirst)
{
    RecordedEvents recorded;
    FilterElements make;
    const auto a = make.filter(5, QStringLiteral("A"));
    const auto b = make.filter(2, QStringLiteral("B"));
    const QString changed = QStringLiteral("MainWindowController.filterSelectionChanged");
    const QString atLeastOne = QStringLiteral("MainWindowController.atLeastOneFilterSelected");
    FilterSelectionEvents events;

    // The selection the window starts with.
    events.selectionChanged({a});
    EXPECT_TRUE(recorded.events.empty());

    events.selectionChanged({a, b});
    ASSERT_EQ(recorded.count(changed), 1);
    EXPECT_EQ(recorded.last(changed)->attributes.value(QStringLiteral("atLeastOneFilterSelected")),
              QVariant(true));
    EXPECT_EQ(recorded.last(changed)->attributes.value(QStringLiteral("elementCount")).toLongLong(), 2);
    EXPECT_EQ(recorded.last(changed)->samplingFrequency, 1.0);
    EXPECT_EQ(recorded.count(atLeastOne), 1);

    // The same filters in another order, or with a row that has no identifier.
    events.selectionChanged({b, a});
    events.selectionChanged({b, FilterElements::virtualRow(), a});
    EXPECT_EQ(recorded.count(changed), 1);

    events.selectionChanged({});
    ASSERT_EQ(recorded.count(changed), 2);
    EXPECT_EQ(recorded.last(changed)->attributes.value(QStringLiteral("atLeastOneFilterSelected")),
              QVariant(false));
    EXPECT_EQ(recorded.last(changed)->attributes.value(QStringLiteral("elementCount")).toLongLong(), 0);
    EXPECT_EQ(recorded.count(atLeastOne), 1);
}
