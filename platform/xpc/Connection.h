#pragma once

#include "platform/xpc/ExportedInterface.h"
#include "platform/xpc/ExportedObject.h"

#include <QString>

#include <sys/types.h>

#include <memory>
#include <optional>

namespace platform::xpc {

// One peer of a listener: a client connection on the bus, known by its unique
// name, with the credentials the bus reports for it. The listener's delegate
// decides whether to accept it and what it may call.
class Connection {
public:
    struct Credentials {
        std::optional<uint> userIdentifier;
        std::optional<pid_t> processIdentifier;
        // The peer's executable (/proc/<pid>/exe), empty when it cannot be read;
        // a replaced executable reads with " (deleted)" at its end.
        QString executablePath;
    };

    Connection(QString peerName, Credentials credentials);

    const QString& peerName() const { return m_peerName; }
    std::optional<uint> effectiveUserIdentifier() const { return m_credentials.userIdentifier; }
    std::optional<pid_t> processIdentifier() const { return m_credentials.processIdentifier; }
    const QString& executablePath() const { return m_credentials.executablePath; }

    void setExportedInterface(ExportedInterface interface) { m_interface = std::move(interface); }
    const std::optional<ExportedInterface>& exportedInterface() const { return m_interface; }
    void setExportedObject(std::shared_ptr<ExportedObject> object) { m_object = std::move(object); }
    const std::shared_ptr<ExportedObject>& exportedObject() const { return m_object; }

    // Calls are delivered only once the connection is resumed.
    void resume() { m_resumed = true; }
    bool isResumed() const { return m_resumed; }

    // The executable of a process, as the kernel reports it.
    static QString executablePathOfProcess(pid_t pid);

private:
    QString m_peerName;
    Credentials m_credentials;
    std::optional<ExportedInterface> m_interface;
    std::shared_ptr<ExportedObject> m_object;
    bool m_resumed = false;
};

} // namespace platform::xpc
