#include "platform/accessibility/Value.h"

#include <QLocale>

namespace platform::ax {

bool Value::isGeometric() const
{
    switch (type()) {
    case Type::point:
    case Type::size:
    case Type::rect:
    case Type::range:
        return true;
    default:
        return false;
    }
}

std::optional<QString> Value::toString() const
{
    if (const auto* s = std::get_if<QString>(&m_data)) return *s;
    return std::nullopt;
}

std::optional<Number> Value::toNumber() const
{
    if (const auto* n = std::get_if<Number>(&m_data)) return *n;
    return std::nullopt;
}

std::optional<bool> Value::toBool() const
{
    const auto* n = std::get_if<Number>(&m_data);
    if (!n) return std::nullopt;
    if (n->isBoolean) return n->value != 0;
    if (n->value == 0) return false;
    if (n->value == 1) return true;
    return std::nullopt;
}

std::optional<Element> Value::toElement() const
{
    if (const auto* e = std::get_if<Element>(&m_data)) return *e;
    return std::nullopt;
}

std::optional<QList<Element>> Value::toElements() const
{
    if (const auto* l = std::get_if<QList<Element>>(&m_data)) return *l;
    return std::nullopt;
}

std::optional<QStringList> Value::toStrings() const
{
    if (const auto* l = std::get_if<QStringList>(&m_data)) return *l;
    return std::nullopt;
}

std::optional<QPointF> Value::toPoint() const
{
    if (const auto* p = std::get_if<QPointF>(&m_data)) return *p;
    return std::nullopt;
}

std::optional<QSizeF> Value::toSize() const
{
    if (const auto* s = std::get_if<QSizeF>(&m_data)) return *s;
    return std::nullopt;
}

std::optional<QRectF> Value::toRect() const
{
    if (const auto* r = std::get_if<QRectF>(&m_data)) return *r;
    return std::nullopt;
}

std::optional<Range> Value::toRange() const
{
    if (const auto* r = std::get_if<Range>(&m_data)) return *r;
    return std::nullopt;
}

qsizetype Value::listCount() const
{
    if (const auto* l = std::get_if<QList<Element>>(&m_data)) return l->size();
    if (const auto* l = std::get_if<QStringList>(&m_data)) return l->size();
    return 0;
}

namespace {

QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString listText(const QStringList& entries)
{
    if (entries.isEmpty()) return QStringLiteral("(\n)");
    return QString(QStringLiteral("(\n    ") + entries.join(QStringLiteral(",\n    ")) +
                   QStringLiteral("\n)"));
}

}  // namespace

QString Value::description() const
{
    switch (type()) {
    case Type::null:
        return QStringLiteral("(null)");
    case Type::string:
        return std::get<QString>(m_data);
    case Type::number:
        return numberText(std::get<Number>(m_data).value);
    case Type::element:
        return std::get<Element>(m_data).debugDescription();
    case Type::elementList: {
        QStringList texts;
        for (const Element& e : std::get<QList<Element>>(m_data))
            texts << e.debugDescription();
        return listText(texts);
    }
    case Type::stringList:
        return listText(std::get<QStringList>(m_data));
    case Type::point: {
        const QPointF p = std::get<QPointF>(m_data);
        return QString::asprintf("<AXPointValue x=%g y=%g>", p.x(), p.y());
    }
    case Type::size: {
        const QSizeF s = std::get<QSizeF>(m_data);
        return QString::asprintf("<AXSizeValue w=%g h=%g>", s.width(), s.height());
    }
    case Type::rect: {
        const QRectF r = std::get<QRectF>(m_data);
        return QString::asprintf("<AXRectValue  x=%g y=%g w=%g h=%g>", r.x(), r.y(), r.width(), r.height());
    }
    case Type::range: {
        const Range r = std::get<Range>(m_data);
        return QString::asprintf("<AXRangeValue pos=%lld len=%lld>", static_cast<long long>(r.location),
                                 static_cast<long long>(r.length));
    }
    }
    return QString();
}

bool Value::operator==(const Value& other) const
{
    if (type() != other.type()) return false;
    switch (type()) {
    case Type::element:
        return std::get<Element>(m_data).impl() == std::get<Element>(other.m_data).impl();
    case Type::elementList: {
        const auto& a = std::get<QList<Element>>(m_data);
        const auto& b = std::get<QList<Element>>(other.m_data);
        if (a.size() != b.size()) return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].impl() != b[i].impl()) return false;
        return true;
    }
    case Type::null:
        return true;
    case Type::string:
        return std::get<QString>(m_data) == std::get<QString>(other.m_data);
    case Type::number:
        return std::get<Number>(m_data) == std::get<Number>(other.m_data);
    case Type::stringList:
        return std::get<QStringList>(m_data) == std::get<QStringList>(other.m_data);
    case Type::point:
        return std::get<QPointF>(m_data) == std::get<QPointF>(other.m_data);
    case Type::size:
        return std::get<QSizeF>(m_data) == std::get<QSizeF>(other.m_data);
    case Type::rect:
        return std::get<QRectF>(m_data) == std::get<QRectF>(other.m_data);
    case Type::range:
        return std::get<Range>(m_data) == std::get<Range>(other.m_data);
    }
    return false;
}

QString typeName(Value::Type type)
{
    switch (type) {
    case Value::Type::null:
        return QStringLiteral("null");
    case Value::Type::string:
        return QStringLiteral("string");
    case Value::Type::number:
        return QStringLiteral("number");
    case Value::Type::element:
        return QStringLiteral("element");
    case Value::Type::elementList:
        return QStringLiteral("elementList");
    case Value::Type::stringList:
        return QStringLiteral("stringList");
    case Value::Type::point:
        return QStringLiteral("point");
    case Value::Type::size:
        return QStringLiteral("size");
    case Value::Type::rect:
        return QStringLiteral("rect");
    case Value::Type::range:
        return QStringLiteral("range");
    }
    return QString();
}

}  // namespace platform::ax
