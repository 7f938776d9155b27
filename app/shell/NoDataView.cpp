#include "app/shell/NoDataView.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/Appearance.h"
#include "components/ui/EmptyStateAttributedString.h"
#include "components/ui/NewsletterOnboardingController.h"
#include "components/ui/TextFieldWithLinkSupport.h"
#include "components/ui/TimelineDataSource.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Share.h"

#include <QCoreApplication>
#include <QGridLayout>

#include <cmath>
#include <limits>
#include <memory>

namespace {

const char* const context = "MainWindowController";

// Localised once, on first use, for the life of the process.
const QString& suggestion(NoDataExplanation explanation)
{
    static const QString timeRange =
        QCoreApplication::translate(context, "Consider selecting a different time range in the toolbar.");
    static const QString search =
        QCoreApplication::translate(context, "Consider clearing the search field.",
                                    "No data message when the search field is not empty.");
    static const QString filters = QCoreApplication::translate(
        context, "Consider using the filter selector in the title bar to select another filter (or none).");
    static const QString projects =
        QCoreApplication::translate(context, "Consider selecting another project (or ‘All Activities’).");
    static const QString devices =
        QCoreApplication::translate(context, "Consider selecting more devices to show activities from.",
                                    "No data message when the device filter is not empty.");
    static const QString noActivities = ZelmorUI::noActivitiesInCurrentDateRangeMessage();
    switch (explanation) {
    case NoDataExplanation::hasSelectedTimeRange:
        return timeRange;
    case NoDataExplanation::hasSearchQuery:
        return search;
    case NoDataExplanation::hasSelectedFilters:
        return filters;
    case NoDataExplanation::hasSelectedProjects:
        return projects;
    case NoDataExplanation::hasDeviceFilter:
        return devices;
    case NoDataExplanation::unknown:
    case NoDataExplanation::noActivitiesInCurrentDateRange:
        break;
    }
    return noActivities;
}

} // namespace

std::optional<NoDataExplanation> noDataExplanationFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > 6) return std::nullopt;
    return NoDataExplanation(rawValue);
}

std::optional<NoDataExplanation> noDataExplanation(const NoDataInputs& inputs)
{
    // NaN is not 0: something to show.
    if (!(inputs.totalDuration == 0)) return std::nullopt;
    if (!inputs.hasCompleteDateRange) return NoDataExplanation::noActivitiesInCurrentDateRange;
    if (inputs.hasTimeFilter) return NoDataExplanation::hasSelectedTimeRange;
    if (inputs.searchQuery && !inputs.searchQuery->isEmpty()) return NoDataExplanation::hasSearchQuery;
    if (inputs.hasFilterPredicate) return NoDataExplanation::hasSelectedFilters;
    if (inputs.hasProjectPredicate) return NoDataExplanation::hasSelectedProjects;
    if (inputs.hasDeviceFilter) return NoDataExplanation::hasDeviceFilter;
    return NoDataExplanation::unknown;
}

platform::ui::AttributedString noDataAttributedString(NoDataExplanation explanation)
{
    const bool noActivities = explanation == NoDataExplanation::noActivitiesInCurrentDateRange;
    QString message = QStringLiteral("\n") + suggestion(explanation);
    QString linkText;
    QUrl link;
    if (noActivities) {
        message +=
            QCoreApplication::translate(context, "\n\n\nWhile Zelmor is tracking data for you, why not ",
                                        "Short message, followed by a tutorial link.");
        linkText = QCoreApplication::translate(context, "read our quick start guide to get started?",
                                               "Title of a link to watch the tutorial.");
        link = ZelmorUI::NewsletterOnboardingController::quickStartGuideURL();
    } else {
        message += QCoreApplication::translate(context, "\n\nNeed help? ",
                                               "Short message, followed by a 'Contact Us' button.");
        linkText =
            QCoreApplication::translate(context, "Contact us!", "Title of a button to request support.");
        link = ZelmorUI::TextFieldWithLinkSupport::supportLinkPlaceholder();
    }
    const ZelmorUI::Appearance::Fonts fonts = ZelmorUI::Appearance::fonts();
    return ZelmorUI::emptyStateAttributedString(
        ZelmorUI::noDataHeading(), message, ZelmorUI::Appearance::colors().mainViewNoData, fonts.noDataTitle,
        fonts.noDataSubtitle, linkText, link, fonts.noDataLink);
}

platform::rx::Observable<QPointer<QWidget>>
makeNoDataView(const ZelmorUI::TimelineDataSource& timelineDataSource,
               const platform::rx::Observable<double>& totalDuration,
               const platform::rx::Observable<std::optional<QString>>& searchQuery,
               const platform::rx::Observable<std::optional<ZelmorDatabase::Predicate>>& filterPredicate,
               const platform::rx::Observable<std::optional<ZelmorDatabase::Predicate>>& projectPredicate,
               const platform::rx::Observable<std::optional<std::vector<ZelmorDatabase::Device>>>& devices,
               const platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>>& timeFilter)
{
    const auto completeDateRange = timelineDataSource.completeTimeline().asObservable().map(
        [](const std::optional<ZelmorUI::TimelineDataSource::CompleteTimeline>& complete) {
            return complete ? std::optional(complete->dateRange) : std::nullopt;
        });
    return makeNoDataView(completeDateRange, totalDuration, searchQuery, filterPredicate, projectPredicate,
                          devices, timeFilter);
}

platform::rx::Observable<QPointer<QWidget>> makeNoDataView(
    const platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>>& completeDateRange,
    const platform::rx::Observable<double>& totalDuration,
    const platform::rx::Observable<std::optional<QString>>& searchQuery,
    const platform::rx::Observable<std::optional<ZelmorDatabase::Predicate>>& filterPredicate,
    const platform::rx::Observable<std::optional<ZelmorDatabase::Predicate>>& projectPredicate,
    const platform::rx::Observable<std::optional<std::vector<ZelmorDatabase::Device>>>& devices,
    const platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>>& timeFilter)
{
    // One container and label for the life of the stream; the label's text
    // changes in place. The container goes with the stream, unless a parent took
    // it and deleted it first.
    struct Owner {
        QPointer<QWidget> view;
        ~Owner()
        {
            if (view) view->deleteLater();
        }
    };
    auto* container = new QWidget;
    auto* label = new ZelmorUI::TextFieldWithLinkSupport(container);
    ZelmorUI::convertToLabelStyle(label);
    auto* layout = new QGridLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, 0, Qt::AlignCenter);
    const auto owner = std::make_shared<Owner>();
    owner->view = container;

    using Explanation = std::optional<NoDataExplanation>;
    // Seven inputs, combined in two steps.
    const auto selections = platform::rx::combineLatest(
        completeDateRange, totalDuration, searchQuery, filterPredicate,
        [](const std::optional<ZelmorDatabase::DateRangeHolder>& range, const double& total,
           const std::optional<QString>& search, const std::optional<ZelmorDatabase::Predicate>& filter) {
            NoDataInputs inputs;
            inputs.hasCompleteDateRange = range.has_value();
            inputs.totalDuration = total;
            inputs.searchQuery = search;
            inputs.hasFilterPredicate = filter.has_value();
            return inputs;
        },
        platform::rx::DependencyDebouncing::on);
    platform::rx::Observable<Explanation> explanations = platform::rx::combineLatest(
        selections, projectPredicate, devices, timeFilter,
        [](NoDataInputs inputs, const std::optional<ZelmorDatabase::Predicate>& projects,
           const std::optional<std::vector<ZelmorDatabase::Device>>& deviceList,
           const std::optional<ZelmorDatabase::DateRangeHolder>& range) {
            inputs.hasProjectPredicate = projects.has_value();
            inputs.hasDeviceFilter = deviceList.has_value();
            inputs.hasTimeFilter = range.has_value();
            return noDataExplanation(inputs);
        },
        platform::rx::DependencyDebouncing::on);
    const qint64 displayCount = ZelmorLegacy::MainAppPreferences::sharedInstance()
                                    .getInt(QStringLiteral("MainWindowController.mainWindowDisplayCount"))
                                    .value_or(0);
    if (displayCount >= 2) explanations = explanations.startWith(Explanation());
    return explanations.distinctUntilChanged()
        .map([owner,
              label = QPointer<ZelmorUI::TextFieldWithLinkSupport>(label)](const Explanation& explanation) {
            if (!explanation || !label) return QPointer<QWidget>();
            label->setAttributedStringValue(noDataAttributedString(*explanation));
            return owner->view;
        })
        .share(1);
}

std::optional<std::vector<DashboardSection>> noDataSections(const QPointer<QWidget>& view,
                                                            const QPointer<QWidget>& header)
{
    if (!view) return std::nullopt;
    using Item = DashboardSection::Item;
    const Item item{Item::SimpleView{view},
                    {Item::WidthSizingMode::Fill{1, std::numeric_limits<double>::max(), 1}},
                    {Item::HeightSizingMode::FractionOfContainer{1, 0, std::nullopt, std::nullopt}},
                    false};
    DashboardSection section;
    section.items = {item};
    section.header = header;
    return std::vector<DashboardSection>{section};
}
