#include "components/ui/DatabaseWrapper.h"

#include "components/database/ErrorLogger.h"
#include "components/database/StoreError.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PrivateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace ZelmorUI {

namespace {

struct SharedState {
    std::mutex mutex;
    bool decided = false; // opened, failed or set: not opened again by itself
    bool openingFailed = false;
    std::chrono::steady_clock::time_point lastAttempt;
    std::shared_ptr<DatabaseWrapper> instance;
};

SharedState& shared()
{
    static SharedState state;
    return state;
}

// Under the state's lock: one attempt at the default store.
std::optional<ZelmorDatabase::StoreError> openDefaultStore(SharedState& state)
{
    state.decided = true;
    state.lastAttempt = std::chrono::steady_clock::now();
    try {
        state.instance = DatabaseWrapper::open(DatabaseWrapper::defaultStorePath());
        state.openingFailed = false;
        return std::nullopt;
    } catch (const ZelmorDatabase::StoreError& error) {
        state.openingFailed = true;
        return error;
    }
}

} // namespace

std::shared_ptr<DatabaseWrapper> DatabaseWrapper::sharedInstance()
{
    auto& state = shared();
    std::optional<ZelmorDatabase::StoreError> failure;
    {
        std::lock_guard lock(state.mutex);
        if (state.decided) return state.instance;
        failure = openDefaultStore(state);
    }
    // Outside the lock: a presenter may ask for the shared instance itself.
    if (failure) ZelmorDatabase::ErrorLogger::sharedInstance().presentOnMainThread(*failure, true);
    std::lock_guard lock(state.mutex);
    return state.instance;
}

std::shared_ptr<DatabaseWrapper>
DatabaseWrapper::reopenSharedInstanceIfFailed(std::chrono::milliseconds interval)
{
    auto& state = shared();
    std::optional<ZelmorDatabase::StoreError> failure;
    {
        std::lock_guard lock(state.mutex);
        if (!state.decided) return nullptr; // never asked for yet: sharedInstance() opens it
        if (!state.openingFailed || state.instance) return state.instance;
        if (std::chrono::steady_clock::now() - state.lastAttempt < interval) return nullptr;
        failure = openDefaultStore(state);
        if (!failure) {
            qCInfo(lcZelmor) << "The activity store opens again";
            return state.instance;
        }
    }
    ZelmorDatabase::ErrorLogger::sharedInstance().presentOnMainThread(*failure, false);
    return nullptr;
}

void DatabaseWrapper::setSharedInstance(std::shared_ptr<DatabaseWrapper> wrapper)
{
    auto& state = shared();
    std::shared_ptr<DatabaseWrapper> previous;
    {
        std::lock_guard lock(state.mutex);
        state.decided = true;
        state.openingFailed = false;
        previous = std::exchange(state.instance, std::move(wrapper));
    }
    // `previous` may close the store here, outside the lock; it finishes its queued writes first.
}

QString DatabaseWrapper::FlushRequestedNotification()
{
    return QStringLiteral("DatabaseWrapper.FlushRequestedNotification");
}

QString DatabaseWrapper::defaultStorePath()
{
    return platform::paths::dataDirectory() + QStringLiteral("/Zelmor.sqlite");
}

std::shared_ptr<DatabaseWrapper> DatabaseWrapper::open(const QString& path)
{
    return std::make_shared<DatabaseWrapper>(ZelmorDatabase::PotentiallyMutableDatabase::open(path));
}

DatabaseWrapper::DatabaseWrapper(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db)
    : m_db(std::move(db))
{
}

std::shared_ptr<ActivityWriter> DatabaseWrapper::activityWriter() const
{
    std::lock_guard lock(m_mutex);
    return m_activityWriter;
}

void DatabaseWrapper::setActivityWriter(std::shared_ptr<ActivityWriter> writer)
{
    std::lock_guard lock(m_mutex);
    m_activityWriter = std::move(writer);
}

QString DatabaseWrapper::backupsDirectory() const
{
    return QFileInfo(m_db->path()).absolutePath() + QStringLiteral("/Backups");
}

QString DatabaseWrapper::createAutomaticBackup()
{
    std::lock_guard lock(m_backupMutex);
    const QString folder = backupsDirectory();
    if (!platform::files::makePrivateDirectory(folder)) {
        qCWarning(lcZelmor) << "Automatic backup: cannot create" << folder;
        return {};
    }
    const QString base = QFileInfo(m_db->path()).completeBaseName();
    // UTC time stamps of fixed width: the names sort in the order they were made.
    QString destination;
    for (;;) {
        const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        destination = QStringLiteral("%1/%2-%3.sqlite").arg(folder, base, stamp);
        if (!QFileInfo::exists(destination)) break;
        QThread::msleep(1);
    }

    try {
        m_db->writeBackup(destination);
    } catch (const ZelmorDatabase::StoreError& error) {
        qCWarning(lcZelmor).noquote() << "Automatic backup failed:" << error.logText();
        return {};
    }

    const QRegularExpression ours(
        QStringLiteral("^%1-\\d{8}-\\d{6}-\\d{3}\\.sqlite$").arg(QRegularExpression::escape(base)));
    QStringList backups;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (ours.match(name).hasMatch()) backups << name;
    while (backups.size() > kAutomaticBackupsKept) {
        const QString oldest = backups.takeFirst();
        if (!QFile::remove(folder + QLatin1Char('/') + oldest))
            qCWarning(lcZelmor) << "Automatic backup: cannot remove" << oldest;
    }
    return destination;
}

bool DatabaseWrapper::generateSampleDataIfNeeded(const SampleDataSources& sampleDataSources)
{
    return SampleDataGenerator::generateSampleDataIfNeeded(*m_db, sampleDataSources,
                                                           QDateTime::currentDateTime());
}

bool DatabaseWrapper::usingSampleData() const
{
    return m_db->read([](SQLite::Database& connection) {
        return connection
                   .execAndGet("SELECT EXISTS (SELECT 1 FROM app_activities WHERE is_sample = 1)"
                               " AND NOT EXISTS (SELECT 1 FROM app_activities WHERE is_sample = 0)")
                   .getInt() != 0;
    });
}

} // namespace ZelmorUI
