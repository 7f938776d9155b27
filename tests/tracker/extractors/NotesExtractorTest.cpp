#include "ExtractorTestSupport.h"

#include "tracker/extractors/NotesInfoExtractor.h"

namespace {

using Version = platform::SystemInfo::Version;

class NotesTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        load("apps/notes.json");
        setVersion({13, 0, 0});
    }
    static void setVersion(Version version)
    {
        platform::SystemInfo::setOperatingSystemVersionOverride(version);
    }
    std::unique_ptr<ZRActivity> run(std::initializer_list<const char*> windows,
                                    std::optional<QString> title = std::nullopt)
    {
        auto activity = sample(windows, std::move(title));
        NotesInfoExtractor::writeDetailsForActivity(*activity);
        return activity;
    }
};

} // namespace

TEST_F(NotesTest, TopTextOfTheSelectedNote)
{
    // Read from the innermost cell; texts without a point position, empty ones
    // and other roles are left out; the smallest y wins, the first of equals.
    EXPECT_EQ(components(*run({"modern"})), list({"Grocery list"}));
    EXPECT_EQ(components(*run({"empty", "noSelection", "modern"})), list({"Grocery list"}));
}

TEST_F(NotesTest, LayoutFollowsTheSystemVersion)
{
    EXPECT_EQ(components(*run({"legacy"})), list({"Not in the old layout"}));
    for (const Version version : {Version{12, 6, 0}, Version{11, 0, 0}}) {
        setVersion(version);
        EXPECT_EQ(components(*run({"legacy"})), list({"Old layout note"}));
        EXPECT_EQ(components(*run({"modern"})), std::nullopt);
    }
}

TEST_F(NotesTest, TopTextIsShortenedToFiftyCharacters)
{
    const auto result = components(*run({"long"}));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 1);
    EXPECT_EQ(result->first().size(), 50);
    EXPECT_EQ(result->first(), QStringLiteral("Ideas for the garden: tomatoes, beans, herbs and …"));
}

TEST_F(NotesTest, ElidedTopTextPassesOverTheWindow)
{
    // The second text is not tried; the next window is.
    EXPECT_EQ(components(*run({"elided"})), std::nullopt);
    EXPECT_EQ(components(*run({"elided", "long"}))->first().left(5), QStringLiteral("Ideas"));
    EXPECT_EQ(components(*run({"elided"}, QStringLiteral("Shopping"))), list({"Shopping"}));
}

TEST_F(NotesTest, FallbackToTheWindowTitle)
{
    // Not shortened, and not written when it is only the application's name
    // (without its invisible marks).
    const QString longTitle =
        QStringLiteral("A window title that is much longer than fifty characters, unshortened");
    EXPECT_EQ(components(*run({"noSelection"}, longTitle)), QStringList{longTitle});
    EXPECT_EQ(components(*run({"noSelection"}, QStringLiteral("Notes"))), std::nullopt);
    EXPECT_EQ(components(*run({"noSelection"}, QStringLiteral("Notes\u200f"))), list({"Notes\u200f"}));
    EXPECT_EQ(components(*run({"noSelection"})), std::nullopt);

    // An empty window list goes to the fallback; an absent one writes nothing.
    auto empty = sampleWithWindows(QList<platform::ax::Element>(), QStringLiteral("Recipes"));
    NotesInfoExtractor::writeDetailsForActivity(*empty);
    EXPECT_EQ(components(*empty), list({"Recipes"}));
    auto absent = sampleWithWindows(std::nullopt, QStringLiteral("Recipes"));
    NotesInfoExtractor::writeDetailsForActivity(*absent);
    EXPECT_EQ(components(*absent), std::nullopt);

    // An application without a name: the title is always used.
    platform::workspace::RunningApplication nameless;
    nameless.bundleIdentifier = QStringLiteral("com.apple.Notes");
    ZRActivity activity(platform::workspace::makeRunningApplication(nameless));
    activity.details()->setWindowTitle(QStringLiteral("Notes"));
    activity.setAccessibilityWindows(QList<platform::ax::Element>());
    NotesInfoExtractor::writeDetailsForActivity(activity);
    EXPECT_EQ(components(activity), list({"Notes"}));
}
