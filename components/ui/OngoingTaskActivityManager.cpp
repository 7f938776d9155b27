#include "components/ui/OngoingTaskActivityManager.h"

#include "components/database/CombinedProjectsHolder.h"
#include "components/database/EntityRows.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/ReferenceDate.h"
#include "components/database/StoreNotifications.h"
#include "components/database/StoreRelays.h"
#include "components/ui/DatabaseWrapper.h"
#include "platform/foundation/DistributedNotificationCenter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/rx/DisposeBag.h"
#include "platform/ui/MenuItem.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cmath>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <string>

using ZelmorDatabase::TaskActivity;

namespace ZelmorUI {

namespace {

QString translated(const char* text, const char* comment)
{
    return QCoreApplication::translate("OngoingTaskActivityManager", text, comment);
}

double referenceSeconds(const QDateTime& t)
{
    return ZelmorDatabase::withoutFractionalSeconds(ZelmorDatabase::referenceSecondsFromDateTime(t));
}

std::vector<TaskActivity> selectTaskActivities(const ZelmorDatabase::PotentiallyMutableDatabase& db,
                                               const char* condition, int limit)
{
    // The condition is one of this file's constants; values would go through bindings.
    // Sample entries are for the main application's first look: the tracker never
    // counts, edits or offers them.
    const std::string sql = std::string("SELECT ") + ZelmorDatabase::rows::kTaskActivityColumns +
                            " FROM task_activities WHERE deleted_at IS NULL AND is_sample = 0 " + condition +
                            " LIMIT ?";
    return db.read([&](SQLite::Database& connection) {
        SQLite::Statement query(connection, sql);
        query.bind(1, limit);
        std::vector<TaskActivity> entries;
        while (query.executeStep())
            entries.push_back(ZelmorDatabase::rows::taskActivity(query));
        return entries;
    });
}

QString formattedDuration(double seconds)
{
    const qint64 minutes = qint64(std::max(0.0, seconds)) / 60;
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

struct OngoingTaskActivityManager::Observers {
    std::vector<platform::ObserverToken> distributed;
    platform::rx::DisposeBag disposeBag;
};

OngoingTaskActivityManager::OngoingTaskActivityManager(DatabaseProvider database, Mode mode)
    : m_database(std::move(database)), m_mode(mode), m_observers(std::make_unique<Observers>())
{
    m_notifier = [](const QString& title, const QString& body) {
        qCInfo(lcZelmor).noquote() << "Notification:" << title << "-" << body;
    };
    if (!QCoreApplication::instance()) return;
    auto& center = platform::DistributedNotificationCenter::defaultCenter();
    if (m_mode == Mode::tracker) {
        m_observers->distributed.push_back(center.addObserver(
            stopNotification(),
            [this](const QString&, const QVariantMap&) {
                stopRunningActivityWithShowNotification(false, false);
            },
            this));
        m_observers->distributed.push_back(center.addObserver(
            startRequestNotification(),
            [this](const QString&, const QVariantMap& userInfo) { startRequested(userInfo); }, this));
    } else {
        // The payload is ignored: whoever posts, the state is read from the store.
        m_observers->distributed.push_back(center.addObserver(
            updatedNotification(), [this](const QString&, const QVariantMap&) { Q_EMIT changed(); }, this));
        m_observers->disposeBag.insert(
            ZelmorDatabase::observeNotifications(
                {QString::fromLatin1(ZelmorDatabase::StoreNotifications::taskActivityDidChangeProperties)})
                .subscribe([this](const platform::rx::Unit&) { Q_EMIT changed(); }));
    }
}

OngoingTaskActivityManager::~OngoingTaskActivityManager()
{
    if (!QCoreApplication::instance()) return;
    for (const platform::ObserverToken& token : m_observers->distributed)
        if (token.isValid()) platform::DistributedNotificationCenter::defaultCenter().removeObserver(token);
}

QString OngoingTaskActivityManager::startRequestNotification()
{
    return QStringLiteral("OngoingTaskActivityManagerStartRequestNotification");
}

bool OngoingTaskActivityManager::requestStart(const TaskActivityEditorValues& values)
{
    QVariantMap userInfo;
    userInfo.insert(QStringLiteral("title"), values.title);
    if (values.projectID) userInfo.insert(QStringLiteral("projectID"), qint64(*values.projectID));
    if (values.start.isValid()) userInfo.insert(QStringLiteral("start"), referenceSeconds(values.start));
    return platform::DistributedNotificationCenter::defaultCenter().post(startRequestNotification(),
                                                                         userInfo);
}

std::optional<TaskActivityEditorValues> OngoingTaskActivityManager::valuesOfStartRequest(
    const QVariantMap& userInfo, const ZelmorDatabase::PotentiallyMutableDatabase& db, const QDateTime& now)
{
    TaskActivityEditorValues values;
    const QVariant title = userInfo.value(QStringLiteral("title"));
    if (title.typeId() == QMetaType::QString) {
        if (title.toString().size() > kMaximumRequestedTitleLength) return std::nullopt;
        values.title = title.toString();
    }
    const QVariant project = userInfo.value(QStringLiteral("projectID"));
    if (project.typeId() == QMetaType::LongLong || project.typeId() == QMetaType::Int) {
        const qint64 id = project.toLongLong();
        const bool exists = db.read([&](SQLite::Database& connection) {
            SQLite::Statement query(connection,
                                    "SELECT 1 FROM projects WHERE id = ? AND deleted_at IS NULL LIMIT 1");
            query.bind(1, static_cast<int64_t>(id));
            return query.executeStep();
        });
        if (exists) values.projectID = id;
    }
    values.start = now;
    const QVariant start = userInfo.value(QStringLiteral("start"));
    if (start.typeId() == QMetaType::Double) {
        const double seconds = start.toDouble();
        if (std::isfinite(seconds) && seconds <= referenceSeconds(now))
            values.start = ZelmorDatabase::dateTimeFromReferenceSeconds(seconds);
    }
    return values;
}

void OngoingTaskActivityManager::startRequested(const QVariantMap& userInfo)
{
    auto db = database();
    if (!db) return;
    std::optional<TaskActivityEditorValues> values;
    try {
        values = valuesOfStartRequest(userInfo, *db, now());
    } catch (const std::exception& error) {
        qCWarning(lcZelmor) << "Reading a start request's project failed:" << error.what();
        return;
    }
    if (!values) {
        qCWarning(lcZelmor) << "A start request with a title longer than" << kMaximumRequestedTitleLength
                            << "characters was refused";
        return;
    }
    startTaskActivity(*values);
}

std::optional<OngoingTaskActivityManager::OngoingTaskActivityInfo>
OngoingTaskActivityManager::runningTaskActivityInfo() const
{
    auto db = database();
    if (!db) return std::nullopt;
    std::optional<TaskActivity> running = runningActivityIn(*db);
    if (!running) return std::nullopt;
    OngoingTaskActivityInfo info{*running, std::nullopt};
    if (running->projectID) {
        if (const auto holder = ZelmorDatabase::CombinedProjectsHolder::fetchLatest(*db))
            if (const ZelmorDatabase::ProjectWrapper* wrapper =
                    holder->projectsByID().value(*running->projectID))
                info.project = wrapper->backingEntity;
    }
    return info;
}

QString OngoingTaskActivityManager::startTaskRequestedNotification()
{
    return QStringLiteral("OngoingTaskActivityManagerStartTaskRequestedNotification");
}

QString OngoingTaskActivityManager::updatedNotification()
{
    return QStringLiteral("OngoingTaskActivityManagerUpdatedNotification");
}

QString OngoingTaskActivityManager::stopNotification()
{
    return QStringLiteral("StopOngoingActivityNotification");
}

void OngoingTaskActivityManager::postUpdatedNotification()
{
    platform::NotificationCenter::defaultCenter().post(updatedNotification(), nullptr);
    if (QCoreApplication::instance())
        platform::DistributedNotificationCenter::defaultCenter().post(updatedNotification());
}

void OngoingTaskActivityManager::setEditor(std::shared_ptr<TaskActivityEditor> editor)
{
    m_editor = std::move(editor);
}

void OngoingTaskActivityManager::setNotifier(Notifier notifier)
{
    m_notifier = std::move(notifier);
}

void OngoingTaskActivityManager::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QDateTime OngoingTaskActivityManager::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> OngoingTaskActivityManager::database() const
{
    if (m_database) return m_database();
    auto wrapper = DatabaseWrapper::sharedInstance();
    return wrapper ? wrapper->db() : nullptr;
}

std::optional<TaskActivity>
OngoingTaskActivityManager::runningActivityIn(const ZelmorDatabase::PotentiallyMutableDatabase& db)
{
    try {
        auto entries = selectTaskActivities(db, "AND end_date IS NULL ORDER BY start_date DESC", 1);
        if (!entries.empty()) return entries.front();
    } catch (const std::exception& error) {
        qCWarning(lcZelmor) << "Reading the running time entry failed:" << error.what();
    }
    return std::nullopt;
}

std::optional<TaskActivity> OngoingTaskActivityManager::runningActivity() const
{
    auto db = database();
    return db ? runningActivityIn(*db) : std::nullopt;
}

bool OngoingTaskActivityManager::hasRunningActivity() const
{
    return runningActivity().has_value();
}

std::optional<TaskActivity> OngoingTaskActivityManager::latestActivity() const
{
    if (auto running = runningActivity()) return running;
    auto db = database();
    if (!db) return std::nullopt;
    try {
        auto entries = selectTaskActivities(*db, "ORDER BY end_date DESC, start_date DESC", 1);
        if (!entries.empty()) return entries.front();
    } catch (const std::exception& error) {
        qCWarning(lcZelmor) << "Reading the latest time entry failed:" << error.what();
    }
    return std::nullopt;
}

std::vector<TaskActivity> OngoingTaskActivityManager::recentDistinctActivities(int limit) const
{
    std::vector<TaskActivity> result;
    auto db = database();
    if (!db || limit <= 0) return result;
    try {
        const auto entries = selectTaskActivities(
            *db, "AND title IS NOT NULL AND title <> '' ORDER BY start_date DESC", std::max(limit * 20, 100));
        QSet<QString> seen;
        for (const auto& entry : entries) {
            const QString key = entry.title.value_or(QString()) + QChar(0) +
                                (entry.projectID ? QString::number(*entry.projectID) : QString());
            if (seen.contains(key)) continue;
            seen.insert(key);
            result.push_back(entry);
            if (int(result.size()) == limit) break;
        }
    } catch (const std::exception& error) {
        qCWarning(lcZelmor) << "Reading recent time entries failed:" << error.what();
    }
    return result;
}

TaskActivityEditorRequest OngoingTaskActivityManager::requestFor(TaskActivityEditorRequest::Kind kind,
                                                                 TaskActivityEditorValues values) const
{
    TaskActivityEditorRequest request;
    request.kind = kind;
    request.values = std::move(values);
    if (auto db = database()) request.projects = TaskActivityEditorRequest::projectChoices(*db);
    return request;
}

void OngoingTaskActivityManager::showEditorToStartTaskActivity()
{
    if (!database() || !m_editor) return;
    TaskActivityEditorValues values;
    values.start = now();
    m_editor->present(requestFor(TaskActivityEditorRequest::Kind::startTimer, values),
                      [this](std::optional<TaskActivityEditorValues> confirmed) {
                          if (confirmed) startTaskActivity(*confirmed);
                      });
}

std::optional<TaskActivity>
OngoingTaskActivityManager::startTaskActivity(const TaskActivityEditorValues& values)
{
    auto db = database();
    if (!db) return std::nullopt;
    const QDateTime startTime = values.start.isValid() ? values.start : now();
    const double start = referenceSeconds(startTime);
    std::optional<TaskActivity> created;
    const bool written =
        db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
            // The running entry ends where the new one starts (never before its own start).
            auto& stop =
                m.statement("UPDATE task_activities SET end_date = MAX(start_date, ?), modified_at = ?"
                            " WHERE end_date IS NULL AND deleted_at IS NULL");
            stop.bind(1, start);
            stop.bind(2, m.now());
            stop.exec();
            TaskActivity entry;
            entry.startDate = start;
            if (!values.title.trimmed().isEmpty()) entry.title = values.title.trimmed();
            entry.projectID = values.projectID;
            entry.deviceID = m.currentDevice().id;
            created = m.insertTaskActivity(entry);
        });
    if (!written) return std::nullopt;
    announceChange();
    return created;
}

bool OngoingTaskActivityManager::stopRunningActivity(const QDateTime& end)
{
    auto db = database();
    if (!db) return false;
    int stopped = 0;
    const bool written =
        db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
            auto& stop =
                m.statement("UPDATE task_activities SET end_date = MAX(start_date, ?), modified_at = ?"
                            " WHERE end_date IS NULL AND deleted_at IS NULL");
            stop.bind(1, referenceSeconds(end));
            stop.bind(2, m.now());
            stopped = stop.exec();
        });
    if (!written || stopped == 0) return false;
    announceChange();
    return true;
}

void OngoingTaskActivityManager::stopRunningActivityWithShowNotification(bool showNotification,
                                                                         bool autoStopped)
{
    const auto running = runningActivity();
    if (!running) return;
    const QDateTime end = now();
    if (!stopRunningActivity(end)) return;
    if (!showNotification || !m_notifier) return;
    const double duration = std::max(0.0, referenceSeconds(end) - running->startDate);
    const QString title =
        autoStopped ? translated("Timer stopped automatically",
                                 "Notification title when the running timer was stopped for the user.")
                    : translated("Timer stopped", "Notification title when the user stopped the timer.");
    const QString body =
        translated("%1 (%2)",
                   "Notification text after a timer stopped: the time entry's title and its duration (h:mm).")
            .arg(running->title.value_or(translated("Untitled", "Title of a time entry that has none.")),
                 formattedDuration(duration));
    m_notifier(title, body);
}

void OngoingTaskActivityManager::editRunningOrLatestTask()
{
    const auto latest = latestActivity();
    if (!latest) {
        showEditorToStartTaskActivity();
        return;
    }
    editTaskActivity(*latest, false);
}

void OngoingTaskActivityManager::updateEditRunningOrLatestTaskMenuItem(platform::ui::MenuItem& item) const
{
    item.setTitle(
        hasRunningActivity()
            ? translated("Edit Running Timer…", "Menu item that edits the running timer.")
            : translated("Edit Latest Time Entry…", "Menu item that edits the most recent time entry."));
}

void OngoingTaskActivityManager::editTaskActivity(const TaskActivity& activity, bool center)
{
    if (!database() || !m_editor) return;
    TaskActivityEditorValues values;
    values.title = activity.title.value_or(QString());
    values.projectID = activity.projectID;
    values.start = ZelmorDatabase::dateTimeFromReferenceSeconds(activity.startDate);
    if (activity.endDate) values.end = ZelmorDatabase::dateTimeFromReferenceSeconds(*activity.endDate);
    auto request = requestFor(activity.isRunning() ? TaskActivityEditorRequest::Kind::editRunning
                                                   : TaskActivityEditorRequest::Kind::editFinished,
                              values);
    request.centred = center;
    m_editor->present(request, [this, activity](std::optional<TaskActivityEditorValues> confirmed) {
        if (confirmed) updateEntry(activity, *confirmed);
    });
}

bool OngoingTaskActivityManager::updateEntry(const TaskActivity& entry,
                                             const TaskActivityEditorValues& values)
{
    auto db = database();
    if (!db) return false;
    if (!values.start.isValid() || (values.end && (!values.end->isValid() || *values.end < values.start))) {
        qCWarning(lcZelmor) << "Refusing a time entry that ends before it starts";
        return false;
    }
    const bool written =
        db->mutateOrPresentError(__FILE__, __LINE__, [&](ZelmorDatabase::DatabaseMutator& m) {
            auto& update = m.statement("UPDATE task_activities SET title = ?, project_id = ?, start_date = ?,"
                                       " end_date = ?, modified_at = ? WHERE id = ?");
            const QString title = values.title.trimmed();
            ZelmorDatabase::rows::bindOptional(
                update, 1, title.isEmpty() ? std::nullopt : std::optional<QString>(title));
            ZelmorDatabase::rows::bindOptional(update, 2, values.projectID);
            update.bind(3, referenceSeconds(values.start));
            // A running entry keeps running; a finished one gets the edited end.
            std::optional<double> end;
            if (!entry.isRunning()) end = values.end ? referenceSeconds(*values.end) : entry.endDate;
            ZelmorDatabase::rows::bindOptional(update, 4, end);
            update.bind(5, m.now());
            update.bind(6, static_cast<int64_t>(entry.id));
            return update.exec() == 1;
        });
    if (written) announceChange();
    return written;
}

void OngoingTaskActivityManager::announceChange()
{
    platform::NotificationCenter::defaultCenter().post(updatedNotification(), this);
    if (QCoreApplication::instance())
        platform::DistributedNotificationCenter::defaultCenter().post(updatedNotification());
    Q_EMIT changed();
}

} // namespace ZelmorUI
