#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QDBusServiceWatcher;
class QTimer;

namespace platform::ui {

// Whether the desktop has a tray to show status items in, and when one comes:
// a StatusNotifierWatcher on the session bus with a host registered (the
// panels of KDE, GNOME with its extension, Xfce, LXQt, waybar, ...) or the X
// tray of the screen (_NET_SYSTEM_TRAY_S<n>). Autostart often runs before the
// panel, so the tray may come minutes after the tracker.
//
// The toolkit decides once per process, at its first tray icon, whether to use
// the StatusNotifierWatcher, and never looks again: no tray icon may be made
// before this watcher says that a tray is there.
class StatusBarTrayWatcher : public QObject {
    Q_OBJECT

public:
    static StatusBarTrayWatcher& shared();
    // Another watcher serves as the shared one from now on (tests); null
    // restores the one over the session bus.
    static void setShared(StatusBarTrayWatcher* watcher);
    // Over the given bus; X is looked at when the application runs on X.
    explicit StatusBarTrayWatcher(const QDBusConnection& bus, QObject* parent = nullptr);
    ~StatusBarTrayWatcher() override;

    // A tray is there now. Looks again when none was there the last time.
    bool isAvailable();
    // While none is there, how often the X tray is looked for.
    void setPollInterval(std::chrono::milliseconds interval);

    static QString watcherService() { return QStringLiteral("org.kde.StatusNotifierWatcher"); }
    static QString watcherPath() { return QStringLiteral("/StatusNotifierWatcher"); }

Q_SIGNALS:
    // A tray appeared or went away.
    void availabilityChanged(bool available);

private Q_SLOTS:
    void hostRegistered();

private:
    bool lookForTray();
    bool hasStatusNotifierHost();
    void recheck();

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_serviceWatcher = nullptr;
    QTimer* m_poll = nullptr;
    bool m_available = false;
    bool m_known = false;
};

} // namespace platform::ui
