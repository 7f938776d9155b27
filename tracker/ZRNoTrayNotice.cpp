#include "tracker/ZRNoTrayNotice.h"

#include "components/database/UserNotificationCenter.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WallClockTimer.h"
#include "platform/ui/StatusItem.h"

#include <QCoreApplication>

ZRNoTrayNotice::ZRNoTrayNotice(platform::ui::StatusItem* item, platform::Clock& clock,
                               std::chrono::seconds wait, QObject* parent)
    : QObject(parent), m_item(item)
{
    if (!item || item->trayIcon()) return;
    m_timer = new platform::WallClockTimer(
        clock.now().addSecs(wait.count()), [this] { check(); }, &clock, this);
}

ZRNoTrayNotice::~ZRNoTrayNotice()
{
    if (m_timer) m_timer->invalidate();
}

QString ZRNoTrayNotice::title()
{
    return QCoreApplication::translate("ZRNoTrayNotice", "Zelmor Tracker is running without a tray icon",
                                       "Title of the notification shown when the desktop has no tray for the "
                                       "tracker's icon.");
}

QString ZRNoTrayNotice::body()
{
    return QCoreApplication::translate(
        "ZRNoTrayNotice",
        "This desktop shows no tray, so the tracker's menu cannot appear. Tracking goes on: open Zelmor to "
        "start and stop timers, pause tracking or quit the tracker, or use the start-timer shortcut. The "
        "icon appears by itself once the desktop shows a tray.",
        "Body of the notification shown when the desktop has no tray for the tracker's icon.");
}

void ZRNoTrayNotice::check()
{
    // Removed (the tracker quits) or in a tray by now: nothing to say.
    if (!m_item || m_item->trayIcon()) return;
    qCInfo(lcZelmor) << "Still no tray for the status item; telling the user how to reach the tracker";
    ZelmorDatabase::UserNotification notification;
    notification.title = title();
    notification.body = body();
    ZelmorDatabase::UserNotificationCenter::sharedInstance().deliver(notification, false);
}
