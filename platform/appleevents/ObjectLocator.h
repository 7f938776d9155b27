#pragma once

#include "platform/appleevents/ScriptingTerm.h"

#include <QList>
#include <QString>

namespace platform::appleevents {

// A path to an object inside another application, starting at the application:
// elements of a class by 1-based index, the last one, by name or all of them,
// and properties by term or code. A value type; specifiers compare equal when
// their paths are the same.
class ObjectLocator {
public:
    enum class Form { Index, Last, Name, Every, Property };

    struct Step {
        Form form = Form::Property;
        ScriptingTerm term; // the element class or the property
        qint64 index = 0;   // Form::Index, 1-based
        QString name;       // Form::Name

        friend bool operator==(const Step&, const Step&) = default;
    };

    // The application itself.
    ObjectLocator() = default;
    static ObjectLocator application() { return ObjectLocator(); }

    ObjectLocator elementAtIndex(const ScriptingTerm& elementClass, qint64 index) const;
    ObjectLocator lastElement(const ScriptingTerm& elementClass) const;
    ObjectLocator elementNamed(const ScriptingTerm& elementClass, const QString& name) const;
    ObjectLocator everyElement(const ScriptingTerm& elementClass) const;
    ObjectLocator property(const ScriptingTerm& property) const;

    bool isApplication() const { return m_steps.isEmpty(); }
    const QList<Step>& steps() const { return m_steps; }

    // The specifier this one is taken from; the application's container is the
    // application.
    ObjectLocator container() const;
    // The class this specifier asks for: the element class's code, 'prop' for a
    // property, 'capp' for the application; 0 when the element class has no code.
    FourCharCode wantedClassCode() const;

    // A readable form, e.g. [[[application windows] atIndex: 1] property: name],
    // or [[application folders] byName: @"Desktop"] for an element by name.
    QString textForm() const;

    friend bool operator==(const ObjectLocator&, const ObjectLocator&) = default;

private:
    ObjectLocator appended(Step step) const;
    QList<Step> m_steps;
};

} // namespace platform::appleevents
