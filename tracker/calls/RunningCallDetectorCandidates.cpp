#include "tracker/calls/RunningCallDetector.h"

#include "components/database/ApplicationList.h"
#include "components/legacy/HelperPreferences.h"
#include "components/ui/TitleAffixes.h"
#include "platform/workspace/Workspace.h"
#include "shared/ZRActivity.h"

namespace {

using Candidate = RunningCallDetector::ApplicationAndMetadata;

const QString teamViewer = QStringLiteral("TeamViewer");
const QString faceTimeBundleIdentifier = QStringLiteral("com.apple.FaceTime");
const QString notificationCenterBundleIdentifier = QStringLiteral("com.apple.notificationcenterui");

// The en dash that browsers put between a page's title and the rest of the window title.
const QString enDashSeparator = QStringLiteral(" \u2013 ");

std::optional<QString> beforeFirst(const std::optional<QString>& text, const QString& separator)
{
    if (!text) return text;
    const qsizetype at = text->indexOf(separator);
    return at < 0 ? *text : text->left(at);
}

} // namespace

const QString& RunningCallDetector::googleMeetHostName()
{
    static const QString host = QStringLiteral("meet.google.com");
    return host;
}

const QString& RunningCallDetector::wherebyHostName()
{
    static const QString host = QStringLiteral("whereby.com");
    return host;
}

const QString& RunningCallDetector::faceTimeServiceName()
{
    static const QString name = QStringLiteral("FaceTime");
    return name;
}

const QSet<QString>& RunningCallDetector::browserBundleIdentifiersForCallDetection()
{
    static const QSet<QString> identifiers = [] {
        QSet<QString> set;
        for (const QString& identifier : ZelmorDatabase::ApplicationList::webBrowsing().bundleIdentifiers)
            set.insert(identifier);
        set.insert(QStringLiteral("com.apple.WebKit.GPU"));
        return set;
    }();
    return identifiers;
}

bool RunningCallDetector::isWebBrowser(const QString& bundleIdentifier)
{
    for (const QString& browser : browserBundleIdentifiersForCallDetection()) {
        if (bundleIdentifier.contains(browser)) return true;
    }
    return false;
}

std::optional<std::pair<QString, QString>>
RunningCallDetector::knownServiceName(const QString& bundleIdentifier)
{
    for (const auto& row : serviceNamesByBundleIdentifier()) {
        if (bundleIdentifier.contains(row.first)) return row;
    }
    return std::nullopt;
}

QList<Candidate> RunningCallDetector::applicationsWithCalls(const MeetingApplications& applications,
                                                            const QSet<QString>& ignored,
                                                            bool unknownApplicationsAllowed,
                                                            const ZRActivity* activity)
{
    QList<Candidate> candidates;
    for (const auto& application : applications) {
        if (!application.bundleIdentifier || ignored.contains(*application.bundleIdentifier)) continue;
        const QString& bundleIdentifier = *application.bundleIdentifier;
        const auto service = knownServiceName(bundleIdentifier);
        if (!service && (!application.applicationName || !unknownApplicationsAllowed)) continue;
        CallMetadata metadata;
        if (service) metadata.serviceName = service->second;
        metadata.appName = application.applicationName;
        metadata.meetingTitle = meetingTitle(bundleIdentifier, activity);
        metadata.audioInAndOutAssertionsHaveBeenRecordedSeparately =
            application.audioInAndOutAssertionsHaveBeenRecordedSeparately;
        candidates.append({bundleIdentifier, metadata});
    }
    return candidates;
}

QList<Candidate>
RunningCallDetector::callApplications(const QList<PowerManagementAssertions::Assertion>& assertions,
                                      const MeetingApplications& applications, const ZRActivity* activity)
{
    const bool unknownApplicationsAllowed =
        ZelmorLegacy::HelperPreferences::sharedInstance()
            .getBool(QStringLiteral("RunningCallDetector_callDetectionEnabledForUnknownApps"))
            .value_or(true);
    const QSet<QString>& ignored = appsWithCallTrackingDisabled();
    QList<Candidate> candidates =
        applicationsWithCalls(applications, ignored, unknownApplicationsAllowed, activity);

    // On Linux every stream and inhibitor is an assertion of its own: a process
    // that plays sound or keeps the screen on is in no call unless it also
    // records from an input device.
    QSet<qint32> recording;
    for (const auto& assertion : assertions) {
        if (assertion.resourcesUsed &&
            assertion.resourcesUsed->intersects(PowerManagementAssertions::audioInResources()))
            recording.insert(assertion.pid);
    }
    const auto names = [&](const PowerManagementAssertions::Assertion& assertion, const QString& name) {
        return assertion.processName && assertion.processName->contains(name) &&
               recording.contains(assertion.pid);
    };

    for (const auto& assertion : assertions) {
        if (!names(assertion, teamViewer)) continue;
        if (!ignored.contains(teamViewer))
            candidates.append({teamViewer, {teamViewer, teamViewer, std::nullopt, true}});
        break;
    }

    for (const auto& assertion : assertions) {
        if (!names(assertion, faceTimeServiceName())) continue;
        if (ignored.contains(faceTimeServiceName())) return candidates;
        std::optional<QString> title = faceTimeMeetingTitle();
        if (!title) {
            const auto centres =
                platform::workspace::Workspace::shared().runningApplicationsWithBundleIdentifier(
                    notificationCenterBundleIdentifier);
            for (const auto& centre : centres) {
                if (!centre) continue;
                title = faceTimeCallBannerTitle(*centre);
                if (title) break;
            }
        }
        candidates.append(
            {faceTimeBundleIdentifier, {faceTimeServiceName(), faceTimeServiceName(), title, true}});
        return candidates;
    }
    return candidates;
}

QList<Candidate> RunningCallDetector::browserCallApplications(const MeetingApplications& applications,
                                                              const QSet<QString>& ignored,
                                                              const ZRActivity* activity)
{
    QList<Candidate> candidates;
    for (const auto& application : applications) {
        if (auto candidate = browserCallApplication(application, ignored, activity))
            candidates.append(*candidate);
    }
    return candidates;
}

std::optional<Candidate> RunningCallDetector::browserCallApplication(
    const PowerManagementAssertions::PIDAndRunningApplication& application, const QSet<QString>& ignored,
    const ZRActivity* activity)
{
    if (!application.bundleIdentifier || application.bundleIdentifier->isEmpty()) return std::nullopt;
    const QString& bundleIdentifier = *application.bundleIdentifier;
    if (ignored.contains(bundleIdentifier) || !isWebBrowser(bundleIdentifier)) return std::nullopt;

    // The frontmost application's page, whichever application that is.
    std::optional<QString> url;
    std::optional<QString> title;
    if (const ZRActivityDetails* details = activity ? activity->details() : nullptr) {
        url = details->documentPath();
        if (const auto& windowTitle = details->windowTitle())
            title = QString(*windowTitle).remove(QString::fromUtf8(" \xF0\x9F\x94\x8A"));
    }
    if (application.applicationName && title)
        title = ZelmorUI::removingTitlePrefixesAndSuffixes(*title, *application.applicationName, true);

    if (title) {
        if (bundleIdentifier.contains(QLatin1String("chrom"), Qt::CaseInsensitive)) {
            title = beforeFirst(title, enDashSeparator);
        } else if (bundleIdentifier.contains(QLatin1String("safari"), Qt::CaseInsensitive) ||
                   bundleIdentifier.contains(QLatin1String("com.apple.WebKit"), Qt::CaseInsensitive)) {
            const QStringList parts = title->split(enDashSeparator);
            if (parts.size() >= 2) title = parts.mid(1).join(enDashSeparator);
        }
    }

    CallMetadata metadata;
    if (url && url->contains(googleMeetHostName())) {
        metadata.serviceName = QStringLiteral("Google Meet");
        if (title) {
            metadata.meetingTitle =
                beforeFirst(ZelmorUI::removingTitlePrefixesAndSuffixes(*title, QStringLiteral("Meet"), true),
                            QStringLiteral(" - "));
        }
    } else if ((url && url->contains(wherebyHostName())) ||
               (title && title->contains(QLatin1String(" Whereby")))) {
        metadata.serviceName = QStringLiteral("Whereby");
        if (title) {
            QString word = title->split(QLatin1Char(' ')).first();
            if (word.startsWith(QLatin1Char('/'))) word.remove(0, 1);
            metadata.meetingTitle = word;
        }
    } else {
        return std::nullopt;
    }
    metadata.appName = application.applicationName;
    metadata.audioInAndOutAssertionsHaveBeenRecordedSeparately =
        application.audioInAndOutAssertionsHaveBeenRecordedSeparately;
    return Candidate{bundleIdentifier, metadata};
}
