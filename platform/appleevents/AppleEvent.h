#pragma once

#include "platform/appleevents/FourCharCode.h"
#include "platform/appleevents/Value.h"

#include <optional>

namespace platform::appleevents {

// Result codes of events and of the automation-consent query.
namespace errors {
inline constexpr int noError = 0;
inline constexpr int parameterError = -50;
inline constexpr int processNotFound = -600;      // the application is not running
inline constexpr int coercionFailed = -1700;      // a parameter or reply of the wrong form
inline constexpr int eventNotHandled = -1708;     // the application does not know the event
inline constexpr int timedOut = -1712;            // no answer within the time-out
inline constexpr int noSuchObject = -1728;        // the specifier does not resolve
inline constexpr int notPermitted = -1743;        // the user refused automation of the target
inline constexpr int wouldRequireConsent = -1744; // the user would have to be asked
} // namespace errors

// One event: a command with its class, id and optional direct parameter. Getting
// an object's value is the command 'core'/'getd' with the specifier as the direct
// parameter.
struct AppleEvent {
    FourCharCode eventClass = 0;
    FourCharCode eventId = 0;
    std::optional<Value> directParameter;

    static AppleEvent get(const ObjectLocator& specifier)
    {
        return {fourCharCode("core"), fourCharCode("getd"), Value::object(specifier)};
    }
    bool isGet() const { return eventClass == fourCharCode("core") && eventId == fourCharCode("getd"); }

    friend bool operator==(const AppleEvent&, const AppleEvent&) = default;
};

// The answer to an event: an error code, or a result (possibly missing).
struct Reply {
    int error = errors::noError;
    Value result;

    static Reply success(Value value) { return {errors::noError, std::move(value)}; }
    static Reply failure(int code) { return {code, Value()}; }
    bool isError() const { return error != errors::noError; }
    // The result when it is an object reference (the object resolved), else no value.
    std::optional<ObjectLocator> object() const { return isError() ? std::nullopt : result.toObject(); }
    std::optional<QString> string() const { return isError() ? std::nullopt : result.toString(); }
};

} // namespace platform::appleevents
