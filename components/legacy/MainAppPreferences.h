#pragma once

#include "components/legacy/DeviceSelection.h"
#include "components/legacy/PreferencesHolder.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace ZelmorLegacy {

// The main application's view of the shared suite (the same suite as
// HelperPreferences). Each property is stored under its own name; the getter's
// default applies when the key is unset or holds another type. Each has a stream
// (include "platform/rx/Observable.h" to use it): the value at subscription, then the
// value after every change of the key, also one made by another process.
class MainAppPreferences : public PreferencesHolder {
public:
    static MainAppPreferences& sharedInstance();

    enum class TimelineOrientation : qint64 { horizontal = 0, vertical = 1 };
    // Which calendars' events the timeline shows.
    enum class CalendarSelectionMode : qint64 {
        allExceptHidden = 0, // all but hiddenCalendarIdentifiers (also any unknown value)
        onlyIncluded = 1,    // only includedCalendarIdentifiers
    };
    // How child projects are coloured; values outside the two named ones use the
    // top-level colours.
    enum class ChildProjectColorScheme : qint64 {
        darkerShadesOfParent = 0,
        sameAsParent = 1,
        topLevelColors = 2
    };

    // "onboardingHasCompleted"; unset: false.
    bool onboardingHasCompleted() const;
    void setOnboardingHasCompleted(bool completed);
    platform::rx::Observable<bool> onboardingHasCompletedObservable() const;

    // "runCount": launches so far; unset: 0.
    qint64 runCount() const;
    void setRunCount(qint64 count);
    platform::rx::Observable<qint64> runCountObservable() const;

    // "firstLaunchAt", "firstLaunchAtDirect"; unset: no date.
    std::optional<QDateTime> firstLaunchAt() const;
    void setFirstLaunchAt(std::optional<QDateTime> date);
    platform::rx::Observable<std::optional<QDateTime>> firstLaunchAtObservable() const;
    std::optional<QDateTime> firstLaunchAtDirect() const;
    void setFirstLaunchAtDirect(std::optional<QDateTime> date);
    platform::rx::Observable<std::optional<QDateTime>> firstLaunchAtDirectObservable() const;

    // "inAppNoticesEnabled"; unset: false.
    bool inAppNoticesEnabled() const;
    void setInAppNoticesEnabled(bool enabled);
    platform::rx::Observable<bool> inAppNoticesEnabledObservable() const;

    // "hourShift": the hour after midnight at which the user's day starts; unset: 0.
    qint64 hourShift() const;
    void setHourShift(qint64 hours);
    platform::rx::Observable<qint64> hourShiftObservable() const;

    // "activityDurationThreshold": seconds below which activities are left out of
    // lists; unset: 0.
    double activityDurationThreshold() const;
    void setActivityDurationThreshold(double seconds);
    platform::rx::Observable<double> activityDurationThresholdObservable() const;

    // "deviceSelection": the devices whose activities the main window shows; unset
    // (or unreadable): none, and the caller applies its default (all devices).
    std::optional<DeviceSelection> deviceSelection() const;
    void setDeviceSelection(std::optional<DeviceSelection> selection);
    platform::rx::Observable<std::optional<DeviceSelection>> deviceSelectionObservable() const;

    // "timelineOrientation"; unset or unknown: horizontal.
    TimelineOrientation timelineOrientation() const;
    void setTimelineOrientation(TimelineOrientation orientation);
    platform::rx::Observable<TimelineOrientation> timelineOrientationObservable() const;

    // "shouldHideHintAboutMissingTimeline"; unset: false.
    bool shouldHideHintAboutMissingTimeline() const;
    void setShouldHideHintAboutMissingTimeline(bool hide);
    platform::rx::Observable<bool> shouldHideHintAboutMissingTimelineObservable() const;

    // "includeTaskActivitiesInProductivityScore"; unset: true.
    bool includeTaskActivitiesInProductivityScore() const;
    void setIncludeTaskActivitiesInProductivityScore(bool include);
    platform::rx::Observable<bool> includeTaskActivitiesInProductivityScoreObservable() const;

    // "ignoredAppActivityKeywords": one setting known by two names; unset: empty.
    static QString ignoredAppActivityKeywordsKey();
    static QString ignoredActivityKeywordsKey() { return ignoredAppActivityKeywordsKey(); }
    QStringList ignoredAppActivityKeywords() const;
    void setIgnoredAppActivityKeywords(const QStringList& keywords);
    platform::rx::Observable<QStringList> ignoredAppActivityKeywordsObservable() const;

    // "popoverAnimationsEnabled", "secondaryPopoverAnimationsEnabled"; unset: true.
    bool popoverAnimationsEnabled() const;
    void setPopoverAnimationsEnabled(bool enabled);
    platform::rx::Observable<bool> popoverAnimationsEnabledObservable() const;
    bool secondaryPopoverAnimationsEnabled() const;
    void setSecondaryPopoverAnimationsEnabled(bool enabled);
    platform::rx::Observable<bool> secondaryPopoverAnimationsEnabledObservable() const;

    // "mergeProjectsWithExistingIfAvailable"; unset: false.
    bool mergeProjectsWithExistingIfAvailable() const;
    void setMergeProjectsWithExistingIfAvailable(bool merge);
    platform::rx::Observable<bool> mergeProjectsWithExistingIfAvailableObservable() const;

    // Calendar integration. The switch is read as getBool(calendarIntegrationEnabledKey())
    // (absent: off); calendarIntegrationEnabledWithDefaultValue() applies that default.
    static QString calendarIntegrationEnabledKey();
    bool calendarIntegrationEnabledWithDefaultValue() const;
    void setCalendarIntegrationEnabled(bool enabled);
    platform::rx::Observable<bool> calendarIntegrationEnabledObservable() const;
    // "calendarSelectionMode": the stored raw value; unset: 0 (all except hidden).
    qint64 calendarSelectionMode() const;
    void setCalendarSelectionMode(CalendarSelectionMode mode);
    platform::rx::Observable<qint64> calendarSelectionModeObservable() const;
    // "includedCalendarIdentifiers", "hiddenCalendarIdentifiers"; unset: empty.
    QStringList includedCalendarIdentifiers() const;
    void setIncludedCalendarIdentifiers(const QStringList& identifiers);
    platform::rx::Observable<QStringList> includedCalendarIdentifiersObservable() const;
    QStringList hiddenCalendarIdentifiers() const;
    void setHiddenCalendarIdentifiers(const QStringList& identifiers);
    platform::rx::Observable<QStringList> hiddenCalendarIdentifiersObservable() const;
    // "calendarIntegrationExcludeCanceledEvents"; unset: false.
    bool calendarIntegrationExcludeCanceledEvents() const;
    void setCalendarIntegrationExcludeCanceledEvents(bool exclude);
    platform::rx::Observable<bool> calendarIntegrationExcludeCanceledEventsObservable() const;

    // Project colours. "topLevelProjectColorScheme": the colour scheme of top-level
    // projects, a raw value the appearance code interprets; unset: 0.
    qint64 topLevelProjectColorScheme() const;
    void setTopLevelProjectColorScheme(qint64 scheme);
    platform::rx::Observable<qint64> topLevelProjectColorSchemeObservable() const;
    // "childProjectColorScheme": the stored raw value (see ChildProjectColorScheme); unset: 0.
    qint64 childProjectColorScheme() const;
    void setChildProjectColorScheme(ChildProjectColorScheme scheme);
    platform::rx::Observable<qint64> childProjectColorSchemeObservable() const;

protected:
    using PreferencesHolder::PreferencesHolder;

private:
    template <typename T, typename Getter>
    platform::rx::Observable<T> observe(const QString& key, Getter getter) const;
};

} // namespace ZelmorLegacy
