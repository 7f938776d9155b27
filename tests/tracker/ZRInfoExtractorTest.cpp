#include "tracker/ZRInfoExtractor.h"
#include "tracker/SamplerApplicationLists.h"

#include "SamplerTestSupport.h"

#include "platform/foundation/TestClock.h"
#include "tracker/accessibility/AXUIElement.h"

using platform::ax::Element;
using platform::ax::InMemoryBackend;
using platform::ax::InMemoryNode;
using platform::ax::InMemoryNodePtr;
using platform::ax::Value;
using platform::windows::WindowInfo;
using platform::windows::WindowSharingState;

namespace {

const QString kEditor = QStringLiteral("org.example.Editor");

class ZRInfoExtractorTest : public SamplerTest {
protected:
    // An application in front whose main and focused windows are the given
    // nodes (either may be null). Windows without a parent become children of
    // the application, which keeps them.
    InMemoryNodePtr frontApplication(pid_t pid, std::optional<QString> bundleIdentifier,
                                     const InMemoryNodePtr& mainWindow, const InMemoryNodePtr& focusedWindow)
    {
        bringToFront(pid, std::move(bundleIdentifier));
        auto root = addApplicationTree(pid);
        for (const auto& window : {mainWindow, focusedWindow})
            if (window && !window->parent()) root->addChild(window);
        if (mainWindow) root->setReference(platform::ax::kAXMainWindowAttribute, mainWindow);
        if (focusedWindow) root->setReference(platform::ax::kAXFocusedWindowAttribute, focusedWindow);
        return root;
    }

    static InMemoryNodePtr window(const QString& title, const QSizeF& size = QSizeF(800, 600))
    {
        auto node = InMemoryNode::make(platform::ax::kAXWindowRole, title);
        node->setFrame(QRectF(QPointF(10, 10), size));
        return node;
    }

    static QList<InMemoryNodePtr> nodes(const std::optional<QList<Element>>& elements)
    {
        QList<InMemoryNodePtr> result;
        for (const Element& e : elements.value_or(QList<Element>()))
            result << InMemoryBackend::nodeOf(e);
        return result;
    }

    static WindowInfo listedWindow(pid_t owner, std::optional<QString> name, int layer = 0,
                                   QRectF bounds = QRectF(0, 0, 640, 480))
    {
        WindowInfo info;
        info.ownerProcessIdentifier = owner;
        info.name = std::move(name);
        info.layer = layer;
        info.bounds = bounds;
        return info;
    }

    static const ZelmorUI::InfoLoggerAccessibilityStatsProvider& statistics()
    {
        return ZRInfoExtractor::accessibilityStatsProvider();
    }
};

} // namespace

TEST_F(ZRInfoExtractorTest, ReadsTitleDocumentAndWindowsOfTheFrontmostApplication)
{
    platform::TestClock clock(QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC));
    platform::ScopedCurrentClock scopedClock(&clock);
    const auto fixture = load("sampler/document-with-sheet.json");
    bringToFront(5100, QStringLiteral("org.example.Writer"), QStringLiteral("Writer"));

    const auto activity = ZRInfoExtractor::currentActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->applicationProcessIdentifier(), 5100);
    // The sheet is replaced by the window behind it, which is also the focused
    // window: listed once by its identifier.
    EXPECT_EQ(nodes(activity->accessibilityWindows()),
              QList<InMemoryNodePtr>{fixture.node(QStringLiteral("report"))});
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Report.odt")) << "cleaned up";
    EXPECT_EQ(activity->details()->documentPath(), QStringLiteral("file:///home/user/Report.odt"));
    EXPECT_FALSE(activity->isFullscreen());
    EXPECT_TRUE(activity->hasFileSheet()) << "the general extractor ran";

    EXPECT_TRUE(statistics().hasEnteredAccessibilityBranchAtAll());
    EXPECT_TRUE(statistics().hasSuccessfullyFetchedAccessibilityApplication());
    EXPECT_TRUE(statistics().hasSuccessfullyFetchedAccessibilityWindow());
    EXPECT_TRUE(statistics().hasSuccessfullyUsedAccessibility());
    EXPECT_EQ(statistics().lastSuccessfulAccessibilityWindowFetch(), clock.now());
    EXPECT_EQ(statistics().unsuccessfulWindowFetchesSinceLastSuccessful(), 0);
    EXPECT_EQ(statistics().lastWindowFetchError(), 1);
}

TEST_F(ZRInfoExtractorTest, MainAndFocusedWindowAreOneEntryOnlyWithAnIdentifier)
{
    auto plain = window(QStringLiteral("Plain"));
    frontApplication(4500, kEditor, plain, plain);
    auto activity = ZRInfoExtractor::currentActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(nodes(activity->accessibilityWindows()), (QList<InMemoryNodePtr>{plain, plain}));

    plain->set(platform::ax::kAXIdentifierAttribute, Value::string(QStringLiteral("w1")));
    activity = ZRInfoExtractor::currentActivity();
    EXPECT_EQ(nodes(activity->accessibilityWindows()), QList<InMemoryNodePtr>{plain});

    // Two different windows with the same identifier are one as well; the
    // focused window with another identifier is kept after the main window.
    auto other = window(QStringLiteral("Other"));
    other->set(platform::ax::kAXIdentifierAttribute, Value::string(QStringLiteral("w1")));
    frontApplication(4501, kEditor, plain, other);
    EXPECT_EQ(nodes(ZRInfoExtractor::currentActivity()->accessibilityWindows()),
              QList<InMemoryNodePtr>{plain});
    other->set(platform::ax::kAXIdentifierAttribute, Value::string(QStringLiteral("w2")));
    activity = ZRInfoExtractor::currentActivity();
    EXPECT_EQ(nodes(activity->accessibilityWindows()), (QList<InMemoryNodePtr>{plain, other}));
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Plain"))
        << "the main window's title comes first";
}

TEST_F(ZRInfoExtractorTest, LaterWindowsFillWhatEarlierOnesLack)
{
    auto untitled = window(QString());
    untitled->set(platform::ax::kAXIdentifierAttribute, Value::string(QStringLiteral("a")));
    auto document = window(QStringLiteral("Chapter 2"));
    document->set(platform::ax::kAXIdentifierAttribute, Value::string(QStringLiteral("b")));
    document->set(platform::ax::kAXDocumentAttribute,
                  Value::string(QStringLiteral("file:///home/user/ch2.md")));
    frontApplication(4502, kEditor, untitled, document);

    const auto activity = ZRInfoExtractor::currentActivity();
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Chapter 2"));
    EXPECT_EQ(activity->details()->documentPath(), QStringLiteral("file:///home/user/ch2.md"));
}

TEST_F(ZRInfoExtractorTest, SheetClimbEndsAtNinetyNineSteps)
{
    // A sheet whose parent is itself: the candidate is dropped, the sample ends.
    auto loop = InMemoryNode::make(platform::ax::kAXSheetRole, QStringLiteral("Loop"));
    loop->setReference(platform::ax::kAXParentAttribute, loop);
    frontApplication(4510, kEditor, loop, nullptr);
    auto activity = ZRInfoExtractor::currentActivity();
    ASSERT_TRUE(activity);
    EXPECT_TRUE(activity->accessibilityWindows()->isEmpty());
    EXPECT_FALSE(activity->details()->windowTitle());

    // 99 nested sheets still reach their window; 100 do not.
    for (const int depth : {99, 100}) {
        SCOPED_TRACE(depth);
        auto top = window(QStringLiteral("Behind the sheets"));
        InMemoryNodePtr sheet = top;
        for (int i = 0; i < depth; ++i)
            sheet = sheet->addChild(platform::ax::kAXSheetRole);
        frontApplication(4511 + depth, kEditor, sheet, nullptr);
        activity = ZRInfoExtractor::currentActivity();
        if (depth == 99)
            EXPECT_EQ(nodes(activity->accessibilityWindows()), QList<InMemoryNodePtr>{top});
        else
            EXPECT_TRUE(activity->accessibilityWindows()->isEmpty());
    }
}

TEST_F(ZRInfoExtractorTest, TrackerInFrontIsNotRead)
{
    auto own = window(QStringLiteral("Zelmor*"));
    frontApplication(4520, QStringLiteral("info.vantorex.ZelmorHelper"), own, own);
    windowList->setWindows({listedWindow(4520, QStringLiteral("Status menu"))});

    const auto activity = ZRInfoExtractor::currentActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->applicationBundleIdentifier(), QStringLiteral("info.vantorex.ZelmorHelper"));
    EXPECT_FALSE(activity->accessibilityWindows());
    EXPECT_FALSE(activity->details()->windowTitle());
    EXPECT_FALSE(activity->details()->documentPath());
    EXPECT_FALSE(statistics().hasEnteredAccessibilityBranchAtAll());
    EXPECT_EQ(own->totalCalls(), 0);
}

TEST_F(ZRInfoExtractorTest, FullScreenBySizeExceptInFinder)
{
    struct Case {
        const char* identifier;
        QSizeF size;
        bool axFullScreen;
        bool expected;
    };
    const Case cases[] = {
        {"org.example.Viewer", QSizeF(1280, 1024), false, true}, // the second screen
        {"org.example.Viewer", QSizeF(1920, 1080), false, true},
        {"org.example.Viewer", QSizeF(1920, 1079.5), false, false},
        {"org.example.Viewer", QSizeF(1080, 1920), false, false},
        {"org.example.Viewer", QSizeF(800, 600), true, true},
        {"com.apple.finder", QSizeF(1920, 1080), false, false},
        {"com.apple.finder", QSizeF(800, 600), true, true},
    };
    pid_t pid = 4530;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2x%3")
                         .arg(QLatin1String(c.identifier))
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .toStdString());
        auto w = window(QStringLiteral("Picture"), c.size);
        w->set(QStringLiteral("AXFullScreen"), Value::boolean(c.axFullScreen));
        frontApplication(++pid, QLatin1String(c.identifier), w, nullptr);
        EXPECT_EQ(ZRInfoExtractor::currentActivity()->isFullscreen(), c.expected);
    }
}

TEST_F(ZRInfoExtractorTest, WindowListFallbackPrefersNormalWindowsAndChecksEveryWindow)
{
    frontApplication(4540, kEditor, nullptr, nullptr);
    WindowInfo hidden = listedWindow(4540, QStringLiteral("Secret"));
    hidden.sharingState = WindowSharingState::None;
    // Left out: other owners, windows hidden from capture, activity windows,
    // desktop elements.
    windowList->setWindows({
        listedWindow(4999, QStringLiteral("Someone else"), 0, QRectF(0, 0, 1920, 1080)),
        hidden,
        listedWindow(4540, QStringLiteral("Activity window for Editor")),
        listedWindow(4540, QStringLiteral("Desktop"), -1000, QRectF(0, 0, 1920, 1080)),
        listedWindow(4540, std::nullopt),
        listedWindow(4540, QStringLiteral("Palette"), 3),
        listedWindow(4540, QString()),
        listedWindow(4540, QStringLiteral("Draft.md \u2014 Edited")),
        listedWindow(4540, QStringLiteral("Behind"), 0, QRectF(1920, 0, 1280, 1024)),
    });

    auto activity = ZRInfoExtractor::currentActivity();
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Draft.md"));
    EXPECT_TRUE(activity->isFullscreen()) << "the window that fills a screen need not give the title";
    ASSERT_TRUE(activity->accessibilityWindows());
    EXPECT_TRUE(activity->accessibilityWindows()->isEmpty()) << "no window came through accessibility";

    setDefault("ZRInfoExtractor_doNotPreferTitleOfRegularWindow", true);
    EXPECT_EQ(ZRInfoExtractor::currentActivity()->details()->windowTitle(), QStringLiteral("Palette"));

    setDefault("ZRInfoExtractor_skipWindowTitleExtraction", true);
    activity = ZRInfoExtractor::currentActivity();
    EXPECT_FALSE(activity->details()->windowTitle());
    EXPECT_FALSE(activity->isFullscreen());
}

TEST_F(ZRInfoExtractorTest, WindowListIsNotReadWhenAccessibilityGaveATitle)
{
    frontApplication(4541, kEditor, window(QStringLiteral("From accessibility")), nullptr);
    windowList->setWindows(
        {listedWindow(4541, QStringLiteral("From the list"), 0, QRectF(0, 0, 1920, 1080))});
    const auto activity = ZRInfoExtractor::currentActivity();
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("From accessibility"));
    EXPECT_FALSE(activity->isFullscreen());
}

TEST_F(ZRInfoExtractorTest, ApplicationsNotReadThroughAccessibility)
{
    struct Case {
        const char* identifier;
        bool readThroughAccessibility;
    };
    const Case cases[] = {
        {"org.rstudio.RStudio", false},
        {"com.brave.Browser.app.mail", false},
        {"com.brave.Browser", true},
        {"org.rstudio.rstudio", true},
        // Linux: the desktop entries of RStudio and of Brave's installed web applications.
        {"rstudio", false},
        {"brave-agimnkijcaahngcdmfeangaknmldooml-Default", false},
        {"brave-browser", true},
        {"chrome-agimnkijcaahngcdmfeangaknmldooml-Default", true},
    };
    pid_t pid = 4550;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        frontApplication(++pid, QLatin1String(c.identifier), window(QStringLiteral("Accessible")), nullptr);
        windowList->setWindows({listedWindow(pid, QStringLiteral("Listed"))});
        EXPECT_EQ(ZRInfoExtractor::currentActivity()->details()->windowTitle(),
                  c.readThroughAccessibility ? QStringLiteral("Accessible") : QStringLiteral("Listed"));
    }
}

TEST_F(ZRInfoExtractorTest, EmptyExtraNoAccessibilityListReadsEveryApplication)
{
    setDefault("extraNoAccessibilityApplicationBundleIdentifiers", QVariantList());
    EXPECT_TRUE(ZRInfoExtractor::noAccessibilityApplicationBundleIdentifiers().isEmpty());
    frontApplication(4560, QStringLiteral("org.rstudio.RStudio"), window(QStringLiteral("Accessible")),
                     nullptr);
    EXPECT_EQ(ZRInfoExtractor::currentActivity()->details()->windowTitle(), QStringLiteral("Accessible"));
}

TEST_F(ZRInfoExtractorTest, ExtraNoAccessibilityListReplacesTheBuiltInOne)
{
    setDefault("extraNoAccessibilityApplicationBundleIdentifiers",
               QVariantList{QStringLiteral("org.example.Canvas")});
    EXPECT_EQ(ZRInfoExtractor::noAccessibilityApplicationBundleIdentifiers(),
              QSet<QString>{QStringLiteral("org.example.Canvas")});
}

TEST_F(ZRInfoExtractorTest, MistypedExtraListsAreIgnored)
{
    setDefault("extraNoAccessibilityApplicationBundleIdentifiers", QStringLiteral("org.example.Canvas"));
    setDefault("extraAlwaysIgnoredApplicationBundleIdentifiers",
               QVariantList{QStringLiteral("org.example.Canvas"), qint64(3)});
    EXPECT_EQ(ZRInfoExtractor::noAccessibilityApplicationBundleIdentifiers().size(),
              SamplerApplicationLists::noAccessibilityApplicationBundleIdentifiers().size());
    EXPECT_TRUE(ZRInfoExtractor::noAccessibilityApplicationBundleIdentifiers().contains(
        QStringLiteral("com.codeux.apps.textual")));
    EXPECT_FALSE(ZRInfoExtractor::alwaysIgnoredApplicationBundleIdentifiers().contains(
        QStringLiteral("org.example.Canvas")));
}

TEST_F(ZRInfoExtractorTest, AlwaysIgnoredApplicationsGiveNoActivity)
{
    setDefault("extraAlwaysIgnoredApplicationBundleIdentifiers",
               QVariantList{QStringLiteral("org.example.Kiosk")});
    setDefault("extraAlwaysIgnoredApplicationExecutableNames", QVariantList{QStringLiteral("lockscreen")});
    EXPECT_EQ(ZRInfoExtractor::alwaysIgnoredApplicationBundleIdentifiers().size(),
              SamplerApplicationLists::alwaysIgnoredApplicationBundleIdentifiers().size() + 1);

    bringToFront(4570, QStringLiteral("com.apple.dock"));
    EXPECT_FALSE(ZRInfoExtractor::currentActivity());
    bringToFront(4571, QStringLiteral("org.example.Kiosk"));
    EXPECT_FALSE(ZRInfoExtractor::currentActivity());
    bringToFront(4572, QStringLiteral("org.example.Backup"), QString(),
                 QStringLiteral("/opt/ccc/ccc_helper"));
    EXPECT_FALSE(ZRInfoExtractor::currentActivity());
    EXPECT_EQ(statistics().numberOfTimesWeHaveSeenAlwaysIgnoredApplications(), 3);
    EXPECT_EQ(statistics().lastAlwaysIgnoredApplication(), QStringLiteral("org.example.Backup"));

    bringToFront(4573, std::nullopt, QString(), QStringLiteral("/usr/libexec/lockscreen"));
    EXPECT_FALSE(ZRInfoExtractor::currentActivity());
    EXPECT_EQ(statistics().lastAlwaysIgnoredApplication(), std::nullopt);

    // Letter case counts; a directory of that name does not.
    bringToFront(4574, QStringLiteral("com.apple.Dock"), QString(), QStringLiteral("/opt/ccc_helper/run"));
    EXPECT_TRUE(ZRInfoExtractor::currentActivity());
    EXPECT_EQ(statistics().numberOfTimesWeHaveSeenAlwaysIgnoredApplications(), 4);
}

TEST_F(ZRInfoExtractorTest, SwitchesThatEndOrShortenASample)
{
    auto w = window(QStringLiteral("Notes*"));
    frontApplication(4580, kEditor, w, nullptr);
    windowList->setWindows({listedWindow(4580, QStringLiteral("Listed"))});

    setDefault("ZRInfoExtractor_skipTrackingPostprocessing", true);
    EXPECT_EQ(ZRInfoExtractor::currentActivity()->details()->windowTitle(), QStringLiteral("Notes*"));

    setDefault("ZRInfoExtractor_skipTrackingPostprocessing", false);
    setDefault("ZRInfoExtractor_skipAccessibilityTracking", true);
    w->resetCounts();
    auto activity = ZRInfoExtractor::currentActivity();
    EXPECT_FALSE(activity->details()->windowTitle()) << "neither accessibility nor the window list";
    EXPECT_FALSE(activity->accessibilityWindows());
    EXPECT_EQ(w->totalCalls(), 0);

    setDefault("ZRInfoExtractor_skipAllTracking", true);
    EXPECT_FALSE(ZRInfoExtractor::currentActivity());

    setDefault("ZRInfoExtractor_skipAllTracking", false);
    workspace->setFrontmostApplication(nullptr);
    EXPECT_FALSE(ZRInfoExtractor::currentActivity());
}

TEST_F(ZRInfoExtractorTest, ScreenCaptureIsRequestedAtEverySampleWhileMissing)
{
    frontApplication(4590, kEditor, window(QStringLiteral("Title")), nullptr);
    windowList->setScreenCaptureAccessGranted(false);
    ZRInfoExtractor::currentActivity();
    EXPECT_EQ(windowList->screenCaptureAccessRequestCount(), 0) << "only when asked to";

    setDefault("ZRInfoExtractor_shouldRequestScreenCaptureAccess", true);
    ZRInfoExtractor::currentActivity();
    ZRInfoExtractor::currentActivity();
    EXPECT_EQ(windowList->screenCaptureAccessRequestCount(), 2);
    windowList->setScreenCaptureAccessGranted(true);
    ZRInfoExtractor::currentActivity();
    EXPECT_EQ(windowList->screenCaptureAccessRequestCount(), 2);
}

TEST_F(ZRInfoExtractorTest, MessagingTimeoutIsSetOnceFromItsSetting)
{
    setDefault("ZRInfoExtractor_globalAccessibilityTimeout", 0.75);
    frontApplication(4600, kEditor, window(QStringLiteral("Title")), nullptr);
    ZRInfoExtractor::currentActivity();
    EXPECT_DOUBLE_EQ(accessibility->globalMessagingTimeout(), 0.75);

    setDefault("ZRInfoExtractor_globalAccessibilityTimeout", 4.0);
    ZRInfoExtractor::currentActivity();
    EXPECT_DOUBLE_EQ(accessibility->globalMessagingTimeout(), 0.75) << "read once";
}

TEST_F(ZRInfoExtractorTest, MessagingTimeoutOfAStringIsTwoSeconds)
{
    setDefault("ZRInfoExtractor_globalAccessibilityTimeout", QStringLiteral("0.5"));
    frontApplication(4601, kEditor, window(QStringLiteral("Title")), nullptr);
    ZRInfoExtractor::currentActivity();
    EXPECT_DOUBLE_EQ(accessibility->globalMessagingTimeout(), 2.0);
}

TEST_F(ZRInfoExtractorTest, StatisticsWithoutAccessibility)
{
    ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(false);
    auto w = window(QStringLiteral("Accessible"));
    frontApplication(4610, kEditor, w, nullptr);
    windowList->setWindows({listedWindow(4610, QStringLiteral("Listed"))});

    const auto activity = ZRInfoExtractor::currentActivity();
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Listed"));
    EXPECT_EQ(w->totalCalls(), 0);
    EXPECT_DOUBLE_EQ(accessibility->globalMessagingTimeout(), 6.0) << "left as it was";
    EXPECT_FALSE(statistics().hasEnteredAccessibilityBranchAtAll());
    EXPECT_FALSE(statistics().hasSuccessfullyFetchedAccessibilityApplication());
    EXPECT_FALSE(statistics().hasSuccessfullyFetchedAccessibilityWindow());
    EXPECT_FALSE(statistics().hasSuccessfullyUsedAccessibility());
    EXPECT_EQ(statistics().lastWindowFetchError(), 1);
    EXPECT_EQ(statistics().unsuccessfulWindowFetchesSinceLastSuccessful(), 0);
    EXPECT_FALSE(statistics().lastSuccessfulAccessibilityWindowFetch());
    EXPECT_FALSE(statistics().lastApplicationWithoutWindow());
}

TEST_F(ZRInfoExtractorTest, StatisticsOfFailedAndSuccessfulWindowFetches)
{
    platform::TestClock clock(QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC));
    platform::ScopedCurrentClock scopedClock(&clock);

    // No windows: the main window's read fails with the application's error.
    auto root = frontApplication(4620, kEditor, nullptr, nullptr);
    root->setError(platform::ax::kAXMainWindowAttribute, platform::ax::Error::cannotComplete);
    ZRInfoExtractor::currentActivity();
    ZRInfoExtractor::currentActivity();
    EXPECT_TRUE(statistics().hasSuccessfullyFetchedAccessibilityApplication());
    EXPECT_FALSE(statistics().hasSuccessfullyFetchedAccessibilityWindow());
    EXPECT_EQ(statistics().unsuccessfulWindowFetchesSinceLastSuccessful(), 2);
    EXPECT_EQ(statistics().lastApplicationWithoutWindow(), kEditor);
    EXPECT_EQ(statistics().lastWindowFetchError(), qint64(platform::ax::Error::cannotComplete));

    // Our own applications count as no success; the counter stays.
    frontApplication(4621, QStringLiteral("info.vantorex.Zelmor2"), window(QStringLiteral("Stats")), nullptr);
    EXPECT_EQ(ZRInfoExtractor::currentActivity()->details()->windowTitle(), QStringLiteral("Stats"));
    EXPECT_FALSE(statistics().hasSuccessfullyFetchedAccessibilityWindow());
    EXPECT_EQ(statistics().unsuccessfulWindowFetchesSinceLastSuccessful(), 2);
    EXPECT_TRUE(statistics().hasSuccessfullyUsedAccessibility());

    clock.advance(std::chrono::seconds(5));
    frontApplication(4622, kEditor, window(QString()), nullptr);
    ZRInfoExtractor::currentActivity();
    EXPECT_TRUE(statistics().hasSuccessfullyFetchedAccessibilityWindow());
    EXPECT_EQ(statistics().lastSuccessfulAccessibilityWindowFetch(), clock.now());
    EXPECT_EQ(statistics().unsuccessfulWindowFetchesSinceLastSuccessful(), 0);

    // A main window that reads without error but is no window: the error stays.
    auto odd = frontApplication(4623, QStringLiteral("org.example.Odd"), nullptr, nullptr);
    odd->set(platform::ax::kAXMainWindowAttribute, Value::string(QStringLiteral("not an element")));
    ZRInfoExtractor::currentActivity();
    EXPECT_EQ(statistics().unsuccessfulWindowFetchesSinceLastSuccessful(), 1);
    EXPECT_EQ(statistics().lastApplicationWithoutWindow(), QStringLiteral("org.example.Odd"));
    EXPECT_EQ(statistics().lastWindowFetchError(), qint64(platform::ax::Error::cannotComplete));
}

TEST_F(ZRInfoExtractorTest, CleanUpTable)
{
    const QString mail = QStringLiteral("com.apple.mail");
    struct Case {
        QString identifier;
        std::optional<QString> windowTitle;
        std::optional<QString> documentTitle;
        std::optional<QString> expectedWindowTitle;
        std::optional<QString> expectedDocumentTitle;
    };
    const QList<Case> cases = {
        {kEditor, QStringLiteral("Report.odt \u2014 Edited"), std::nullopt, QStringLiteral("Report.odt"),
         std::nullopt},
        {kEditor, QStringLiteral("Report.odt \u2013 Edited"), std::nullopt, QStringLiteral("Report.odt"),
         std::nullopt},
        {kEditor, QStringLiteral("Report.odt-Edited"), std::nullopt, QStringLiteral("Report.odt"),
         std::nullopt},
        // One blank on each side at most.
        {kEditor, QStringLiteral("Report.odt  - Edited"), std::nullopt, QStringLiteral("Report.odt "),
         std::nullopt},
        {kEditor, QStringLiteral("Report.odt \u2014 Edited (2)"), std::nullopt,
         QStringLiteral("Report.odt \u2014 Edited (2)"), std::nullopt},
        {kEditor, QStringLiteral("Notes*"), QStringLiteral("Notes*"), QStringLiteral("Notes"),
         QStringLiteral("Notes")},
        {kEditor, QStringLiteral("Notes**"), std::nullopt, QStringLiteral("Notes*"), std::nullopt},
        {kEditor, QStringLiteral("*"), std::nullopt, std::nullopt, std::nullopt},
        // The asterisk goes first, then the trailing Edited.
        {kEditor, QStringLiteral("Report \u2014 Edited*"), std::nullopt, QStringLiteral("Report"),
         std::nullopt},
        {kEditor, QStringLiteral("Edited - Draft"), QStringLiteral("Edited \u2014 Draft"),
         QStringLiteral("Draft"), QStringLiteral("Draft")},
        {kEditor, QStringLiteral("Edited\u2013Draft"), std::nullopt, QStringLiteral("Draft"), std::nullopt},
        {kEditor, QStringLiteral("My Edited Draft"), std::nullopt, QStringLiteral("My Edited Draft"),
         std::nullopt},
        {kEditor, QStringLiteral("edited - draft"), std::nullopt, QStringLiteral("edited - draft"),
         std::nullopt},
        // Direction marks leave the window title only.
        {kEditor, QStringLiteral("\u200Ff\u200Eile\u200F"), QStringLiteral("\u200Ef"), QStringLiteral("file"),
         QStringLiteral("\u200Ef")},
        {kEditor, QStringLiteral("\u200E"), std::nullopt, std::nullopt, std::nullopt},
        // The message count of the two mail applications' document titles.
        {mail, QStringLiteral("Inbox (3 messages)"), QStringLiteral("Inbox (3 messages)"),
         QStringLiteral("Inbox (3 messages)"), QStringLiteral("Inbox")},
        {QStringLiteral("com.freron.MailMate"), std::nullopt, QStringLiteral("Inbox (12)"), std::nullopt,
         QStringLiteral("Inbox")},
        {mail, std::nullopt, QStringLiteral("Inbox\u3000(\u0663 new)"), std::nullopt,
         QStringLiteral("Inbox")},
        {mail, std::nullopt, QStringLiteral("Inbox (new 3)"), std::nullopt, QStringLiteral("Inbox (new 3)")},
        // A digit and at least one more character inside the brackets.
        {mail, std::nullopt, QStringLiteral("Inbox (3)"), std::nullopt, QStringLiteral("Inbox (3)")},
        {mail, std::nullopt, QStringLiteral("Inbox (12) x"), std::nullopt, QStringLiteral("Inbox (12) x")},
        {QStringLiteral("com.apple.Mail"), std::nullopt, QStringLiteral("Inbox (12)"), std::nullopt,
         QStringLiteral("Inbox (12)")},
        {kEditor, std::nullopt, QStringLiteral("Inbox (3 messages)"), std::nullopt,
         QStringLiteral("Inbox (3 messages)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.identifier + QStringLiteral(" | ") +
                             c.windowTitle.value_or(QStringLiteral("-")) + QStringLiteral(" | ") +
                             c.documentTitle.value_or(QStringLiteral("-")))
                         .toStdString());
        ZRActivity activity(application(4700, c.identifier));
        activity.details()->setWindowTitle(c.windowTitle);
        activity.details()->setDocumentTitle(c.documentTitle);
        ZRInfoExtractor::AXWindowTitleCleanup(activity);
        EXPECT_EQ(activity.details()->windowTitle(), c.expectedWindowTitle);
        EXPECT_EQ(activity.details()->documentTitle(), c.expectedDocumentTitle);
    }
}

TEST_F(ZRInfoExtractorTest, CleanUpAppliesAtEverySample)
{
    auto w = window(QStringLiteral("Draft \u2014 Edited"));
    frontApplication(4710, kEditor, w, nullptr);
    EXPECT_EQ(ZRInfoExtractor::currentActivity()->details()->windowTitle(), QStringLiteral("Draft"));
    w->setTitle(QStringLiteral("Edited - Letter*"));
    EXPECT_EQ(ZRInfoExtractor::currentActivity()->details()->windowTitle(), QStringLiteral("Letter"));
    w->setTitle(QStringLiteral("Edited - Letter*"));
    EXPECT_EQ(ZRInfoExtractor::currentActivity()->details()->windowTitle(), QStringLiteral("Letter"));
}

TEST_F(ZRInfoExtractorTest, LinuxLockersAndPasswordPromptsGiveNoActivity)
{
    const struct {
        std::optional<QString> identifier;
        const char* executable;
        bool sampled;
    } cases[] = {
        {std::nullopt, "/usr/bin/xscreensaver", false},
        {std::nullopt, "/usr/libexec/kscreenlocker_greet", false},
        {QStringLiteral("polkit-gnome-authentication-agent-1"),
         "/usr/lib/policykit-1-gnome/polkit-gnome-authentication-agent-1", false},
        {QStringLiteral("gcr-prompter"), "/usr/libexec/gcr-prompter", false},
        {QStringLiteral("org.kde.polkit-kde-authentication-agent-1"),
         "/usr/lib/x86_64-linux-gnu/libexec/agent", false},
        {std::nullopt, "/usr/bin/pinentry-gnome3", false},
        {QStringLiteral("org.gnome.TextEditor"), "/usr/bin/gnome-text-editor", true},
    };
    pid_t pid = 4590;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable);
        bringToFront(pid++, c.identifier, QString(), QString::fromUtf8(c.executable));
        EXPECT_EQ(bool(ZRInfoExtractor::currentActivity()), c.sampled);
    }
}
