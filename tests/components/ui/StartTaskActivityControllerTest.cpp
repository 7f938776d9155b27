#include "components/ui/StartTaskActivityController.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/ui/AddOrEditTaskActivityController.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/TaskActivityDescriptor.h"

#include "platform/foundation/DistributedNotificationCenter.h"

#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ZelmorUI;
using platform::ui::Popover;
using platform::ui::PopoverEdge;

namespace {

struct EditorPopoverFixture : testing::Test {
    void SetUp() override
    {
        wrapper = DatabaseWrapper::sharedInstance();
        ASSERT_TRUE(wrapper);
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(
            wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
                client = m.insertProject(std::nullopt, QStringLiteral("Client"), std::nullopt, {}, 1, false,
                                         {}, {})
                             .id;
                gone =
                    m.insertProject(std::nullopt, QStringLiteral("Gone"), std::nullopt, {}, 1, false, {}, {})
                        .id;
            }));
        ASSERT_TRUE(
            wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
                auto& erase = m.statement("UPDATE projects SET deleted_at = 1 WHERE id = ?");
                erase.bind(1, static_cast<int64_t>(gone));
                erase.exec();
            }));
    }

    std::shared_ptr<DatabaseWrapper> wrapper;
    QWidget window;
    int64_t client = 0;
    int64_t gone = 0;
};

} // namespace

TEST_F(EditorPopoverFixture, TheStartPopoverAsksTheTrackerToStartTheTimer)
{
    auto& distributed = platform::DistributedNotificationCenter::defaultCenter();
    if (!distributed.isAvailable()) GTEST_SKIP() << "no session bus";
    // The tracker's manager on the same (test) bus carries the request out.
    OngoingTaskActivityManager tracker({}, OngoingTaskActivityManager::Mode::tracker);

    std::unique_ptr<Popover> popover = StartTaskActivityController::presentForSendingNotification(
        wrapper->db(), QRect(10, 20, 30, 5), &window, PopoverEdge::bottom, client, QStringLiteral("Review"));
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->behavior(), Popover::Behavior::applicationDefined);
    EXPECT_EQ(popover->positioningView(), &window);
    EXPECT_EQ(popover->positioningRect(), QRect(10, 20, 30, 5));
    QPointer<StartTaskActivityController> controller =
        qobject_cast<StartTaskActivityController*>(popover->contentViewController());
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->form());
    EXPECT_EQ(controller->form()->titleField()->text(), QStringLiteral("Review"));
    EXPECT_EQ(controller->form()->values().projectID, client);

    // What the user typed goes to the tracker as it is, through the form.
    controller->form()->titleField()->setText(QStringLiteral("Review'); DROP TABLE task_activities; --"));
    ASSERT_TRUE(controller->confirm(controller->form()->values()));
    EXPECT_FALSE(popover->isShown());
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return tracker.hasRunningActivity(); }));
    const auto running = tracker.runningActivity();
    EXPECT_EQ(running->title, QStringLiteral("Review'); DROP TABLE task_activities; --"));
    EXPECT_EQ(running->projectID, client);
    // The controller lives as long as its popover.
    popover.reset();
    EXPECT_TRUE(controller.isNull());
}

TEST_F(EditorPopoverFixture, AStartSuggestionThatIsNoLongerAProjectIsLeftOut)
{
    StartTaskActivityController controller(wrapper->db(), gone, std::nullopt);
    EXPECT_FALSE(controller.editorRequest().values.projectID);
    StartTaskActivityController none(wrapper->db(), std::nullopt, std::nullopt);
    EXPECT_FALSE(none.editorRequest().values.projectID);
    EXPECT_EQ(none.editorRequest().kind, TaskActivityEditorRequest::Kind::startTimer);
    EXPECT_FALSE(StartTaskActivityController::presentForSendingNotification(wrapper->db(), {}, nullptr,
                                                                            PopoverEdge::bottom, {}, {}));
}

TEST_F(EditorPopoverFixture, TheEditorInAPopoverSavesClosesOrOnlyCloses)
{
    ZelmorDatabase::TaskActivity entry;
    entry.id = 7;
    entry.startDate = 1000;
    entry.endDate = 4600;
    entry.title = QStringLiteral("Draft");
    entry.notes = QStringLiteral("kept");
    entry.projectID = client;

    struct Case {
        const char* what;
        bool confirm;
        bool closes;
    };
    for (const Case& c : {Case{"confirmed", true, true}, Case{"cancelled", false, true},
                          Case{"confirmed, left open", true, false}}) {
        SCOPED_TRACE(c.what);
        Popover popover;
        AddOrEditTaskActivityController editor(wrapper->db());
        popover.setContentViewController(&editor);
        editor.setPopover(&popover, c.closes);
        popover.show(QRect(0, 0, 10, 10), &window, PopoverEdge::bottom);
        editor.configure(entry);
        ASSERT_TRUE(editor.form());
        // The form shows the entry, with its end.
        EXPECT_EQ(editor.form()->kind(), TaskActivityEditorRequest::Kind::editFinished);
        EXPECT_EQ(editor.form()->titleField()->text(), QStringLiteral("Draft"));
        EXPECT_EQ(editor.form()->values().projectID, client);
        ASSERT_TRUE(editor.form()->values().end);

        std::optional<TaskActivityDescriptor> saved;
        editor.setSaveHandler([&](const TaskActivityDescriptor& d) { saved = d; });
        TaskActivityEditorValues values = editor.form()->values();
        values.title = QStringLiteral("Final");
        if (c.confirm)
            editor.confirm(values);
        else
            editor.cancel();
        EXPECT_EQ(popover.isShown(), !c.closes);
        ASSERT_EQ(saved.has_value(), c.confirm);
        if (saved) {
            EXPECT_EQ(saved->title, QStringLiteral("Final"));
            EXPECT_EQ(saved->notes, QStringLiteral("kept"));
            EXPECT_EQ(saved->startDate, 1000);
            EXPECT_EQ(saved->endDate, 4600);
        }
        popover.close();
    }
}

TEST_F(EditorPopoverFixture, ARunningEntryIsEditedWithoutAnEnd)
{
    ZelmorDatabase::TaskActivity running;
    running.id = 3;
    running.startDate = 1000;
    AddOrEditTaskActivityController editor(wrapper->db());
    editor.configure(running);
    EXPECT_EQ(editor.editorRequest(false).kind, TaskActivityEditorRequest::Kind::editRunning);
    EXPECT_FALSE(editor.editorRequest(false).values.end);
    ASSERT_TRUE(editor.editedTaskActivity());
    // Adding afterwards is adding again.
    editor.configureForAddingTaskActivity(true);
    EXPECT_FALSE(editor.editedTaskActivity());
    EXPECT_TRUE(editor.endingRightNow());
}
