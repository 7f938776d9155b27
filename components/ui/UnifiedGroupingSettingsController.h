#pragma once

#include "platform/rx/DisposeBag.h"
#include "platform/ui/ViewController.h"

#include <QCheckBox>
#include <QPointer>

#include <memory>

namespace ZelmorUI {

class UnifiedGrouping;

// The settings of the unified grouping in a popover: a check box per option,
// applied to the mode at once. The additional settings are shown only when asked.
class UnifiedGroupingSettingsController : public platform::ui::ViewController {
    Q_OBJECT

public:
    UnifiedGroupingSettingsController(std::shared_ptr<UnifiedGrouping> grouping,
                                      bool includeAdditionalSettings);
    ~UnifiedGroupingSettingsController() override;

    QCheckBox* wrapInTaskActivityGroupCheckBox() const { return m_wrap; }
    QCheckBox* groupByApplicationCheckBox() const { return m_byApplication; }
    // Null unless the additional settings are included.
    QCheckBox* nestSubprojectsCheckBox() const { return m_nest; }

protected:
    QWidget* loadView() override;

private:
    void apply();
    void showOptions();

    std::shared_ptr<UnifiedGrouping> m_grouping;
    bool m_includeAdditionalSettings;
    bool m_showing = false;
    QPointer<QCheckBox> m_wrap;
    QPointer<QCheckBox> m_byApplication;
    QPointer<QCheckBox> m_nest;
    platform::rx::DisposeBag m_disposeBag;
};

} // namespace ZelmorUI
