#pragma once

#include "platform/appleevents/ObjectLocator.h"
#include "platform/appleevents/ScriptingTerm.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

namespace platform::appleevents {

// A typed value that crosses an event: a parameter or a reply. Replies are read
// by type; a value of another type than the one asked for reads as no value.
class Value {
public:
    enum class Type { Missing, Boolean, Number, String, List, Record, ObjectReference };
    using List = QList<Value>;
    using Record = QList<QPair<ScriptingTerm, Value>>;

    Value() = default; // missing value
    static Value boolean(bool value);
    static Value number(double value);
    static Value string(const QString& value);
    static Value list(List values);
    static Value record(Record entries);
    static Value object(const ObjectLocator& specifier);

    Type type() const { return m_type; }
    bool isMissing() const { return m_type == Type::Missing; }
    bool isString() const { return m_type == Type::String; }
    bool isObject() const { return m_type == Type::ObjectReference; }

    std::optional<bool> toBoolean() const;
    std::optional<double> toNumber() const;
    std::optional<QString> toString() const;
    std::optional<List> toList() const;
    std::optional<Record> toRecord() const;
    std::optional<ObjectLocator> toObject() const;
    // The entry of a record under a term, matched as ScriptingTerm::matches does.
    std::optional<Value> recordEntry(const ScriptingTerm& key) const;

    // For logging.
    QString description() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    Type m_type = Type::Missing;
    bool m_boolean = false;
    double m_number = 0;
    QString m_string;
    std::shared_ptr<const List> m_list;
    std::shared_ptr<const Record> m_record;
    std::shared_ptr<const ObjectLocator> m_object;
};

} // namespace platform::appleevents
