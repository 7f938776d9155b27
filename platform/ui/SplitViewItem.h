#pragma once

#include "platform/ui/SplitView.h"
#include "platform/ui/ViewController.h"

#include <QObject>
#include <QPointer>

namespace platform::ui {

// One pane of a SplitViewController: its controller (not owned), the least
// thickness the user may drag it to, whether the user may collapse it by dragging
// its divider to the edge, and whether it is collapsed now. A pane that the user may
// not collapse can still be collapsed by code.
class SplitViewItem : public QObject {
    Q_OBJECT

public:
    explicit SplitViewItem(ViewController* viewController, QObject* parent = nullptr);

    ViewController* viewController() const { return m_viewController; }

    // 0 for none.
    int minimumThickness() const { return m_minimumThickness; }
    void setMinimumThickness(int thickness);

    bool canCollapse() const { return m_canCollapse; }
    void setCanCollapse(bool canCollapse);

    bool isCollapsed() const { return m_collapsed; }
    // Collapses or expands the pane; an expanded pane gets back its last thickness
    // (its view's size hint when it never had one).
    void setCollapsed(bool collapsed);

Q_SIGNALS:
    void collapsedChanged(bool collapsed);

private:
    friend class SplitView;
    friend class SplitViewController;

    QPointer<ViewController> m_viewController;
    QPointer<SplitView> m_splitView;
    int m_minimumThickness = 0;
    bool m_canCollapse = false;
    bool m_collapsed = false;
    // The thickness to come back to on expanding.
    int m_lastThickness = 0;
};

} // namespace platform::ui
