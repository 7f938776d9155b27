#include "BrowserExtractorTestSupport.h"
#include "FirefoxTestSupport.h"

#include "tracker/extractors/FirefoxInfoExtractor.h"

namespace {

using namespace firefox_test;

class FirefoxInfoExtractorTest : public BrowserExtractorTest {
protected:
    void SetUp() override
    {
        BrowserExtractorTest::SetUp();
        FirefoxInfoExtractor::resetProcessWideSettingsForTesting();
        load("firefox.json");
    }
    void TearDown() override
    {
        auto& preferences = ZelmorLegacy::HelperPreferences::sharedInstance();
        preferences.setString(std::nullopt,
                              QStringLiteral("FirefoxInfoExtractor_extraPrivateBrowsingSuffix"));
        preferences.setBool(std::nullopt, QStringLiteral("FirefoxInfoExtractor_ignoreUrlBarWhileFocused"));
        FirefoxInfoExtractor::resetProcessWideSettingsForTesting();
        BrowserExtractorTest::TearDown();
    }

    static constexpr pid_t firefox = 5300;
    static constexpr pid_t firefoxWithEnhancedAccessibility = 5301;
    TemporaryHome home; // no profiles unless a test writes some
};

TEST_F(FirefoxInfoExtractorTest, PrivateBrowsingByExactTitleSuffix)
{
    const struct {
        std::optional<QString> extraSuffix;
        std::optional<QString> title;
        bool isPrivate;
    } cases[] = {
        {std::nullopt, text("Page \u2014 Mozilla Firefox Private Browsing"), true},
        {std::nullopt, text("Page (Private Browsing)"), true},
        {std::nullopt, text("Page \u2014 Privater Modus"), true},
        {std::nullopt, text("Page \u2014 private browsing"), false},
        {std::nullopt, text("Page \u2014 privater modus"), false},
        {std::nullopt, text("Private Browsing \u2014 Page"), false},
        {std::nullopt, text("Page \u2014 Navigation priv\u00e9e"), false},
        {text(" \u2014 Navigation priv\u00e9e"), text("Page \u2014 Navigation priv\u00e9e"), true},
        {text(" \u2014 Navigation priv\u00e9e"), text("Page"), false},
        // Set to an empty string, the extra suffix ends every title.
        {text(""), text("Page"), true},
        {text(""), std::nullopt, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        ZelmorLegacy::HelperPreferences::sharedInstance().setString(
            c.extraSuffix, QStringLiteral("FirefoxInfoExtractor_extraPrivateBrowsingSuffix"));
        FirefoxInfoExtractor::resetProcessWideSettingsForTesting();
        auto activity = sampleWithoutWindowList(firefox, c.title);
        FirefoxInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(activity->details()->isPrivateActivity(), c.isPrivate) << "row " << row;
        EXPECT_EQ(activity->details()->documentPath(), std::nullopt) << "row " << row;
        ++row;
    }
}

TEST_F(FirefoxInfoExtractorTest, SettingsAreReadOncePerProcess)
{
    auto& preferences = ZelmorLegacy::HelperPreferences::sharedInstance();
    EXPECT_EQ(FirefoxInfoExtractor::extraPrivateBrowsingSuffix(), std::nullopt);
    EXPECT_TRUE(FirefoxInfoExtractor::ignoreUrlBarWhileFocused());
    preferences.setString(QStringLiteral("Privat"),
                          QStringLiteral("FirefoxInfoExtractor_extraPrivateBrowsingSuffix"));
    preferences.setBool(false, QStringLiteral("FirefoxInfoExtractor_ignoreUrlBarWhileFocused"));
    EXPECT_EQ(FirefoxInfoExtractor::extraPrivateBrowsingSuffix(), std::nullopt);
    EXPECT_TRUE(FirefoxInfoExtractor::ignoreUrlBarWhileFocused());
    FirefoxInfoExtractor::resetProcessWideSettingsForTesting();
    EXPECT_EQ(FirefoxInfoExtractor::extraPrivateBrowsingSuffix(), QStringLiteral("Privat"));
    EXPECT_FALSE(FirefoxInfoExtractor::ignoreUrlBarWhileFocused());
}

TEST_F(FirefoxInfoExtractorTest, AddressFromTheAddressBar)
{
    const struct {
        std::initializer_list<const char*> windows;
        std::optional<QString> documentPath;
    } cases[] = {
        {{"address"}, text("https://www.mozilla.org/en-US/")},
        {{"bareHost"}, text("http://example.com/path")},
        // "://" anywhere counts as a scheme already there.
        {{"schemeInside"}, text("about:blank?next=https://example.org")},
        // The bar is being typed in.
        {{"focused"}, std::nullopt},
        {{"empty"}, std::nullopt},
        {{"noValue"}, std::nullopt},
        {{"noNavBar"}, std::nullopt},
        {{"noComboBox"}, std::nullopt},
        {{"noInput"}, std::nullopt},
        {{"noGroup"}, std::nullopt},
        // The first window with an address gives it.
        {{"focused", "empty", "bareHost", "address"}, text("http://example.com/path")},
        {{}, std::nullopt},
    };
    int row = 0;
    for (const auto& c : cases) {
        auto activity = sample(firefox, c.windows, text("Page"));
        FirefoxInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(activity->details()->documentPath(), c.documentPath) << "row " << row;
        EXPECT_EQ(activity->details()->windowTitle(), text("Page")) << "row " << row;
        EXPECT_FALSE(activity->details()->isPrivateActivity()) << "row " << row;
        ++row;
    }
}

TEST_F(FirefoxInfoExtractorTest, FocusedAddressBarWhenNotIgnored)
{
    ZelmorLegacy::HelperPreferences::sharedInstance().setBool(
        false, QStringLiteral("FirefoxInfoExtractor_ignoreUrlBarWhileFocused"));
    FirefoxInfoExtractor::resetProcessWideSettingsForTesting();
    auto activity = sample(firefox, {"focused"}, text("Page"));
    FirefoxInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(activity->details()->documentPath(), QStringLiteral("http://what I am typing"));
}

TEST_F(FirefoxInfoExtractorTest, FocusedAddressBarHandsOverToTheSessionFile)
{
    home.write(
        QStringLiteral(".mozilla/firefox/a1b2c3.default-release/sessionstore-backups/recovery.jsonlz4"),
        container(json(session(1, {sessionWindow(1, {tab({entry("https://session.example/", "Page")})})}))),
        QDateTime::currentDateTime());
    auto activity = sample(firefox, {"focused"}, text("Page"));
    FirefoxInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(activity->details()->documentPath(), QStringLiteral("https://session.example/"));

    // An address in the bar wins over the session file.
    activity = sample(firefox, {"address"}, text("Page"));
    FirefoxInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(activity->details()->documentPath(), QStringLiteral("https://www.mozilla.org/en-US/"));
}

TEST_F(FirefoxInfoExtractorTest, EnhancedAccessibilityIsSwitchedOnWhenTrackingAsksForIt)
{
    auto enhancedWrites = [&] {
        int count = 0;
        for (const auto& write : backend->writes())
            if (write.attribute == QStringLiteral("AXEnhancedUserInterface")) ++count;
        return count;
    };

    auto activity = sample(firefox, {"address"}, text("Page"));
    FirefoxInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(enhancedWrites(), 0) << "off unless advanced tracking is on";

    ZelmorLegacy::HelperPreferences::sharedInstance().setAdvancedAccessibilityTrackingEnabled(true);
    FirefoxInfoExtractor::writeDetailsForActivity(*activity);
    ASSERT_EQ(enhancedWrites(), 1);
    EXPECT_EQ(backend->writes().last().node, backend->applicationNode(firefox));
    EXPECT_EQ(backend->writes().last().value.toBool(), true);
    EXPECT_EQ(activity->details()->documentPath(), QStringLiteral("https://www.mozilla.org/en-US/"));

    backend->clearLogs();
    auto enhanced = sample(firefoxWithEnhancedAccessibility, {"enhancedAddress"}, text("Page"));
    FirefoxInfoExtractor::writeDetailsForActivity(*enhanced);
    EXPECT_EQ(enhancedWrites(), 0) << "already on";
    EXPECT_EQ(enhanced->details()->documentPath(), QStringLiteral("https://on.example/"));

    auto empty = sample(firefox, {}, text("Page"));
    FirefoxInfoExtractor::writeDetailsForActivity(*empty);
    EXPECT_EQ(enhancedWrites(), 0);
}

TEST_F(FirefoxInfoExtractorTest, MissingDetailsChangeNothing)
{
    auto activity = sample(firefox, {"address"}, text("Page (Private Browsing)"));
    activity->setDetails(nullptr);
    FirefoxInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(activity->details(), nullptr);

    auto withoutWindows = sampleWithoutWindowList(firefox, text("Page"));
    withoutWindows->setDetails(nullptr);
    FirefoxInfoExtractor::writeDetailsForActivity(*withoutWindows);
    EXPECT_EQ(withoutWindows->details(), nullptr);
}

TEST_F(FirefoxInfoExtractorTest, RegisteredForTheFirefoxFamily)
{
    const QStringList identifiers = FirefoxInfoExtractor::bundleIdentifiers();
    for (const char* id : {"org.mozilla.firefox", "org.mozilla.firefoxdeveloperedition",
                           "org.mozilla.nightly", "org.mozilla.librewolf", "firefox", "firefox-esr"})
        EXPECT_TRUE(identifiers.contains(QLatin1String(id))) << id;
    EXPECT_TRUE(
        FirefoxInfoExtractor::isDeveloperEdition(QStringLiteral("org.mozilla.firefoxdeveloperedition")));
    EXPECT_FALSE(FirefoxInfoExtractor::isDeveloperEdition(QStringLiteral("org.mozilla.firefox")));
    EXPECT_FALSE(FirefoxInfoExtractor::isDeveloperEdition(std::nullopt));
}

} // namespace

namespace {

TEST_F(FirefoxInfoExtractorTest, LinuxWindowsGiveTheirTabsDocumentOrTheAddressField)
{
    load("firefox-linux.json");
    const struct {
        std::initializer_list<const char*> windows;
        std::optional<QString> documentPath;
    } cases[] = {
        // The window's own chrome:// document is never the page.
        {{"barOnly"}, text("http://example.org/linux")},
        // The selected tab's document wins over the field, which may hold typing.
        {{"tabDocument"}, text("https://tab.example/page")},
        {{"ownDocuments"}, std::nullopt},
        {{"resourceDocument"}, std::nullopt},
        {{"ownDocuments", "barOnly"}, text("http://example.org/linux")},
    };
    int row = 0;
    for (const auto& c : cases) {
        auto activity = sample(5310, c.windows, text("Page \u2014 Mozilla Firefox"));
        FirefoxInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(activity->details()->documentPath(), c.documentPath) << "row " << row;
        ++row;
    }
}

} // namespace
