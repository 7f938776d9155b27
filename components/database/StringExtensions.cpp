#include "components/database/StringExtensions.h"

#include <QChar>
#include <QList>
#include <QStringView>

namespace ZelmorDatabase {

namespace {

bool isInvisible(char32_t c)
{
    if (c == U'\t' || c == U'\n') return false;
    if (c == 0x200D) return false;                  // zero-width joiner
    if (c >= 0xE0020 && c <= 0xE007F) return false; // tag characters of flag sequences
    const auto category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

}  // namespace

QString removingInvisibleControlCharacters(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const QList<uint> codePoints = text.toUcs4();
    for (uint c : codePoints)
        if (!isInvisible(char32_t(c))) result.append(QChar::fromUcs4(char32_t(c)));
    return result;
}

const QString& visualPathComponentDelimiter()
{
    static const QString delimiter = QStringLiteral(" \u203A ");
    return delimiter;
}

}  // namespace ZelmorDatabase
