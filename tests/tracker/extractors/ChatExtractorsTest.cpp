#include "ExtractorTestSupport.h"

#include "tracker/extractors/SignalInfoExtractor.h"
#include "tracker/extractors/SkypeInfoExtractor.h"
#include "tracker/extractors/WhatsAppInfoExtractor.h"

namespace {

class WhatsAppTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        load("chat/whatsapp.json");
        enableAdvancedAccessibilityTracking();
    }
    std::unique_ptr<ZRActivity> run(std::initializer_list<const char*> windows, const char* bundleIdentifier)
    {
        auto activity = sample(windows, std::nullopt, QString::fromUtf8(bundleIdentifier));
        WhatsAppInfoExtractor::writeDetailsForActivity(*activity);
        return activity;
    }
};

class SignalTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        load("chat/signal.json");
    }
    std::unique_ptr<ZRActivity> run(std::initializer_list<const char*> windows)
    {
        auto activity = sample(windows);
        SignalInfoExtractor::writeDetailsForActivity(*activity);
        return activity;
    }
};

class SkypeTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        load("chat/skype.json");
        enableAdvancedAccessibilityTracking();
    }
    std::unique_ptr<ZRActivity> run(std::initializer_list<const char*> windows)
    {
        auto activity = sample(windows);
        SkypeInfoExtractor::writeDetailsForActivity(*activity);
        return activity;
    }
    static void setEnabled(std::optional<bool> enabled)
    {
        ZelmorLegacy::HelperPreferences::sharedInstance().setBool(
            enabled, QStringLiteral("SkypeInfoExtractorEnabled"));
    }
};

} // namespace

TEST_F(WhatsAppTest, ToolbarHeadingGivesTheCleanedName)
{
    for (const char* identifier : {"WhatsApp", "desktop.WhatsApp", "net.whatsapp.WhatsApp"}) {
        SCOPED_TRACE(identifier);
        backend->clearLogs();
        auto activity = run({"noHeading", "toolbar"}, identifier);
        EXPECT_EQ(components(*activity), list({"Alice Doe"}));
        EXPECT_FALSE(askedForEnhancedAccessibility());
    }
    // Without a toolbar: the first group of the last group of the window's groups.
    EXPECT_EQ(components(*run({"toolbarGroups"}, "WhatsApp")), list({"Book club"}));
}

TEST_F(WhatsAppTest, WebLayoutOnlyForTheWebBasedIdentifiers)
{
    auto native = run({"noHeading", "web"}, "net.whatsapp.WhatsApp");
    EXPECT_EQ(components(*native), std::nullopt);
    EXPECT_FALSE(askedForEnhancedAccessibility());
    EXPECT_EQ(native->details()->windowTitle(), std::nullopt);

    auto web = run({"noHeading", "web"}, "desktop.WhatsApp");
    // Not cleaned in this layout.
    EXPECT_EQ(components(*web), QStringList{QStringLiteral("\u200eCarol")});
    EXPECT_TRUE(askedForEnhancedAccessibility());
    EXPECT_EQ(web->details()->windowTitle(), QStringLiteral("WhatsApp Web"));
}

TEST_F(WhatsAppTest, WebLayoutEdgeCases)
{
    // A name element without a text of string value: its description, uncleaned.
    EXPECT_EQ(components(*run({"webDescription"}, "WhatsApp")), QStringList{QStringLiteral("\u200eDan")});
    // A banner with a single button gives nothing, but the web area's title
    // still fills the empty window title.
    auto oneButton = run({"webOneButton"}, "WhatsApp");
    EXPECT_EQ(components(*oneButton), std::nullopt);
    EXPECT_EQ(oneButton->details()->windowTitle(), QStringLiteral("WhatsApp"));
    EXPECT_EQ(components(*run({"webOneButton", "webDescription"}, "WhatsApp")),
              QStringList{QStringLiteral("\u200eDan")});
}

TEST_F(WhatsAppTest, NegativeDepthLimitSkipsOnlyTheToolbarLayout)
{
    setMaxRecursionLevel(-1);
    EXPECT_EQ(components(*run({"toolbar", "web"}, "WhatsApp")), QStringList{QStringLiteral("\u200eCarol")});
    EXPECT_EQ(components(*run({"toolbar"}, "net.whatsapp.WhatsApp")), std::nullopt);
}

TEST_F(WhatsAppTest, AbsentOrEmptyWindowList)
{
    auto absent = sampleWithWindows(std::nullopt);
    WhatsAppInfoExtractor::writeDetailsForActivity(*absent);
    EXPECT_EQ(components(*absent), std::nullopt);
    auto empty = sampleWithWindows(QList<platform::ax::Element>());
    WhatsAppInfoExtractor::writeDetailsForActivity(*empty);
    EXPECT_EQ(components(*empty), std::nullopt);
}

TEST_F(SignalTest, ConversationHeaderGivesTheCleanedName)
{
    auto activity = run({"onePanelChild", "conversation"});
    EXPECT_EQ(components(*activity), list({"Erin Lee"}));
    // The first window's web area filled the missing title.
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Signal – one panel"));
}

TEST_F(SignalTest, WindowsThatGiveNothing)
{
    for (const char* window : {"onePanelChild", "invisibleName"}) {
        SCOPED_TRACE(window);
        EXPECT_EQ(components(*run({window})), std::nullopt);
    }
    auto titled = sample({"conversation"}, QStringLiteral("Kept"));
    SignalInfoExtractor::writeDetailsForActivity(*titled);
    EXPECT_EQ(titled->details()->windowTitle(), QStringLiteral("Kept"));
}

TEST_F(SkypeTest, HeaderRules)
{
    const struct {
        std::initializer_list<const char*> windows;
        std::optional<QStringList> expected;
    } cases[] = {
        // The contact button: help "Alice Doe", description with two more parts;
        // buttons with one comma, a different start or an empty help are skipped.
        {{"contact"}, list({"Alice Doe"})},
        {{"heading"}, list({"Project team"})},
        {{"secondGroup"}, list({"Weekend trip"})},
        // The first button with neither help nor text ends the search.
        {{"secondGroupStops"}, std::nullopt},
        {{"secondGroupStops", "heading"}, list({"Project team"})},
    };
    for (const auto& c : cases) {
        auto activity = run(c.windows);
        EXPECT_EQ(components(*activity), c.expected);
    }
    EXPECT_TRUE(askedForEnhancedAccessibility());
    auto titled = run({"contact"});
    EXPECT_EQ(titled->details()->windowTitle(), QStringLiteral("Skype"));
}

TEST_F(SkypeTest, SwitchedOffReadsNothing)
{
    setEnabled(false);
    auto activity = run({"contact"});
    EXPECT_EQ(*activity->details(), ZRActivityDetails());
    EXPECT_EQ(node("contact")->totalCalls(), 0);
    EXPECT_EQ(node("app")->totalCalls(), 0);
    EXPECT_FALSE(askedForEnhancedAccessibility());

    setEnabled(true);
    EXPECT_EQ(components(*run({"contact"})), list({"Alice Doe"}));
    setEnabled(std::nullopt);
    EXPECT_EQ(components(*run({"contact"})), list({"Alice Doe"}));
}
