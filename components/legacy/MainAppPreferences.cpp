#include "components/legacy/MainAppPreferences.h"

#include "platform/rx/Observable.h"

#include <functional>

namespace ZelmorLegacy {

namespace {

const QString onboardingHasCompletedKey = QStringLiteral("onboardingHasCompleted");
const QString runCountKey = QStringLiteral("runCount");
const QString firstLaunchAtKey = QStringLiteral("firstLaunchAt");
const QString firstLaunchAtDirectKey = QStringLiteral("firstLaunchAtDirect");
const QString inAppNoticesEnabledKey = QStringLiteral("inAppNoticesEnabled");
const QString hourShiftKey = QStringLiteral("hourShift");
const QString activityDurationThresholdKey = QStringLiteral("activityDurationThreshold");
const QString deviceSelectionKey = QStringLiteral("deviceSelection");
const QString timelineOrientationKey = QStringLiteral("timelineOrientation");
const QString shouldHideHintAboutMissingTimelineKey = QStringLiteral("shouldHideHintAboutMissingTimeline");
const QString includeTaskActivitiesInProductivityScoreKey =
    QStringLiteral("includeTaskActivitiesInProductivityScore");
const QString popoverAnimationsEnabledKey = QStringLiteral("popoverAnimationsEnabled");
const QString secondaryPopoverAnimationsEnabledKey = QStringLiteral("secondaryPopoverAnimationsEnabled");
const QString mergeProjectsWithExistingIfAvailableKey =
    QStringLiteral("mergeProjectsWithExistingIfAvailable");
const QString calendarSelectionModeKey = QStringLiteral("calendarSelectionMode");
const QString includedCalendarIdentifiersKey = QStringLiteral("includedCalendarIdentifiers");
const QString hiddenCalendarIdentifiersKey = QStringLiteral("hiddenCalendarIdentifiers");
const QString calendarIntegrationExcludeCanceledEventsKey =
    QStringLiteral("calendarIntegrationExcludeCanceledEvents");
const QString topLevelProjectColorSchemeKey = QStringLiteral("topLevelProjectColorScheme");
const QString childProjectColorSchemeKey = QStringLiteral("childProjectColorScheme");

// A list of strings; anything else (or a list holding anything else) reads as empty.
QStringList stringList(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QVariantList) return {};
    QStringList strings;
    for (const QVariant& item : stored.toList()) {
        if (item.typeId() != QMetaType::QString) return {};
        strings.append(item.toString());
    }
    return strings;
}

QVariant storedList(const QStringList& strings)
{
    QVariantList list;
    for (const QString& string : strings)
        list.append(string);
    return list;
}

std::optional<QDateTime> date(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QDateTime) return std::nullopt;
    return stored.toDateTime();
}

} // namespace

MainAppPreferences& MainAppPreferences::sharedInstance()
{
    static MainAppPreferences instance(openSharedSuite());
    return instance;
}

// Reads through a copy over the same suite, so the stream outlives this object.
template <typename T, typename Getter>
platform::rx::Observable<T> MainAppPreferences::observe(const QString& key, Getter getter) const
{
    const MainAppPreferences reader(userDefaults());
    return defaultsChangedSignal(key)
        .startWith(platform::rx::Unit{})
        .map([reader, getter](const platform::rx::Unit&) -> T { return std::invoke(getter, reader); });
}

bool MainAppPreferences::onboardingHasCompleted() const
{
    return getBool(onboardingHasCompletedKey).value_or(false);
}

void MainAppPreferences::setOnboardingHasCompleted(bool completed)
{
    setBool(completed, onboardingHasCompletedKey);
}

platform::rx::Observable<bool> MainAppPreferences::onboardingHasCompletedObservable() const
{
    return observe<bool>(onboardingHasCompletedKey, &MainAppPreferences::onboardingHasCompleted);
}

qint64 MainAppPreferences::runCount() const
{
    return getInt(runCountKey).value_or(0);
}

void MainAppPreferences::setRunCount(qint64 count)
{
    setInt(count, runCountKey);
}

platform::rx::Observable<qint64> MainAppPreferences::runCountObservable() const
{
    return observe<qint64>(runCountKey, &MainAppPreferences::runCount);
}

std::optional<QDateTime> MainAppPreferences::firstLaunchAt() const
{
    return date(object(firstLaunchAtKey));
}

void MainAppPreferences::setFirstLaunchAt(std::optional<QDateTime> when)
{
    setObject(when ? QVariant(*when) : QVariant(), firstLaunchAtKey);
}

platform::rx::Observable<std::optional<QDateTime>> MainAppPreferences::firstLaunchAtObservable() const
{
    return observe<std::optional<QDateTime>>(firstLaunchAtKey, &MainAppPreferences::firstLaunchAt);
}

std::optional<QDateTime> MainAppPreferences::firstLaunchAtDirect() const
{
    return date(object(firstLaunchAtDirectKey));
}

void MainAppPreferences::setFirstLaunchAtDirect(std::optional<QDateTime> when)
{
    setObject(when ? QVariant(*when) : QVariant(), firstLaunchAtDirectKey);
}

platform::rx::Observable<std::optional<QDateTime>> MainAppPreferences::firstLaunchAtDirectObservable() const
{
    return observe<std::optional<QDateTime>>(firstLaunchAtDirectKey,
                                             &MainAppPreferences::firstLaunchAtDirect);
}

bool MainAppPreferences::inAppNoticesEnabled() const
{
    return getBool(inAppNoticesEnabledKey).value_or(false);
}

void MainAppPreferences::setInAppNoticesEnabled(bool enabled)
{
    setBool(enabled, inAppNoticesEnabledKey);
}

platform::rx::Observable<bool> MainAppPreferences::inAppNoticesEnabledObservable() const
{
    return observe<bool>(inAppNoticesEnabledKey, &MainAppPreferences::inAppNoticesEnabled);
}

qint64 MainAppPreferences::hourShift() const
{
    return getInt(hourShiftKey).value_or(0);
}

void MainAppPreferences::setHourShift(qint64 hours)
{
    setInt(hours, hourShiftKey);
}

platform::rx::Observable<qint64> MainAppPreferences::hourShiftObservable() const
{
    return observe<qint64>(hourShiftKey, &MainAppPreferences::hourShift);
}

double MainAppPreferences::activityDurationThreshold() const
{
    return getDouble(activityDurationThresholdKey).value_or(0.0);
}

void MainAppPreferences::setActivityDurationThreshold(double seconds)
{
    setDouble(seconds, activityDurationThresholdKey);
}

platform::rx::Observable<double> MainAppPreferences::activityDurationThresholdObservable() const
{
    return observe<double>(activityDurationThresholdKey, &MainAppPreferences::activityDurationThreshold);
}

std::optional<DeviceSelection> MainAppPreferences::deviceSelection() const
{
    return DeviceSelection::fromVariant(object(deviceSelectionKey));
}

void MainAppPreferences::setDeviceSelection(std::optional<DeviceSelection> selection)
{
    setObject(selection ? selection->toVariant() : QVariant(), deviceSelectionKey);
}

platform::rx::Observable<std::optional<DeviceSelection>> MainAppPreferences::deviceSelectionObservable() const
{
    return observe<std::optional<DeviceSelection>>(deviceSelectionKey, &MainAppPreferences::deviceSelection);
}

MainAppPreferences::TimelineOrientation MainAppPreferences::timelineOrientation() const
{
    return getInt(timelineOrientationKey).value_or(0) == qint64(TimelineOrientation::vertical)
               ? TimelineOrientation::vertical
               : TimelineOrientation::horizontal;
}

void MainAppPreferences::setTimelineOrientation(TimelineOrientation orientation)
{
    setInt(qint64(orientation), timelineOrientationKey);
}

platform::rx::Observable<MainAppPreferences::TimelineOrientation>
MainAppPreferences::timelineOrientationObservable() const
{
    return observe<TimelineOrientation>(timelineOrientationKey, &MainAppPreferences::timelineOrientation);
}

bool MainAppPreferences::shouldHideHintAboutMissingTimeline() const
{
    return getBool(shouldHideHintAboutMissingTimelineKey).value_or(false);
}

void MainAppPreferences::setShouldHideHintAboutMissingTimeline(bool hide)
{
    setBool(hide, shouldHideHintAboutMissingTimelineKey);
}

platform::rx::Observable<bool> MainAppPreferences::shouldHideHintAboutMissingTimelineObservable() const
{
    return observe<bool>(shouldHideHintAboutMissingTimelineKey,
                         &MainAppPreferences::shouldHideHintAboutMissingTimeline);
}

bool MainAppPreferences::includeTaskActivitiesInProductivityScore() const
{
    return getBool(includeTaskActivitiesInProductivityScoreKey).value_or(true);
}

void MainAppPreferences::setIncludeTaskActivitiesInProductivityScore(bool include)
{
    setBool(include, includeTaskActivitiesInProductivityScoreKey);
}

platform::rx::Observable<bool> MainAppPreferences::includeTaskActivitiesInProductivityScoreObservable() const
{
    return observe<bool>(includeTaskActivitiesInProductivityScoreKey,
                         &MainAppPreferences::includeTaskActivitiesInProductivityScore);
}

QString MainAppPreferences::ignoredAppActivityKeywordsKey()
{
    return QStringLiteral("ignoredAppActivityKeywords");
}

QStringList MainAppPreferences::ignoredAppActivityKeywords() const
{
    return stringList(object(ignoredAppActivityKeywordsKey()));
}

void MainAppPreferences::setIgnoredAppActivityKeywords(const QStringList& keywords)
{
    setObject(storedList(keywords), ignoredAppActivityKeywordsKey());
}

platform::rx::Observable<QStringList> MainAppPreferences::ignoredAppActivityKeywordsObservable() const
{
    return observe<QStringList>(ignoredAppActivityKeywordsKey(),
                                &MainAppPreferences::ignoredAppActivityKeywords);
}

bool MainAppPreferences::popoverAnimationsEnabled() const
{
    return getBool(popoverAnimationsEnabledKey).value_or(true);
}

void MainAppPreferences::setPopoverAnimationsEnabled(bool enabled)
{
    setBool(enabled, popoverAnimationsEnabledKey);
}

platform::rx::Observable<bool> MainAppPreferences::popoverAnimationsEnabledObservable() const
{
    return observe<bool>(popoverAnimationsEnabledKey, &MainAppPreferences::popoverAnimationsEnabled);
}

bool MainAppPreferences::secondaryPopoverAnimationsEnabled() const
{
    return getBool(secondaryPopoverAnimationsEnabledKey).value_or(true);
}

void MainAppPreferences::setSecondaryPopoverAnimationsEnabled(bool enabled)
{
    setBool(enabled, secondaryPopoverAnimationsEnabledKey);
}

platform::rx::Observable<bool> MainAppPreferences::secondaryPopoverAnimationsEnabledObservable() const
{
    return observe<bool>(secondaryPopoverAnimationsEnabledKey,
                         &MainAppPreferences::secondaryPopoverAnimationsEnabled);
}

bool MainAppPreferences::mergeProjectsWithExistingIfAvailable() const
{
    return getBool(mergeProjectsWithExistingIfAvailableKey).value_or(false);
}

void MainAppPreferences::setMergeProjectsWithExistingIfAvailable(bool merge)
{
    setBool(merge, mergeProjectsWithExistingIfAvailableKey);
}

platform::rx::Observable<bool> MainAppPreferences::mergeProjectsWithExistingIfAvailableObservable() const
{
    return observe<bool>(mergeProjectsWithExistingIfAvailableKey,
                         &MainAppPreferences::mergeProjectsWithExistingIfAvailable);
}

QString MainAppPreferences::calendarIntegrationEnabledKey()
{
    return QStringLiteral("calendarIntegrationEnabled");
}

bool MainAppPreferences::calendarIntegrationEnabledWithDefaultValue() const
{
    return getBool(calendarIntegrationEnabledKey()).value_or(false);
}

void MainAppPreferences::setCalendarIntegrationEnabled(bool enabled)
{
    setBool(enabled, calendarIntegrationEnabledKey());
}

platform::rx::Observable<bool> MainAppPreferences::calendarIntegrationEnabledObservable() const
{
    return observe<bool>(calendarIntegrationEnabledKey(),
                         &MainAppPreferences::calendarIntegrationEnabledWithDefaultValue);
}

qint64 MainAppPreferences::calendarSelectionMode() const
{
    return getInt(calendarSelectionModeKey).value_or(qint64(CalendarSelectionMode::allExceptHidden));
}

void MainAppPreferences::setCalendarSelectionMode(CalendarSelectionMode mode)
{
    setInt(qint64(mode), calendarSelectionModeKey);
}

platform::rx::Observable<qint64> MainAppPreferences::calendarSelectionModeObservable() const
{
    return observe<qint64>(calendarSelectionModeKey, &MainAppPreferences::calendarSelectionMode);
}

QStringList MainAppPreferences::includedCalendarIdentifiers() const
{
    return stringList(object(includedCalendarIdentifiersKey));
}

void MainAppPreferences::setIncludedCalendarIdentifiers(const QStringList& identifiers)
{
    setObject(storedList(identifiers), includedCalendarIdentifiersKey);
}

platform::rx::Observable<QStringList> MainAppPreferences::includedCalendarIdentifiersObservable() const
{
    return observe<QStringList>(includedCalendarIdentifiersKey,
                                &MainAppPreferences::includedCalendarIdentifiers);
}

QStringList MainAppPreferences::hiddenCalendarIdentifiers() const
{
    return stringList(object(hiddenCalendarIdentifiersKey));
}

void MainAppPreferences::setHiddenCalendarIdentifiers(const QStringList& identifiers)
{
    setObject(storedList(identifiers), hiddenCalendarIdentifiersKey);
}

platform::rx::Observable<QStringList> MainAppPreferences::hiddenCalendarIdentifiersObservable() const
{
    return observe<QStringList>(hiddenCalendarIdentifiersKey, &MainAppPreferences::hiddenCalendarIdentifiers);
}

bool MainAppPreferences::calendarIntegrationExcludeCanceledEvents() const
{
    return getBool(calendarIntegrationExcludeCanceledEventsKey).value_or(false);
}

void MainAppPreferences::setCalendarIntegrationExcludeCanceledEvents(bool exclude)
{
    setBool(exclude, calendarIntegrationExcludeCanceledEventsKey);
}

platform::rx::Observable<bool> MainAppPreferences::calendarIntegrationExcludeCanceledEventsObservable() const
{
    return observe<bool>(calendarIntegrationExcludeCanceledEventsKey,
                         &MainAppPreferences::calendarIntegrationExcludeCanceledEvents);
}

qint64 MainAppPreferences::topLevelProjectColorScheme() const
{
    return getInt(topLevelProjectColorSchemeKey).value_or(0);
}

void MainAppPreferences::setTopLevelProjectColorScheme(qint64 scheme)
{
    setInt(scheme, topLevelProjectColorSchemeKey);
}

platform::rx::Observable<qint64> MainAppPreferences::topLevelProjectColorSchemeObservable() const
{
    return observe<qint64>(topLevelProjectColorSchemeKey, &MainAppPreferences::topLevelProjectColorScheme);
}

qint64 MainAppPreferences::childProjectColorScheme() const
{
    return getInt(childProjectColorSchemeKey).value_or(qint64(ChildProjectColorScheme::darkerShadesOfParent));
}

void MainAppPreferences::setChildProjectColorScheme(ChildProjectColorScheme scheme)
{
    setInt(qint64(scheme), childProjectColorSchemeKey);
}

platform::rx::Observable<qint64> MainAppPreferences::childProjectColorSchemeObservable() const
{
    return observe<qint64>(childProjectColorSchemeKey, &MainAppPreferences::childProjectColorScheme);
}

} // namespace ZelmorLegacy
