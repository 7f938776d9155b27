#pragma once

#include "components/database/ErrorPresenter.h"

#include <QObject>
#include <QString>

#include <functional>

namespace platform::notifications {
struct Notification;
}

// How the tracker tells the user that the activity store fails. The tracker has
// no window: a failure of the store (it cannot be opened, is damaged, the disk is
// full, a commit fails) gives one desktop notification and marks the status item
// until a write goes through again, however often the loop's commits fail
// meanwhile. Meanwhile the loop keeps what it records in memory, up to its cap,
// which the notification names. A change that the store refuses gets a
// notification of its own. Main thread only.
class ZRStoreErrorPresenter : public QObject, public ZelmorDatabase::ErrorPresenter {
    Q_OBJECT

public:
    using Notifier = std::function<void(const platform::notifications::Notification& notification)>;
    // Without a notifier, the desktop's notification service.
    explicit ZRStoreErrorPresenter(Notifier notifier = {}, QObject* parent = nullptr);

    void presentError(const ZelmorDatabase::StoreError& error) override;
    void storeDidRecover() override;

    bool isFailing() const { return m_failing; }
    // The sentence for the status item while failing.
    QString failureSummary() const { return m_failureSummary; }

    // The status item's title and tooltip while the store fails.
    QString decoratedTitle(const QString& title) const;
    QString decoratedToolTip(const QString& toolTip) const;

Q_SIGNALS:
    // Entered or left the failure.
    void failingChanged(bool failing);

private:
    Notifier m_notifier;
    bool m_failing = false;
    QString m_failureSummary;
};
