#include "platform/appleevents/LinuxBackend.h"
#include "platform/appleevents/Application.h"
#include "platform/appleevents/EventCoding.h"
#include "platform/appleevents/ScriptableApplication.h"
#include "platform/foundation/UserDefaults.h"

#include "tests/platform/xpc/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>
#include <QTimer>

using namespace platform::appleevents;
using namespace std::chrono_literals;

namespace {

const ScriptingTerm windows(QStringLiteral("windows"), fourCharCode("cwin"));

// An application that offers our scripting interface, answering from an object model.
class ScriptingObject : public QDBusVirtualObject {
public:
    explicit ScriptingObject(ScriptableApplication& app) : m_app(app) {}

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String(LinuxBackend::handleEventMethod) ||
            message.arguments().size() != 1)
            return false;
        const auto event = coding::decodeEvent(message.arguments().constFirst().toByteArray());
        const Reply reply = event ? m_app.handle(*event) : Reply::failure(errors::coercionFailed);
        if (event && event->eventClass == fourCharCode("slow")) QThread::msleep(1500);
        connection.send(message.createReply(QVariantList{coding::encodeReply(reply)}));
        return true;
    }

    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"%1\"><method name=\"%2\"><arg type=\"ay\" direction=\"in\"/>"
                              "<arg type=\"ay\" direction=\"out\"/></method></interface>")
            .arg(QLatin1String(LinuxBackend::scriptingInterface),
                 QLatin1String(LinuxBackend::handleEventMethod));
    }

private:
    ScriptableApplication& m_app;
};

ZELMOR_TEST_CHILD_MODE("scriptable-app", [](const QStringList& args) {
    // args: bus address, bus name, "scripting" or "plain"
    QDBusConnection bus = QDBusConnection::connectToBus(args.value(0), QStringLiteral("app"));
    ScriptableApplication app(args.value(1), pid_t(QCoreApplication::applicationPid()));
    app.root()->addElement(windows, ScriptableObject::create()->setName(QStringLiteral("Draft")));
    app.setCommandHandler(fourCharCode("Zlmr"), fourCharCode("Gpat"), [](const auto&) {
        return Reply::success(
            Value::list({Value::string(QStringLiteral("Notes")), Value::string(QStringLiteral("Draft"))}));
    });
    app.setCommandHandler(fourCharCode("slow"), fourCharCode("slow"),
                          [](const auto&) { return Reply::success({}); });
    ScriptingObject object(app);
    if (args.value(2) == QLatin1String("scripting") &&
        !bus.registerVirtualObject(QString::fromLatin1(LinuxBackend::scriptingObjectPath), &object))
        return 2;
    if (!bus.registerService(args.value(1))) return 3;
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
});

class LinuxBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isValid());
        connection = bus.connect(QStringLiteral("client"));
        ASSERT_TRUE(connection.isConnected());
        linuxBackend = std::make_shared<LinuxBackend>(connection, [this] { return denied; });
        setBackend(linuxBackend);
        setDefaultTimeout(1000ms);
    }
    void TearDown() override
    {
        setBackend(nullptr);
        for (auto& child : children) {
            child->kill();
            child->waitForFinished();
        }
    }

    pid_t startApplication(const QString& name, const char* mode)
    {
        auto child = std::make_unique<QProcess>();
        zelmor::test::startChild(*child, QStringLiteral("scriptable-app"),
                                 {bus.address(), name, QString::fromLatin1(mode)});
        EXPECT_TRUE(zelmor::test::waitUntil(
            [&] { return connection.interface()->isServiceRegistered(name).value(); }, 10000));
        const pid_t pid = pid_t(child->processId());
        children.push_back(std::move(child));
        return pid;
    }

    zelmor::test::PrivateBus bus;
    QDBusConnection connection{QString()};
    std::shared_ptr<LinuxBackend> linuxBackend;
    QStringList denied;
    std::vector<std::unique_ptr<QProcess>> children;
};

} // namespace

TEST_F(LinuxBackendTest, ReachesApplicationsByIdentifierAndByProcess)
{
    const pid_t pid = startApplication(QStringLiteral("org.example.Writer"), "scripting");

    const auto byName = Application::withIdentifier(QStringLiteral("org.example.Writer"));
    EXPECT_TRUE(byName.isRunning());
    EXPECT_EQ(byName.get(ObjectLocator().elementAtIndex(windows, 1).property("name")).string(),
              QStringLiteral("Draft"));

    const auto byPid = Application::withProcessIdentifier(pid);
    EXPECT_TRUE(byPid.isRunning());
    EXPECT_EQ(byPid.sendCommand(fourCharCode("Zlmr"), fourCharCode("Gpat")).result,
              Value::list({Value::string(QStringLiteral("Notes")), Value::string(QStringLiteral("Draft"))}));
    EXPECT_EQ(byPid.get(ObjectLocator().elementAtIndex(windows, 2)).error, errors::noSuchObject);
}

TEST_F(LinuxBackendTest, OthersAnswerAsNotRunning)
{
    const pid_t plain = startApplication(QStringLiteral("org.example.Plain"), "plain");
    for (const auto& app : {Application::withIdentifier(QStringLiteral("org.example.Plain")),
                            Application::withProcessIdentifier(plain),
                            Application::withIdentifier(QStringLiteral("org.example.Absent")),
                            Application::withIdentifier(QStringLiteral("not a bus name")),
                            Application::withProcessIdentifier(pid_t(QCoreApplication::applicationPid()))}) {
        EXPECT_FALSE(app.isRunning()) << app.address().description().toStdString();
        EXPECT_EQ(app.get(ObjectLocator()).error, errors::processNotFound);
    }
}

TEST_F(LinuxBackendTest, TimesOut)
{
    startApplication(QStringLiteral("org.example.Writer"), "scripting");
    auto app = Application::withIdentifier(QStringLiteral("org.example.Writer"));
    app.setTimeout(200ms);
    EXPECT_EQ(app.sendCommand(fourCharCode("slow"), fourCharCode("slow")).error, errors::timedOut);
}

TEST_F(LinuxBackendTest, ConsentIsGrantedUnlessDenied)
{
    denied = {QStringLiteral("org.example.Denied")};
    EXPECT_EQ(linuxBackend->automationConsent(QStringLiteral("org.example.Writer"), typeWildCard,
                                              typeWildCard, false),
              errors::noError);
    EXPECT_EQ(linuxBackend->automationConsent(QStringLiteral("org.example.Denied"), typeWildCard,
                                              typeWildCard, false),
              errors::notPermitted);
}

TEST_F(LinuxBackendTest, DeniedIdentifiersComeFromTheStandardDefaults)
{
    LinuxBackend fromDefaults(connection);
    EXPECT_EQ(fromDefaults.automationConsent(QStringLiteral("org.example.Denied"), typeWildCard, typeWildCard,
                                             false),
              errors::noError);
    platform::UserDefaults::standard()->set(QString::fromLatin1(LinuxBackend::deniedIdentifiersKey),
                                            QVariantList{QStringLiteral("org.example.Denied"), qint64(3)});
    EXPECT_EQ(fromDefaults.automationConsent(QStringLiteral("org.example.Denied"), typeWildCard, typeWildCard,
                                             false),
              errors::notPermitted);
    EXPECT_EQ(fromDefaults.automationConsent(QStringLiteral("org.example.Other"), typeWildCard, typeWildCard,
                                             false),
              errors::noError);
}
