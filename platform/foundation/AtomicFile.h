#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Replaces the file at path with data in one step: readers see the old content or
// the new, never a part of it. A write the file system refuses (a full disk, a file
// size limit) leaves the old file as it was. Answers the reason when it failed.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& data);

} // namespace platform
