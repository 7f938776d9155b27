#include "app/shell/links/ProjectSelectionLinks.h"

#include "app/lists/GroupingListViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/MainWindowController.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/StoreRelays.h"
#include "components/ui/CombinedGroupingListViewModel.h"
#include "components/ui/DatabaseWrapper.h"
#include "components/ui/DescribeProjects.h"
#include "components/ui/GroupingListElement.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace ProjectSelectionLinks {

namespace {

const QString kLinkPrefix = QStringLiteral("zelmor2://selectProjects");

// Raised by every selectProjects link from outside: a retry of an older link
// that finds it changed gives up, so the newest link wins.
quint64& latestLink()
{
    static quint64 generation = 0;
    return generation;
}

struct Attempt {
    quint64 generation = 0;
    int tries = 0;
    // The window and list the first try found; a retry stops once either is gone
    // or replaced.
    QPointer<MainWindowController> window;
    QPointer<GroupingListViewController> list;
};

// The identifiers of a link: the encoded text after the host split at "/", each
// part decoded on its own (so "%2F" stays inside its name), empty parts skipped.
QStringList identifiers(const QUrl& url)
{
    const QString encoded = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded);
    QStringList parts;
    for (const QString& part : encoded.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts.append(QUrl::fromPercentEncoding(part.toUtf8()));
    return parts;
}

const ZelmorDatabase::ProjectWrapper* lookUp(const ZelmorDatabase::CombinedProjectsHolder& projects,
                                             const QString& identifier)
{
    if (const std::optional<int64_t> id = ZelmorDatabase::parseDecimalIdentifier(identifier))
        if (const ZelmorDatabase::ProjectWrapper* project = projects.projectsByID().value(*id))
            return project;
    return projects.projectWithName(identifier);
}

bool handle(const QString& urlString, Attempt attempt)
{
    const QUrl url(urlString);
    if (!url.isValid()) return false;
    if (url.host().isEmpty() || url.host().compare(selectProjects(), Qt::CaseInsensitive) != 0) return false;
    if (attempt.tries == 0)
        attempt.generation = ++latestLink();
    else if (attempt.generation != latestLink())
        return true;
    const QStringList wanted = identifiers(url);

    const std::shared_ptr<ZelmorUI::DatabaseWrapper> wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
    if (!wrapper || !wrapper->db()) return true;
    const std::shared_ptr<const ZelmorDatabase::CombinedProjectsHolder> projects =
        wrapper->db()->relays().combinedProjectsHolder().value();
    if (!projects) return true;
    GroupingListViewController* list = projectListController();
    if (!list) return true;
    AppDelegate* delegate = AppDelegate::shared();
    MainWindowController* window = delegate ? delegate->mainWindowController() : nullptr;
    if (attempt.tries > 0 && (list != attempt.list || window != attempt.window)) return true;

    if (list->outlineView() && list->outlineView()->numberOfRows() == 0) {
        if (attempt.tries >= kMaximumTries) {
            qCInfo(lcZelmor) << "A project-selection link found the project list still empty after"
                             << kMaximumTries << "tries and was dropped";
            return true;
        }
        Attempt next = attempt;
        ++next.tries;
        next.list = list;
        next.window = window;
        platform::DispatchQueue::main().asyncAfter(kRetryInterval,
                                                   [urlString, next] { handle(urlString, next); });
        return true;
    }

    std::vector<GroupingListViewController::Item> items;
    for (const QString& identifier : wanted) {
        const ZelmorDatabase::ProjectWrapper* project = lookUp(*projects, identifier);
        if (!project || !project->backingEntity || !list->model()) continue;
        const ZelmorUI::GroupingListElement* element =
            list->model()->element(QStringLiteral("project:%1").arg(project->backingEntity->id));
        if (element && std::find(items.begin(), items.end(), element) == items.end())
            items.push_back(element);
    }
    if (!items.empty()) {
        list->select(items, true);
        return true;
    }
    std::vector<GroupingListViewController::Item> fallback;
    if (list->model())
        if (const ZelmorUI::GroupingListElement* all = list->model()->allActivitiesElement())
            fallback.push_back(all);
    list->select(fallback, false);
    return true;
}

} // namespace

QString selectProjects()
{
    return QStringLiteral("selectProjects");
}

GroupingListViewController* projectListController()
{
    AppDelegate* delegate = AppDelegate::shared();
    MainWindowController* window = delegate ? delegate->mainWindowController() : nullptr;
    if (!window || !window->linkTargets().projectListController) return nullptr;
    return window->linkTargets().projectListController();
}

QString titleOfCurrentSelection()
{
    if (GroupingListViewController* list = projectListController())
        if (const std::optional<QString> title =
                ZelmorUI::describeProjects(list->clickedOrSelectedItems(), true))
            return *title;
    return QCoreApplication::translate(
        "ProjectSelectionLinks", "(Unknown)",
        "Title of the current selection when no projects could be identified.");
}

QString linkToCurrentSelection()
{
    std::vector<int64_t> ids;
    if (GroupingListViewController* list = projectListController())
        for (const ZelmorUI::GroupingListElement* element : list->clickedOrSelectedItems())
            if (element && element->kind() == ZelmorUI::GroupingListElement::Kind::project)
                if (const std::optional<int64_t> id = element->projectID()) ids.push_back(*id);
    std::sort(ids.begin(), ids.end());
    QString link = kLinkPrefix;
    for (const int64_t id : ids)
        link += QLatin1Char('/') + QString::number(id);
    return link;
}

bool handleSelectProjectsURL(const QString& urlString)
{
    return handle(urlString, Attempt{});
}

} // namespace ProjectSelectionLinks
