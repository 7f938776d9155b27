#include "service/InfoExtractorService.h"
#include "service/ServiceDelegate.h"
#include "service/ZRAppleScriptInfoExtractorRegistry.h"
#include "service/ZRZelmorCustomInfoExtractor.h"
#include "shared/ZRActivityDetails.h"

#include "tests/platform/xpc/PrivateBus.h"
#include "tests/service/FakeWorkspace.h"
#include "tests/support/TestSupport.h"

#include "platform/appleevents/EventCoding.h"
#include "platform/appleevents/InMemoryBackend.h"
#include "platform/appleevents/LinuxBackend.h"
#include "platform/xpc/DetailServiceNames.h"
#include "platform/xpc/Listener.h"
#include "platform/xpc/ServiceConnection.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace platform::appleevents;
using namespace std::chrono_literals;
using platform::xpc::ServiceConnection;
using zelmor::test::waitUntil;

namespace {

const QString serviceName = QString::fromLatin1(platform::xpc::detailService::serviceName);

ZRActivityDetails sentDetails()
{
    ZRActivityDetails details;
    details.setWindowTitle(QStringLiteral("Draft – Notes"));
    details.setDocumentPath(QStringLiteral("/home/me/draft.md"));
    details.setPathComponents(QStringList{"Inbox"});
    details.setPrivateActivity(true);
    return details;
}

ServiceConnection::DetailsResult request(ServiceConnection& client, const QByteArray& details, qint32 pid)
{
    std::optional<ServiceConnection::DetailsResult> result;
    client.getDetails(details, pid, 20s, [&](const auto& r) { result = r; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 25000));
    return result.value_or(ServiceConnection::DetailsResult{});
}

ZRActivityDetails decoded(const ServiceConnection::DetailsResult& result)
{
    EXPECT_TRUE(result.details) << result.errorName.toStdString() << " " << result.errorMessage.toStdString();
    return ZRActivityDetails::decode(result.details.value_or(QByteArray())).value_or(ZRActivityDetails());
}

// The service in this process, on a private bus, with in-memory applications.
class InProcessServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isValid());
        ZRAppleScriptInfoExtractorRegistry::resetForTesting();
        ZRZelmorCustomInfoExtractor::load();
        setBackend(backend);
        setDefaultTimeout(2s);
        // Deadlines have a test of their own; here they must not cut a slow machine short.
        InfoExtractorService::setRequestTimeout(10s);
        ServiceWorkspace::setShared(workspace);
        listener = std::make_unique<platform::xpc::Listener>(
            serviceName, QString::fromLatin1(platform::xpc::detailService::objectPath),
            bus.connect(QStringLiteral("service")));
        listener->setDelegate(&delegate);
        ASSERT_TRUE(listener->resume());
    }
    void TearDown() override
    {
        listener.reset();
        EXPECT_TRUE(waitUntil([] { return !ZRAppleScriptInfoExtractorRegistry::isConsentQueryInFlight(); }));
        setBackend(nullptr);
        ServiceWorkspace::setShared(nullptr);
        ZRAppleScriptInfoExtractorRegistry::resetForTesting();
    }

    zelmor::test::PrivateBus bus;
    std::shared_ptr<InMemoryBackend> backend = std::make_shared<InMemoryBackend>();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    ServiceDelegate delegate{QStringList{QCoreApplication::applicationFilePath()}};
    std::unique_ptr<platform::xpc::Listener> listener;
};

} // namespace

TEST_F(InProcessServiceTest, RequestsFromTwoConnectionsRunOneAfterTheOther)
{
    struct Span {
        qint64 start, end;
        int pid;
    };
    std::vector<Span> spans;
    QElapsedTimer clock;
    clock.start();
    for (const pid_t pid : {201, 202}) {
        workspace->addApplication(pid, QStringLiteral("net.shinyfrog.bear"));
        auto app = std::make_shared<ScriptableApplication>(QStringLiteral("net.shinyfrog.bear"), pid);
        app->setCommandHandler(
            fourCharCode("Zlmr"), fourCharCode("Gpat"), [&spans, &clock, pid](const auto&) {
                const qint64 start = clock.elapsed();
                QThread::msleep(150);
                spans.push_back({start, clock.elapsed(), pid});
                return Reply::success(Value::list({Value::string(QStringLiteral("Note %1").arg(pid))}));
            });
        backend->addApplication(app);
    }

    std::unique_ptr<ServiceConnection> first(
        ServiceConnection::toDetailService(bus.connect(QStringLiteral("first"))));
    std::unique_ptr<ServiceConnection> second(
        ServiceConnection::toDetailService(bus.connect(QStringLiteral("second"))));
    std::vector<std::pair<int, ZRActivityDetails>> replies;
    first->getDetails(ZRActivityDetails().encode(), 201, 10s, [&](const auto& r) {
        replies.push_back({201, decoded(r)});
    });
    second->getDetails(ZRActivityDetails().encode(), 202, 10s, [&](const auto& r) {
        replies.push_back({202, decoded(r)});
    });
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 2; }, 10000));

    ASSERT_EQ(spans.size(), 2u);
    EXPECT_GE(spans[1].start, spans[0].end); // never both at once
    // Two connections reach the service in whichever order the bus delivers them;
    // each is answered in the order it was served.
    EXPECT_EQ(replies[0].first, spans[0].pid);
    EXPECT_EQ(replies[1].first, spans[1].pid);
    for (const auto& [pid, details] : replies) {
        EXPECT_EQ(details.pathComponents(), QStringList{QStringLiteral("Note %1").arg(pid)});
        EXPECT_EQ(details.automationConsentState(), ZRAutomationConsentState::granted);
    }
}

// A request still queued when its deadline passes (its caller has stopped
// waiting) is answered at once, unchanged, without asking the application.
TEST_F(InProcessServiceTest, ARequestPastItsDeadlineIsAnsweredUnchangedWithoutAskingTheApplication)
{
    workspace->addApplication(204, QStringLiteral("net.shinyfrog.bear"));
    auto app = std::make_shared<ScriptableApplication>(QStringLiteral("net.shinyfrog.bear"), 204);
    app->setCommandHandler(fourCharCode("Zlmr"), fourCharCode("Gpat"), [](const auto&) {
        return Reply::success(Value::list({Value::string(QStringLiteral("Note"))}));
    });
    backend->addApplication(app);
    std::unique_ptr<ServiceConnection> client(
        ServiceConnection::toDetailService(bus.connect(QStringLiteral("client"))));

    InfoExtractorService::setRequestTimeout(0ms);
    EXPECT_EQ(decoded(request(*client, sentDetails().encode(), 204)), sentDetails());
    EXPECT_TRUE(app->receivedEvents().isEmpty());

    InfoExtractorService::setRequestTimeout(10s);
    EXPECT_EQ(decoded(request(*client, sentDetails().encode(), 204)).pathComponents(),
              QStringList{QStringLiteral("Note")});
    EXPECT_EQ(app->receivedEvents().size(), 1);
}

TEST_F(InProcessServiceTest, UnknownApplicationAndUnservedApplication)
{
    std::unique_ptr<ServiceConnection> client(
        ServiceConnection::toDetailService(bus.connect(QStringLiteral("client"))));
    // A process id no application has: the details come back as they went.
    EXPECT_EQ(decoded(request(*client, sentDetails().encode(), 999999)), sentDetails());

    // An application no extractor serves: only the flag changes.
    workspace->addApplication(203, QStringLiteral("org.example.Plain"));
    ZRActivityDetails expected = sentDetails();
    expected.setNoInfoExtractorFound(true);
    EXPECT_EQ(decoded(request(*client, sentDetails().encode(), 203)), expected);
}

// A scriptable application on the bus, for the service program to reach.
namespace {

class NotesObject : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String(LinuxBackend::handleEventMethod)) return false;
        const auto event = coding::decodeEvent(message.arguments().value(0).toByteArray());
        Reply reply = Reply::failure(errors::eventNotHandled);
        if (event && event->eventClass == fourCharCode("Zlmr") && event->eventId == fourCharCode("Gpat"))
            reply = Reply::success(Value::list(
                {Value::string(QStringLiteral("Notes")), Value::string(QStringLiteral("Draft"))}));
        connection.send(message.createReply(QVariantList{coding::encodeReply(reply)}));
        return true;
    }
    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"%1\"/>")
            .arg(QLatin1String(LinuxBackend::scriptingInterface));
    }
};

} // namespace

ZELMOR_TEST_CHILD_MODE("notes-app", [](const QStringList& args) {
    QDBusConnection bus = QDBusConnection::connectToBus(args.value(0), QStringLiteral("notes"));
    NotesObject object;
    if (!bus.registerVirtualObject(QString::fromLatin1(LinuxBackend::scriptingObjectPath), &object)) return 2;
    if (!bus.registerService(QStringLiteral("org.example.Notes"))) return 3;
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
});

namespace {

// The service program as the bus starts it, from an activation file.
class ServiceProgramTest : public ::testing::Test {
protected:
    void startBus(const QString& serviceDirectory)
    {
        bus = std::make_unique<zelmor::test::PrivateBus>(QStringList{serviceDirectory});
        ASSERT_TRUE(bus->isValid());
        connection = bus->connect(QStringLiteral("client"));
        client.reset(ServiceConnection::toDetailService(connection));
    }

    // An activation file from the installed template, letting this test program call.
    QString writeActivationFile()
    {
        QFile templateFile(QStringLiteral(ZELMOR_SERVICE_ACTIVATION_TEMPLATE));
        EXPECT_TRUE(templateFile.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(templateFile.readAll());
        text.replace(QStringLiteral("@ZELMOR_SERVICE_EXEC@"), QStringLiteral(ZELMOR_SERVICE_PROGRAM) +
                                                                  QStringLiteral(" --allowed-caller=") +
                                                                  QCoreApplication::applicationFilePath());
        QFile file(services.filePath(serviceName + QStringLiteral(".service")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return services.path();
    }

    bool serviceRuns() { return connection.interface()->isServiceRegistered(serviceName).value(); }

    void TearDown() override
    {
        for (auto& child : children) {
            child->kill();
            child->waitForFinished();
        }
        client.reset();
        // Stop the started service with its bus.
        bus.reset();
    }

    QTemporaryDir services;
    std::unique_ptr<zelmor::test::PrivateBus> bus;
    QDBusConnection connection{QString()};
    std::unique_ptr<ServiceConnection> client;
    std::vector<std::unique_ptr<QProcess>> children;
};

} // namespace

TEST_F(ServiceProgramTest, StartedOnDemandAndAnswersAnEndedProcessUnchanged)
{
    startBus(writeActivationFile());
    ASSERT_FALSE(serviceRuns());

    // A process that has just ended.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished());
    const qint32 pid = qint32(ended.processId());

    const auto result = request(*client, sentDetails().encode(), pid > 0 ? pid : 999999);
    EXPECT_EQ(decoded(result), sentDetails());
    EXPECT_TRUE(serviceRuns());
}

TEST_F(ServiceProgramTest, RefusesRecordsThatDoNotDecode)
{
    startBus(writeActivationFile());
    QCborMap wrongType;
    wrongType.insert(QStringLiteral("windowTitle"), 5);
    QCborMap wrongList;
    wrongList.insert(QStringLiteral("pathComponents"),
                     QCborArray({QCborValue(QStringLiteral("a")), QCborValue(1)}));
    for (const QByteArray& bad :
         {wrongType.toCborValue().toCbor(), wrongList.toCborValue().toCbor(), QByteArray("x")}) {
        const auto result = request(*client, bad, 1);
        EXPECT_FALSE(result.details);
        EXPECT_EQ(result.errorName, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    }
}

TEST_F(ServiceProgramTest, RefusesCallersOtherThanTheTracker)
{
    // The build tree's activation file: only the tracker beside the service may call.
    startBus(QStringLiteral(ZELMOR_SERVICE_ACTIVATION_DIR));
    const auto result = request(*client, sentDetails().encode(), 1);
    EXPECT_FALSE(result.details);
    EXPECT_EQ(result.errorName, QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
}

TEST_F(ServiceProgramTest, FillsDetailsFromAnOptedInApplication)
{
    // The application's desktop entry opts in; the workspace finds it by the
    // program its Exec names.
    const QString entry =
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/org.example.Notes.desktop");
    QDir().mkpath(QFileInfo(entry).path());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Notes\nExec=" +
               QCoreApplication::applicationFilePath().toUtf8() +
               " %U\nX-ZLMRSupportsAppleEventsBasedTracking=true\n");
    file.close();

    startBus(writeActivationFile());
    auto child = std::make_unique<QProcess>();
    zelmor::test::startChild(*child, QStringLiteral("notes-app"), {bus->address()});
    ASSERT_TRUE(waitUntil(
        [&] {
            return connection.interface()->isServiceRegistered(QStringLiteral("org.example.Notes")).value();
        },
        10000));
    const qint32 pid = qint32(child->processId());
    children.push_back(std::move(child));

    ZRActivityDetails details;
    details.setWindowTitle(QStringLiteral("Draft"));
    const ZRActivityDetails filled = decoded(request(*client, details.encode(), pid));
    EXPECT_EQ(filled.pathComponents(), QStringList({"Notes", "Draft"}));
    EXPECT_EQ(filled.automationConsentState(), ZRAutomationConsentState::granted);
    EXPECT_FALSE(filled.noInfoExtractorFound());
    EXPECT_EQ(filled.windowTitle(), QStringLiteral("Draft"));
}
