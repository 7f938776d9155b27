#include "ActivityFixture.h"

#include "components/database/ReferenceDate.h"

#include <cmath>

namespace zelmor::test {

namespace {

QString label(const ZelmorUI::DetailedGroupSpecifierWithHash& type)
{
    using Kind = ZelmorUI::DetailedGroupSpecifierWithHash::Kind;
    const auto utc = [](double seconds) {
        return ZelmorDatabase::dateTimeFromReferenceSeconds(seconds).toUTC();
    };
    switch (type.kind()) {
    case Kind::project:
        if (type.projectWrapper() && type.projectWrapper()->backingEntity)
            return type.projectWrapper()->backingEntity->title;
        return type.projectID() ? QStringLiteral("project %1").arg(*type.projectID())
                                : QStringLiteral("No Project");
    case Kind::day:
        return utc(*type.date()).date().toString(Qt::ISODate);
    case Kind::hour:
        return utc(*type.date()).time().toString(QStringLiteral("HH:mm"));
    case Kind::appActivities:
        return QStringLiteral("[activities]");
    case Kind::taskActivities:
        return QStringLiteral("[time entries]");
    default:
        return type.displayName().value_or(QStringLiteral("(none)"));
    }
}

void dump(const ZelmorUI::ActivityListHierarchyNode& node, int depth, QStringList& lines)
{
    QStringList parts;
    for (const auto& type : node.types())
        parts << label(type);
    lines << QString(depth * 2, QLatin1Char(' ')) + parts.join(QStringLiteral(" › ")) + QLatin1Char(' ') +
                 QString::number(std::lround(node.duration() / 60));
    for (const auto& child : node.children())
        dump(*child, depth + 1, lines);
}

} // namespace

QStringList dumpTree(const ZelmorUI::ActivityListHierarchyNode& root)
{
    QStringList lines;
    for (const auto& child : root.children())
        dump(*child, 0, lines);
    return lines;
}

} // namespace zelmor::test
