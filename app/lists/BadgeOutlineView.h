#pragma once

#include "platform/ui/OutlineView.h"

#include <QHash>

#include <unordered_map>
#include <unordered_set>

#include <memory>
#include <variant>

namespace ZelmorLegacy {
class ZRBadgeOutlineViewRowView;
class ZRPlusOutlineViewRowView;
} // namespace ZelmorLegacy

class BadgeOutlineViewDelegate;

// The sidebar's outline: one headerless column whose cells leave room at the
// right end for a badge or a plus. Each laid-out row has a row view object (made
// through the row-view delegate, never by a lookup) that the cell delegate paints
// and that a click on the plus reaches.
class BadgeOutlineView : public platform::ui::OutlineView {
    Q_OBJECT

public:
    using RowView = std::variant<std::monostate, std::unique_ptr<ZelmorLegacy::ZRBadgeOutlineViewRowView>,
                                 std::unique_ptr<ZelmorLegacy::ZRPlusOutlineViewRowView>>;

    // Makes and configures row views.
    class RowViewDelegate {
    public:
        virtual ~RowViewDelegate() = default;
        virtual RowView rowViewForItem(platform::ui::OutlineItem item) = 0;
        virtual void didAddRowView(RowView& rowView, int row) = 0;
        // Brings a row view up to date after setNeedsRowViewUpdates().
        virtual void updateRowView(RowView& rowView, platform::ui::OutlineItem item) = 0;
        // A header row: a group row that never collapses.
        virtual bool isGroupItem(platform::ui::OutlineItem item) = 0;
    };

    explicit BadgeOutlineView(QWidget* parent = nullptr);
    ~BadgeOutlineView() override;

    void setBadgeDelegate(BadgeOutlineViewDelegate* delegate) { m_badgeDelegate = delegate; }
    BadgeOutlineViewDelegate* badgeDelegate() const { return m_badgeDelegate; }
    void setRowViewDelegate(RowViewDelegate* delegate) { m_rowViewDelegate = delegate; }

    // The cell's frame in the viewport, narrowed by the row's accessory.
    QRect frameOfCellAtColumn(int column, int row);

    // Makes the row views of rows laid out since the last call and drops those of
    // rows no longer shown.
    void layoutRowViews();
    // The existing row view of a row; none is made. A row view marked for an
    // update is brought up to date first.
    RowView* rowViewAtRow(int row, bool makeIfNecessary = false);
    // Every row view is brought up to date when next asked for (painted, clicked,
    // read): a reload of thousands of rows updates only those that show.
    void setNeedsRowViewUpdates();
    int rowViewCount() const { return int(m_rowViews.size()); }
    // How often a row view was made (the benchmark and the tests read it).
    int rowViewsMade() const { return m_rowViewsMade; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isGroupRow(int row);

    BadgeOutlineViewDelegate* m_badgeDelegate = nullptr;
    RowViewDelegate* m_rowViewDelegate = nullptr;
    struct RowViewSlot {
        std::unique_ptr<RowView> view;
        // Up to date when equal to m_rowViewGeneration.
        unsigned generation = 0;
    };
    std::unordered_map<platform::ui::OutlineItem, RowViewSlot> m_rowViews;
    unsigned m_rowViewGeneration = 0;
    bool m_rowViewsDirty = true;
    int m_rowViewsMade = 0;
};
