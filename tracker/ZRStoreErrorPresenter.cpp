#include "tracker/ZRStoreErrorPresenter.h"

#include "components/database/StoreError.h"
#include "components/ui/InfoLogger.h"
#include "platform/notifications/NotificationCenter.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

QString localized(const char* text, const char* comment)
{
    return QCoreApplication::translate("ZRStoreErrorPresenter", text, comment);
}

void deliverToDesktop(const platform::notifications::Notification& notification)
{
    platform::notifications::NotificationCenter::shared().deliver(notification, false);
}

} // namespace

ZRStoreErrorPresenter::ZRStoreErrorPresenter(Notifier notifier, QObject* parent)
    : QObject(parent), m_notifier(notifier ? std::move(notifier) : Notifier(deliverToDesktop))
{
}

void ZRStoreErrorPresenter::presentError(const ZelmorDatabase::StoreError& error)
{
    platform::notifications::Notification notification;
    // A write that comes after the store closed for quitting has nothing to tell the user.
    if (error.kind() == ZelmorDatabase::StoreError::Kind::closed) return;
    if (!error.isStoreFailure()) {
        notification.title = localized("Your change could not be saved",
                                       "Title of the notification when the activity store refused a change.");
        notification.body = error.message();
        m_notifier(notification);
        return;
    }
    if (m_failing) return; // told already; the item shows it until the store works again
    m_failing = true;
    m_failureSummary = error.message();
    notification.title =
        localized("Zelmor cannot save your activities",
                  "Title of the notification when the tracker's activity store cannot be written.");
    notification.body =
        localized("%1 Tracking goes on: up to %2 activities are kept in memory and saved as soon as the "
                  "store works again. They are lost if the tracker quits before then.",
                  "Body of the notification when the activity store fails; %1 is the store's error "
                  "message, %2 the number of activities kept (\"10,000\").")
            .arg(error.message(),
                 QLocale().toString(qulonglong(ZelmorUI::InfoLogger::maximumPendingRecords)));
    m_notifier(notification);
    Q_EMIT failingChanged(true);
}

void ZRStoreErrorPresenter::storeDidRecover()
{
    if (!m_failing) return;
    m_failing = false;
    m_failureSummary.clear();
    Q_EMIT failingChanged(false);
}

QString ZRStoreErrorPresenter::decoratedTitle(const QString& title) const
{
    if (!m_failing) return title;
    return title.isEmpty() ? QStringLiteral("⚠") : QString(QStringLiteral("⚠ ") + title);
}

QString ZRStoreErrorPresenter::decoratedToolTip(const QString& toolTip) const
{
    if (!m_failing) return toolTip;
    const QString warning =
        localized("Activities are not being saved: %1",
                  "Tooltip line of the status item while the activity store fails; %1 is why.")
            .arg(m_failureSummary);
    return toolTip.isEmpty() ? warning : QString(warning + QLatin1Char('\n') + toolTip);
}
