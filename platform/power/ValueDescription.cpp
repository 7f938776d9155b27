#include "platform/power/ValueDescription.h"

#include <QDateTime>
#include <QLocale>
#include <QStringBuilder>

namespace platform::power {

namespace {

QString quoted(const QString& text)
{
    QString result;
    result.reserve(text.size() + 2);
    result.append(QLatin1Char('"'));
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            result.append(QLatin1String("\\\""));
            break;
        case '\\':
            result.append(QLatin1String("\\\\"));
            break;
        case '\n':
            result.append(QLatin1String("\\n"));
            break;
        case '\r':
            result.append(QLatin1String("\\r"));
            break;
        case '\t':
            result.append(QLatin1String("\\t"));
            break;
        default:
            if (c.category() == QChar::Other_Control || c.unicode() == 0x2028 || c.unicode() == 0x2029) {
                result.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
            } else {
                result.append(c);
            }
        }
    }
    result.append(QLatin1Char('"'));
    return result;
}

void describe(const QVariant& value, int level, QString& out)
{
    const QString indent(4 * (level + 1), QLatin1Char(' '));
    const QString closingIndent(4 * level, QLatin1Char(' '));
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        out.append(QLatin1String("null"));
        return;
    case QMetaType::QString:
        out.append(quoted(value.toString()));
        return;
    case QMetaType::Bool:
        out.append(value.toBool() ? QLatin1String("true") : QLatin1String("false"));
        return;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        out.append(QString::number(value.toLongLong()));
        return;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        out.append(QString::number(value.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        out.append(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        return;
    case QMetaType::QDateTime:
        out.append(value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) %
                   QLatin1String(" +0000"));
        return;
    case QMetaType::QByteArray:
        out.append(
            QString(QLatin1Char('<') % QString::fromLatin1(value.toByteArray().toHex()) % QLatin1Char('>')));
        return;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        if (list.isEmpty()) {
            out.append(QLatin1String("()"));
            return;
        }
        out.append(QLatin1String("(\n"));
        for (qsizetype i = 0; i < list.size(); ++i) {
            out.append(indent);
            describe(list.at(i), level + 1, out);
            out.append(i + 1 < list.size() ? QLatin1String(",\n") : QLatin1String("\n"));
        }
        out.append(closingIndent);
        out.append(QLatin1Char(')'));
        return;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        if (map.isEmpty()) {
            out.append(QLatin1String("{}"));
            return;
        }
        out.append(QLatin1String("{\n"));
        for (auto it = map.begin(); it != map.end(); ++it) {
            out.append(indent);
            out.append(quoted(it.key()));
            out.append(QLatin1String(" = "));
            describe(it.value(), level + 1, out);
            out.append(QLatin1String(";\n"));
        }
        out.append(closingIndent);
        out.append(QLatin1Char('}'));
        return;
    }
    default:
        out.append(QString(QLatin1Char('<') % QString::fromLatin1(value.typeName()) % QLatin1Char('>')));
        return;
    }
}

} // namespace

QString valueDescription(const QVariant& value)
{
    QString out;
    describe(value, 0, out);
    return out;
}

} // namespace platform::power
