#pragma once

#include <QByteArray>
#include <QString>

namespace platform::files {

// What the programs keep describes what the user did all day: their own files are
// readable by this user only, folders 0700 and files 0600, whatever the umask.

// Creates the folder and its missing parents with mode 0700 and makes the folder
// itself 0700 when it already existed. False when it cannot be created.
bool makePrivateDirectory(const QString& path);

// Creates the file empty with mode 0600 when it does not exist, and takes group
// and others' access from it when it does. False on failure.
bool makePrivateFile(const QString& path);

// Sets mode 0600 on an existing file. False on failure.
bool restrictToOwner(const QString& path);

// Writes the file atomically (a temporary file renamed into place) with mode 0600.
bool writePrivateFile(const QString& path, const QByteArray& data, QString* error = nullptr);

} // namespace platform::files
