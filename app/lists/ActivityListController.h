#pragma once

#include "app/lists/ActivityTreeModel.h"
#include "app/lists/NoGridInEmptyRowsOutlineView.h"

#include "components/database/AppActivityWithStrings.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/Project.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/DisposeBag.h"
#include "platform/ui/Menu.h"
#include "platform/ui/OutlineDataSource.h"
#include "platform/ui/OutlineViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QLabel>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

// The base of every list of activities: an outline with the columns "dateRange",
// "duration" and "details" over the tree an activity holder gives it. It never
// computes activities itself; the subclasses bind a holder and reload when it has
// new data. A reload keeps the selected and the open rows, matched by identity, so
// a rebuilt tree with the same groups looks unchanged.
class ActivityListController : public platform::ui::ViewController,
                               public platform::ui::OutlineDataSource,
                               public platform::ui::OutlineViewDelegate,
                               public platform::ui::MenuDelegate {
    Q_OBJECT

public:
    static QString dateRangeColumnIdentifier();
    static QString durationColumnIdentifier();
    static QString detailsColumnIdentifier();
    // "ActivityListController_drawAllSeparators", read once per process.
    static bool drawAllSeparators();
    // The width the default style gives a narrower duration column.
    static constexpr int defaultDurationColumnWidth = 75;

    explicit ActivityListController(QObject* parent = nullptr);
    ~ActivityListController() override;

    NoGridInEmptyRowsOutlineView* outlineView() const { return m_outlineView; }
    QLabel* noDataLabel() const { return m_noDataLabel; }

    platform::rx::DisposeBag disposeBag;
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    QPointer<platform::OperationQueue> queueForLongRunningTasks;
    std::optional<QString> contentIdentifier;
    // The collapsed date ranges of the selected rows.
    const platform::rx::BehaviorRelay<std::vector<ZelmorDatabase::DateRangeHolder>>
        dateRangesForSelectedActivities{{}};
    Qt::TextElideMode activityInfoLineBreakMode = Qt::ElideMiddle;
    // The details cell also shows the duration at its right edge.
    bool durationRightAligned = false;

    // The tree the list shows; owned by the list.
    std::shared_ptr<ZelmorUI::ActivityHolder> activityHolder() const { return m_model.holder(); }
    void setActivityHolder(std::shared_ptr<ZelmorUI::ActivityHolder> holder);
    ActivityTreeModel& treeModel() { return m_model; }

    // For lists inside dashboard cards: no header, no date-range column, the
    // duration column at its minimum width.
    void applyCompactStyle();
    // For the hierarchical lists: a duration column of at least 75 pixels.
    void applyDefaultStyle();

    virtual void reloadData();
    std::vector<ZelmorDatabase::DateRangeHolder> updateDateRangesForSelection();

    // The rows a command acts on: the clicked row alone when it lies outside the
    // selection, else the selected rows (ascending).
    QList<int> clickedOrSelectedRows();
    QList<platform::ui::OutlineItem> itemsAtRows(const QList<int>& rows);

    // Time entries from the activities behind the rows a command acts on, over the
    // span of all those rows; with Alt held they are made at once, else a sheet
    // shows them first. Silent when the list was never prepared or the rows hold
    // no activities.
    void createTasksFromSelectedActivities(const std::optional<ZelmorDatabase::Project>& suggestedProject);
    // The application activities of the rows, in row order (time entries left out).
    static std::vector<ZelmorDatabase::AppActivityWithStrings>
    appActivitiesOfDisplayables(const std::vector<const ZelmorUI::ActivityListDisplayable*>& displayables);

    // copy:, reached through the responder chain (Ctrl+C, the Edit menu).
    void copySelectedItems();

    // The context menu, rebuilt from nothing each time it opens.
    platform::ui::Menu* contextMenu() const { return m_menu.get(); }

    // Responder.
    bool validateMenuItem(platform::ui::MenuItem& item) override;

    // Data source.
    int numberOfChildren(platform::ui::OutlineView&, platform::ui::OutlineItem item) override;
    platform::ui::OutlineItem child(platform::ui::OutlineView&, int index,
                                    platform::ui::OutlineItem item) override;
    bool appendChildren(platform::ui::OutlineView&, platform::ui::OutlineItem item,
                        std::vector<platform::ui::OutlineItem>& children) override;
    bool isItemExpandable(platform::ui::OutlineView&, platform::ui::OutlineItem item) override;
    QVariant objectValue(platform::ui::OutlineView&, const QString& column, platform::ui::OutlineItem item,
                         int role) override;
    // A drag of rows: the holder's formats and the application's marker.
    bool writeItems(platform::ui::OutlineView&, const QList<platform::ui::OutlineItem>& items,
                    platform::ui::Pasteboard& pasteboard) override;

    // Delegate.
    void selectionDidChange(platform::ui::OutlineView&) override;
    void itemDidExpand(platform::ui::OutlineView&, platform::ui::OutlineItem item) final;
    void itemDidCollapse(platform::ui::OutlineView&, platform::ui::OutlineItem item) final;

    // Menu delegate.
    void menuNeedsUpdate(platform::ui::Menu& menu) override;

Q_SIGNALS:
    // After every reload (tests, hosts that size the list).
    void didReload();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void viewDidLayout() override;

    // A cell's value: what the column's cell draws for the row. Lists with other
    // columns answer for them.
    virtual QVariant cellValue(const QString& column, platform::ui::OutlineItem item, int role);
    // Expansions and collapses by the user or by code, not the silent ones of a
    // reload restoring the open rows.
    virtual void outlineViewItemDidExpand(platform::ui::OutlineItem) {}
    virtual void outlineViewItemDidCollapse(platform::ui::OutlineItem) {}
    // Fills the context menu (emptied before); the commands add their groups.
    virtual void fillContextMenu(platform::ui::Menu&) {}

    // Writes the items with the holder's formats and, when it wrote anything, the
    // application's marker; false when nothing was written.
    bool writeItemsWithMarker(const QList<platform::ui::OutlineItem>& items,
                              platform::ui::Pasteboard& pasteboard);

private:
    // The view may go with a host's widget tree before the list.
    QPointer<NoGridInEmptyRowsOutlineView> m_outlineView;
    QPointer<QLabel> m_noDataLabel;
    std::unique_ptr<platform::ui::Menu> m_menu;
    ActivityTreeModel m_model;
    bool m_reloading = false;
};
