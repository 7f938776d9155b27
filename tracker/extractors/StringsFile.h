#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// The text format of localised-strings files and old-style property lists:
// `"key" = "value";` entries (a key alone stands for itself as value), with
// `/* */` and `//` comments, quoted strings with backslash escapes (\n, \t, \",
// \\, \U followed by hex digits, octal), unquoted words, and the nested forms
// `( a, b )`, `{ k = v; }` and `<hex data>`. An outer pair of braces is allowed.
// Files are UTF-16 (with or without a byte-order mark) or UTF-8.
//
// Values come back as QString, QVariantList, QVariantMap and QByteArray; a later
// entry for the same key replaces an earlier one.
class StringsFile {
public:
    StringsFile() = delete;

    // The dictionary of the text, or none with the reason (and the line) in *error.
    static std::optional<QVariantMap> parse(const QByteArray& data, QString* error = nullptr);
    // The file read whole and parsed; none when it cannot be read or parsed.
    static std::optional<QVariantMap> read(const QString& path, QString* error = nullptr);

    // The bytes as text, by byte-order mark or, without one, by the zero bytes of
    // UTF-16; everything else counts as UTF-8.
    static QString decodeText(const QByteArray& data);
};
