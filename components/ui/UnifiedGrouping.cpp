#include "components/ui/UnifiedGrouping.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/HierarchyBuilder.h"

#include <QCoreApplication>

namespace ZelmorUI {

QString UnifiedGrouping::wrapInTaskActivityGroupKey()
{
    return QStringLiteral("UnifiedGrouping_wrapInTaskActivityGroup");
}
QString UnifiedGrouping::groupByApplicationKey()
{
    return QStringLiteral("UnifiedGrouping_groupByApplication");
}
QString UnifiedGrouping::nestSubprojectsKey()
{
    return QStringLiteral("UnifiedGrouping_nestSubprojects");
}

UnifiedGrouping::UnifiedGrouping() : UnifiedGrouping(Options{}) {}

UnifiedGrouping::UnifiedGrouping(Options options) : m_options(options) {}

UnifiedGrouping::UnifiedGrouping(std::shared_ptr<ZelmorLegacy::PreferencesHolder> preferences)
    : m_preferences(std::move(preferences))
{
}

UnifiedGrouping::~UnifiedGrouping() = default;

const std::shared_ptr<UnifiedGrouping>& UnifiedGrouping::boundToSharedPreferences()
{
    static const std::shared_ptr<UnifiedGrouping> instance =
        std::make_shared<UnifiedGrouping>(std::shared_ptr<ZelmorLegacy::PreferencesHolder>(
            &ZelmorLegacy::MainAppPreferences::sharedInstance(), [](ZelmorLegacy::PreferencesHolder*) {}));
    return instance;
}

UnifiedGrouping::Options UnifiedGrouping::options() const
{
    std::lock_guard lock(m_mutex);
    return m_options;
}

void UnifiedGrouping::setOptions(const Options& options)
{
    {
        std::lock_guard lock(m_mutex);
        m_options = options;
    }
    m_updateSubject.onNext();
}

QString UnifiedGrouping::title() const
{
    return QCoreApplication::translate("UnifiedGrouping", "Unified",
                                       "Title of a way of grouping activities in a list.");
}

platform::ui::SortDescriptor UnifiedGrouping::sortDescriptor() const
{
    return durationPrototype();
}

void UnifiedGrouping::build(const HierarchyInput&, HierarchyBuilder&) const {}

void UnifiedGrouping::reloadFromPreferences() {}

} // namespace ZelmorUI
