#include "components/legacy/MainAppPreferences.h"

namespace ZelmorLegacy {

namespace {

const QString onboardingHasCompletedKey = QStringLiteral("onboardingHasCompleted");

}  // namespace

MainAppPreferences& MainAppPreferences::sharedInstance()
{
    static MainAppPreferences instance(openSharedSuite());
    return instance;
}

bool MainAppPreferences::onboardingHasCompleted() const
{
    return getBool(onboardingHasCompletedKey).value_or(false);
}

void MainAppPreferences::setOnboardingHasCompleted(bool completed)
{
    setBool(completed, onboardingHasCompletedKey);
}

}  // namespace ZelmorLegacy
