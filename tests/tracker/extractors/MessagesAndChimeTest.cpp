#include "ExtractorTestSupport.h"

#include "tracker/extractors/AmazonChimeInfoExtractor.h"
#include "tracker/extractors/MessagesInfoExtractor.h"

namespace {

class MessagesTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        load("chat/messages.json");
    }
};

class AmazonChimeTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        load("chat/amazon-chime.json");
    }
    std::optional<QStringList> run(std::initializer_list<const char*> windows)
    {
        auto activity = sample(windows);
        AmazonChimeInfoExtractor::writeDetailsForActivity(*activity);
        return components(*activity);
    }
};

} // namespace

TEST_F(MessagesTest, TitleLosesItsTrailingCount)
{
    const struct {
        const char* title;
        const char* expected;
    } cases[] = {
        {"Alice (3 unread)", "Alice"}, {"Alice (work)", "Alice (work)"},
        {"Alice (3)", "Alice (3)"},    {"Team (Berlin) (12 new messages)", "Team (Berlin)"},
        {"Bob ٣ (٤ رسائل)", "Bob ٣"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Also without any window: the title is cut on every call.
        auto activity = sampleWithWindows(std::nullopt, QString::fromUtf8(c.title));
        MessagesInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(activity->details()->windowTitle(), QString::fromUtf8(c.expected));
        EXPECT_EQ(components(*activity), std::nullopt);
    }
}

TEST_F(MessagesTest, SelectedConversationGivesItsName)
{
    const struct {
        std::initializer_list<const char*> windows;
        std::optional<QStringList> expected;
    } cases[] = {
        {{"conversation"}, list({"Alice"})},
        {{"wholeDescription"}, list({"Team chat.No space"})},
        {{"noSelection"}, std::nullopt},
        {{"emptyDescription"}, std::nullopt},
        {{"noSelection", "emptyDescription", "conversation"}, list({"Alice"})},
    };
    for (const auto& c : cases) {
        auto activity = sample(c.windows, QStringLiteral("Alice (3 unread)"));
        MessagesInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(components(*activity), c.expected);
        EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Alice"));
    }
}

TEST_F(AmazonChimeTest, FirstNonEmptyTextOfTheConversationPane)
{
    EXPECT_EQ(run({"pane"}), list({"Team standup"}));
    EXPECT_EQ(run({"noSplit", "emptyPane", "pane"}), list({"Team standup"}));
    EXPECT_EQ(run({"noSplit"}), std::nullopt);
    EXPECT_EQ(run({"emptyPane"}), std::nullopt);
    EXPECT_EQ(run({}), std::nullopt);
}
