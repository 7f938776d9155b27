#pragma once

#include "app/lists/ActivityListController.h"

namespace ZelmorUI {
class FlatActivityHolder;
class ReportColumnGroupingWithContext;
} // namespace ZelmorUI

// A flat list of groups, one row each: the per-application list, the Overview's
// application card, the report table. Its host prepares the holder; the list
// reloads on every new list of rows and keeps that list's report context.
class FlatActivityListController : public ActivityListController {
    Q_OBJECT

public:
    explicit FlatActivityListController(QObject* parent = nullptr);
    ~FlatActivityListController() override;

    platform::rx::DisposeBag flatDisposeBag;
    // The report context of the latest list; only the multi-column list reads it.
    std::shared_ptr<const ZelmorUI::ReportColumnGroupingWithContext> context;

    // Neither loads the view nor prepares the holder.
    void prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                 const QString& contentIdentifier,
                 std::shared_ptr<ZelmorUI::FlatActivityHolder> activityHolder,
                 platform::OperationQueue* queueForLongRunningTasks);

protected:
    void viewDidLoad() override;
};
