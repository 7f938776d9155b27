#include "platform/appleevents/ScriptingTerm.h"

namespace platform::appleevents {

bool ScriptingTerm::matches(const ScriptingTerm& other) const
{
    if (code != 0 && other.code != 0) return code == other.code;
    return !name.isEmpty() && name == other.name;
}

QString ScriptingTerm::textForm() const
{
    if (!name.isEmpty()) return name;
    return QStringLiteral("'%1'").arg(fourCharCodeToString(code));
}

} // namespace platform::appleevents
