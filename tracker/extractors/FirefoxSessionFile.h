#pragma once

#include <QByteArray>

#include <optional>

// The compressed session-restore container of Firefox-family browsers: the
// eight-byte magic "mozLz40\0", the decompressed length as an unsigned 32-bit
// little-endian number, then one raw lz4 block.
class FirefoxSessionFile {
public:
    FirefoxSessionFile() = delete;

    // The decompressed bytes, or none for a container that is too short, has
    // another magic, declares a length the block cannot produce, or does not
    // decompress to exactly the declared length.
    static std::optional<QByteArray> decode(const QByteArray& data);

    static constexpr char magic[8] = {'m', 'o', 'z', 'L', 'z', '4', '0', '\0'};
    static constexpr qsizetype headerLength = 12;
    // Each byte of an lz4 block yields at most this many bytes of output.
    static constexpr qint64 maximumExpansion = 255;
};
