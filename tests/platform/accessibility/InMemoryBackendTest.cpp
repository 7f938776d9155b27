#include "platform/accessibility/InMemoryBackend.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/accessibility/InMemoryFixture.h"

#include <gtest/gtest.h>

using namespace platform::ax;

namespace {

class InMemoryBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = InMemoryBackend::install();
        QString error;
        auto loaded = InMemoryFixture::load(
            QStringLiteral(ZELMOR_FIXTURES_DIR "/accessibility/basic-application.json"), &error);
        ASSERT_TRUE(loaded) << error.toStdString();
        fixture = *loaded;
        fixture.registerWith(*backend);
    }
    void TearDown() override { setBackend(nullptr); }

    Element element(const char* id) { return backend->element(fixture.node(QString::fromLatin1(id))); }

    std::shared_ptr<InMemoryBackend> backend;
    InMemoryFixture fixture;
};

TEST_F(InMemoryBackendTest, ApplicationElementServesTheRegisteredTree)
{
    const Element app = Element::application(4100);
    const auto role = app.attributeValue(kAXRoleAttribute);
    ASSERT_TRUE(role.ok());
    EXPECT_EQ(role.value.toString(), QStringLiteral("AXApplication"));

    const auto main = app.attributeValue(kAXMainWindowAttribute);
    ASSERT_TRUE(main.ok());
    ASSERT_TRUE(main.value.toElement());
    EXPECT_EQ(InMemoryBackend::nodeOf(*main.value.toElement()), fixture.node(QStringLiteral("window")));
    EXPECT_EQ(main.value.toElement()->processIdentifier().value, 4100);

    const auto children = element("window").attributeValue(kAXChildrenAttribute);
    ASSERT_TRUE(children.ok());
    EXPECT_EQ(children.value.listCount(), 4);
    const auto parent = element("ok").attributeValue(kAXParentAttribute);
    EXPECT_EQ(InMemoryBackend::nodeOf(*parent.value.toElement()), fixture.node(QStringLiteral("window")));
    EXPECT_EQ(element("window").attributeValueCount(kAXChildrenAttribute).value, 4);
}

TEST_F(InMemoryBackendTest, TypedValuesKeepTheirTypes)
{
    const Element window = element("window");
    EXPECT_EQ(window.attributeValue(QStringLiteral("AXPosition")).value.toPoint(), QPointF(100, 50));
    EXPECT_EQ(window.attributeValue(QStringLiteral("AXSize")).value.toSize(), QSizeF(800, 600));
    EXPECT_EQ(window.attributeValue(QStringLiteral("AXVisibleFrame")).value.toRect(),
              QRectF(100, 50, 800, 600));
    EXPECT_EQ(window.attributeValue(QStringLiteral("AXSelectedTextRange")).value.toRange(), (Range{3, 4}));
    EXPECT_EQ(window.attributeValue(QStringLiteral("AXDOMClassList")).value.toStrings(),
              (QStringList{QStringLiteral("editor"), QStringLiteral("dark")}));
    const Value fullScreen = window.attributeValue(QStringLiteral("AXFullScreen")).value;
    EXPECT_EQ(fullScreen.toBool(), false);
    ASSERT_TRUE(fullScreen.toNumber());
    EXPECT_TRUE(fullScreen.toNumber()->isBoolean);

    const Value slider = element("slider").attributeValue(kAXValueAttribute).value;
    EXPECT_EQ(slider.toNumber()->value, 0.25);
    EXPECT_FALSE(slider.toBool()) << "0.25 is no Boolean";
    EXPECT_FALSE(slider.toString());
}

TEST_F(InMemoryBackendTest, FailuresAreTheirOwnCodes)
{
    struct Case {
        const char* id;
        QString attribute;
        Error expected;
    };
    const Case cases[] = {
        {"slider", QStringLiteral("AXHelp"), Error::noValue},
        {"slider", QStringLiteral("AXDescription"), Error::cannotComplete},
        {"slider", QStringLiteral("AXTitle"), Error::timedOut},
        {"slider", QStringLiteral("AXNoSuchThing"), Error::attributeUnsupported},
        {"gone", kAXRoleAttribute, Error::invalidElement},
    };
    for (const Case& c : cases)
        EXPECT_EQ(element(c.id).attributeValue(c.attribute).error, c.expected)
            << c.id << " " << c.attribute.toStdString();

    EXPECT_EQ(Element().attributeValue(kAXRoleAttribute).error, Error::invalidElement);
    EXPECT_EQ(Element::application(999).attributeValue(kAXRoleAttribute).error, Error::invalidElement);
    setBackend(nullptr);
    EXPECT_EQ(Element::application(4100).attributeValue(kAXRoleAttribute).error, Error::apiDisabled);
}

TEST_F(InMemoryBackendTest, MessagingTimeoutBoundsEveryCall)
{
    // The slider's title takes 10 s: beyond the default, within a longer timeout.
    const Element slider = element("slider");
    EXPECT_EQ(slider.attributeValue(kAXTitleAttribute).error, Error::timedOut);
    ASSERT_EQ(Element::systemWide().setMessagingTimeout(12), Error::success);
    EXPECT_EQ(backend->globalMessagingTimeout(), 12);
    EXPECT_EQ(slider.attributeValue(kAXTitleAttribute).error, Error::attributeUnsupported);
    // An element's own timeout wins over the system-wide one.
    ASSERT_EQ(slider.setMessagingTimeout(1), Error::success);
    EXPECT_EQ(slider.attributeValue(kAXTitleAttribute).error, Error::timedOut);
    EXPECT_EQ(element("slider").attributeValue(kAXTitleAttribute).error, Error::attributeUnsupported);
    fixture.node(QStringLiteral("ok"))->setDelay(QStringLiteral("*"), 20);
    EXPECT_EQ(element("ok").attributeValue(kAXRoleAttribute).error, Error::timedOut);
    EXPECT_EQ(element("ok").actionNames().error, Error::timedOut);
}

TEST_F(InMemoryBackendTest, WritesAreCheckedAppliedAndLogged)
{
    const Element field = element("field");
    EXPECT_TRUE(field.isAttributeSettable(kAXValueAttribute).value);
    EXPECT_FALSE(field.isAttributeSettable(kAXRoleAttribute).value);
    EXPECT_EQ(field.isAttributeSettable(QStringLiteral("AXNoSuchThing")).error, Error::attributeUnsupported);

    EXPECT_EQ(field.setAttributeValue(kAXValueAttribute, Value::string(QStringLiteral("final"))),
              Error::success);
    EXPECT_EQ(field.attributeValue(kAXValueAttribute).value.toString(), QStringLiteral("final"));
    EXPECT_EQ(field.setAttributeValue(kAXRoleAttribute, Value::string(QStringLiteral("x"))),
              Error::attributeUnsupported);
    EXPECT_EQ(field.setAttributeValue(kAXValueAttribute, Value::elements({})), Error::illegalArgument);
    EXPECT_EQ(element("window").setAttributeValue(QStringLiteral("AXPosition"), Value::point({5, 6})),
              Error::success);

    const auto writes = backend->writes();
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].node, fixture.node(QStringLiteral("field")));
    EXPECT_EQ(writes[0].attribute, kAXValueAttribute);
    EXPECT_EQ(writes[0].value, Value::string(QStringLiteral("final")));
    EXPECT_EQ(writes[1].value, Value::point({5, 6}));
}

TEST_F(InMemoryBackendTest, ActionsNamesAndCounts)
{
    const Element ok = element("ok");
    EXPECT_EQ(ok.actionNames().value, QStringList{QStringLiteral("AXPress")});
    EXPECT_EQ(ok.actionDescription(QStringLiteral("AXPress")).value, QStringLiteral("press"));
    EXPECT_EQ(ok.performAction(QStringLiteral("AXPress")), Error::success);
    EXPECT_EQ(ok.performAction(QStringLiteral("AXCancel")), Error::actionUnsupported);
    ASSERT_EQ(backend->performedActions().size(), 1);
    EXPECT_EQ(backend->performedActions()[0].action, QStringLiteral("AXPress"));

    const auto names = element("window").attributeNames().value;
    EXPECT_EQ(names.mid(0, 5),
              (QStringList{QStringLiteral("AXRole"), QStringLiteral("AXSubrole"), QStringLiteral("AXTitle"),
                           QStringLiteral("AXPosition"), QStringLiteral("AXSize")}));
    EXPECT_EQ(names.mid(names.size() - 2),
              (QStringList{QStringLiteral("AXParent"), QStringLiteral("AXChildren")}));

    const auto node = fixture.node(QStringLiteral("field"));
    node->resetCounts();
    element("field").attributeValue(kAXValueAttribute);
    element("field").attributeValue(kAXValueAttribute);
    EXPECT_EQ(node->readCount(kAXValueAttribute), 2);
    EXPECT_EQ(node->readCount(kAXRoleAttribute), 0);
    EXPECT_EQ(node->totalCalls(), 2);
}

TEST_F(InMemoryBackendTest, ElementAtPositionFindsTheDeepestFrame)
{
    const Element app = Element::application(4100);
    const auto onButton = app.elementAtPosition(130, 75);
    ASSERT_TRUE(onButton.ok());
    EXPECT_EQ(InMemoryBackend::nodeOf(onButton.value), fixture.node(QStringLiteral("ok")));
    const auto inWindow = app.elementAtPosition(700, 400);
    EXPECT_EQ(InMemoryBackend::nodeOf(inWindow.value), fixture.node(QStringLiteral("window")));
    EXPECT_EQ(app.elementAtPosition(10, 10).error, Error::noValue);
    EXPECT_EQ(InMemoryBackend::nodeOf(Element::systemWide().elementAtPosition(130, 75).value),
              fixture.node(QStringLiteral("ok")));
}

TEST(InMemoryFixture, RefusesBrokenFiles)
{
    const char* broken[] = {
        "[]",
        R"({"applications": [{"pid": 1, "root": {"rol": "AXWindow"}}]})",
        R"({"applications": [{"pid": 1, "root": {"attributes": {"AXMainWindow": {"ref": "nowhere"}}}}]})",
        R"({"applications": [{"pid": 1, "root": {"errors": {"AXTitle": "broken"}}}]})",
        R"({"applications": [{"pid": 1, "root": {"frame": [1, 2, 3]}}]})",
        R"({"applications": [{"pid": 0, "root": {}}]})",
        R"({"applications": [{"pid": 1, "root": {"attributes": {"AXValue": {"point": [1, 2], "size": [1, 2]}}}}]})",
        R"({"applications": [{"pid": 1, "root": {"id": "a", "children": [{"id": "a"}]}}]})",
        R"({"applications": [{"pid": 1, "root": {"attributes": ["AXTitle"]}}]})",
        R"({"applications": [{"pid": 1, "root": {"children": {"role": "AXButton"}}}]})",
    };
    for (const char* json : broken) {
        QString error;
        EXPECT_FALSE(InMemoryFixture::fromJson(QByteArray(json), &error)) << json;
        EXPECT_FALSE(error.isEmpty()) << json;
    }
}

TEST(ScreenFrames, QtGeometriesTurnBottomLeftAboutThePrimaryScreen)
{
    // A 1000x800 primary screen with a 500x400 screen above it, right-aligned.
    const QList<QRectF> frames =
        bottomLeftOriginFrames({QRectF(0, 0, 1000, 800), QRectF(500, -400, 500, 400)});
    EXPECT_EQ(frames, (QList<QRectF>{QRectF(0, 0, 1000, 800), QRectF(500, 800, 500, 400)}));
    setScreenFramesForTesting(QList<QRectF>{QRectF(0, 0, 10, 10)});
    EXPECT_EQ(screenFrames(), QList<QRectF>{QRectF(0, 0, 10, 10)});
    setScreenFramesForTesting(std::nullopt);
    EXPECT_FALSE(screenFrames().isEmpty()) << "the offscreen platform has a screen";
}

}  // namespace
