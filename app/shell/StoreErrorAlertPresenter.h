#pragma once

#include "components/database/ErrorPresenter.h"

// Store errors as alerts of the main application: the error's own sentence, and
// the detail below it.
class StoreErrorAlertPresenter : public ZelmorDatabase::ErrorPresenter {
public:
    void presentError(const ZelmorDatabase::StoreError& error) override;
};
