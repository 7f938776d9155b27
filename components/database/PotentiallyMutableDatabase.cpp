#include "components/database/PotentiallyMutableDatabase.h"

#include "components/database/ChangeRecorder.h"
#include "components/database/EntityRows.h"
#include "components/database/ErrorLogger.h"
#include "components/database/ProjectsHolder.h"
#include "components/database/ReferenceDate.h"
#include "components/database/StoreError.h"
#include "components/database/StoreSchema.h"
#include "components/database/StoreNotifications.h"
#include "components/database/StoreRelays.h"
#include "components/database/StoreUndoCommand.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PrivateFiles.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUndoStack>

namespace ZelmorDatabase {

namespace {

// Other processes (the tracker and the main application share the store) hold
// the write lock for one short transaction at a time.
constexpr int kBusyTimeoutMs = 10000;

thread_local const PotentiallyMutableDatabase* tl_mutatingDatabase = nullptr;

std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString tr(const char* text, const char* comment)
{
    return QCoreApplication::translate("ZelmorDatabase", text, comment);
}

StoreError cannotOpen(const QString& path, const QString& detail)
{
    return StoreError(StoreError::Kind::cannotOpen,
                      tr("The activity store at “%1” could not be opened.",
                         "Error message when the activity store file cannot be opened; %1 is its path.")
                          .arg(path),
                      detail);
}

StoreError notAStore(const QString& path, const QString& detail)
{
    return StoreError(StoreError::Kind::notAStore,
                      tr("The file at “%1” is not a Zelmor activity store. It has been left as it is.",
                         "Error message when the activity store's file holds something else; %1 is its path.")
                          .arg(path),
                      detail);
}

StoreError damaged(const QString& path, const QString& detail)
{
    return StoreError(StoreError::Kind::damaged,
                      tr("The activity store at “%1” is damaged. It has been left as it is; a backup can "
                         "be restored in its place.",
                         "Error message when the activity store fails its integrity check; %1 is its path.")
                          .arg(path),
                      detail);
}

StoreError newerVersion(const QString& path, int version)
{
    return StoreError(StoreError::Kind::newerVersion,
                      tr("The activity store at “%1” was written by a newer version of Zelmor. Please update "
                         "Zelmor to use it.",
                         "Error message when the activity store comes from a newer version; %1 is its path.")
                          .arg(path),
                      QStringLiteral("store version %1, this version reads up to %2")
                          .arg(version)
                          .arg(StoreSchema::currentVersion()));
}

int pragmaInt(SQLite::Database& connection, const char* pragma)
{
    SQLite::Statement statement(connection, pragma);
    statement.executeStep();
    return statement.getColumn(0).getInt();
}

// Looks at an existing file without changing it: read-only, so that a hot
// journal of another program's SQLite file is never rolled back by us. Throws
// when it is not a store this version can use.
void inspectExistingFile(const QString& path)
{
    std::unique_ptr<SQLite::Database> probe;
    try {
        probe = std::make_unique<SQLite::Database>(nativePath(path), SQLite::OPEN_READONLY, kBusyTimeoutMs);
    } catch (const SQLite::Exception& e) {
        throw cannotOpen(path, QString::fromUtf8(e.what()));
    }
    sqlite3_db_config(probe->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    probe->exec("PRAGMA query_only = 1");

    int version = 0;
    int applicationID = 0;
    int objectCount = 0;
    try {
        version = pragmaInt(*probe, "PRAGMA user_version");
        applicationID = pragmaInt(*probe, "PRAGMA application_id");
        objectCount = pragmaInt(*probe, "SELECT count(*) FROM sqlite_schema");
    } catch (const SQLite::Exception& e) {
        if (e.getErrorCode() == SQLITE_NOTADB) throw notAStore(path, QString::fromUtf8(e.what()));
        if (e.getErrorCode() == SQLITE_CORRUPT) throw damaged(path, QString::fromUtf8(e.what()));
        // Our store uses write-ahead logging and never has a rollback journal.
        if (e.getExtendedErrorCode() == SQLITE_READONLY_ROLLBACK)
            throw cannotOpen(path, QStringLiteral("another program's unfinished transaction is pending on "
                                                  "this file: %1")
                                       .arg(QString::fromUtf8(e.what())));
        throw cannotOpen(path, QString::fromUtf8(e.what()));
    }

    const bool empty = version == 0 && applicationID == 0 && objectCount == 0;
    if (empty) return; // an empty SQLite file (e.g. zero bytes): becomes a store
    if (applicationID != StoreSchema::kApplicationID || version == 0)
        throw notAStore(path,
                        QStringLiteral("application id %1, version %2").arg(applicationID).arg(version));
    if (version > StoreSchema::currentVersion()) throw newerVersion(path, version);

    try {
        SQLite::Statement check(*probe, "PRAGMA quick_check");
        QStringList problems;
        while (check.executeStep())
            problems << rows::text(check.getColumn(0));
        if (problems != QStringList{QStringLiteral("ok")})
            throw damaged(path, problems.mid(0, 5).join(QStringLiteral("; ")));
    } catch (const SQLite::Exception& e) {
        throw damaged(path, QString::fromUtf8(e.what()));
    }
}

void migrate(SQLite::Database& connection, const QString& path)
{
    for (int target = 1; target <= StoreSchema::currentVersion(); ++target) {
        // Another process may migrate at the same moment: decide inside the lock.
        connection.exec("BEGIN IMMEDIATE");
        try {
            const int version = pragmaInt(connection, "PRAGMA user_version");
            if (version > StoreSchema::currentVersion()) {
                connection.exec("ROLLBACK");
                throw newerVersion(path, version);
            }
            if (version >= target) {
                connection.exec("COMMIT");
                continue;
            }
            for (const QString& sql : StoreSchema::migration(target))
                connection.exec(sql.toStdString());
            connection.exec(QStringLiteral("PRAGMA user_version = %1").arg(target).toStdString());
            connection.exec("COMMIT");
        } catch (const SQLite::Exception& e) {
            try {
                connection.exec("ROLLBACK");
            } catch (const SQLite::Exception&) {
            }
            throw StoreError(
                StoreError::Kind::migrationFailed,
                tr("The activity store at “%1” could not be updated for this version of Zelmor. It "
                   "has been left as it was.",
                   "Error message when updating the activity store's layout failed; %1 is its "
                   "path.")
                    .arg(path),
                QStringLiteral("migration %1: %2").arg(target).arg(QString::fromUtf8(e.what())));
        }
    }
}

template <typename T> void releaseOnItsThread(std::unique_ptr<T> object)
{
    if (!object) return;
    if (object->thread() == QThread::currentThread())
        object.reset();
    else
        object.release()->deleteLater();
}

// A full disk says so: the user can do something about it.
StoreError sqliteWriteFailure(const SQLite::Exception& e)
{
    if (e.getErrorCode() != SQLITE_FULL) return StoreError::writeFailed(QString::fromUtf8(e.what()));
    return StoreError(StoreError::Kind::writeFailed,
                      tr("The disk is full: your activities cannot be saved until there is space again.",
                         "Error message when the disk that holds the activity store is full."),
                      QString::fromUtf8(e.what()));
}

void rollback(SQLite::Database& connection)
{
    try {
        connection.exec("ROLLBACK");
    } catch (const SQLite::Exception& e) {
        // SQLite already rolled back (e.g. after a full disk); nothing is left open.
        if (connection.getHandle() && !sqlite3_get_autocommit(connection.getHandle()))
            qCWarning(lcZelmor) << "Store rollback failed:" << e.what();
    }
}

} // namespace

std::shared_ptr<PotentiallyMutableDatabase> PotentiallyMutableDatabase::open(const QString& path)
{
    const QFileInfo info(path);
    // A folder made here is private; one the caller chose keeps its mode.
    if (!info.absoluteDir().exists() && !platform::files::makePrivateDirectory(info.absolutePath()))
        throw cannotOpen(path, QStringLiteral("cannot create the folder %1").arg(info.absolutePath()));
    if (info.exists()) {
        if (!info.isFile()) throw notAStore(path, QStringLiteral("not a regular file"));
        inspectExistingFile(path);
        // Ours: readable by this user only, also when an earlier version made it otherwise.
        for (const char* suffix : {"", "-wal", "-shm"})
            if (QFileInfo::exists(path + QLatin1String(suffix)))
                platform::files::restrictToOwner(path + QLatin1String(suffix));
    } else if (!platform::files::makePrivateFile(path)) {
        // SQLite gives the write-ahead log and its index the mode of the store file.
        throw cannotOpen(path, QStringLiteral("cannot create the file"));
    }
    std::shared_ptr<PotentiallyMutableDatabase> db(new PotentiallyMutableDatabase(path));
    try {
        db->openWriter();
    } catch (const SQLite::Exception& e) {
        // Setting up the connection or the layout failed below the steps that name their own error.
        throw cannotOpen(path, QString::fromUtf8(e.what()));
    }
    return db;
}

PotentiallyMutableDatabase::PotentiallyMutableDatabase(QString path) : m_path(std::move(path)) {}

PotentiallyMutableDatabase::~PotentiallyMutableDatabase()
{
    m_relays.reset();
    // The last reference may go on the write thread: objects of the main thread
    // are deleted there.
    releaseOnItsThread(std::move(m_externalChangeTimer));
    if (m_queue) m_queue->stop();
    m_queue.reset();
    releaseOnItsThread(std::move(m_undoStack));
    {
        std::lock_guard lock(m_readersMutex);
        m_readers.clear();
    }
    std::lock_guard lock(m_writerMutex);
    m_statements.reset();
    m_writer.reset();
}

void PotentiallyMutableDatabase::openWriter()
{
    try {
        m_writer =
            std::make_unique<SQLite::Database>(nativePath(m_path), SQLite::OPEN_READWRITE, kBusyTimeoutMs);
        SQLite::Statement mode(*m_writer, "PRAGMA journal_mode = WAL");
        mode.executeStep();
        if (rows::text(mode.getColumn(0)).compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
            throw cannotOpen(m_path, QStringLiteral("the store cannot use write-ahead logging"));
    } catch (const SQLite::Exception& e) {
        throw cannotOpen(m_path, QString::fromUtf8(e.what()));
    }
    m_writer->exec("PRAGMA synchronous = FULL");
    m_writer->exec("PRAGMA foreign_keys = ON");
    migrate(*m_writer, m_path);
    m_statements = std::make_unique<StatementCache>(*m_writer);
    sqlite3_update_hook(
        m_writer->getHandle(),
        [](void* context, int, const char*, const char* table, sqlite3_int64) {
            static_cast<PotentiallyMutableDatabase*>(context)->m_touchedTables.insert(
                QString::fromUtf8(table));
        },
        this);
    m_queue = std::make_unique<SerialWriteQueue>();
}

void PotentiallyMutableDatabase::performMutation(const Mutator& mutator)
{
    if (tl_mutatingDatabase == this)
        throw StoreError(StoreError::Kind::nestedWrite,
                         tr("Your change could not be saved.",
                            "Error message when a change to the activity store failed and was undone."),
                         QStringLiteral("a mutation was started from inside another one"));

    std::lock_guard lock(m_writerMutex);
    if (!m_writer)
        throw StoreError(StoreError::Kind::closed,
                         tr("Your change could not be saved.",
                            "Error message when a change to the activity store failed and was undone."),
                         QStringLiteral("the store is closed"));

    struct Marker {
        const PotentiallyMutableDatabase* previous;
        explicit Marker(const PotentiallyMutableDatabase* db) : previous(tl_mutatingDatabase)
        {
            tl_mutatingDatabase = db;
        }
        ~Marker() { tl_mutatingDatabase = previous; }
    } marker(this);

    try {
        m_writer->exec("BEGIN IMMEDIATE");
    } catch (const SQLite::Exception& e) {
        throw sqliteWriteFailure(e);
    }
    m_touchedTables.clear();
    std::optional<ChangeRecorder> recorder;
    if (m_recordsUndo) recorder.emplace(m_writer->getHandle());

    auto fail = [this] {
        m_statements->resetAll();
        m_statements->invalidateContents();
        rollback(*m_writer);
        m_touchedTables.clear();
    };

    bool keep = false;
    bool undoDisabled = false;
    try {
        DatabaseMutator databaseMutator(*m_writer, *m_statements, referenceSecondsNow());
        keep = mutator(databaseMutator);
        undoDisabled = databaseMutator.isUndoDisabled();
    } catch (const StoreError&) {
        fail();
        throw;
    } catch (const SQLite::Exception& e) {
        fail();
        throw sqliteWriteFailure(e);
    } catch (const std::exception& e) {
        fail();
        throw StoreError::writeFailed(QString::fromUtf8(e.what()));
    } catch (...) {
        fail();
        throw StoreError::writeFailed(QStringLiteral("unknown exception"));
    }
    if (!keep) {
        fail();
        throw StoreError(StoreError::Kind::writeAbandoned,
                         tr("Your change could not be saved.",
                            "Error message when a change to the activity store failed and was undone."),
                         QStringLiteral("the change was abandoned"));
    }
    m_statements->resetAll();
    QByteArray changeset;
    if (recorder && !undoDisabled) changeset = recorder->changeset();
    recorder.reset();
    try {
        m_writer->exec("COMMIT");
    } catch (const SQLite::Exception& e) {
        m_statements->invalidateContents();
        rollback(*m_writer);
        m_touchedTables.clear();
        throw sqliteWriteFailure(e);
    }
    const QSet<QString> tables = std::exchange(m_touchedTables, {});
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    std::weak_ptr<PotentiallyMutableDatabase> weak = weak_from_this();
    auto afterCommit = [weak, tables, changeset] {
        auto db = weak.lock();
        if (!db) return;
        if (!changeset.isEmpty() && db->m_undoStack)
            db->m_undoStack->push(new StoreUndoCommand(
                weak, changeset,
                tr("Change", "Name of an undoable change of projects, activities or time entries.")));
        if (!tables.isEmpty()) db->notifyObservers(tables);
    };
    if (QThread::currentThread() == app->thread())
        afterCommit();
    else
        QMetaObject::invokeMethod(app, afterCommit, Qt::QueuedConnection);
}

QUndoStack* PotentiallyMutableDatabase::undoStack()
{
    if (!m_undoStack) {
        m_undoStack = std::make_unique<QUndoStack>();
        m_recordsUndo = true;
    }
    return m_undoStack.get();
}

void PotentiallyMutableDatabase::applyChangesetOrPresentError(const QByteArray& changeset, bool inverted)
{
    int skipped = 0;
    const bool applied = mutateOrPresentError(__FILE__, __LINE__, [&](DatabaseMutator& m) {
        m.disableUndo();
        skipped = ChangeRecorder::apply(m.connection().getHandle(), changeset, inverted);
        if (skipped < 0)
            throw StoreError::writeFailed(QStringLiteral("the recorded change could not be applied"));
    });
    if (applied && skipped > 0)
        ErrorLogger::sharedInstance().presentOnMainThread(
            StoreError(StoreError::Kind::undoIncomplete,
                       tr("Some items were changed elsewhere in the meantime and have been left as they are.",
                          "Error message when undo or redo skipped items that another change touched since."),
                       QStringLiteral("%1 rows skipped").arg(skipped)),
            true);
}

int PotentiallyMutableDatabase::addChangeObserver(ChangeObserver observer)
{
    const int token = m_nextObserverToken++;
    m_observers.emplace(token, std::move(observer));
    if (!m_externalChangeTimer && QCoreApplication::instance()) {
        checkForExternalChanges(); // the baseline
        m_externalChangeTimer = std::make_unique<QTimer>();
        m_externalChangeTimer->setInterval(500);
        QObject::connect(m_externalChangeTimer.get(), &QTimer::timeout,
                         [weak = weak_from_this()] {
                             if (const auto db = weak.lock()) db->checkForExternalChanges();
                         });
        m_externalChangeTimer->start();
    }
    return token;
}

const StoreRelays& PotentiallyMutableDatabase::relays()
{
    if (!m_relays) m_relays = std::make_unique<StoreRelays>(*this);
    return *m_relays;
}

void PotentiallyMutableDatabase::removeChangeObserver(int token)
{
    m_observers.erase(token);
}

void PotentiallyMutableDatabase::checkForExternalChanges()
{
    try {
        // data_version moves when another connection commits, never for this
        // connection's own reads; one idle connection serves for the whole life.
        if (!m_versionConnection)
            m_versionConnection =
                std::make_unique<SQLite::Database>(nativePath(m_path), SQLite::OPEN_READONLY, kBusyTimeoutMs);
        const int64_t version = pragmaInt(*m_versionConnection, "PRAGMA data_version");
        const bool changed = m_dataVersion >= 0 && version != m_dataVersion;
        m_dataVersion = version;
        if (changed) notifyObservers({});
    } catch (const SQLite::Exception& e) {
        qCWarning(lcZelmor) << "Cannot look for changes of the store:" << e.what();
    }
}

void PotentiallyMutableDatabase::notifyObservers(const QSet<QString>& tables)
{
    if (tables.isEmpty() || tables.contains(QStringLiteral("task_activities")))
        platform::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(StoreNotifications::taskActivityDidChangeProperties), this);
    // An observer may remove itself (or others) while being told.
    const auto observers = m_observers;
    for (const auto& [token, observer] : observers)
        if (m_observers.count(token)) observer(tables);
}

bool PotentiallyMutableDatabase::mutateOrPresentErrorImpl(const char* file, int line, const Mutator& mutator)
{
    try {
        performMutation(mutator);
        ErrorLogger::sharedInstance().noteSuccess();
        return true;
    } catch (StoreError& error) {
        error.setLocation(QString::fromUtf8(file), line);
        ErrorLogger::sharedInstance().presentOnMainThread(error, true);
        return false;
    }
}

void PotentiallyMutableDatabase::mutateAsynchronouslyOrPresentErrorImpl(const char* file, int line,
                                                                        Mutator mutator)
{
    const QString location = QString::fromUtf8(file);
    auto job = [this, location, line, mutator = std::move(mutator)] {
        try {
            performMutation(mutator);
            ErrorLogger::sharedInstance().noteSuccess();
        } catch (StoreError& error) {
            error.setLocation(location, line);
            ErrorLogger::sharedInstance().presentOnMainThread(error, false);
        }
    };
    if (!m_queue || !m_queue->post(std::move(job))) {
        StoreError error(StoreError::Kind::closed,
                         tr("Your change could not be saved.",
                            "Error message when a change to the activity store failed and was undone."),
                         QStringLiteral("the store is closed"));
        error.setLocation(location, line);
        ErrorLogger::sharedInstance().presentOnMainThread(error, false);
    }
}

void PotentiallyMutableDatabase::waitForAsynchronousMutations()
{
    if (m_queue) m_queue->waitUntilIdle();
}

std::unique_ptr<SQLite::Database> PotentiallyMutableDatabase::acquireReader() const
{
    {
        std::lock_guard lock(m_readersMutex);
        if (!m_readers.empty()) {
            auto connection = std::move(m_readers.back());
            m_readers.pop_back();
            return connection;
        }
    }
    try {
        return std::make_unique<SQLite::Database>(nativePath(m_path), SQLite::OPEN_READONLY, kBusyTimeoutMs);
    } catch (const SQLite::Exception& e) {
        throw cannotOpen(m_path, QString::fromUtf8(e.what()));
    }
}

void PotentiallyMutableDatabase::throwReadFailed(const char* detail) const
{
    throw StoreError(StoreError::Kind::readFailed,
                     tr("The activity store could not be read.",
                        "Error message when reading from the activity store failed."),
                     QString::fromUtf8(detail));
}

void PotentiallyMutableDatabase::releaseReader(std::unique_ptr<SQLite::Database> connection) const
{
    // A few idle connections are enough for the threads that read at once.
    constexpr size_t kIdleReaders = 4;
    std::lock_guard lock(m_readersMutex);
    if (connection && m_readers.size() < kIdleReaders) m_readers.push_back(std::move(connection));
}

std::vector<AppActivity> PotentiallyMutableDatabase::appActivities(const DateRangeHolder& range) const
{
    static const std::string sql =
        std::string("SELECT ") + rows::kAppActivityColumns +
        " FROM app_activities"
        " WHERE start_date >= ?1 - (SELECT value FROM metadata WHERE key = 'appActivitiesMaxDuration')"
        " AND start_date < ?2 AND end_date > ?1 ORDER BY start_date, id";
    return read([&](SQLite::Database& connection) {
        std::vector<AppActivity> result;
        SQLite::Statement statement(connection, sql);
        statement.bind(1, range.startDate);
        statement.bind(2, range.endDate);
        while (statement.executeStep())
            result.push_back(rows::appActivity(statement));
        return result;
    });
}

std::vector<TaskActivity> PotentiallyMutableDatabase::taskActivities(const DateRangeHolder& range) const
{
    static const std::string sql = std::string("SELECT ") + rows::kTaskActivityColumns +
                                   " FROM task_activities WHERE deleted_at IS NULL AND start_date < ?2"
                                   " AND (end_date IS NULL OR end_date > ?1) ORDER BY start_date, id";
    return read([&](SQLite::Database& connection) {
        std::vector<TaskActivity> result;
        SQLite::Statement statement(connection, sql);
        statement.bind(1, range.startDate);
        statement.bind(2, range.endDate);
        while (statement.executeStep())
            result.push_back(rows::taskActivity(statement));
        return result;
    });
}

std::vector<ProjectNode> PotentiallyMutableDatabase::projectTree() const
{
    static const std::string sql = std::string("SELECT ") + rows::kProjectColumns +
                                   " FROM projects WHERE deleted_at IS NULL ORDER BY sort_order, id";
    const std::vector<Project> projects = read([&](SQLite::Database& connection) {
        std::vector<Project> result;
        SQLite::Statement statement(connection, sql);
        while (statement.executeStep())
            result.push_back(rows::project(statement));
        return result;
    });

    // The holder's tree, spaces together; it leaves out what no root reaches.
    const ProjectsHolder holder(std::nullopt, projects);
    std::function<ProjectNode(const ProjectWrapper&)> build = [&](const ProjectWrapper& w) {
        ProjectNode node{*w.backingEntity, {}};
        for (const ProjectWrapper* child : w.children)
            node.children.push_back(build(*child));
        return node;
    };
    std::vector<ProjectNode> tree;
    for (const ProjectWrapper* root : holder.roots())
        tree.push_back(build(*root));
    return tree;
}

std::vector<Integration> PotentiallyMutableDatabase::integrations() const
{
    static const std::string sql = std::string("SELECT ") + rows::kIntegrationColumns +
                                   " FROM integrations WHERE deleted_at IS NULL ORDER BY id";
    return read([&](SQLite::Database& connection) {
        std::vector<Integration> result;
        SQLite::Statement statement(connection, sql);
        while (statement.executeStep())
            result.push_back(rows::integration(statement));
        return result;
    });
}

void PotentiallyMutableDatabase::writeBackup(const QString& destination) const
{
    auto failed = [&](const QString& detail) {
        return StoreError(StoreError::Kind::backupFailed,
                          tr("The activity store could not be backed up.",
                             "Error message when writing a backup of the activity store failed."),
                          detail);
    };
    const QString partial = destination + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!platform::files::makePrivateFile(partial))
        throw failed(QStringLiteral("cannot create %1").arg(partial));
    try {
        {
            SQLite::Database source(nativePath(m_path), SQLite::OPEN_READONLY, kBusyTimeoutMs);
            SQLite::Database target(nativePath(partial), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                    kBusyTimeoutMs);
            SQLite::Backup backup(target, source);
            // One step: the copy is one consistent snapshot of the source.
            backup.executeStep(-1);
        }
        {
            // The copy is a store of its own: a single file, checked before it counts.
            SQLite::Database copy(nativePath(partial), SQLite::OPEN_READWRITE, kBusyTimeoutMs);
            copy.exec("PRAGMA journal_mode = DELETE");
            // What the file is, for an import that must not guess.
            copy.exec(QStringLiteral("CREATE TABLE %1 (format TEXT NOT NULL, version INTEGER NOT NULL)")
                          .arg(QLatin1String(StoreSchema::kBackupFormatTable))
                          .toStdString());
            SQLite::Statement format(copy, QStringLiteral("INSERT INTO %1 (format, version) VALUES (?, ?)")
                                               .arg(QLatin1String(StoreSchema::kBackupFormatTable))
                                               .toStdString());
            format.bind(1, StoreSchema::kBackupFormat);
            format.bind(2, StoreSchema::kBackupFormatVersion);
            format.exec();
            SQLite::Statement check(copy, "PRAGMA quick_check");
            if (!check.executeStep() || rows::text(check.getColumn(0)) != QStringLiteral("ok"))
                throw failed(QStringLiteral("the copy fails its integrity check"));
        }
    } catch (const SQLite::Exception& e) {
        QFile::remove(partial);
        throw failed(QString::fromUtf8(e.what()));
    } catch (const StoreError&) {
        QFile::remove(partial);
        throw;
    }
    if (!QFile::rename(partial, destination)) {
        QFile::remove(partial);
        throw failed(QStringLiteral("cannot move the copy to %1").arg(destination));
    }
}

} // namespace ZelmorDatabase
