#include "components/legacy/HelperPreferences.h"

#include <limits>

namespace ZelmorLegacy {

namespace {

const QString statusItemVisibleKey = QStringLiteral("statusItemVisible");
const QString suggestPreviousProjectIDKey =
    QStringLiteral("ongoingTaskActivityManagerSuggestPreviousProjectIDByDefault");
const QString shouldAskForTaskAfterIdleKey = QStringLiteral("shouldAskForTaskAfterIdle");
const QString shouldSuspendTrackingUponIdleKey = QStringLiteral("shouldSuspendTrackingUponIdle");
const QString advancedAccessibilityTrackingEnabledKey =
    QStringLiteral("advancedAccessibilityTrackingEnabled");
const QString callNotificationModeKey = QStringLiteral("callNotificationMode");
const QString playSoundWhenMeetingDetectedKey =
    QStringLiteral("RunningCallDetector_playSoundWhenMeetingDetected");
const QString colorStatusItemForCurrentTaskProjectKey =
    QStringLiteral("colorStatusItemForCurrentTaskProject");
const QString keyCodeKey = QStringLiteral("keyCode");
const QString modifierFlagsKey = QStringLiteral("modifierFlags");

} // namespace

HelperPreferences& HelperPreferences::sharedInstance()
{
    static HelperPreferences instance(openSharedSuite());
    return instance;
}

QString HelperPreferences::startTaskShortcutKey()
{
    return QStringLiteral("startTaskShortcut");
}

bool HelperPreferences::ongoingTaskActivityManagerSuggestPreviousProjectIDByDefault() const
{
    return getBool(suggestPreviousProjectIDKey).value_or(false);
}

void HelperPreferences::setOngoingTaskActivityManagerSuggestPreviousProjectIDByDefault(bool suggest)
{
    setBool(suggest, suggestPreviousProjectIDKey);
}

bool HelperPreferences::statusItemVisible() const
{
    return getBool(statusItemVisibleKey).value_or(true);
}

void HelperPreferences::setStatusItemVisible(bool visible)
{
    setBool(visible, statusItemVisibleKey);
}

bool HelperPreferences::shouldAskForTaskAfterIdle() const
{
    return getBool(shouldAskForTaskAfterIdleKey).value_or(false);
}

void HelperPreferences::setShouldAskForTaskAfterIdle(bool ask)
{
    setBool(ask, shouldAskForTaskAfterIdleKey);
}

bool HelperPreferences::shouldSuspendTrackingUponIdle() const
{
    return getBool(shouldSuspendTrackingUponIdleKey).value_or(true);
}

void HelperPreferences::setShouldSuspendTrackingUponIdle(bool suspend)
{
    setBool(suspend, shouldSuspendTrackingUponIdleKey);
}

std::optional<HelperPreferences::Shortcut> HelperPreferences::startTaskShortcut() const
{
    const QVariant stored = object(startTaskShortcutKey());
    if (stored.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = stored.toMap();
    const QVariant keyCode = map.value(keyCodeKey);
    const QVariant modifierFlags = map.value(modifierFlagsKey);
    if (keyCode.typeId() != QMetaType::LongLong || modifierFlags.typeId() != QMetaType::LongLong)
        return std::nullopt;
    const qint64 code = keyCode.toLongLong();
    if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max()) return std::nullopt;
    // The flags are a bit mask; stored as the signed integer of the same bits.
    return Shortcut{int(code), quint64(modifierFlags.toLongLong())};
}

void HelperPreferences::setStartTaskShortcut(std::optional<Shortcut> shortcut)
{
    if (!shortcut) {
        setObject(QVariant(), startTaskShortcutKey());
        return;
    }
    const QVariantMap map{{keyCodeKey, qint64(shortcut->keyCode)},
                          {modifierFlagsKey, qint64(shortcut->modifierFlags)}};
    setObject(map, startTaskShortcutKey());
}

bool HelperPreferences::advancedAccessibilityTrackingEnabled() const
{
    return getBool(advancedAccessibilityTrackingEnabledKey).value_or(false);
}

void HelperPreferences::setAdvancedAccessibilityTrackingEnabled(bool enabled)
{
    setBool(enabled, advancedAccessibilityTrackingEnabledKey);
}

qint64 HelperPreferences::callNotificationMode() const
{
    return getInt(callNotificationModeKey).value_or(qint64(CallNotificationMode::notification));
}

void HelperPreferences::setCallNotificationMode(CallNotificationMode mode)
{
    setInt(qint64(mode), callNotificationModeKey);
}

bool HelperPreferences::playSoundWhenMeetingDetected() const
{
    return getBool(playSoundWhenMeetingDetectedKey).value_or(false);
}

void HelperPreferences::setPlaySoundWhenMeetingDetected(bool play)
{
    setBool(play, playSoundWhenMeetingDetectedKey);
}

bool HelperPreferences::colorStatusItemForCurrentTaskProject() const
{
    return getBool(colorStatusItemForCurrentTaskProjectKey).value_or(false);
}

void HelperPreferences::setColorStatusItemForCurrentTaskProject(bool color)
{
    setBool(color, colorStatusItemForCurrentTaskProjectKey);
}

QString HelperPreferences::exclusionsPredicateKey()
{
    return QStringLiteral("exclusionsPredicate");
}

std::optional<QString> HelperPreferences::exclusionsPredicate() const
{
    return getString(exclusionsPredicateKey());
}

void HelperPreferences::setExclusionsPredicate(const std::optional<QString>& predicate)
{
    setString(predicate, exclusionsPredicateKey());
}

} // namespace ZelmorLegacy
