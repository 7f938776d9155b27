#include "platform/appleevents/EventCoding.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

#include <cmath>

namespace platform::appleevents::coding {

namespace {

constexpr int maximumDepth = 32;

QCborValue encodeTerm(const ScriptingTerm& term)
{
    QCborMap map;
    if (!term.name.isEmpty()) map.insert(QStringLiteral("name"), term.name);
    if (term.code != 0) map.insert(QStringLiteral("code"), fourCharCodeToString(term.code));
    return map;
}

std::optional<ScriptingTerm> decodeTerm(const QCborValue& value)
{
    if (!value.isMap()) return std::nullopt;
    const QCborMap map = value.toMap();
    ScriptingTerm term;
    const QCborValue name = map.value(QStringLiteral("name"));
    const QCborValue code = map.value(QStringLiteral("code"));
    if (!name.isUndefined()) {
        if (!name.isString()) return std::nullopt;
        term.name = name.toString();
    }
    if (!code.isUndefined()) {
        if (!code.isString()) return std::nullopt;
        const auto parsed = fourCharCodeFromString(code.toString());
        if (!parsed) return std::nullopt;
        term.code = *parsed;
    }
    if (term.isEmpty()) return std::nullopt;
    return term;
}

QString formName(ObjectLocator::Form form)
{
    switch (form) {
    case ObjectLocator::Form::Index:
        return QStringLiteral("index");
    case ObjectLocator::Form::Last:
        return QStringLiteral("last");
    case ObjectLocator::Form::Name:
        return QStringLiteral("name");
    case ObjectLocator::Form::Every:
        return QStringLiteral("every");
    case ObjectLocator::Form::Property:
        return QStringLiteral("property");
    }
    return {};
}

QCborValue encodeSpecifier(const ObjectLocator& specifier)
{
    QCborArray steps;
    for (const auto& step : specifier.steps()) {
        QCborMap map;
        map.insert(QStringLiteral("form"), formName(step.form));
        map.insert(QStringLiteral("term"), encodeTerm(step.term));
        if (step.form == ObjectLocator::Form::Index) map.insert(QStringLiteral("index"), step.index);
        if (step.form == ObjectLocator::Form::Name) map.insert(QStringLiteral("name"), step.name);
        steps.append(map);
    }
    return steps;
}

std::optional<ObjectLocator> decodeSpecifier(const QCborValue& value)
{
    if (!value.isArray()) return std::nullopt;
    ObjectLocator specifier;
    const QCborArray items = value.toArray();
    for (const QCborValue& item : items) {
        if (!item.isMap()) return std::nullopt;
        const QCborMap map = item.toMap();
        const QCborValue form = map.value(QStringLiteral("form"));
        const auto term = decodeTerm(map.value(QStringLiteral("term")));
        if (!form.isString() || !term) return std::nullopt;
        const QString f = form.toString();
        if (f == QLatin1String("index")) {
            const QCborValue index = map.value(QStringLiteral("index"));
            if (!index.isInteger()) return std::nullopt;
            specifier = specifier.elementAtIndex(*term, index.toInteger());
        } else if (f == QLatin1String("last")) {
            specifier = specifier.lastElement(*term);
        } else if (f == QLatin1String("name")) {
            const QCborValue name = map.value(QStringLiteral("name"));
            if (!name.isString()) return std::nullopt;
            specifier = specifier.elementNamed(*term, name.toString());
        } else if (f == QLatin1String("every")) {
            specifier = specifier.everyElement(*term);
        } else if (f == QLatin1String("property")) {
            specifier = specifier.property(*term);
        } else {
            return std::nullopt;
        }
    }
    return specifier;
}

QCborValue encodeValue(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Missing:
        return QCborValue(QCborValue::Null);
    case Value::Type::Boolean:
        return QCborValue(*value.toBoolean());
    case Value::Type::Number:
        return QCborValue(*value.toNumber());
    case Value::Type::String:
        return QCborValue(*value.toString());
    case Value::Type::List: {
        QCborArray array;
        const Value::List items = *value.toList();
        for (const Value& item : items)
            array.append(encodeValue(item));
        return array;
    }
    case Value::Type::Record: {
        QCborArray entries;
        const Value::Record record = *value.toRecord();
        for (const auto& entry : record)
            entries.append(QCborArray{encodeTerm(entry.first), encodeValue(entry.second)});
        QCborMap map;
        map.insert(QStringLiteral("record"), entries);
        return map;
    }
    case Value::Type::ObjectReference: {
        QCborMap map;
        map.insert(QStringLiteral("object"), encodeSpecifier(*value.toObject()));
        return map;
    }
    }
    return {};
}

std::optional<Value> decodeValue(const QCborValue& value, int depth)
{
    if (depth > maximumDepth) return std::nullopt;
    if (value.isNull()) return Value();
    if (value.isBool()) return Value::boolean(value.toBool());
    if (value.isInteger()) return Value::number(double(value.toInteger()));
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (!std::isfinite(number)) return std::nullopt;
        return Value::number(number);
    }
    if (value.isString()) return Value::string(value.toString());
    if (value.isArray()) {
        Value::List list;
        const QCborArray items = value.toArray();
        for (const QCborValue& item : items) {
            auto decoded = decodeValue(item, depth + 1);
            if (!decoded) return std::nullopt;
            list.append(*decoded);
        }
        return Value::list(list);
    }
    if (value.isMap()) {
        const QCborMap map = value.toMap();
        if (map.size() != 1) return std::nullopt;
        if (map.contains(QStringLiteral("object"))) {
            const auto specifier = decodeSpecifier(map.value(QStringLiteral("object")));
            if (!specifier) return std::nullopt;
            return Value::object(*specifier);
        }
        const QCborValue entries = map.value(QStringLiteral("record"));
        if (!entries.isArray()) return std::nullopt;
        Value::Record record;
        const QCborArray entryList = entries.toArray();
        for (const QCborValue& entry : entryList) {
            if (!entry.isArray() || entry.toArray().size() != 2) return std::nullopt;
            const auto key = decodeTerm(entry.toArray().at(0));
            const auto item = decodeValue(entry.toArray().at(1), depth + 1);
            if (!key || !item) return std::nullopt;
            record.append({*key, *item});
        }
        return Value::record(record);
    }
    return std::nullopt;
}

std::optional<QCborMap> parseMap(const QByteArray& data)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError || !value.isMap()) return std::nullopt;
    return value.toMap();
}

} // namespace

QByteArray encodeEvent(const AppleEvent& event)
{
    QCborMap map;
    map.insert(QStringLiteral("class"), fourCharCodeToString(event.eventClass));
    map.insert(QStringLiteral("id"), fourCharCodeToString(event.eventId));
    if (event.directParameter) map.insert(QStringLiteral("direct"), encodeValue(*event.directParameter));
    return map.toCborValue().toCbor();
}

std::optional<AppleEvent> decodeEvent(const QByteArray& data)
{
    const auto map = parseMap(data);
    if (!map) return std::nullopt;
    const QCborValue eventClass = map->value(QStringLiteral("class"));
    const QCborValue eventId = map->value(QStringLiteral("id"));
    if (!eventClass.isString() || !eventId.isString()) return std::nullopt;
    const auto classCode = fourCharCodeFromString(eventClass.toString());
    const auto idCode = fourCharCodeFromString(eventId.toString());
    if (!classCode || !idCode) return std::nullopt;
    AppleEvent event{*classCode, *idCode, std::nullopt};
    if (map->contains(QStringLiteral("direct"))) {
        auto direct = decodeValue(map->value(QStringLiteral("direct")), 0);
        if (!direct) return std::nullopt;
        event.directParameter = *direct;
    }
    return event;
}

QByteArray encodeReply(const Reply& reply)
{
    QCborMap map;
    if (reply.isError())
        map.insert(QStringLiteral("error"), reply.error);
    else
        map.insert(QStringLiteral("result"), encodeValue(reply.result));
    return map.toCborValue().toCbor();
}

std::optional<Reply> decodeReply(const QByteArray& data)
{
    const auto map = parseMap(data);
    if (!map || map->size() != 1) return std::nullopt;
    const QCborValue error = map->value(QStringLiteral("error"));
    if (error.isInteger()) {
        const qint64 code = error.toInteger();
        if (code == 0 || code < INT32_MIN || code > INT32_MAX) return std::nullopt;
        return Reply::failure(int(code));
    }
    if (!map->contains(QStringLiteral("result"))) return std::nullopt;
    auto result = decodeValue(map->value(QStringLiteral("result")), 0);
    if (!result) return std::nullopt;
    return Reply::success(*result);
}

} // namespace platform::appleevents::coding
