#pragma once

#include "platform/appleevents/AppleEvent.h"
#include "platform/appleevents/Application.h"
#include "platform/appleevents/ObjectLocator.h"
#include "platform/appleevents/ScriptingTerm.h"
#include "platform/appleevents/Value.h"

#include <QString>

#include <optional>

class ZRActivity;

// The application an extractor asks, addressed by the sample's process id so that
// an application that has quit is never started again. Every read is one
// synchronous event with the default time-out; an error, a time-out or a reply of
// another type than the one asked for reads as no value.
class ScriptingTarget {
public:
    // None when the application no longer runs.
    static std::optional<ScriptingTarget> forActivity(const ZRActivity& activity);

    static platform::appleevents::ObjectLocator application() { return {}; }

    // The reference the application hands out when the specifier resolves to an object.
    std::optional<platform::appleevents::ObjectLocator>
    object(const platform::appleevents::ObjectLocator& specifier) const;
    std::optional<QString> string(const platform::appleevents::ObjectLocator& specifier) const;
    // A string that is not empty.
    std::optional<QString> text(const platform::appleevents::ObjectLocator& specifier) const;
    std::optional<platform::appleevents::Value::List>
    list(const platform::appleevents::ObjectLocator& specifier) const;
    std::optional<platform::appleevents::Value::Record>
    record(const platform::appleevents::ObjectLocator& specifier) const;

    platform::appleevents::Reply
    command(platform::appleevents::FourCharCode eventClass, platform::appleevents::FourCharCode eventId,
            std::optional<platform::appleevents::Value> directParameter = {}) const;

private:
    explicit ScriptingTarget(platform::appleevents::Application application);
    platform::appleevents::Application m_application;
};

// Terms of the standard suite that most scriptable applications share.
namespace standardTerms {
inline const platform::appleevents::ScriptingTerm windows{QStringLiteral("windows"),
                                                          platform::appleevents::fourCharCode("cwin")};
inline const platform::appleevents::ScriptingTerm documents{QStringLiteral("documents"),
                                                            platform::appleevents::fourCharCode("docu")};
inline const platform::appleevents::ScriptingTerm name{QStringLiteral("name"),
                                                       platform::appleevents::fourCharCode("pnam")};
inline const platform::appleevents::ScriptingTerm url{QStringLiteral("URL")};
inline const platform::appleevents::ScriptingTerm selection{QStringLiteral("selection"),
                                                            platform::appleevents::fourCharCode("sele")};
inline const platform::appleevents::ScriptingTerm container{QStringLiteral("container"),
                                                            platform::appleevents::fourCharCode("ctnr")};
} // namespace standardTerms
