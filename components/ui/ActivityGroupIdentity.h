#pragma once

#include "components/database/ProjectWrapper.h"
#include "components/database/TaskActivity.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The identity of a group in an activity tree: what each level groups by, and
// the chain of those from the root that names a node in every rebuild.

namespace ZelmorUI {

// What one level of an activity tree groups by, with the value of the group.
// Two specifiers are equal when they name the same group (a project by its id, a
// time entry by its id, a text exactly), so a group keeps its identity across
// rebuilds of the tree even when the entity behind it was edited.
class DetailedGroupSpecifierWithHash {
public:
    enum class Kind {
        project,           // project id and wrapper; none: the activities of no project
        taskActivityTitle, // the time entries of one title (none: untitled)
        taskActivity,      // one time entry, as a row of its own
        taskActivityGroup, // one time entry with the activities recorded during it
        application,       // the application's identifier (the text) and its name (the title)
        location,          // a web site's host or a document's folder
        title,             // a window or document title (none: untitled)
        day,               // a calendar day, by its start
        hour,              // an hour of a day, by its start
        appActivity,       // one recorded activity
        appActivities,     // the recorded activities of a group, apart from its time entries
        taskActivities,    // the time entries of a group, apart from its recorded activities
    };

    static DetailedGroupSpecifierWithHash project(std::optional<int64_t> projectID,
                                                  const ZelmorDatabase::ProjectWrapper* wrapper);
    // The same, keeping the wrapper (and the holder it lies in) alive with the specifier.
    static DetailedGroupSpecifierWithHash
    project(std::optional<int64_t> projectID, std::shared_ptr<const ZelmorDatabase::ProjectWrapper> wrapper);
    static DetailedGroupSpecifierWithHash taskActivityTitle(std::optional<QString> title);
    static DetailedGroupSpecifierWithHash taskActivity(const ZelmorDatabase::TaskActivity& entry);
    static DetailedGroupSpecifierWithHash taskActivityGroup(const ZelmorDatabase::TaskActivity& entry);
    static DetailedGroupSpecifierWithHash application(const QString& identifier, const QString& name);
    static DetailedGroupSpecifierWithHash location(const QString& location);
    static DetailedGroupSpecifierWithHash title(std::optional<QString> title);
    static DetailedGroupSpecifierWithHash day(double startOfDay);
    static DetailedGroupSpecifierWithHash hour(double startOfHour);
    static DetailedGroupSpecifierWithHash appActivity(int64_t id, std::optional<QString> title);
    static DetailedGroupSpecifierWithHash appActivities();
    static DetailedGroupSpecifierWithHash taskActivities();

    Kind kind() const { return m_kind; }
    // Kinds that are a fixed section and carry no value.
    bool carriesNoValue() const { return m_kind == Kind::appActivities || m_kind == Kind::taskActivities; }

    // project: the project's id (none for unassigned); taskActivity(Group),
    // appActivity: the entity's id; day, hour: the start.
    std::optional<int64_t> projectID() const { return m_kind == Kind::project ? m_id : std::nullopt; }
    // The project wrapper; null for unassigned and for a project the store no
    // longer has. Made from a raw pointer, it is valid while the caller keeps it.
    const ZelmorDatabase::ProjectWrapper* projectWrapper() const { return m_project.get(); }
    // taskActivity(Group): the entry; null for other kinds.
    const ZelmorDatabase::TaskActivity* taskActivityValue() const { return m_taskActivity.get(); }
    // The group's text: title, identifier, location; none where the kind has none.
    const std::optional<QString>& text() const { return m_text; }
    // The application's name (application kind), else the text.
    const std::optional<QString>& displayName() const { return m_name ? m_name : m_text; }
    std::optional<double> date() const { return m_date; }

    size_t hash() const { return m_hash; }
    bool operator==(const DetailedGroupSpecifierWithHash& other) const;

private:
    explicit DetailedGroupSpecifierWithHash(Kind kind) : m_kind(kind) {}
    void computeHash();

    Kind m_kind;
    std::optional<int64_t> m_id;
    std::optional<QString> m_text;
    std::optional<QString> m_name;
    std::optional<double> m_date;
    std::shared_ptr<const ZelmorDatabase::TaskActivity> m_taskActivity;
    std::shared_ptr<const ZelmorDatabase::ProjectWrapper> m_project;
    size_t m_hash = 0;
};

// The identity of a node: the specifiers from the root down to the node. Chains
// of one tree share their ancestors' part.
class DetailedGroupSpecifierChain {
public:
    DetailedGroupSpecifierChain() = default;
    DetailedGroupSpecifierChain(const DetailedGroupSpecifierChain& parent,
                                std::vector<DetailedGroupSpecifierWithHash> own);

    std::vector<DetailedGroupSpecifierWithHash> specifiers() const;
    // The specifiers the last link added (those of the node itself).
    const std::vector<DetailedGroupSpecifierWithHash>& ownSpecifiers() const;
    size_t hash() const { return m_link ? m_link->hash : 0; }
    bool operator==(const DetailedGroupSpecifierChain& other) const;

private:
    struct Link {
        std::shared_ptr<const Link> parent;
        std::vector<DetailedGroupSpecifierWithHash> own;
        size_t hash = 0;
        size_t length = 0;
    };
    std::shared_ptr<const Link> m_link;
};

inline size_t qHash(const DetailedGroupSpecifierWithHash& specifier, size_t seed = 0) noexcept
{
    return specifier.hash() ^ seed;
}
inline size_t qHash(const DetailedGroupSpecifierChain& chain, size_t seed = 0) noexcept
{
    return chain.hash() ^ seed;
}

} // namespace ZelmorUI

template <> struct std::hash<ZelmorUI::DetailedGroupSpecifierWithHash> {
    size_t operator()(const ZelmorUI::DetailedGroupSpecifierWithHash& s) const noexcept { return s.hash(); }
};
template <> struct std::hash<ZelmorUI::DetailedGroupSpecifierChain> {
    size_t operator()(const ZelmorUI::DetailedGroupSpecifierChain& c) const noexcept { return c.hash(); }
};
