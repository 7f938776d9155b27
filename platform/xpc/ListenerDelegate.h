#pragma once

namespace platform::xpc {

class Connection;
class Listener;

// Decides about each new peer of a listener: configure the connection (exported
// interface and object), resume it and return true, or return false to refuse
// it. A refused peer gets an access-denied error for every call.
class ListenerDelegate {
public:
    virtual ~ListenerDelegate() = default;
    virtual bool shouldAcceptNewConnection(Listener& listener, Connection& connection) = 0;
};

} // namespace platform::xpc
