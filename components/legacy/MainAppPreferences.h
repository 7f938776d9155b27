#pragma once

#include "components/legacy/PreferencesHolder.h"

namespace ZelmorLegacy {

// The main application's view of the shared suite (the same suite as
// HelperPreferences). Later parts of the system add their properties here.
class MainAppPreferences : public PreferencesHolder {
public:
    static MainAppPreferences& sharedInstance();

    // "onboardingHasCompleted"; unset: false.
    bool onboardingHasCompleted() const;
    void setOnboardingHasCompleted(bool completed);

protected:
    using PreferencesHolder::PreferencesHolder;
};

}  // namespace ZelmorLegacy
