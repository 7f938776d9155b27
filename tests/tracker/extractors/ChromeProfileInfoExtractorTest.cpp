#include "BrowserExtractorTestSupport.h"

#include "tracker/extractors/ChromeProfileInfoExtractor.h"

namespace {

class ChromeProfileInfoExtractorTest : public BrowserExtractorTest {
protected:
    void SetUp() override
    {
        BrowserExtractorTest::SetUp();
        load("chrome.json");
    }
    static constexpr pid_t chrome = 5100;
};

TEST_F(ChromeProfileInfoExtractorTest, PrivateWindowsByExactTitleSuffix)
{
    const struct {
        std::optional<QString> title;
        bool isPrivate;
    } cases[] = {
        {text("Docs (Incognito)"), true},
        {text("Docs(Incognito)"), false},
        {text("Docs (incognito)"), false},
        {text("Docs (Incognito) - extra"), false},
        {text("Docs (anonym)"), true},
        // Brave's endings count whatever application the extractor runs for.
        {text("Docs - Brave (Private)"), true},
        {text("Docs - Brave (Privat)"), true},
        {text("Docs - Brave"), false},
        {std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto activity = sampleWithoutWindowList(chrome, c.title);
        ChromeProfileInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(activity->details()->isPrivateActivity(), c.isPrivate)
            << c.title.value_or("(none)").toStdString();
        EXPECT_EQ(activity->details()->windowTitle(), c.title);
    }

    // The flag is only ever set here, never cleared.
    auto activity = sampleWithoutWindowList(chrome, text("Docs"));
    activity->details()->setPrivateActivity(true);
    ChromeProfileInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_TRUE(activity->details()->isPrivateActivity());
}

TEST_F(ChromeProfileInfoExtractorTest, ProfileNameFromTheAvatarButton)
{
    const QString dash = ChromeProfileInfoExtractor::profileSeparator();
    EXPECT_EQ(dash, QStringLiteral(" \u2013 "));
    const struct {
        std::initializer_list<const char*> windows;
        std::optional<QString> title;
        std::optional<QString> expected;
    } cases[] = {
        {{"work"}, text("Inbox"), QString(QStringLiteral("Inbox") + dash + QStringLiteral("Work"))},
        // Already carried (the main and the focused window are both listed).
        {{"work"},
         QString(QStringLiteral("Inbox") + dash + QStringLiteral("Work")),
         QString(QStringLiteral("Inbox") + dash + QStringLiteral("Work"))},
        {{"work", "work"}, text("Inbox"), QString(QStringLiteral("Inbox") + dash + QStringLiteral("Work"))},
        {{"work"}, std::nullopt, text("Work")},
        {{"work", "home"},
         text("Inbox"),
         QString(QStringLiteral("Inbox") + dash + QStringLiteral("Work") + dash + QStringLiteral("Home"))},
        // Not four groups down, in another toolbar, without a name, or a class
        // list of the wrong type: nothing to add.
        {{"shallow"}, text("Page"), text("Page")},
        {{"elsewhere"}, text("Page"), text("Page")},
        {{"nameless"}, text("Page"), text("Page")},
        {{"emptyName"}, std::nullopt, std::nullopt},
        {{"classAsString"}, text("Page"), text("Page")},
        // A window that gives nothing does not stop the next one.
        {{"shallow", "nameless", "home"},
         text("Page"),
         QString(QStringLiteral("Page") + dash + QStringLiteral("Home"))},
        {{}, text("Page"), text("Page")},
    };
    int row = 0;
    for (const auto& c : cases) {
        auto activity = sample(chrome, c.windows, c.title);
        ChromeProfileInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(activity->details()->windowTitle(), c.expected) << "row " << row;
        EXPECT_FALSE(activity->details()->isPrivateActivity()) << "row " << row;
        ++row;
    }
}

TEST_F(ChromeProfileInfoExtractorTest, NullWindowsAndMissingDetailsChangeNothing)
{
    auto activity = sample(chrome, {"work"}, text("Inbox (Incognito)"));
    auto windows = *activity->accessibilityWindows();
    windows.prepend(platform::ax::Element());
    activity->setAccessibilityWindows(windows);
    ChromeProfileInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_TRUE(activity->details()->isPrivateActivity());
    EXPECT_EQ(activity->details()->windowTitle(),
              QString(QStringLiteral("Inbox (Incognito)") + ChromeProfileInfoExtractor::profileSeparator() +
                      QStringLiteral("Work")));

    activity->setDetails(nullptr);
    ChromeProfileInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(activity->details(), nullptr);
}

TEST_F(ChromeProfileInfoExtractorTest, RegisteredForChromeChannelsAndChromium)
{
    const QStringList identifiers = ChromeProfileInfoExtractor::bundleIdentifiers();
    for (const char* id : {"com.google.Chrome", "com.google.Chrome.canary", "com.google.Chrome.beta",
                           "com.google.Chrome.dev", "org.chromium.Chromium", "google-chrome", "chromium"})
        EXPECT_TRUE(identifiers.contains(QLatin1String(id))) << id;
    EXPECT_FALSE(identifiers.contains(QStringLiteral("com.brave.Browser")));
}

} // namespace
