#include "CallDetectorTestSupport.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/FeatureLevel.h"
#include "components/database/UserNotificationCenter.h"
#include "components/ui/SupportRequests.h"

#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using CallProperties = RunningCallDetector::CallProperties;
using Response = ZelmorDatabase::UserNotificationActionResponse;

namespace {

const QString category = QStringLiteral("info.vantorex.Zelmor2.callEnded");

class CallEndedNotificationTest : public CallDetectorTest {
protected:
    // A Zoom call of 754.3 s that started at a fraction of a second.
    CallProperties zoomCall(std::optional<QString> meetingTitle = std::nullopt) const
    {
        CallProperties call;
        call.startedAt = clock.now().addMSecs(-754300 - 400);
        call.lastSeen = clock.now().addMSecs(-400);
        call.metadata.serviceName = QStringLiteral("Zoom");
        call.metadata.appName = QStringLiteral("zoom.us");
        call.metadata.meetingTitle = std::move(meetingTitle);
        return call;
    }

    // Delivers the call's notification and returns the backend's id for it.
    quint32 deliver(const CallProperties& call)
    {
        RunningCallDetector::presentCallEndedNotification(call, QStringLiteral("us.zoom.xos"));
        EXPECT_FALSE(notifications->deliveries().isEmpty());
        return notifications->deliveries().isEmpty() ? 0 : notifications->deliveries().last().id;
    }

    // Delivers a notification of the category with this user info, as a damaged
    // or foreign one would have arrived.
    quint32 deliverUserInfo(const QVariantMap& userInfo)
    {
        ZelmorDatabase::UserNotification notification;
        notification.categoryIdentifier = category;
        notification.userInfo = userInfo;
        ZelmorDatabase::UserNotificationCenter::sharedInstance().deliver(notification, false);
        return notifications->deliveries().last().id;
    }

    QStringList supportRequestFolders() const
    {
        return QDir(ZelmorUI::SupportRequests::defaultDirectory())
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    static QString readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace

TEST_F(CallEndedNotificationTest, TheNotificationTellsTheCallAndCarriesItsRecord)
{
    const CallProperties call = zoomCall();
    deliver(call);
    deliver(zoomCall(QStringLiteral("Standup")));

    ASSERT_EQ(notifications->deliveries().size(), 2);
    const auto& delivery = notifications->deliveries().first();
    EXPECT_EQ(delivery.notification.title, QStringLiteral("Zoom call has ended (12m)"));
    EXPECT_EQ(notifications->deliveries().last().notification.title,
              QStringLiteral("Zoom call has ended (12m): Standup"));
    EXPECT_EQ(delivery.notification.body, QStringLiteral("Click here to record time for this call."));
    EXPECT_EQ(delivery.notification.soundName, std::nullopt);
    EXPECT_EQ(delivery.notification.categoryIdentifier, category);
    EXPECT_EQ(delivery.actions,
              (QList<platform::notifications::Action>{
                  {QStringLiteral("createTaskForCall"), QStringLiteral("Create Time Entry")},
                  {QStringLiteral("reportFalsePositive"), QStringLiteral("Report False Positive")},
                  {QStringLiteral("doNotAskAgain"), QStringLiteral("Don\u2019t Ask Again")}}));

    const QVariantMap& userInfo = delivery.notification.userInfo;
    EXPECT_EQ(userInfo.value(QStringLiteral("bundleIdentifier")), QStringLiteral("us.zoom.xos"));
    const QVariant record = userInfo.value(QStringLiteral("callProperties"));
    ASSERT_EQ(record.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(CallProperties::decodeJSON(record.toByteArray()), call);

    const auto events = eventsNamed(QStringLiteral("RunningCallDetector.presentCallEndedNotification"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].attributes,
              (QVariantMap{{QStringLiteral("bundleIdentifier"), QStringLiteral("us.zoom.xos")},
                           {QStringLiteral("effectiveServiceName"), QStringLiteral("Zoom")},
                           {QStringLiteral("duration"), 800.0}}));

    preferences().setPlaySoundWhenMeetingDetected(true);
    deliver(call);
    EXPECT_EQ(notifications->deliveries().last().notification.soundName,
              platform::notifications::Notification::defaultSoundName());
}

TEST_F(CallEndedNotificationTest, ACallWithoutEffectiveServiceNameIsNeitherNotifiedNorEdited)
{
    CallProperties call = zoomCall();
    call.metadata.serviceName.reset(); // an unknown application, audio not recorded separately
    RunningCallDetector::presentCallEndedNotification(call, QStringLiteral("org.example.Talk"));
    RunningCallDetector::presentEditorForCall(call, QStringLiteral("org.example.Talk"));
    EXPECT_TRUE(notifications->deliveries().isEmpty());
    EXPECT_TRUE(editor->shown.empty());
    QMutexLocker lock(&eventsMutex);
    EXPECT_TRUE(events.empty());
}

TEST_F(CallEndedNotificationTest, TheEditorIsPrefilledAndSavesTheEntryWithProvenance)
{
    // An earlier entry of the same meeting, in a project.
    int64_t projectID = 0;
    wrapper->db()->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
        projectID = m.insertProject(std::nullopt, QStringLiteral("Client work"), std::nullopt,
                                    QStringLiteral("#336699"), 0, false, std::nullopt, {})
                        .id;
        ZelmorUI::TaskActivityDescriptor earlier;
        earlier.startDate = ZelmorDatabase::referenceSecondsFromDateTime(clock.now().addDays(-7));
        earlier.endDate = earlier.startDate + 1800;
        earlier.projectID = projectID;
        earlier.provenanceMetadata.meetingService = QStringLiteral("Zoom");
        earlier.provenanceMetadata.meetingTitle = QStringLiteral("Standup");
        ZelmorUI::createTaskActivity(m, earlier, true);
    });

    const CallProperties call = zoomCall(QStringLiteral("Standup"));
    const quint32 id = deliver(call);
    notifications->invokeAction(id, QStringLiteral("createTaskForCall"));

    ASSERT_EQ(editor->shown.size(), 1u);
    const auto& request = editor->shown[0].request;
    EXPECT_EQ(request.windowTitle, QStringLiteral("Record Meeting Details"));
    EXPECT_EQ(request.kind, ZelmorUI::TaskActivityEditorRequest::Kind::editFinished);
    EXPECT_EQ(request.values.title, QStringLiteral("Zoom call: Standup"));
    EXPECT_EQ(request.values.start, call.startedAt.addMSecs(-call.startedAt.time().msec()));
    EXPECT_EQ(request.values.end, call.lastSeen.addMSecs(-call.lastSeen.time().msec()));
    EXPECT_EQ(request.values.projectID, projectID);
    EXPECT_FALSE(request.centred);
    EXPECT_EQ(eventsNamed(QStringLiteral("RunningCallDetector.createTask.started")).size(), 1u);

    editor->confirmLast();
    wrapper->db()->waitForAsynchronousMutations();
    const auto saved = entries();
    ASSERT_EQ(saved.size(), 2u);
    const auto& entry = saved[1];
    EXPECT_EQ(entry.title, QStringLiteral("Zoom call: Standup"));
    EXPECT_EQ(entry.projectID, projectID);
    EXPECT_EQ(entry.provenanceMetadata.suggestionSource,
              ZelmorDatabase::TaskActivity::SuggestionSource::meeting());
    EXPECT_EQ(entry.provenanceMetadata.meetingApp, QStringLiteral("zoom.us"));
    EXPECT_EQ(entry.provenanceMetadata.meetingService, QStringLiteral("Zoom"));
    EXPECT_EQ(entry.provenanceMetadata.meetingTitle, QStringLiteral("Standup"));
    EXPECT_EQ(eventsNamed(QStringLiteral("RunningCallDetector.createTask.saved")).size(), 1u);
}

TEST_F(CallEndedNotificationTest, WithoutTheProvenanceFeatureLevelTheEditorGetsNeitherProvenanceNorProject)
{
    RunningCallDetector::setFeatureLevelAllowed([](ZelmorDatabase::FeatureLevel) { return false; });
    wrapper->db()->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
        ZelmorUI::TaskActivityDescriptor earlier;
        earlier.endDate = 1800;
        earlier.projectID = m.insertProject(std::nullopt, QStringLiteral("Client work"), std::nullopt,
                                            QStringLiteral("#336699"), 0, false, std::nullopt, {})
                                .id;
        earlier.provenanceMetadata.meetingService = QStringLiteral("Zoom");
        ZelmorUI::createTaskActivity(m, earlier, true);
    });
    RunningCallDetector::presentEditorForCall(zoomCall(), QStringLiteral("us.zoom.xos"));
    RunningCallDetector::setFeatureLevelAllowed({});

    ASSERT_EQ(editor->shown.size(), 1u);
    EXPECT_EQ(editor->shown[0].request.values.projectID, std::nullopt);
    editor->confirmLast();
    wrapper->db()->waitForAsynchronousMutations();
    const auto saved = entries();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved[1].provenanceMetadata.isEmpty());
}

TEST_F(CallEndedNotificationTest, EachAnswer)
{
    const quint32 dismissed = deliver(zoomCall());
    const quint32 clicked = deliver(zoomCall());
    const quint32 report = deliver(zoomCall(QStringLiteral("Standup")));
    const quint32 other = deliver(zoomCall());

    notifications->closeWithReason(dismissed, platform::notifications::CloseReason::dismissedByUser);
    EXPECT_TRUE(editor->shown.empty());
    EXPECT_TRUE(supportRequestFolders().isEmpty());

    notifications->invokeDefaultAction(clicked);
    ASSERT_EQ(editor->shown.size(), 1u);
    EXPECT_EQ(editor->shown[0].request.values.title, QStringLiteral("Zoom call"));

    notifications->invokeAction(other, QStringLiteral("somethingElse"));
    EXPECT_EQ(editor->shown.size(), 1u);

    notifications->invokeAction(report, QStringLiteral("reportFalsePositive"));
    const QStringList folders = supportRequestFolders();
    ASSERT_EQ(folders.size(), 1);
    const QDir folder(QDir(ZelmorUI::SupportRequests::defaultDirectory()).filePath(folders.first()));
    const QJsonObject request =
        QJsonDocument::fromJson(readFile(folder.filePath(QStringLiteral("request.json"))).toUtf8()).object();
    EXPECT_EQ(
        request.value(QStringLiteral("body")).toString(),
        QStringLiteral("App Name: zoom.us\nApp ID: us.zoom.xos\nService Name: Zoom\nMeeting Title: Standup\n"
                       "Call Duration: 754.300000 s\n\nPlease describe what you were doing when the call "
                       "notification appeared, and whether your Mac's speakers and/or microphone were "
                       "active:\n\n"));
    EXPECT_TRUE(request.value(QStringLiteral("subject")).isNull());
    EXPECT_TRUE(request.value(QStringLiteral("threadId")).isNull());
    const QString attachment = readFile(folder.filePath(QStringLiteral("PMAssertions.txt")));
    EXPECT_TRUE(attachment.startsWith(QStringLiteral("Dump created at: ")));
    EXPECT_TRUE(attachment.contains(QStringLiteral("\nmacOS Version: ")));
    EXPECT_FALSE(attachment.endsWith(QLatin1Char('\n')));
    // Nothing leaves the machine: the user is told where the report is.
    const auto& receipt = notifications->deliveries().last().notification;
    EXPECT_EQ(receipt.title, QStringLiteral("Report saved"));
    EXPECT_TRUE(receipt.body.contains(folder.path())) << receipt.body.toStdString();
    EXPECT_TRUE(receipt.categoryIdentifier.isEmpty()) << "no buttons to answer";

    const auto responses = eventsNamed(QStringLiteral("RunningCallDetector.notificationResponse"));
    QStringList actions;
    for (const auto& event : responses)
        actions << event.attributes.value(QStringLiteral("action")).toString();
    EXPECT_EQ(actions, (QStringList{QStringLiteral("dismissed"), QStringLiteral("defaultAction"),
                                    QStringLiteral("action(identifier: \"somethingElse\")"),
                                    QStringLiteral("action(identifier: \"reportFalsePositive\")")}));
}

TEST_F(CallEndedNotificationTest, AReportThatCannotBeWrittenSaysSo)
{
    const quint32 report = deliver(zoomCall());
    // The folder for reports is taken by a file.
    const QString directory = ZelmorUI::SupportRequests::defaultDirectory();
    QDir(directory).removeRecursively();
    QDir().mkpath(QFileInfo(directory).path());
    QFile blocker(directory);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    notifications->invokeAction(report, QStringLiteral("reportFalsePositive"));
    const auto& receipt = notifications->deliveries().last().notification;
    EXPECT_EQ(receipt.title, QStringLiteral("Report not saved"));
    EXPECT_TRUE(receipt.body.contains(directory)) << receipt.body.toStdString();
    QFile::remove(directory);
}

TEST_F(CallEndedNotificationTest, TheTrackerWithdrawsItsWaitingCallNotificationsWhenItQuits)
{
    const quint32 answered = deliver(zoomCall());
    const quint32 waiting = deliver(zoomCall());
    ZelmorDatabase::UserNotification other;
    other.title = QStringLiteral("Something else");
    other.categoryIdentifier = QStringLiteral("info.vantorex.other");
    ZelmorDatabase::UserNotificationCenter::sharedInstance().deliver(other, false);
    const quint32 otherId = notifications->deliveries().last().id;
    notifications->closeWithReason(answered, platform::notifications::CloseReason::dismissedByUser);

    RunningCallDetector::withdrawCallEndedNotifications();
    EXPECT_EQ(notifications->closedIds(), QList<quint32>{waiting});
    EXPECT_FALSE(notifications->closedIds().contains(otherId));
}

TEST_F(CallEndedNotificationTest, DontAskAgainStopsFutureOffers)
{
    notifications->invokeAction(deliver(zoomCall()), QStringLiteral("doNotAskAgain"));
    EXPECT_EQ(preferences().callNotificationMode(), 2);
    EXPECT_TRUE(editor->shown.empty());

    runCall({zoom()}, 120000);
    EXPECT_EQ(notifications->deliveries().size(), 1);
    EXPECT_EQ(notifications->authorizationRequests(), 0);
    EXPECT_TRUE(editor->shown.empty());
}

TEST_F(CallEndedNotificationTest, DamagedOrForeignRecordsGiveNoEditorAndPlaceholdersInTheReport)
{
    const QByteArray good = zoomCall().encodedJSON();
    const QByteArray withoutFlag = QByteArray(good).replace(
        "\"audioInAndOutAssertionsHaveBeenRecordedSeparately\"", "\"somethingElse\"");
    struct Case {
        const char* name;
        QVariantMap userInfo;
        const char* appId; // what the report names as the application's id
    };
    const QString bundleKey = QStringLiteral("bundleIdentifier");
    const QString recordKey = QStringLiteral("callProperties");
    const QString zoomId = QStringLiteral("us.zoom.xos");
    const Case cases[] = {
        {"empty user info", {}, "(nil)"},
        {"record missing", {{bundleKey, zoomId}}, "us.zoom.xos"},
        {"record as text", {{recordKey, QString::fromUtf8(good)}, {bundleKey, zoomId}}, "us.zoom.xos"},
        {"record not JSON", {{recordKey, QByteArray("\xff{")}, {bundleKey, zoomId}}, "us.zoom.xos"},
        {"record without a required field", {{recordKey, withoutFlag}, {bundleKey, zoomId}}, "us.zoom.xos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifications->invokeDefaultAction(deliverUserInfo(c.userInfo));
        notifications->invokeAction(deliverUserInfo(c.userInfo), QStringLiteral("createTaskForCall"));
        EXPECT_TRUE(editor->shown.empty());

        const QStringList before = supportRequestFolders();
        notifications->invokeAction(deliverUserInfo(c.userInfo), QStringLiteral("reportFalsePositive"));
        QStringList after = supportRequestFolders();
        for (const QString& name : before)
            after.removeAll(name);
        ASSERT_EQ(after.size(), 1);
        const QDir folder(QDir(ZelmorUI::SupportRequests::defaultDirectory()).filePath(after.first()));
        const QString body =
            QJsonDocument::fromJson(readFile(folder.filePath(QStringLiteral("request.json"))).toUtf8())
                .object()
                .value(QStringLiteral("body"))
                .toString();
        EXPECT_TRUE(
            body.startsWith(QString(QStringLiteral("App Name: (nil)\nApp ID: ") + QString::fromUtf8(c.appId) +
                                    QStringLiteral("\nService Name: (nil)\nMeeting Title: (nil)\n"
                                                   "Call Duration: -1.000000 s\n\n"))))
            << body.toStdString();
        EXPECT_TRUE(readFile(folder.filePath(QStringLiteral("PMAssertions.txt")))
                        .startsWith(QStringLiteral("Dump created at: ")));
    }
    // A record with a good call but no bundle identifier opens no editor either.
    notifications->invokeDefaultAction(deliverUserInfo({{recordKey, good}}));
    EXPECT_TRUE(editor->shown.empty());
}

TEST_F(CallEndedNotificationTest, AnswersForOtherNotificationsAreIgnored)
{
    deliver(zoomCall());
    // An id this program did not deliver.
    notifications->invokeDefaultAction(4242);
    // A notification of another category with a call record.
    ZelmorDatabase::UserNotification foreign;
    foreign.categoryIdentifier = QStringLiteral("info.vantorex.Zelmor2.other");
    foreign.userInfo = notifications->deliveries().first().notification.userInfo;
    ZelmorDatabase::UserNotificationCenter::sharedInstance().deliver(foreign, false);
    notifications->invokeDefaultAction(notifications->deliveries().last().id);
    RunningCallDetector::handleNotificationResponse(QStringLiteral("info.vantorex.Zelmor2.other"),
                                                    Response::defaultAction(), foreign.userInfo);

    EXPECT_TRUE(editor->shown.empty());
    EXPECT_TRUE(eventsNamed(QStringLiteral("RunningCallDetector.notificationResponse")).empty());
}

TEST_F(CallEndedNotificationTest, AnswersAfterTheDetectorIsGoneAreDropped)
{
    const quint32 id = deliver(zoomCall());
    detector.reset();
    notifications->invokeDefaultAction(id);
    EXPECT_TRUE(editor->shown.empty());
}
