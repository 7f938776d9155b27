#include "components/ui/ActivityGroupIdentity.h"

#include <QHashFunctions>

namespace ZelmorUI {

namespace {

size_t combine(size_t seed, size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace

using Specifier = DetailedGroupSpecifierWithHash;

Specifier Specifier::project(std::optional<int64_t> projectID, const ZelmorDatabase::ProjectWrapper* wrapper)
{
    return project(projectID, std::shared_ptr<const ZelmorDatabase::ProjectWrapper>(
                                  std::shared_ptr<const ZelmorDatabase::ProjectWrapper>(), wrapper));
}

Specifier Specifier::project(std::optional<int64_t> projectID,
                             std::shared_ptr<const ZelmorDatabase::ProjectWrapper> wrapper)
{
    Specifier s(Kind::project);
    s.m_id = projectID;
    if (projectID) s.m_project = std::move(wrapper);
    if (s.m_project) s.m_text = s.m_project->joinedTitleChain;
    s.computeHash();
    return s;
}

Specifier Specifier::taskActivityTitle(std::optional<QString> title)
{
    Specifier s(Kind::taskActivityTitle);
    s.m_text = std::move(title);
    s.computeHash();
    return s;
}

Specifier Specifier::taskActivity(const ZelmorDatabase::TaskActivity& entry)
{
    Specifier s(Kind::taskActivity);
    s.m_id = entry.id;
    s.m_text = entry.title;
    s.m_taskActivity = std::make_shared<const ZelmorDatabase::TaskActivity>(entry);
    s.computeHash();
    return s;
}

Specifier Specifier::taskActivityGroup(const ZelmorDatabase::TaskActivity& entry)
{
    Specifier s = taskActivity(entry);
    s.m_kind = Kind::taskActivityGroup;
    s.computeHash();
    return s;
}

Specifier Specifier::application(const QString& identifier, const QString& name)
{
    Specifier s(Kind::application);
    s.m_text = identifier;
    if (name != identifier) s.m_name = name;
    s.computeHash();
    return s;
}

Specifier Specifier::location(const QString& location)
{
    Specifier s(Kind::location);
    s.m_text = location;
    s.computeHash();
    return s;
}

Specifier Specifier::title(std::optional<QString> title)
{
    Specifier s(Kind::title);
    s.m_text = std::move(title);
    s.computeHash();
    return s;
}

Specifier Specifier::day(double startOfDay)
{
    Specifier s(Kind::day);
    s.m_date = startOfDay;
    s.computeHash();
    return s;
}

Specifier Specifier::hour(double startOfHour)
{
    Specifier s(Kind::hour);
    s.m_date = startOfHour;
    s.computeHash();
    return s;
}

Specifier Specifier::appActivity(int64_t id, std::optional<QString> title)
{
    Specifier s(Kind::appActivity);
    s.m_id = id;
    s.m_text = std::move(title);
    s.computeHash();
    return s;
}

Specifier Specifier::appActivities()
{
    Specifier s(Kind::appActivities);
    s.computeHash();
    return s;
}

Specifier Specifier::taskActivities()
{
    Specifier s(Kind::taskActivities);
    s.computeHash();
    return s;
}

void Specifier::computeHash()
{
    size_t h = combine(0, static_cast<size_t>(m_kind));
    switch (m_kind) {
    case Kind::project:
    case Kind::taskActivity:
    case Kind::taskActivityGroup:
    case Kind::appActivity:
        h = combine(h, m_id ? ::qHash(*m_id) : 0x51u);
        break;
    case Kind::day:
    case Kind::hour:
        h = combine(h, ::qHash(*m_date));
        break;
    case Kind::taskActivityTitle:
    case Kind::application:
    case Kind::location:
    case Kind::title:
        h = combine(h, m_text ? ::qHash(*m_text) : 0x51u);
        break;
    case Kind::appActivities:
    case Kind::taskActivities:
        break;
    }
    m_hash = h;
}

bool Specifier::operator==(const Specifier& other) const
{
    if (m_hash != other.m_hash || m_kind != other.m_kind) return false;
    switch (m_kind) {
    case Kind::project:
    case Kind::taskActivity:
    case Kind::taskActivityGroup:
    case Kind::appActivity:
        return m_id == other.m_id;
    case Kind::day:
    case Kind::hour:
        return m_date == other.m_date;
    case Kind::taskActivityTitle:
    case Kind::application:
    case Kind::location:
    case Kind::title:
        return m_text == other.m_text;
    case Kind::appActivities:
    case Kind::taskActivities:
        return true;
    }
    return false;
}

DetailedGroupSpecifierChain::DetailedGroupSpecifierChain(const DetailedGroupSpecifierChain& parent,
                                                         std::vector<DetailedGroupSpecifierWithHash> own)
{
    auto link = std::make_shared<Link>();
    link->parent = parent.m_link;
    link->own = std::move(own);
    link->hash = parent.hash();
    link->length = (parent.m_link ? parent.m_link->length : 0) + link->own.size();
    for (const auto& specifier : link->own)
        link->hash = combine(link->hash, specifier.hash());
    m_link = std::move(link);
}

const std::vector<DetailedGroupSpecifierWithHash>& DetailedGroupSpecifierChain::ownSpecifiers() const
{
    static const std::vector<DetailedGroupSpecifierWithHash> none;
    return m_link ? m_link->own : none;
}

std::vector<DetailedGroupSpecifierWithHash> DetailedGroupSpecifierChain::specifiers() const
{
    std::vector<DetailedGroupSpecifierWithHash> result;
    for (const Link* link = m_link.get(); link; link = link->parent.get())
        result.insert(result.begin(), link->own.begin(), link->own.end());
    return result;
}

bool DetailedGroupSpecifierChain::operator==(const DetailedGroupSpecifierChain& other) const
{
    if (m_link == other.m_link) return true;
    if (hash() != other.hash()) return false;
    if (!m_link || !other.m_link || m_link->length != other.m_link->length) return !m_link && !other.m_link;
    // From the node up, without copying: reloads compare many chains. Links may
    // split the same specifiers differently.
    const Link* a = m_link.get();
    const Link* b = other.m_link.get();
    size_t i = a->own.size();
    size_t j = b->own.size();
    while (a && b) {
        if (a == b && i == a->own.size() && j == b->own.size()) return true;
        if (i == 0) {
            a = a->parent.get();
            i = a ? a->own.size() : 0;
            continue;
        }
        if (j == 0) {
            b = b->parent.get();
            j = b ? b->own.size() : 0;
            continue;
        }
        if (!(a->own[--i] == b->own[--j])) return false;
    }
    return true;
}

} // namespace ZelmorUI
