#include "app/lists/FlatActivityListController.h"

#include "components/ui/FlatActivityHolder.h"

FlatActivityListController::FlatActivityListController(QObject* parent) : ActivityListController(parent) {}

FlatActivityListController::~FlatActivityListController()
{
    flatDisposeBag.dispose();
}

void FlatActivityListController::viewDidLoad()
{
    ActivityListController::viewDidLoad();
    applyCompactStyle();
}

void FlatActivityListController::prepare(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> database,
                                         const QString& identifier,
                                         std::shared_ptr<ZelmorUI::FlatActivityHolder> holder,
                                         platform::OperationQueue* queue)
{
    db = std::move(database);
    queueForLongRunningTasks = queue;
    contentIdentifier = identifier;
    if (!holder) return;
    // Stored first: the holder's relay hands over its current list at once.
    setActivityHolder(holder);
    holder->data()
        .asObservable()
        .subscribe(this,
                   [](FlatActivityListController& list,
                      const std::optional<ZelmorUI::FlatActivityHolder::ActivityList>& value) {
                       list.context = value ? value->context : nullptr;
                       list.reloadData();
                   })
        .disposed(flatDisposeBag);
}
