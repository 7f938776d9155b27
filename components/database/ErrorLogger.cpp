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

ErrorLogger::ErrorLogger() : m_storeFailures(QStringLiteral("The activity store")) {}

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

void ErrorLogger::runOnMainThread(std::function<void()> job, bool synchronously)
{
    auto* app = QCoreApplication::instance();
    const bool onMainThread = !app || QThread::currentThread() == app->thread();
    if (synchronously && onMainThread) {
        job();
        return;
    }
    if (!app) return;
    QMetaObject::invokeMethod(app, std::move(job), Qt::QueuedConnection);
}

void ErrorLogger::presentOnMainThread(const StoreError& error, bool synchronously)
{
    if (error.isStoreFailure()) {
        m_failing = true;
        m_storeFailures.failed(error.logText());
    } else {
        qCWarning(lcZelmor).noquote() << "Store error:" << error.logText();
    }
    // The presenter is looked up when the error is delivered, so one installed
    // meanwhile still gets it.
    runOnMainThread(
        [this, error] {
            if (auto target = presenter()) target->presentError(error);
        },
        synchronously);
}

void ErrorLogger::noteSuccess()
{
    if (!m_failing.load(std::memory_order_relaxed) || !m_failing.exchange(false)) return;
    m_storeFailures.succeeded();
    runOnMainThread(
        [this] {
            if (auto target = presenter()) target->storeDidRecover();
        },
        false);
}

} // namespace ZelmorDatabase
