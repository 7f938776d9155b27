#include "components/ui/ActivityListHierarchyNode.h"

#include "components/database/ReferenceDate.h"
#include "components/ui/ActivityTextParts.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace ZelmorUI {

using ZelmorDatabase::DateRangeHolder;
using Kind = DetailedGroupSpecifierWithHash::Kind;

std::vector<ActivityWrapper> ActivityListHierarchyNode::activityTree() const
{
    std::vector<ActivityWrapper> result;
    std::vector<const ActivityListHierarchyNode*> pending{this};
    // Depth first, in tree order.
    while (!pending.empty()) {
        const ActivityListHierarchyNode* node = pending.back();
        pending.pop_back();
        result.insert(result.end(), node->m_ownActivities.begin(), node->m_ownActivities.end());
        for (auto it = node->m_children.rbegin(); it != node->m_children.rend(); ++it)
            pending.push_back(it->get());
    }
    return result;
}

std::vector<ActivityWrapper> ActivityListHierarchyNode::firstActivityList() const
{
    // A time entry's row stands for the entry itself, not for what was recorded during it.
    for (const auto& type : types())
        if ((type.kind() == Kind::taskActivity || type.kind() == Kind::taskActivityGroup) &&
            type.taskActivityValue())
            return {ActivityWrapper(*type.taskActivityValue())};
    return activityTree();
}

std::vector<DateRangeHolder> ActivityListHierarchyNode::dateRanges() const
{
    std::vector<DateRangeHolder> result;
    std::vector<const ActivityListHierarchyNode*> pending{this};
    while (!pending.empty()) {
        const ActivityListHierarchyNode* node = pending.back();
        pending.pop_back();
        result.insert(result.end(), node->m_ownSpans.begin(), node->m_ownSpans.end());
        for (auto it = node->m_children.rbegin(); it != node->m_children.rend(); ++it)
            pending.push_back(it->get());
    }
    return result;
}

std::vector<PasteboardWritableWrappable> ActivityListHierarchyNode::pasteboardObjects() const
{
    std::vector<PasteboardWritableWrappable> objects = ActivityListDisplayable::pasteboardObjects();
    // A row that stands for one application, title or place also gives the rule
    // that matches it (a drop onto a project can add it to the project's rule).
    std::vector<ZelmorDatabase::Predicate> rules;
    for (const auto& type : types()) {
        if (!type.text() || type.text()->isEmpty()) continue;
        switch (type.kind()) {
        case Kind::application:
            rules.push_back(applicationRule(*type.text()));
            break;
        case Kind::title:
            rules.push_back(titleRule(*type.text()));
            break;
        case Kind::location:
            rules.push_back(locationRule(*type.text()));
            break;
        default:
            break;
        }
    }
    if (rules.size() == 1)
        objects.emplace_back(std::move(rules.front()));
    else if (rules.size() > 1)
        objects.emplace_back(ZelmorDatabase::Predicate::allOf(std::move(rules)));
    return objects;
}

std::vector<const ActivityListHierarchyNode*> ActivityListHierarchyNode::ancestorChain() const
{
    std::vector<const ActivityListHierarchyNode*> chain;
    for (const ActivityListHierarchyNode* node = this; node; node = node->m_parent)
        chain.insert(chain.begin(), node);
    return chain;
}

std::optional<ActivityListHierarchyNode::TimerSuggestion>
ActivityListHierarchyNode::ownTimerSuggestion() const
{
    TimerSuggestion suggestion;
    for (const auto& type : types()) {
        switch (type.kind()) {
        case Kind::project:
            if (type.projectWrapper() && type.projectWrapper()->backingEntity)
                suggestion.projectID = type.projectWrapper()->backingEntity->id;
            break;
        case Kind::taskActivityTitle:
            if (type.text()) suggestion.title = type.text();
            break;
        case Kind::taskActivity:
        case Kind::taskActivityGroup:
            if (const auto& entry = type.taskActivityValue()) {
                if (entry->projectID) suggestion.projectID = entry->projectID;
                if (entry->title) suggestion.title = entry->title;
            }
            break;
        case Kind::title:
            if (type.text()) suggestion.title = type.text();
            break;
        default:
            break;
        }
    }
    if (!suggestion.projectID && !suggestion.title) return std::nullopt;
    return suggestion;
}

std::optional<ActivityListHierarchyNode::TimerSuggestion> ActivityListHierarchyNode::timerSuggestion() const
{
    if (!ownTimerSuggestion()) return std::nullopt;
    TimerSuggestion merged;
    for (const ActivityListHierarchyNode* node : ancestorChain()) {
        const auto own = node->ownTimerSuggestion();
        if (!own) continue;
        if (own->projectID) merged.projectID = own->projectID;
        if (own->title) merged.title = own->title;
    }
    return merged;
}

std::optional<ActivityListHierarchyNode::ClosestItem>
ActivityListHierarchyNode::closestItem(double date, bool onlyEdges) const
{
    const auto distanceTo = [&](const DateRangeHolder& span) {
        if (!onlyEdges && date >= span.startDate && date < span.endDate) return 0.0;
        return std::min(std::abs(date - span.startDate), std::abs(date - span.endDate));
    };
    std::optional<ClosestItem> best;
    const auto visit = [&](const ActivityListHierarchyNode& node, auto&& self) -> void {
        if (node.m_children.empty()) {
            for (const DateRangeHolder& span : node.dateRanges()) {
                const double distance = distanceTo(span);
                if (!best || distance < best->distance) best = ClosestItem{&node, distance};
            }
            return;
        }
        for (const auto& child : node.m_children)
            self(*child, self);
    };
    visit(*this, visit);
    return best;
}

namespace {

QString untitled()
{
    return QCoreApplication::translate(
        "ActivityListHierarchyNode", "(Untitled)",
        "Row of an activity list for activities or time entries without a title.");
}

QString textOf(const DetailedGroupSpecifierWithHash& type)
{
    switch (type.kind()) {
    case Kind::project:
        if (type.projectWrapper() && type.projectWrapper()->backingEntity)
            return type.projectWrapper()->backingEntity->title;
        if (type.projectID())
            return QCoreApplication::translate(
                "ActivityListHierarchyNode", "Unknown Project",
                "Row of an activity list for activities of a project that is gone.");
        return QCoreApplication::translate(
            "ActivityListHierarchyNode", "No Project",
            "Row of an activity list for the activities that belong to no project.");
    case Kind::taskActivityTitle:
    case Kind::taskActivity:
    case Kind::taskActivityGroup:
    case Kind::title:
    case Kind::appActivity:
        return type.text() && !type.text()->isEmpty() ? *type.text() : untitled();
    case Kind::application:
    case Kind::location:
        return type.displayName().value_or(QString());
    case Kind::day:
        return QLocale().toString(
            ZelmorDatabase::dateTimeFromReferenceSeconds(*type.date()).toLocalTime().date(),
            QLocale::LongFormat);
    case Kind::hour:
        return QLocale().toString(
            ZelmorDatabase::dateTimeFromReferenceSeconds(*type.date()).toLocalTime().time(),
            QLocale::ShortFormat);
    case Kind::appActivities:
        return QCoreApplication::translate("ActivityListHierarchyNode", "Activities",
                                           "Section of an activity list with the recorded activities.");
    case Kind::taskActivities:
        return QCoreApplication::translate("ActivityListHierarchyNode", "Time Entries",
                                           "Section of an activity list with the time entries.");
    }
    return {};
}

} // namespace

QString ActivityListHierarchyNode::titleText() const
{
    QStringList parts;
    for (const auto& type : types())
        parts << textOf(type);
    return parts.join(QStringLiteral(" › "));
}

ActivityListDetail ActivityListHierarchyNode::firstDetailObject() const
{
    for (const auto& type : types()) {
        switch (type.kind()) {
        case Kind::project: {
            const auto* wrapper = type.projectWrapper();
            return {ActivityListDetail::Kind::project,
                    wrapper && wrapper->backingEntity ? wrapper->backingEntity->color : QString()};
        }
        case Kind::application:
            return {ActivityListDetail::Kind::application, type.text().value_or(QString())};
        case Kind::taskActivity:
        case Kind::taskActivityGroup:
        case Kind::taskActivityTitle:
        case Kind::taskActivities:
            return {ActivityListDetail::Kind::taskActivity, {}};
        default:
            break;
        }
    }
    // Rows below an application show its icon.
    for (const ActivityListHierarchyNode* node = m_parent; node; node = node->m_parent)
        for (const auto& type : node->types())
            if (type.kind() == Kind::application)
                return {ActivityListDetail::Kind::application, type.text().value_or(QString())};
    if (m_ownActivities.size() == 1)
        if (const auto* app = m_ownActivities.front().appActivity())
            return {ActivityListDetail::Kind::application, app->activity.bundleIdentifier};
    return {};
}

ActivityListDetail ActivityListHierarchyNode::secondDetailObject() const
{
    for (const auto& type : types())
        if (type.kind() == Kind::location)
            return {ActivityListDetail::Kind::location, type.text().value_or(QString())};
    if (types().size() == 1 && types().front().kind() == Kind::appActivity && m_ownActivities.size() == 1)
        if (const auto* app = m_ownActivities.front().appActivity())
            return {ActivityListDetail::Kind::location, app->activity.path.value_or(QString())};
    return {};
}

} // namespace ZelmorUI
