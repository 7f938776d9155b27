#include "tracker/extractors/FirefoxSessionFile.h"

#include <lz4.h>

#include <cstring>
#include <limits>

std::optional<QByteArray> FirefoxSessionFile::decode(const QByteArray& data)
{
    if (data.size() <= headerLength || std::memcmp(data.constData(), magic, sizeof magic) != 0)
        return std::nullopt;

    const auto bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const quint32 declared =
        quint32(bytes[8]) | quint32(bytes[9]) << 8 | quint32(bytes[10]) << 16 | quint32(bytes[11]) << 24;
    const qint64 blockLength = data.size() - headerLength;
    constexpr qint64 limit = std::numeric_limits<int>::max();
    if (declared > limit || blockLength > limit) return std::nullopt;
    // A damaged header may declare up to 2 GiB; a length the block cannot
    // produce is refused before anything is allocated for it.
    if (qint64(declared) > blockLength * maximumExpansion) return std::nullopt;

    // The whole block is decoded into a buffer of the declared length: a block
    // that would produce more fails, one that produces less gives a short count.
    const int length = int(declared);
    QByteArray output(length, '\0');
    const int produced =
        LZ4_decompress_safe(data.constData() + headerLength, output.data(), int(blockLength), length);
    if (produced != length) return std::nullopt;
    return output;
}
