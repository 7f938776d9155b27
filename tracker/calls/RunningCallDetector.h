#pragma once

#include "tracker/calls/PowerManagementAssertions.h"

#include "components/ui/InfoLoggerCallDetector.h"
#include "platform/accessibility/Element.h"
#include "platform/workspace/RunningApplication.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class ZRActivity;

namespace ZelmorDatabase {
class UserNotificationActionResponse;
class UserNotificationCenterDelegate;
enum class FeatureLevel;
} // namespace ZelmorDatabase

namespace ZelmorUI {
class DatabaseWrapper;
struct TaskActivityDescriptor;
} // namespace ZelmorUI

// The tracker's call detector: its fixed vocabulary of call applications, the
// records of a call and the readers of meeting titles; the call candidates of
// a sample, the table of running calls and what happens when a call ends.
//
// The tables and switches are built once per process on first use (thread-safe)
// from the shared suite (ZelmorLegacy::HelperPreferences); a change of the
// settings takes effect when the tracker restarts.
class RunningCallDetector : public ZelmorUI::InfoLoggerCallDetector {
public:
    // What is known about one call.
    struct CallMetadata {
        std::optional<QString> serviceName;
        std::optional<QString> appName;
        std::optional<QString> meetingTitle;
        bool audioInAndOutAssertionsHaveBeenRecordedSeparately = false;

        // The name the call is reported under, or none: such a call is tracked
        // but never reported.
        std::optional<QString> effectiveServiceName() const;
        // "<service> call", with ": <meeting title>" when there is a meeting
        // title (even an empty one); none without an effective service name.
        std::optional<QString> timeEntryTitle() const;

        bool operator==(const CallMetadata&) const = default;
    };

    // A running call. lastSeen is never earlier than startedAt; the call's
    // duration is lastSeen minus startedAt.
    struct CallProperties {
        QDateTime startedAt;
        QDateTime lastSeen;
        CallMetadata metadata;

        // Compact JSON: {"startedAt": s, "lastSeen": s, "metadata": {...}} with the
        // dates as seconds since 2001-01-01 00:00:00 UTC (with fractions), absent
        // texts left out, the Boolean always written.
        QByteArray encodedJSON() const;
        // None, with the reason in *error, when the data is not such a record: a
        // missing or mistyped required field, a text field of another type, or a
        // last sighting before the start.
        static std::optional<CallProperties> decodeJSON(const QByteArray& json, QString* error = nullptr);

        bool operator==(const CallProperties&) const = default;
    };

    // A call candidate of one sample: the key under which the call is tracked
    // (usually a bundle identifier) and what is known about it. Never stored.
    struct ApplicationAndMetadata {
        QString bundleIdentifier;
        CallMetadata metadata;

        bool operator==(const ApplicationAndMetadata&) const = default;
    };

    // Applications that never count as being in a call, by exact bundle
    // identifier, with the user's additions ("RunningCallDetector_appsWithCallTrackingDisabled").
    static const QSet<QString>& appsWithCallTrackingDisabled();
    // Known meeting and chat applications: bundle-identifier key and service
    // name, in the built-in table's order with the user's extra entries
    // ("RunningCallDetector_extraAppsForCallTracking", "identifier:service")
    // replacing a row with the same key in place or appended after it.
    static const QList<std::pair<QString, QString>>& serviceNamesByBundleIdentifier();
    // The web browsers' bundle identifiers, lower-cased.
    static const QStringList& webBrowserBundleIdentifiers();
    // Seconds without a sighting after which a call is over (default 2.2).
    static double thresholdForConsideringACallToBeOver();
    // Default false.
    static bool alwaysRequiresSeparateAudioAssertions();
    // Default true.
    static bool requiresSeparateAudioAssertionsIfServiceNameUnknown();

    // The action of the call-ended notification that stops the question for good.
    static const QString& doNotAskAgainActionIdentifier();
    // The user-info key under which the call-ended notification carries the
    // call's JSON (as data).
    static const QString& callPropertiesUserInfoKey();

    // Meeting titles read from the meeting applications' own windows. Every
    // reader gives none when an element, attribute or value it needs is missing.

    // By the candidate's bundle identifier: Slack huddle windows, Teams (only
    // while Teams is the sample's application), Skype (the conversation the
    // sample shows); none for other applications. The activity may be null.
    static std::optional<QString> meetingTitle(const QString& bundleIdentifier, const ZRActivity* activity);
    // The sample's window title without " | Microsoft Teams", when one of the
    // sample's Teams windows shows the controls of a running call.
    static std::optional<QString> microsoftTeamsMeetingTitle(const ZRActivity* activity);
    // The first FaceTime window title of three or more words.
    static std::optional<QString> faceTimeMeetingTitle();
    // The name shown in FaceTime's ongoing-call banner among the application's windows.
    static std::optional<QString>
    faceTimeCallBannerTitle(const platform::workspace::RunningApplication& application);
    static std::optional<QString> faceTimeTitleFromCallBanner(const platform::ax::Element& window);
    static std::optional<QString> faceTimeTitleFromFaceTimeWindow(const platform::ax::Element& window);

    // Compiled once; none when the pattern does not compile (it then matches nothing).
    static const std::optional<QRegularExpression>& meetingWindowTitleExpression();
    static const std::optional<QRegularExpression>& callDurationExpression();

    // Call candidates of one sample.

    using MeetingApplications = QList<PowerManagementAssertions::PIDAndRunningApplication>;

    // The applications with calls, then TeamViewer, then FaceTime (recognised by
    // the process names of the assertions). The activity may be null.
    static QList<ApplicationAndMetadata>
    callApplications(const QList<PowerManagementAssertions::Assertion>& assertions,
                     const MeetingApplications& applications, const ZRActivity* activity);
    static QList<ApplicationAndMetadata> applicationsWithCalls(const MeetingApplications& applications,
                                                               const QSet<QString>& ignored,
                                                               bool unknownApplicationsAllowed,
                                                               const ZRActivity* activity);
    // The first key of the known-application table contained in the identifier,
    // with its service name.
    static std::optional<std::pair<QString, QString>> knownServiceName(const QString& bundleIdentifier);
    // Google Meet and Whereby pages of the sample in browsers with meeting assertions.
    static QList<ApplicationAndMetadata> browserCallApplications(const MeetingApplications& applications,
                                                                 const QSet<QString>& ignored,
                                                                 const ZRActivity* activity);
    static std::optional<ApplicationAndMetadata>
    browserCallApplication(const PowerManagementAssertions::PIDAndRunningApplication& application,
                           const QSet<QString>& ignored, const ZRActivity* activity);
    static bool isWebBrowser(const QString& bundleIdentifier);
    static const QSet<QString>& browserBundleIdentifiersForCallDetection();
    static const QString& faceTimeServiceName();
    // The host names a page's address is matched against.
    static const QString& googleMeetHostName();
    static const QString& wherebyHostName();

    // The detector: the sampling loop's call detector, one per process. The
    // table of running calls lives in memory only; readers on other threads see
    // it whole (it is replaced in one step under a lock).

    static RunningCallDetector& sharedInstance();
    // Registers the call-ended notification category, with this detector as the
    // delegate for its answers.
    RunningCallDetector();
    ~RunningCallDetector() override;
    RunningCallDetector(const RunningCallDetector&) = delete;
    RunningCallDetector& operator=(const RunningCallDetector&) = delete;

    // A call with an effective service name is running.
    bool hasRunningCall() override;
    // "Zoom call (12m), Teams call: Standup (3m)", earliest first; none without
    // a reportable call.
    std::optional<QString> descriptionOfRunningCalls() override;
    void updateCallStatusForActivity(ZRActivity* activity) override;

    QHash<QString, CallProperties> runningCallsByBundleIdentifier() const;

    // One entry of the table at `now`: true keeps the call; false ends it after
    // its end actions (events, and an offer or an immediate save).
    bool handleCallIfOver(const QString& bundleIdentifier, const CallProperties& call, const QDateTime& now);
    // The event, unless the application is a web browser (or a helper of one).
    static void logUnknownApplicationEvent(const QString& eventName, const QString& bundleIdentifier,
                                           const std::optional<QString>& applicationName,
                                           const QVariantMap& extraAttributes);
    // Writes the time entry the editor hands back, without waiting.
    static void createTask(const ZelmorUI::TaskActivityDescriptor& descriptor,
                           const std::shared_ptr<ZelmorUI::DatabaseWrapper>& databaseWrapper,
                           const QString& bundleIdentifier, const CallProperties& call);

    // The call-ended notification, the editor and the answers.

    static const QString& callEndedCategoryIdentifier();
    static const QString& createTaskForCallActionIdentifier();
    static const QString& reportFalsePositiveActionIdentifier();
    static void presentCallEndedNotification(const CallProperties& call, const QString& bundleIdentifier);
    // The tracker quits: its call-ended notifications still on screen would be
    // answered to nobody.
    static void withdrawCallEndedNotifications();
    // The editor opens on the main thread (it moves there when called elsewhere).
    static void presentEditorForCall(const CallProperties& call, const QString& bundleIdentifier);
    static void handleNotificationResponse(const QString& categoryIdentifier,
                                           const ZelmorDatabase::UserNotificationActionResponse& response,
                                           const QVariantMap& userInfo);
    // Who decides whether the editor may fill in provenance (the store's rule
    // unless a test sets another; empty restores it).
    static void setFeatureLevelAllowed(std::function<bool(ZelmorDatabase::FeatureLevel)> check);

private:
    mutable std::mutex m_mutex;
    QHash<QString, CallProperties> m_runningCallsByBundleIdentifier;
    // Only the sampling loop's thread touches these two.
    QSet<QString> m_analyticsEventsSentForMeetingPMAssertionsWithBundleIdentifiers;
    bool m_hasSentAnalyticsEventForMultipleParallelPMAssertions = false;
    std::shared_ptr<ZelmorDatabase::UserNotificationCenterDelegate> m_notificationDelegate;
};
