// Feeds arbitrary bytes to the session-file decoder and the walk over the
// session document. The first byte picks how the rest is used:
//   bits 0-1: 0 the rest is a container as found on disk, 1 plain JSON,
//             2 the rest compressed into a valid container first (so that the
//             JSON walk is reached through the decoder), 3 as 0;
//   bits 2-3: the window title: none, "Page", a decomposed "Café", or empty.
#include "tracker/extractors/FirefoxInfoExtractor.h"
#include "tracker/extractors/FirefoxSessionFile.h"

#include <QByteArray>
#include <QString>

#include <lz4.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

QByteArray validContainer(const QByteArray& content)
{
    QByteArray block(LZ4_compressBound(int(content.size())), '\0');
    const int written =
        LZ4_compress_default(content.constData(), block.data(), int(content.size()), int(block.size()));
    if (written <= 0) std::abort();
    block.truncate(written);
    QByteArray result(FirefoxSessionFile::magic, sizeof FirefoxSessionFile::magic);
    const auto length = quint32(content.size());
    for (int shift = 0; shift < 32; shift += 8)
        result.append(char((length >> shift) & 0xFF));
    return result + block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    std::optional<QString> title;
    switch ((mode >> 2) & 3) {
    case 1:
        title = QStringLiteral("Page");
        break;
    case 2:
        title = QStringLiteral("Cafe\u0301");
        break;
    case 3:
        title = QString();
        break;
    default:
        break;
    }

    QByteArray file = rest;
    QString path = QStringLiteral("recovery.jsonlz4");
    switch (mode & 3) {
    case 1:
        path = QStringLiteral("recovery.js");
        break;
    case 2:
        file = validContainer(rest);
        break;
    default:
        break;
    }

    if (path.endsWith(QStringLiteral("jsonlz4"))) {
        const auto decoded = FirefoxSessionFile::decode(file);
        // A result is exactly as long as its header declares.
        if (decoded && file.size() >= 12) {
            const auto bytes = reinterpret_cast<const unsigned char*>(file.constData());
            const quint32 declared = quint32(bytes[8]) | quint32(bytes[9]) << 8 | quint32(bytes[10]) << 16 |
                                     quint32(bytes[11]) << 24;
            if (quint32(decoded->size()) != declared) std::abort();
        }
        if ((mode & 3) == 2 && decoded != rest) std::abort();
    }
    (void)FirefoxInfoExtractor::urlFromSessionFileData(path, file, title);
    return 0;
}
