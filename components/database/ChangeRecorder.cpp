#define SQLITE_ENABLE_SESSION 1
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "components/database/ChangeRecorder.h"

#include "platform/foundation/Log.h"

#include <sqlite3.h>

namespace ZelmorDatabase {

namespace {

constexpr const char* kRecordedTables[] = {"projects",        "filters",      "app_activities",
                                           "task_activities", "integrations", "integration_projects"};

int onConflict(void* context, int reason, sqlite3_changeset_iter*)
{
    if (reason == SQLITE_CHANGESET_FOREIGN_KEY || reason == SQLITE_CHANGESET_CONSTRAINT)
        return SQLITE_CHANGESET_ABORT;
    ++*static_cast<int*>(context);
    return SQLITE_CHANGESET_OMIT;
}

} // namespace

ChangeRecorder::ChangeRecorder(sqlite3* connection)
{
    if (sqlite3session_create(connection, "main", &m_session) != SQLITE_OK) {
        qCWarning(lcZelmor) << "Changes cannot be recorded for undo:" << sqlite3_errmsg(connection);
        m_session = nullptr;
        return;
    }
    for (const char* table : kRecordedTables) {
        if (sqlite3session_attach(m_session, table) != SQLITE_OK) {
            qCWarning(lcZelmor) << "Changes of" << table << "cannot be recorded for undo";
            sqlite3session_delete(m_session);
            m_session = nullptr;
            return;
        }
    }
}

ChangeRecorder::~ChangeRecorder()
{
    if (m_session) sqlite3session_delete(m_session);
}

QByteArray ChangeRecorder::changeset() const
{
    if (!m_session || sqlite3session_isempty(m_session)) return {};
    int size = 0;
    void* data = nullptr;
    if (sqlite3session_changeset(m_session, &size, &data) != SQLITE_OK) return {};
    QByteArray result(static_cast<const char*>(data), size);
    sqlite3_free(data);
    return result;
}

int ChangeRecorder::apply(sqlite3* connection, const QByteArray& changeset, bool inverted)
{
    QByteArray forward = changeset;
    if (inverted) {
        int size = 0;
        void* data = nullptr;
        if (sqlite3changeset_invert(int(changeset.size()), const_cast<char*>(changeset.constData()), &size,
                                    &data) != SQLITE_OK)
            return -1;
        forward = QByteArray(static_cast<const char*>(data), size);
        sqlite3_free(data);
    }
    int skipped = 0;
    const int rc = sqlite3changeset_apply(connection, int(forward.size()), forward.data(), nullptr,
                                          onConflict, &skipped);
    return rc == SQLITE_OK ? skipped : -1;
}

} // namespace ZelmorDatabase
