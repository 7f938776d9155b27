#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The sections and keys of a desktop-style ".ini" file (Firefox's
// profiles.ini and installs.ini), read as plain text: no value is taken for a
// list or escaped, as a settings reader would.
class IniFile {
public:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
        // The first value of the key; empty when it is missing.
        QString value(const QString& key) const;
    };

    // An unreadable or missing file has no sections and exists() is false.
    static IniFile read(const QString& path);
    static IniFile parse(const QByteArray& text);

    bool exists = false;
    QList<Section> sections;
};
