#include "components/ui/UnifiedGrouping.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/ActivityTextParts.h"
#include "components/ui/HierarchyBuilder.h"

#include <QCoreApplication>

namespace ZelmorUI {

QString UnifiedGrouping::wrapInTaskActivityGroupKey()
{
    return QStringLiteral("UnifiedGrouping_wrapInTaskActivityGroup");
}
QString UnifiedGrouping::groupByApplicationKey()
{
    return QStringLiteral("UnifiedGrouping_groupByApplication");
}
QString UnifiedGrouping::nestSubprojectsKey()
{
    return QStringLiteral("UnifiedGrouping_nestSubprojects");
}

UnifiedGrouping::UnifiedGrouping() : UnifiedGrouping(Options{}) {}

UnifiedGrouping::UnifiedGrouping(Options options) : m_options(options) {}

UnifiedGrouping::UnifiedGrouping(std::shared_ptr<ZelmorLegacy::PreferencesHolder> preferences)
    : m_preferences(std::move(preferences)), m_context(std::make_unique<QObject>())
{
    reloadFromPreferences();
    if (!m_preferences) return;
    // Another window or process may change the options.
    for (const QString& key : {wrapInTaskActivityGroupKey(), groupByApplicationKey(), nestSubprojectsKey()})
        m_connections.push_back(m_preferences->defaultsChangedSignal(key, m_context.get(), [this]() {
            const Options before = options();
            reloadFromPreferences();
            if (options() != before) m_updateSubject.onNext();
        }));
}

UnifiedGrouping::~UnifiedGrouping()
{
    for (const auto& connection : m_connections)
        QObject::disconnect(connection);
}

const std::shared_ptr<UnifiedGrouping>& UnifiedGrouping::boundToSharedPreferences()
{
    static const std::shared_ptr<UnifiedGrouping> instance =
        std::make_shared<UnifiedGrouping>(std::shared_ptr<ZelmorLegacy::PreferencesHolder>(
            &ZelmorLegacy::MainAppPreferences::sharedInstance(), [](ZelmorLegacy::PreferencesHolder*) {}));
    return instance;
}

UnifiedGrouping::Options UnifiedGrouping::options() const
{
    std::lock_guard lock(m_mutex);
    return m_options;
}

void UnifiedGrouping::setOptions(const Options& options)
{
    if (options == this->options()) return;
    {
        std::lock_guard lock(m_mutex);
        m_options = options;
    }
    if (m_preferences) {
        m_preferences->setBool(options.wrapInTaskActivityGroup, wrapInTaskActivityGroupKey());
        m_preferences->setBool(options.groupByApplication, groupByApplicationKey());
        m_preferences->setBool(options.nestSubprojects, nestSubprojectsKey());
    }
    m_updateSubject.onNext();
}

QString UnifiedGrouping::title() const
{
    return QCoreApplication::translate("UnifiedGrouping", "Unified",
                                       "Title of a way of grouping activities in a list.");
}

platform::ui::SortDescriptor UnifiedGrouping::sortDescriptor() const
{
    return durationPrototype();
}

void UnifiedGrouping::build(const HierarchyInput& input, HierarchyBuilder& builder) const
{
    using Specifier = DetailedGroupSpecifierWithHash;
    const Options o = options();
    HierarchyBuilder::Path path;
    std::unordered_map<const ZelmorDatabase::TaskActivity*, Specifier> entryGroups;
    std::vector<const ZelmorDatabase::TaskActivity*> wrapping;
    if (o.wrapInTaskActivityGroup) {
        wrapping = input.taskActivities;
        for (const auto* entry : input.taskActivities) {
            const Specifier& group =
                entryGroups.emplace(entry, Specifier::taskActivityGroup(*entry)).first->second;
            builder.startWithProject(path, entry->projectID, o.nestSubprojects);
            path.push_back(&group);
            builder.add(path, input.wrap(entry), entry->startDate, input.endOf(*entry));
        }
    }
    const TaskActivityCover cover(wrapping, input);
    for (const auto* app : input.appActivities) {
        const ZelmorDatabase::AppActivity& activity = app->activity;
        const Specifier application =
            Specifier::application(activity.bundleIdentifier, app->applicationTitle());
        const Specifier title = Specifier::title(titleOf(activity));
        cover.split(activity.startDate, activity.endDate,
                    [&](double from, double to, const ZelmorDatabase::TaskActivity* entry) {
                        size_t uncounted = 0;
                        if (entry) {
                            // What was recorded during a time entry shows under it; the
                            // entry's own span is what counts.
                            builder.startWithProject(path, entry->projectID, o.nestSubprojects);
                            path.push_back(&entryGroups.at(entry));
                            uncounted = path.size();
                        } else {
                            builder.startWithProject(path, activity.projectID, o.nestSubprojects);
                        }
                        if (o.groupByApplication) path.push_back(&application);
                        path.push_back(&title);
                        builder.add(path, input.wrap(app), from, to, uncounted);
                    });
    }
}

void UnifiedGrouping::reloadFromPreferences()
{
    if (!m_preferences) return;
    const Options defaults;
    Options loaded;
    loaded.wrapInTaskActivityGroup =
        m_preferences->getBool(wrapInTaskActivityGroupKey()).value_or(defaults.wrapInTaskActivityGroup);
    loaded.groupByApplication =
        m_preferences->getBool(groupByApplicationKey()).value_or(defaults.groupByApplication);
    loaded.nestSubprojects = m_preferences->getBool(nestSubprojectsKey()).value_or(defaults.nestSubprojects);
    std::lock_guard lock(m_mutex);
    m_options = loaded;
}

} // namespace ZelmorUI
