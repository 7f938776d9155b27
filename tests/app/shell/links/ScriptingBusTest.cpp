#include "tests/app/shell/links/LinksFixture.h"

#include "app/shell/links/ApplicationScriptingService.h"
#include "app/shell/links/ProjectSelectionLinks.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <unistd.h>

namespace linkstest {
namespace {

// The service on a connection of its own, called from another one, both on the
// test's private session bus.
struct ScriptingBusTest : LinksTest {
    ScriptingBusTest()
    {
        EXPECT_TRUE(serverBus.isConnected());
        EXPECT_TRUE(clientBus.isConnected());
    }
    ~ScriptingBusTest() override
    {
        service.reset();
        QDBusConnection::disconnectFromBus(serverBus.name());
        QDBusConnection::disconnectFromBus(clientBus.name());
    }

    void serve(std::optional<uid_t> user = std::nullopt)
    {
        service = std::make_unique<ApplicationScriptingService>(user);
        // The name may be held by a Zelmor another test started; the object is served all the same.
        service->registerOn(serverBus);
    }

    QDBusMessage call(const QString& interface, const QString& member, const QList<QVariant>& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            serverBus.baseService(), QString::fromLatin1(ApplicationScriptingService::objectPath), interface,
            member);
        message.setArguments(arguments);
        QDBusPendingCall pending = clientBus.asyncCall(message);
        while (!pending.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return pending.reply();
    }
    QDBusMessage getURL(const QString& link) { return call(interface, QStringLiteral("GetURL"), {link}); }
    QDBusMessage get(const QString& name)
    {
        return call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                    {interface, name});
    }

    const QString interface = QString::fromLatin1(ApplicationScriptingService::interfaceName);
    QDBusConnection serverBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "scripting-server");
    QDBusConnection clientBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "scripting-client");
    std::unique_ptr<ApplicationScriptingService> service;
};

QString text(const QDBusMessage& reply)
{
    return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
}

TEST_F(ScriptingBusTest, GetURLSelectsProjectsAndThePropertiesAnswer)
{
    serve();
    const QDBusMessage done =
        getURL("zelmor2://selectProjects/Client%20A/" + QString::number(store.projectIDs.value("Launch")));
    EXPECT_EQ(done.type(), QDBusMessage::ReplyMessage) << done.errorMessage().toStdString();
    EXPECT_TRUE(done.arguments().isEmpty());
    EXPECT_EQ(selectedTitles(), (QStringList{"Client A", "Launch"}));

    EXPECT_EQ(text(get("titleOfCurrentSelection")), ProjectSelectionLinks::titleOfCurrentSelection());
    EXPECT_EQ(text(get("linkToCurrentSelection")), ProjectSelectionLinks::linkToCurrentSelection());
    const QDBusMessage all =
        call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"), {interface});
    const QVariantMap values = qdbus_cast<QVariantMap>(all.arguments().value(0));
    EXPECT_EQ(values.value("linkToCurrentSelection").toString(),
              ProjectSelectionLinks::linkToCurrentSelection());
    EXPECT_EQ(values.size(), 2);

    // Read-only, and nothing else is there.
    EXPECT_EQ(call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                   {interface, QStringLiteral("titleOfCurrentSelection"),
                    QVariant::fromValue(QDBusVariant(QStringLiteral("x")))})
                  .errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"));
    EXPECT_EQ(get("password").errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"));
    EXPECT_EQ(call(interface, QStringLiteral("GetURL"), {42}).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_EQ(call(interface, QStringLiteral("Import"), {}).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));

    const QDBusMessage description =
        call(QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"), {});
    const QString xml = description.arguments().value(0).toString();
    EXPECT_TRUE(xml.contains("<interface name=\"info.vantorex.Zelmor2\">")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<property name=\"linkToCurrentSelection\" type=\"s\" access=\"read\"/>"));
}

TEST_F(ScriptingBusTest, CallersOfAnotherUserAreRefused)
{
    serve(::getuid() + 1);
    list->select({store.project("Home")}, false);
    const QDBusMessage refused = getURL("zelmor2://selectProjects/Work");
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    EXPECT_EQ(selectedTitles(), QStringList{"Home"});
    // The titles are this user's only.
    EXPECT_EQ(get("titleOfCurrentSelection").errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    EXPECT_EQ(call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"), {interface})
                  .errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
}

} // namespace
} // namespace linkstest
