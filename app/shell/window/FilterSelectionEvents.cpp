#include "app/shell/window/FilterSelectionEvents.h"

#include "components/legacy/AnalyticsWrapper.h"

#include <algorithm>

std::vector<int64_t>
FilterSelectionEvents::identifiers(const ZelmorUI::CombinedGroupingListViewModel::Elements& selected)
{
    std::vector<int64_t> ids;
    for (const auto& element : selected) {
        if (!element) continue;
        if (const auto id = element->filterID())
            ids.push_back(*id);
        else if (const auto project = element->projectID())
            ids.push_back(*project);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

void FilterSelectionEvents::selectionChanged(
    const ZelmorUI::CombinedGroupingListViewModel::Elements& selected)
{
    std::vector<int64_t> ids = identifiers(selected);
    if (m_last == ids) return;
    const bool first = !m_last.has_value();
    m_last = std::move(ids);
    if (first) return;
    const bool any = !m_last->empty();
    ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("MainWindowController.filterSelectionChanged"),
                                             {{QStringLiteral("atLeastOneFilterSelected"), any},
                                              {QStringLiteral("elementCount"), qint64(m_last->size())}},
                                             1.0);
    if (any)
        ZelmorLegacy::AnalyticsWrapper::logEvent(
            QStringLiteral("MainWindowController.atLeastOneFilterSelected"));
}
