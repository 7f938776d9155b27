#include "app/preferences/ExclusionsPredicateHolder.h"

#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/HelperPreferences.h"
#include "components/ui/HelperHelper.h"

ExclusionsPredicateHolder& ExclusionsPredicateHolder::shared()
{
    static ExclusionsPredicateHolder holder;
    return holder;
}

std::optional<QString> ExclusionsPredicateHolder::predicate() const
{
    return ZelmorLegacy::HelperPreferences::sharedInstance().exclusionsPredicate();
}

void ExclusionsPredicateHolder::setPredicate(const std::optional<ZelmorDatabase::Predicate>& predicate)
{
    ZelmorLegacy::AnalyticsWrapper::logEvent(
        QStringLiteral("ExclusionsPredicateHolder.setPredicate"),
        ZelmorUI::HelperHelper::customAttributesForLoggingExclusionsPredicate(predicate));
    // The stored form is the store's own, so the tracker parses it with the same limits.
    ZelmorLegacy::HelperPreferences::sharedInstance().setExclusionsPredicate(
        predicate ? std::optional<QString>(predicate->toJSON()) : std::nullopt);
}
