#include "tracker/accessibility/AXNodeToolbox.h"

#include "AccessibilityTestSupport.h"

#include <functional>

using namespace platform::ax;

namespace {

class AXNodeToolboxTest : public AccessibilityTest {};

TEST_F(AXNodeToolboxTest, FailedCallsGiveTheFixedResults)
{
    // A dead element, an element of a missing application and no element at all.
    auto dead = InMemoryNode::make(QStringLiteral("AXButton"));
    dead->setInvalid();
    const Element elements[] = {element(dead), Element::application(12345), Element()};
    struct Case {
        const char* method;
        std::function<bool(const Element&)> givesFixedResult;
    };
    const QString attr = QStringLiteral("AXTitle");
    const Case cases[] = {
        {"processIdentifierOfUIElement",
         [](const Element& e) { return AXNodeToolbox::processIdentifierOfUIElement(e) == 0; }},
        {"attributeNamesOfUIElement",
         [](const Element& e) { return !AXNodeToolbox::attributeNamesOfUIElement(e); }},
        {"actionNamesOfUIElement",
         [](const Element& e) { return !AXNodeToolbox::actionNamesOfUIElement(e); }},
        {"descriptionOfAction",
         [](const Element& e) { return !AXNodeToolbox::descriptionOfAction(QStringLiteral("AXPress"), e); }},
        {"valueOfAttribute", [&](const Element& e) { return !AXNodeToolbox::valueOfAttribute(attr, e); }},
        {"stringValueOfAttribute",
         [&](const Element& e) { return !AXNodeToolbox::stringValueOfAttribute(attr, e); }},
        {"numberValueOfAttribute",
         [&](const Element& e) { return !AXNodeToolbox::numberValueOfAttribute(attr, e); }},
        {"canSetAttribute", [&](const Element& e) { return !AXNodeToolbox::canSetAttribute(attr, e); }},
        {"parentOfUIElement", [](const Element& e) { return !AXNodeToolbox::parentOfUIElement(e); }},
        {"roleOfUIElement", [](const Element& e) { return !AXNodeToolbox::roleOfUIElement(e); }},
        {"titleOfUIElement", [](const Element& e) { return !AXNodeToolbox::titleOfUIElement(e); }},
        {"isApplicationUIElement",
         [](const Element& e) { return !AXNodeToolbox::isApplicationUIElement(e); }},
        {"originOfUIElement",
         [](const Element& e) { return AXNodeToolbox::originOfUIElement(e) == QPointF(0, 0); }},
        {"sizeOfUIElement",
         [](const Element& e) { return AXNodeToolbox::sizeOfUIElement(e) == QSizeF(0, 0); }},
        {"frameOfUIElement", [](const Element& e) { return AXNodeToolbox::frameOfUIElement(e) == QRectF(); }},
        {"descriptionForUIElement",
         [](const Element& e) {
             return !AXNodeToolbox::descriptionForUIElement(e, QStringLiteral("AXChildren"), false);
         }},
        {"descriptionOfAXDescriptionOfUIElement",
         [](const Element& e) {
             return AXNodeToolbox::descriptionOfAXDescriptionOfUIElement(e) ==
                    QStringLiteral("No Description");
         }},
        {"performAction",
         [](const Element& e) {
             AXNodeToolbox::performAction(QStringLiteral("AXPress"), e);
             return true;
         }},
        {"setNumberValue",
         [&](const Element& e) {
             AXNodeToolbox::setNumberValue(1, attr, e);
             return true;
         }},
    };
    for (const Element& e : elements)
        for (const Case& c : cases)
            EXPECT_TRUE(c.givesFixedResult(e)) << c.method << " on " << e.debugDescription().toStdString();
    EXPECT_TRUE(backend->writes().isEmpty());
    EXPECT_TRUE(backend->performedActions().isEmpty());
}

TEST_F(AXNodeToolboxTest, ValuesOfAnotherTypeCountAsAbsent)
{
    auto slider = InMemoryNode::make(QStringLiteral("AXSlider"));
    slider->set(QStringLiteral("AXValue"), Value::number(0.5))
        .set(QStringLiteral("AXParent"), Value::string(QStringLiteral("x")));
    const Element e = element(slider);
    EXPECT_FALSE(AXNodeToolbox::stringValueOfAttribute(QStringLiteral("AXValue"), e));
    EXPECT_EQ(AXNodeToolbox::numberValueOfAttribute(QStringLiteral("AXValue"), e)->value, 0.5);
    EXPECT_FALSE(AXNodeToolbox::numberValueOfAttribute(QStringLiteral("AXRole"), e));
    EXPECT_FALSE(AXNodeToolbox::parentOfUIElement(e));
    slider->set(QStringLiteral("AXPosition"), Value::size({1, 2}));
    EXPECT_EQ(AXNodeToolbox::originOfUIElement(e), QPointF(0, 0));
}

TEST_F(AXNodeToolboxTest, ATimedOutReadIsAnAbsentValue)
{
    auto window = InMemoryNode::make(QStringLiteral("AXWindow"), QStringLiteral("Slow"));
    window->setDelay(QStringLiteral("AXTitle"), 3.0);
    const Element e = element(window);
    // The tracker bounds every call at 2 s through the system-wide element.
    Element::systemWide().setMessagingTimeout(2.0f);
    EXPECT_EQ(e.attributeValue(QStringLiteral("AXTitle")).error, Error::timedOut);
    EXPECT_FALSE(AXNodeToolbox::titleOfUIElement(e));
    EXPECT_EQ(AXUIElement::title(e), std::nullopt);
    Element::systemWide().setMessagingTimeout(5.0f);
    EXPECT_EQ(AXNodeToolbox::titleOfUIElement(e), QStringLiteral("Slow"));
}

TEST_F(AXNodeToolboxTest, SetStringValueConvertsToTheCurrentType)
{
    struct Case {
        const char* name;
        Value current;
        QString text;
        std::optional<Value> written;
    };
    const Case cases[] = {
        {"number", Value::number(0.5), QStringLiteral("3.25"), Value::number(3.25)},
        {"number from junk", Value::number(7), QStringLiteral("abc"), Value::number(0)},
        {"Boolean", Value::boolean(false), QStringLiteral("1"), Value::number(1)},
        {"string", Value::string(QStringLiteral("old")), QStringLiteral("1"),
         Value::string(QStringLiteral("1"))},
        {"point", Value::point({0, 0}), QStringLiteral("x=1.5 y=-2"), Value::point({1.5, -2})},
        {"point, second field broken", Value::point({9, 9}), QStringLiteral("x=4 y=oops"),
         Value::point({4, 0})},
        {"size", Value::size({0, 0}), QStringLiteral("w=640  h=480"), Value::size({640, 480})},
        {"rect", Value::rect({}), QStringLiteral("x=1 y=2 w=3 h=4"), Value::rect({1, 2, 3, 4})},
        {"range", Value::range({}), QStringLiteral("pos=3 len=7"), Value::range({3, 7})},
        {"list of strings", Value::strings({QStringLiteral("a")}), QStringLiteral("b"), std::nullopt},
        {"no value", Value(), QStringLiteral("1"), std::nullopt},
    };
    for (const Case& c : cases) {
        backend->clearLogs();
        auto node = InMemoryNode::make(QStringLiteral("AXGroup"));
        node->set(QStringLiteral("AXThing"), c.current).setSettable(QStringLiteral("AXThing"));
        AXNodeToolbox::setStringValue(c.text, QStringLiteral("AXThing"), element(node));
        const auto writes = backend->writes();
        if (!c.written) {
            EXPECT_TRUE(writes.isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(writes.size(), 1) << c.name;
        EXPECT_EQ(writes[0].value, *c.written)
            << c.name << ": " << writes[0].value.description().toStdString();
    }
    // A missing attribute, or none named: nothing is written.
    auto node = InMemoryNode::make(QStringLiteral("AXGroup"));
    backend->clearLogs();
    AXNodeToolbox::setStringValue(QStringLiteral("1"), QStringLiteral("AXMissing"), element(node));
    AXNodeToolbox::setStringValue(QStringLiteral("1"), QString(), element(node));
    EXPECT_TRUE(backend->writes().isEmpty());
}

TEST_F(AXNodeToolboxTest, CoordinatesFlipAgainstTheFirstAndLastScreen)
{
    // Primary 1000x800; a 500x400 screen to its right; a 200x200 one overlapping the primary's corner.
    setScreenFramesForTesting(
        QList<QRectF>{QRectF(0, 0, 1000, 800), QRectF(1000, 0, 500, 400), QRectF(0, 0, 200, 200)});
    EXPECT_EQ(AXNodeToolbox::flippedScreenBounds(QRectF(10, 20, 100, 50)), QRectF(10, 730, 100, 50));
    EXPECT_EQ(AXNodeToolbox::flippedScreenBounds(QRectF(1100, 0, 100, 100)), QRectF(1100, 700, 100, 100));

    struct Case {
        QPointF cocoa;
        QPointF carbon;
    };
    const Case cases[] = {
        {{500, 500}, {500, 299}},   // only the primary holds it: 800 - 500 - 1
        {{1200, 100}, {1200, 299}},  // the second screen: 400 - 100 - 1
        {{50, 50}, {50, 149}},      // primary and third: the last screen in the list counts
        {{5000, 5000}, {0, 0}},     // no screen
        {{1000, 0}, {1000, 399}},   // the left edge belongs to the second screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(AXNodeToolbox::carbonScreenPointFromCocoaScreenPoint(c.cocoa), c.carbon)
            << c.cocoa.x() << "," << c.cocoa.y();

    auto window = InMemoryNode::make(QStringLiteral("AXWindow"));
    window->setFrame(QRectF(10, 20, 100, 50));
    EXPECT_EQ(AXNodeToolbox::frameOfUIElement(element(window)), QRectF(10, 730, 100, 50));
    window->remove(QStringLiteral("AXSize"));
    EXPECT_EQ(AXNodeToolbox::frameOfUIElement(element(window)), QRectF());
}

TEST_F(AXNodeToolboxTest, DescriptionTexts)
{
    struct Case {
        Value value;
        bool verbose;
        QString text;
    };
    const Case geometric[] = {
        {Value::point({1.5, 2}), true, QStringLiteral("<AXPointValue x=1.5 y=2>")},
        {Value::point({1.5, 2}), false, QStringLiteral("x=1.5 y=2")},
        {Value::size({640, 480}), true, QStringLiteral("<AXSizeValue w=640 h=480>")},
        {Value::size({640, 480}), false, QStringLiteral("w=640 h=480")},
        {Value::rect({1, 2, 3, 4}), true, QStringLiteral("<AXRectValue  x=1 y=2 w=3 h=4>")},
        {Value::rect({1, 2, 3, 4}), false, QStringLiteral("x=1 y=2 w=3 h=4")},
        {Value::range({3, 7}), true, QStringLiteral("<AXRangeValue pos=3 len=7>")},
        {Value::range({3, 7}), false, QStringLiteral("pos=3 len=7")},
        {Value::string(QStringLiteral("x")), true, QStringLiteral("AXValue???")},
    };
    for (const Case& c : geometric) {
        EXPECT_EQ(AXNodeToolbox::stringDescriptionOfAXValue(c.value, c.verbose), c.text);
        if (c.value.isGeometric()) {
            EXPECT_EQ(AXNodeToolbox::descriptionOfValue(c.value, c.verbose), c.text);
        }
    }

    const auto fixture = load("basic-application.json");
    const Element ok = element(fixture.node(QStringLiteral("ok")));
    auto untitled = InMemoryNode::make(QStringLiteral("AXGroup"));
    auto roleless = InMemoryNode::make();
    const struct {
        std::optional<Value> value;
        std::optional<QString> text;
    } values[] = {
        {std::nullopt, std::nullopt},
        {Value::string(QStringLiteral("plain")), QStringLiteral("plain")},
        {Value::number(2.5), QStringLiteral("2.5")},
        {Value::elements({ok, ok}), QStringLiteral("<array of size 2>")},
        {Value::strings({QStringLiteral("a")}), QStringLiteral("<array of size 1>")},
        {Value::element(ok), QStringLiteral("<AXButton: “OK”>")},
        {Value::element(element(untitled)), QStringLiteral("<AXGroup>")},
        {Value::element(element(roleless)), QStringLiteral("<AXUIElement {pid=0}>")},
    };
    for (const auto& v : values)
        EXPECT_EQ(AXNodeToolbox::descriptionOfValue(v.value, false), v.text);

    // The children are counted, not fetched.
    const auto windowNode = fixture.node(QStringLiteral("window"));
    windowNode->resetCounts();
    EXPECT_EQ(
        AXNodeToolbox::descriptionForUIElement(element(windowNode), QStringLiteral("AXChildren"), false),
        QStringLiteral("<array of size 4>"));
    EXPECT_EQ(windowNode->readCount(QStringLiteral("AXChildren")), 0);
    EXPECT_EQ(AXNodeToolbox::descriptionForUIElement(element(windowNode), QStringLiteral("AXSize"), true),
              QStringLiteral("<AXSizeValue w=800 h=600>"));

    EXPECT_EQ(AXNodeToolbox::descriptionOfAXDescriptionOfUIElement(ok), QStringLiteral("No Description"));
    auto labelled = InMemoryNode::make(QStringLiteral("AXButton"));
    labelled->set(QStringLiteral("AXDescription"), Value::string(QString()));
    EXPECT_EQ(AXNodeToolbox::descriptionOfAXDescriptionOfUIElement(element(labelled)),
              QStringLiteral("No Description"));
    labelled->set(QStringLiteral("AXDescription"), Value::string(QStringLiteral("Close")));
    EXPECT_EQ(AXNodeToolbox::descriptionOfAXDescriptionOfUIElement(element(labelled)),
              QStringLiteral("Close"));

    EXPECT_EQ(AXNodeToolbox::lineageOfUIElement(ok),
              (QStringList{QStringLiteral("<AXApplication: “Editor”>"),
                           QStringLiteral("<AXWindow: “Notes.txt”>"), QStringLiteral("<AXButton: “OK”>")}));
    const QString lineage =
        QStringLiteral("<AXApplication: “Editor”>\n <AXWindow: “Notes.txt”>\n  <AXButton: “OK”>\n");
    EXPECT_EQ(AXNodeToolbox::lineageDescriptionOfUIElement(ok), lineage);
    EXPECT_EQ(AXNodeToolbox::stringDescriptionOfUIElement(ok),
              QString(lineage + QStringLiteral("\nAttributes:\n"
                                               "   AXRole:  “AXButton”\n"
                                               "   AXTitle:  “OK”\n"
                                               "   AXPosition:  “x=120 y=70”\n"
                                               "   AXSize:  “w=60 h=20”\n"
                                               "   AXParent:  “<AXWindow: “Notes.txt”>”\n"
                                               "\nActions:\n"
                                               "   AXPress - press\n")));
    const QString field =
        AXNodeToolbox::stringDescriptionOfUIElement(element(fixture.node(QStringLiteral("field"))));
    EXPECT_TRUE(field.contains(QStringLiteral("   AXValue (W):  “draft”\n"))) << field.toStdString();
    EXPECT_FALSE(field.contains(QStringLiteral("Actions:")));
}

TEST_F(AXNodeToolboxTest, LineageOfALoopingParentChainEnds)
{
    auto a = InMemoryNode::make(QStringLiteral("AXGroup"));
    auto b = InMemoryNode::make(QStringLiteral("AXGroup"));
    a->setReference(QStringLiteral("AXParent"), b);
    b->setReference(QStringLiteral("AXParent"), a);
    EXPECT_EQ(AXNodeToolbox::lineageOfUIElement(element(a)).size(), 100);
}

}  // namespace
