#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewBinders.h"

#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/DisposeBag.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace platform;
using platform::ui::SegmentedControl;

TEST(SegmentedControl, ValueGivesTheStoredIndexThenUserChangesOnly)
{
    SegmentedControl control({"Projects", "Apps", "Split"});
    control.setSelectedSegment(2);
    std::vector<int> seen;
    std::vector<int> actions;
    control.setAction([&](int segment) { actions.push_back(segment); });
    rx::DisposeBag bag;
    bag.insert(control.value().subscribe([&](int segment) { seen.push_back(segment); }));

    control.setSelectedSegment(1); // code: nobody hears of it
    EXPECT_EQ(control.selectedSegment(), 1);
    QTest::mouseClick(control.segmentButton(0), Qt::LeftButton);
    QTest::mouseClick(control.segmentButton(0), Qt::LeftButton); // the same segment again: no change
    QTest::mouseClick(control.segmentButton(2), Qt::LeftButton);

    EXPECT_EQ(seen, (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(actions, (std::vector<int>{0, 2}));
    // Only the selected segment shows checked, even after a repeated click.
    EXPECT_FALSE(control.segmentButton(0)->isChecked());
    EXPECT_TRUE(control.segmentButton(2)->isChecked());
}

TEST(SegmentedControl, NoneSelectedAndShrinking)
{
    SegmentedControl control({"A", "B"});
    EXPECT_EQ(control.selectedSegment(), -1);
    control.setSelectedSegment(5);
    EXPECT_EQ(control.selectedSegment(), -1);
    control.setSelectedSegment(1);
    control.setSegmentCount(1);
    EXPECT_EQ(control.selectedSegment(), -1);
    EXPECT_FALSE(control.segmentButton(0)->isChecked());

    // A disabled segment cannot be picked.
    control.setSegmentEnabled(false, 0);
    QTest::mouseClick(control.segmentButton(0), Qt::LeftButton);
    EXPECT_EQ(control.selectedSegment(), -1);
}

TEST(SegmentedControl, BindersDriveVisibilityEnablingAndLabels)
{
    SegmentedControl control({"Day", "Week"});
    control.show();
    rx::BehaviorRelay<bool> visible(false);
    rx::BehaviorRelay<bool> enabled(false);
    rx::BehaviorRelay<QString> title(QString("Days"));
    rx::DisposeBag bag;
    bag.insert(visible.asObservable().bind(ui::ViewBinders::isVisible(&control)));
    bag.insert(enabled.asObservable().bind(ui::ViewBinders::isEnabled(&control)));
    bag.insert(title.asObservable().bind(control.labelBinder(0)));
    EXPECT_FALSE(control.isVisible());
    EXPECT_FALSE(control.isEnabled());
    EXPECT_EQ(control.label(0), "Days");
    visible.accept(true);
    enabled.accept(true);
    title.accept("Daily");
    EXPECT_TRUE(control.isVisible());
    EXPECT_TRUE(control.isEnabled());
    EXPECT_EQ(control.label(0), "Daily");
}
