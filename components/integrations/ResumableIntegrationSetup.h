#pragma once

#include <QString>

#include <optional>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorIntegrations {

// An integration set-up that had to leave the application (a sign-in in the
// browser) and goes on at the next launch. No integration here signs in
// elsewhere, so nothing is ever pending.
class ResumableIntegrationSetup {
public:
    ResumableIntegrationSetup() = delete;

    // What resuming asks of the application: show the set-up of this integration.
    struct Effect {
        QString descriptor;
    };

    static bool hasPendingResumableIntegration();
    // Resumes what is pending; none when nothing is. Throws StoreError.
    static std::optional<Effect> process(ZelmorDatabase::PotentiallyMutableDatabase& db);
};

} // namespace ZelmorIntegrations
