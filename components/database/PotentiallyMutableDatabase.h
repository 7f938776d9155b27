#pragma once

#include "components/database/AppActivity.h"
#include "components/database/DatabaseMutator.h"
#include "components/database/DateRangeHolder.h"
#include "components/database/Integration.h"
#include "components/database/Project.h"
#include "components/database/SerialWriteQueue.h"
#include "components/database/StoreError.h"
#include "components/database/TaskActivity.h"

#include "platform/foundation/DispatchQueue.h"

#include <SQLiteCpp/Database.h>

#include <QByteArray>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

class QTimer;
class QUndoStack;

namespace ZelmorDatabase {

class StoreRelays;

// The activity store: one SQLite file in WAL mode with full synchronisation, so
// a committed write survives a killed process.
//
// Writes are serialised on one writer connection. A mutation runs in one
// transaction: when the mutator throws or answers false, nothing of it stays.
// Synchronous mutations run on the caller's thread (callers rely on reading
// their own state from inside the mutator); asynchronous ones run later, in
// order, on the store's write thread. Reads use connections of their own and
// see the last committed state.
class PotentiallyMutableDatabase : public std::enable_shared_from_this<PotentiallyMutableDatabase> {
public:
    using Mutator = std::function<bool(DatabaseMutator&)>;

    // Opens (or creates) the store at `path`. A file that is not a store, is
    // damaged, was written by a newer version or cannot be opened is left exactly
    // as it is and the StoreError says why.
    static std::shared_ptr<PotentiallyMutableDatabase> open(const QString& path);

    ~PotentiallyMutableDatabase();
    PotentiallyMutableDatabase(const PotentiallyMutableDatabase&) = delete;
    PotentiallyMutableDatabase& operator=(const PotentiallyMutableDatabase&) = delete;

    const QString& path() const { return m_path; }

    // Runs `mutator` (callable with DatabaseMutator&, returning void or bool) in
    // one transaction before returning. On failure the error is presented (through
    // ErrorLogger) and the answer is false; the store is then as it was before.
    template <typename F> bool mutateOrPresentError(const char* file, int line, F&& mutator)
    {
        return mutateOrPresentErrorImpl(file, line, asMutator(std::forward<F>(mutator)));
    }

    // The same, later, on the write thread; failures are presented on the main thread.
    template <typename F> void mutateAsynchronouslyOrPresentError(const char* file, int line, F&& mutator)
    {
        mutateAsynchronouslyOrPresentErrorImpl(file, line, asMutator(std::forward<F>(mutator)));
    }

    // The same as mutateOrPresentError without presenting: throws StoreError.
    template <typename F> void mutate(F&& mutator) { performMutation(asMutator(std::forward<F>(mutator))); }

    // A serial queue for work on the store that the main thread must not wait
    // for (preparing writes, reading before a write); it runs in order.
    const platform::DispatchQueue& dispatchQueue() const { return m_dispatchQueue; }

    // Returns when every asynchronous mutation queued so far has finished.
    void waitForAsynchronousMutations();

    // Readers. Date ranges: what starts before the range's end and ends after its
    // start, ordered by start. Time entries: live ones; a running entry reaches to
    // the end of time.
    std::vector<AppActivity> appActivities(const DateRangeHolder& range) const;
    std::vector<TaskActivity> taskActivities(const DateRangeHolder& range) const;
    // Live projects as a tree: roots and children in sibling order. A project
    // whose parent is deleted or missing is left out with its sub-projects.
    std::vector<ProjectNode> projectTree() const;
    std::vector<Integration> integrations() const;

    // Runs `reader` with a read-only connection of the pool and returns its
    // result. SQLite's errors arrive as StoreError.
    template <typename F> auto read(F&& reader) const
    {
        auto connection = acquireReader();
        try {
            auto result = reader(*connection);
            releaseReader(std::move(connection));
            return result;
        } catch (const SQLite::Exception& e) {
            throwReadFailed(e.what());
        }
    }

    // Writes a consistent copy of the store to `destination` with SQLite's online
    // backup, checks it and moves it into place. Throws StoreError.
    void writeBackup(const QString& destination) const;

    // The undo history of the store's changes (main thread). Changes are recorded
    // from the first call on: a process that never asks (the tracker) records none.
    // Each later committed mutation that did not call disableUndo() is one step.
    QUndoStack* undoStack();
    // Writes a recorded change back (inverted) or again; rows changed elsewhere
    // since are left and reported through the error presenter.
    void applyChangesetOrPresentError(const QByteArray& changeset, bool inverted);

    // Called on the main thread after each committed mutation of this store, with
    // the tables it changed, and after another connection or process committed
    // (then with no table names: anything may have changed).
    using ChangeObserver = std::function<void(const QSet<QString>& tables)>;
    int addChangeObserver(ChangeObserver observer);

    // The relays of the current holders (projects, filters, memberships, devices,
    // applications, integrations), made on first use; main thread.
    const StoreRelays& relays();
    void removeChangeObserver(int token);
    // Looks whether another connection committed since the last look (PRAGMA
    // data_version) and tells the observers. Observers make the main thread look
    // twice a second.
    void checkForExternalChanges();

private:
    explicit PotentiallyMutableDatabase(QString path);

    template <typename F> static Mutator asMutator(F&& f)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, DatabaseMutator&>>) {
            return [f = std::forward<F>(f)](DatabaseMutator& mutator) mutable {
                f(mutator);
                return true;
            };
        } else {
            return [f = std::forward<F>(f)](DatabaseMutator& mutator) mutable { return bool(f(mutator)); };
        }
    }

    bool mutateOrPresentErrorImpl(const char* file, int line, const Mutator& mutator);
    void mutateAsynchronouslyOrPresentErrorImpl(const char* file, int line, Mutator mutator);
    void performMutation(const Mutator& mutator);

    void openWriter();
    [[noreturn]] void throwReadFailed(const char* detail) const;
    std::unique_ptr<SQLite::Database> acquireReader() const;
    void releaseReader(std::unique_ptr<SQLite::Database> connection) const;

    void notifyObservers(const QSet<QString>& tables);

    QString m_path;

    platform::DispatchQueue m_dispatchQueue{QStringLiteral("Store work queue"),
                                            platform::QualityOfService::UserInitiated};
    std::unique_ptr<StoreRelays> m_relays;
    std::atomic<bool> m_recordsUndo{false};
    std::unique_ptr<QUndoStack> m_undoStack;

    QSet<QString> m_touchedTables;             // of the open transaction, under m_writerMutex
    std::map<int, ChangeObserver> m_observers; // main thread only
    int m_nextObserverToken = 1;
    std::unique_ptr<QTimer> m_externalChangeTimer;
    std::unique_ptr<SQLite::Database> m_versionConnection;
    int64_t m_dataVersion = -1;

    std::mutex m_writerMutex;
    std::unique_ptr<SQLite::Database> m_writer;
    std::unique_ptr<StatementCache> m_statements;

    mutable std::mutex m_readersMutex;
    mutable std::vector<std::unique_ptr<SQLite::Database>> m_readers;

    // Last, so it stops (running what is queued) before the connections close.
    std::unique_ptr<SerialWriteQueue> m_queue;
};

} // namespace ZelmorDatabase
