#pragma once

#include "components/database/AppActivity.h"
#include "components/database/Predicate.h"
#include "components/ui/GroupingElementsPasteboard.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace platform::ui {
class Pasteboard;
}

namespace ZelmorUI {

// What a drop onto the sidebar may bring, read only through strict readers. A
// drop may come from any program: the readers refuse a payload whole, and the
// ids they give are only keys to look up in the store.
class GroupingListDropPayload {
public:
    struct ActivityRows {
        std::vector<int64_t> appActivityIDs;
        std::vector<int64_t> taskActivityIDs;
        bool empty() const { return appActivityIDs.empty() && taskActivityIDs.empty(); }
    };

    // The formats of activity rows dragged from the activity lists.
    static QStringList activityRowTypes();

    static std::optional<std::vector<GroupingElementsPasteboard::Entry>>
    elements(const platform::ui::Pasteboard& pasteboard);
    static std::optional<ActivityRows> activityRows(const platform::ui::Pasteboard& pasteboard);
    // The rule the rows' list wrote for them, through the store's parser; none
    // when absent or refused.
    static std::optional<ZelmorDatabase::Predicate> rowsPredicate(const platform::ui::Pasteboard& pasteboard);
    // The hosts of the dropped links when every link is http(s) with a host;
    // none otherwise (one bad link refuses them all).
    static std::optional<QStringList> linkHosts(const platform::ui::Pasteboard& pasteboard);

    // A rule that matches activities like the given one: its web page's host, else
    // its application and title, else its application.
    static ZelmorDatabase::Predicate predicateMatching(const ZelmorDatabase::AppActivity& activity);
    static ZelmorDatabase::Predicate hostPredicate(const QString& host);
    // `rule` (a stored text, possibly none) widened by `additions`; none when the
    // stored rule cannot be read (it is kept rather than overwritten) or the result
    // passes the parser's limits.
    static std::optional<ZelmorDatabase::Predicate>
    widen(const std::optional<QString>& rule, const std::vector<ZelmorDatabase::Predicate>& additions);
};

} // namespace ZelmorUI
