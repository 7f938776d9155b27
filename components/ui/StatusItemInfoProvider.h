#pragma once

#include "components/database/TaskActivity.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace platform::ui {
class MenuItem;
class StatusItem;
} // namespace platform::ui

namespace ZelmorUI {

class StatusItemPresenter;

// What the status item and its information items show: the running timer's
// elapsed time, else the time tracked today; today's productivity score; what
// the timer runs for. Main thread.
class StatusItemInfoProvider : public QObject {
    Q_OBJECT

public:
    static StatusItemInfoProvider& sharedInstance();

    using DatabaseProvider = std::function<std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>()>;
    // Without a provider the store of DatabaseWrapper.sharedInstance is used.
    explicit StatusItemInfoProvider(DatabaseProvider database = {});
    ~StatusItemInfoProvider() override;

    // Not owned. While one is set, the status is refreshed every half minute
    // (the item shows minutes) and whenever the running timer changes.
    StatusItemPresenter* presenter() const { return m_presenter; }
    void setPresenter(StatusItemPresenter* presenter);

    void updateStatusItem(platform::ui::StatusItem* statusItem,
                          platform::ui::MenuItem* productivityScoreMenuItem,
                          platform::ui::MenuItem* taskInfoMenuItem);
    // Applies to the item last given to updateStatusItem.
    void setStatusItemHighlighted(bool highlighted);
    // Asks the presenter, on the main thread and coalesced, to update the item.
    void dispatchStatusUpdateRequest(std::optional<double> delaySeconds = std::nullopt);
    // There is no web service to sync with; the sync item says so.
    void prepareSyncStatusMenuItem(platform::ui::MenuItem* item = nullptr);
    static QString syncStatusTitle();

    struct Summary {
        double trackedToday = 0;                 // seconds of recorded activities today
        std::optional<double> productivityScore; // -1 ... 1, none without project time
        std::optional<ZelmorDatabase::TaskActivity> runningTimer;
        double runningTimerElapsed = 0; // seconds
    };
    Summary summary() const;

    // "1:23" for 1 hour 23 minutes; minutes are counted down to the whole minute.
    static QString formatDuration(double seconds);
    static QString formatProductivityScore(double score);

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }

private:
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> database() const;
    QDateTime now() const;

    DatabaseProvider m_database;
    StatusItemPresenter* m_presenter = nullptr;
    QPointer<platform::ui::StatusItem> m_statusItem;
    QTimer m_refreshTimer;
    QTimer m_coalescingTimer;
    std::function<QDateTime()> m_clock;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
};

} // namespace ZelmorUI
