#include "components/ui/UnifiedGroupingSettingsController.h"

#include "components/ui/UnifiedGrouping.h"

#include <QCheckBox>

namespace ZelmorUI {

UnifiedGroupingSettingsController::UnifiedGroupingSettingsController(
    std::shared_ptr<UnifiedGrouping> grouping, bool includeAdditionalSettings)
    : m_grouping(std::move(grouping)), m_includeAdditionalSettings(includeAdditionalSettings)
{
}

UnifiedGroupingSettingsController::~UnifiedGroupingSettingsController() = default;

QWidget* UnifiedGroupingSettingsController::loadView()
{
    return new QWidget;
}

void UnifiedGroupingSettingsController::apply() {}
void UnifiedGroupingSettingsController::showOptions() {}

} // namespace ZelmorUI
