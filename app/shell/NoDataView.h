#pragma once

#include "app/shell/DashboardSection.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/Device.h"
#include "components/database/Predicate.h"
#include "platform/rx/Observable.h"
#include "platform/ui/AttributedString.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace ZelmorUI {
class TimelineDataSource;
}

// Why a page of the main window has nothing to show, told in one centred text
// in place of its cards.
enum class NoDataExplanation : int {
    unknown = 0,
    noActivitiesInCurrentDateRange = 1,
    hasSelectedTimeRange = 2,
    hasSearchQuery = 3,
    hasSelectedFilters = 4,
    hasSelectedProjects = 5,
    hasDeviceFilter = 6,
};

std::optional<NoDataExplanation> noDataExplanationFromRawValue(int rawValue);

// The window's selections as the explanation reads them.
struct NoDataInputs {
    double totalDuration = 0;
    bool hasCompleteDateRange = false;
    bool hasTimeFilter = false;
    std::optional<QString> searchQuery;
    bool hasFilterPredicate = false;
    bool hasProjectPredicate = false;
    bool hasDeviceFilter = false;
};

// None while there is something to show (any total but exactly 0); else the
// first that applies: no complete data, a time range, a search, a filter,
// projects, devices, or unknown.
std::optional<NoDataExplanation> noDataExplanation(const NoDataInputs& inputs);

// The heading, the message and the link of an explanation.
platform::ui::AttributedString noDataAttributedString(NoDataExplanation explanation);

// The view while an explanation applies, none otherwise; one view per call, its
// label rewritten in place, shared with a replay of the latest value while
// subscribed. The inputs must deliver on the main thread. A window shown before
// ("MainWindowController.mainWindowDisplayCount" of 2 or more) starts with none.
platform::rx::Observable<QPointer<QWidget>>
makeNoDataView(const ZelmorUI::TimelineDataSource& timelineDataSource,
               const platform::rx::Observable<double>& totalDuration,
               const platform::rx::Observable<std::optional<QString>>& searchQuery,
               const platform::rx::Observable<std::optional<ZelmorDatabase::Predicate>>& filterPredicate,
               const platform::rx::Observable<std::optional<ZelmorDatabase::Predicate>>& projectPredicate,
               const platform::rx::Observable<std::optional<std::vector<ZelmorDatabase::Device>>>& devices,
               const platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>>& timeFilter);

// The same with the complete data's date range (none while the timeline data
// source holds no complete data) as the first input.
platform::rx::Observable<QPointer<QWidget>> makeNoDataView(
    const platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>>& completeDateRange,
    const platform::rx::Observable<double>& totalDuration,
    const platform::rx::Observable<std::optional<QString>>& searchQuery,
    const platform::rx::Observable<std::optional<ZelmorDatabase::Predicate>>& filterPredicate,
    const platform::rx::Observable<std::optional<ZelmorDatabase::Predicate>>& projectPredicate,
    const platform::rx::Observable<std::optional<std::vector<ZelmorDatabase::Device>>>& devices,
    const platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>>& timeFilter);

// The sections a page shows in place of its own: none without a view, else one
// section (under the header) whose one card is the view filling the page.
std::optional<std::vector<DashboardSection>> noDataSections(const QPointer<QWidget>& view,
                                                            const QPointer<QWidget>& header = {});
