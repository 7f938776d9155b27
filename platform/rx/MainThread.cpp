#include "platform/rx/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

namespace platform::rx::detail {

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

#ifndef NDEBUG
void assertMainThread(const char* what)
{
    if (!isMainThread()) qFatal("%s used outside the main thread", what);
}
#endif

} // namespace platform::rx::detail
