#pragma once

#include "platform/ui/SplitView.h"
#include "platform/ui/ToolbarItem.h"

#include <QPointer>

namespace platform::ui {

// A gap in the toolbar that ends where a divider of a split view lies, so that the
// items before it stand above the pane left of the divider.
class TrackingSeparatorToolbarItem : public ToolbarItem {
    Q_OBJECT

public:
    TrackingSeparatorToolbarItem(const QString& identifier, SplitView* splitView, int dividerIndex,
                                 QObject* parent = nullptr);

    SplitView* splitView() const { return m_splitView; }
    int dividerIndex() const { return m_dividerIndex; }

    // Recomputes the gap; runs by itself when the divider moves or the window resizes.
    void updateWidth();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<SplitView> m_splitView;
    int m_dividerIndex;
};

} // namespace platform::ui
