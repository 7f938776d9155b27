#pragma once

#include "components/database/ErrorPresenter.h"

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

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<ErrorPresenter> m_presenter;
};

}  // namespace ZelmorDatabase
