#include "platform/appleevents/ScriptableObject.h"

namespace platform::appleevents {

namespace {
const ScriptingTerm nameProperty(QStringLiteral("name"), fourCharCode("pnam"));
}

ScriptableObject::ScriptableObject(ScriptingTerm objectClass) : m_class(std::move(objectClass)) {}

ScriptableObject::Pointer ScriptableObject::setName(const QString& name)
{
    m_name = name;
    return setProperty(nameProperty, Value::string(name));
}

ScriptableObject::Pointer ScriptableObject::setProperty(const ScriptingTerm& property, const Value& value)
{
    for (auto& entry : m_properties) {
        if (entry.first.matches(property)) {
            entry.second = value;
            return shared_from_this();
        }
    }
    m_properties.append({property, value});
    return shared_from_this();
}

ScriptableObject::Pointer ScriptableObject::setProperty(const ScriptingTerm& property, Pointer object)
{
    for (auto& entry : m_properties) {
        if (entry.first.matches(property)) {
            entry.second = std::move(object);
            return shared_from_this();
        }
    }
    m_properties.append({property, std::move(object)});
    return shared_from_this();
}

ScriptableObject::Pointer ScriptableObject::addElement(const ScriptingTerm& elementClass, Pointer element)
{
    m_elements.append({elementClass, std::move(element)});
    return shared_from_this();
}

ScriptableObject::Pointer ScriptableObject::setReference(const ObjectLocator& reference)
{
    m_reference = reference;
    return shared_from_this();
}

const ScriptableObject::PropertyValue* ScriptableObject::property(const ScriptingTerm& property) const
{
    for (const auto& entry : m_properties) {
        if (entry.first.matches(property)) return &entry.second;
    }
    return nullptr;
}

QList<ScriptableObject::Pointer> ScriptableObject::elements(const ScriptingTerm& elementClass) const
{
    QList<Pointer> result;
    for (const auto& entry : m_elements) {
        if (entry.first.matches(elementClass)) result.append(entry.second);
    }
    return result;
}

} // namespace platform::appleevents
