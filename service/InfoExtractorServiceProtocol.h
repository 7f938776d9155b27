#pragma once

#include "shared/ZRActivityDetails.h"

#include "platform/xpc/ExportedInterface.h"
#include "platform/xpc/ExportedObject.h"

#include <functional>
#include <memory>

// The detail service's one operation. On the bus: getDetails(ay, i) -> ay, the
// details in their keyed coding both ways. Details that fail the decoding are
// refused with an InvalidArgs error and never reach the implementation.
class InfoExtractorServiceProtocol {
public:
    using Reply = std::function<void(const ZRActivityDetails& details)>;

    virtual ~InfoExtractorServiceProtocol() = default;
    // withReply must be called exactly once.
    virtual void getDetails(std::shared_ptr<ZRActivityDetails> details, qint32 processIdentifier,
                            Reply withReply) = 0;

    static platform::xpc::ExportedInterface interface();
};

// Delivers the bus calls of one connection to an implementation of the protocol.
class InfoExtractorServiceProtocolExport : public platform::xpc::ExportedObject {
public:
    explicit InfoExtractorServiceProtocolExport(std::shared_ptr<InfoExtractorServiceProtocol> service);
    void invoke(const QString& member, const platform::xpc::IncomingCall& call) override;

private:
    std::shared_ptr<InfoExtractorServiceProtocol> m_service;
};
