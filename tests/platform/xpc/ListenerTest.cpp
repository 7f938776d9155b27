#include "platform/xpc/Listener.h"
#include "platform/xpc/DetailServiceNames.h"
#include "platform/xpc/ServiceConnection.h"

#include "tests/platform/xpc/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace platform::xpc;
using namespace std::chrono_literals;
using zelmor::test::waitUntil;

namespace {

const QString serviceName = QString::fromLatin1(detailService::serviceName);
const QString objectPath = QString::fromLatin1(detailService::objectPath);

ExportedInterface detailsInterface()
{
    return {QString::fromLatin1(detailService::interfaceName),
            {{QStringLiteral("getDetails"), QStringLiteral("ayi"), QStringLiteral("ay"), {}, {}}}};
}

// Answers getDetails with the bytes it got plus the pid, after a delay; or as told.
class EchoObject : public ExportedObject {
public:
    enum class Mode { Echo, Twice, Drop, Never, WrongType };
    Mode mode = Mode::Echo;
    int delayMs = 0;
    int calls = 0;
    std::vector<IncomingCall> kept;

    void invoke(const QString&, const IncomingCall& call) override
    {
        ++calls;
        const QByteArray answer =
            call.arguments().at(0).toByteArray() + QByteArray::number(call.arguments().at(1).toInt());
        switch (mode) {
        case Mode::Echo:
            QTimer::singleShot(delayMs, [call, answer] { call.reply({answer}); });
            break;
        case Mode::Twice:
            EXPECT_TRUE(call.reply({answer}));
            EXPECT_FALSE(call.reply({QByteArray("second")}));
            EXPECT_FALSE(call.replyWithError(QStringLiteral("org.example.Error"), QString()));
            break;
        case Mode::Drop:
            break;
        case Mode::Never:
            kept.push_back(call);
            break;
        case Mode::WrongType:
            call.reply({QStringLiteral("text")});
            break;
        }
    }
};

class Delegate : public ListenerDelegate {
public:
    std::shared_ptr<EchoObject> object = std::make_shared<EchoObject>();
    bool accept = true;
    int asked = 0;
    std::optional<uint> seenUid;
    std::optional<pid_t> seenPid;
    QString seenExecutable;

    bool shouldAcceptNewConnection(Listener&, Connection& connection) override
    {
        ++asked;
        seenUid = connection.effectiveUserIdentifier();
        seenPid = connection.processIdentifier();
        seenExecutable = connection.executablePath();
        if (!accept) return false;
        connection.setExportedInterface(detailsInterface());
        connection.setExportedObject(object);
        connection.resume();
        return true;
    }
};

class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isValid());
        listener =
            std::make_unique<Listener>(serviceName, objectPath, bus.connect(QStringLiteral("service")));
        listener->setDelegate(&delegate);
        ASSERT_TRUE(listener->resume());
        client = std::unique_ptr<ServiceConnection>(
            ServiceConnection::toDetailService(bus.connect(QStringLiteral("client"))));
    }

    ServiceConnection::DetailsResult getDetails(const QByteArray& details, qint32 pid,
                                                std::chrono::milliseconds timeout = 5s)
    {
        std::optional<ServiceConnection::DetailsResult> result;
        client->getDetails(details, pid, timeout, [&](const auto& r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 10000));
        return result.value_or(ServiceConnection::DetailsResult{});
    }

    zelmor::test::PrivateBus bus;
    Delegate delegate;
    std::unique_ptr<Listener> listener;
    std::unique_ptr<ServiceConnection> client;
};

} // namespace

TEST_F(ListenerTest, DelayedReplyReachesTheClientWithPeerCredentials)
{
    delegate.object->delayMs = 50;
    const auto result = getDetails("abc", 42);
    ASSERT_TRUE(result.details) << result.errorName.toStdString();
    EXPECT_EQ(*result.details, QByteArray("abc42"));

    EXPECT_EQ(delegate.seenUid, uint(::getuid()));
    EXPECT_EQ(delegate.seenPid, pid_t(QCoreApplication::applicationPid()));
    EXPECT_EQ(delegate.seenExecutable,
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());

    // The peer is decided once.
    EXPECT_TRUE(getDetails("x", 1).details);
    EXPECT_EQ(delegate.asked, 1);
}

TEST_F(ListenerTest, RefusedPeerGetsAccessDeniedAndNothingRuns)
{
    delegate.accept = false;
    for (int i = 0; i < 2; ++i) {
        const auto result = getDetails("abc", 42);
        EXPECT_FALSE(result.details);
        EXPECT_EQ(result.errorName, QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    }
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_EQ(delegate.object->calls, 0);
}

TEST_F(ListenerTest, CallsOfAnotherFormAreRefused)
{
    struct Case {
        const char* member;
        QVariantList arguments;
        const char* error;
    } cases[] = {
        {"getDetails", {QStringLiteral("not bytes"), 1}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"getDetails", {QByteArray("abc")}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"other", {}, "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    for (const auto& c : cases) {
        std::optional<ServiceConnection::Result> result;
        client->call(QString::fromLatin1(c.member), c.arguments, 5s, [&](const auto& r) { result = r; });
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->errorName, QString::fromLatin1(c.error)) << c.member;
    }
    EXPECT_EQ(delegate.object->calls, 0);
}

TEST_F(ListenerTest, EveryCallIsAnsweredExactlyOnce)
{
    delegate.object->mode = EchoObject::Mode::Twice;
    EXPECT_EQ(getDetails("a", 1).details, QByteArray("a1"));

    // Dropped without an answer: the client still hears, with an error.
    delegate.object->mode = EchoObject::Mode::Drop;
    const auto dropped = getDetails("a", 1);
    EXPECT_FALSE(dropped.details);
    EXPECT_EQ(dropped.errorName, QStringLiteral("org.freedesktop.DBus.Error.Failed"));
    EXPECT_EQ(listener->unansweredCallCount(), 0);
}

TEST_F(ListenerTest, ClientTimeOutAndReplyOfTheWrongForm)
{
    delegate.object->mode = EchoObject::Mode::Never;
    const auto late = getDetails("a", 1, 100ms);
    EXPECT_FALSE(late.details);
    EXPECT_EQ(late.errorName, QStringLiteral("org.freedesktop.DBus.Error.NoReply"));

    delegate.object->mode = EchoObject::Mode::WrongType;
    const auto wrong = getDetails("a", 1);
    EXPECT_FALSE(wrong.details);
    EXPECT_EQ(wrong.errorName, QStringLiteral("org.freedesktop.DBus.Error.InvalidSignature"));
}

TEST_F(ListenerTest, IdleOnlyWithoutUnansweredCalls)
{
    int idles = 0;
    QObject::connect(listener.get(), &Listener::idle, [&] { ++idles; });
    delegate.object->mode = EchoObject::Mode::Never;
    listener->setIdleTimeout(100ms);
    client->getDetails("a", 1, 10s, [](const auto&) {});
    ASSERT_TRUE(waitUntil([&] { return delegate.object->calls == 1; }));
    QTest::qWait(300);
    EXPECT_EQ(idles, 0);
    delegate.object->kept.front().reply({QByteArray("done")});
    delegate.object->kept.clear();
    EXPECT_TRUE(waitUntil([&] { return idles == 1; }, 2000));
}

TEST_F(ListenerTest, SecondInstanceCannotTakeTheName)
{
    Listener second(serviceName, objectPath, bus.connect(QStringLiteral("second")));
    EXPECT_FALSE(second.resume());
    listener->invalidate();
    EXPECT_TRUE(second.resume());
}

// The bus starts a service program on the first call, from an activation file.
ZELMOR_TEST_CHILD_MODE("echo-service", [](const QStringList&) {
    Delegate delegate;
    Listener listener(serviceName, objectPath, QDBusConnection::sessionBus());
    listener.setDelegate(&delegate);
    if (!listener.resume()) return 2;
    listener.setIdleTimeout(500ms);
    QObject::connect(&listener, &Listener::idle, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
});

TEST(ServiceActivation, FirstCallStartsTheServiceWhichExitsWhenIdle)
{
    QTemporaryDir services;
    QFile file(services.filePath(serviceName + QStringLiteral(".service")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 --zelmor-child=echo-service\n")
                   .arg(serviceName, QCoreApplication::applicationFilePath())
                   .toUtf8());
    file.close();
    zelmor::test::PrivateBus bus({services.path()});
    ASSERT_TRUE(bus.isValid());
    QDBusConnection connection = bus.connect(QStringLiteral("client"));
    ASSERT_FALSE(connection.interface()->isServiceRegistered(serviceName).value());

    std::unique_ptr<ServiceConnection> client(ServiceConnection::toDetailService(connection));
    std::optional<ServiceConnection::DetailsResult> result;
    client->getDetails("on demand", 7, 20s, [&](const auto& r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }, 25000));
    EXPECT_EQ(result->details, QByteArray("on demand7")) << result->errorName.toStdString();

    EXPECT_TRUE(
        waitUntil([&] { return !connection.interface()->isServiceRegistered(serviceName).value(); }, 10000));
}
