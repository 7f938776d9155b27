#include "platform/power/Backend.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform::power {

namespace {

class UnavailableBackend : public Backend {
public:
    AssertionsReading copyAssertionsByProcess() override { return {}; }
};

QMutex backendMutex;

std::shared_ptr<Backend>& backendSlot()
{
    static std::shared_ptr<Backend> backend = std::make_shared<UnavailableBackend>();
    return backend;
}

} // namespace

Backend::~Backend() = default;

std::shared_ptr<Backend> currentBackend()
{
    QMutexLocker lock(&backendMutex);
    return backendSlot();
}

void setBackend(std::shared_ptr<Backend> backend)
{
    if (!backend) backend = std::make_shared<UnavailableBackend>();
    QMutexLocker lock(&backendMutex);
    backendSlot() = std::move(backend);
}

AssertionsReading copyAssertionsByProcess()
{
    return currentBackend()->copyAssertionsByProcess();
}

} // namespace platform::power
