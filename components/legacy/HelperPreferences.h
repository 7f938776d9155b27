#pragma once

#include "components/legacy/PreferencesHolder.h"

#include <QtGlobal>

#include <optional>

namespace ZelmorLegacy {

// The tracker's view of the shared suite. Later parts of the system add their
// properties here, each as a getter (with its default when unset) and a setter
// over one key.
class HelperPreferences : public PreferencesHolder {
public:
    static HelperPreferences& sharedInstance();

    // A key code with modifier flags, as the shortcut recorder stores it.
    struct Shortcut {
        int keyCode = 0;
        quint64 modifierFlags = 0;
        bool operator==(const Shortcut&) const = default;
    };

    // 0 notification, 1 popover (editor), 2 none.
    enum class CallNotificationMode : qint64 { notification = 0, popover = 1, none = 2 };

    // Each property is stored under its own name in the shared suite; the getter's
    // default applies when the key is unset or holds another type.

    // "startTaskShortcut", stored as the dictionary {"keyCode": int, "modifierFlags": int}.
    static QString startTaskShortcutKey();

    // "statusItemVisible"; unset: true.
    bool statusItemVisible() const;
    void setStatusItemVisible(bool visible);

    // "shouldAskForTaskAfterIdle"; unset: false.
    bool shouldAskForTaskAfterIdle() const;
    void setShouldAskForTaskAfterIdle(bool ask);

    // "shouldSuspendTrackingUponIdle"; unset: true.
    bool shouldSuspendTrackingUponIdle() const;
    void setShouldSuspendTrackingUponIdle(bool suspend);

    // Unset, or a dictionary without two integer entries (or a key code beyond
    // int): no shortcut. Setting none removes the key.
    std::optional<Shortcut> startTaskShortcut() const;
    void setStartTaskShortcut(std::optional<Shortcut> shortcut);

    // "advancedAccessibilityTrackingEnabled"; unset: false.
    bool advancedAccessibilityTrackingEnabled() const;
    void setAdvancedAccessibilityTrackingEnabled(bool enabled);

    // "callNotificationMode": the stored raw value (any integer may be stored);
    // callers decide what to do with values outside the three modes. Unset: 0
    // (notification).
    qint64 callNotificationMode() const;
    void setCallNotificationMode(CallNotificationMode mode);

    // "RunningCallDetector_playSoundWhenMeetingDetected", read on every call (not
    // cached); unset: false. Whether the call-ended notification plays a sound.
    bool playSoundWhenMeetingDetected() const;
    void setPlaySoundWhenMeetingDetected(bool play);

    // "colorStatusItemForCurrentTaskProject": the running timer shows in its
    // project's colour; unset: false.
    bool colorStatusItemForCurrentTaskProject() const;
    void setColorStatusItemForCurrentTaskProject(bool color);

    // "ongoingTaskActivityManagerSuggestPreviousProjectIDByDefault": a new timer
    // proposes the project of the latest time entry; unset: false.
    bool ongoingTaskActivityManagerSuggestPreviousProjectIDByDefault() const;
    void setOngoingTaskActivityManagerSuggestPreviousProjectIDByDefault(bool suggest);

    // "exclusionsPredicate": the rule of activities never recorded, in the store's
    // predicate form (Predicate::toJSON), read through its parser; unset (or not
    // text): no rule. Setting none removes the key.
    static QString exclusionsPredicateKey();
    std::optional<QString> exclusionsPredicate() const;
    void setExclusionsPredicate(const std::optional<QString>& predicate);

protected:
    using PreferencesHolder::PreferencesHolder;
};

} // namespace ZelmorLegacy
