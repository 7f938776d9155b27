#include "platform/appleevents/Value.h"

#include <QStringList>

namespace platform::appleevents {

Value Value::boolean(bool value)
{
    Value v;
    v.m_type = Type::Boolean;
    v.m_boolean = value;
    return v;
}

Value Value::number(double value)
{
    Value v;
    v.m_type = Type::Number;
    v.m_number = value;
    return v;
}

Value Value::string(const QString& value)
{
    Value v;
    v.m_type = Type::String;
    v.m_string = value;
    return v;
}

Value Value::list(List values)
{
    Value v;
    v.m_type = Type::List;
    v.m_list = std::make_shared<const List>(std::move(values));
    return v;
}

Value Value::record(Record entries)
{
    Value v;
    v.m_type = Type::Record;
    v.m_record = std::make_shared<const Record>(std::move(entries));
    return v;
}

Value Value::object(const ObjectLocator& specifier)
{
    Value v;
    v.m_type = Type::ObjectReference;
    v.m_object = std::make_shared<const ObjectLocator>(specifier);
    return v;
}

std::optional<bool> Value::toBoolean() const
{
    if (m_type != Type::Boolean) return std::nullopt;
    return m_boolean;
}

std::optional<double> Value::toNumber() const
{
    if (m_type != Type::Number) return std::nullopt;
    return m_number;
}

std::optional<QString> Value::toString() const
{
    if (m_type != Type::String) return std::nullopt;
    return m_string;
}

std::optional<Value::List> Value::toList() const
{
    if (m_type != Type::List) return std::nullopt;
    return *m_list;
}

std::optional<Value::Record> Value::toRecord() const
{
    if (m_type != Type::Record) return std::nullopt;
    return *m_record;
}

std::optional<ObjectLocator> Value::toObject() const
{
    if (m_type != Type::ObjectReference) return std::nullopt;
    return *m_object;
}

std::optional<Value> Value::recordEntry(const ScriptingTerm& key) const
{
    if (m_type != Type::Record) return std::nullopt;
    for (const auto& entry : *m_record) {
        if (entry.first.matches(key)) return entry.second;
    }
    return std::nullopt;
}

QString Value::description() const
{
    switch (m_type) {
    case Type::Missing:
        return QStringLiteral("missing value");
    case Type::Boolean:
        return m_boolean ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Number:
        return QString::number(m_number);
    case Type::String:
        return QString(QLatin1Char('"') + m_string + QLatin1Char('"'));
    case Type::List: {
        QStringList parts;
        for (const Value& v : *m_list)
            parts << v.description();
        return QString(QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}'));
    }
    case Type::Record: {
        QStringList parts;
        for (const auto& entry : *m_record)
            parts << QString(entry.first.textForm() + QLatin1Char(':') + entry.second.description());
        return QString(QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}'));
    }
    case Type::ObjectReference:
        return m_object->textForm();
    }
    return {};
}

bool operator==(const Value& a, const Value& b)
{
    if (a.m_type != b.m_type) return false;
    switch (a.m_type) {
    case Value::Type::Missing:
        return true;
    case Value::Type::Boolean:
        return a.m_boolean == b.m_boolean;
    case Value::Type::Number:
        return a.m_number == b.m_number;
    case Value::Type::String:
        return a.m_string == b.m_string;
    case Value::Type::List:
        return *a.m_list == *b.m_list;
    case Value::Type::Record:
        return *a.m_record == *b.m_record;
    case Value::Type::ObjectReference:
        return *a.m_object == *b.m_object;
    }
    return false;
}

} // namespace platform::appleevents
