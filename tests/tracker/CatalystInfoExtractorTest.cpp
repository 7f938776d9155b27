#include "tracker/CatalystInfoExtractor.h"

#include "SamplerTestSupport.h"

using platform::ax::InMemoryNode;
using platform::ax::InMemoryNodePtr;
using platform::ax::Value;

namespace {

const QString kHeading = QStringLiteral("AXHeading");

struct Shape {
    QString firstChildSubrole = QStringLiteral("iOSContentGroup");
    int groups = 3; // groups between the window and the heading
    std::optional<QString> description = QStringLiteral("Up\u200B Next");
};

// A window whose first child is the content group; the chain of first groups
// holds a heading after `groups` levels. The first group of each level comes
// after a decoy of another role, so the lookups must match by role.
InMemoryNodePtr catalystWindow(const Shape& shape)
{
    auto window = InMemoryNode::make(platform::ax::kAXWindowRole);
    auto content = window->addChild(platform::ax::kAXGroupRole);
    content->setSubrole(shape.firstChildSubrole);
    InMemoryNodePtr level = content;
    for (int i = 1; i < shape.groups; ++i) {
        level->addChild(platform::ax::kAXButtonRole, QStringLiteral("decoy"));
        level = level->addChild(platform::ax::kAXGroupRole);
    }
    level->addChild(platform::ax::kAXStaticTextRole, QStringLiteral("decoy"));
    auto heading = level->addChild(kHeading);
    if (shape.description) heading->set(QStringLiteral("AXDescription"), Value::string(*shape.description));
    return window;
}

class CatalystTest : public SamplerTest {
protected:
    std::optional<QString> run(const QList<InMemoryNodePtr>& windows, std::optional<QString> titleBefore,
                               const QString& localizedName = QStringLiteral("Pod\u200Bcasts"))
    {
        auto activity = activityWithWindows(
            application(4400, QStringLiteral("com.example.Podcasts"), localizedName), windows);
        activity->details()->setWindowTitle(titleBefore);
        CatalystInfoExtractor::writeDetailsForActivity(*activity);
        return activity->details()->windowTitle();
    }
};

} // namespace

TEST_F(CatalystTest, HeadingGivesTheTitleWhenTheTitleIsTheApplicationName)
{
    const auto window = catalystWindow({});
    // The name's invisible characters do not count, the heading loses its own.
    EXPECT_EQ(run({window}, QStringLiteral("Podcasts")), QStringLiteral("Up Next"));
    EXPECT_EQ(run({window}, std::nullopt), QStringLiteral("Up Next"));
    EXPECT_EQ(run({window}, QStringLiteral("Library")), QStringLiteral("Library"));
    EXPECT_EQ(run({window}, QStringLiteral("Podcasts"), QString()), QStringLiteral("Podcasts"))
        << "an application without a name keeps its title";
}

TEST_F(CatalystTest, WindowsThatDoNotFitAreSkipped)
{
    const auto good = catalystWindow({});
    Shape notContent;
    notContent.firstChildSubrole = QStringLiteral("AXContentGroup");
    Shape shallow;
    shallow.groups = 2;
    Shape empty;
    empty.description = QString();
    Shape missing;
    missing.description.reset();

    for (const Shape& shape : {notContent, shallow, empty, missing}) {
        const auto bad = catalystWindow(shape);
        EXPECT_EQ(run({bad}, QStringLiteral("Podcasts")), QStringLiteral("Podcasts"));
        EXPECT_EQ(run({bad, good}, QStringLiteral("Podcasts")), QStringLiteral("Up Next"));
    }

    // A window without children, and no candidate list at all.
    EXPECT_EQ(run({InMemoryNode::make(platform::ax::kAXWindowRole)}, std::nullopt), std::nullopt);
    auto bare = std::make_shared<ZRActivity>(application(4400, QStringLiteral("com.example.Podcasts")));
    CatalystInfoExtractor::writeDetailsForActivity(*bare);
    EXPECT_FALSE(bare->details()->windowTitle());
}

TEST_F(CatalystTest, FirstChildMustBeTheContentGroup)
{
    auto window = catalystWindow({});
    // Another element in front of the content group.
    auto front = InMemoryNode::make(platform::ax::kAXToolbarRole);
    auto reordered = InMemoryNode::make(platform::ax::kAXWindowRole);
    reordered->addChild(front);
    reordered->addChild(window->children().first());
    EXPECT_EQ(run({reordered}, std::nullopt), std::nullopt);
}
