#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/InfoLogger.h"
#include "components/ui/InfoLoggerCallDetector.h"
#include "components/ui/InfoLoggerExtractor.h"
#include "components/ui/XPCDetailServiceClient.h"
#include "platform/appleevents/EventCoding.h"
#include "platform/appleevents/LinuxBackend.h"
#include "platform/appleevents/ScriptableApplication.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TestClock.h"
#include "platform/xpc/DetailServiceNames.h"
#include "shared/ZRActivity.h"

#include "tests/platform/xpc/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace platform::appleevents;
using namespace ZelmorUI;
using zelmor::test::waitUntil;

namespace {

const QString notes = QStringLiteral("org.example.Notes");
const QString draftPath = QStringLiteral("/home/me/Draft.md");

// A scripting application that answers the get-paths event with its front document.
class NotesScripting : public QDBusVirtualObject {
public:
    explicit NotesScripting(ScriptableApplication& app) : m_app(app) {}

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != QLatin1String(LinuxBackend::handleEventMethod) ||
            message.arguments().size() != 1)
            return false;
        const auto event = coding::decodeEvent(message.arguments().constFirst().toByteArray());
        const Reply reply = event ? m_app.handle(*event) : Reply::failure(errors::coercionFailed);
        connection.send(message.createReply(QVariantList{coding::encodeReply(reply)}));
        return true;
    }
    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"%1\"/>")
            .arg(QLatin1String(LinuxBackend::scriptingInterface));
    }

private:
    ScriptableApplication& m_app;
};

} // namespace

ZELMOR_TEST_CHILD_MODE("opted-in-notes", [](const QStringList& args) {
    QDBusConnection bus = QDBusConnection::connectToBus(args.value(0), QStringLiteral("notes"));
    ScriptableApplication app(notes, pid_t(QCoreApplication::applicationPid()));
    app.setCommandHandler(fourCharCode("Zlmr"), fourCharCode("Gpat"),
                          [](const auto&) { return Reply::success(Value::string(draftPath)); });
    NotesScripting object(app);
    if (!bus.registerVirtualObject(QString::fromLatin1(LinuxBackend::scriptingObjectPath), &object)) return 2;
    if (!bus.registerService(notes)) return 3;
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
});

namespace {

// The notes application in front, with the title its window shows.
class NotesInFront : public InfoLoggerExtractor {
public:
    explicit NotesInFront(qint32 pid) : m_pid(pid) {}
    QSet<QString> noAccessibilityApplicationBundleIdentifiers() override { return {}; }
    std::shared_ptr<ZRActivity> getCurrentActivity() override
    {
        platform::workspace::RunningApplication app;
        app.processIdentifier = m_pid;
        app.bundleIdentifier = notes;
        app.localizedName = QStringLiteral("Notes");
        return std::make_shared<ZRActivity>(platform::workspace::makeRunningApplication(app));
    }
    void callInfoExtractorFor(ZRActivity& activity) override
    {
        activity.details()->setWindowTitle(QStringLiteral("Draft"));
    }
    void relaunchWithDelay(double, const QVariantMap&) override {}
    InfoLoggerAccessibilityStatsProvider* accessibilityStatsProvider() override { return nullptr; }

private:
    qint32 m_pid;
};

// Tells the test when a sample came back filled from the service.
class FilledSampleWatch : public InfoLoggerCallDetector {
public:
    bool hasRunningCall() override { return false; }
    std::optional<QString> descriptionOfRunningCalls() override { return std::nullopt; }
    void updateCallStatusForActivity(ZRActivity* activity) override
    {
        QMutexLocker locker(&mutex);
        sawThread = QThread::currentThread();
        if (activity && activity->details() && activity->details()->documentPath() == draftPath)
            filled = true;
    }
    bool sawFilled()
    {
        QMutexLocker locker(&mutex);
        return filled;
    }

    QMutex mutex;
    bool filled = false;
    QThread* sawThread = nullptr;
};

} // namespace

TEST(DetailServiceEndToEnd, AnOptedInApplicationsPathIsWrittenIntoTheStoredActivity)
{
    // The application's desktop entry opts in; the service finds it by the program its Exec names.
    const QString entry =
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/org.example.Notes.desktop");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).path()));
    QFile desktopFile(entry);
    ASSERT_TRUE(desktopFile.open(QIODevice::WriteOnly));
    desktopFile.write("[Desktop Entry]\nType=Application\nName=Notes\nExec=" +
                      QCoreApplication::applicationFilePath().toUtf8() +
                      " %U\nX-ZLMRSupportsAppleEventsBasedTracking=true\n");
    desktopFile.close();

    // The service program as the bus starts it, letting this test program call as the tracker.
    QTemporaryDir services;
    QFile templateFile(QStringLiteral(ZELMOR_SERVICE_ACTIVATION_TEMPLATE));
    ASSERT_TRUE(templateFile.open(QIODevice::ReadOnly));
    QString activation = QString::fromUtf8(templateFile.readAll());
    activation.replace(QStringLiteral("@ZELMOR_SERVICE_EXEC@"), QStringLiteral(ZELMOR_SERVICE_PROGRAM) +
                                                                    QStringLiteral(" --allowed-caller=") +
                                                                    QCoreApplication::applicationFilePath());
    const QString serviceName = QString::fromLatin1(platform::xpc::detailService::serviceName);
    QFile activationFile(services.filePath(serviceName + QStringLiteral(".service")));
    ASSERT_TRUE(activationFile.open(QIODevice::WriteOnly));
    activationFile.write(activation.toUtf8());
    activationFile.close();

    zelmor::test::PrivateBus bus({services.path()});
    ASSERT_TRUE(bus.isValid());
    QDBusConnection watcher = bus.connect(QStringLiteral("watcher"));

    QProcess notesApp;
    zelmor::test::startChild(notesApp, QStringLiteral("opted-in-notes"), {bus.address()});
    ASSERT_TRUE(waitUntil([&] { return watcher.interface()->isServiceRegistered(notes).value(); }, 10000));

    auto wrapper = DatabaseWrapper::sharedInstance();
    ASSERT_TRUE(wrapper);
    NotesInFront extractor(qint32(notesApp.processId()));
    FilledSampleWatch watch;
    const QDateTime started = QDateTime::currentDateTimeUtc();
    {
        InfoLogger logger; // its own thread, writing through DatabaseWrapper.sharedInstance
        logger.setDetailServiceClient(
            std::make_shared<XPCDetailServiceClient>(bus.connect(QStringLiteral("tracker"))));
        logger.setInfoExtractor(&extractor);
        logger.setCallDetector(&watch);
        logger.setIdleTimeSource([] { return std::optional<double>(0.0); });
        logger.setSamplingInterval(0.1);
        bool flushed = false;
        QObject::connect(&logger, &InfoLogger::flushFinished, [&] { flushed = true; });
        logger.setShouldTrack(true);

        // The first request starts the service; it may miss its second.
        EXPECT_TRUE(waitUntil([&] { return watch.sawFilled(); }, 30000));
        EXPECT_TRUE(watcher.interface()->isServiceRegistered(serviceName).value());
        ASSERT_TRUE(logger.prepareForShutdown());
        ASSERT_TRUE(waitUntil([&] { return flushed; }));
    }
    EXPECT_NE(watch.sawThread, QThread::currentThread()); // never on the main thread
    notesApp.kill();
    notesApp.waitForFinished();

    const double from = ZelmorDatabase::referenceSecondsFromDateTime(started.addSecs(-1));
    const auto rows = wrapper->db()->appActivities({from, from + 3600});
    ASSERT_FALSE(rows.empty());
    const auto& last = rows.back();
    EXPECT_EQ(last.bundleIdentifier, notes);
    EXPECT_EQ(last.windowTitle, QStringLiteral("Draft"));
    EXPECT_EQ(last.path, draftPath);
}

// A detail service that is not installed fails every sample: the loop logs it
// once and leaves the bus alone for longer and longer, counting what it skipped.
TEST(DetailServiceEndToEnd, AServiceThatIsNotInstalledIsLoggedOnceAndAskedLessAndLess)
{
    zelmor::test::PrivateBus bus; // knows no activation file
    ASSERT_TRUE(bus.isValid());
    platform::log::install(QStringLiteral("NotInstalledTest"));
    platform::TestClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 0), Qt::UTC));
    XPCDetailServiceClient client(bus.connect(QStringLiteral("tracker")));
    client.setClock(&clock);

    ZRActivityDetails details;
    details.setWindowTitle(QStringLiteral("Draft"));
    int sent = 0;
    for (int second = 0; second < 120; ++second) {
        const qint64 skippedBefore = client.skippedRequestCount();
        EXPECT_FALSE(client.getDetails(details, 4242, std::chrono::seconds(10)));
        if (client.skippedRequestCount() == skippedBefore) ++sent;
        clock.advance(std::chrono::seconds(1));
    }
    EXPECT_EQ(sent, 7) << "asked at 0, 1, 3, 7, 15, 31 and 63 s";
    EXPECT_EQ(client.skippedRequestCount(), 120 - 7);

    QFile log(platform::log::logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_EQ(text.count("The call to the detail service failed: org.freedesktop.DBus.Error.ServiceUnknown"),
              1)
        << text.constData();
    EXPECT_EQ(text.count("The detail service failed:"), 1) << text.constData();
}
