#include "ExtractorTestSupport.h"

#include "tracker/extractors/FinalCutInfoExtractor.h"

namespace {

class FinalCutTest : public ExtractorTest {
protected:
    void SetUp() override
    {
        ExtractorTest::SetUp();
        platform::ax::setScreenFramesForTesting(QList<QRectF>{QRectF(0, 0, 1920, 1080)});
        load("apps/final-cut.json");
    }
    std::unique_ptr<ZRActivity> run(std::initializer_list<const char*> windows)
    {
        auto activity = sample(windows);
        FinalCutInfoExtractor::writeDetailsForActivity(*activity);
        return activity;
    }
};

} // namespace

TEST_F(FinalCutTest, SelectedEntriesOfBothOutlinesWithTheirContainers)
{
    // The pane whose top edge is highest is walked, not the first one; each
    // row's text comes from its first text field, static text, cell or group,
    // and a row without text is left out of its chain.
    EXPECT_EQ(components(*run({"main"})), list({"My Library", "Day 1", "Cut 3", "Bin", "Clip A"}));
    EXPECT_EQ(node("lowPane")->readCount(QStringLiteral("AXChildren")), 0);
}

TEST_F(FinalCutTest, OnlyTheSecondOutlineAndLaterWindows)
{
    EXPECT_EQ(components(*run({"browserOnly"})), list({"Take 2"}));
    EXPECT_EQ(components(*run({"noSplit", "browserOnly"})), list({"Take 2"}));
    EXPECT_EQ(components(*run({"noSplit"})), std::nullopt);
    EXPECT_EQ(components(*run({})), std::nullopt);
}

TEST_F(FinalCutTest, ComponentsAlreadyPresentAreKept)
{
    auto activity = sample({"main"});
    activity->details()->setPathComponents(QStringList{QStringLiteral("From elsewhere")});
    FinalCutInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(components(*activity), list({"From elsewhere"}));
    EXPECT_EQ(node("main")->totalCalls(), 0);

    // An empty list does not count as present.
    activity->details()->setPathComponents(QStringList());
    FinalCutInfoExtractor::writeDetailsForActivity(*activity);
    EXPECT_EQ(components(*activity)->size(), 5);
}

TEST_F(FinalCutTest, DisclosureChainThatLoopsEnds)
{
    auto top = platform::ax::InMemoryNode::make(QStringLiteral("AXRow"));
    auto row = platform::ax::InMemoryNode::make(QStringLiteral("AXRow"));
    top->addChild(QStringLiteral("AXStaticText"))
        ->set(QStringLiteral("AXValue"), platform::ax::Value::string(QStringLiteral("Top")));
    row->addChild(QStringLiteral("AXStaticText"))
        ->set(QStringLiteral("AXValue"), platform::ax::Value::string(QStringLiteral("Row")));
    row->setReference(QStringLiteral("AXDisclosedByRow"), top);
    EXPECT_EQ(
        FinalCutInfoExtractor::outlineRowTexts(FinalCutInfoExtractor::disclosureChain(backend->element(row))),
        list({"Top", "Row"}));

    top->setReference(QStringLiteral("AXDisclosedByRow"), row);
    const auto chain = FinalCutInfoExtractor::disclosureChain(backend->element(row));
    ASSERT_EQ(chain.size(), 100);
    EXPECT_EQ(FinalCutInfoExtractor::outlineRowTexts(chain).last(), QStringLiteral("Row"));
}
