#pragma once

#include "platform/xpc/ListenerDelegate.h"

#include <QStringList>

// Accepts a connection only from the tracker that ships with this service (the
// ZelmorHelper program in the same folder as this program's executable, or the
// callers given), running as the same user: on the session bus nothing else
// keeps other programs out. An accepted connection gets the service's interface
// and a new InfoExtractorService.
class ServiceDelegate : public platform::xpc::ListenerDelegate {
public:
    explicit ServiceDelegate(const QStringList& allowedCallerExecutables = {});

    bool shouldAcceptNewConnection(platform::xpc::Listener& listener,
                                   platform::xpc::Connection& connection) override;

    // The tracker beside this program.
    static QString trackerExecutablePath();

private:
    QStringList m_allowedExecutables; // canonical paths
};
