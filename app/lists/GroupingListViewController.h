#pragma once

#include "app/lists/BadgeOutlineView.h"
#include "app/lists/BadgeOutlineViewDelegate.h"
#include "app/shell/views/OverflowIndicatingScrollView.h"

#include "components/database/ProjectWrapper.h"
#include "components/database/TeamMembership.h"
#include "components/ui/GroupingListDropType.h"

#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/ui/OutlineDataSource.h"
#include "platform/ui/OutlineViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}
namespace ZelmorUI {
class CombinedGroupingListViewModel;
class GroupingListElement;
class ReapplyRulesBehavior;
struct HintAnchor;
} // namespace ZelmorUI
namespace platform::ui {
class Popover;
}

// The outline of grouping elements in one of two roles: the project sidebar
// ("TaskList") or the list of saved filters in the filter popover ("FilterList").
// It owns no data: the model decides what is shown, selected and dropped.
class GroupingListViewController : public platform::ui::ViewController,
                                   public platform::ui::OutlineDataSource,
                                   public platform::ui::OutlineViewDelegate,
                                   public BadgeOutlineViewDelegate,
                                   public BadgeOutlineView::RowViewDelegate {
    Q_OBJECT

public:
    enum class ContentType { projects, filters };
    using Item = platform::ui::OutlineItem;

    static constexpr int popoverWidth = 320;

    static GroupingListViewController* fromStoryboard(QObject* parent = nullptr);
    ~GroupingListViewController() override;

    void configure(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                   std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> model,
                   platform::rx::Observable<bool> hasFinishedLoadingActivities, ContentType contentType,
                   std::shared_ptr<ZelmorUI::ReapplyRulesBehavior> reapplyRulesBehavior,
                   const QString& identifierName, bool inPopover);

    // The scroll view around the outline, and the outline.
    OverflowIndicatingScrollView* scrollView() const { return m_scrollView; }
    BadgeOutlineView* outlineView() const { return m_outlineView; }
    const std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel>& model() const { return m_model; }
    ContentType contentType() const { return m_contentType; }
    const QString& identifierName() const { return m_identifierName; }
    bool inPopover() const { return m_inPopover; }
    bool isReloading() const { return m_reloading; }
    const platform::rx::BehaviorRelay<bool>& visible() const { return m_visible; }
    const platform::rx::BehaviorRelay<bool>& hasFinishedLoadingActivitiesRelay() const
    {
        return m_hasFinishedLoadingActivities;
    }
    int imageViewLeading() const { return m_imageViewLeading; }
    void setImageViewLeading(int leading) { m_imageViewLeading = leading; }

    void reloadData();
    // The action of "Show Archived Projects".
    void toggleArchivedProjectVisibility();
    void refreshBadgeForItem(Item item);
    void refreshBadge(const ZelmorUI::GroupingListElement* element);
    std::optional<QString> badgeText(Item item);

    // Selection.
    std::vector<const ZelmorUI::GroupingListElement*> clickedOrSelectedItems();
    static std::vector<const ZelmorDatabase::ProjectWrapper*>
    projectWrappers(const std::vector<const ZelmorUI::GroupingListElement*>& elements);
    static std::vector<int64_t>
    projectIdentifiers(const std::vector<const ZelmorDatabase::ProjectWrapper*>& projects);
    static bool containsTeamProject(const std::vector<const ZelmorDatabase::ProjectWrapper*>& projects);
    void select(const std::vector<Item>& items, bool expandAncestors);
    void expandAncestors(const ZelmorUI::GroupingListElement* element);
    QList<int> rowsForItems(const std::vector<Item>& items, bool alsoIncludeChildren);

    // What a click on a header's plus does (adding a project to that space); set by
    // the adding flow.
    void setPlusButtonHandler(std::function<void(const ZelmorUI::GroupingListElement&)> handler)
    {
        m_plusHandler = std::move(handler);
    }

    // Outline data source.
    int numberOfChildren(platform::ui::OutlineView& view, Item item) override;
    Item child(platform::ui::OutlineView& view, int index, Item item) override;
    bool appendChildren(platform::ui::OutlineView& view, Item item, std::vector<Item>& children) override;
    bool isItemExpandable(platform::ui::OutlineView& view, Item item) override;
    QVariant objectValue(platform::ui::OutlineView& view, const QString& column, Item item,
                         int role) override;
    bool writeItems(platform::ui::OutlineView& view, const QList<Item>& items,
                    platform::ui::Pasteboard& pasteboard) override;
    Qt::DropAction validateDrop(platform::ui::OutlineView& view, platform::ui::DropInfo& info) override;
    bool acceptDrop(platform::ui::OutlineView& view, const platform::ui::DropInfo& info) override;
    Item itemForPersistentObject(platform::ui::OutlineView& view, const QVariant& object) override;
    QVariant persistentObjectForItem(platform::ui::OutlineView& view, Item item) override;

    // Outline delegate.
    QList<int> selectionIndexesForProposedSelection(platform::ui::OutlineView& view,
                                                    const QList<int>& proposed) override;
    bool shouldSelectItem(platform::ui::OutlineView& view, Item item) override;
    bool shouldCollapseItem(platform::ui::OutlineView& view, Item item) override;
    void selectionDidChange(platform::ui::OutlineView& view) override;
    void itemDidExpand(platform::ui::OutlineView& view, Item item) override;
    void itemDidCollapse(platform::ui::OutlineView& view, Item item) override;

    // Row views and accessories.
    BadgeOutlineView::RowView rowViewForItem(Item item) override;
    void didAddRowView(BadgeOutlineView::RowView& rowView, int row) override;
    void updateRowView(BadgeOutlineView::RowView& rowView, Item item) override;
    bool isGroupItem(Item item) override;
    QSize accessorySizeForRow(int row) override;
    int heightOfRowByItem(Item item) const;

    // Performs a drop at its target and reports it: usage events, tip counters, tips.
    bool acceptDrop(const platform::ui::Pasteboard& pasteboard, Qt::DropActions operation, Item item,
                    int childIndex);

    // Where a tip about a drop onto `item` points; none once the row is gone.
    std::function<std::optional<ZelmorUI::HintAnchor>()> hintAnchor(Item item);

    // Light or dark: the window colour darker than the text.
    static bool isDarkMode(const QPalette& palette);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidDisappear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit GroupingListViewController(QObject* parent = nullptr);

    const ZelmorUI::GroupingListElement* elementForItem(Item item) const;
    std::vector<Item> itemsAtRows(const QList<int>& rows);
    std::vector<const ZelmorUI::GroupingListElement*> elementsAtRows(const QList<int>& rows);
    const std::vector<ZelmorUI::GroupingListElement*>& childrenOf(Item item) const;
    void notifySelection();
    void itemExpansionChanged(Item item);
    void restoreExpansionState(bool& once);
    void configureRowView(BadgeOutlineView::RowView& rowView, Item item);
    void configurePlusButton(ZelmorLegacy::ZRPlusOutlineViewRowView& rowView, Item item);
    void updatePreferredContentSize();
    void refreshAllBadges();
    void configureAllRowViews();

    QPointer<OverflowIndicatingScrollView> m_scrollView;
    QPointer<BadgeOutlineView> m_outlineView;
    bool m_shouldWrapOutlineViewInScrollView = true;
    platform::rx::DisposeBag m_disposeBag;
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    std::shared_ptr<ZelmorUI::CombinedGroupingListViewModel> m_model;
    std::shared_ptr<ZelmorUI::ReapplyRulesBehavior> m_reapplyRulesBehavior;
    platform::rx::BehaviorRelay<bool> m_hasFinishedLoadingActivities{false};
    platform::rx::BehaviorRelay<bool> m_visible{false};
    bool m_reloading = false;
    QString m_identifierName;
    QPointer<platform::ui::Popover> m_taskActivityEditorPopover;
    QPointer<platform::ui::Popover> m_groupingEditorPopover;
    std::optional<bool> m_alwaysIncludeSubprojectDurationsInBadges;
    bool m_inPopover = false;
    int m_imageViewLeading = 0;
    ContentType m_contentType = ContentType::projects;

    std::shared_ptr<bool> m_expansionRestored = std::make_shared<bool>(false);
    std::optional<bool> m_darkMode;
    bool m_restoringExpansion = false;
    std::function<void(const ZelmorUI::GroupingListElement&)> m_plusHandler;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
