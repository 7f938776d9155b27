#pragma once

#include "platform/rx/Observable.h"

namespace platform {
class OperationQueue;
}

namespace platform::rx {

// Whether the queue has unfinished (queued or running) operations: the current answer
// at once, then one for every change of its operation count, delivered in the queue
// object's thread. Completes when the queue is destroyed.
Observable<bool> operationQueueIsBusy(OperationQueue* queue);

} // namespace platform::rx
