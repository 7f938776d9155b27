#include "components/database/ErrorLogger.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace ZelmorDatabase {

ErrorLogger& ErrorLogger::sharedInstance()
{
    static ErrorLogger instance;
    return instance;
}

void ErrorLogger::setPresenter(std::shared_ptr<ErrorPresenter> presenter)
{
    std::lock_guard lock(m_mutex);
    m_presenter = std::move(presenter);
}

std::shared_ptr<ErrorPresenter> ErrorLogger::presenter() const
{
    std::lock_guard lock(m_mutex);
    return m_presenter;
}

void ErrorLogger::presentOnMainThread(const StoreError& error, bool synchronously)
{
    qCWarning(lcZelmor).noquote() << "Store error:" << error.logText();

    auto* app = QCoreApplication::instance();
    const bool onMainThread = !app || QThread::currentThread() == app->thread();
    if (synchronously && onMainThread) {
        if (auto target = presenter()) target->presentError(error);
        return;
    }
    if (!app) return;
    // The presenter is looked up when the error is delivered, so one installed
    // meanwhile still gets it.
    QMetaObject::invokeMethod(
        app,
        [this, error] {
            if (auto target = presenter()) target->presentError(error);
        },
        Qt::QueuedConnection);
}

}  // namespace ZelmorDatabase
