#include "tracker/calls/RunningCallDetector.h"

#include "components/database/DurationFormatter.h"
#include "components/database/FeatureLevel.h"
#include "components/database/ReferenceDate.h"
#include "components/database/UserNotificationCenter.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/HelperPreferences.h"
#include "components/ui/AddOrEditTaskActivityController.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/SupportRequests.h"
#include "components/ui/TaskActivitySuggestionRanker.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "tracker/calls/PowerManagementDumper.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

namespace {

using ZelmorLegacy::AnalyticsWrapper;
using ZelmorLegacy::HelperPreferences;

const QString nilText = QStringLiteral("(nil)");
const QString bundleIdentifierUserInfoKey = QStringLiteral("bundleIdentifier");

QString translated(const char* text, const char* comment)
{
    return QCoreApplication::translate("RunningCallDetector", text, comment);
}

double duration(const RunningCallDetector::CallProperties& call)
{
    return double(call.startedAt.msecsTo(call.lastSeen)) / 1000.0;
}

QVariantMap callAttributes(const RunningCallDetector::CallProperties& call, const QString& bundleIdentifier)
{
    return {{QStringLiteral("bundleIdentifier"), bundleIdentifier},
            {QStringLiteral("effectiveServiceName"), call.metadata.effectiveServiceName().value_or(nilText)},
            {QStringLiteral("duration"), AnalyticsWrapper::roundNumberToLogScale(duration(call))}};
}

double referenceSecondsWithoutFraction(const QDateTime& date)
{
    return ZelmorDatabase::withoutFractionalSeconds(ZelmorDatabase::referenceSecondsFromDateTime(date));
}

std::mutex featureLevelMutex;
std::function<bool(ZelmorDatabase::FeatureLevel)> featureLevelCheck;

bool isFeatureLevelAllowed(ZelmorDatabase::FeatureLevel level)
{
    std::function<bool(ZelmorDatabase::FeatureLevel)> check;
    {
        std::lock_guard lock(featureLevelMutex);
        check = featureLevelCheck;
    }
    return check ? check(level) : ZelmorDatabase::featureLevelAllowed(level);
}

// The call a notification carries, or none when the record is missing or damaged.
std::optional<RunningCallDetector::CallProperties> callFromUserInfo(const QVariantMap& userInfo)
{
    const QVariant data = userInfo.value(RunningCallDetector::callPropertiesUserInfoKey());
    if (data.typeId() != QMetaType::QByteArray) return std::nullopt;
    QString error;
    auto call = RunningCallDetector::CallProperties::decodeJSON(data.toByteArray(), &error);
    if (!call) qCInfo(lcZelmor).noquote() << "Call record of a notification not readable:" << error;
    return call;
}

std::optional<QString> bundleIdentifierFromUserInfo(const QVariantMap& userInfo)
{
    const QVariant value = userInfo.value(bundleIdentifierUserInfoKey);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

void reportFalsePositive(const QVariantMap& userInfo)
{
    const auto call = callFromUserInfo(userInfo);
    const auto bundleIdentifier = bundleIdentifierFromUserInfo(userInfo);
    const QString attachmentText = PowerManagementDumper::attachmentText();

    auto orNil = [](const std::optional<QString>& text) { return text.value_or(nilText); };
    const QString body =
        translated(
            "App Name: %1\nApp ID: %2\nService Name: %3\nMeeting Title: %4\nCall Duration: %5 s\n\n"
            "Please describe what you were doing when the call notification appeared, and whether your "
            "Mac's speakers and/or microphone were active:\n\n",
            "Support request body when reporting a false positive for call detection.")
            .arg(call ? orNil(call->metadata.appName) : nilText, orNil(bundleIdentifier),
                 call ? orNil(call->metadata.serviceName) : nilText,
                 call ? orNil(call->metadata.meetingTitle) : nilText,
                 QString::number(call ? duration(*call) : -1.0, 'f', 6));

    QList<ZelmorUI::SupportRequestAttachment> attachments;
    if (auto attachment = ZelmorUI::SupportRequestAttachment::text(
            attachmentText, PowerManagementDumper::attachmentFileName()))
        attachments.append(*attachment);
    const std::optional<QString> folder = ZelmorUI::SupportRequests::sharedInstance().createRequest(
        body, std::nullopt, attachments, std::nullopt);

    // Nothing leaves the machine: the user has to know where the report is to send it on.
    ZelmorDatabase::UserNotification receipt;
    if (folder) {
        receipt.title = translated("Report saved", "Title of the notification after a false call detection "
                                                   "was reported.");
        receipt.body = translated("The report was written to %1. Please send that folder to support.",
                                  "Body of the notification after a false call detection was reported; %1 "
                                  "is the folder of the report.")
                           .arg(QDir::toNativeSeparators(*folder));
    } else {
        receipt.title = translated("Report not saved", "Title of the notification when a report of a false "
                                                       "call detection could not be written.");
        receipt.body =
            translated("The report could not be written to %1. The tracker's log says why.",
                       "Body of the notification when a report of a false call detection could "
                       "not be written; %1 is the folder for reports.")
                .arg(QDir::toNativeSeparators(ZelmorUI::SupportRequests::sharedInstance().directory()));
    }
    ZelmorDatabase::UserNotificationCenter::sharedInstance().deliver(receipt, false);
}

} // namespace

const QString& RunningCallDetector::callEndedCategoryIdentifier()
{
    static const QString identifier = QStringLiteral("info.vantorex.Zelmor2.callEnded");
    return identifier;
}

const QString& RunningCallDetector::createTaskForCallActionIdentifier()
{
    static const QString identifier = QStringLiteral("createTaskForCall");
    return identifier;
}

const QString& RunningCallDetector::reportFalsePositiveActionIdentifier()
{
    static const QString identifier = QStringLiteral("reportFalsePositive");
    return identifier;
}

void RunningCallDetector::setFeatureLevelAllowed(std::function<bool(ZelmorDatabase::FeatureLevel)> check)
{
    std::lock_guard lock(featureLevelMutex);
    featureLevelCheck = std::move(check);
}

void RunningCallDetector::withdrawCallEndedNotifications()
{
    ZelmorDatabase::UserNotificationCenter::sharedInstance().removeDeliveredNotifications(
        callEndedCategoryIdentifier());
}

void RunningCallDetector::presentCallEndedNotification(const CallProperties& call,
                                                       const QString& bundleIdentifier)
{
    const auto service = call.metadata.effectiveServiceName();
    if (!service) return;
    AnalyticsWrapper::logEvent(QStringLiteral("RunningCallDetector.presentCallEndedNotification"),
                               callAttributes(call, bundleIdentifier), 1.0);

    ZelmorDatabase::UserNotification notification;
    notification.title =
        translated(
            "%1 call has ended (%2)",
            "Title for the notification asking whether to create a time entry for a video call that has "
            "ended.")
            .arg(*service, ZelmorDatabase::DurationFormatter::format(
                               ZelmorDatabase::DurationFormatter::Style::compact, duration(call)));
    if (call.metadata.meetingTitle)
        notification.title += QString(QStringLiteral(": ") + *call.metadata.meetingTitle);
    notification.body =
        translated("Click here to record time for this call.",
                   "Title for the notification asking whether to create a time entry for a video "
                   "call that has ended.");
    if (HelperPreferences::sharedInstance().playSoundWhenMeetingDetected())
        notification.sound = ZelmorDatabase::UserNotificationSound::defaultSound();
    notification.userInfo = {{callPropertiesUserInfoKey(), call.encodedJSON()},
                             {bundleIdentifierUserInfoKey, bundleIdentifier}};
    notification.categoryIdentifier = callEndedCategoryIdentifier();
    ZelmorDatabase::UserNotificationCenter::sharedInstance().deliver(notification, false);
}

void RunningCallDetector::presentEditorForCall(const CallProperties& call, const QString& bundleIdentifier)
{
    auto* application = QCoreApplication::instance();
    if (!application) return;
    if (QThread::currentThread() != application->thread()) {
        QMetaObject::invokeMethod(
            application, [call, bundleIdentifier] { presentEditorForCall(call, bundleIdentifier); },
            Qt::QueuedConnection);
        return;
    }

    const auto title = call.metadata.timeEntryTitle();
    if (!title) return;
    const auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
    if (!wrapper) return;
    AnalyticsWrapper::logEvent(QStringLiteral("RunningCallDetector.createTask.started"),
                               callAttributes(call, bundleIdentifier), 1.0);

    auto editor = std::make_shared<ZelmorUI::AddOrEditTaskActivityController>(wrapper->db());
    editor->setTitleLabel(translated(
        "Record Meeting Details", "Title of the time entry editor when entering details for a video call."));
    editor->setNotes(std::nullopt);
    editor->setStartDate(referenceSecondsWithoutFraction(call.startedAt));
    editor->setEndDate(referenceSecondsWithoutFraction(call.lastSeen));
    editor->setTitle(title);
    editor->configureForAddingTaskActivity(false);

    if (isFeatureLevelAllowed(ZelmorDatabase::FeatureLevel::zelmor2022_5PropertyBags)) {
        ZelmorUI::TaskActivityDescriptor::ProvenanceMetadata provenance;
        provenance.suggestionSource = ZelmorDatabase::TaskActivity::SuggestionSource::knownCases().at(1);
        provenance.meetingApp = call.metadata.appName;
        provenance.meetingService = call.metadata.serviceName;
        provenance.meetingTitle = call.metadata.meetingTitle;
        editor->setProvenanceMetadata(provenance);
        if (const auto store = ZelmorUI::DatabaseWrapper::sharedInstance()) {
            try {
                const auto project =
                    ZelmorUI::TaskActivitySuggestionRanker::suggestProjectBasedOnProvenanceMetadata(
                        *store->db(),
                        ZelmorUI::TaskActivitySuggestionRanker::TaskDuration::at(
                            platform::Clock::current().now()),
                        provenance);
                if (project) {
                    editor->setSuggestedProjectID(project->backingEntity
                                                      ? std::optional<int64_t>(project->backingEntity->id)
                                                      : std::nullopt);
                }
            } catch (const std::exception& error) {
                qCInfo(lcZelmor) << "No project suggestion for the call:" << error.what();
            }
        }
    }

    editor->setSaveHandler(
        [wrapper, bundleIdentifier, call](const ZelmorUI::TaskActivityDescriptor& descriptor) {
            createTask(descriptor, wrapper, bundleIdentifier, call);
        });
    ZelmorUI::presentEditorInPopoverSubstituteWindow(editor, true, false);
}

void RunningCallDetector::handleNotificationResponse(
    const QString& categoryIdentifier, const ZelmorDatabase::UserNotificationActionResponse& response,
    const QVariantMap& userInfo)
{
    if (categoryIdentifier != callEndedCategoryIdentifier()) return;
    AnalyticsWrapper::logEvent(QStringLiteral("RunningCallDetector.notificationResponse"),
                               {{QStringLiteral("action"), response.description()}}, 1.0);

    using Kind = ZelmorDatabase::UserNotificationActionResponse::Kind;
    const bool createEntry = response.kind() == Kind::defaultAction ||
                             (response.kind() == Kind::action &&
                              response.actionIdentifier() == createTaskForCallActionIdentifier());
    if (createEntry) {
        const auto call = callFromUserInfo(userInfo);
        const auto bundleIdentifier = bundleIdentifierFromUserInfo(userInfo);
        if (call && bundleIdentifier) presentEditorForCall(*call, *bundleIdentifier);
        return;
    }
    if (response.kind() != Kind::action) return;
    if (response.actionIdentifier() == reportFalsePositiveActionIdentifier()) {
        reportFalsePositive(userInfo);
    } else if (response.actionIdentifier() == doNotAskAgainActionIdentifier()) {
        HelperPreferences::sharedInstance().setCallNotificationMode(
            HelperPreferences::CallNotificationMode::none);
    }
}
