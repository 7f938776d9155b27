#include "tracker/ZRInfoExtractor.h"
#include "tracker/extractors/AdobeProjectPathInfoExtractor.h"
#include "tracker/extractors/ChromeProfileInfoExtractor.h"
#include "tracker/extractors/FirefoxInfoExtractor.h"
#include "tracker/extractors/SafariInfoExtractor.h"
#include "tracker/extractors/WebAreaTitleInfoExtractor.h"

#include "SamplerTestSupport.h"

using platform::ax::InMemoryNode;
using platform::ax::InMemoryNodePtr;

namespace {

// Extractors that count their runs and leave a mark in the details.
template <int N> struct CountingExtractor {
    static inline int runs = 0;
    static void writeDetailsForActivity(ZRActivity& activity)
    {
        ++runs;
        activity.details()->setDocumentTitle(QStringLiteral("extractor %1").arg(N));
    }
};
using ExtractorA = CountingExtractor<1>;
using ExtractorB = CountingExtractor<2>;
using ExtractorC = CountingExtractor<3>;

// Looks like an extractor but its class method has the wrong shape.
struct NotAnExtractor {
    static int writeDetailsForActivity(const QString&) { return 0; }
};

class RegistryTest : public SamplerTest {
protected:
    void SetUp() override
    {
        SamplerTest::SetUp();
        ZRInfoExtractor::load();
    }

    // A window whose content is an iOS content group with a heading three
    // groups down: what the default extractor reads.
    std::shared_ptr<ZRActivity> sampleWithCatalystWindow(std::optional<QString> bundleIdentifier)
    {
        auto window = InMemoryNode::make(platform::ax::kAXWindowRole, QStringLiteral("Podcasts"));
        auto content = window->addChild(platform::ax::kAXGroupRole);
        content->setSubrole(QStringLiteral("iOSContentGroup"));
        auto heading = content->addChild(platform::ax::kAXGroupRole)
                           ->addChild(platform::ax::kAXGroupRole)
                           ->addChild(QStringLiteral("AXHeading"));
        heading->set(QStringLiteral("AXDescription"), platform::ax::Value::string(QStringLiteral("Up Next")));
        keep << window;
        auto activity =
            activityWithWindows(application(4300, bundleIdentifier, QStringLiteral("Podcasts")), {window});
        activity->details()->setWindowTitle(QStringLiteral("Podcasts"));
        return activity;
    }

    QList<InMemoryNodePtr> keep;
};

} // namespace

TEST_F(RegistryTest, OnlyAcceptedRegistrationsEnterTheTable)
{
    ASSERT_TRUE(ZRInfoExtractor::registeredExtractors()) << "the tracker's extractors are registered at load";
    const qsizetype registered = ZRInfoExtractor::registeredExtractors()->size();

    ZRInfoExtractor::addApplicationInfoExtractor<ExtractorA>(QString());
    ZRInfoExtractor::addApplicationInfoExtractor<NotAnExtractor>(QStringLiteral("org.example.App"));
    ZRInfoExtractor::addApplicationInfoExtractor(ZRApplicationInfoExtractorClass{},
                                                 QStringLiteral("org.example.App"));
    EXPECT_EQ(ZRInfoExtractor::registeredExtractors()->size(), registered);

    ZRInfoExtractor::addApplicationInfoExtractor<ExtractorA>(QStringLiteral("org.example.App"));
    EXPECT_EQ(ZRInfoExtractor::registeredExtractors()->size(), registered + 1);
    EXPECT_EQ(ZRInfoExtractor::registeredExtractors()->value(QStringLiteral("org.example.App")),
              ZRApplicationInfoExtractorClass::of<ExtractorA>());
}

TEST_F(RegistryTest, ExactlyOneExtractorRunsAndTheLaterRegistrationWins)
{
    ZRInfoExtractor::addApplicationInfoExtractor<ExtractorA>(QStringLiteral("org.example.App"));
    ZRInfoExtractor::addApplicationInfoExtractor<ExtractorB>(QStringLiteral("org.example.App"));
    // A non-conforming class does not take the identifier over.
    ZRInfoExtractor::addApplicationInfoExtractor<NotAnExtractor>(QStringLiteral("org.example.App"));

    auto activity = sampleWithCatalystWindow(QStringLiteral("org.example.App"));
    ZRInfoExtractor::callInfoExtractorForActivity(*activity);

    EXPECT_EQ(ExtractorA::runs, 0);
    EXPECT_EQ(ExtractorB::runs, 1);
    EXPECT_EQ(activity->details()->documentTitle(), QStringLiteral("extractor 2"));
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Podcasts"))
        << "the default extractor did not run";
}

TEST_F(RegistryTest, UnknownAndCaseDifferentIdentifiersGetTheDefaultExtractor)
{
    ZRInfoExtractor::addApplicationInfoExtractor<ExtractorA>(QStringLiteral("org.example.App"));

    for (const QString& identifier :
         {QStringLiteral("org.example.app"), QStringLiteral("org.example.Other")}) {
        SCOPED_TRACE(identifier.toStdString());
        auto activity = sampleWithCatalystWindow(identifier);
        ZRInfoExtractor::callInfoExtractorForActivity(*activity);
        EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Up Next"));
        EXPECT_FALSE(activity->details()->documentTitle());
    }
    EXPECT_EQ(ExtractorA::runs, 0);
}

TEST_F(RegistryTest, WithoutIdentifierNoExtractorRuns)
{
    ZRInfoExtractor::addApplicationInfoExtractor<ExtractorA>(QStringLiteral("org.example.App"));
    auto activity = sampleWithCatalystWindow(std::nullopt);
    ZRInfoExtractor::callInfoExtractorForActivity(*activity);
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Podcasts")) << "not even the default one";
    EXPECT_EQ(ExtractorA::runs, 0);
}

TEST_F(RegistryTest, TableOrderDecidesWhoKeepsAnIdentifierNamedByAnExtraSetting)
{
    setDefault("Test_extraBundleIdentifier_a", QStringLiteral("com.google.Chrome"));
    setDefault("Test_extraBundleIdentifier_b", QStringLiteral("com.apple.Notes"));
    setDefault("Test_extraBundleIdentifier_c", QString());

    // A names Chrome through its setting but registers before C, which owns it;
    // B names Notes, which A owns, and registers after it.
    ZRInfoExtractor::registerExtractors({
        {ZRApplicationInfoExtractorClass::of<ExtractorA>(),
         {QStringLiteral("com.apple.Safari"), QStringLiteral("com.apple.Notes")},
         QStringLiteral("Test_extraBundleIdentifier_a")},
        {ZRApplicationInfoExtractorClass::of<ExtractorB>(),
         {},
         QStringLiteral("Test_extraBundleIdentifier_b")},
        {ZRApplicationInfoExtractorClass::of<ExtractorC>(),
         {QStringLiteral("com.google.Chrome")},
         QStringLiteral("Test_extraBundleIdentifier_c")},
        {ZRApplicationInfoExtractorClass::of<NotAnExtractor>(),
         {QStringLiteral("com.apple.Safari")},
         QString()},
    });

    const auto& table = ZRInfoExtractor::registeredExtractors();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->value(QStringLiteral("com.apple.Safari")),
              ZRApplicationInfoExtractorClass::of<ExtractorA>());
    EXPECT_EQ(table->value(QStringLiteral("com.google.Chrome")),
              ZRApplicationInfoExtractorClass::of<ExtractorC>());
    EXPECT_EQ(table->value(QStringLiteral("com.apple.Notes")),
              ZRApplicationInfoExtractorClass::of<ExtractorB>());
    qsizetype ours = 0;
    for (const auto& extractor : *table)
        if (extractor == ZRApplicationInfoExtractorClass::of<ExtractorA>() ||
            extractor == ZRApplicationInfoExtractorClass::of<ExtractorB>() ||
            extractor == ZRApplicationInfoExtractorClass::of<ExtractorC>())
            ++ours;
    EXPECT_EQ(ours, 3) << "an empty extra identifier registers nothing";
}

TEST_F(RegistryTest, BrowserAndWebAreaRowsInTheirPlaces)
{
    // Registered again with the extra identifiers set, as a load with them would.
    setDefault("ZRInfoExtractor_extraBundleIdentifier_safari", QStringLiteral("com.google.Chrome"));
    setDefault("ZRInfoExtractor_extraBundleIdentifier_webAreaTitle", QStringLiteral("com.apple.Notes"));
    setDefault("ZRInfoExtractor_extraBundleIdentifier_firefox", QStringLiteral("org.example.Fox"));
    ZRInfoExtractor::registerExtractors(ZRInfoExtractor::registrationTable());

    const auto& table = ZRInfoExtractor::registeredExtractors();
    ASSERT_TRUE(table);
    const struct {
        const char* identifier;
        ZRApplicationInfoExtractorClass extractor;
    } cases[] = {
        {"org.mozilla.firefox", ZRApplicationInfoExtractorClass::of<FirefoxInfoExtractor>()},
        {"org.example.Fox", ZRApplicationInfoExtractorClass::of<FirefoxInfoExtractor>()},
        {"com.apple.Safari", ZRApplicationInfoExtractorClass::of<SafariInfoExtractor>()},
        // Chrome's row comes after Safari's; Notes' row before the web-area one.
        {"com.google.Chrome", ZRApplicationInfoExtractorClass::of<ChromeProfileInfoExtractor>()},
        {"com.apple.Notes", ZRApplicationInfoExtractorClass::of<WebAreaTitleInfoExtractor>()},
        {"com.canva.CanvaDesktop", ZRApplicationInfoExtractorClass::of<WebAreaTitleInfoExtractor>()},
        {"com.adobe.PremierePro.10", ZRApplicationInfoExtractorClass::of<AdobeProjectPathInfoExtractor>()},
        {"com.adobe.PremierePro.29", ZRApplicationInfoExtractorClass::of<AdobeProjectPathInfoExtractor>()},
        {"com.adobe.AfterEffects", ZRApplicationInfoExtractorClass::of<AdobeProjectPathInfoExtractor>()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table->value(QLatin1String(c.identifier)), c.extractor) << c.identifier;
    EXPECT_FALSE(table->contains(QStringLiteral("com.adobe.PremierePro.9")));
    EXPECT_FALSE(table->contains(QStringLiteral("com.adobe.PremierePro.30")));
}
