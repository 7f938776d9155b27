#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace ZelmorUI {

// One application activity as the sampling loop writes it: a span of time in
// which the same application showed the same details.
struct InfoLoggerActivityRecord {
    QDateTime start;
    QDateTime end;
    qint64 processIdentifier = 0;
    std::optional<QString> bundleIdentifier;
    QString applicationName;
    std::optional<QString> windowTitle;
    std::optional<QString> documentPath;
    std::optional<QString> documentTitle;
    std::optional<QStringList> pathComponents;
    bool privateActivity = false;
    // The store's identifier once the record was first written; later commits
    // move its end.
    std::optional<qint64> storeIdentifier;

    bool operator==(const InfoLoggerActivityRecord&) const = default;
};

// Where the sampling loop writes. Called on the loop's thread.
class InfoLoggerActivityStore {
public:
    virtual ~InfoLoggerActivityStore() = default;

    // Writes all records in one transaction: records without a store identifier
    // are inserted and get one, the others have their end moved. On failure
    // nothing is written, no identifier is assigned and false is returned.
    virtual bool commit(std::vector<InfoLoggerActivityRecord*>& records) = 0;
    // False when there is no store to write to now (the loop keeps its records).
    virtual bool isAvailable() = 0;
};

} // namespace ZelmorUI
