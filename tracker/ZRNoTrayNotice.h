#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

namespace platform {
class Clock;
class WallClockTimer;
} // namespace platform

namespace platform::ui {
class StatusItem;
}

// Autostart often runs before the desktop's panel: the status item waits for the
// tray. When, a while after start, there is still none, one desktop
// notification tells the user that the tracker runs and how to reach it.
class ZRNoTrayNotice : public QObject {
    Q_OBJECT

public:
    // How long a tray may take to come.
    static constexpr std::chrono::seconds defaultWait{60};

    ZRNoTrayNotice(platform::ui::StatusItem* item, platform::Clock& clock,
                   std::chrono::seconds wait = defaultWait, QObject* parent = nullptr);
    ~ZRNoTrayNotice() override;

    static QString title();
    static QString body();

private:
    void check();

    QPointer<platform::ui::StatusItem> m_item;
    QPointer<platform::WallClockTimer> m_timer;
};
