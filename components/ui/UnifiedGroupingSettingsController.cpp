#include "components/ui/UnifiedGroupingSettingsController.h"

#include "components/ui/UnifiedGrouping.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace ZelmorUI {

UnifiedGroupingSettingsController::UnifiedGroupingSettingsController(
    std::shared_ptr<UnifiedGrouping> grouping, bool includeAdditionalSettings)
    : m_grouping(std::move(grouping)), m_includeAdditionalSettings(includeAdditionalSettings)
{
}

UnifiedGroupingSettingsController::~UnifiedGroupingSettingsController() = default;

QWidget* UnifiedGroupingSettingsController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    const auto add = [&](const char* text, const char* comment) {
        auto* box =
            new QCheckBox(QCoreApplication::translate("UnifiedGroupingSettingsController", text, comment));
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this]() { apply(); });
        return box;
    };
    m_wrap = add(
        "Show activities under their time entries",
        "Option of the unified grouping: recorded activities appear inside the time entry they happened in.");
    m_byApplication =
        add("Group by application",
            "Option of the unified grouping: activities are grouped by application inside a project.");
    if (m_includeAdditionalSettings)
        m_nest =
            add("Show sub-projects inside their parents",
                "Option of the unified grouping: sub-projects appear as rows inside their parent project.");
    showOptions();
    // The options may change elsewhere (another window, another process).
    m_disposeBag.insert(m_grouping->updateSubject().asObservable().subscribe(
        this, [](UnifiedGroupingSettingsController& controller, const platform::rx::Unit&) {
            controller.showOptions();
        }));
    return view;
}

void UnifiedGroupingSettingsController::showOptions()
{
    const UnifiedGrouping::Options options = m_grouping->options();
    m_showing = true;
    if (m_wrap) m_wrap->setChecked(options.wrapInTaskActivityGroup);
    if (m_byApplication) m_byApplication->setChecked(options.groupByApplication);
    if (m_nest) m_nest->setChecked(options.nestSubprojects);
    m_showing = false;
}

void UnifiedGroupingSettingsController::apply()
{
    if (m_showing) return;
    UnifiedGrouping::Options options = m_grouping->options();
    if (m_wrap) options.wrapInTaskActivityGroup = m_wrap->isChecked();
    if (m_byApplication) options.groupByApplication = m_byApplication->isChecked();
    if (m_nest) options.nestSubprojects = m_nest->isChecked();
    m_grouping->setOptions(options);
}

} // namespace ZelmorUI
