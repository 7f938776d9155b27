#pragma once

#include "platform/accessibility/Element.h"

#include <memory>

namespace platform::ax {

// Where elements come from: the in-memory tree in tests, the desktop's
// accessibility bus for real applications. One backend serves the process at a
// time; without one set, every element fails with apiDisabled.
class Backend {
public:
    virtual ~Backend();

    // Never null; an element for a process that is not there fails its calls.
    virtual std::shared_ptr<ElementImpl> createApplication(pid_t processIdentifier) = 0;
    virtual std::shared_ptr<ElementImpl> createSystemWide() = 0;
};

std::shared_ptr<Backend> currentBackend();
// Null restores the backend that answers apiDisabled.
void setBackend(std::shared_ptr<Backend> backend);

}  // namespace platform::ax
