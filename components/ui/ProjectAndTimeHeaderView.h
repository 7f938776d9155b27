#pragma once

#include "components/database/DateRangeHolder.h"
#include "components/ui/ActivityType.h"

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace platform {
class OperationQueue;
}
namespace platform::ui {
class ViewController;
}
namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

class GroupingListElement;

// The header above a page's cards: the total time the page shows, what the
// sidebar's selection is, and the page's own controls at the trailing end.
// Posts sizeChangedNotification() (with itself as sender) on the default centre
// whenever the size it asks for changes, so that the dashboard lays out again.
class ProjectAndTimeHeaderView : public QWidget {
    Q_OBJECT
public:
    using Elements = std::vector<std::shared_ptr<const GroupingListElement>>;
    struct Total {
        std::optional<double> duration;
        QSet<ActivityType> includedActivityTypes;
        bool operator==(const Total&) const = default;
    };

    explicit ProjectAndTimeHeaderView(QWidget* parent = nullptr);
    ~ProjectAndTimeHeaderView() override;

    static QString sizeChangedNotification() { return QStringLiteral("ProjectAndTimeHeaderViewSizeChanged"); }

    // Binds the header once; the subscriptions end with the header.
    void prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                 platform::rx::Observable<Total> totalVisibleDuration,
                 platform::rx::Observable<Elements> selectedProjects,
                 platform::rx::Observable<ZelmorDatabase::DateRangeHolder> dateRange,
                 platform::rx::Observable<std::optional<ZelmorDatabase::DateRangeHolder>> timeFilter,
                 platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
                     dateRangesForSelectedActivities,
                 platform::rx::Observable<bool> batchCreateTaskPreviewEnabledObservable,
                 platform::rx::Observable<std::vector<ZelmorDatabase::DateRangeHolder>>
                     batchCreateTaskPreviewObservable,
                 platform::rx::Observable<QPointer<QWidget>> accessoryViewObservable,
                 platform::ui::ViewController* hostingViewController,
                 platform::OperationQueue* queueForLongRunningTasks);

    // What the labels show now: the total as the user reads it (empty while the
    // page has none), and the selection's description (empty for none).
    QString totalText() const;
    QString projectsText() const;
    QWidget* accessoryView() const { return m_accessoryView; }

    // The time entries a batch creation would make, while the page allows the
    // preview; empty otherwise.
    const std::vector<ZelmorDatabase::DateRangeHolder>& batchCreateTaskPreview() const { return m_preview; }

protected:
    bool event(QEvent* event) override;

private:
    void setTotal(const Total& total);
    void setSelectedProjects(const Elements& elements);
    void setAccessoryView(QWidget* view);
    void updatePreview();
    void postIfSizeChanged();

    QLabel* m_totalLabel = nullptr;
    QLabel* m_projectsLabel = nullptr;
    QHBoxLayout* m_accessoryLayout = nullptr;
    QPointer<QWidget> m_accessoryView;
    QPointer<platform::ui::ViewController> m_hostingViewController;
    bool m_previewEnabled = false;
    std::vector<ZelmorDatabase::DateRangeHolder> m_latestPreview;
    std::vector<ZelmorDatabase::DateRangeHolder> m_preview;
    QSize m_lastSizeHint;
    platform::rx::DisposeBag m_disposeBag;
};

} // namespace ZelmorUI
