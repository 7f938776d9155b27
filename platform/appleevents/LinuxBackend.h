#pragma once

#include "platform/appleevents/Backend.h"

#include <QDBusConnection>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::appleevents {

// Events to applications that offer our scripting interface on the session bus:
// the application owns its identifier as a bus name (or is found by the process
// that owns a name) and answers HandleEvent(ay event) -> ay reply on
// scriptingObjectPath with scriptingInterface, in the CBOR form of EventCoding.h.
// Every other application answers as not running.
//
// Linux has no automation consent: the answer is granted unless the identifier
// is listed in the program's standard user defaults under deniedIdentifiersKey
// (a list of strings), which gives errors::notPermitted.
class LinuxBackend : public Backend {
public:
    static constexpr const char* scriptingInterface = "info.vantorex.Zelmor.Scripting";
    static constexpr const char* scriptingObjectPath = "/info/vantorex/Zelmor/Scripting";
    static constexpr const char* handleEventMethod = "HandleEvent";
    static constexpr const char* deniedIdentifiersKey = "AutomationConsent_deniedBundleIdentifiers";

    // Where the denied identifiers come from; the standard user defaults unless given.
    using DeniedIdentifiers = std::function<QStringList()>;
    explicit LinuxBackend(QDBusConnection connection = QDBusConnection::sessionBus(),
                          DeniedIdentifiers deniedIdentifiers = {});

    bool isRunning(const Address& address) override;
    Reply send(const Address& address, const AppleEvent& event, std::chrono::milliseconds timeout) override;
    int automationConsent(const QString& identifier, FourCharCode eventClass, FourCharCode eventId,
                          bool askUserIfNeeded) override;

    static bool isValidBusName(const QString& name);

private:
    // The bus names that may answer for the address, best first.
    QStringList candidateNames(const Address& address) const;
    bool offersScripting(const QString& busName, std::chrono::milliseconds timeout) const;

    QDBusConnection m_connection;
    DeniedIdentifiers m_deniedIdentifiers;
};

} // namespace platform::appleevents
