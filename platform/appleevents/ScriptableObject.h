#pragma once

#include "platform/appleevents/ObjectLocator.h"
#include "platform/appleevents/ScriptingTerm.h"
#include "platform/appleevents/Value.h"

#include <QList>
#include <QPair>

#include <memory>
#include <optional>
#include <variant>

namespace platform::appleevents {

// One object of an in-memory scriptable application: its class, its properties
// (plain values or further objects) and its elements by class. Tests build
// object models from these; the in-memory backend resolves specifiers against them.
class ScriptableObject : public std::enable_shared_from_this<ScriptableObject> {
public:
    using Pointer = std::shared_ptr<ScriptableObject>;
    using PropertyValue = std::variant<Value, Pointer>;

    explicit ScriptableObject(ScriptingTerm objectClass = {});
    static Pointer create(ScriptingTerm objectClass = {})
    {
        return std::make_shared<ScriptableObject>(std::move(objectClass));
    }

    const ScriptingTerm& objectClass() const { return m_class; }

    // Setters return the object itself, for building models in one expression.
    // The name is also the property "name" ('pnam') and what elements by name match.
    Pointer setName(const QString& name);
    std::optional<QString> name() const { return m_name; }

    Pointer setProperty(const ScriptingTerm& property, const Value& value);
    Pointer setProperty(const ScriptingTerm& property, Pointer object);
    Pointer addElement(const ScriptingTerm& elementClass, Pointer element);

    // The specifier the application hands out for this object when it resolves;
    // without one, the specifier it was reached by.
    Pointer setReference(const ObjectLocator& reference);
    const std::optional<ObjectLocator>& reference() const { return m_reference; }

    const PropertyValue* property(const ScriptingTerm& property) const;
    QList<Pointer> elements(const ScriptingTerm& elementClass) const;

private:
    ScriptingTerm m_class;
    std::optional<QString> m_name;
    std::optional<ObjectLocator> m_reference;
    QList<QPair<ScriptingTerm, PropertyValue>> m_properties;
    QList<QPair<ScriptingTerm, Pointer>> m_elements;
};

} // namespace platform::appleevents
