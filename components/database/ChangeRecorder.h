#pragma once

#include <QByteArray>

struct sqlite3;
struct sqlite3_session;

namespace ZelmorDatabase {

// Records what one transaction changes in the user's tables (projects, filters,
// activities, time entries, integrations) as an SQLite changeset, and applies
// changesets back, forwards or inverted.
class ChangeRecorder {
public:
    // Starts recording on `connection`; stops when destroyed.
    explicit ChangeRecorder(sqlite3* connection);
    ~ChangeRecorder();
    ChangeRecorder(const ChangeRecorder&) = delete;
    ChangeRecorder& operator=(const ChangeRecorder&) = delete;

    bool isRecording() const { return m_session != nullptr; }
    // What was changed since recording began; empty when nothing was.
    QByteArray changeset() const;

    // Applies `changeset` (inverted when asked) inside the caller's transaction.
    // A row whose current values are not those the change expects, or that is
    // gone, is skipped and counted. Answers the count, or -1 when the changeset
    // could not be applied (the caller rolls back).
    static int apply(sqlite3* connection, const QByteArray& changeset, bool inverted);

private:
    sqlite3_session* m_session = nullptr;
};

} // namespace ZelmorDatabase
