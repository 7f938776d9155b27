#pragma once

#include <QList>
#include <QString>

namespace platform::xpc {

// The methods a connection offers: a call is delivered only when its member is
// listed and its arguments have exactly the listed D-Bus signature.
struct ExportedInterface {
    struct Method {
        QString name;
        QString inSignature;  // e.g. "ayi"
        QString outSignature; // e.g. "ay"
        QStringList inNames;  // argument names for introspection
        QStringList outNames;
    };

    QString name; // the D-Bus interface name
    QList<Method> methods;

    const Method* method(const QString& member) const;
    // The <interface> element of the introspection data.
    QString introspectionXml() const;
};

} // namespace platform::xpc
