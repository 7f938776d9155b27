#include "ExtractorTestSupport.h"

#include "tracker/extractors/DiscordInfoExtractor.h"
#include "tracker/extractors/MicrosoftTeamsInfoExtractor.h"
#include "tracker/extractors/SlackInfoExtractor.h"

namespace {

struct TitleCase {
    const char* title;
    std::optional<QStringList> components;
    // The window title afterwards; none: cleared.
    std::optional<const char*> windowTitle;
};

class TitleExtractorsTest : public ExtractorTest {
protected:
    template <typename Extractor> void check(std::initializer_list<TitleCase> cases)
    {
        for (const TitleCase& c : cases) {
            SCOPED_TRACE(c.title);
            auto activity = sampleWithWindows(std::nullopt, QString::fromUtf8(c.title));
            Extractor::writeDetailsForActivity(*activity);
            EXPECT_EQ(components(*activity), c.components);
            const std::optional<QString> expectedTitle =
                c.windowTitle ? std::optional<QString>(QString::fromUtf8(*c.windowTitle)) : std::nullopt;
            EXPECT_EQ(activity->details()->windowTitle(), expectedTitle);
        }
    }
};

} // namespace

TEST_F(TitleExtractorsTest, Slack)
{
    check<SlackInfoExtractor>({
        {"general | Acme | Slack", list({"Acme", "general"}), std::nullopt},
        {"* general | 3 new items | Acme | Slack", list({"Acme", "general"}), std::nullopt},
        {"! alerts | Acme | Slack", list({"Acme", "alerts"}), std::nullopt},
        {"^ design | Acme | Slack", list({"Acme", "design"}), std::nullopt},
        {"Huddle - 12:34 - Acme - Slack", list({"Acme", "Huddle"}), std::nullopt},
        {"Huddle - 4:05:17 - Acme - Slack", list({"Acme", "Huddle"}), std::nullopt},
        {"general | Acme | 1234 members", list({"Acme", "general"}), std::nullopt},
        {"1234 members", list({"1234 members"}), std::nullopt},
        // The count rule reads Unicode digits and words.
        {"général | ١٢ éléments | Acme | Slack", list({"Acme", "général"}), std::nullopt},
        // Empty parts are kept.
        {"general |  | Slack", list({"", "general"}), std::nullopt},
        {"Slack", std::nullopt, "Slack"},
        {"12:30 | Slack", std::nullopt, "12:30 | Slack"},
    });
}

TEST_F(TitleExtractorsTest, SlackTitleFromTheWebArea)
{
    load("chat/slack.json");
    auto activity = sample({"plain", "web", "otherWeb"});
    SlackInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(components(*activity), list({"Acme", "general"}));
    EXPECT_EQ(activity->details()->windowTitle(), std::nullopt);
    // The lookup stopped at the window that gave a title.
    EXPECT_EQ(node("otherArea")->readCount(QStringLiteral("AXTitle")), 0);

    auto noWebArea = sample({"plain"});
    SlackInfoExtractor::writeDetailsForActivity(*noWebArea);
    EXPECT_EQ(*noWebArea->details(), ZRActivityDetails());
}

TEST_F(TitleExtractorsTest, Discord)
{
    check<DiscordInfoExtractor>({
        {"#general | My Server - Discord", list({"My Server", "#general"}), std::nullopt},
        {"#general | My Server", list({"My Server", "#general"}), std::nullopt},
        {"Friends |  | Discord", list({"Friends"}), std::nullopt},
        {"Discord", std::nullopt, "Discord"},
        {"Discord - Discord", std::nullopt, "Discord - Discord"},
    });
}

TEST_F(TitleExtractorsTest, MicrosoftTeams)
{
    check<MicrosoftTeamsInfoExtractor>({
        {"General (Design) | Microsoft Teams", list({"Design", "General"}),
         "General (Design) | Microsoft Teams"},
        {"Chat | Alex Doe | Microsoft Teams", list({"Alex Doe"}), "Chat | Alex Doe | Microsoft Teams"},
        {"Microsoft Teams", QStringList(), "Microsoft Teams"},
        {"Chat | Microsoft Teams", QStringList(), "Chat | Microsoft Teams"},
        // Only the first component is matched, and then the others are not used.
        {"Review (Q3) (Finance) | Calendar", list({"Finance", "Review (Q3)"}),
         "Review (Q3) (Finance) | Calendar"},
        {"Calendar | General (Design)", list({"Calendar", "General (Design)"}),
         "Calendar | General (Design)"},
    });
}

TEST_F(TitleExtractorsTest, NewTeamsAsksForEnhancedAccessibility)
{
    load("chat/teams.json");
    enableAdvancedAccessibilityTracking();
    auto classic =
        sample({"window"}, QStringLiteral("Chat | Microsoft Teams"), QStringLiteral("com.microsoft.teams"));
    MicrosoftTeamsInfoExtractor::writeDetailsForActivity(*classic);
    EXPECT_FALSE(askedForEnhancedAccessibility());

    auto untitled = sample({"window"});
    MicrosoftTeamsInfoExtractor::writeDetailsForActivity(*untitled);
    EXPECT_FALSE(askedForEnhancedAccessibility());
    EXPECT_EQ(components(*untitled), std::nullopt);

    auto current = sample({"window"}, QStringLiteral("Chat | Microsoft Teams"));
    MicrosoftTeamsInfoExtractor::writeDetailsForActivity(*current);
    EXPECT_TRUE(askedForEnhancedAccessibility());
}

TEST_F(TitleExtractorsTest, WithoutTitleOrDetailsNothingIsWritten)
{
    for (auto write :
         {&SlackInfoExtractor::writeDetailsForActivity, &DiscordInfoExtractor::writeDetailsForActivity,
          &MicrosoftTeamsInfoExtractor::writeDetailsForActivity}) {
        auto untitled = sampleWithWindows(std::nullopt);
        write(*untitled);
        EXPECT_EQ(*untitled->details(), ZRActivityDetails());
        auto detailless = sampleWithWindows(QList<platform::ax::Element>(), QStringLiteral("general | Acme"));
        detailless->setDetails(nullptr);
        write(*detailless);
        EXPECT_EQ(detailless->details(), nullptr);
    }
}
