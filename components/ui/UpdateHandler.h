#pragma once

#include <QString>

#include <memory>

namespace ZelmorUI {

// Updates of the tracker. This system ships through the distribution's packages,
// so there is no updater to ask: every check reports that none is possible.
class UpdateHandler {
public:
    // What checks for updates, when a build has one.
    class Updater {
    public:
        virtual ~Updater() = default;
        virtual bool canCheckForUpdates() const = 0;
        // The check the user asked for, with its own progress and result.
        virtual void checkForUpdates() = 0;
        virtual void checkForUpdatesInBackground() = 0;
    };
    // The user interface of update checks.
    class UserDriver {
    public:
        virtual ~UserDriver() = default;
    };

    static UpdateHandler& sharedInstance();

    // None in this system's builds: the menu hides its update item.
    Updater* updater() const { return m_updater.get(); }
    UserDriver* userDriver() const { return m_userDriver.get(); }
    // For builds (and tests) that bring their own.
    void setUpdater(std::shared_ptr<Updater> updater) { m_updater = std::move(updater); }
    void setUserDriver(std::shared_ptr<UserDriver> driver) { m_userDriver = std::move(driver); }

    bool canCheckForUpdates() const { return false; }
    // Logs that no update check is possible and returns false.
    bool checkForUpdates();
    QString updateStatusDescription() const;

private:
    UpdateHandler() = default;
    std::shared_ptr<Updater> m_updater;
    std::shared_ptr<UserDriver> m_userDriver;
};

} // namespace ZelmorUI
