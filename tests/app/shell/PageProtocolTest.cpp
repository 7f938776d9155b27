#include "app/shell/LayoutSections.h"
#include "app/shell/MainWindowLayoutBase.h"
#include "app/shell/MainWindowLayoutDelegate.h"

#include "platform/rx/PublishSubject.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The least a page answers; the shell's own protocol defaults are under test.
class SamplePage : public MainWindowLayoutBase {
public:
    SamplePage() : MainWindowLayoutBase(QStringLiteral("SamplePage")) {}
    QString title() const override { return QStringLiteral("Sample"); }
    QIcon tabBarIcon() const override { return {}; }
    platform::rx::Observable<std::vector<DashboardSection>> sections() const override
    {
        return platform::rx::BehaviorRelay<std::vector<DashboardSection>>().asObservable();
    }
    platform::rx::Observable<TotalVisibleDuration> totalVisibleDurationObservable() const override
    {
        return platform::rx::BehaviorRelay<TotalVisibleDuration>().asObservable();
    }
    platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
    dateRangesForSelectedActivities() const override
    {
        return platform::rx::BehaviorRelay<std::vector<ZelmorDatabase::DateRangeHolder>>().asObservable();
    }
    void selectItemClosest(double) override {}
    bool mayShowTimeline() const override { return false; }
    bool batchCreateTaskPreviewEnabled() const override { return false; }
    QWidget* accessoryView() const override { return nullptr; }
    platform::ui::ViewController* settingsController() const override { return nullptr; }
};

class SampleDelegate : public MainWindowLayoutDelegate {};

TEST(MainWindowLayoutBase, EveryActivationEmitsInOrder)
{
    SamplePage old;
    SamplePage shown;
    std::vector<std::pair<char, bool>> emitted;
    const auto a = old.active().asObservable().subscribe([&](bool v) { emitted.emplace_back('o', v); });
    const auto b = shown.active().asObservable().subscribe([&](bool v) { emitted.emplace_back('s', v); });
    emitted.clear();

    SampleDelegate contentView;
    old.setDelegate(&contentView);
    old.activate();
    // The content view's replacement: the old page goes first, then the new one comes.
    old.setDelegate(nullptr);
    old.deactivate();
    shown.setDelegate(&contentView);
    shown.activate();
    shown.activate();
    shown.deactivate();
    shown.deactivate();

    const std::vector<std::pair<char, bool>> expected{{'o', true}, {'o', false}, {'s', true},
                                                      {'s', true}, {'s', false}, {'s', false}};
    EXPECT_EQ(emitted, expected);
    EXPECT_EQ(old.delegate(), nullptr);
    EXPECT_EQ(shown.delegate(), &contentView);
    a.dispose();
    b.dispose();
}

TEST(MainWindowLayout, DefaultsOfTheProtocol)
{
    SamplePage page;
    EXPECT_FALSE(page.active().value());
    EXPECT_EQ(page.delegate(), nullptr);
    EXPECT_FALSE(page.canBeHidden());
    EXPECT_EQ(page.layoutIdentifier(), QStringLiteral("SamplePage"));
    EXPECT_EQ(page.contentIdentifier(), QStringLiteral("SamplePage"));
}

struct Child {
    double duration = 0;
};
struct Node {
    std::vector<Child> children;
};
struct HolderOutput {
    ZelmorDatabase::DateRangeHolder dateRange;
    int groupingMode = 0;
    Node root;
};

TEST(TotalDurationOfChildren, SumsTheTopLevel)
{
    EXPECT_EQ(totalDurationOfChildren(std::optional<HolderOutput>()), std::nullopt);
    EXPECT_EQ(totalDurationOfChildren(std::optional<HolderOutput>(HolderOutput{})), 0.0);
    EXPECT_EQ(totalDurationOfChildren(
                  std::optional<HolderOutput>(HolderOutput{{}, 0, Node{{{60}, {0.5}, {3600}}}})),
              3660.5);
}

TEST(CombinedSections, NoDataSectionsWinThenTheCurrentSection)
{
    QLabel noDataHeader;
    const DashboardSection noData{{}, &noDataHeader};
    const DashboardSection current;
    using Sections = std::vector<DashboardSection>;
    struct Case {
        std::optional<Sections> noData;
        std::optional<DashboardSection> current;
        Sections expected;
    };
    const std::vector<Case> cases{
        {Sections{noData}, current, Sections{noData}},
        {Sections{}, current, Sections{}}, // present and empty still wins
        {std::nullopt, current, Sections{current}},
        {std::nullopt, std::nullopt, Sections{}},
        {Sections{noData}, std::nullopt, Sections{noData}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(combinedSections(cases[i].noData, cases[i].current), cases[i].expected) << "case " << i;
}

TEST(CombinedSections, StreamFollowsEitherSource)
{
    QLabel noDataHeader;
    const DashboardSection noData{{}, &noDataHeader};
    platform::rx::BehaviorRelay<std::optional<std::vector<DashboardSection>>> noDataSections(std::nullopt);
    platform::rx::BehaviorRelay<std::optional<DashboardSection>> currentSection(std::nullopt);
    std::vector<std::size_t> counts;
    std::vector<bool> noDataShown;
    const auto subscription = combinedSections(noDataSections.asObservable(), currentSection)
                                  .subscribe([&](const std::vector<DashboardSection>& sections) {
                                      counts.push_back(sections.size());
                                      noDataShown.push_back(!sections.empty() && sections.front().header);
                                  });
    currentSection.accept(DashboardSection{});
    noDataSections.accept(std::vector<DashboardSection>{noData});
    currentSection.accept(DashboardSection{});
    noDataSections.accept(std::nullopt);

    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1, 1, 1, 1}));
    EXPECT_EQ(noDataShown, (std::vector<bool>{false, false, true, true, false}));
    subscription.dispose();
}

TEST(ContentIdentifierPart, StripsEveryModulePrefix)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("ZelmorUI.UnifiedGrouping"), QStringLiteral("UnifiedGrouping")},
        {QStringLiteral("Array<ZelmorUI.SplitGrouping, ZelmorUI.Details>"),
         QStringLiteral("Array<SplitGrouping, Details>")},
        {QStringLiteral("ChronologicalGrouping"), QStringLiteral("ChronologicalGrouping")},
        {QStringLiteral("zelmorui.Lower"), QStringLiteral("zelmorui.Lower")},
        {QString(), QString()},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(withoutModulePrefix(name), expected) << name.toStdString();
}

} // namespace
