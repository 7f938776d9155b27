#include "ExtractorTestSupport.h"

#include "tracker/extractors/GitHubDesktopInfoExtractor.h"
#include "tracker/extractors/NotionInfoExtractor.h"

namespace {

class NotionTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        load("apps/notion.json");
        enableAdvancedAccessibilityTracking();
    }
    std::unique_ptr<ZRActivity> run(std::initializer_list<const char*> windows,
                                    std::optional<QString> title = std::nullopt)
    {
        auto activity = sample(windows, std::move(title));
        NotionInfoExtractor::writeDetailsForActivity(*activity);
        return activity;
    }
};

class GitHubDesktopTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        load("apps/github-desktop.json");
        enableAdvancedAccessibilityTracking();
    }
    std::unique_ptr<ZRActivity> run(std::initializer_list<const char*> windows,
                                    std::optional<QString> title = std::nullopt)
    {
        auto activity = sample(windows, std::move(title));
        GitHubDesktopInfoExtractor::writeDetailsForActivity(*activity);
        return activity;
    }
};

} // namespace

TEST_F(NotionTest, EntryRowInOrderWithEmptyTitlesKept)
{
    auto activity = run({"page"});
    // Buttons give their titles (an empty one too), groups the description of
    // their first link; the rest, and entries without text, add nothing.
    EXPECT_EQ(components(*activity), list({"Workspace", "Projects", "", "Roadmap"}));
    EXPECT_TRUE(askedForEnhancedAccessibility());
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Roadmap"));
    EXPECT_EQ(activity->details()->documentPath(), std::nullopt);
    EXPECT_EQ(components(*run({"oneGroup", "page"}, QStringLiteral("Kept title"))),
              list({"Workspace", "Projects", "", "Roadmap"}));
}

TEST_F(NotionTest, WindowTitleStandsInForTheDocumentPath)
{
    // The web area's title fills the missing window title, which then becomes
    // the document path.
    auto filled = run({"oneGroup"});
    EXPECT_EQ(components(*filled), std::nullopt);
    EXPECT_EQ(filled->details()->windowTitle(), QStringLiteral("Getting started"));
    EXPECT_EQ(filled->details()->documentPath(), QStringLiteral("Getting started"));

    auto untitled = run({"untitled"});
    EXPECT_EQ(*untitled->details(), ZRActivityDetails());

    auto kept = sample({"untitled"}, QStringLiteral("Window"));
    kept->details()->setDocumentPath(QStringLiteral("https://www.notion.so/page"));
    NotionInfoExtractor::writeDetailsForActivity(*kept);
    EXPECT_EQ(kept->details()->documentPath(), QStringLiteral("https://www.notion.so/page"));

    auto empty = sampleWithWindows(QList<platform::ax::Element>(), QStringLiteral("Inbox"));
    NotionInfoExtractor::writeDetailsForActivity(*empty);
    EXPECT_EQ(empty->details()->documentPath(), QStringLiteral("Inbox"));
    auto absent = sampleWithWindows(std::nullopt, QStringLiteral("Inbox"));
    NotionInfoExtractor::writeDetailsForActivity(*absent);
    EXPECT_EQ(absent->details()->documentPath(), std::nullopt);
}

TEST_F(GitHubDesktopTest, TextOfTheFirstToolbarButton)
{
    // The last group of the button's group holds the text; the class list must
    // hold "toolbar-button" itself.
    auto activity = run({"first"});
    EXPECT_EQ(components(*activity), list({"zelmor"}));
    EXPECT_TRUE(askedForEnhancedAccessibility());
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("GitHub Desktop"));
    EXPECT_EQ(components(*run({"longerClassNames"})), std::nullopt);
}

TEST_F(GitHubDesktopTest, LastWindowWithATextWins)
{
    EXPECT_EQ(components(*run({"first", "second"})), list({"other-repo"}));
    EXPECT_EQ(components(*run({"second", "first"})), list({"zelmor"}));
    EXPECT_EQ(components(*run({"first", "longerClassNames"})), list({"zelmor"}));
    EXPECT_EQ(*run({"second"}, QStringLiteral("Title"))->details()->windowTitle(), QStringLiteral("Title"));
}
