#include "platform/xpc/ExportedInterface.h"

#include <QDBusSignature>

namespace platform::xpc {

namespace {

// Splits a signature of complete types into its single types ("ayi" -> "ay", "i").
QStringList singleTypes(const QString& signature)
{
    QStringList types;
    qsizetype start = 0;
    int depth = 0;
    for (qsizetype i = 0; i < signature.size(); ++i) {
        const QChar c = signature[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('{')) ++depth;
        if (c == QLatin1Char(')') || c == QLatin1Char('}')) --depth;
        if (c == QLatin1Char('a')) continue;
        if (depth == 0) {
            types << signature.mid(start, i - start + 1);
            start = i + 1;
        }
    }
    return types;
}

QString arguments(const QString& signature, const QStringList& names, const char* direction)
{
    QString xml;
    const QStringList types = singleTypes(signature);
    for (qsizetype i = 0; i < types.size(); ++i) {
        const QString name = i < names.size() ? names[i] : QStringLiteral("arg%1").arg(i);
        xml += QStringLiteral("      <arg name=\"%1\" type=\"%2\" direction=\"%3\"/>\n")
                   .arg(name, types[i], QLatin1String(direction));
    }
    return xml;
}

} // namespace

const ExportedInterface::Method* ExportedInterface::method(const QString& member) const
{
    for (const Method& m : methods) {
        if (m.name == member) return &m;
    }
    return nullptr;
}

QString ExportedInterface::introspectionXml() const
{
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(name);
    for (const Method& m : methods) {
        xml += QStringLiteral("    <method name=\"%1\">\n").arg(m.name);
        xml += arguments(m.inSignature, m.inNames, "in");
        xml += arguments(m.outSignature, m.outNames, "out");
        xml += QStringLiteral("    </method>\n");
    }
    xml += QStringLiteral("  </interface>\n");
    return xml;
}

} // namespace platform::xpc
