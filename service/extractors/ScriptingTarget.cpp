#include "service/extractors/ScriptingTarget.h"

#include "shared/ZRActivity.h"

using namespace platform::appleevents;

ScriptingTarget::ScriptingTarget(Application application) : m_application(std::move(application)) {}

std::optional<ScriptingTarget> ScriptingTarget::forActivity(const ZRActivity& activity)
{
    auto application = Application::withProcessIdentifier(activity.applicationProcessIdentifier());
    if (!application.isRunning()) return std::nullopt;
    return ScriptingTarget(std::move(application));
}

std::optional<ObjectLocator> ScriptingTarget::object(const ObjectLocator& specifier) const
{
    return m_application.get(specifier).object();
}

std::optional<QString> ScriptingTarget::string(const ObjectLocator& specifier) const
{
    return m_application.get(specifier).string();
}

std::optional<QString> ScriptingTarget::text(const ObjectLocator& specifier) const
{
    auto value = string(specifier);
    if (!value || value->isEmpty()) return std::nullopt;
    return value;
}

std::optional<Value::List> ScriptingTarget::list(const ObjectLocator& specifier) const
{
    const Reply reply = m_application.get(specifier);
    if (reply.isError()) return std::nullopt;
    return reply.result.toList();
}

std::optional<Value::Record> ScriptingTarget::record(const ObjectLocator& specifier) const
{
    const Reply reply = m_application.get(specifier);
    if (reply.isError()) return std::nullopt;
    return reply.result.toRecord();
}

Reply ScriptingTarget::command(FourCharCode eventClass, FourCharCode eventId,
                               std::optional<Value> directParameter) const
{
    return m_application.sendCommand(eventClass, eventId, std::move(directParameter));
}
