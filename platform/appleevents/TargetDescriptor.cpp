#include "platform/appleevents/TargetDescriptor.h"

#include "platform/appleevents/Backend.h"

#include <QStringDecoder>

namespace platform::appleevents {

std::optional<TargetDescriptor> TargetDescriptor::create(FourCharCode type, const QByteArray& data)
{
    if (type != typeApplicationBundleID || data.isEmpty()) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    if (decoder.hasError() || text.isEmpty()) return std::nullopt;
    return TargetDescriptor(type, data);
}

int determinePermissionToAutomateTarget(const TargetDescriptor& target, FourCharCode eventClass,
                                        FourCharCode eventId, bool askUserIfNeeded)
{
    return backend()->automationConsent(QString::fromUtf8(target.data()), eventClass, eventId,
                                        askUserIfNeeded);
}

} // namespace platform::appleevents
