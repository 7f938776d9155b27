#include "platform/foundation/AtomicFile.h"

#include <QSaveFile>

namespace platform {

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // Unbuffered: a buffered write reports success and the failing flush inside
    // commit() went unnoticed, so a full disk replaced the file with a cut-off copy.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = file.write(data.constData() + written, data.size() - written);
        if (n <= 0) return file.errorString();
        written += n;
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

} // namespace platform
