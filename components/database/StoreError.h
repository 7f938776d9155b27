#pragma once

#include <QString>

#include <stdexcept>

namespace ZelmorDatabase {

// What the store throws. `message` is the sentence shown to the user (already
// localised); `detail` is the technical cause for the log and the alert's fine print.
class StoreError : public std::runtime_error {
public:
    enum class Kind {
        cannotOpen,      // the file or its folder cannot be opened or created
        notAStore,       // a file that is not an activity store
        damaged,         // an activity store that fails its integrity check
        newerVersion,    // written by a newer version of the program
        migrationFailed, // an older store could not be brought up to date
        writeFailed,     // a mutation threw, or the commit failed
        writeAbandoned,  // the mutator answered false
        nestedWrite,     // a mutation started from inside another on the same thread
        closed,          // the store is shutting down
        invalidValue,    // a value the store refuses (e.g. an end before the start)
        backupFailed,
        readFailed,
        permissionDenied, // the user's team rights do not allow the change
        undoIncomplete,   // rows changed elsewhere since were left as they are
        importFailed,     // a backup that is not one, or cannot be read
    };

    StoreError(Kind kind, QString message, QString detail = {});

    Kind kind() const { return m_kind; }
    // The store itself fails (cannot be opened or written, is damaged, the disk is
    // full), as opposed to one change that was refused or abandoned.
    bool isStoreFailure() const;
    const QString& message() const { return m_message; }
    const QString& detail() const { return m_detail; }

    // The source location of the write that failed, when a caller passed one.
    const QString& file() const { return m_file; }
    int line() const { return m_line; }
    void setLocation(const QString& file, int line);

    // The user-facing sentence and the detail, on one line, for the log.
    QString logText() const;

    // The usual errors, with their localised messages.
    static StoreError writeFailed(const QString& detail);
    static StoreError invalidValue(const QString& detail);
    // A change of a team's projects that the user's membership does not allow.
    static StoreError permissionDenied(const QString& teamName, const QString& detail);

private:
    Kind m_kind;
    QString m_message;
    QString m_detail;
    QString m_file;
    int m_line = 0;
};

} // namespace ZelmorDatabase
