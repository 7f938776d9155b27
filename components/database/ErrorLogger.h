#pragma once

#include "components/database/ErrorPresenter.h"

#include "platform/foundation/Log.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace ZelmorDatabase {

// Logs every store error and hands it to the installed presenter on the main
// thread. Without a presenter the error is only logged.
class ErrorLogger {
public:
    static ErrorLogger& sharedInstance();

    void setPresenter(std::shared_ptr<ErrorPresenter> presenter);
    std::shared_ptr<ErrorPresenter> presenter() const;

    // synchronously: when called on the main thread, the presenter has seen the
    // error before this returns; from any other thread (or when false) the error
    // is queued to the main thread.
    void presentOnMainThread(const StoreError& error, bool synchronously);

    // A write went through. After a failure of the store the presenter hears once,
    // on the main thread, that it works again. Cheap when nothing failed.
    void noteSuccess();

private:
    ErrorLogger();
    void runOnMainThread(std::function<void()> job, bool synchronously);

    mutable std::mutex m_mutex;
    std::shared_ptr<ErrorPresenter> m_presenter;
    std::atomic<bool> m_failing{false};
    // A store that keeps failing fails at every commit: logged once, then counted.
    platform::log::RepeatedFailure m_storeFailures;
};

} // namespace ZelmorDatabase
