#include "app/shell/pages/DetailLayout.h"

#include "app/shell/LayoutSections.h"
#include "app/shell/MainWindowController.h"
#include "app/shell/pages/PageParts.h"
#include "app/shell/window/MainWindowContentViewController.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/Appearance.h"
#include "components/ui/ChronologicalGrouping.h"
#include "components/ui/DetailsGrouping.h"
#include "components/ui/IndividualActivityGrouping.h"
#include "components/ui/SplitGrouping.h"
#include "components/ui/UnifiedGrouping.h"
#include "platform/rx/Creation.h"
#include "platform/ui/SegmentedControl.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QWidget>

namespace {

const QString selectedSectionKey = QStringLiteral("DetailLayout_selectedSection");

std::vector<std::shared_ptr<ZelmorUI::HierarchicalGroupingMode>> makeGroupingModes()
{
    std::vector<std::shared_ptr<ZelmorUI::HierarchicalGroupingMode>> modes{
        ZelmorUI::UnifiedGrouping::boundToSharedPreferences(), std::make_shared<ZelmorUI::SplitGrouping>(),
        std::make_shared<ZelmorUI::ChronologicalGrouping>()};
    const bool extra = ZelmorLegacy::MainAppPreferences::sharedInstance()
                           .getBool(QStringLiteral("DetailLayout_includeExtraGroupingModes"))
                           .value_or(false);
    if (extra) {
        modes.push_back(std::make_shared<ZelmorUI::DetailsGrouping>(false));
        modes.push_back(std::make_shared<ZelmorUI::IndividualActivityGrouping>());
    }
    return modes;
}

} // namespace

DetailLayout::DetailLayout()
    : MainWindowLayoutBase(QStringLiteral("DetailLayout")), m_groupingModes(makeGroupingModes())
{
    auto* stack = new QWidget;
    auto* layout = new QHBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    stack->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* segment = new platform::ui::SegmentedControl(stack);
    segment->setObjectName(QStringLiteral("modeSegment"));
    segment->setControlSize(platform::ui::SegmentedControl::Size::small);
    segment->setFont(ZelmorUI::Appearance::fonts().small);
    segment->setSegmentCount(int(m_groupingModes.size()));
    for (int i = 0; i < int(m_groupingModes.size()); ++i)
        segment->setLabel(m_groupingModes[size_t(i)]->title(), i);
    const qint64 stored =
        ZelmorLegacy::MainAppPreferences::sharedInstance().getInt(selectedSectionKey).value_or(0);
    segment->setSelectedSegment(stored >= 0 && stored < qint64(m_groupingModes.size()) ? int(stored) : 0);
    segment->setAction([this, segment](int) { segmentSelected(*segment); });
    layout->addWidget(segment, 0, Qt::AlignVCenter);

    m_accessoryStackView = stack;
    m_modeSegment = segment;
}

DetailLayout::~DetailLayout()
{
    m_disposeBag.dispose();
    delete m_accessoryStackView.data();
}

QString DetailLayout::title() const
{
    return QCoreApplication::translate("DetailLayout", "Activities", "Title for the Details section.");
}

QIcon DetailLayout::tabBarIcon() const
{
    return pageIcon(QStringLiteral("waveform.path.ecg_16_regular_medium"));
}

QString DetailLayout::contentIdentifier() const
{
    const int index = m_modeSegment ? m_modeSegment->selectedSegment() : -1;
    if (index < 0 || index >= int(m_groupingModes.size())) return layoutIdentifier();
    return layoutIdentifier() + QLatin1Char('.') +
           withoutModulePrefix(m_groupingModes[size_t(index)]->printedName());
}

platform::rx::Observable<std::vector<DashboardSection>> DetailLayout::sections() const
{
    return m_sections.sections();
}

platform::rx::Observable<TotalVisibleDuration> DetailLayout::totalVisibleDurationObservable() const
{
    return platform::rx::just(TotalVisibleDuration{});
}

platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
DetailLayout::dateRangesForSelectedActivities() const
{
    return noSelectedSpans();
}

QWidget* DetailLayout::accessoryView() const
{
    return m_accessoryStackView;
}

void DetailLayout::prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>,
                           platform::rx::Observable<ZelmorDatabase::DateRangeHolder>,
                           ZelmorUI::ActivityListViewModel&, ZelmorUI::TimelineDataSource&,
                           ZelmorUI::UnfilteredActivityListViewModel*, platform::rx::Observable<Elements>,
                           platform::rx::Observable<double>, QWidget* headerView,
                           platform::rx::Observable<SectionsOrNone> noDataLayoutObservable, QWidget* window,
                           platform::OperationQueue*)
{
    m_sections.prepare(std::move(noDataLayoutObservable), headerView);
    m_containingWindow = window;
    applySelectedGroupingMode();
}

void DetailLayout::segmentSelected(platform::ui::SegmentedControl& sender)
{
    if (m_modeSegment && &sender != m_modeSegment.data())
        m_modeSegment->setSelectedSegment(sender.selectedSegment());
    applySelectedGroupingMode();
}

void DetailLayout::applySelectedGroupingMode()
{
    const int index = m_modeSegment ? m_modeSegment->selectedSegment() : -1;
    if (index < 0 || index >= int(m_groupingModes.size())) return;
    ZelmorLegacy::MainAppPreferences::sharedInstance().setInt(index, selectedSectionKey);
    const auto& mode = m_groupingModes[size_t(index)];
    m_activeGroupingModeVariable.accept(mode);
    ZelmorLegacy::AnalyticsWrapper::logEvent(QStringLiteral("DetailLayout.controllerSelected"),
                                             {{QStringLiteral("contentIdentifier"), mode->printedName()}},
                                             1.0);
    // The page's content identifier changed: the window measures the new one.
    if (auto* content = dynamic_cast<MainWindowContentViewController*>(delegate()))
        if (MainWindowController* window = content->mainWindowController())
            window->updateScreenDurationTracking();
}
