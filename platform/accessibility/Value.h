#pragma once

#include "platform/accessibility/Element.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace platform::ax {

// A number as applications report it; Booleans are numbers that remember they
// were written as Booleans.
struct Number {
    double value = 0;
    bool isBoolean = false;

    Number() = default;
    Number(double v) : value(v) {}  // NOLINT: numbers convert implicitly
    static Number boolean(bool b)
    {
        Number n(b ? 1 : 0);
        n.isBoolean = true;
        return n;
    }
    bool operator==(const Number&) const = default;
};

struct Range {
    qint64 location = 0;
    qint64 length = 0;
    bool operator==(const Range&) const = default;
};

// One attribute value: string, number, element, list of elements, list of
// strings, or a geometric value (point, size, rect, range).
class Value {
public:
    enum class Type { null, string, number, element, elementList, stringList, point, size, rect, range };

    Value() = default;
    static Value string(const QString& s) { return Value(Data(s)); }
    static Value number(Number n) { return Value(Data(n)); }
    static Value boolean(bool b) { return Value(Data(Number::boolean(b))); }
    static Value element(const Element& e) { return Value(Data(e)); }
    static Value elements(const QList<Element>& list) { return Value(Data(list)); }
    static Value strings(const QStringList& list) { return Value(Data(list)); }
    static Value point(QPointF p) { return Value(Data(p)); }
    static Value size(QSizeF s) { return Value(Data(s)); }
    static Value rect(QRectF r) { return Value(Data(r)); }
    static Value range(Range r) { return Value(Data(r)); }

    Type type() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return type() == Type::null; }
    bool isGeometric() const;
    bool isList() const { return type() == Type::elementList || type() == Type::stringList; }

    std::optional<QString> toString() const;
    std::optional<Number> toNumber() const;
    // A Boolean, or a number that is exactly 0 or 1 (as the platform's numbers
    // convert); nothing for anything else.
    std::optional<bool> toBool() const;
    std::optional<Element> toElement() const;
    std::optional<QList<Element>> toElements() const;
    std::optional<QStringList> toStrings() const;
    std::optional<QPointF> toPoint() const;
    std::optional<QSizeF> toSize() const;
    std::optional<QRectF> toRect() const;
    std::optional<Range> toRange() const;
    // Number of entries of a list value; 0 for anything else.
    qsizetype listCount() const;

    // The generic text of the value, as the platform's description gives it.
    QString description() const;

    // Same type and content; elements compare by reference.
    bool operator==(const Value& other) const;

private:
    using Data = std::variant<std::monostate, QString, Number, Element, QList<Element>, QStringList, QPointF,
                              QSizeF, QRectF, Range>;
    explicit Value(Data data) : m_data(std::move(data)) {}
    Data m_data;
};

QString typeName(Value::Type type);

}  // namespace platform::ax
