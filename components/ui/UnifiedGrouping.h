#pragma once

#include "components/ui/GroupingMode.h"

#include "platform/rx/PublishSubject.h"

#include <memory>
#include <mutex>

namespace ZelmorLegacy {
class PreferencesHolder;
}

namespace ZelmorUI {

// Projects first, then what was done in them. With every option on:
//
//   Client work                       3h 00m   project
//     Website                         2h 00m     sub-project (nestSubprojects)
//       "Fix login form"              1h 30m       time entry with what was recorded during it
//         Firefox                     1h 10m         application
//           "Login – Example"         1h 10m           title
//         Terminal                       20m
//       Firefox                          30m       recorded outside any time entry
//         "Docs – Example"               30m
//     "Call with Anna"                1h 00m     time entry without recorded activities
//   No project                           45m   project kind without a project
//     Files                              45m
//
// Without wrapInTaskActivityGroup the tree holds recorded activities only (time
// entries are left out, and their time is not counted); without groupByApplication
// titles come right under the project; without nestSubprojects every project is
// a top-level row.
class UnifiedGrouping final : public HierarchicalGroupingMode {
public:
    struct Options {
        bool wrapInTaskActivityGroup = true;
        bool groupByApplication = true;
        bool nestSubprojects = true;
        bool operator==(const Options&) const = default;
    };

    // The keys of the options in the shared preferences.
    static QString wrapInTaskActivityGroupKey();
    static QString groupByApplicationKey();
    static QString nestSubprojectsKey();

    // Options kept in memory.
    UnifiedGrouping();
    explicit UnifiedGrouping(Options options);
    // Options read from and written to the preferences (unset keys: the defaults),
    // followed across processes.
    explicit UnifiedGrouping(std::shared_ptr<ZelmorLegacy::PreferencesHolder> preferences);
    ~UnifiedGrouping() override;

    // The one instance of the application, over the shared suite of MainAppPreferences.
    static const std::shared_ptr<UnifiedGrouping>& boundToSharedPreferences();

    Options options() const;
    void setOptions(const Options& options);
    bool wrapInTaskActivityGroup() const { return options().wrapInTaskActivityGroup; }

    // One value after every change of the options (main thread).
    const platform::rx::PublishSubject<platform::rx::Unit>& updateSubject() const { return m_updateSubject; }

    bool showsDateRanges() const override { return false; }
    QString title() const override;
    QString printedName() const override { return QStringLiteral("ZelmorUI.UnifiedGrouping"); }
    platform::ui::SortDescriptor sortDescriptor() const override;
    void build(const HierarchyInput& input, HierarchyBuilder& builder) const override;
    platform::rx::Observable<platform::rx::Unit> settingsChanged() const override
    {
        return m_updateSubject.asObservable();
    }

private:
    void reloadFromPreferences();

    mutable std::mutex m_mutex;
    Options m_options;
    std::shared_ptr<ZelmorLegacy::PreferencesHolder> m_preferences;
    platform::rx::PublishSubject<platform::rx::Unit> m_updateSubject;
    std::vector<QMetaObject::Connection> m_connections;
    std::unique_ptr<QObject> m_context;
};

} // namespace ZelmorUI
