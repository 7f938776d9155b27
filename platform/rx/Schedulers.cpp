#include "platform/rx/Schedulers.h"

#include "platform/rx/CurrentThreadScheduler.h"
#include "platform/rx/MainScheduler.h"
#include "platform/rx/OperationQueueScheduler.h"

#include <mutex>

namespace platform::rx {

namespace {

std::mutex g_mutex;

SchedulerPtr& replacedMain()
{
    static SchedulerPtr scheduler;
    return scheduler;
}

} // namespace

SchedulerPtr Schedulers::main()
{
    static const SchedulerPtr qtMain = std::make_shared<MainScheduler>();
    std::lock_guard lock(g_mutex);
    return replacedMain() ? replacedMain() : qtMain;
}

SchedulerPtr Schedulers::currentThread()
{
    static const SchedulerPtr scheduler = std::make_shared<CurrentThreadScheduler>();
    return scheduler;
}

SchedulerPtr Schedulers::operationQueue(OperationQueue* queue)
{
    return std::make_shared<OperationQueueScheduler>(queue);
}

SchedulerPtr Schedulers::setMain(SchedulerPtr scheduler)
{
    std::lock_guard lock(g_mutex);
    SchedulerPtr previous = std::move(replacedMain());
    replacedMain() = std::move(scheduler);
    return previous;
}

} // namespace platform::rx
