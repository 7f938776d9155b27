#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace Zelmor_TeamMembership {

// What a member may do in a team. Stored as the bit (1 << rawValue) of the
// membership's permission set; a raw value this version does not know (sent by a
// newer server) is kept and reads as `unknown`.
struct Permission {
    enum Case : int {
        viewTeamReports = 0,   // see the team's shared reports
        modifyProjects = 1,    // change the team's projects and their rule order
        modifyTimeEntries = 2, // change the time entries of other members
        manageTeam = 3,        // invite and remove members, change their rights
        unknown = -1,
    };

    int rawValue = 0;

    constexpr Permission(Case c) : rawValue(c) {}
    static constexpr Permission fromRawValue(int raw)
    {
        Permission p(viewTeamReports);
        p.rawValue = raw;
        return p;
    }
    constexpr Case knownCase() const { return rawValue >= 0 && rawValue <= 3 ? Case(rawValue) : unknown; }
    constexpr int64_t bit() const { return rawValue >= 0 && rawValue < 63 ? int64_t(1) << rawValue : 0; }
    bool operator==(const Permission&) const = default;
};

// Operations whose effect a team shares among its members, or keeps per member.
struct ScopeableOperation {
    enum Case : int {
        archiving = 0,
        ruleOrder = 1,
        unknown = -1,
    };

    int rawValue = 0;

    constexpr ScopeableOperation(Case c) : rawValue(c) {}
    constexpr int64_t bit() const { return rawValue >= 0 && rawValue < 63 ? int64_t(1) << rawValue : 0; }
    bool operator==(const ScopeableOperation&) const = default;
};

} // namespace Zelmor_TeamMembership

namespace ZelmorDatabase {

// The user's membership in a team: which team, and what the user may do there.
struct TeamMembership {
    using Permission = Zelmor_TeamMembership::Permission;
    using ScopeableOperation = Zelmor_TeamMembership::ScopeableOperation;

    int64_t id = 0;
    QString uuid;
    QString teamUUID;
    QString teamName;
    std::optional<QString> role;
    int64_t permissions = 0;      // bit (1 << Permission.rawValue) per permission held
    int64_t sharedOperations = 0; // bit (1 << ScopeableOperation.rawValue) per shared operation
    double createdAt = 0;
    std::optional<double> deletedAt;

    bool hasPermission(Permission permission) const { return (permissions & permission.bit()) != 0; }
    bool isOperationShared(ScopeableOperation operation) const
    {
        return (sharedOperations & operation.bit()) != 0;
    }
    // The display title of the team.
    const QString& title() const { return teamName; }
    bool operator==(const TeamMembership&) const = default;
};

} // namespace ZelmorDatabase
