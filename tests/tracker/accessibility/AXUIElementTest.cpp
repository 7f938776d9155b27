#include "tracker/accessibility/AXUIElement.h"
#include "tracker/accessibility/ZRActivityAccessibility.h"

#include "AccessibilityTestSupport.h"

#include "components/legacy/HelperPreferences.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/RunningApplication.h"
#include "shared/ZRActivity.h"

#include <QDir>
#include <QFileInfo>

using namespace platform::ax;
namespace ax = platform::ax;

namespace {

const QString kAXWebArea = QStringLiteral("AXWebArea");

ZelmorLegacy::HelperPreferences& preferences()
{
    return ZelmorLegacy::HelperPreferences::sharedInstance();
}

class AXUIElementTest : public AccessibilityTest {
protected:
    // A chain of groups below `top`, `length` deep; returns the deepest.
    static InMemoryNodePtr chain(const InMemoryNodePtr& top, int length)
    {
        InMemoryNodePtr current = top;
        for (int i = 0; i < length; ++i)
            current = current->addChild(QStringLiteral("AXGroup"));
        return current;
    }

    std::shared_ptr<ZRActivity> activity(std::optional<QString> title = std::nullopt)
    {
        platform::workspace::RunningApplication app;
        app.processIdentifier = 7000;
        app.bundleIdentifier = QStringLiteral("org.example.Browser");
        auto a = std::make_shared<ZRActivity>(platform::workspace::makeRunningApplication(app));
        if (title) a->details()->setWindowTitle(*title);
        return a;
    }
};

TEST_F(AXUIElementTest, TypedGettersTakeOnlyTheirType)
{
    const auto fixture = load("basic-application.json");
    const Element window = element(fixture.node(QStringLiteral("window")));
    const Element slider = element(fixture.node(QStringLiteral("slider")));
    const Element field = element(fixture.node(QStringLiteral("field")));

    EXPECT_EQ(AXUIElement::children(window).size(), 4);
    EXPECT_EQ(AXUIElement::windows(Element::application(4100)).size(), 1);
    EXPECT_TRUE(AXUIElement::elements(window, QStringLiteral("AXTitle")).isEmpty());
    EXPECT_EQ(AXUIElement::role(window), QStringLiteral("AXWindow"));
    EXPECT_EQ(AXUIElement::subrole(window), QStringLiteral("AXStandardWindow"));
    EXPECT_EQ(AXUIElement::identifier(window), QStringLiteral("main-window"));
    EXPECT_EQ(AXUIElement::document(window), QStringLiteral("file:///home/user/Notes.txt"));
    EXPECT_EQ(AXUIElement::domClassList(window),
              (QStringList{QStringLiteral("editor"), QStringLiteral("dark")}));
    EXPECT_FALSE(AXUIElement::domClassList(field));
    EXPECT_EQ(AXUIElement::value(field), QStringLiteral("draft"));
    EXPECT_FALSE(AXUIElement::value(slider)) << "a number is no string value";
    EXPECT_TRUE(AXUIElement::isFocused(field));
    EXPECT_FALSE(AXUIElement::boolean(field, QStringLiteral("AXMissing")));
    EXPECT_FALSE(AXUIElement::boolean(slider, QStringLiteral("AXValue"))) << "0.25 is no Boolean";
    EXPECT_FALSE(AXUIElement::help(slider)) << "no value";
    EXPECT_FALSE(AXUIElement::axDescription(slider)) << "cannot complete";
    EXPECT_EQ(fixture.node(QStringLiteral("window")), InMemoryBackend::nodeOf(*AXUIElement::parent(field)));
    EXPECT_FALSE(AXUIElement::isWebArea(window));

    const auto found = firstElementWithRole(AXUIElement::children(window), QStringLiteral("AXTextField"));
    ASSERT_TRUE(found);
    EXPECT_EQ(InMemoryBackend::nodeOf(*found), fixture.node(QStringLiteral("field")));
    EXPECT_FALSE(firstElementWithRole(AXUIElement::children(window), QStringLiteral("axtextfield")));
    EXPECT_FALSE(firstElementWithRole({}, QStringLiteral("AXTextField")));
    EXPECT_EQ(AXUIElement::allChildren({window, field, window}).size(), 8);
}

TEST_F(AXUIElementTest, SearchDescendantsKeepsToTheDepthLimit)
{
    // root -> a -> b -> ... (12 levels) and a sibling leaf under root.
    auto root = InMemoryNode::make(QStringLiteral("AXGroup"));
    auto deepest = chain(root, 12);
    root->addChild(QStringLiteral("AXButton"), QStringLiteral("sibling"));
    deepest->setRole(QStringLiteral("AXHeading"));
    auto atNine = root;
    for (int i = 0; i < 9; ++i)
        atNine = atNine->children().first();

    struct Case {
        qint64 limit;
        InMemoryNodePtr target;
        bool found;
        int expectedCalls;
    };
    const Case cases[] = {
        {0, root, false, 0},                              // nothing is tested
        {1, root, true, 1},                               // only the start element
        {1, atNine, false, 1},    {10, atNine, true, 10}, // level 9 is the last tested
        {10, deepest, false, 11},                         // ten levels of the chain and the sibling
    };
    for (const Case& c : cases) {
        AXUIElement::resetProcessWideSettingsForTesting();
        preferences().setInt(c.limit, QStringLiteral("AXUIElement_maxRecursionLevel"));
        QHash<InMemoryNode*, int> calls;
        const auto result = AXUIElement::searchDescendants(element(root), 0, [&](const Element& e) {
            const auto node = InMemoryBackend::nodeOf(e);
            ++calls[node.get()];
            return node == c.target;
        });
        EXPECT_EQ(bool(result), c.found) << "limit " << c.limit;
        if (result) {
            EXPECT_EQ(InMemoryBackend::nodeOf(*result), c.target);
        }
        int total = 0;
        for (const int n : calls) {
            EXPECT_EQ(n, 1) << "the predicate runs once per element";
            total += n;
        }
        EXPECT_EQ(total, c.expectedCalls) << "limit " << c.limit;
    }

    // With the limit 0 nothing is read; with 1 the start's children are read but none is tested.
    AXUIElement::resetProcessWideSettingsForTesting();
    preferences().setInt(0, QStringLiteral("AXUIElement_maxRecursionLevel"));
    root->resetCounts();
    AXUIElement::searchDescendants(element(root), 0, [](const Element&) { return false; });
    EXPECT_EQ(root->totalCalls(), 0);
    AXUIElement::resetProcessWideSettingsForTesting();
    preferences().setInt(1, QStringLiteral("AXUIElement_maxRecursionLevel"));
    root->resetCounts();
    root->children().first()->resetCounts();
    AXUIElement::searchDescendants(element(root), 0, [](const Element&) { return false; });
    EXPECT_EQ(root->readCount(QStringLiteral("AXChildren")), 1);
    EXPECT_EQ(root->children().first()->totalCalls(), 0);
}

TEST_F(AXUIElementTest, TheDepthLimitIsReadOnce)
{
    preferences().setInt(3, QStringLiteral("AXUIElement_maxRecursionLevel"));
    EXPECT_EQ(AXUIElement::maxRecursionLevel(), 3);
    preferences().setInt(7, QStringLiteral("AXUIElement_maxRecursionLevel"));
    EXPECT_EQ(AXUIElement::maxRecursionLevel(), 3);
    AXUIElement::resetProcessWideSettingsForTesting();
    preferences().setInt(std::nullopt, QStringLiteral("AXUIElement_maxRecursionLevel"));
    EXPECT_EQ(AXUIElement::maxRecursionLevel(), 10);
}

TEST_F(AXUIElementTest, FindAppContainerFollowsFirstChildren)
{
    auto root = InMemoryNode::make(QStringLiteral("AXWebArea"));
    auto container = chain(root, 10);
    container->set(QStringLiteral("AXDOMIdentifier"), Value::string(QStringLiteral("app-container")));
    root->addChild(QStringLiteral("AXGroup"));
    EXPECT_EQ(InMemoryBackend::nodeOf(*AXUIElement::findAppContainer(element(root), 0)), container)
        << "levels 0 to 10 are examined";
    EXPECT_EQ(InMemoryBackend::nodeOf(*AXUIElement::findAppContainer(element(container), 0)), container);
    EXPECT_FALSE(AXUIElement::findAppContainer(element(root), 1));
    auto leaf = InMemoryNode::make(QStringLiteral("AXGroup"));
    EXPECT_FALSE(AXUIElement::findAppContainer(element(leaf), 0));
}

TEST_F(AXUIElementTest, WebAreasFromScrollAreas)
{
    auto app = InMemoryNode::make(QStringLiteral("AXApplication"));
    auto window = app->addChild(QStringLiteral("AXWindow"));
    auto scroll1 = window->addChild(QStringLiteral("AXScrollArea"));
    auto first = scroll1->addChild(kAXWebArea, QString());
    scroll1->addChild(QStringLiteral("AXGroup"), QStringLiteral("not a web area"));
    window->addChild(QStringLiteral("AXGroup"))
        ->addChild(kAXWebArea, QStringLiteral("outside a scroll area"));
    auto second =
        window->addChild(QStringLiteral("AXScrollArea"))->addChild(kAXWebArea, QStringLiteral("Page"));
    backend->addApplication(7000, app);

    auto a = activity();
    const auto areas = AXUIElement::webAreas(element(window), a.get(), QPointF(60, 60));
    ASSERT_EQ(areas.size(), 2);
    EXPECT_EQ(InMemoryBackend::nodeOf(areas[0]), first);
    EXPECT_EQ(InMemoryBackend::nodeOf(areas[1]), second);
    EXPECT_EQ(a->details()->windowTitle(), QStringLiteral("Page")) << "the first non-empty title";
    EXPECT_EQ(app->readCount(QStringLiteral("AXElementAtPosition")), 0) << "no probe";

    auto titled = activity(QStringLiteral("Kept"));
    AXUIElement::webAreas(element(window), titled.get(), QPointF(60, 60));
    EXPECT_EQ(titled->details()->windowTitle(), QStringLiteral("Kept"));
}

TEST_F(AXUIElementTest, WebAreasFromTheProbe)
{
    auto app = InMemoryNode::make(QStringLiteral("AXApplication"));
    auto window = app->addChild(QStringLiteral("AXWindow"));
    window->setFrame(QRectF(100, 200, 800, 600));
    auto web = window->addChild(QStringLiteral("AXGroup"))->addChild(kAXWebArea, QString());
    auto button = chain(web, 3);
    button->setFrame(QRectF(150, 250, 20, 20)); // holds (160, 260)
    backend->addApplication(7000, app);

    auto a = activity();
    const auto areas = AXUIElement::webAreas(element(window), a.get(), QPointF(60, 60));
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(InMemoryBackend::nodeOf(areas[0]), web);
    EXPECT_FALSE(a->details()->windowTitle()) << "an empty title leaves it absent";

    web->setTitle(QStringLiteral("Inbox"));
    AXUIElement::webAreas(element(window), a.get(), QPointF(60, 60));
    EXPECT_EQ(a->details()->windowTitle(), QStringLiteral("Inbox"));

    // The probe point itself on the web area.
    button->remove(QStringLiteral("AXPosition"));
    web->setFrame(QRectF(100, 200, 800, 600));
    EXPECT_EQ(
        InMemoryBackend::nodeOf(AXUIElement::webAreas(element(window), nullptr, QPointF(60, 60)).value(0)),
        web);

    // Nothing at the point.
    EXPECT_TRUE(AXUIElement::webAreas(element(window), nullptr, QPointF(5000, 5000)).isEmpty());
}

TEST_F(AXUIElementTest, WebAreaProbeClimbsAtMost99Ancestors)
{
    for (const int depth : {99, 100}) {
        auto app = InMemoryNode::make(QStringLiteral("AXApplication"));
        auto window = app->addChild(QStringLiteral("AXWindow"));
        window->setFrame(QRectF(0, 0, 100, 100));
        auto web = window->addChild(kAXWebArea, QStringLiteral("Deep"));
        // The web area is the `depth`-th ancestor of the element at the point.
        auto hit = chain(web, depth);
        hit->setFrame(QRectF(50, 50, 20, 20));
        backend->addApplication(7000 + depth, app);

        const auto areas = AXUIElement::webAreas(element(window), nullptr, QPointF(60, 60));
        if (depth == 99) {
            ASSERT_EQ(areas.size(), 1);
            EXPECT_EQ(InMemoryBackend::nodeOf(areas[0]), web);
        } else {
            EXPECT_TRUE(areas.isEmpty());
            auto ancestor99 = web->children().first(); // the 99th ancestor of the hit
            EXPECT_EQ(ancestor99->readCount(QStringLiteral("AXRole")), 1);
            EXPECT_EQ(ancestor99->readCount(QStringLiteral("AXParent")), 0) << "the 100th step gives up";
        }
    }
}

TEST_F(AXUIElementTest, WindowWithoutScrollAreasOrParentHasNoWebAreas)
{
    auto window = InMemoryNode::make(QStringLiteral("AXWindow"));
    window->addChild(QStringLiteral("AXGroup"));
    auto a = activity();
    EXPECT_TRUE(AXUIElement::webAreas(element(window), a.get(), QPointF(60, 60)).isEmpty());
    EXPECT_FALSE(a->details()->windowTitle());
}

class EnhancedAccessibilityTest : public AXUIElementTest {
protected:
    void SetUp() override
    {
        AXUIElementTest::SetUp();
        app = InMemoryNode::make(QStringLiteral("AXApplication"));
        app->set(QStringLiteral("AXEnhancedUserInterface"), Value::boolean(false))
            .setSettable(QStringLiteral("AXEnhancedUserInterface"))
            .set(QStringLiteral("AXManualAccessibility"), Value::boolean(false))
            .setSettable(QStringLiteral("AXManualAccessibility"));
        backend->addApplication(7000, app);
        AXUIElement::setAdvancedAccessibilityHintHandler([this] { ++hints; });
    }

    InMemoryNodePtr app;
    int hints = 0;
};

TEST_F(EnhancedAccessibilityTest, OffWritesNothing)
{
    preferences().setAdvancedAccessibilityTrackingEnabled(false);
    AXUIElement::enableAdvancedAccessibility(Element::application(7000), QStringLiteral("org.example.Off"),
                                             true);
    EXPECT_TRUE(backend->writes().isEmpty());
    EXPECT_EQ(hints, 0);
    EXPECT_EQ(app->totalCalls(), 0);
    EXPECT_FALSE(
        QFileInfo::exists(platform::UserDefaults::suite(QStringLiteral("org.example.Off"))->filePath()));
}

TEST_F(EnhancedAccessibilityTest, OnWritesTheAttributeAndNoOtherApplicationsSettings)
{
    preferences().setAdvancedAccessibilityTrackingEnabled(true);
    preferences().setBool(true, QStringLiteral("fakeVoiceOverEnabled_shouldSetManualAccessibility"));
    AXUIElement::enableAdvancedAccessibility(Element::application(7000), QStringLiteral("org.example.On"),
                                             true);
    EXPECT_EQ(hints, 1);
    const auto writes = backend->writes();
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].attribute, QStringLiteral("AXEnhancedUserInterface"));
    EXPECT_EQ(writes[0].value, Value::number(1)) << "converted to the current value's type";
    EXPECT_EQ(writes[1].attribute, QStringLiteral("AXManualAccessibility"));
    EXPECT_EQ(writes[1].value, Value::boolean(true));
    EXPECT_FALSE(
        QFileInfo::exists(platform::UserDefaults::suite(QStringLiteral("org.example.On"))->filePath()));

    // Once the application reports it on, one read is all it costs.
    backend->clearLogs();
    app->resetCounts();
    app->set(QStringLiteral("AXEnhancedUserInterface"), Value::boolean(true));
    app->resetCounts();
    AXUIElement::enableAdvancedAccessibility(Element::application(7000), QStringLiteral("org.example.On"),
                                             true);
    EXPECT_TRUE(backend->writes().isEmpty());
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(app->totalCalls(), 1);
}

TEST_F(EnhancedAccessibilityTest, WithoutManualAccessibilityOnlyTheAttributeIsWritten)
{
    preferences().setAdvancedAccessibilityTrackingEnabled(true);
    preferences().setBool(false, QStringLiteral("fakeVoiceOverEnabled_shouldSetManualAccessibility"));
    AXUIElement::enableAdvancedAccessibility(Element::application(7000), QStringLiteral("org.example.Later"),
                                             false);
    EXPECT_EQ(backend->writes().size(), 1) << "no manual-accessibility write unless asked for";
}

TEST_F(AXUIElementTest, ShortDescriptions)
{
    auto window = InMemoryNode::make(QStringLiteral("AXWindow"), QStringLiteral("Doc"));
    window->set(QStringLiteral("AXDocument"), Value::string(QStringLiteral("file:///a")));
    auto everything = InMemoryNode::make(QStringLiteral("AXGroup"), QStringLiteral("T"));
    everything->setSubrole(QStringLiteral("AXTabPanel"))
        .set(QStringLiteral("AXDocument"), Value::string(QStringLiteral("file:///never")))
        .set(QStringLiteral("AXHelp"), Value::string(QStringLiteral("H")))
        .set(QStringLiteral("AXDescription"), Value::string(QStringLiteral("L")))
        .set(QStringLiteral("AXValue"), Value::string(QStringLiteral("V")))
        .set(QStringLiteral("AXIdentifier"), Value::string(QStringLiteral("I")))
        .set(QStringLiteral("AXDOMIdentifier"), Value::string(QStringLiteral("D")))
        .set(QStringLiteral("AXDOMClassList"), Value::strings({QStringLiteral("a"), QStringLiteral("b")}))
        .set(QStringLiteral("AXSelected"), Value::boolean(true));
    auto empties = InMemoryNode::make(QStringLiteral("AXSlider"), QString());
    empties->set(QStringLiteral("AXValue"), Value::number(3))
        .set(QStringLiteral("AXHelp"), Value::string(QString()))
        .set(QStringLiteral("AXSelected"), Value::boolean(false));
    const struct {
        InMemoryNodePtr node;
        QString text;
    } cases[] = {
        {InMemoryNode::make(QStringLiteral("AXButton"), QStringLiteral("OK")),
         QStringLiteral("role='AXButton' title='OK'")},
        {InMemoryNode::make(QStringLiteral("AXGroup")), QStringLiteral("role='AXGroup'")},
        {window, QStringLiteral("role='AXWindow' document='file:///a' title='Doc'")},
        {everything,
         QStringLiteral("role='AXGroup' subrole='AXTabPanel' title='T' help='H' label='L' value='V' "
                        "identifier='I' domIdentifier='D' domClassList='a, b' selected='true'")},
        {empties, QStringLiteral("role='AXSlider'")},
        {InMemoryNode::make(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AXUIElement::shortDescription(element(c.node)), c.text);
}

TEST_F(AXUIElementTest, TreeDescriptionPrefixesEachChildsLines)
{
    auto root = InMemoryNode::make(QStringLiteral("AXWindow"), QStringLiteral("W"));
    auto group = root->addChild(QStringLiteral("AXGroup"));
    group->addChild(QStringLiteral("AXButton"), QStringLiteral("A"));
    root->addChild(QStringLiteral("AXButton"), QStringLiteral("B"));
    EXPECT_EQ(AXUIElement::treeDescription(element(root)),
              QStringLiteral("role='AXWindow' title='W'\n"
                             "|\t(0) role='AXGroup'\n"
                             "|\t(0) |\t(0) role='AXButton' title='A'\n"
                             "|\t(0) |\t(0) \n"
                             "|\t(1) role='AXButton' title='B'\n"
                             "|\t(1) "));
    EXPECT_EQ(AXUIElement::treeDescription(element(InMemoryNode::make(QStringLiteral("AXButton")))),
              QStringLiteral("role='AXButton'\n"));
}

TEST_F(AXUIElementTest, WindowTitlesOfApplications)
{
    auto first = InMemoryNode::make(QStringLiteral("AXApplication"));
    auto w1 = first->addChild(QStringLiteral("AXWindow"), QStringLiteral("Huddle"));
    auto w2 = first->addChild(QStringLiteral("AXWindow"));
    auto w3 = first->addChild(QStringLiteral("AXWindow"), QStringLiteral("General"));
    first->setReferences(QStringLiteral("AXWindows"), {w1, w2, w3});
    auto second = InMemoryNode::make(QStringLiteral("AXApplication"));
    second->setReferences(QStringLiteral("AXWindows"),
                          {second->addChild(QStringLiteral("AXWindow"), QStringLiteral("Call"))});
    backend->addApplication(1, first);
    backend->addApplication(2, second);
    using platform::workspace::makeRunningApplication;
    const QStringList titles = windowTitles({makeRunningApplication({2, {}, {}, {}, {}}), nullptr,
                                             makeRunningApplication({1, {}, {}, {}, {}}),
                                             makeRunningApplication({3, {}, {}, {}, {}})});
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Call"), QStringLiteral("Huddle"), QStringLiteral("General")}));
}

} // namespace

namespace {

TEST_F(EnhancedAccessibilityTest, ForTheApplicationOfASample)
{
    preferences().setAdvancedAccessibilityTrackingEnabled(true);
    auto window = app->addChild(QStringLiteral("AXWindow"));
    platform::workspace::RunningApplication running{
        7000, QStringLiteral("org.example.Sampled"), std::nullopt, {}, {}};
    const auto application = platform::workspace::makeRunningApplication(running);
    const auto anonymous =
        platform::workspace::makeRunningApplication({7000, std::nullopt, std::nullopt, {}, {}});
    auto orphan = InMemoryNode::make(QStringLiteral("AXWindow"));

    // Nothing without windows, without a parent of the first one, or without an identifier.
    enableAdvancedAccessibilityForApplication(std::nullopt, application, true);
    enableAdvancedAccessibilityForApplication(QList<Element>{}, application, true);
    enableAdvancedAccessibilityForApplication(QList<Element>{element(orphan), element(window)}, application,
                                              true);
    enableAdvancedAccessibilityForApplication(QList<Element>{element(window)}, anonymous, true);
    EXPECT_TRUE(backend->writes().isEmpty());

    enableAdvancedAccessibilityForApplication(QList<Element>{element(window)}, application, true);
    ASSERT_EQ(backend->writes().size(), 1);
    EXPECT_EQ(backend->writes()[0].node, app);
}

} // namespace
