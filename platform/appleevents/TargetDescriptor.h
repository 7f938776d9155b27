#pragma once

#include "platform/appleevents/FourCharCode.h"

#include <QByteArray>

#include <optional>

namespace platform::appleevents {

inline constexpr FourCharCode typeApplicationBundleID = fourCharCode("bund");

// The target of an automation-consent query: an application named by its
// bundle identifier (type 'bund', the identifier's UTF-8 bytes).
class TargetDescriptor {
public:
    // No value when the type is not 'bund' or the bytes are empty or not UTF-8.
    static std::optional<TargetDescriptor> create(FourCharCode type, const QByteArray& data);

    FourCharCode type() const { return m_type; }
    const QByteArray& data() const { return m_data; }

private:
    TargetDescriptor(FourCharCode type, QByteArray data) : m_type(type), m_data(std::move(data)) {}
    FourCharCode m_type;
    QByteArray m_data;
};

// Whether this program may send events of the class and id (typeWildCard for any)
// to the target: errors::noError, errors::notPermitted, errors::wouldRequireConsent,
// errors::processNotFound or another error. Blocks; call it off the main thread
// when an answer may take long.
int determinePermissionToAutomateTarget(const TargetDescriptor& target, FourCharCode eventClass,
                                        FourCharCode eventId, bool askUserIfNeeded);

} // namespace platform::appleevents
