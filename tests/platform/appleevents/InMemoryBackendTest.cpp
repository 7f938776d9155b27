#include "platform/appleevents/InMemoryBackend.h"
#include "platform/appleevents/Application.h"
#include "platform/appleevents/EventDeadline.h"
#include "platform/appleevents/TargetDescriptor.h"

#include <gtest/gtest.h>

using namespace platform::appleevents;
using namespace std::chrono_literals;

namespace {

const ScriptingTerm windows(QStringLiteral("windows"), fourCharCode("cwin"));
const ScriptingTerm tabs(QStringLiteral("tabs"), fourCharCode("CrTb"));
const ScriptingTerm activeTab(QStringLiteral("active tab"), fourCharCode("acTa"));
const ScriptingTerm url(QStringLiteral("URL"), fourCharCode("URL "));

class InMemoryBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setBackend(backend);
        setDefaultTimeout(300ms);
        auto tab = ScriptableObject::create(ScriptingTerm("tab", fourCharCode("CrTb")))
                       ->setName(QStringLiteral("News"))
                       ->setProperty(url, Value::string(QStringLiteral("https://example.org/")));
        auto front = ScriptableObject::create()->setName(QStringLiteral("Front"))->addElement(tabs, tab);
        front->setProperty(activeTab, tab);
        browser->root()->addElement(windows, front);
        browser->root()->addElement(windows, ScriptableObject::create()->setName(QStringLiteral("Back")));
        // Finder-like: a property whose value is a reference to an object by name.
        browser->root()->setProperty("insertion location", Value::object(ObjectLocator().elementNamed(
                                                               "folders", QStringLiteral("Desktop"))));
        browser->setCommandHandler(fourCharCode("Zlmr"), fourCharCode("Gpat"), [](const auto& direct) {
            return Reply::success(direct ? *direct : Value::list({Value::string(QStringLiteral("Inbox"))}));
        });
        backend->addApplication(browser);
    }
    void TearDown() override { setBackend(nullptr); }

    std::shared_ptr<InMemoryBackend> backend = std::make_shared<InMemoryBackend>();
    std::shared_ptr<ScriptableApplication> browser =
        std::make_shared<ScriptableApplication>(QStringLiteral("org.example.Browser"), 4242);
};

} // namespace

TEST_F(InMemoryBackendTest, ResolvesElementsAndProperties)
{
    const auto app = Application::withProcessIdentifier(4242);
    ASSERT_TRUE(app.isRunning());
    const auto window1 = ObjectLocator().elementAtIndex(windows, 1);

    EXPECT_EQ(app.get(window1).object(), window1);
    EXPECT_EQ(app.get(window1.property("name")).string(), QStringLiteral("Front"));
    EXPECT_EQ(app.get(ObjectLocator().lastElement(windows).property("name")).string(),
              QStringLiteral("Back"));
    // A term matches by code too.
    EXPECT_EQ(app.get(ObjectLocator()
                          .elementAtIndex(ScriptingTerm::withCode(fourCharCode("cwin")), 2)
                          .property(ScriptingTerm::withCode(fourCharCode("pnam"))))
                  .string(),
              QStringLiteral("Back"));
    EXPECT_EQ(app.get(window1.property(activeTab).property(url)).string(),
              QStringLiteral("https://example.org/"));
    EXPECT_EQ(app.get(ObjectLocator().elementNamed(windows, QStringLiteral("Back"))).object(),
              ObjectLocator().elementNamed(windows, QStringLiteral("Back")));

    const auto every = app.get(ObjectLocator().everyElement(windows)).result.toList();
    ASSERT_TRUE(every);
    ASSERT_EQ(every->size(), 2);
    EXPECT_EQ(every->at(1).toObject(), ObjectLocator().elementAtIndex(windows, 2));

    const auto location = app.get(ObjectLocator().property("insertion location")).object();
    ASSERT_TRUE(location);
    EXPECT_TRUE(location->textForm().endsWith(QStringLiteral(" byName: @\"Desktop\"]")));
}

TEST_F(InMemoryBackendTest, ErrorsAndWrongTypes)
{
    const auto app = Application::withIdentifier(QStringLiteral("org.example.Browser"));
    EXPECT_EQ(app.get(ObjectLocator().elementAtIndex(windows, 3)).error, errors::noSuchObject);
    EXPECT_EQ(app.get(ObjectLocator().elementAtIndex(windows, 0)).error, errors::noSuchObject);
    EXPECT_EQ(app.get(ObjectLocator().elementAtIndex(windows, 1).property("name").property("x")).error,
              errors::noSuchObject);
    EXPECT_EQ(app.sendCommand(fourCharCode("core"), fourCharCode("delo")).error, errors::eventNotHandled);
    // A string asked for as an object is no object.
    const Reply name = app.get(ObjectLocator().elementAtIndex(windows, 1).property("name"));
    EXPECT_FALSE(name.object());
    EXPECT_FALSE(name.result.toList());
}

TEST_F(InMemoryBackendTest, CommandsWithAndWithoutDirectParameter)
{
    const auto app = Application::withProcessIdentifier(4242);
    EXPECT_EQ(app.sendCommand(fourCharCode("Zlmr"), fourCharCode("Gpat")).result,
              Value::list({Value::string(QStringLiteral("Inbox"))}));
    EXPECT_EQ(app.sendCommand(fourCharCode("Zlmr"), fourCharCode("Gpat"), Value::number(3)).result,
              Value::number(3));
    ASSERT_EQ(browser->receivedEvents().size(), 2);
    EXPECT_EQ(browser->receivedEvents().at(1).directParameter, Value::number(3));
}

TEST_F(InMemoryBackendTest, QuitApplicationAndLateAnswers)
{
    backend->removeApplication(4242);
    const auto gone = Application::withProcessIdentifier(4242);
    EXPECT_FALSE(gone.isRunning());
    EXPECT_EQ(gone.get(ObjectLocator().elementAtIndex(windows, 1)).error, errors::processNotFound);

    auto slow = std::make_shared<ScriptableApplication>(QStringLiteral("org.example.Slow"), 77);
    // The answer would come an hour later: a timed-out result shows the call gave up.
    slow->setResponseDelay(1h);
    backend->addApplication(slow);
    auto app = Application::withProcessIdentifier(77);
    app.setTimeout(50ms);
    EXPECT_EQ(app.get(ObjectLocator()).error, errors::timedOut);
    slow->setResponseDelay(20ms);
    app.setTimeout(1s);
    EXPECT_EQ(app.get(ObjectLocator()).object(), ObjectLocator());
}

TEST_F(InMemoryBackendTest, AutomationConsentAnswers)
{
    const auto target = TargetDescriptor::create(typeApplicationBundleID, "org.example.Browser");
    ASSERT_TRUE(target);
    EXPECT_EQ(determinePermissionToAutomateTarget(*target, typeWildCard, typeWildCard, false),
              errors::noError);
    browser->setAutomationConsent(errors::wouldRequireConsent);
    EXPECT_EQ(determinePermissionToAutomateTarget(*target, typeWildCard, typeWildCard, false),
              errors::wouldRequireConsent);
    const auto other = TargetDescriptor::create(typeApplicationBundleID, "org.example.Missing");
    EXPECT_EQ(determinePermissionToAutomateTarget(*other, typeWildCard, typeWildCard, false),
              errors::processNotFound);
    EXPECT_EQ(backend->consentQueries(),
              QStringList({"org.example.Browser", "org.example.Browser", "org.example.Missing"}));
}

// Each request of the detail service has its own deadline: an application that
// does not answer costs at most what is left of it, and nothing once it passed.
TEST_F(InMemoryBackendTest, EventsKeepToTheDeadlineOfTheirScope)
{
    auto hanging = std::make_shared<ScriptableApplication>(QStringLiteral("org.example.Hanging"), 78);
    hanging->setResponseDelay(std::chrono::hours(1));
    backend->addApplication(hanging);
    auto app = Application::withProcessIdentifier(78);
    app.setTimeout(std::chrono::hours(1));
    using Clock = EventDeadline::Clock;

    EXPECT_EQ(EventDeadline::bound(5s), 5s) << "no scope, no limit";
    {
        const EventDeadline passed(Clock::now() - 1ms);
        EXPECT_EQ(EventDeadline::bound(5s), 0ms);
        EXPECT_EQ(app.get(ObjectLocator()).error, errors::timedOut);
        EXPECT_TRUE(hanging->receivedEvents().isEmpty()) << "nothing is sent after the deadline";
    }
    {
        const EventDeadline soon(Clock::now() + 50ms);
        {
            const EventDeadline later(Clock::now() + std::chrono::hours(2));
            EXPECT_LE(EventDeadline::bound(std::chrono::hours(1)), 50ms) << "an inner scope never extends";
        }
        // Returns at the deadline instead of waiting an hour for the answer.
        EXPECT_EQ(app.get(ObjectLocator()).error, errors::timedOut);
        EXPECT_EQ(hanging->receivedEvents().size(), 1);
    }
    EXPECT_FALSE(EventDeadline::current());
}
