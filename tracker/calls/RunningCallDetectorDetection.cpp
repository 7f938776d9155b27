#include "tracker/calls/RunningCallDetector.h"

#include "components/database/DurationFormatter.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/database/UserNotificationCenter.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/HelperPreferences.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/OngoingTaskActivityManager.h"
#include "components/ui/TaskActivityDescriptor.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

using ZelmorLegacy::AnalyticsWrapper;
using ZelmorLegacy::HelperPreferences;

const QString nilText = QStringLiteral("(nil)");

QString translated(const char* text, const char* comment)
{
    return QCoreApplication::translate("RunningCallDetector", text, comment);
}

double seconds(const QDateTime& from, const QDateTime& to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

double duration(const RunningCallDetector::CallProperties& call)
{
    return seconds(call.startedAt, call.lastSeen);
}

QVariant textOrNil(const std::optional<QString>& text)
{
    return text ? *text : nilText;
}

// Answers for the call-ended category; the detector owns it, the notification
// center holds it weakly.
class NotificationResponder : public ZelmorDatabase::UserNotificationCenterDelegate {
public:
    void
    userNotificationCenterDidReceiveResponse(const QString& categoryIdentifier,
                                             const ZelmorDatabase::UserNotificationActionResponse& response,
                                             const QVariantMap& userInfo) override
    {
        RunningCallDetector::handleNotificationResponse(categoryIdentifier, response, userInfo);
    }
};

// Runs UI work on the main thread, at once when already there.
void onMainThread(std::function<void()> work)
{
    auto* application = QCoreApplication::instance();
    if (!application) return;
    if (QThread::currentThread() == application->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

} // namespace

RunningCallDetector& RunningCallDetector::sharedInstance()
{
    static RunningCallDetector* detector = new RunningCallDetector;
    return *detector;
}

RunningCallDetector::RunningCallDetector() : m_notificationDelegate(std::make_shared<NotificationResponder>())
{
    ZelmorDatabase::UserNotificationCategoryMetadata metadata;
    metadata.actions = {
        {createTaskForCallActionIdentifier(),
         translated("Create Time Entry", "Button title to create a time entry describing a video call.")},
        {reportFalsePositiveActionIdentifier(),
         translated("Report False Positive", "Button title to report a false-positive for call detection.")},
        {doNotAskAgainActionIdentifier(),
         translated("Don\u2019t Ask Again",
                    "Button title to not ask whether to create a time entry for a video call again.")},
    };
    metadata.delegate = m_notificationDelegate;
    ZelmorDatabase::UserNotificationCenter::sharedInstance().registerMetadata(metadata,
                                                                              callEndedCategoryIdentifier());
}

RunningCallDetector::~RunningCallDetector() = default;

QHash<QString, RunningCallDetector::CallProperties>
RunningCallDetector::runningCallsByBundleIdentifier() const
{
    std::lock_guard lock(m_mutex);
    return m_runningCallsByBundleIdentifier;
}

bool RunningCallDetector::hasRunningCall()
{
    const auto calls = runningCallsByBundleIdentifier();
    return std::any_of(calls.cbegin(), calls.cend(), [](const CallProperties& call) {
        return call.metadata.effectiveServiceName().has_value();
    });
}

std::optional<QString> RunningCallDetector::descriptionOfRunningCalls()
{
    QList<CallProperties> calls = runningCallsByBundleIdentifier().values();
    std::stable_sort(calls.begin(), calls.end(), [](const CallProperties& a, const CallProperties& b) {
        return a.startedAt < b.startedAt;
    });
    QStringList pieces;
    for (const CallProperties& call : calls) {
        const auto service = call.metadata.effectiveServiceName();
        if (!service) continue;
        QString piece = translated("%1 call", "Template for a time entry title based on a video call, e.g. "
                                              "'Zoom Call'.")
                            .arg(*service);
        if (call.metadata.meetingTitle) piece += QString(QStringLiteral(": ") + *call.metadata.meetingTitle);
        piece += QString(QStringLiteral(" (") +
                         ZelmorDatabase::DurationFormatter::format(
                             ZelmorDatabase::DurationFormatter::Style::compact, duration(call)) +
                         QStringLiteral(")"));
        pieces.append(piece);
    }
    if (pieces.isEmpty()) return std::nullopt;
    return pieces.join(QStringLiteral(", "));
}

void RunningCallDetector::updateCallStatusForActivity(ZRActivity* activity)
{
    auto& preferences = HelperPreferences::sharedInstance();
    if (preferences.getBool(QStringLiteral("RunningCallDetector_pmAssertionBasedCallDetectionEnabled")) ==
        false)
        return;
    const QDateTime now = platform::Clock::current().now();
    const PowerManagementAssertions assertions;

    for (const auto& application : assertions.appsWithMeetingRelatedPMAssertions) {
        if (!application.application || !application.application->bundleIdentifier) continue;
        const QString& bundleIdentifier = *application.application->bundleIdentifier;
        if (m_analyticsEventsSentForMeetingPMAssertionsWithBundleIdentifiers.contains(bundleIdentifier) ||
            !application.audioInAndOutAssertionsHaveBeenRecordedSeparately)
            continue;
        m_analyticsEventsSentForMeetingPMAssertionsWithBundleIdentifiers.insert(bundleIdentifier);
        AnalyticsWrapper::logEvent(
            QStringLiteral("RunningCallDetector.meetingPMAssertionDetected"),
            {{QStringLiteral("bundleIdentifier"), bundleIdentifier},
             {QStringLiteral("applicationName"), textOrNil(application.applicationName)}},
            1.0);
    }

    QList<ApplicationAndMetadata> candidates =
        callApplications(assertions.assertions, assertions.appsWithMeetingRelatedPMAssertions, activity);
    if (preferences.getBool(QStringLiteral("RunningCallDetector_browserBasedCallDetectionEnabled")) !=
        false) {
        candidates += browserCallApplications(assertions.appsWithMeetingRelatedPMAssertions,
                                              appsWithCallTrackingDisabled(), activity);
    }

    QHash<QString, CallProperties> calls = runningCallsByBundleIdentifier();
    for (const auto& candidate : candidates) {
        const auto found = calls.find(candidate.bundleIdentifier);
        if (found == calls.end()) {
            calls.insert(candidate.bundleIdentifier, {now, now, candidate.metadata});
            AnalyticsWrapper::logEvent(QStringLiteral("RunningCallDetector.callStartDetected"),
                                       {{QStringLiteral("bundleIdentifier"), candidate.bundleIdentifier}},
                                       0.2);
            if (!candidate.metadata.serviceName) {
                logUnknownApplicationEvent(
                    QStringLiteral("RunningCallDetector.callStartDetected.forUnknownApplication"),
                    candidate.bundleIdentifier, candidate.metadata.appName, {});
            }
            continue;
        }
        CallMetadata& stored = found->metadata;
        if (candidate.metadata.serviceName) stored.serviceName = candidate.metadata.serviceName;
        if (candidate.metadata.appName) stored.appName = candidate.metadata.appName;
        if (candidate.metadata.meetingTitle) stored.meetingTitle = candidate.metadata.meetingTitle;
        stored.audioInAndOutAssertionsHaveBeenRecordedSeparately =
            stored.audioInAndOutAssertionsHaveBeenRecordedSeparately ||
            candidate.metadata.audioInAndOutAssertionsHaveBeenRecordedSeparately;
        found->lastSeen = now;
    }

    if (candidates.size() > 1 && !m_hasSentAnalyticsEventForMultipleParallelPMAssertions) {
        QStringList identifiers;
        for (const auto& candidate : candidates)
            identifiers.append(candidate.bundleIdentifier);
        identifiers.sort();
        AnalyticsWrapper::logEvent(
            QStringLiteral("RunningCallDetector.multipleParallelPMAssertionsDetected"),
            {{QStringLiteral("numberOfParallelPMAssertions"), int(candidates.size())},
             {QStringLiteral("bundleIdentifiers"), identifiers.join(QLatin1Char(','))}},
            1.0);
        m_hasSentAnalyticsEventForMultipleParallelPMAssertions = true;
    }

    for (auto it = calls.begin(); it != calls.end();) {
        if (handleCallIfOver(it.key(), it.value(), now))
            ++it;
        else
            it = calls.erase(it);
    }
    std::lock_guard lock(m_mutex);
    m_runningCallsByBundleIdentifier = std::move(calls);
}

bool RunningCallDetector::handleCallIfOver(const QString& bundleIdentifier, const CallProperties& call,
                                           const QDateTime& now)
{
    if (!(seconds(call.lastSeen, now) > thresholdForConsideringACallToBeOver())) return true;

    const double callDuration = duration(call);
    const CallMetadata& metadata = call.metadata;
    QVariantMap endAttributes{
        {QStringLiteral("bundleIdentifier"), bundleIdentifier},
        {QStringLiteral("appName"), textOrNil(metadata.appName)},
        {QStringLiteral("appNamePresent"), metadata.appName.has_value()},
        {QStringLiteral("serviceName"), textOrNil(metadata.serviceName)},
        {QStringLiteral("serviceNamePresent"), metadata.serviceName.has_value()},
        {QStringLiteral("meetingTitlePresent"), metadata.meetingTitle.has_value()},
        {QStringLiteral("duration"), AnalyticsWrapper::roundNumberToLogScale(callDuration)},
    };
    if (metadata.meetingTitle)
        endAttributes.insert(QStringLiteral("bundleIdentifier_meetingTitlePresent"), bundleIdentifier);
    if (metadata.serviceName)
        endAttributes.insert(QStringLiteral("bundleIdentifier_serviceNamePresent"), bundleIdentifier);
    AnalyticsWrapper::logEvent(QStringLiteral("RunningCallDetector.callEndDetected"), endAttributes, 0.2);

    // The permission callback sets the label on the notification center's thread,
    // possibly after the event below was sent from this one: the label is atomic.
    auto actionTaken = std::make_shared<std::atomic<const char*>>("tooShort");
    auto& preferences = HelperPreferences::sharedInstance();
    [&] {
        const double minimum =
            preferences.getDouble(QStringLiteral("RunningCallDetector_minimumCallDurationForNotifying"))
                .value_or(60);
        if (callDuration < minimum) return;
        const auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
        const auto writer = wrapper ? wrapper->activityWriter() : nullptr;
        if (!writer) return;
        const auto manager = writer->ongoingTaskActivityManager();
        const bool timerRunning =
            manager ? manager->hasRunningActivity()
                    : ZelmorUI::OngoingTaskActivityManager::runningActivityIn(*wrapper->db()).has_value();
        if (timerRunning) return;

        const qint64 mode = preferences.callNotificationMode();
        using Mode = HelperPreferences::CallNotificationMode;
        if (preferences.getBool(QStringLiteral("RunningCallDetector_immediatelySaveTimeEntriesForCalls")) !=
            true) {
            if (mode == qint64(Mode::notification)) {
                ZelmorDatabase::UserNotificationCenter::sharedInstance().withNotificationPermission(
                    [actionTaken, call, bundleIdentifier](bool granted) {
                        if (granted) {
                            *actionTaken = "notification";
                            presentCallEndedNotification(call, bundleIdentifier);
                        } else {
                            *actionTaken = "popover_notificationWasDenied";
                            presentEditorForCall(call, bundleIdentifier);
                        }
                    });
            } else if (mode == qint64(Mode::popover)) {
                *actionTaken = "popover";
                presentEditorForCall(call, bundleIdentifier);
            } else {
                // "none", and any value this version does not know: nothing is shown.
                *actionTaken = "none";
            }
        } else {
            *actionTaken = "save";
            ZelmorUI::TaskActivityDescriptor descriptor;
            descriptor.startDate = ZelmorDatabase::withoutFractionalSeconds(
                ZelmorDatabase::referenceSecondsFromDateTime(call.startedAt));
            descriptor.endDate = ZelmorDatabase::withoutFractionalSeconds(
                ZelmorDatabase::referenceSecondsFromDateTime(call.lastSeen));
            descriptor.title = metadata.timeEntryTitle();
            std::optional<ZelmorDatabase::TaskActivity> created;
            const bool written = wrapper->db()->mutateOrPresentError(
                __FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& mutator) {
                    created = ZelmorUI::createTaskActivity(mutator, descriptor, true);
                });
            if (!written) created.reset();
            if ((mode == qint64(Mode::notification) || mode == qint64(Mode::popover)) && created && manager) {
                *actionTaken = "saveAndEdit";
                onMainThread([manager, entry = *created] { manager->editTaskActivity(entry, false); });
            }
        }
        preferences.setObject(platform::Clock::current().now(),
                              QStringLiteral("RunningCallDetector_lastDetectedCallDate"));
    }();

    if (!metadata.serviceName) {
        logUnknownApplicationEvent(
            QStringLiteral("RunningCallDetector.callEndDetected.forUnknownApplication"), bundleIdentifier,
            metadata.appName, {{QStringLiteral("actionTaken"), QString::fromLatin1(actionTaken->load())}});
    }
    return false;
}

void RunningCallDetector::logUnknownApplicationEvent(const QString& eventName,
                                                     const QString& bundleIdentifier,
                                                     const std::optional<QString>& applicationName,
                                                     const QVariantMap& extraAttributes)
{
    const QString lowerCased = bundleIdentifier.toLower();
    for (const QString& browser : webBrowserBundleIdentifiers()) {
        if (lowerCased.contains(browser)) return;
    }
    for (const char* helper : {"firefox", "mozilla", "stack.io"}) {
        if (lowerCased.contains(QLatin1String(helper))) return;
    }
    QVariantMap attributes{{QStringLiteral("bundleIdentifier"), bundleIdentifier},
                           {QStringLiteral("appName"), textOrNil(applicationName)}};
    for (auto it = extraAttributes.cbegin(); it != extraAttributes.cend(); ++it)
        attributes.insert(it.key(), it.value());
    AnalyticsWrapper::logEvent(eventName, attributes, 1.0);
}

void RunningCallDetector::createTask(const ZelmorUI::TaskActivityDescriptor& descriptor,
                                     const std::shared_ptr<ZelmorUI::DatabaseWrapper>& databaseWrapper,
                                     const QString& bundleIdentifier, const CallProperties& call)
{
    if (!databaseWrapper) return;
    databaseWrapper->db()->mutateAsynchronouslyOrPresentError(
        __FILE__, __LINE__, [descriptor](ZelmorDatabase::DatabaseMutator& mutator) {
            ZelmorUI::createTaskActivity(mutator, descriptor, true);
        });
    AnalyticsWrapper::logEvent(
        QStringLiteral("RunningCallDetector.createTask.saved"),
        {{QStringLiteral("bundleIdentifier"), bundleIdentifier},
         {QStringLiteral("effectiveServiceName"), textOrNil(call.metadata.effectiveServiceName())},
         {QStringLiteral("duration"), AnalyticsWrapper::roundNumberToLogScale(duration(call))}},
        1.0);
}
