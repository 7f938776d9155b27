#pragma once

#include "app/shell/DashboardSection.h"
#include "app/shell/SidebarItem.h"
#include "components/database/DateRangeHolder.h"
#include "components/ui/ActivityType.h"
#include "platform/rx/Observable.h"

#include <QPointer>
#include <QSet>

#include <optional>
#include <vector>

class MainWindowLayoutDelegate;
class QDateTime;

namespace platform::ui {
class ViewController;
}

// The total duration a page shows and the kinds of activity it counts (as
// activity types).
struct TotalVisibleDuration {
    std::optional<double> duration;
    QSet<ZelmorUI::ActivityType> includedActivityTypes;
    bool operator==(const TotalVisibleDuration&) const = default;
};

// A page of the main window, as the window, its content view and its sidebar see it.
class MainWindowLayout : public SidebarItem {
public:
    // className: the page's class name, the default of both identifiers.
    explicit MainWindowLayout(QString className) : m_className(std::move(className)) {}

    // What the page shows at this moment; screen-time tracking restarts when it changes.
    virtual QString contentIdentifier() const { return m_className; }
    // Stable name of the page; the list of hidden pages stores it.
    virtual QString layoutIdentifier() const { return m_className; }

    virtual platform::rx::Observable<std::vector<DashboardSection>> sections() const = 0;
    virtual platform::rx::Observable<TotalVisibleDuration> totalVisibleDurationObservable() const = 0;

    // Not owned; set and cleared by the content view.
    MainWindowLayoutDelegate* delegate() const { return m_delegate; }
    void setDelegate(MainWindowLayoutDelegate* delegate) { m_delegate = delegate; }

    virtual platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
    dateRangesForSelectedActivities() const = 0;
    // A moment in reference seconds.
    virtual void selectItemClosest(double referenceDate) = 0;
    virtual bool mayShowTimeline() const = 0;
    virtual bool batchCreateTaskPreviewEnabled() const = 0;
    virtual QWidget* accessoryView() const = 0;
    virtual platform::ui::ViewController* settingsController() const = 0;

    virtual void activate() = 0;
    virtual void deactivate() = 0;

private:
    QString m_className;
    MainWindowLayoutDelegate* m_delegate = nullptr;
};
