#include "service/extractors/ZRChromeInfoExtractor.h"
#include "service/extractors/ZRLegacySafariInfoExtractor.h"
#include "service/extractors/ZROrionInfoExtractor.h"
#include "service/extractors/ZRSigmaOSInfoExtractor.h"
#include "service/extractors/ZRWindowTitleInfoExtractor.h"

#include "tests/service/extractors/ExtractorTestSupport.h"

#include "platform/foundation/UserDefaults.h"

using namespace extractortest;

namespace {

const QString chrome = QStringLiteral("com.google.Chrome");
const QString brave = QStringLiteral("com.brave.Browser");
const QString arc = QStringLiteral("company.thebrowser.Browser");

const ae::ScriptingTerm windows{QStringLiteral("windows"), ae::fourCharCode("cwin")};

// One browser window as a Chromium-family browser describes it.
struct ChromeWindow {
    bool arcWindows = false; // Arc's own window elements ('WiND') instead of the standard ones
    QString mode = QStringLiteral("normal");
    bool hasTab = true;
    std::optional<ae::Value> tabName{};
    std::optional<ae::Value> url{};
    std::optional<QString> spaceName{}; // Arc's active space
};

void model(ae::ScriptableApplication& browser, const ChromeWindow& w)
{
    auto window =
        object(QStringLiteral("window"))->setProperty(QStringLiteral("mode"), ae::Value::string(w.mode));
    if (w.hasTab) {
        auto tab = object(QStringLiteral("tab"));
        if (w.tabName) tab->setProperty(QStringLiteral("name"), *w.tabName);
        if (w.url) tab->setProperty(QStringLiteral("URL"), *w.url);
        window->setProperty(QStringLiteral("active tab"), tab);
    }
    if (w.spaceName) window->setProperty(code("acSp"), object()->setName(*w.spaceName));
    browser.root()->addElement(w.arcWindows ? code("WiND") : windows, window);
}

} // namespace

// What the tracker's title alone says, before any event (the browser has quit).
TEST_F(ExtractorTest, ChromeCleansTheSentTitleAndTellsPrivateWindows)
{
    struct Case {
        QString bundleIdentifier{};
        const char* sent;
        const char* title; // nullptr: absent
        bool privateActivity{};
    } cases[] = {
        {chrome, "Docs - Google Chrome Beta", "Docs", false},
        {chrome, "Docs - Google Chrome Dev", "Docs", false},
        {chrome, "Docs - Google Chrome Canary", "Docs", false},
        {chrome, "Docs - Google Chrome", "Docs", false},
        {QStringLiteral("org.chromium.Chromium"), "Docs - Chromium Canary", "Docs", false},
        {QStringLiteral("org.chromium.Chromium"), "Docs - Chromium", "Docs", false},
        // Chrome's suffix wins over Chromium's: only the first family that matches is cleaned.
        {chrome, "Docs - Chromium - Google Chrome", "Docs - Chromium", false},
        {chrome, "Meet - Camera or microphone recording - Google Chrome", "Meet", false},
        {chrome, "Radio - Audio playing", "Radio", false},
        {chrome, "Radio \u2013 Audio playing", "Radio \u2013 Audio playing", false},
        {chrome, "Docs (Incognito)", "Docs (Incognito)", true},
        {chrome, "Docs - Google Chrome (anonym)", "Docs (anonym)", true},
        {chrome, "Docs - Brave (Private)", "Docs - Brave (Private)", false},
        {chrome, " - Google Chrome", nullptr, false},
        {brave, "Docs - Brave", "Docs", false},
        {brave, "Docs - Brave (Private)", "Docs (Private)", true},
        {brave, "Docs - Brave (Privat)", "Docs (Privat)", true},
        {brave, "Radio \u2013 Audio playing - Brave", "Radio", false},
        {brave, "Meet \u2013 Camera or microphone recording", "Meet", false},
        {brave, "Radio - Audio playing - Brave", "Radio - Audio playing", false},
        {QStringLiteral("com.brave.Browser.beta"), "Docs - Brave", "Docs", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        const Got result = run<ZRChromeInfoExtractor>(c.bundleIdentifier, {QString::fromUtf8(c.sent)});
        EXPECT_EQ(result.windowTitle, c.title ? std::optional(QString::fromUtf8(c.title)) : std::nullopt);
        EXPECT_EQ(result.privateActivity, c.privateActivity);
        EXPECT_EQ(result.consent, unknown);
        EXPECT_EQ(result.documentPath, std::nullopt);
    }
    EXPECT_EQ(run<ZRChromeInfoExtractor>(chrome), unchanged({}));
}

TEST_F(ExtractorTest, ChromeReadsTheFrontTab)
{
    const ae::Value page = string("https://example.org/page");
    struct Case {
        const char* name;
        QString bundleIdentifier{};
        std::optional<QString> sent{};
        std::optional<ChromeWindow> window{}; // none: no window
        Got expected{};
    } cases[] = {
        {"tab name and the last part of the title",
         chrome,
         QStringLiteral("Example \u2013 Reports - Google Chrome"),
         ChromeWindow{.tabName = string("Quarterly numbers"), .url = page},
         {QStringLiteral("Quarterly numbers \u2013 Reports"),
          QStringLiteral("https://example.org/page"),
          {},
          granted}},
        {"hyphens separate like en dashes",
         chrome,
         QStringLiteral("Inbox - Mail - Example - Google Chrome"),
         ChromeWindow{.tabName = string("Inbox (3)"), .url = page},
         {QStringLiteral("Inbox (3) \u2013 Example"),
          QStringLiteral("https://example.org/page"),
          {},
          granted}},
        {"a title without separator becomes the tab name",
         chrome,
         QStringLiteral("Welcome - Google Chrome"),
         ChromeWindow{.tabName = string("Welcome to Example"), .url = page},
         {QStringLiteral("Welcome to Example"), QStringLiteral("https://example.org/page"), {}, granted}},
        {"no title becomes the tab name",
         chrome,
         std::nullopt,
         ChromeWindow{.tabName = string("Example"), .url = page},
         {QStringLiteral("Example"), QStringLiteral("https://example.org/page"), {}, granted}},
        {"an empty tab name leaves the title",
         chrome,
         QStringLiteral("Example \u2013 Reports"),
         ChromeWindow{.tabName = string(""), .url = page},
         {QStringLiteral("Example \u2013 Reports"), QStringLiteral("https://example.org/page"), {}, granted}},
        {"a tab name of the wrong type leaves the title",
         chrome,
         QStringLiteral("Example \u2013 Reports"),
         ChromeWindow{.tabName = ae::Value::number(7), .url = page},
         {QStringLiteral("Example \u2013 Reports"), QStringLiteral("https://example.org/page"), {}, granted}},
        {"Brave never takes the tab name",
         brave,
         QStringLiteral("Example \u2013 Reports - Brave"),
         ChromeWindow{.tabName = string("Quarterly numbers"), .url = page},
         {QStringLiteral("Example \u2013 Reports"), QStringLiteral("https://example.org/page"), {}, granted}},
        {"the placeholder title goes",
         chrome,
         QStringLiteral("Item-0"),
         ChromeWindow{.url = page},
         {std::nullopt, QStringLiteral("https://example.org/page"), {}, granted}},
        {"an incognito window",
         chrome,
         QStringLiteral("Example"),
         ChromeWindow{.mode = QStringLiteral("incognito"), .url = page},
         {QStringLiteral("Example"), QStringLiteral("https://example.org/page"), {}, granted, true}},
        {"devtools: the inspected address from the title",
         chrome,
         QStringLiteral("DevTools - https://example.org/app/ - Google Chrome"),
         ChromeWindow{.tabName = string("DevTools"),
                      .url = string("chrome-devtools://devtools/bundled/inspector.html")},
         {QStringLiteral("DevTools \u2013 https://example.org/app/"),
          QStringLiteral("https://example.org/app/"),
          {},
          granted}},
        {"devtools without an address in the title",
         chrome,
         QStringLiteral("DevTools"),
         ChromeWindow{.url = string("chrome-devtools://devtools/bundled/inspector.html")},
         {QStringLiteral("DevTools"),
          QStringLiteral("chrome-devtools://devtools/bundled/inspector.html"),
          {},
          granted}},
        {"an extension's page with a title gives no address",
         chrome,
         QStringLiteral("Password manager"),
         ChromeWindow{.url = string("chrome-extension://abcdef/popup.html")},
         {QStringLiteral("Password manager"), std::nullopt, {}, granted}},
        {"an extension's page without a title gives its address",
         chrome,
         std::nullopt,
         ChromeWindow{.url = string("chrome-extension://abcdef/popup.html")},
         {std::nullopt, QStringLiteral("chrome-extension://abcdef/popup.html"), {}, granted}},
        {"an address of the wrong type",
         chrome,
         QStringLiteral("Example"),
         ChromeWindow{.url = ae::Value::list({string("https://example.org/")})},
         {QStringLiteral("Example"), std::nullopt, {}, granted}},
        {"a window without a tab keeps even the placeholder",
         chrome,
         QStringLiteral("Item-0"),
         ChromeWindow{.hasTab = false},
         {QStringLiteral("Item-0"), std::nullopt, {}, granted}},
        {"no window: only the title steps",
         chrome,
         QStringLiteral("Example - Google Chrome"),
         std::nullopt,
         {QStringLiteral("Example"), std::nullopt, {}, unknown}},
        {"Chrome does not see Arc's windows",
         chrome,
         QStringLiteral("Example"),
         ChromeWindow{.arcWindows = true, .url = page},
         {QStringLiteral("Example"), std::nullopt, {}, unknown}},
        {"Arc does not use the standard windows",
         arc,
         QStringLiteral("Example"),
         ChromeWindow{.url = page, .spaceName = QStringLiteral("Work")},
         {QStringLiteral("Example"), std::nullopt, {}, unknown}},
        {"Arc appends its space",
         arc,
         QStringLiteral("Example"),
         ChromeWindow{.arcWindows = true, .url = page, .spaceName = QStringLiteral("Work")},
         {QStringLiteral("Example \u2013 Work"), QStringLiteral("https://example.org/page"), {}, granted}},
        {"Arc's title already ends with the space",
         QStringLiteral("company.thebrowser.browser"),
         QStringLiteral("Example \u2013 Work"),
         ChromeWindow{.arcWindows = true, .url = page, .spaceName = QStringLiteral("Work")},
         {QStringLiteral("Example \u2013 Work"), QStringLiteral("https://example.org/page"), {}, granted}},
        {"Arc without a title takes the space",
         arc,
         std::nullopt,
         ChromeWindow{.arcWindows = true, .url = page, .spaceName = QStringLiteral("Work")},
         {QStringLiteral("Work"), QStringLiteral("https://example.org/page"), {}, granted}},
        {"Arc with an empty space name",
         arc,
         QStringLiteral("Example"),
         ChromeWindow{.arcWindows = true, .url = page, .spaceName = QString()},
         {QStringLiteral("Example"), QStringLiteral("https://example.org/page"), {}, granted}},
        {"a private Arc window keeps its title",
         arc,
         QStringLiteral("Example"),
         ChromeWindow{.arcWindows = true,
                      .mode = QStringLiteral("incognito"),
                      .url = page,
                      .spaceName = QStringLiteral("Work")},
         {QStringLiteral("Example"), QStringLiteral("https://example.org/page"), {}, granted, true}},
        {"devtools in Arc: no space step",
         arc,
         QStringLiteral("DevTools - https://example.org/app/"),
         ChromeWindow{.arcWindows = true,
                      .url = string("chrome-devtools://devtools/bundled/inspector.html"),
                      .spaceName = QStringLiteral("Work")},
         {QStringLiteral("DevTools - https://example.org/app/"),
          QStringLiteral("https://example.org/app/"),
          {},
          granted}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto browser = application(c.bundleIdentifier);
        if (c.window) model(*browser, *c.window);
        EXPECT_EQ(run<ZRChromeInfoExtractor>(c.bundleIdentifier, {c.sent}), c.expected);
    }
}

TEST_F(ExtractorTest, ChromeThatTimesOutKeepsWhatTheTitleStepsGave)
{
    auto browser = application(chrome);
    model(*browser, {.tabName = string("Example"), .url = string("https://example.org/")});
    browser->setResponseDelay(eventTimeout * 3);
    EXPECT_EQ(run<ZRChromeInfoExtractor>(chrome, {QStringLiteral("Example - Google Chrome")}),
              unchanged({QStringLiteral("Example")}));
    EXPECT_EQ(browser->receivedEvents().size(), 1); // window 1, then it stopped
}

TEST_F(ExtractorTest, ChromeTitleSanitizationCanBeSwitchedOff)
{
    const QString key = QStringLiteral("ZRChromeInfoExtractor_shouldSkipTitleSanitization");
    platform::UserDefaults::standard()->setBool(key, true);
    ZRChromeInfoExtractor::resetSettingsForTesting();
    auto browser = application(chrome);
    model(*browser, {.tabName = string("Quarterly numbers"), .url = string("https://example.org/")});
    for (int request = 0; request < 2; ++request) {
        EXPECT_EQ(
            run<ZRChromeInfoExtractor>(chrome, {QStringLiteral("Example \u2013 Reports - Google Chrome")})
                .windowTitle,
            QStringLiteral("Example \u2013 Reports"));
    }
    // Read once per process: switching it back on takes effect at the next start.
    platform::UserDefaults::standard()->remove(key);
    EXPECT_EQ(run<ZRChromeInfoExtractor>(chrome, {QStringLiteral("Example \u2013 Reports")}).windowTitle,
              QStringLiteral("Example \u2013 Reports"));
    ZRChromeInfoExtractor::resetSettingsForTesting();
    EXPECT_EQ(run<ZRChromeInfoExtractor>(chrome, {QStringLiteral("Example \u2013 Reports")}).windowTitle,
              QStringLiteral("Quarterly numbers \u2013 Reports"));
}

TEST_F(ExtractorTest, SafariChoosesTheDocumentTheTitleNames)
{
    struct Document {
        ae::Value name{};
        ae::Value url{};
    };
    const Document apple{string("Apple"), string("https://apple.example/")};
    const Document example{string("Example Domain"), string("https://example.org/")};
    struct Case {
        const char* name;
        QList<Document> documents{};
        Sent sent{};
        Got expected{};
    } cases[] = {
        {"the title names only the last document",
         {apple, example},
         {QStringLiteral("Example Domain")},
         {QStringLiteral("Example Domain"), QStringLiteral("https://example.org/"), {}, granted}},
        {"a title that contains the last document's name",
         {apple, example},
         {QStringLiteral("Example Domain \u2013 Private")},
         {QStringLiteral("Example Domain \u2013 Private"),
          QStringLiteral("https://example.org/"),
          {},
          granted}},
        {"the title names document 1",
         {apple, example},
         {QStringLiteral("Apple")},
         {QStringLiteral("Apple"), QStringLiteral("https://apple.example/"), {}, granted}},
        {"the title names neither",
         {apple, example},
         {QStringLiteral("Downloads")},
         {QStringLiteral("Downloads"), QStringLiteral("https://apple.example/"), {}, granted}},
        {"no title: document 1, and its name becomes the title",
         {apple, example},
         {},
         {QStringLiteral("Apple"), QStringLiteral("https://apple.example/"), {}, granted}},
        {"document 1's name is not a string",
         {{ae::Value::number(1), apple.url}, example},
         {QStringLiteral("Example Domain")},
         {QStringLiteral("Example Domain"), QStringLiteral("https://apple.example/"), {}, granted}},
        {"the last document's name is not a string",
         {apple, {ae::Value(), example.url}},
         {QStringLiteral("Example Domain")},
         {QStringLiteral("Example Domain"), QStringLiteral("https://apple.example/"), {}, granted}},
        {"a sent address stays",
         {apple},
         {std::nullopt, QStringLiteral("https://sent.example/")},
         {QStringLiteral("Apple"), QStringLiteral("https://sent.example/"), {}, granted}},
        {"an address of the wrong type",
         {{apple.name, ae::Value::number(3)}},
         {QStringLiteral("Apple")},
         {QStringLiteral("Apple"), std::nullopt, {}, granted}},
        {"no document", {}, {QStringLiteral("Apple")}, unchanged({QStringLiteral("Apple")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto safari = application(QStringLiteral("com.apple.Safari"));
        for (const Document& d : c.documents) {
            safari->root()->addElement(QStringLiteral("documents"),
                                       object(QStringLiteral("document"))
                                           ->setProperty(QStringLiteral("name"), d.name)
                                           ->setProperty(QStringLiteral("URL"), d.url));
        }
        EXPECT_EQ(run<ZRLegacySafariInfoExtractor>(QStringLiteral("com.apple.Safari"), c.sent), c.expected);
    }
}

TEST_F(ExtractorTest, OrionReadsTheCurrentTab)
{
    struct Case {
        const char* name;
        bool window{};
        bool tab{};
        ae::Value url{};
        Sent sent{};
        Got expected{};
    } cases[] = {
        {"no title: the tab's name",
         true,
         true,
         string("https://kagi.example/"),
         {},
         {QStringLiteral("Kagi"), QStringLiteral("https://kagi.example/"), {}, granted}},
        {"the placeholder is replaced",
         true,
         true,
         string("https://kagi.example/"),
         {QStringLiteral("Item-0")},
         {QStringLiteral("Kagi"), QStringLiteral("https://kagi.example/"), {}, granted}},
        {"a title stays",
         true,
         true,
         string("https://kagi.example/"),
         {QStringLiteral("Search")},
         {QStringLiteral("Search"), QStringLiteral("https://kagi.example/"), {}, granted}},
        {"an address of the wrong type: nothing but consent",
         true,
         true,
         ae::Value::boolean(true),
         {},
         {std::nullopt, std::nullopt, {}, granted}},
        {"no current tab",
         true,
         false,
         string("https://kagi.example/"),
         {},
         {std::nullopt, std::nullopt, {}, granted}},
        {"no window", false, false, string("https://kagi.example/"), {}, unchanged({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto orion = application(QStringLiteral("com.kagi.kagimacOS"));
        if (c.window) {
            auto window = object(QStringLiteral("window"));
            if (c.tab)
                window->setProperty(
                    code("cTab"),
                    object()->setName(QStringLiteral("Kagi"))->setProperty(QStringLiteral("URL"), c.url));
            orion->root()->addElement(QStringLiteral("windows"), window);
        }
        EXPECT_EQ(run<ZROrionInfoExtractor>(QStringLiteral("com.kagi.kagimacOS.RC"), c.sent), c.expected);
    }
}

TEST_F(ExtractorTest, SigmaOSReadsTheFrontWindowsTab)
{
    struct Case {
        const char* name;
        bool window{};
        ae::Value url{};
        ae::Value tabName{};
        Got expected{};
    } cases[] = {
        {"address and title",
         true,
         string("https://sigma.example/"),
         string("Sigma"),
         {std::nullopt,
          QStringLiteral("https://sigma.example/"),
          {},
          granted,
          false,
          QStringLiteral("Sigma")}},
        {"a name of the wrong type",
         true,
         string("https://sigma.example/"),
         ae::Value::number(2),
         {std::nullopt, QStringLiteral("https://sigma.example/"), {}, granted}},
        {"an address of the wrong type",
         true,
         ae::Value(),
         string("Sigma"),
         {std::nullopt, std::nullopt, {}, granted, false, QStringLiteral("Sigma")}},
        {"no window", false, string("https://sigma.example/"), string("Sigma"), unchanged({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto sigma = application(QStringLiteral("com.sigmaos.sigmaos.macos"));
        auto tab = object()->setProperty(code("TURL"), c.url)->setProperty(code("Tnam"), c.tabName);
        auto window = object(QStringLiteral("window"))->setProperty(code("Wtab"), tab);
        if (c.window) {
            sigma->root()->addElement(QStringLiteral("windows"), window);
            sigma->root()->setProperty(code("Fwin"), window);
        }
        EXPECT_EQ(run<ZRSigmaOSInfoExtractor>(QStringLiteral("com.sigmaos.sigmaos.macos")), c.expected);
    }
}

TEST_F(ExtractorTest, SlackWindowTitleOnlyWhenTheTrackerHadNone)
{
    const QString slack = QStringLiteral("com.tinyspeck.slackmacgap");
    struct Case {
        const char* name;
        std::optional<ae::Value> windowName{}; // none: no window
        Sent sent{};
        Got expected{};
    } cases[] = {
        {"window 1's name",
         string("general (Channel) - Example"),
         {},
         {QStringLiteral("general (Channel) - Example"), {}, {}, granted}},
        {"a sent title stays",
         string("general"),
         {QStringLiteral("Huddle")},
         unchanged({QStringLiteral("Huddle")})},
        {"an empty name", string(""), {}, unchanged({})},
        {"a name of the wrong type", ae::Value::list({}), {}, unchanged({})},
        {"no window", std::nullopt, {}, unchanged({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto app = application(slack);
        if (c.windowName)
            app->root()->addElement(QStringLiteral("windows"),
                                    object()->setProperty(QStringLiteral("name"), *c.windowName));
        EXPECT_EQ(run<ZRWindowTitleInfoExtractor>(slack, c.sent), c.expected);
        if (c.sent.windowTitle) {
            EXPECT_TRUE(app->receivedEvents().isEmpty());
        }
    }
}

// Every browser extractor leaves what the tracker sent when the browser hangs.
TEST_F(ExtractorTest, BrowsersThatTimeOutChangeNothing)
{
    const Sent sent{QStringLiteral("Example"), std::nullopt};
    auto hanging = [&](const QString& id) {
        backend->removeApplication(targetPid);
        auto app = application(id);
        auto tab = object()
                       ->setName(QStringLiteral("Tab"))
                       ->setProperty(QStringLiteral("URL"), string("https://example.org/"));
        auto window = object()->setName(QStringLiteral("Window"))->setProperty(code("cTab"), tab);
        app->root()->addElement(QStringLiteral("windows"), window);
        app->root()->addElement(QStringLiteral("documents"), tab);
        app->root()->setProperty(code("Fwin"), window);
        app->setResponseDelay(eventTimeout * 3);
    };
    hanging(QStringLiteral("com.apple.Safari"));
    EXPECT_EQ(run<ZRLegacySafariInfoExtractor>(QStringLiteral("com.apple.Safari"), sent), unchanged(sent));
    hanging(QStringLiteral("com.kagi.kagimacOS"));
    EXPECT_EQ(run<ZROrionInfoExtractor>(QStringLiteral("com.kagi.kagimacOS"), sent), unchanged(sent));
    hanging(QStringLiteral("com.sigmaos.sigmaos.macos"));
    EXPECT_EQ(run<ZRSigmaOSInfoExtractor>(QStringLiteral("com.sigmaos.sigmaos.macos"), sent),
              unchanged(sent));
    hanging(QStringLiteral("com.tinyspeck.slackmacgap"));
    EXPECT_EQ(run<ZRWindowTitleInfoExtractor>(QStringLiteral("com.tinyspeck.slackmacgap")), unchanged({}));
}
