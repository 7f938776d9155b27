#include "platform/rx/Sink.h"

#include <QDebug>

#include <exception>

namespace platform::rx::detail {

void reportUnhandledError(const std::exception_ptr& error)
{
    try {
        if (error) std::rethrow_exception(error);
        qWarning() << "Stream ended with an unhandled error";
    } catch (const std::exception& exception) {
        qWarning() << "Stream ended with an unhandled error:" << exception.what();
    } catch (...) {
        qWarning() << "Stream ended with an unhandled error";
    }
}

} // namespace platform::rx::detail
