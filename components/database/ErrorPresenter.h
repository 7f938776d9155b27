#pragma once

#include "components/database/StoreError.h"

namespace ZelmorDatabase {

// Shows a store error to the user. The application installs one (an alert on
// the main window); tests install a recorder. Always called on the main thread.
class ErrorPresenter {
public:
    virtual ~ErrorPresenter() = default;
    virtual void presentError(const StoreError& error) = 0;
    // A write succeeded after a failure of the store itself had been presented.
    virtual void storeDidRecover() {}
};

} // namespace ZelmorDatabase
