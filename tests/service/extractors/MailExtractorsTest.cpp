#include "service/extractors/ZRAirmailInfoExtractor.h"
#include "service/extractors/ZRMailInfoExtractor.h"
#include "service/extractors/ZROutlookInfoExtractor.h"
#include "service/extractors/ZRPostboxInfoExtractor.h"
#include "service/extractors/ZRSparkInfoExtractor.h"

#include "tests/service/extractors/ExtractorTestSupport.h"

#include "platform/foundation/SystemInfo.h"
#include "platform/foundation/UserDefaults.h"

using namespace extractortest;
using Version = platform::SystemInfo::Version;

namespace {

const QString mail = QStringLiteral("com.apple.mail");

// Mail: a front window, message viewers, messages in nested mailboxes of an account.
struct MailModel {
    std::shared_ptr<ae::ScriptableApplication> app{};
    Object window{};
    Object account{};
    Object topMailbox{};
    Object innerMailbox{};
    Object message{};
    ae::ObjectLocator messageReference{};

    MailModel(std::shared_ptr<ae::ScriptableApplication> application, const QString& windowTitle)
        : app(std::move(application))
    {
        // Mail hands out one reference per window, however it was reached: a
        // viewer's window compares equal to window 1.
        window = object(QStringLiteral("window"))
                     ->setName(windowTitle)
                     ->setReference(applicationSpecifier.elementAtIndex(QStringLiteral("windows"), 1));
        app->root()->addElement(QStringLiteral("windows"), window);
        account = object(QStringLiteral("account"))->setName(QStringLiteral("Work"));
        topMailbox = object(QStringLiteral("mailbox"))
                         ->setName(QStringLiteral("Projects"))
                         ->setProperty(QStringLiteral("container"), ae::Value())
                         ->setProperty(QStringLiteral("account"), account);
        innerMailbox = object(QStringLiteral("mailbox"))
                           ->setName(QStringLiteral("Zelmor"))
                           ->setProperty(QStringLiteral("container"), topMailbox)
                           ->setProperty(QStringLiteral("account"), account);
        message = object(QStringLiteral("message"))
                      ->setProperty(QStringLiteral("subject"), string("Release plan"))
                      ->setProperty(QStringLiteral("sender"), string("Ann <ann@example.org>"))
                      ->setProperty(QStringLiteral("mailbox"), innerMailbox);
        app->root()->addElement(QStringLiteral("messages"), message);
        messageReference = applicationSpecifier.elementAtIndex(QStringLiteral("messages"), 1);
    }

    // A message viewer showing the given window with the given selected messages.
    void addViewer(Object shownWindow, const ae::Value& selected)
    {
        app->root()->addElement(QStringLiteral("message viewers"),
                                object(QStringLiteral("message viewer"))
                                    ->setProperty(QStringLiteral("window"), std::move(shownWindow))
                                    ->setProperty(QStringLiteral("selected messages"), selected));
    }
    void setSelection(const ae::Value& selected)
    {
        app->root()->setProperty(QStringLiteral("selection"), selected);
    }
    ae::Value selectedMessage() const { return ae::Value::list({reference(messageReference)}); }
};

const QStringList fullPath{"Work", "Projects", "Zelmor", "Ann <ann@example.org>", "Release plan"};

class MailTest : public ExtractorTest {
protected:
    void TearDown() override
    {
        platform::SystemInfo::setOperatingSystemVersionOverride(std::nullopt);
        ExtractorTest::TearDown();
    }
};

} // namespace

TEST_F(MailTest, WindowTitleLosesTheMailboxCountsByVersion)
{
    struct Case {
        Version system{};
        const char* title;
        const char* cleaned;
    } cases[] = {
        {{11, 0, 0}, "Inbox \u2013 1,234 messages, 12 unread", "Inbox"},
        {{14, 2, 0}, "Inbox \u2013 1.234 Nachrichten, 12 ungelesen", "Inbox"},
        {{11, 0, 0}, "Sent \u2013 Work \u2013 3 messages, 1 unread", "Sent \u2013 Work"},
        {{11, 0, 0}, "Inbox (1,234 messages, 12 unread)", "Inbox (1,234 messages, 12 unread)"},
        {{10, 15, 7}, "Inbox (1,234 messages, 12 unread)", "Inbox"},
        {{10, 15, 7}, "Inbox \u2013 3 messages, 1 unread", "Inbox \u2013 3 messages, 1 unread"},
        // One count only, on every system; words in any script.
        {{10, 15, 7}, "Drafts (3 drafts)", "Drafts"},
        {{12, 0, 0}, "Entw\u00fcrfe (3 Entw\u00fcrfe)", "Entw\u00fcrfe"},
        {{12, 0, 0}, "Inbox", "Inbox"},
        {{12, 0, 0}, "Re: 3 things (2 of them, done)", "Re: 3 things (2 of them, done)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        platform::SystemInfo::setOperatingSystemVersionOverride(c.system);
        EXPECT_EQ(ZRMailInfoExtractor::cleanedWindowTitle(QString::fromUtf8(c.title)),
                  QString::fromUtf8(c.cleaned));
    }
    // Also when Mail does not run.
    platform::SystemInfo::setOperatingSystemVersionOverride(Version{13, 0, 0});
    EXPECT_EQ(run<ZRMailInfoExtractor>(mail, {QStringLiteral("Inbox \u2013 12 messages, 2 unread")}),
              unchanged({QStringLiteral("Inbox")}));
}

TEST_F(MailTest, SelectedMessageOfTheFrontViewer)
{
    MailModel model(application(mail), QStringLiteral("Zelmor \u2013 12 messages, 2 unread"));
    // Another viewer first, for another window: it is passed over.
    model.addViewer(object()->setReference(
                        applicationSpecifier.elementNamed(QStringLiteral("windows"), QStringLiteral("w2"))),
                    ae::Value::list({}));
    model.addViewer(model.window, model.selectedMessage());
    // The selection of the whole application would not match the title.
    model.setSelection(ae::Value::list({}));

    platform::SystemInfo::setOperatingSystemVersionOverride(Version{12, 0, 0});
    EXPECT_EQ(run<ZRMailInfoExtractor>(mail, {QStringLiteral("Zelmor \u2013 12 messages, 2 unread")}),
              (Got{QStringLiteral("Zelmor"), {}, fullPath, granted}));
}

TEST_F(MailTest, PathsOfMessagesAndNearMisses)
{
    using Setup = std::function<void(MailModel&)>;
    const Setup viewer = [](MailModel& m) { m.addViewer(m.window, m.selectedMessage()); };
    const Setup selection = [](MailModel& m) { m.setSelection(m.selectedMessage()); };
    auto then = [](Setup change, Setup setup) {
        return [change, setup](MailModel& m) {
            change(m);
            setup(m);
        };
    };
    struct Case {
        const char* name;
        const char* windowName;
        Setup setup{};
        std::optional<QStringList> path{};
        ZRAutomationConsentState consent = granted;
    } cases[] = {
        {"a message in its own window, titled with its subject", "Re: Release plan", selection, fullPath},
        {"a selection whose subject the window does not show", "Other message", selection, std::nullopt},
        {"a selection without a subject", "Release plan",
         then([](MailModel& m) { m.message->setProperty(QStringLiteral("subject"), ae::Value()); },
              selection),
         std::nullopt},
        {"a viewer whose answer is not a list falls back to the selection", "Release plan",
         then([](MailModel& m) { m.addViewer(m.window, ae::Value::number(0)); }, selection), fullPath},
        {"the fallback selection must match the title too", "Inbox",
         then([](MailModel& m) { m.addViewer(m.window, ae::Value::number(0)); }, selection), std::nullopt},
        {"a viewer without selected messages", "Release plan",
         then([](MailModel& m) { m.addViewer(m.window, ae::Value::list({})); }, selection), std::nullopt},
        {"a first element that is no object", "Inbox",
         [](MailModel& m) { m.addViewer(m.window, ae::Value::list({string("message 1")})); }, std::nullopt},
        {"a viewer's message without a subject", "Inbox",
         then([](MailModel& m) { m.message->setProperty(QStringLiteral("subject"), ae::Value::number(1)); },
              viewer),
         QStringList{"Work", "Projects", "Zelmor", "Ann <ann@example.org>"}},
        {"a top mailbox without account name", "Inbox",
         then([](MailModel& m) { m.account->setProperty(QStringLiteral("name"), ae::Value()); }, viewer),
         QStringList{"Projects", "Zelmor", "Ann <ann@example.org>", "Release plan"}},
        {"a mailbox that is no object", "Inbox",
         then([](MailModel& m) { m.message->setProperty(QStringLiteral("mailbox"), string("Zelmor")); },
              viewer),
         QStringList{"Ann <ann@example.org>", "Release plan"}},
        {"a mailbox one level deep", "Inbox",
         then([](MailModel& m) { m.message->setProperty(QStringLiteral("mailbox"), m.topMailbox); }, viewer),
         QStringList{"Work", "Projects", "Ann <ann@example.org>", "Release plan"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        MailModel model(application(mail), QString::fromUtf8(c.windowName));
        c.setup(model);
        const Got result = run<ZRMailInfoExtractor>(mail, {QString::fromUtf8(c.windowName)});
        EXPECT_EQ(result.pathComponents, c.path);
        EXPECT_EQ(result.consent, c.consent);
    }

    // Without a window nothing is asked further, and the registry records the consent.
    backend->removeApplication(targetPid);
    auto app = application(mail);
    app->root()->setProperty(
        QStringLiteral("selection"),
        ae::Value::list({reference(applicationSpecifier.elementAtIndex(QStringLiteral("messages"), 1))}));
    EXPECT_EQ(run<ZRMailInfoExtractor>(mail, {QStringLiteral("Inbox")}),
              unchanged({QStringLiteral("Inbox")}));
    EXPECT_EQ(app->receivedEvents().size(), 1);
}

TEST_F(MailTest, MailboxContainersThatGoInACircleEnd)
{
    MailModel model(application(mail), QStringLiteral("Inbox"));
    model.topMailbox->setProperty(QStringLiteral("container"), model.innerMailbox);
    model.addViewer(model.window, model.selectedMessage());
    const Got result = run<ZRMailInfoExtractor>(mail, {QStringLiteral("Inbox")});
    ASSERT_TRUE(result.pathComponents);
    EXPECT_EQ(result.pathComponents->mid(result.pathComponents->size() - 3),
              QStringList({"Zelmor", "Ann <ann@example.org>", "Release plan"}));
    model.topMailbox->setProperty(QStringLiteral("container"), ae::Value()); // the fake's own cycle
}

TEST_F(MailTest, MailThatTimesOutKeepsTheSentPath)
{
    MailModel model(application(mail), QStringLiteral("Inbox"));
    model.addViewer(model.window, model.selectedMessage());
    model.app->setResponseDelay(eventTimeout * 3);
    const Sent sent{QStringLiteral("Inbox (3 unread)"), std::nullopt, QStringList{"sent"}};
    EXPECT_EQ(run<ZRMailInfoExtractor>(mail, sent),
              unchanged({QStringLiteral("Inbox"), std::nullopt, QStringList{"sent"}}));
}

namespace {

const QString outlook = QStringLiteral("com.microsoft.Outlook");

ae::ScriptingTerm itemClass(const char* name, quint32 classCode)
{
    return {QString::fromLatin1(name), classCode};
}

// One Outlook item of a kind, in a container two levels deep of the account "Work".
struct OutlookItem {
    ae::ScriptingTerm kind{};
    const char* titleProperty;
    const char* containerProperty;
};

} // namespace

TEST_F(ExtractorTest, OutlookPathByKindOfItem)
{
    using X = ZROutlookInfoExtractor;
    const ae::ScriptingTerm incoming = itemClass("incoming messages", ae::fourCharCode("inm "));
    struct Case {
        const char* name;
        OutlookItem item{};
        QStringList path{};
    } cases[] = {
        {"a received message",
         {incoming, "subject", "folder"},
         {"Work", "Inbox", "Team", "ann@example.org", "Title"}},
        {"an outgoing message has no sender",
         {itemClass("outgoing messages", X::outgoingMessageClass), "subject", "folder"},
         {"Work", "Inbox", "Team", "Title"}},
        {"a calendar event",
         {itemClass("calendar events", X::calendarEventClass), "subject", "calendar"},
         {"Work", "Inbox", "Team", "ann@example.org", "Title"}},
        {"a contact",
         {itemClass("contacts", X::contactClass), "display name", "address book"},
         {"Work", "Inbox", "Team", "ann@example.org", "Title"}},
        {"a task",
         {itemClass("tasks", X::taskClass), "name", "folder"},
         {"Work", "Inbox", "Team", "ann@example.org", "Title"}},
        {"a note",
         {itemClass("notes", X::noteClass), "name", "folder"},
         {"Work", "Inbox", "Team", "ann@example.org", "Title"}},
        {"a group",
         {itemClass("groups", X::groupClass), "name", "address book"},
         {"Work", "Inbox", "Team", "ann@example.org", "Title"}},
    };
    const char* titleProperties[] = {"subject", "display name", "name"};
    const char* containerProperties[] = {"folder", "calendar", "address book"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto app = application(outlook);
        auto account = object()->setName(QStringLiteral("Work"));
        auto top = object()
                       ->setName(QStringLiteral("Inbox"))
                       ->setProperty(QStringLiteral("container"), ae::Value())
                       ->setProperty(QStringLiteral("account"), account);
        auto inner = object()->setName(QStringLiteral("Team"))->setProperty(QStringLiteral("container"), top);
        auto item = object(c.item.kind);
        // Every kind answers every term; only the ones of its kind may be used.
        for (const char* property : titleProperties)
            item->setProperty(QString::fromLatin1(property),
                              string(QByteArray(property) == c.item.titleProperty ? "Title" : "wrong title"));
        auto wrong = object()->setName(QStringLiteral("wrong container"));
        for (const char* property : containerProperties)
            item->setProperty(QString::fromLatin1(property),
                              QByteArray(property) == c.item.containerProperty ? inner : wrong);
        item->setProperty(QStringLiteral("sender"),
                          ae::Value::record({{QStringLiteral("name"), string("Ann")},
                                             {QStringLiteral("address"), string("ann@example.org")}}));
        app->root()->addElement(c.item.kind, item);
        app->root()->setProperty(
            QStringLiteral("selected objects"),
            ae::Value::list({reference(applicationSpecifier.elementAtIndex(c.item.kind, 1))}));
        EXPECT_EQ(run<ZROutlookInfoExtractor>(outlook), (Got{{}, {}, c.path, granted}));
    }
}

TEST_F(ExtractorTest, OutlookNeedsExactlyOneItem)
{
    const ae::ScriptingTerm incoming{QStringLiteral("incoming messages"), ae::fourCharCode("inm ")};
    const auto first = reference(applicationSpecifier.elementAtIndex(incoming, 1));
    const auto second = reference(applicationSpecifier.elementAtIndex(incoming, 2));
    struct Case {
        const char* name;
        std::optional<ae::Value> current{};
        std::optional<ae::Value> selected{};
        std::optional<QStringList> path{};
        ZRAutomationConsentState consent{};
    } cases[] = {
        {"the current message wins", ae::Value::list({second}), ae::Value::list({first}), QStringList{"Two"},
         granted},
        {"two current messages: the selection", ae::Value::list({first, second}), ae::Value::list({second}),
         QStringList{"Two"}, granted},
        {"no current messages: the selection", std::nullopt, ae::Value::list({first}), QStringList{"One"},
         granted},
        {"two selected", std::nullopt, ae::Value::list({first, second}), std::nullopt, unknown},
        {"nothing selected", ae::Value::list({}), ae::Value::list({}), std::nullopt, unknown},
        {"a selection that is no list", std::nullopt, first, std::nullopt, unknown},
        {"one item that is no object", std::nullopt, ae::Value::list({string("One")}), std::nullopt, granted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto app = application(outlook);
        // Items without folders or senders: only their subjects and the item's account.
        app->root()->addElement(incoming, object()->setProperty(QStringLiteral("subject"), string("One")));
        app->root()->addElement(incoming, object()->setProperty(QStringLiteral("subject"), string("Two")));
        if (c.current) app->root()->setProperty(QStringLiteral("current messages"), *c.current);
        if (c.selected) app->root()->setProperty(QStringLiteral("selected objects"), *c.selected);
        EXPECT_EQ(run<ZROutlookInfoExtractor>(outlook), (Got{{}, {}, c.path, c.consent}));
    }

    // A folder without account: the item's own account; a sender record without an address.
    backend->removeApplication(targetPid);
    auto app = application(outlook);
    auto folder = object()->setName(QStringLiteral("Inbox"));
    app->root()->addElement(
        incoming, object()
                      ->setProperty(QStringLiteral("subject"), string("One"))
                      ->setProperty(QStringLiteral("folder"), folder)
                      ->setProperty(QStringLiteral("sender"),
                                    ae::Value::record({{QStringLiteral("name"), string("Ann")}}))
                      ->setProperty(QStringLiteral("account"), object()->setName(QStringLiteral("Home"))));
    app->root()->setProperty(QStringLiteral("selected objects"), ae::Value::list({first}));
    EXPECT_EQ(run<ZROutlookInfoExtractor>(outlook).pathComponents, QStringList({"Home", "Inbox", "One"}));

    app->setResponseDelay(eventTimeout * 3);
    EXPECT_EQ(run<ZROutlookInfoExtractor>(outlook, {QStringLiteral("Inbox")}),
              unchanged({QStringLiteral("Inbox")}));
}

TEST_F(ExtractorTest, PostboxFoldersFromTheMessageId)
{
    const QString postbox = QStringLiteral("com.postbox-inc.postbox");
    struct Case {
        const char* name;
        ae::Value id{};
        QStringList path{};
    } cases[] = {
        {"account and folders",
         string("imap://ann@mail.example/INBOX/Projects#1234"),
         {"ann@mail.example", "INBOX", "Projects", "Ann", "Minutes"}},
        {"the last # cuts",
         string("imap://ann@mail.example/Tags#1#2"),
         {"ann@mail.example", "Tags#1", "Ann", "Minutes"}},
        {"no # at all", string("mailbox://ann@local/Drafts"), {"ann@local", "Drafts", "Ann", "Minutes"}},
        {"fewer than three parts", string("local/1234"), {"Ann", "Minutes"}},
        {"an id that is no string", ae::Value::number(1234), {"Ann", "Minutes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        auto app = application(postbox);
        app->root()->addElement(QStringLiteral("messages"),
                                object()
                                    ->setProperty(QStringLiteral("subject"), string("Minutes"))
                                    ->setProperty(QStringLiteral("sender"), string("Ann"))
                                    ->setProperty(QStringLiteral("id"), c.id));
        const auto message = reference(applicationSpecifier.elementAtIndex(QStringLiteral("messages"), 1));
        app->root()->setProperty(QStringLiteral("selection"), ae::Value::list({message}));
        EXPECT_EQ(run<ZRPostboxInfoExtractor>(postbox), (Got{{}, {}, c.path, granted}));

        if (QByteArray(c.name) == "account and folders") {
            app->root()->setProperty(QStringLiteral("selection"), ae::Value::list({message, message}));
            EXPECT_EQ(run<ZRPostboxInfoExtractor>(postbox), unchanged({}));
            app->root()->setProperty(QStringLiteral("selection"), message);
            EXPECT_EQ(run<ZRPostboxInfoExtractor>(postbox), unchanged({}));
            app->root()->setProperty(QStringLiteral("selection"), ae::Value::list({string("x")}));
            EXPECT_EQ(run<ZRPostboxInfoExtractor>(postbox), (Got{{}, {}, {}, granted}));
            app->root()->setProperty(QStringLiteral("selection"), ae::Value::list({message}));
            app->setResponseDelay(eventTimeout * 3);
            EXPECT_EQ(run<ZRPostboxInfoExtractor>(postbox), unchanged({}));
        }
    }
}

namespace {

const QString airmail = QStringLiteral("it.bloop.airmail2");

struct AirmailMessage {
    QList<ae::Value> to{string("bob@example.org")};
    ae::Value sender = string("ann@example.org");
    ae::Value subject = string("Offer");
};

std::shared_ptr<ae::ScriptableApplication> modelAirmail(std::shared_ptr<ae::ScriptableApplication> app,
                                                        const AirmailMessage& m,
                                                        QList<ae::AppleEvent>* deletes)
{
    // Airmail's own reference for the message, which the delete command gets back.
    auto message = object()
                       ->setName(QStringLiteral("m42"))
                       ->setReference(applicationSpecifier.elementNamed(QStringLiteral("messages"),
                                                                        QStringLiteral("m42")))
                       ->setProperty(code("sndr"), m.sender)
                       ->setProperty(code("subj"), m.subject);
    app->root()->addElement(QStringLiteral("messages"), message);
    for (const ae::Value& address : m.to)
        message->addElement(code("AmTo"), object()->setProperty(code("radd"), address));
    app->root()->setProperty(code("asmm"), message);
    app->setCommandHandler(ae::fourCharCode("core"), ae::fourCharCode("delo"),
                           [deletes](const std::optional<ae::Value>& direct) {
                               deletes->append({ae::fourCharCode("core"), ae::fourCharCode("delo"), direct});
                               return ae::Reply::success(ae::Value());
                           });
    return app;
}

} // namespace

TEST_F(ExtractorTest, AirmailSelectedMessage)
{
    const QStringList path{"bob@example.org", "ann@example.org", "Offer"};
    struct Case {
        const char* name;
        AirmailMessage message{};
        std::optional<QString> title{};
        std::optional<QStringList> path{};
    } cases[] = {
        {"the main window", {}, QStringLiteral("Airmail"), path},
        {"the message's own window", {}, QStringLiteral("Offer"), path},
        {"another window", {}, QStringLiteral("Settings"), std::nullopt},
        {"no title", {}, std::nullopt, std::nullopt},
        {"only the first To address",
         {.to = {string("bob@example.org"), string("eve@example.org")}},
         QStringLiteral("Airmail"),
         path},
        {"empty and missing values are left out",
         {.to = {}, .sender = string("")},
         QStringLiteral("Offer"),
         QStringList{"Offer"}},
        {"nothing to add",
         {.to = {string("")}, .sender = ae::Value(), .subject = ae::Value::number(1)},
         QStringLiteral("Airmail"),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        QList<ae::AppleEvent> deletes;
        modelAirmail(application(airmail), c.message, &deletes);
        const Got result = run<ZRAirmailInfoExtractor>(airmail, {c.title});
        EXPECT_EQ(result.pathComponents, c.path);
        EXPECT_EQ(result.consent, c.path ? granted : unknown);
        EXPECT_TRUE(deletes.isEmpty()); // off by default
    }

    backend->removeApplication(targetPid);
    auto app = application(airmail);
    app->root()->setProperty(code("asmm"), ae::Value());
    EXPECT_EQ(run<ZRAirmailInfoExtractor>(airmail, {QStringLiteral("Airmail")}),
              unchanged({QStringLiteral("Airmail")}));
    app->root()->setProperty(code("asmm"), object()->setProperty(code("subj"), string("Offer")));
    app->setResponseDelay(eventTimeout * 3);
    EXPECT_EQ(run<ZRAirmailInfoExtractor>(airmail, {QStringLiteral("Airmail")}),
              unchanged({QStringLiteral("Airmail")}));
}

TEST_F(ExtractorTest, AirmailDeletesTheSelectedMessageObjectOnlyWhenSwitchedOn)
{
    QList<ae::AppleEvent> deletes;
    auto app = modelAirmail(application(airmail), {}, &deletes);
    platform::UserDefaults::standard()->setBool(
        QStringLiteral("ZRAirmailInfoExtractor_deleteSelectedMessageObjects"), true);
    // Also when the window shows something else: the message was still handed out.
    run<ZRAirmailInfoExtractor>(airmail, {QStringLiteral("Settings")});
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(deletes[0].directParameter, reference(applicationSpecifier.elementNamed(
                                              QStringLiteral("messages"), QStringLiteral("m42"))));
    EXPECT_EQ(app->receivedEvents().constLast(), deletes[0]);

    platform::UserDefaults::standard()->setBool(
        QStringLiteral("ZRAirmailInfoExtractor_deleteSelectedMessageObjects"), false);
    run<ZRAirmailInfoExtractor>(airmail, {QStringLiteral("Airmail")});
    EXPECT_EQ(deletes.size(), 1);
}

TEST_F(ExtractorTest, SparkMessageTitleThroughItsCommands)
{
    const QString spark = QStringLiteral("com.readdle.smartemail-Mac");
    struct Case {
        const char* name;
        std::optional<ae::Reply> titleReply{}; // none: Spark does not run
        std::optional<QString> sent{};
        Got expected{};
    } cases[] = {
        {"title and message",
         ae::Reply::success(string("Lunch?")),
         QStringLiteral("Spark - Inbox"),
         {QStringLiteral("Inbox"), {}, QStringList{"Inbox", "Lunch?"}, granted}},
        {"every occurrence goes",
         ae::Reply::success(string("Lunch?")),
         QStringLiteral("Spark - Spark - Inbox"),
         {QStringLiteral("Inbox"), {}, QStringList{"Inbox", "Lunch?"}, granted}},
        {"a title of the prefix alone",
         ae::Reply::success(string("Lunch?")),
         QStringLiteral("Spark - "),
         {std::nullopt, {}, QStringList{"Lunch?"}, granted}},
        {"no window title",
         ae::Reply::success(string("Lunch?")),
         std::nullopt,
         {std::nullopt, {}, QStringList{"Lunch?"}, granted}},
        {"an empty message title", ae::Reply::success(string("")), QStringLiteral("Spark - Inbox"),
         unchanged({QStringLiteral("Inbox")})},
        {"a message title that is no string", ae::Reply::success(ae::Value::boolean(false)),
         QStringLiteral("Spark - Inbox"), unchanged({QStringLiteral("Inbox")})},
        {"an error", ae::Reply::failure(ae::errors::notPermitted), QStringLiteral("Spark - Inbox"),
         unchanged({QStringLiteral("Inbox")})},
        {"Spark does not run: only the title", std::nullopt, QStringLiteral("Spark - Inbox"),
         unchanged({QStringLiteral("Inbox")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend->removeApplication(targetPid);
        std::shared_ptr<ae::ScriptableApplication> app;
        if (c.titleReply) {
            app = application(spark);
            app->setCommandHandler(ae::fourCharCode("spkh"), ae::fourCharCode("assm"), [](const auto&) {
                return ae::Reply::failure(ae::errors::eventNotHandled);
            });
            app->setCommandHandler(ae::fourCharCode("spkg"), ae::fourCharCode("smtl"),
                                   [reply = *c.titleReply](const auto&) { return reply; });
        }
        EXPECT_EQ(run<ZRSparkInfoExtractor>(spark, {c.sent}), c.expected);
        if (app) {
            const auto events = app->receivedEvents();
            ASSERT_EQ(events.size(), 2);
            EXPECT_EQ(events[0], (ae::AppleEvent{ae::fourCharCode("spkh"), ae::fourCharCode("assm"), {}}));
            EXPECT_EQ(events[1], (ae::AppleEvent{ae::fourCharCode("spkg"), ae::fourCharCode("smtl"), {}}));
        }
    }

    backend->removeApplication(targetPid);
    auto app = application(spark);
    app->setCommandHandler(ae::fourCharCode("spkg"), ae::fourCharCode("smtl"),
                           [](const auto&) { return ae::Reply::success(string("Lunch?")); });
    app->setResponseDelay(eventTimeout * 3);
    EXPECT_EQ(run<ZRSparkInfoExtractor>(spark, {QStringLiteral("Spark - Inbox")}),
              unchanged({QStringLiteral("Inbox")}));
}
