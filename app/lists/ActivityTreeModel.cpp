#include "app/lists/ActivityTreeModel.h"

#include "components/ui/ActivityListHierarchyNode.h"
#include "components/ui/Appearance.h"
#include "components/ui/DateRangesForItems.h"
#include "components/ui/FlatActivityGroup.h"
#include "components/ui/FlatActivityHolder.h"
#include "components/ui/HierarchicalActivityHolder.h"
#include "components/ui/HierarchySortDescriptor.h"
#include "platform/ui/OutlineView.h"

#include <QColor>
#include <QHash>
#include <QIcon>

#include <functional>

using platform::ui::OutlineItem;
using platform::ui::OutlineView;
using ZelmorUI::ActivityListDetail;

platform::ui::SortDescriptor ActivityTreeModel::durationPrototype()
{
    return ZelmorUI::durationPrototype();
}

platform::ui::SortDescriptor ActivityTreeModel::dateRangeStartDatePrototype()
{
    return ZelmorUI::dateRangeStartDatePrototype();
}

ActivityTreeModel::ActivityTreeModel() = default;
ActivityTreeModel::~ActivityTreeModel() = default;

void ActivityTreeModel::setHolder(std::shared_ptr<ZelmorUI::ActivityHolder> holder)
{
    m_holder = std::move(holder);
}

int ActivityTreeModel::numberOfChildren(OutlineItem item) const
{
    return m_holder ? m_holder->numberOfChildren(displayable(item)) : 0;
}

OutlineItem ActivityTreeModel::child(int index, OutlineItem item) const
{
    if (!m_holder) return nullptr;
    const std::vector<Item>& children = m_holder->children(displayable(item));
    return index >= 0 && static_cast<size_t>(index) < children.size() ? children[static_cast<size_t>(index)]
                                                                      : nullptr;
}

bool ActivityTreeModel::isItemExpandable(OutlineItem item) const
{
    return m_holder && m_holder->isItemExpandable(displayable(item));
}

namespace {

// The first detail: an application's icon or a project's colour.
QVariant firstDetailValue(const ActivityListDetail& detail)
{
    switch (detail.kind) {
    case ActivityListDetail::Kind::application: {
        // Desktop ids are icon names on Linux ("org.mozilla.firefox").
        const QIcon icon = QIcon::fromTheme(detail.value);
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case ActivityListDetail::Kind::project: {
        const QColor color(detail.value);
        return color.isValid() ? color : ZelmorUI::Appearance::colors().unassignedProject;
    }
    default:
        return {};
    }
}

// The second detail: a place, a keyword or a date, as text.
QVariant secondDetailValue(const ActivityListDetail& detail)
{
    switch (detail.kind) {
    case ActivityListDetail::Kind::location:
    case ActivityListDetail::Kind::keyword:
    case ActivityListDetail::Kind::date:
        return detail.value.isEmpty() ? QVariant() : QVariant(detail.value);
    default:
        return {};
    }
}

} // namespace

ActivityTreeModel::Row ActivityTreeModel::row(OutlineItem item)
{
    Row row;
    const Item displayable = ActivityTreeModel::displayable(item);
    if (!displayable) return row;
    row.displayable = displayable;
    row.dateRange = displayable->dateRange();
    row.duration = displayable->duration();
    row.firstDetail = firstDetailValue(displayable->firstDetailObject());
    row.secondDetail = secondDetailValue(displayable->secondDetailObject());
    row.title = displayable->titleText();
    return row;
}

bool ActivityTreeModel::writeItems(const QList<OutlineItem>& items,
                                   platform::ui::Pasteboard& pasteboard) const
{
    if (!m_holder) return false;
    std::vector<Item> rows;
    rows.reserve(static_cast<size_t>(items.size()));
    for (OutlineItem item : items)
        rows.push_back(displayable(item));
    return m_holder->writeItems(rows, pasteboard);
}

std::optional<QSet<QString>> ActivityTreeModel::visibleColumnIdentifiers() const
{
    if (!m_holder) return std::nullopt;
    const std::optional<QStringList> columns = m_holder->visibleColumns();
    if (!columns) return std::nullopt;
    return QSet<QString>(columns->begin(), columns->end());
}

std::vector<ZelmorDatabase::DateRangeHolder>
ActivityTreeModel::collapsedDateRanges(const QList<OutlineItem>& items)
{
    std::vector<Item> rows;
    rows.reserve(static_cast<size_t>(items.size()));
    for (OutlineItem item : items)
        rows.push_back(displayable(item));
    return ZelmorUI::collapseDateRanges(ZelmorUI::getDateRangesForItems(rows));
}

ActivityTreeModel::Snapshot ActivityTreeModel::currentTree() const
{
    if (const auto* hierarchical =
            dynamic_cast<const ZelmorUI::HierarchicalActivityHolder*>(m_holder.get())) {
        const auto& output = hierarchical->output().value();
        return output ? Snapshot(output->root) : Snapshot();
    }
    if (const auto* flat = dynamic_cast<const ZelmorUI::FlatActivityHolder*>(m_holder.get())) {
        const auto& list = flat->data().value();
        return list ? std::make_shared<
                          const std::vector<std::shared_ptr<const ZelmorUI::FlatActivityGroupProtocol>>>(
                          list->items)
                    : Snapshot();
    }
    return {};
}

ActivityTreeModel::Snapshot ActivityTreeModel::takeSnapshot()
{
    return std::exchange(m_shown, currentTree());
}

bool ActivityTreeModel::sameIdentity(Item a, Item b)
{
    if (a == b) return true;
    if (!a || !b) return false;
    const auto* nodeA = dynamic_cast<const ZelmorUI::ActivityListHierarchyNode*>(a);
    const auto* nodeB = dynamic_cast<const ZelmorUI::ActivityListHierarchyNode*>(b);
    if (nodeA || nodeB) return nodeA && nodeB && nodeA->id() == nodeB->id();
    const auto* flatA = dynamic_cast<const ZelmorUI::FlatAppActivityGroup*>(a);
    const auto* flatB = dynamic_cast<const ZelmorUI::FlatAppActivityGroup*>(b);
    if (flatA || flatB) return flatA && flatB && flatA->nodeType() == flatB->nodeType();
    return false;
}

bool ActivityTreeModel::sameIdentityUnderSameParents(Item a, Item b)
{
    if (a == b) return true;
    const auto* nodeA = dynamic_cast<const ZelmorUI::ActivityListHierarchyNode*>(a);
    const auto* nodeB = dynamic_cast<const ZelmorUI::ActivityListHierarchyNode*>(b);
    if (!nodeA || !nodeB) return sameIdentity(a, b);
    // The parents' part of the paths is known equal: the nodes' own step decides,
    // unless the two paths split their specifiers differently.
    const ZelmorUI::DetailedGroupSpecifierChain& idA = nodeA->id();
    const ZelmorUI::DetailedGroupSpecifierChain& idB = nodeB->id();
    if (idA.hash() != idB.hash()) return false;
    const std::vector<ZelmorUI::DetailedGroupSpecifierWithHash>& ownA = idA.ownSpecifiers();
    const std::vector<ZelmorUI::DetailedGroupSpecifierWithHash>& ownB = idB.ownSpecifiers();
    if (ownA.size() != ownB.size()) return idA == idB;
    for (size_t i = 0; i < ownA.size(); ++i)
        if (!(ownA[i] == ownB[i])) return false;
    return true;
}

size_t ActivityTreeModel::identityHash(Item item)
{
    if (const auto* node = dynamic_cast<const ZelmorUI::ActivityListHierarchyNode*>(item))
        return node->id().hash();
    if (const auto* flat = dynamic_cast<const ZelmorUI::FlatAppActivityGroup*>(item))
        return ZelmorUI::qHash(flat->nodeType());
    return std::hash<const void*>()(item);
}

bool ActivityTreeModel::sameContent(const QList<OutlineItem>& a, const QList<OutlineItem>& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const Item x = displayable(a.at(i));
        const Item y = displayable(b.at(i));
        if (x == y) continue;
        if (!sameIdentity(x, y) || x->duration() != y->duration() || x->dateRange() != y->dateRange())
            return false;
    }
    return true;
}

platform::ui::OutlineView::ItemIdentity ActivityTreeModel::itemIdentity()
{
    // A node's id is its path from the root; flat rows all hang from the root.
    return {[](OutlineItem item) { return identityHash(displayable(item)); },
            [](OutlineItem a, OutlineItem b) { return sameIdentity(displayable(a), displayable(b)); }, true,
            [](OutlineItem a, OutlineItem b) {
                return sameIdentityUnderSameParents(displayable(a), displayable(b));
            }};
}
