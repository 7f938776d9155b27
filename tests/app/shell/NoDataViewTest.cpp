#include "app/shell/NoDataView.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/EmptyStateAttributedString.h"
#include "components/ui/NewsletterOnboardingController.h"
#include "components/ui/TextFieldWithLinkSupport.h"
#include "platform/rx/BehaviorRelay.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <limits>

using ZelmorDatabase::DateRangeHolder;
using ZelmorDatabase::Device;
using ZelmorDatabase::Predicate;
using E = NoDataExplanation;

namespace {

struct Relays {
    platform::rx::BehaviorRelay<std::optional<DateRangeHolder>> complete{DateRangeHolder{0, 86400}};
    platform::rx::BehaviorRelay<double> total{0};
    platform::rx::BehaviorRelay<std::optional<QString>> search{std::nullopt};
    platform::rx::BehaviorRelay<std::optional<Predicate>> filter{std::nullopt};
    platform::rx::BehaviorRelay<std::optional<Predicate>> projects{std::nullopt};
    platform::rx::BehaviorRelay<std::optional<std::vector<Device>>> devices{std::nullopt};
    platform::rx::BehaviorRelay<std::optional<DateRangeHolder>> timeFilter{std::nullopt};

    platform::rx::Observable<QPointer<QWidget>> view() const
    {
        return makeNoDataView(complete.asObservable(), total.asObservable(), search.asObservable(),
                              filter.asObservable(), projects.asObservable(), devices.asObservable(),
                              timeFilter.asObservable());
    }
};

QString labelText(const QPointer<QWidget>& view)
{
    const auto* label = view ? view->findChild<ZelmorUI::TextFieldWithLinkSupport*>() : nullptr;
    return label ? label->attributedStringValue().string() : QString();
}

} // namespace

TEST(NoDataView, TheFirstExplanationThatAppliesWins)
{
    struct Case {
        const char* what;
        NoDataInputs inputs;
        std::optional<E> expected;
    };
    const auto with = [](auto change) {
        NoDataInputs inputs;
        inputs.hasCompleteDateRange = true;
        change(inputs);
        return inputs;
    };
    const Case cases[] = {
        {"something to show", with([](NoDataInputs& i) {
             i.totalDuration = 5;
             i.searchQuery = QStringLiteral("a");
         }),
         std::nullopt},
        {"NaN is not 0", with([](NoDataInputs& i) { i.totalDuration = std::nan(""); }), std::nullopt},
        {"no complete data beats everything", with([](NoDataInputs& i) {
             i.hasCompleteDateRange = false;
             i.hasTimeFilter = true;
             i.searchQuery = QStringLiteral("a");
         }),
         E::noActivitiesInCurrentDateRange},
        {"a time range", with([](NoDataInputs& i) {
             i.hasTimeFilter = true;
             i.searchQuery = QStringLiteral("a");
         }),
         E::hasSelectedTimeRange},
        {"search beats a filter", with([](NoDataInputs& i) {
             i.searchQuery = QStringLiteral("a");
             i.hasFilterPredicate = true;
         }),
         E::hasSearchQuery},
        {"an empty search is none", with([](NoDataInputs& i) {
             i.searchQuery = QString();
             i.hasFilterPredicate = true;
         }),
         E::hasSelectedFilters},
        {"projects", with([](NoDataInputs& i) {
             i.hasProjectPredicate = true;
             i.hasDeviceFilter = true;
         }),
         E::hasSelectedProjects},
        {"devices", with([](NoDataInputs& i) { i.hasDeviceFilter = true; }), E::hasDeviceFilter},
        {"nothing selected", with([](NoDataInputs&) {}), E::unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(noDataExplanation(c.inputs), c.expected) << c.what;

    EXPECT_EQ(noDataExplanationFromRawValue(0), E::unknown);
    EXPECT_EQ(noDataExplanationFromRawValue(6), E::hasDeviceFilter);
    EXPECT_EQ(noDataExplanationFromRawValue(7), std::nullopt);
    EXPECT_EQ(noDataExplanationFromRawValue(-1), std::nullopt);
}

TEST(NoDataView, TheTextsAndTheirLinks)
{
    const platform::ui::AttributedString noActivities =
        noDataAttributedString(E::noActivitiesInCurrentDateRange);
    EXPECT_TRUE(
        noActivities.string().contains(QStringLiteral("\n\n\nWhile Zelmor is tracking data for you, why not "
                                                      "read our quick start guide to get started?")));
    const auto linkAtEnd = [](const platform::ui::AttributedString& text) {
        return text.attributesAt(int(text.string().size()) - 1).value_or(platform::ui::TextAttributes()).link;
    };
    EXPECT_EQ(linkAtEnd(noActivities), ZelmorUI::NewsletterOnboardingController::quickStartGuideURL());

    const platform::ui::AttributedString search = noDataAttributedString(E::hasSearchQuery);
    EXPECT_TRUE(search.string().contains(
        QStringLiteral("\nConsider clearing the search field.\n\nNeed help? Contact us!")));
    EXPECT_EQ(linkAtEnd(search), ZelmorUI::TextFieldWithLinkSupport::supportLinkPlaceholder());
    // Unknown: the no-activities message, then the help link.
    const QString unknown = noDataAttributedString(E::unknown).string();
    EXPECT_TRUE(unknown.contains(ZelmorUI::noActivitiesInCurrentDateRangeMessage()));
    EXPECT_TRUE(unknown.endsWith(QStringLiteral("Need help? Contact us!")));
    EXPECT_TRUE(noDataAttributedString(E::hasSelectedProjects)
                    .string()
                    .contains(QStringLiteral("Consider selecting another project (or ‘All Activities’).")));
}

TEST(NoDataView, TheViewFollowsTheSelectionsAndRewritesOnlyOnChange)
{
    // A first display: other tests may have opened windows before.
    ZelmorLegacy::MainAppPreferences::sharedInstance().setInt(
        std::nullopt, QStringLiteral("MainWindowController.mainWindowDisplayCount"));
    Relays relays;
    std::vector<QPointer<QWidget>> views;
    const auto view = relays.view();
    const auto subscription = view.subscribe([&](const QPointer<QWidget>& v) { views.push_back(v); });
    ASSERT_EQ(views.size(), 1u); // first display: the first combined value
    ASSERT_TRUE(views.back());
    EXPECT_TRUE(labelText(views.back()).contains(QStringLiteral("Need help?")));

    relays.search.accept(QStringLiteral("report"));
    ASSERT_EQ(views.size(), 2u);
    EXPECT_TRUE(labelText(views.back()).contains(QStringLiteral("Consider clearing the search field.")));
    // A filter on top explains the same: nothing new.
    relays.filter.accept(
        Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains, QStringLiteral("x")));
    EXPECT_EQ(views.size(), 2u);

    relays.total.accept(60);
    ASSERT_EQ(views.size(), 3u);
    EXPECT_FALSE(views.back());
    relays.total.accept(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(views.size(), 3u); // still nothing to explain

    relays.total.accept(0);
    relays.complete.accept(std::nullopt);
    EXPECT_TRUE(labelText(views.back()).contains(QStringLiteral("quick start guide")));
    // One view for the whole stream, and a late subscriber gets the latest.
    EXPECT_EQ(views.back().data(), views.front().data());
    std::vector<QPointer<QWidget>> late;
    const auto second = view.subscribe([&](const QPointer<QWidget>& v) { late.push_back(v); });
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late.front().data(), views.back().data());
    second.dispose();
    subscription.dispose();
}

TEST(NoDataView, AWindowShownBeforeStartsWithoutAView)
{
    ZelmorLegacy::MainAppPreferences::sharedInstance().setInt(
        2, QStringLiteral("MainWindowController.mainWindowDisplayCount"));
    Relays relays;
    std::vector<QPointer<QWidget>> views;
    // The start value comes before the first combined one.
    const auto subscription =
        relays.view().subscribe([&](const QPointer<QWidget>& v) { views.push_back(v); });
    ASSERT_GE(views.size(), 1u);
    EXPECT_FALSE(views.front());
    subscription.dispose();
    ZelmorLegacy::MainAppPreferences::sharedInstance().setInt(
        std::nullopt, QStringLiteral("MainWindowController.mainWindowDisplayCount"));
}

TEST(NoDataView, TheSectionsFillThePage)
{
    EXPECT_EQ(noDataSections(nullptr), std::nullopt);
    QWidget view, header;
    const std::optional<std::vector<DashboardSection>> sections = noDataSections(&view, &header);
    ASSERT_TRUE(sections);
    ASSERT_EQ(sections->size(), 1u);
    const DashboardSection& section = sections->front();
    EXPECT_EQ(section.header.data(), &header);
    ASSERT_EQ(section.items.size(), 1u);
    const DashboardSection::Item& item = section.items.front();
    EXPECT_EQ(std::get<DashboardSection::Item::SimpleView>(item.kind).view.data(), &view);
    EXPECT_EQ(item.width,
              (DashboardSection::Item::WidthSizingMode{
                  DashboardSection::Item::WidthSizingMode::Fill{1, std::numeric_limits<double>::max(), 1}}));
    EXPECT_EQ(item.height, (DashboardSection::Item::HeightSizingMode{
                               DashboardSection::Item::HeightSizingMode::FractionOfContainer{1, 0, {}, {}}}));
    EXPECT_FALSE(item.isFullWidth);
}
