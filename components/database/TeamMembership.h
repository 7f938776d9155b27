#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace ZelmorDatabase {

// The user's membership in a team: which team, and what the user may do there.
struct TeamMembership {
    // Bits of `permissions`.
    enum Permission : int64_t {
        modifyProjects = 1 << 0, // also guards the team's rule order
        modifyTimeEntries = 1 << 1,
        manageMembers = 1 << 2,
    };
    // Bits of `sharedOperations`: operations whose effect every member sees.
    enum Operation : int64_t {
        archiving = 1 << 0,
    };

    int64_t id = 0;
    QString uuid;
    QString teamUUID;
    QString teamName;
    std::optional<QString> role;
    int64_t permissions = 0;
    int64_t sharedOperations = 0;
    double createdAt = 0;
    std::optional<double> deletedAt;

    bool hasPermission(Permission permission) const { return (permissions & permission) != 0; }
    bool isOperationShared(Operation operation) const { return (sharedOperations & operation) != 0; }
    bool operator==(const TeamMembership&) const = default;
};

}  // namespace ZelmorDatabase
