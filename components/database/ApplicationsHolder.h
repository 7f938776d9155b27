#pragma once

#include "components/database/Application.h"

#include <SQLiteCpp/Database.h>

#include <QHash>
#include <memory>
#include <vector>

namespace ZelmorDatabase {

class ApplicationsHolder {
public:
    static std::shared_ptr<const ApplicationsHolder> fetch(SQLite::Database& connection);
    const std::vector<Application>& applications() const { return m_applications; }
    const Application* application(int32_t id) const;
    const Application* application(const QString& identifier) const;

private:
    std::vector<Application> m_applications;
    QHash<int32_t, size_t> m_byID;
    QHash<QString, size_t> m_byIdentifier;
};

} // namespace ZelmorDatabase
