#include "platform/rx/OperationQueueActivity.h"

#include "platform/foundation/OperationQueue.h"
#include "platform/rx/FromSignal.h"

namespace platform::rx {

Observable<bool> operationQueueIsBusy(OperationQueue* queue)
{
    const QPointer<OperationQueue> weakQueue(queue);
    return Observable<bool>::create([weakQueue](Observer<bool> observer) {
        OperationQueue* current = weakQueue.data();
        if (!current) {
            observer.onCompleted();
            return Disposable();
        }
        const Observable<bool> changes =
            fromSignal(current, &OperationQueue::operationCountChanged).map([](int count) {
                return count > 0;
            });
        return changes.startWith(current->operationCount() > 0).subscribe(observer.pointer());
    });
}

} // namespace platform::rx
