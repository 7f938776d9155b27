#pragma once

#include "components/database/Filter.h"
#include "components/database/Project.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QString>

#include <optional>
#include <vector>

namespace ZelmorDatabase {

// Marks what a list of this application put on the pasteboard, so that a drop
// can tell its own rows from foreign ones; the value is the application's id.
inline constexpr const char* kPasteboardSourceType = "application/x-zelmor-pasteboard-source";
inline constexpr const char* kPasteboardSourceValue = "info.vantorex.Zelmor2";

// Ids of entities of one kind on the pasteboard (drags of projects or filters).
template <typename T> struct PasteboardIDWrapper;

template <> struct PasteboardIDWrapper<Project> {
    static constexpr const char* readablePasteboardType = "application/x-zelmor-project-ids";
};
template <> struct PasteboardIDWrapper<Filter> {
    static constexpr const char* readablePasteboardType = "application/x-zelmor-filter-ids";
};

// Writes the ids of `elements` (in order) under T's type, with the source marker.
template <typename T> void writePasteboardIDs(const std::vector<T>& elements, QMimeData& pasteboard)
{
    QJsonArray ids;
    for (const T& element : elements)
        ids.append(QString::number(element.id));
    pasteboard.setData(QString::fromLatin1(PasteboardIDWrapper<T>::readablePasteboardType),
                       QJsonDocument(ids).toJson(QJsonDocument::Compact));
    pasteboard.setData(QString::fromLatin1(kPasteboardSourceType), QByteArray(kPasteboardSourceValue));
}

// The ids under T's type, in order; none when the type is absent or any entry is
// not a decimal 64-bit integer (a drag from elsewhere is taken whole or not at all).
template <typename T> std::optional<std::vector<int64_t>> pasteboardIDs(const QMimeData& pasteboard);

std::optional<std::vector<int64_t>> parsePasteboardIDs(const QByteArray& data);

template <typename T> std::optional<std::vector<int64_t>> pasteboardIDs(const QMimeData& pasteboard)
{
    const QString type = QString::fromLatin1(PasteboardIDWrapper<T>::readablePasteboardType);
    if (!pasteboard.hasFormat(type)) return std::nullopt;
    return parsePasteboardIDs(pasteboard.data(type));
}

} // namespace ZelmorDatabase
