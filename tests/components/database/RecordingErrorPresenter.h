#pragma once

#include "components/database/ErrorLogger.h"
#include "components/database/ErrorPresenter.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <vector>

// Stands in for the application's alert: keeps what it was asked to show and
// whether that happened on the main thread.
class RecordingErrorPresenter : public ZelmorDatabase::ErrorPresenter {
public:
    std::vector<ZelmorDatabase::StoreError> errors;
    bool allOnMainThread = true;

    void presentError(const ZelmorDatabase::StoreError& error) override
    {
        errors.push_back(error);
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) allOnMainThread = false;
    }

    static std::shared_ptr<RecordingErrorPresenter> install()
    {
        auto presenter = std::make_shared<RecordingErrorPresenter>();
        ZelmorDatabase::ErrorLogger::sharedInstance().setPresenter(presenter);
        return presenter;
    }
};
