#pragma once

#include "platform/ui/SplitView.h"

// The split view of the main window's split-view controller: the divider
// positions come back from the previous launch, while the panes the program has
// collapsed or expanded since keep their current state.
class PartiallyRestoringSplitView : public platform::ui::SplitView {
    Q_OBJECT

public:
    explicit PartiallyRestoringSplitView(QWidget* parent = nullptr);
    ~PartiallyRestoringSplitView() override;

    // Restores the saved pane sizes and then gives every pane of the controller the
    // collapsed state it had before. Does nothing (false) when this split view is not
    // the view of a split-view controller, or nothing was saved that fits.
    bool restoreState();
};
