#pragma once

#include "platform/appleevents/FourCharCode.h"

#include <QString>

namespace platform::appleevents {

// How a class, an element kind or a property is named in an application's
// scripting dictionary: by its term ("windows", "name"), by its four-character
// code ('WiND'), or both.
struct ScriptingTerm {
    QString name;
    FourCharCode code = 0;

    ScriptingTerm() = default;
    ScriptingTerm(QString termName, FourCharCode termCode = 0) : name(std::move(termName)), code(termCode) {}
    ScriptingTerm(const char* termName) : name(QString::fromLatin1(termName)) {}
    static ScriptingTerm withCode(FourCharCode termCode) { return ScriptingTerm(QString(), termCode); }

    bool isEmpty() const { return name.isEmpty() && code == 0; }
    // Whether two terms name the same thing: by code when both have one, else by name.
    bool matches(const ScriptingTerm& other) const;
    // The name, or the code in single quotes.
    QString textForm() const;

    friend bool operator==(const ScriptingTerm&, const ScriptingTerm&) = default;
};

} // namespace platform::appleevents
