#include "app/shell/links/GetURLCommand.h"

#include "app/shell/links/ProjectSelectionLinks.h"

#include "app/preferences/AdvancedPreferencesViewController.h"
#include "app/preferences/CalendarPreferencesViewController.h"
#include "app/preferences/ExclusionsPreferencesViewController.h"
#include "app/preferences/GeneralPreferencesViewController.h"
#include "app/preferences/IntegrationsPreferencesViewController.h"
#include "app/preferences/MenuItemPreferencesViewController.h"
#include "app/preferences/ProjectRuleOrderViewController.h"
#include "app/preferences/SyncPreferencesController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/MainWindowController.h"
#include "app/shell/MainWindowDateRange.h"

#include "components/database/IntegrationDescriptor.h"
#include "components/integrations/ScreenTimeIntegrationNotificationHandler.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/ui/EditTimeEntryFromURLCommand.h"
#include "components/ui/TimeRecapNotifier.h"
#include "components/ui/URLHandler.h"
#include "platform/foundation/Log.h"
#include "platform/ui/DateRangePickerView.h"
#include "platform/ui/SegmentedControl.h"

#include <QStringList>
#include <QUrl>

#include <utility>

namespace {

using platform::ui::DateRange;

const QString kPrefix = QStringLiteral("zelmor2://");
const QString kPreferencePanePrefix = QStringLiteral("zelmor2://showPreferencePane/");
const QString kOnboardingPrefix = QStringLiteral("zelmor2://showOnboarding");
const QString kIntegrationsPaneName = QStringLiteral("integrations");

// The Activities page's place in the full page list.
constexpr int kActivitiesLayoutIndex = 0;

using ShowPane = platform::ui::ViewController* (*)(AppDelegate&);

template <typename Pane> platform::ui::ViewController* show(AppDelegate& delegate)
{
    return delegate.showPreferencePane<Pane>();
}

// The pane names links may carry, exactly as written.
const std::pair<const char*, ShowPane> kPanes[] = {
    {"general", &show<GeneralPreferencesViewController>},
    {"menuItem", &show<MenuItemPreferencesViewController>},
    {"tracking", &show<MenuItemPreferencesViewController>},
    {"advanced", &show<AdvancedPreferencesViewController>},
    {"calendar", &show<CalendarPreferencesViewController>},
    {"ruleOrder", &show<ProjectRuleOrderViewController>},
    {"accessibility", &show<ExclusionsPreferencesViewController>},
    {"exclusions", &show<ExclusionsPreferencesViewController>},
    {"sync", &show<SyncPreferencesController>},
    {"integrations", &show<IntegrationsPreferencesViewController>},
};

int hourShift()
{
    return int(ZelmorLegacy::MainAppPreferences::sharedInstance().hourShift());
}

platform::ui::DateRangePickerView* dateRangePicker(MainWindowController* window)
{
    if (!window || !window->linkTargets().dateRangePicker) return nullptr;
    return window->linkTargets().dateRangePicker();
}

bool handleRecapLink(const QString& urlString)
{
    if (urlString != ZelmorUI::TimeRecapNotifier::showRecapURL()) return false;
    const ZelmorUI::TimeRecapNotifier& recap = ZelmorUI::TimeRecapNotifier::sharedInstance();
    if (!recap.notificationFrequencyCalendarComponent()) return false;
    MainWindowDateRange::dateRangeRequestedByURL() = true;
    AppDelegate* delegate = AppDelegate::shared();
    if (platform::ui::DateRangePickerView* picker =
            dateRangePicker(delegate ? delegate->mainWindowController() : nullptr))
        picker->setDateRange(DateRange::relative(-1, recap.notificationFrequencyUnit(), hourShift()));
    return true;
}

bool handleScreenTimeLink(const QString& urlString)
{
    if (urlString != ZelmorIntegrations::ScreenTimeIntegrationNotificationHandler::presentScreenTimeURL())
        return false;
    MainWindowDateRange::dateRangeRequestedByURL() = true;
    AppDelegate* delegate = AppDelegate::shared();
    MainWindowController* window = delegate ? delegate->mainWindowController() : nullptr;
    if (platform::ui::DateRangePickerView* picker = dateRangePicker(window))
        picker->setDateRange(DateRange::relative(0, DateRange::Unit::day, hourShift()));
    if (!window) return true;
    const MainWindowController::LinkTargets& targets = window->linkTargets();
    if (targets.selectLayout) targets.selectLayout(kActivitiesLayoutIndex);
    // As if the user had clicked the first grouping segment.
    platform::ui::SegmentedControl* segment =
        targets.activitiesModeSegment ? targets.activitiesModeSegment() : nullptr;
    if (!segment) return true;
    segment->setSelectedSegment(0);
    if (targets.activitiesSegmentSelected) targets.activitiesSegmentSelected(*segment);
    return true;
}

bool handlePreferencePaneLink(const QString& urlString)
{
    if (!urlString.startsWith(kPreferencePanePrefix)) return false;
    AppDelegate* delegate = AppDelegate::shared();
    if (!delegate) return false;
    // Split on the raw string: "zelmor2:", "", "showPreferencePane", the name, ...
    const QStringList parts = urlString.split(QLatin1Char('/'));
    if (parts.size() < 4) return true;
    const QString& name = parts.at(3);
    for (const auto& [paneName, showPane] : kPanes) {
        if (name != QLatin1String(paneName)) continue;
        platform::ui::ViewController* pane = showPane(*delegate);
        if (name != kIntegrationsPaneName || !pane || parts.size() < 5) return true;
        if (const std::optional<ZelmorDatabase::IntegrationDescriptor> descriptor =
                ZelmorDatabase::integrationDescriptor(parts.at(4)))
            if (auto* integrations = qobject_cast<IntegrationsPreferencesViewController*>(pane))
                integrations->showIntegration(ZelmorDatabase::rawValue(*descriptor));
        return true;
    }
    return true;
}

bool handleOnboardingLink(const QString& urlString)
{
    if (!urlString.startsWith(kOnboardingPrefix)) return false;
    AppDelegate* delegate = AppDelegate::shared();
    if (delegate && !delegate->onboardingController()) delegate->showOnboardingWindow(true, std::nullopt);
    return true;
}

} // namespace

void GetURLCommand::performDefaultImplementation() const
{
    if (m_directParameter.typeId() == QMetaType::QString) handleURLString(m_directParameter.toString());
}

void GetURLCommand::handleURLString(const QString& urlString)
{
    if (urlString.size() > kMaximumLinkBytes || urlString.toUtf8().size() > kMaximumLinkBytes) {
        qCWarning(lcZelmor) << "Ignored a link of more than" << kMaximumLinkBytes << "bytes";
        return;
    }
    // Only the scheme and host are logged: the rest may carry user data.
    const QUrl url(urlString);
    qCInfo(lcZelmor).noquote() << "Link received:" << url.scheme() + QStringLiteral("://") + url.host() << "("
                               << urlString.size() << "characters )";
    if (!urlString.startsWith(kPrefix)) return;
    if (ZelmorUI::URLHandler::handle(urlString, ZelmorUI::URLHandler::Environment::mainApplication)) return;
    if (handleRecapLink(urlString)) return;
    if (handleScreenTimeLink(urlString)) return;
    if (url.isValid())
        if (ZelmorUI::EditTimeEntryFromURLCommand::handle(url, &GetURLCommand::editTaskActivityFromURL))
            return;
    if (ProjectSelectionLinks::handleSelectProjectsURL(urlString)) return;
    if (handlePreferencePaneLink(urlString)) return;
    handleOnboardingLink(urlString);
}

void GetURLCommand::editTaskActivityFromURL(int64_t timeEntryID)
{
    AppDelegate* delegate = AppDelegate::shared();
    MainWindowController* window = delegate ? delegate->mainWindowController() : nullptr;
    if (window && window->linkTargets().editTaskActivity) window->linkTargets().editTaskActivity(timeEntryID);
}
