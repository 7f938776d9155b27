#include "tracker/accessibility/ElementListOperations.h"

#include "AccessibilityTestSupport.h"

using namespace platform::ax;

namespace {

class ElementListOperationsTest : public AccessibilityTest {
protected:
    void SetUp() override
    {
        AccessibilityTest::SetUp();
        root = InMemoryNode::make(QStringLiteral("AXGroup"));
        auto add = [this](const QString& role, const QString& name) {
            auto child = root->addChild(role);
            child->set(QStringLiteral("AXIdentifier"), Value::string(name));
            return child;
        };
        add(QStringLiteral("AXGroup"), QStringLiteral("plain"))
            ->set(kAXValueAttribute, Value::string(QStringLiteral("one")));
        add(QStringLiteral("AXGroup"), QStringLiteral("banner"))
            ->setSubrole(QStringLiteral("AXLandmarkBanner"))
            .set(kAXValueAttribute, Value::number(2))
            .set(QStringLiteral("AXDOMIdentifier"), Value::string(QStringLiteral("main")));
        add(QStringLiteral("AXButton"), QStringLiteral("button"))
            ->setSubrole(QStringLiteral("AXLandmarkBanner"))
            .set(kAXValueAttribute, Value::string(QString()))
            .set(QStringLiteral("AXDOMIdentifier"), Value::number(1));
        add(QStringLiteral("AXGroup"), QStringLiteral("lastGroup"))
            ->set(QStringLiteral("AXDOMIdentifier"), Value::string(QStringLiteral("main")))
            .set(kAXValueAttribute, Value::string(QStringLiteral("four")));
        add(QStringLiteral("axgroup"), QStringLiteral("lowercase"))
            ->setSubrole(QStringLiteral("AXLandmarkBanner"));
        auto failing = add(QStringLiteral("AXGroup"), QStringLiteral("failing"));
        failing->setError(QStringLiteral("*"), Error::cannotComplete);
        elements = AXUIElement::children(element(root));
    }

    std::optional<QString> name(const std::optional<Element>& e)
    {
        return e ? AXUIElement::identifier(*e) : std::nullopt;
    }

    InMemoryNodePtr root;
    QList<Element> elements;
};

} // namespace

TEST_F(ElementListOperationsTest, ValuesKeepsTheStringValuesInOrder)
{
    EXPECT_EQ(values(elements), (QStringList{QStringLiteral("one"), QString(), QStringLiteral("four")}));
    EXPECT_TRUE(values({}).isEmpty());
}

TEST_F(ElementListOperationsTest, LastElementWithRoleSearchesFromTheEnd)
{
    EXPECT_EQ(name(lastElementWithRole(elements, QStringLiteral("AXGroup"))), QStringLiteral("lastGroup"));
    EXPECT_EQ(name(lastElementWithRole(elements, QStringLiteral("AXButton"))), QStringLiteral("button"));
    EXPECT_EQ(lastElementWithRole(elements, QStringLiteral("AXTable")), std::nullopt);
    EXPECT_EQ(lastElementWithRole({}, QStringLiteral("AXGroup")), std::nullopt);
}

TEST_F(ElementListOperationsTest, FirstElementWithDOMIdentifierTakesOnlyStrings)
{
    EXPECT_EQ(name(firstElementWithDOMIdentifier(elements, QStringLiteral("main"))),
              QStringLiteral("banner"));
    EXPECT_EQ(firstElementWithDOMIdentifier(elements, QStringLiteral("1")), std::nullopt);
    EXPECT_EQ(firstElementWithDOMIdentifier(elements, QStringLiteral("Main")), std::nullopt);
}

TEST_F(ElementListOperationsTest, FirstElementWithRoleAndSubroleNeedsBoth)
{
    const QString banner = QStringLiteral("AXLandmarkBanner");
    EXPECT_EQ(name(firstElementWithRole(elements, QStringLiteral("AXGroup"), banner)),
              QStringLiteral("banner"));
    EXPECT_EQ(name(firstElementWithRole(elements, QStringLiteral("AXButton"), banner)),
              QStringLiteral("button"));
    // Letter case counts, and an element without a subrole never matches.
    EXPECT_EQ(firstElementWithRole(elements, QStringLiteral("AXGROUP"), banner), std::nullopt);
    EXPECT_EQ(firstElementWithRole(elements, QStringLiteral("AXGroup"), QString()), std::nullopt);
}

TEST_F(ElementListOperationsTest, ChildrenByRoleAndIndex)
{
    const Element parent = element(root);
    EXPECT_EQ(name(firstChildWithRole(parent, QStringLiteral("AXButton"))), QStringLiteral("button"));
    EXPECT_EQ(firstChildWithRole(std::nullopt, QStringLiteral("AXButton")), std::nullopt);
    EXPECT_EQ(name(childAtIndex(parent, 1)), QStringLiteral("banner"));
    EXPECT_EQ(childAtIndex(parent, 6), std::nullopt);
    EXPECT_EQ(childAtIndex(parent, -1), std::nullopt);
    EXPECT_EQ(childAtIndex(std::nullopt, 0), std::nullopt);
    EXPECT_EQ(elementsWithRole(elements, QStringLiteral("AXGroup")).size(), 3);
}
