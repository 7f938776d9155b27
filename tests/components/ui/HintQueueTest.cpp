#include "components/ui/HintQueue.h"

#include "components/ui/HintCriteria.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/ui/Popover.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace std::chrono_literals;
using ZelmorUI::Hint;
using ZelmorUI::HintAnchor;
using ZelmorUI::HintCriteria;
using ZelmorUI::HintQueue;

namespace {

struct HintFixture : ::testing::Test {
    std::shared_ptr<platform::rx::VirtualTimeScheduler> time =
        std::make_shared<platform::rx::VirtualTimeScheduler>();
    HintQueue queue{time};
    QWidget window;
    QWidget* target = new QWidget(&window);
    QStringList shown;
    QStringList dropped;

    void SetUp() override
    {
        HintCriteria::setUserDefaults(platform::UserDefaults::suite("info.vantorex.test.hints"));
        window.resize(400, 300);
        target->setGeometry(10, 10, 100, 40);
        window.show();
        QObject::connect(&queue, &HintQueue::hintShown, [this](const QString& id) { shown << id; });
        QObject::connect(&queue, &HintQueue::hintDropped, [this](const QString& id) { dropped << id; });
    }
    void TearDown() override { HintCriteria::setUserDefaults(nullptr); }

    Hint::ViewGetter at(QWidget* view)
    {
        return [view = QPointer<QWidget>(view)]() -> std::optional<HintAnchor> {
            if (!view) return std::nullopt;
            return HintAnchor{view, view->rect()};
        };
    }
};

} // namespace

TEST_F(HintFixture, OneTipAtATimeWithPausesOnVirtualTime)
{
    queue.enqueue(Hint::dragElementOntoProject(), at(target));
    queue.enqueue(Hint::optionDragElementOntoProject(), at(target));
    queue.enqueue(Hint::dragElementOntoProject(), at(target)); // already queued

    time->advanceBy(queue.delayBeforeShowing);
    EXPECT_EQ(shown, QStringList{"dragElementOntoProject"});
    EXPECT_EQ(queue.shownHintIdentifier(), "dragElementOntoProject");
    ASSERT_TRUE(queue.popover());
    EXPECT_TRUE(queue.popover()->isShown());
    EXPECT_EQ(queue.pendingCount(), 1u);

    // While one shows, the next waits for its end and the pause after it.
    time->advanceBy(queue.displayDuration - 1ms);
    EXPECT_EQ(shown.size(), 1);
    time->advanceBy(1ms);
    EXPECT_FALSE(queue.shownHintIdentifier());
    time->advanceBy(queue.pauseBetweenHints);
    EXPECT_EQ(shown, (QStringList{"dragElementOntoProject", "optionDragElementOntoProject"}));
    EXPECT_EQ(HintCriteria::shownCount("dragElementOntoProject"), 1);
}

TEST_F(HintFixture, ATipWhoseViewIsGoneIsDroppedAndTheNextShows)
{
    auto* doomed = new QWidget(&window);
    doomed->show();
    queue.enqueue(Hint::clickTaskSuggestions(), at(doomed));
    queue.enqueue(Hint::dragElementOntoProject(), [] { return std::optional<HintAnchor>(); });
    queue.enqueue(Hint::optionDragElementOntoProject(), at(target));
    delete doomed;

    time->advanceBy(queue.delayBeforeShowing);
    EXPECT_EQ(dropped, (QStringList{"clickTaskSuggestions", "dragElementOntoProject"}));
    EXPECT_EQ(shown, QStringList{"optionDragElementOntoProject"});
    EXPECT_EQ(HintCriteria::shownCount("clickTaskSuggestions"), 0);
}

TEST_F(HintFixture, ATipShowsAFewTimesAtMost)
{
    const Hint hint = Hint::clickTaskSuggestions();
    for (int i = 0; i < hint.maximumShowCount() + 2; ++i) {
        queue.enqueue(hint, at(target));
        time->advanceBy(queue.delayBeforeShowing + queue.displayDuration + queue.pauseBetweenHints);
    }
    EXPECT_EQ(shown.size(), hint.maximumShowCount());

    EXPECT_FALSE(Hint::makeDraggedAppActivityIsAssociatedWithTaskWarning({}));
    ZelmorDatabase::TaskActivity entry;
    entry.title = "Write report";
    const auto warning = Hint::makeDraggedAppActivityIsAssociatedWithTaskWarning({entry});
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->text().contains("Write report"));
}
