#include "components/database/ApplicationsHolder.h"

#include "components/database/EntityRows.h"

#include <SQLiteCpp/Statement.h>

namespace ZelmorDatabase {

std::shared_ptr<const ApplicationsHolder> ApplicationsHolder::fetch(SQLite::Database& connection)
{
    auto holder = std::make_shared<ApplicationsHolder>();
    SQLite::Statement s(connection,
                        "SELECT id, identifier, name, executable, color FROM applications ORDER BY id");
    while (s.executeStep()) {
        Application a;
        a.id = int32_t(s.getColumn(0).getInt());
        a.identifier = rows::text(s.getColumn(1));
        a.name = rows::optionalText(s.getColumn(2));
        a.executable = rows::optionalText(s.getColumn(3));
        a.color = rows::optionalText(s.getColumn(4));
        holder->m_byID.insert(a.id, holder->m_applications.size());
        holder->m_byIdentifier.insert(a.identifier, holder->m_applications.size());
        holder->m_applications.push_back(std::move(a));
    }
    return holder;
}

const Application* ApplicationsHolder::application(int32_t id) const
{
    const auto it = m_byID.constFind(id);
    return it == m_byID.constEnd() ? nullptr : &m_applications[*it];
}

const Application* ApplicationsHolder::application(const QString& identifier) const
{
    const auto it = m_byIdentifier.constFind(identifier);
    return it == m_byIdentifier.constEnd() ? nullptr : &m_applications[*it];
}

} // namespace ZelmorDatabase
