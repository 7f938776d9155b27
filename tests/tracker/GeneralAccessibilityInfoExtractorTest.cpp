#include "tracker/GeneralAccessibilityInfoExtractor.h"

#include "SamplerTestSupport.h"

#include "components/legacy/HelperPreferences.h"

using platform::ax::InMemoryNode;
using platform::ax::InMemoryNodePtr;
using platform::ax::Value;

namespace {

class GeneralExtractorTest : public SamplerTest {
protected:
    // The sample of a fixture application whose candidate is the node `candidate`.
    std::shared_ptr<ZRActivity> sample(const platform::ax::InMemoryFixture& fixture, pid_t pid,
                                       const char* candidate)
    {
        return activityWithWindows(application(pid, QStringLiteral("org.example.Spreadsheet")),
                                   {fixture.node(QLatin1String(candidate))});
    }
};

struct ModalCase {
    const char* name;
    bool preferTitle;
    bool documentOfNonModal;
    bool onlyDocument;
    std::optional<QString> title;
    std::optional<QString> documentPath;

    friend void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }
};

class ModalDialogTest : public GeneralExtractorTest, public ::testing::WithParamInterface<ModalCase> {};

} // namespace

// Each switch alone, as the only process-wide reading of the settings.
TEST_P(ModalDialogTest, DocumentWindowBehindModalDialog)
{
    const ModalCase& c = GetParam();
    auto& preferences = ZelmorLegacy::HelperPreferences::sharedInstance();
    preferences.setBool(c.preferTitle,
                        QStringLiteral("GeneralAccessibilityInfoExtractor_preferTitleOfOnlyNonModalWindow"));
    preferences.setBool(
        c.documentOfNonModal,
        QStringLiteral("GeneralAccessibilityInfoExtractor_fallBackToDocumentPathOfOnlyNonModalWindow"));
    preferences.setBool(
        c.onlyDocument,
        QStringLiteral("GeneralAccessibilityInfoExtractor_fallBackToOnlyDocumentPathAmongAllWindows"));

    const auto fixture = load("sampler/modal-dialog.json");
    auto activity = sample(fixture, 5200, "export");
    activity->details()->setWindowTitle(QStringLiteral("Export"));
    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*activity);

    EXPECT_EQ(activity->details()->windowTitle(), c.title);
    EXPECT_EQ(activity->details()->documentPath(), c.documentPath);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ModalDialogTest,
    ::testing::Values(ModalCase{"AllOn", true, true, true, QStringLiteral("Budget.ods"),
                                QStringLiteral("file:///home/user/Budget.ods")},
                      ModalCase{"NoTitle", false, true, true, QStringLiteral("Export"),
                                QStringLiteral("file:///home/user/Budget.ods")},
                      // The only-document rule still finds the one document.
                      ModalCase{"NoNonModalDocument", true, false, true, QStringLiteral("Budget.ods"),
                                QStringLiteral("file:///home/user/Budget.ods")},
                      ModalCase{"NoDocumentRules", true, false, false, QStringLiteral("Budget.ods"),
                                std::nullopt},
                      ModalCase{"AllOff", false, false, false, QStringLiteral("Export"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneralExtractorTest, TwoNonModalWindowsKeepTheDialogTitle)
{
    const auto fixture = load("sampler/modal-dialog.json");

    // One of the two has a document: that one fills the path.
    auto activity = sample(fixture, 5201, "export2");
    activity->details()->setWindowTitle(QStringLiteral("Export"));
    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*activity);
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Export"));
    EXPECT_EQ(activity->details()->documentPath(), QStringLiteral("file:///home/user/Plans.ods"));

    // Both have one: no path.
    activity = sample(fixture, 5202, "export3");
    activity->details()->setWindowTitle(QStringLiteral("Export"));
    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*activity);
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Export"));
    EXPECT_FALSE(activity->details()->documentPath());

    // An empty document string is a document too: still two, no path.
    fixture.node(QStringLiteral("notes"))->set(platform::ax::kAXDocumentAttribute, Value::string(QString()));
    activity = sample(fixture, 5201, "export2");
    activity->details()->setWindowTitle(QStringLiteral("Export"));
    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*activity);
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Export"));
    EXPECT_FALSE(activity->details()->documentPath());
}

TEST_F(GeneralExtractorTest, OtherWindowsAreLeftAloneOnceThereIsADocument)
{
    const auto fixture = load("sampler/modal-dialog.json");

    auto withPath = sample(fixture, 5200, "export");
    withPath->details()->setDocumentPath(QStringLiteral("/home/user/Export.csv"));
    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*withPath);
    EXPECT_FALSE(withPath->details()->windowTitle());
    EXPECT_EQ(withPath->details()->documentPath(), QStringLiteral("/home/user/Export.csv"));

    auto withComponents = sample(fixture, 5200, "export");
    withComponents->details()->setPathComponents(
        QStringList{QStringLiteral("Account"), QStringLiteral("Item")});
    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*withComponents);
    EXPECT_FALSE(withComponents->details()->windowTitle());
    EXPECT_FALSE(withComponents->details()->documentPath());
}

TEST_F(GeneralExtractorTest, ModalCaseNeedsEveryCandidateModal)
{
    const auto fixture = load("sampler/modal-dialog.json");
    // The document window is itself a candidate: no modal case, but the only
    // document still fills the path.
    auto activity =
        activityWithWindows(application(5200, QStringLiteral("org.example.Spreadsheet")),
                            {fixture.node(QStringLiteral("export")), fixture.node(QStringLiteral("budget"))});
    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*activity);
    EXPECT_FALSE(activity->details()->windowTitle());
    EXPECT_EQ(activity->details()->documentPath(), QStringLiteral("file:///home/user/Budget.ods"));

    // A modal flag that is no Boolean counts as not modal.
    fixture.node(QStringLiteral("export"))
        ->set(QStringLiteral("AXModal"), Value::string(QStringLiteral("true")));
    activity = sample(fixture, 5200, "export");
    activity->details()->setWindowTitle(QStringLiteral("Export"));
    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*activity);
    EXPECT_EQ(activity->details()->windowTitle(), QStringLiteral("Export"));
}

TEST_F(GeneralExtractorTest, WithoutApplicationOrWindowListNothingIsRead)
{
    // A window without parent, and one whose application lists no windows.
    auto orphan = InMemoryNode::make(platform::ax::kAXWindowRole, QStringLiteral("Orphan"));
    orphan->set(platform::ax::kAXParentAttribute, Value());
    orphan->set(QStringLiteral("AXModal"), Value::boolean(true));
    auto root = addApplicationTree(5400);
    auto lonely = root->addChild(platform::ax::kAXWindowRole, QStringLiteral("Lonely"));
    lonely->set(QStringLiteral("AXModal"), Value::boolean(true));
    lonely->set(platform::ax::kAXDocumentAttribute, Value::string(QStringLiteral("file:///x")));

    for (const auto& window : {orphan, lonely}) {
        auto activity = activityWithWindows(application(5400, QStringLiteral("org.example.App")), {window});
        GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*activity);
        EXPECT_FALSE(activity->details()->documentPath());
        EXPECT_FALSE(activity->details()->windowTitle());
    }

    // No candidate list at all: nothing is touched.
    auto bare = std::make_shared<ZRActivity>(application(5400, QStringLiteral("org.example.App")));
    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*bare);
    EXPECT_FALSE(bare->hasFileSheet());
}

TEST_F(GeneralExtractorTest, SavePanelSheetSetsFileSheet)
{
    const auto fixture = load("sampler/file-sheets.json");
    auto saving = activityWithWindows(application(5300, QStringLiteral("org.example.Writer")),
                                      {fixture.node(QStringLiteral("untitled"))});
    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*saving);
    EXPECT_TRUE(saving->hasFileSheet());

    auto opening = activityWithWindows(application(5301, QStringLiteral("org.example.Writer")),
                                       {fixture.node(QStringLiteral("opening"))});
    GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*opening);
    EXPECT_FALSE(opening->hasFileSheet());
}

TEST_F(GeneralExtractorTest, LinuxWebApplicationDesktopEntries)
{
    const struct {
        const char* identifier;
        std::optional<QString> browser;
    } cases[] = {
        {"chrome-agimnkijcaahngcdmfeangaknmldooml-Default", QStringLiteral("chrome-")},
        {"msedge-agimnkijcaahngcdmfeangaknmldooml-Profile_1", QStringLiteral("msedge-")},
        {"brave-agimnkijcaahngcdmfeangaknmldooml-Default", QStringLiteral("brave-")},
        {"vivaldi-agimnkijcaahngcdmfeangaknmldooml-Default", QStringLiteral("vivaldi-")},
        // Not an app id: too short, letters past "p", nothing after it.
        {"chrome-agimnkijcaahngcdmfeangaknml-Default", std::nullopt},
        {"chrome-zgimnkijcaahngcdmfeangaknmldooml-Default", std::nullopt},
        {"chrome-agimnkijcaahngcdmfeangaknmldooml", std::nullopt},
        {"brave-browser", std::nullopt},
        {"google-chrome", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            GeneralAccessibilityInfoExtractor::linuxWebApplicationBrowser(QString::fromUtf8(c.identifier)),
            c.browser)
            << c.identifier;
}

TEST_F(GeneralExtractorTest, WebApplicationPrefixesLeaveOutBrave)
{
    const QStringList& prefixes = GeneralAccessibilityInfoExtractor::webAppBundleIdentifierPrefixes();
    EXPECT_TRUE(prefixes.contains(QStringLiteral("com.google.Chrome.app.")));
    EXPECT_TRUE(prefixes.contains(QStringLiteral("google-chrome.app.")));
    for (const QString& prefix : prefixes) {
        EXPECT_FALSE(prefix.contains(QLatin1String("brave"))) << prefix.toStdString();
        EXPECT_TRUE(prefix.endsWith(QLatin1String(".app."))) << prefix.toStdString();
    }
}

TEST_F(GeneralExtractorTest, InstalledWebApplicationTakesTheTitleOfItsTopGroup)
{
    // First candidate: a group whose title and description differ; second: the
    // same text twice.
    auto first = InMemoryNode::make(platform::ax::kAXWindowRole);
    first->addChild(platform::ax::kAXButtonRole, QStringLiteral("Back"));
    auto mismatched = first->addChild(platform::ax::kAXGroupRole, QStringLiteral("Inbox"));
    mismatched->set(QStringLiteral("AXDescription"), Value::string(QStringLiteral("Mail")));
    auto second = InMemoryNode::make(platform::ax::kAXWindowRole);
    auto group = second->addChild(platform::ax::kAXGroupRole, QStringLiteral("Calendar – Week 12"));
    group->set(QStringLiteral("AXDescription"), Value::string(QStringLiteral("Calendar – Week 12")));
    second->addChild(platform::ax::kAXGroupRole, QStringLiteral("Other"))
        ->set(QStringLiteral("AXDescription"), Value::string(QStringLiteral("Other")));

    struct Case {
        const char* identifier;
        std::optional<QString> titleBefore;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"com.google.Chrome.app.kjbdgfilnfhdoflbpgamdcdgpehopbep", std::nullopt,
         QStringLiteral("Calendar – Week 12")},
        {"google-chrome.app.calendar", std::nullopt, QStringLiteral("Calendar – Week 12")},
        {"com.google.Chrome", std::nullopt, std::nullopt},
        {"com.brave.Browser.app.calendar", std::nullopt, std::nullopt},
        {"com.google.Chrome.app.calendar", QStringLiteral("Already"), QStringLiteral("Already")},
        // Their Linux desktop entries.
        {"chrome-kjbdgfilnfhdoflbpgamdcdgpehopbep-Default", std::nullopt,
         QStringLiteral("Calendar – Week 12")},
        {"brave-kjbdgfilnfhdoflbpgamdcdgpehopbep-Default", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        auto activity = activityWithWindows(application(5500, QLatin1String(c.identifier)), {first, second});
        activity->details()->setWindowTitle(c.titleBefore);
        GeneralAccessibilityInfoExtractor::extractAdditionalInformationFor(*activity);
        EXPECT_EQ(activity->details()->windowTitle(), c.expected);
    }
}
