#pragma once

#include "platform/xpc/IncomingCall.h"

#include <QString>

namespace platform::xpc {

// What a connection's calls are delivered to, on the listener's thread. The
// arguments already have the signature the exported interface lists.
class ExportedObject {
public:
    virtual ~ExportedObject() = default;
    virtual void invoke(const QString& member, const IncomingCall& call) = 0;
};

} // namespace platform::xpc
