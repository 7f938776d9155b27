#include "BrowserExtractorTestSupport.h"

#include "tracker/extractors/AdobeProjectPathInfoExtractor.h"
#include "tracker/extractors/WebAreaTitleInfoExtractor.h"

namespace {

int enhancedAccessibilityWrites(const platform::ax::InMemoryBackend& backend)
{
    int count = 0;
    for (const auto& write : backend.writes())
        if (write.attribute == QStringLiteral("AXEnhancedUserInterface")) ++count;
    return count;
}

class WebAreaTitleInfoExtractorTest : public BrowserExtractorTest {
protected:
    void SetUp() override
    {
        BrowserExtractorTest::SetUp();
        load("webarea.json");
    }
    static constexpr pid_t canva = 5400;
};

TEST_F(WebAreaTitleInfoExtractorTest, PageTitleWithoutTheApplicationName)
{
    const struct {
        std::initializer_list<const char*> windows;
        std::optional<QString> sampled;
        std::optional<QString> expected;
    } cases[] = {
        // The name is compared without its invisible marks ("Canva" + U+200E).
        {{"suffixed"}, text("Canva"), text("Design brief")},
        {{"plain"}, text("Canva"), text("Quarterly plan")},
        {{"otherSuffix"}, text("Canva"), text("Design brief \u2022 Canva Pro")},
        {{"untitled"}, std::nullopt, text("Second area")},
        {{"noWebArea", "plain"}, text("Canva"), text("Quarterly plan")},
        {{"plain", "suffixed"}, text("Canva"), text("Quarterly plan")},
        // No window has a titled web area: the sampler's title stays.
        {{"emptyOnly"}, text("Canva"), text("Canva")},
        {{"noWebArea"}, std::nullopt, std::nullopt},
        {{}, text("Canva"), text("Canva")},
    };
    int row = 0;
    for (const auto& c : cases) {
        auto activity = sample(canva, c.windows, c.sampled);
        WebAreaTitleInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(activity->details()->windowTitle(), c.expected) << "row " << row;
        ++row;
    }

    auto withoutWindows = sampleWithoutWindowList(canva, text("Canva"));
    WebAreaTitleInfoExtractor::writeDetailsForActivity(*withoutWindows);
    EXPECT_EQ(withoutWindows->details()->windowTitle(), text("Canva"));
}

TEST_F(WebAreaTitleInfoExtractorTest, WithoutApplicationNameTheTitleIsKeptWhole)
{
    platform::workspace::RunningApplication nameless;
    nameless.processIdentifier = canva;
    nameless.bundleIdentifier = QStringLiteral("com.canva.CanvaDesktop");
    ZRActivity activity(platform::workspace::makeRunningApplication(nameless));
    activity.setAccessibilityWindows(QList<platform::ax::Element>{window("suffixed")});
    WebAreaTitleInfoExtractor::writeDetailsForActivity(activity);
    EXPECT_EQ(activity.details()->windowTitle(), QStringLiteral("Design brief \u2022 Canva"));
}

TEST_F(WebAreaTitleInfoExtractorTest, SwitchesOnEnhancedAccessibility)
{
    ZelmorLegacy::HelperPreferences::sharedInstance().setAdvancedAccessibilityTrackingEnabled(true);
    auto activity = sample(canva, {"plain"}, text("Canva"));
    WebAreaTitleInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_GE(enhancedAccessibilityWrites(*backend), 1);

    activity->setDetails(nullptr);
    WebAreaTitleInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(activity->details(), nullptr);
}

TEST(AdobeProjectPathInfoExtractorTest, ProjectPathAndCleanTitle)
{
    const struct {
        const char* title;
        std::optional<QString> path;
        std::optional<QString> cleaned;
    } cases[] = {
        {"Adobe After Effects 2024 - /Users/ana/Promo.aep", QStringLiteral("/Users/ana/Promo.aep"),
         std::nullopt},
        {"Adobe After Effects 2024 - /Users/ana/Promo.aep *", QStringLiteral("/Users/ana/Promo.aep"),
         std::nullopt},
        {"Adobe Premiere Pro 2023 - /Volumes/Media/Film Cut.prproj",
         QStringLiteral("/Volumes/Media/Film Cut.prproj"), std::nullopt},
        {"Adobe Premiere Pro 2024 - /Users/ana/Edit.prproj - Sequence 01 *",
         QStringLiteral("/Users/ana/Edit.prproj"), QStringLiteral("Sequence 01")},
        {"Comp 1 - /Users/ana/Promo.aep *", QStringLiteral("/Users/ana/Promo.aep"), QStringLiteral("Comp 1")},
        // Every occurrence of the path goes, wherever it stands.
        {"Comp 1 (/Users/ana/Promo.aep) draft", QStringLiteral("/Users/ana/Promo.aep"),
         QStringLiteral("Comp 1 () draft")},
        // Greedy: from the first "/" to the last project extension.
        {"/a/one.aep and /b/two.prproj", QStringLiteral("/a/one.aep and /b/two.prproj"), std::nullopt},
        // Unicode digits count as the version number.
        {"Adobe After Effects \u0662\u0660\u0662\u0664 - /p/Promo.aep", QStringLiteral("/p/Promo.aep"),
         std::nullopt},
        {"No project here", std::nullopt, std::nullopt},
        {"/Users/ana/notes.txt", std::nullopt, std::nullopt},
        {"Untitled Project.aep", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto [path, cleaned] =
            AdobeProjectPathInfoExtractor::projectPathAndTitle(QString::fromUtf8(c.title));
        EXPECT_EQ(path, c.path) << c.title;
        EXPECT_EQ(cleaned, c.cleaned) << c.title;
    }
}

TEST(AdobeProjectPathInfoExtractorTest, RegisteredForPremiereProTenToTwentyNineAndAfterEffects)
{
    const QStringList identifiers = AdobeProjectPathInfoExtractor::bundleIdentifiers();
    EXPECT_EQ(identifiers.size(), 21);
    EXPECT_EQ(identifiers.first(), QStringLiteral("com.adobe.PremierePro.10"));
    EXPECT_TRUE(identifiers.contains(QStringLiteral("com.adobe.PremierePro.29")));
    EXPECT_FALSE(identifiers.contains(QStringLiteral("com.adobe.PremierePro.9")));
    EXPECT_FALSE(identifiers.contains(QStringLiteral("com.adobe.PremierePro.30")));
    EXPECT_EQ(identifiers.last(), QStringLiteral("com.adobe.AfterEffects"));
}

class AdobeProjectPathInfoExtractorSampleTest : public BrowserExtractorTest {
protected:
    void SetUp() override
    {
        BrowserExtractorTest::SetUp();
        load("adobe.json");
    }
    static constexpr pid_t afterEffects = 5500;
};

TEST_F(AdobeProjectPathInfoExtractorSampleTest, DocumentPathFromTheTitleUnlessTheSamplerFoundOne)
{
    const struct {
        std::optional<QString> title;
        std::optional<QString> documentPath;
        std::optional<QString> expectedTitle;
        std::optional<QString> expectedPath;
    } cases[] = {
        {text("Comp 1 - /Users/ana/Promo.aep *"), std::nullopt, text("Comp 1"), text("/Users/ana/Promo.aep")},
        {text("Adobe After Effects 2024 - /Users/ana/Promo.aep"), std::nullopt, std::nullopt,
         text("/Users/ana/Promo.aep")},
        {text("Comp 1 - /Users/ana/Promo.aep"), text("/Users/ana/Found.aep"),
         text("Comp 1 - /Users/ana/Promo.aep"), text("/Users/ana/Found.aep")},
        {text("Adobe After Effects 2024"), std::nullopt, text("Adobe After Effects 2024"), std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    int row = 0;
    for (const auto& c : cases) {
        auto activity = sample(afterEffects, {"project"}, c.title);
        activity->details()->setDocumentPath(c.documentPath);
        AdobeProjectPathInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(activity->details()->windowTitle(), c.expectedTitle) << "row " << row;
        EXPECT_EQ(activity->details()->documentPath(), c.expectedPath) << "row " << row;
        ++row;
    }
}

TEST_F(AdobeProjectPathInfoExtractorSampleTest, SwitchesOnEnhancedAccessibilityEvenWithADocumentPath)
{
    ZelmorLegacy::HelperPreferences::sharedInstance().setAdvancedAccessibilityTrackingEnabled(true);
    auto activity = sample(afterEffects, {"project"}, text("Comp 1 - /Users/ana/Promo.aep"));
    activity->details()->setDocumentPath(QStringLiteral("/Users/ana/Found.aep"));
    AdobeProjectPathInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_GE(enhancedAccessibilityWrites(*backend), 1);
    EXPECT_EQ(activity->details()->documentPath(), QStringLiteral("/Users/ana/Found.aep"));

    activity->setDetails(nullptr);
    AdobeProjectPathInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(activity->details(), nullptr);
}

} // namespace
