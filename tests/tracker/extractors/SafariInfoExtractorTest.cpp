#include "BrowserExtractorTestSupport.h"

#include "tracker/extractors/SafariInfoExtractor.h"

#include <QSet>

namespace {

class SafariInfoExtractorTest : public BrowserExtractorTest {
protected:
    void SetUp() override
    {
        BrowserExtractorTest::SetUp();
        load("safari.json");
        ZelmorLegacy::HelperPreferences::sharedInstance().setString(
            QStringLiteral(ZELMOR_FIXTURES_DIR "/browsers/safari"),
            QStringLiteral("SafariInfoExtractor_localizedStringsFolder"));
        useLanguages({QStringLiteral("xx")});
    }
    void TearDown() override
    {
        SafariInfoExtractor::setPreferredLanguagesForTesting(std::nullopt);
        SafariInfoExtractor::resetProcessWideValuesForTesting();
        ZelmorLegacy::HelperPreferences::sharedInstance().setString(
            std::nullopt, QStringLiteral("SafariInfoExtractor_localizedStringsFolder"));
        BrowserExtractorTest::TearDown();
    }

    static void useLanguages(const QStringList& languages)
    {
        SafariInfoExtractor::setPreferredLanguagesForTesting(languages);
        SafariInfoExtractor::resetProcessWideValuesForTesting();
    }

    static constexpr pid_t safari = 5200;
    static constexpr pid_t safariWithOtherHistoryItem = 5201;
    static constexpr pid_t safariWithoutMenuBar = 5202;
};

TEST_F(SafariInfoExtractorTest, LanguageCodes)
{
    const struct {
        const char* identifier;
        const char* code;
    } cases[] = {
        {"de-CH", "de"}, {"de_CH", "de"}, {"zh-Hans-CN", "zh"}, {"pt_BR-x", "pt"}, {"sr-Latn_RS", "sr"},
        {"en", "en"},    {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafariInfoExtractor::languageCode(QLatin1String(c.identifier)), QLatin1String(c.code))
            << c.identifier;
}

TEST_F(SafariInfoExtractorTest, MarkersFromTheLocalizedStringsOfEachLanguage)
{
    // "en-US" and "en" are one code; French is unreadable and "xx" has no file.
    useLanguages({QStringLiteral("en-US"), QStringLiteral("de_DE"), QStringLiteral("en"),
                  QStringLiteral("fr-FR"), QStringLiteral("ja-JP"), QStringLiteral("xx")});
    const QStringList markers = SafariInfoExtractor::privateWindowMarkers();
    const QSet<QString> expected{
        QStringLiteral("in a private window"),
        QStringLiteral("smart search field in a private window"),
        QStringLiteral("private browsing"),
        QStringLiteral("in einem privaten fenster"),
        QStringLiteral("intelligentes suchfeld in einem \"privaten\" fenster"),
        QStringLiteral("privates surfen"),
        QString::fromUtf8("プライベートウインドウ内"),
        QString::fromUtf8("プライベートブラウズ"),
    };
    EXPECT_EQ(QSet<QString>(markers.begin(), markers.end()), expected);
    EXPECT_EQ(markers.size(), expected.size()) << "no duplicates";
    // The English file leaves one text empty: it is no marker.
    EXPECT_FALSE(markers.contains(QString()));

    QStringList address = SafariInfoExtractor::addressFieldPrivateMarkers();
    ASSERT_FALSE(address.isEmpty());
    EXPECT_EQ(address.takeLast(), QStringLiteral("priv"));
    EXPECT_EQ(address, markers);

    useLanguages({QStringLiteral("xx"), QStringLiteral("fr")});
    EXPECT_TRUE(SafariInfoExtractor::privateWindowMarkers().isEmpty());
    EXPECT_EQ(SafariInfoExtractor::addressFieldPrivateMarkers(), QStringList{QStringLiteral("priv")});
}

TEST_F(SafariInfoExtractorTest, PrivateWindowByTitleInTheUserLanguages)
{
    const struct {
        QStringList languages;
        const char* title;
        bool isPrivate;
    } cases[] = {
        {{QStringLiteral("ja")}, "Seite \u2014 プライベートウインドウ内", true},
        {{QStringLiteral("en")}, "Example in a PRIVATE window", true},
        {{QStringLiteral("en")}, "Example", false},
        // "priv" alone counts only in the address field.
        {{QStringLiteral("en"), QStringLiteral("ja")}, "My private notes", false},
        {{QStringLiteral("xx")}, "Example in a private window", false},
    };
    for (const auto& c : cases) {
        useLanguages(c.languages);
        auto activity = sampleWithoutWindowList(safari, QString::fromUtf8(c.title));
        SafariInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(activity->details()->isPrivateActivity(), c.isPrivate) << c.title;
    }
}

TEST_F(SafariInfoExtractorTest, AddressAndPrivateFlagFromTheAddressField)
{
    const struct {
        std::initializer_list<const char*> windows;
        std::optional<QString> documentPath;
        bool isPrivate;
    } cases[] = {
        // The field's static text is preferred over the field's own value.
        {{"staticAddress"}, text("https://example.org/shown"), false},
        {{"ownAddress"}, text("https://example.org/own"), false},
        // A search being typed is no address.
        {{"typing"}, std::nullopt, false},
        {{"searchField"}, text("https://search.example/q"), false},
        {{"textOnly"}, text("https://example.org/text-only"), false},
        // Every window is read: the last address wins, and a window without one
        // takes nothing away.
        {{"staticAddress", "secondAddress"}, text("https://example.org/second"), false},
        {{"secondAddress", "typing", "noToolbar"}, text("https://example.org/second"), false},
        {{"privateRole"}, text("https://example.org/p"), true},
        {{"privateTitle"}, text("https://example.org/p"), true},
        // Without the user's language only "priv" marks the field.
        {{"localizedRole"}, text("https://example.org/l"), false},
        {{"fullScreen"}, text("https://fullscreen.example/"), false},
        {{"fullScreenWithoutGroup"}, text("https://direct.example/"), false},
        {{"toolbarWithoutGroups"}, std::nullopt, false},
        {{"noToolbar"}, std::nullopt, false},
        {{}, std::nullopt, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        auto activity = sample(safari, c.windows, text("Page"));
        SafariInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(activity->details()->documentPath(), c.documentPath) << "row " << row;
        EXPECT_EQ(activity->details()->isPrivateActivity(), c.isPrivate) << "row " << row;
        EXPECT_EQ(activity->details()->windowTitle(), text("Page")) << "row " << row;
        ++row;
    }

    useLanguages({QStringLiteral("ja-JP")});
    auto activity = sample(safari, {"localizedRole"}, text("Page"));
    SafariInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_TRUE(activity->details()->isPrivateActivity());
}

TEST_F(SafariInfoExtractorTest, ProfileNameMovesToTheEndWhenTheHistoryMenuNamesIt)
{
    const QString dash = SafariInfoExtractor::titleSeparator();
    EXPECT_EQ(dash, QStringLiteral(" \u2014 "));
    auto join = [&](const QStringList& parts) { return parts.join(dash); };
    const struct {
        pid_t application;
        const char* window;
        QString title;
        QString expected;
    } cases[] = {
        {safari, "staticAddress", join({QStringLiteral("Work"), QStringLiteral("Inbox")}),
         join({QStringLiteral("Inbox"), QStringLiteral("Work")})},
        {safari, "staticAddress",
         join({QStringLiteral("Work"), QStringLiteral("Inbox"), QStringLiteral("Mail")}),
         join({QStringLiteral("Inbox"), QStringLiteral("Mail"), QStringLiteral("Work")})},
        // The History menu's first item does not name this profile.
        {safari, "staticAddress", join({QStringLiteral("Personal"), QStringLiteral("Inbox")}),
         join({QStringLiteral("Personal"), QStringLiteral("Inbox")})},
        {safari, "staticAddress", QStringLiteral("Work - Inbox"), QStringLiteral("Work - Inbox")},
        {safari, "staticAddress", QStringLiteral("Work"), QStringLiteral("Work")},
        // The first item of the History menu has another identifier.
        {safariWithOtherHistoryItem, "otherFirstItem",
         join({QStringLiteral("Work"), QStringLiteral("Inbox")}),
         join({QStringLiteral("Work"), QStringLiteral("Inbox")})},
        {safariWithoutMenuBar, "noMenuBar", join({QStringLiteral("Work"), QStringLiteral("Inbox")}),
         join({QStringLiteral("Work"), QStringLiteral("Inbox")})},
    };
    for (const auto& c : cases) {
        auto activity = sample(c.application, {c.window}, c.title);
        SafariInfoExtractor::writeDetailsForActivity(*activity);
        EXPECT_EQ(activity->details()->windowTitle(), c.expected) << c.title.toStdString();
    }

    auto withoutWindows =
        sampleWithoutWindowList(safari, join({QStringLiteral("Work"), QStringLiteral("Inbox")}));
    SafariInfoExtractor::moveProfileNameToEnd(*withoutWindows);
    EXPECT_EQ(withoutWindows->details()->windowTitle(),
              join({QStringLiteral("Work"), QStringLiteral("Inbox")}));
}

TEST_F(SafariInfoExtractorTest, MissingDetailsChangeNothing)
{
    auto activity = sample(safari, {"privateRole", "staticAddress"}, text("Page"));
    activity->setDetails(nullptr);
    SafariInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(activity->details(), nullptr);
}

} // namespace
