#pragma once

#include "components/database/DateRangeHolder.h"
#include "components/ui/ActivityHolder.h"
#include "platform/ui/OutlineDataSource.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/TableColumn.h"

#include <QList>
#include <QSet>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class Pasteboard;
} // namespace platform::ui

// What an activity list's outline shows of its holder: the rows (the holder's
// items, asked by index from its stored children), each row's cell values, and
// the identity that lets a rebuilt tree keep the user's selection and open rows.
//
// The model co-owns the tree it shows: a holder that delivers a new tree frees
// the old one, while the outline still points into it until its next reload.
class ActivityTreeModel {
public:
    using Item = ZelmorUI::ActivityHolder::Item;

    // What the three standard cells draw for a row.
    struct Row {
        Item displayable = nullptr;
        std::optional<ZelmorDatabase::DateRangeHolder> dateRange;
        double duration = 0;
        QVariant firstDetail;
        QVariant secondDetail;
        QString title;
    };

    // Keeps a tree alive.
    using Snapshot = std::shared_ptr<const void>;

    static platform::ui::SortDescriptor durationPrototype();
    static platform::ui::SortDescriptor dateRangeStartDatePrototype();

    ActivityTreeModel();
    ~ActivityTreeModel();

    void setHolder(std::shared_ptr<ZelmorUI::ActivityHolder> holder);
    const std::shared_ptr<ZelmorUI::ActivityHolder>& holder() const { return m_holder; }

    int numberOfChildren(platform::ui::OutlineItem item) const;
    platform::ui::OutlineItem child(int index, platform::ui::OutlineItem item) const;
    bool isItemExpandable(platform::ui::OutlineItem item) const;
    static Item displayable(platform::ui::OutlineItem item) { return static_cast<Item>(item); }
    static Row row(platform::ui::OutlineItem item);

    bool writeItems(const QList<platform::ui::OutlineItem>& items,
                    platform::ui::Pasteboard& pasteboard) const;
    std::optional<QSet<QString>> visibleColumnIdentifiers() const;
    static std::vector<ZelmorDatabase::DateRangeHolder>
    collapsedDateRanges(const QList<platform::ui::OutlineItem>& items);

    // Starts a reload: from now on the holder's current tree is the one kept
    // alive; the caller holds the one shown so far until the reload is over.
    Snapshot takeSnapshot();

    // Whether two rows stand for the same group (a node's id, a flat row's value).
    static bool sameIdentity(Item a, Item b);
    static size_t identityHash(Item item);
    // sameIdentity for two rows whose parents have the same identity.
    static bool sameIdentityUnderSameParents(Item a, Item b);
    // Whether the rows stand for the same groups one for one, with the same duration
    // and time span.
    static bool sameContent(const QList<platform::ui::OutlineItem>& a,
                            const QList<platform::ui::OutlineItem>& b);
    // sameIdentity and identityHash, for the outline's reload.
    static platform::ui::OutlineView::ItemIdentity itemIdentity();

private:
    Snapshot currentTree() const;

    std::shared_ptr<ZelmorUI::ActivityHolder> m_holder;
    Snapshot m_shown;
};
