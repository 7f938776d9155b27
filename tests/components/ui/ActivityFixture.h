#pragma once

#include "components/database/AppActivityWithStrings.h"
#include "components/database/CombinedProjectsHolder.h"
#include "components/database/TaskActivity.h"
#include "components/ui/ActivityListHierarchyNode.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace zelmor::test {

// A morning of work, small enough to follow by hand (times in UTC):
//
//   09:00–09:30 Firefox  "Docs – Example"   example.org     Website (project 2, under Client work 1)
//   09:30–09:50 Firefox  "Login – Example"  example.org     Website
//   09:50–10:20 Terminal "make"             ~/src/zelmor    Support (project 3, under Client work 1)
//   10:20–10:35 Files    "Downloads"        ~/Downloads     no project
//   10:35–10:45 Firefox  "News"             news.example    no project
//   time entries: 09:25–09:55 "Fix login form" (Website), 11:00–11:30 "Call with Anna" (Client work)
struct ActivityFixture {
    static constexpr double kNine = 820454400 + 9 * 3600; // 2027-01-01 09:00 UTC
    static constexpr ZelmorDatabase::DateRangeHolder kDay{820454400, 820454400 + 24 * 3600};

    static double at(int minutesAfterNine) { return kNine + minutesAfterNine * 60; }

    static ZelmorDatabase::AppActivityWithStrings app(int64_t id, const QString& bundle, const QString& name,
                                                      int from, int to, const QString& title,
                                                      const QString& path, std::optional<int64_t> projectID)
    {
        ZelmorDatabase::AppActivityWithStrings a;
        a.activity.id = id;
        a.activity.bundleIdentifier = bundle;
        a.activity.applicationName = name;
        a.activity.startDate = at(from);
        a.activity.endDate = at(to);
        a.activity.windowTitle = title;
        a.activity.path = path;
        a.activity.projectID = projectID;
        return a;
    }

    static ZelmorDatabase::TaskActivity entry(int64_t id, const QString& title, int from,
                                              std::optional<int> to, std::optional<int64_t> projectID)
    {
        ZelmorDatabase::TaskActivity t;
        t.id = id;
        t.title = title;
        t.startDate = at(from);
        if (to) t.endDate = at(*to);
        t.projectID = projectID;
        return t;
    }

    static ZelmorDatabase::Project project(int64_t id, const QString& title, std::optional<int64_t> parent)
    {
        ZelmorDatabase::Project p;
        p.id = id;
        p.title = title;
        p.parentID = parent;
        p.sortOrder = id;
        p.color = QStringLiteral("#336699");
        return p;
    }

    std::vector<ZelmorDatabase::AppActivityWithStrings> apps{
        app(1, "org.mozilla.firefox", "Firefox", 0, 30, "Docs – Example", "https://www.example.org/docs", 2),
        app(2, "org.mozilla.firefox", "Firefox", 30, 50, "Login – Example", "https://example.org/login", 2),
        app(3, "org.gnome.Terminal", "Terminal", 50, 80, "make", "/home/u/src/zelmor/Makefile", 3),
        app(4, "org.gnome.Nautilus", "Files", 80, 95, "Downloads", "/home/u/Downloads/x.pdf", std::nullopt),
        app(5, "org.mozilla.firefox", "Firefox", 95, 105, "News", "https://news.example/front", std::nullopt),
    };
    std::vector<ZelmorDatabase::TaskActivity> entries{
        entry(1, "Fix login form", 25, 55, 2),
        entry(2, "Call with Anna", 120, 150, 1),
    };
    std::vector<ZelmorDatabase::Project> projects{
        project(1, "Client work", std::nullopt),
        project(2, "Website", 1),
        project(3, "Support", 1),
        project(4, "Internal", std::nullopt),
    };

    std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder> projectsHolder() const
    {
        return std::make_shared<const ZelmorDatabase::CombinedProjectsHolder>(projects);
    }
};

// The tree as indented lines "label minutes": locale-free labels (days and hours
// in UTC ISO form), minutes rounded.
QStringList dumpTree(const ZelmorUI::ActivityListHierarchyNode& root);

} // namespace zelmor::test
