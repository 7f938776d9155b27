#include "platform/foundation/PrivateFiles.h"

#include "platform/foundation/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

bool makePrivateDirectory(const QString& path)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(absolute).isDir()) return ::chmod(native(absolute).constData(), 0700) == 0;
    // Parents first; only the folders made here get 0700, existing ones stay as they are.
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute && !QFileInfo(parent).isDir() && !makePrivateDirectory(parent)) return false;
    if (::mkdir(native(absolute).constData(), 0700) != 0 && errno != EEXIST) return false;
    // mkdir applies the umask, which may take away the owner's own rights.
    return ::chmod(native(absolute).constData(), 0700) == 0;
}

bool makePrivateFile(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool restricted = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return restricted;
}

bool restrictToOwner(const QString& path)
{
    return ::chmod(native(path).constData(), 0600) == 0;
}

bool writePrivateFile(const QString& path, const QByteArray& data, QString* error)
{
    if (const auto failure = platform::writeFileAtomically(path, data)) {
        if (error) *error = QString(path + QStringLiteral(": ") + *failure);
        return false;
    }
    if (restrictToOwner(path)) return true;
    if (error) *error = QString(path + QStringLiteral(": cannot make it private"));
    return false;
}

} // namespace platform::files
