#include "components/ui/ProjectAndTimeHeaderView.h"

#include "components/ui/VirtualGroupingListElement.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/Creation.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using ZelmorUI::ProjectAndTimeHeaderView;
using Range = ZelmorDatabase::DateRangeHolder;

struct Inputs {
    platform::rx::BehaviorRelay<ProjectAndTimeHeaderView::Total> total{ProjectAndTimeHeaderView::Total{}};
    platform::rx::BehaviorRelay<ProjectAndTimeHeaderView::Elements> selected{{}};
    platform::rx::BehaviorRelay<bool> previewEnabled{false};
    platform::rx::BehaviorRelay<std::vector<Range>> preview{{}};
    platform::rx::BehaviorRelay<QPointer<QWidget>> accessory{QPointer<QWidget>()};

    void prepare(ProjectAndTimeHeaderView& header)
    {
        header.prepare(nullptr, total.asObservable(), selected.asObservable(),
                       platform::rx::just(Range{0, 86400}), platform::rx::just(std::optional<Range>()),
                       platform::rx::just(std::vector<Range>()), previewEnabled.asObservable(),
                       preview.asObservable(), accessory.asObservable(), nullptr, nullptr);
    }
};

TEST(ProjectAndTimeHeaderView, ShowsTheTotalAndTheSelection)
{
    ProjectAndTimeHeaderView header;
    Inputs inputs;
    inputs.prepare(header);
    QCoreApplication::processEvents();
    EXPECT_EQ(header.totalText(), QString()) << "no total while the page has none";
    EXPECT_EQ(header.projectsText(), QString());

    inputs.total.accept({7500.0, {ZelmorUI::ActivityType::applicationActivity}});
    auto unassigned = std::make_shared<const ZelmorUI::VirtualGroupingListElement>(
        ZelmorUI::VirtualGroupingListElement::RepresentedGroup{
            ZelmorUI::VirtualGroupingListElement::RepresentedGroup::Kind::unassigned, std::nullopt},
        std::nullopt);
    inputs.selected.accept({unassigned});
    QCoreApplication::processEvents();
    EXPECT_EQ(header.totalText(), QStringLiteral("2 hours 5 minutes"));
    EXPECT_EQ(header.projectsText(), unassigned->title());
    EXPECT_FALSE(header.projectsText().isEmpty());

    inputs.total.accept({0.0, {}});
    QCoreApplication::processEvents();
    EXPECT_EQ(header.totalText(), QStringLiteral("0 seconds")) << "a present 0 is shown";
}

TEST(ProjectAndTimeHeaderView, HoldsThePagesAccessoryAndGivesItBack)
{
    auto* first = new QLabel(QStringLiteral("first"));
    auto* second = new QLabel(QStringLiteral("second"));
    {
        ProjectAndTimeHeaderView header;
        Inputs inputs;
        inputs.prepare(header);
        inputs.accessory.accept(QPointer<QWidget>(first));
        QCoreApplication::processEvents();
        EXPECT_EQ(first->parentWidget(), &header);
        inputs.accessory.accept(QPointer<QWidget>(second));
        QCoreApplication::processEvents();
        EXPECT_EQ(first->parentWidget(), nullptr);
        EXPECT_EQ(second->parentWidget(), &header);
        EXPECT_EQ(header.accessoryView(), second);
    }
    // The header went; the pages' views did not.
    EXPECT_EQ(second->parentWidget(), nullptr);
    delete first;
    delete second;
}

TEST(ProjectAndTimeHeaderView, ThePreviewCountsOnlyWhileThePageAllowsIt)
{
    ProjectAndTimeHeaderView header;
    Inputs inputs;
    inputs.prepare(header);
    inputs.preview.accept({Range{0, 60}, Range{120, 180}});
    QCoreApplication::processEvents();
    EXPECT_TRUE(header.batchCreateTaskPreview().empty());
    inputs.previewEnabled.accept(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(header.batchCreateTaskPreview().size(), 2u);
    inputs.previewEnabled.accept(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(header.batchCreateTaskPreview().empty());
}

TEST(ProjectAndTimeHeaderView, TellsWhenItsSizeChanges)
{
    ProjectAndTimeHeaderView header;
    Inputs inputs;
    inputs.prepare(header);
    header.show();
    QCoreApplication::processEvents();
    int posted = 0;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        ProjectAndTimeHeaderView::sizeChangedNotification(), &header, std::nullopt,
        [&](const platform::Notification&) { ++posted; });

    inputs.total.accept({3600.0 * 1000 + 61, {}});
    QCoreApplication::processEvents();
    EXPECT_GE(posted, 1) << "a longer text asks for more room";
    const int afterGrowth = posted;
    inputs.total.accept({3600.0 * 1000 + 61, {}});
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, afterGrowth) << "the same text asks for nothing new";
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
