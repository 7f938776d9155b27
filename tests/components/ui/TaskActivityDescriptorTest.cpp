#include "components/ui/TaskActivityDescriptor.h"
#include "components/ui/DatabaseWrapper.h"

#include "components/database/StoreError.h"

#include "tests/components/database/RecordingErrorPresenter.h"
#include "tests/components/database/StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace ZelmorUI;
using ZelmorDatabase::DatabaseMutator;
using ZelmorDatabase::TaskActivity;

TEST(TaskActivityDescriptorTest, CreatedEntryKeepsItsProvenance)
{
    auto presenter = RecordingErrorPresenter::install();
    auto wrapper = DatabaseWrapper::open(storetest::storePath());

    TaskActivityDescriptor descriptor;
    descriptor.startDate = 1000;
    descriptor.endDate = 1900;
    descriptor.title = QStringLiteral("Zoom call: Planning");
    descriptor.provenanceMetadata =
        TaskActivityDescriptor::ProvenanceMetadata{TaskActivity::SuggestionSource::knownCases().at(1),
                                                   QStringLiteral("Zoom"),
                                                   QStringLiteral("Zoom"),
                                                   QStringLiteral("Planning"),
                                                   std::nullopt,
                                                   std::nullopt};

    TaskActivity created;
    ASSERT_TRUE(wrapper->db()->mutateOrPresentError(
        __FILE__, __LINE__, [&](DatabaseMutator& m) { created = createTaskActivity(m, descriptor, true); }));

    const auto stored = wrapper->db()->taskActivities({0, 5000});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], created);
    EXPECT_EQ(stored[0].title, descriptor.title);
    EXPECT_EQ(stored[0].endDate, 1900);
    EXPECT_EQ(stored[0].provenanceMetadata, descriptor.provenanceMetadata);
    EXPECT_EQ(stored[0].provenanceMetadata.suggestionSource, TaskActivity::SuggestionSource::meeting());
    EXPECT_TRUE(stored[0].deviceID.has_value());
    EXPECT_TRUE(presenter->errors.empty());
}

TEST(TaskActivityDescriptorTest, TooShortEntriesAreStretchedToAMinuteOnlyWhenAsked)
{
    struct Case {
        double duration;
        bool prevent;
        std::optional<double> storedDuration; // none: refused
    };
    const Case cases[] = {
        {20, true, 60},   {20, false, 20},          {0, true, 60},
        {0, false, 0},    {59.5, true, 60},         {60, true, 60},
        {600, true, 600}, {-5, true, std::nullopt}, {-5, false, std::nullopt},
    };
    auto presenter = RecordingErrorPresenter::install();
    auto wrapper = DatabaseWrapper::open(storetest::storePath());
    double start = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << (c.prevent ? " prevented" : " allowed"));
        start += 10000;
        TaskActivityDescriptor descriptor;
        descriptor.startDate = start;
        descriptor.endDate = start + c.duration;
        presenter->errors.clear();
        const bool ok = wrapper->db()->mutateOrPresentError(
            __FILE__, __LINE__, [&](DatabaseMutator& m) { createTaskActivity(m, descriptor, c.prevent); });

        const auto stored = wrapper->db()->taskActivities({start - 1, start + 1000});
        if (c.storedDuration) {
            ASSERT_TRUE(ok);
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored[0].startDate, start);
            EXPECT_EQ(*stored[0].endDate - stored[0].startDate, *c.storedDuration);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(stored.empty());
            ASSERT_EQ(presenter->errors.size(), 1u);
            EXPECT_EQ(presenter->errors[0].kind(), ZelmorDatabase::StoreError::Kind::invalidValue);
        }
    }
}

namespace {

TaskActivityDescriptor described(double start, double end, std::optional<QString> title)
{
    TaskActivityDescriptor descriptor;
    descriptor.startDate = start;
    descriptor.endDate = end;
    descriptor.title = std::move(title);
    return descriptor;
}

} // namespace

TEST(TaskActivityDescriptorTest, AnEditIsWrittenOverTheEntryUnlessItWasDeletedMeanwhile)
{
    auto presenter = RecordingErrorPresenter::install();
    auto wrapper = DatabaseWrapper::open(storetest::storePath());
    TaskActivity finished, running;
    ASSERT_TRUE(wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        finished = createTaskActivity(m, described(1000, 1900, QStringLiteral("Old")), false);
        TaskActivity entry;
        entry.startDate = 5000;
        running = m.insertTaskActivity(entry);
    }));

    TaskActivityDescriptor edit = described(1100, 2000, QStringLiteral("New"));
    edit.notes = QStringLiteral("n");
    ASSERT_TRUE(wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        updateExistingTaskActivity(m, edit, finished, false);
    }));
    // A running entry keeps running when the end is ignored.
    ASSERT_TRUE(wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        updateExistingTaskActivity(m, described(4000, 4100, QStringLiteral("Call")), running, true);
    }));
    auto stored = wrapper->db()->taskActivities({0, 1e9});
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].title, QStringLiteral("New"));
    EXPECT_EQ(stored[0].startDate, 1100);
    EXPECT_EQ(stored[0].endDate, 2000);
    EXPECT_EQ(stored[0].notes, QStringLiteral("n"));
    EXPECT_EQ(stored[1].startDate, 4000);
    EXPECT_EQ(stored[1].endDate, std::nullopt);
    EXPECT_TRUE(presenter->errors.empty());

    // Deleted meanwhile: refused, nothing written back.
    ASSERT_TRUE(wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        auto& remove = m.statement("UPDATE task_activities SET deleted_at = 1 WHERE id = ?");
        remove.bind(1, static_cast<int64_t>(finished.id));
        remove.exec();
    }));
    EXPECT_FALSE(wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        updateExistingTaskActivity(m, edit, finished, false);
    }));
    EXPECT_EQ(presenter->errors.size(), 1u);
    stored = wrapper->db()->taskActivities({0, 1e9});
    ASSERT_EQ(stored.size(), 1u);
    // An end before the start is refused too.
    EXPECT_FALSE(wrapper->db()->mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        updateExistingTaskActivity(m, described(9000, 8000, std::nullopt), stored[0], false);
    }));
}
