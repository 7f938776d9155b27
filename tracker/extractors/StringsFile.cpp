#include "tracker/extractors/StringsFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QVariantList>

namespace {

class Parser {
public:
    explicit Parser(QString text) : m_text(std::move(text)) {}

    std::optional<QVariantMap> parseFile()
    {
        skipSpaceAndComments();
        std::optional<QVariantMap> result;
        if (peek() == u'{') {
            // A whole property list: one dictionary and nothing after it.
            ++m_position;
            result = parseEntries(u'}');
            if (!result) return std::nullopt;
            skipSpaceAndComments();
            if (!atEnd()) return fail(QStringLiteral("text after the closing brace"));
        } else {
            result = parseEntries(QChar());
        }
        return result;
    }

    QString error() const { return m_error; }

private:
    bool atEnd() const { return m_position >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_position); }

    std::nullopt_t fail(const QString& reason)
    {
        if (m_error.isEmpty()) {
            const qsizetype line = m_text.left(m_position).count(u'\n') + 1;
            m_error = QString(reason + QStringLiteral(" (line ") + QString::number(line) + u')');
        }
        return std::nullopt;
    }

    void skipSpaceAndComments()
    {
        while (!atEnd()) {
            const QChar c = peek();
            if (c.isSpace()) {
                ++m_position;
            } else if (c == u'/' && m_position + 1 < m_text.size() && m_text.at(m_position + 1) == u'/') {
                while (!atEnd() && peek() != u'\n' && peek() != u'\r')
                    ++m_position;
            } else if (c == u'/' && m_position + 1 < m_text.size() && m_text.at(m_position + 1) == u'*') {
                const qsizetype end = m_text.indexOf(QStringLiteral("*/"), m_position + 2);
                if (end < 0) {
                    fail(QStringLiteral("unterminated comment"));
                    m_position = m_text.size();
                    return;
                }
                m_position = end + 2;
            } else {
                return;
            }
        }
    }

    // `key = value;` entries up to the terminator (a null terminator: the end of the text).
    std::optional<QVariantMap> parseEntries(QChar terminator)
    {
        QVariantMap entries;
        for (;;) {
            skipSpaceAndComments();
            if (!m_error.isEmpty()) return std::nullopt;
            if (terminator.isNull() ? atEnd() : peek() == terminator) {
                if (!terminator.isNull()) ++m_position;
                return entries;
            }
            if (atEnd()) return fail(QStringLiteral("missing closing brace"));
            const auto key = parseString();
            if (!key) return std::nullopt;
            skipSpaceAndComments();
            if (peek() == u';') {
                ++m_position;
                entries.insert(*key, *key);
                continue;
            }
            if (peek() != u'=') return fail(QStringLiteral("expected '=' or ';' after a key"));
            ++m_position;
            skipSpaceAndComments();
            auto value = parseValue();
            if (!value) return std::nullopt;
            skipSpaceAndComments();
            if (peek() != u';') return fail(QStringLiteral("expected ';' after a value"));
            ++m_position;
            entries.insert(*key, std::move(*value));
        }
    }

    std::optional<QVariant> parseValue()
    {
        if (!m_error.isEmpty()) return std::nullopt;
        const QChar c = peek();
        if (c == u'{') {
            ++m_position;
            auto dictionary = parseEntries(u'}');
            if (!dictionary) return std::nullopt;
            return QVariant(*dictionary);
        }
        if (c == u'(') {
            ++m_position;
            return parseArray();
        }
        if (c == u'<') {
            ++m_position;
            return parseData();
        }
        auto string = parseString();
        if (!string) return std::nullopt;
        return QVariant(*string);
    }

    std::optional<QVariant> parseArray()
    {
        QVariantList items;
        for (;;) {
            skipSpaceAndComments();
            if (!m_error.isEmpty()) return std::nullopt;
            if (peek() == u')') {
                ++m_position;
                return QVariant(items);
            }
            if (atEnd()) return fail(QStringLiteral("missing closing parenthesis"));
            auto item = parseValue();
            if (!item) return std::nullopt;
            items.append(std::move(*item));
            skipSpaceAndComments();
            if (peek() == u',') {
                ++m_position;
            } else if (peek() != u')') {
                return fail(QStringLiteral("expected ',' or ')' in a list"));
            }
        }
    }

    std::optional<QVariant> parseData()
    {
        QByteArray hex;
        for (;;) {
            skipSpaceAndComments();
            if (atEnd()) return fail(QStringLiteral("missing '>' after data"));
            const QChar c = peek();
            ++m_position;
            if (c == u'>') break;
            if (!isHexDigit(c)) return fail(QStringLiteral("a character that is no hex digit in data"));
            hex.append(char(c.unicode()));
        }
        if (hex.size() % 2 != 0) return fail(QStringLiteral("an odd number of hex digits in data"));
        return QVariant(QByteArray::fromHex(hex));
    }

    static int hexValue(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') return u - u'0';
        if (u >= u'a' && u <= u'f') return u - u'a' + 10;
        if (u >= u'A' && u <= u'F') return u - u'A' + 10;
        return -1;
    }
    static bool isHexDigit(QChar c) { return hexValue(c) >= 0; }

    static bool isUnquotedCharacter(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
               u == u'_' || u == u'$' || u == u'+' || u == u'/' || u == u':' || u == u'.' || u == u'-';
    }

    std::optional<QString> parseString()
    {
        if (atEnd()) return fail(QStringLiteral("expected a string"));
        const QChar quote = peek();
        if (quote == u'"' || quote == u'\'') {
            ++m_position;
            return parseQuoted(quote);
        }
        const qsizetype start = m_position;
        while (!atEnd() && isUnquotedCharacter(peek()))
            ++m_position;
        if (m_position == start) return fail(QStringLiteral("expected a string"));
        return m_text.mid(start, m_position - start);
    }

    std::optional<QString> parseQuoted(QChar quote)
    {
        QString result;
        for (;;) {
            if (atEnd()) return fail(QStringLiteral("unterminated string"));
            const QChar c = m_text.at(m_position++);
            if (c == quote) return result;
            if (c != u'\\') {
                result.append(c);
                continue;
            }
            if (atEnd()) return fail(QStringLiteral("unterminated string"));
            const QChar e = m_text.at(m_position++);
            switch (e.unicode()) {
            case u'a':
                result.append(QChar(0x07));
                break;
            case u'b':
                result.append(QChar(0x08));
                break;
            case u'f':
                result.append(QChar(0x0C));
                break;
            case u'n':
                result.append(QChar(0x0A));
                break;
            case u'r':
                result.append(QChar(0x0D));
                break;
            case u't':
                result.append(QChar(0x09));
                break;
            case u'v':
                result.append(QChar(0x0B));
                break;
            case u'U':
            case u'u': {
                // Up to four hex digits: one UTF-16 unit; pairs of them make
                // characters beyond the basic plane.
                char16_t unit = 0;
                int digits = 0;
                while (digits < 4 && !atEnd() && isHexDigit(peek())) {
                    unit = char16_t(unit * 16 + hexValue(peek()));
                    ++m_position;
                    ++digits;
                }
                if (digits == 0) return fail(QStringLiteral("\\U without hex digits"));
                result.append(QChar(unit));
                break;
            }
            default:
                if (e >= u'0' && e <= u'7') {
                    int code = e.unicode() - u'0';
                    for (int digits = 1; digits < 3 && !atEnd() && peek() >= u'0' && peek() <= u'7'; ++digits)
                        code = code * 8 + (m_text.at(m_position++).unicode() - u'0');
                    result.append(QChar(char16_t(code)));
                } else {
                    // \" \' \\ and any other character stand for themselves.
                    result.append(e);
                }
            }
        }
    }

    QString m_text;
    qsizetype m_position = 0;
    QString m_error;
};

} // namespace

QString StringsFile::decodeText(const QByteArray& data)
{
    auto decode = [&](QStringConverter::Encoding encoding) {
        QStringDecoder decoder(encoding);
        return QString(decoder(data));
    };
    const auto bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (data.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return decode(QStringConverter::Utf16LE);
    if (data.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return decode(QStringConverter::Utf16BE);
    if (data.size() >= 2 && data.size() % 2 == 0) {
        // Without a mark, UTF-16 of mostly ASCII text shows a zero in every other byte.
        if (bytes[0] != 0 && bytes[1] == 0) return decode(QStringConverter::Utf16LE);
        if (bytes[0] == 0 && bytes[1] != 0) return decode(QStringConverter::Utf16BE);
    }
    return decode(QStringConverter::Utf8);
}

std::optional<QVariantMap> StringsFile::parse(const QByteArray& data, QString* error)
{
    Parser parser(decodeText(data));
    auto result = parser.parseFile();
    if (!result && error) *error = parser.error();
    return result;
}

std::optional<QVariantMap> StringsFile::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}
