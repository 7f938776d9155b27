#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The application identifiers each per-application extractor is registered
// for, in one table: the macOS bundle identifiers the extractors were written
// for, and the desktop-entry ids, Flatpak ids and Snap desktop ids of the same
// applications on Linux, each row with where the identifier comes from.
class ExtractorIdentifiers {
public:
    ExtractorIdentifiers() = delete;

    struct Row {
        QString extractor; // the extractor's class name
        QString identifier;
        QString source;
    };

    static const QList<Row>& table();
    // The identifiers of one extractor, in table order.
    static QStringList of(QLatin1StringView extractor);
};
