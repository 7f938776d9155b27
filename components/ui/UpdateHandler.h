#pragma once

#include <QString>

namespace ZelmorUI {

// Updates of the tracker. This system ships through the distribution's packages,
// so there is no updater to ask: every check reports that none is possible.
class UpdateHandler {
public:
    static UpdateHandler& sharedInstance();

    bool canCheckForUpdates() const { return false; }
    // Logs that no update check is possible and returns false.
    bool checkForUpdates();
    QString updateStatusDescription() const;

private:
    UpdateHandler() = default;
};

} // namespace ZelmorUI
