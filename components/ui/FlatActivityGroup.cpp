#include "components/ui/FlatActivityGroup.h"

#include "components/ui/ActivityTextParts.h"

#include <algorithm>

namespace ZelmorUI {

using ZelmorDatabase::DateRangeHolder;
using Kind = FlatAppActivityGroupingModeNodeType::Kind;

FlatActivityGroupBase::FlatActivityGroupBase(std::vector<ActivityWrapper> activities,
                                             std::vector<DateRangeHolder> spans, double duration)
    : m_activities(std::move(activities)), m_spans(std::move(spans)), m_duration(duration)
{
}

std::optional<DateRangeHolder> FlatActivityGroupBase::dateRange() const
{
    if (m_spans.empty()) return std::nullopt;
    DateRangeHolder range = m_spans.front();
    for (const DateRangeHolder& span : m_spans) {
        range.startDate = std::min(range.startDate, span.startDate);
        range.endDate = std::max(range.endDate, span.endDate);
    }
    return range;
}

std::vector<ZelmorDatabase::AppActivityWithStrings> FlatActivityGroupBase::appActivities() const
{
    return ZelmorUI::appActivities(m_activities);
}

std::optional<QString> FlatAppActivityGroup::keyword() const
{
    if (m_nodeType.kind != Kind::keyword) return std::nullopt;
    return m_nodeType.value;
}

ActivityListDetail FlatAppActivityGroup::firstDetailObject() const
{
    if (m_nodeType.kind == Kind::application)
        return {ActivityListDetail::Kind::application, m_nodeType.value};
    // Other rows show the icon of their first activity's application.
    for (const ActivityWrapper& activity : m_activities)
        if (const auto* app = activity.appActivity())
            return {ActivityListDetail::Kind::application, app->activity.bundleIdentifier};
    return {};
}

ActivityListDetail FlatAppActivityGroup::secondDetailObject() const
{
    switch (m_nodeType.kind) {
    case Kind::keyword:
        return {ActivityListDetail::Kind::keyword, m_nodeType.value};
    case Kind::location:
        return {ActivityListDetail::Kind::location, m_nodeType.value};
    default:
        return {};
    }
}

QString FlatAppActivityGroup::titleText() const
{
    return m_nodeType.plainString();
}

std::optional<QString> FlatAppActivityGroup::title() const
{
    return m_nodeType.plainString();
}

QStringList FlatAppActivityGroup::images() const
{
    QStringList identifiers;
    for (const ActivityWrapper& activity : m_activities)
        if (const auto* app = activity.appActivity())
            if (!identifiers.contains(app->activity.bundleIdentifier))
                identifiers << app->activity.bundleIdentifier;
    return identifiers;
}

std::vector<PasteboardWritableWrappable> FlatAppActivityGroup::pasteboardObjects() const
{
    std::vector<PasteboardWritableWrappable> objects = ActivityListDisplayable::pasteboardObjects();
    switch (m_nodeType.kind) {
    case Kind::application:
        objects.emplace_back(applicationRule(m_nodeType.value));
        break;
    case Kind::title:
        objects.emplace_back(titleRule(m_nodeType.value));
        break;
    case Kind::keyword:
        objects.emplace_back(keywordRule(m_nodeType.value));
        break;
    case Kind::location:
        objects.emplace_back(locationRule(m_nodeType.value));
        break;
    case Kind::privateActivities:
        break;
    }
    return objects;
}

} // namespace ZelmorUI
